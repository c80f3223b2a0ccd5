#include "unweave/fixup.h"

#include "tk/mem.h"
#include "unweave/omf_read.h"
#include "unweave/out.h"

namespace {
// A thread or fixup datum: an index for methods 0-2, a 16-bit frame number
// for method 3, nothing for 4 and up.
std::uint16_t read_datum(unsigned method, std::uint32_t* p) {
  if (method < 3) return static_cast<std::uint16_t>(rec_index(p));
  if (method == 3) {
    std::uint16_t frame = rec_word(*p);
    *p += 2;
    return frame;
  }
  return 0;
}

void read_thread(unsigned b, std::uint32_t* p) {
  unsigned slot = ((b >> 6) & 1) * 4 + (b & 3);
  unsigned method = (b >> 2) & 7;
  thread_rec& t = objmod.threads[slot];
  t.method = static_cast<std::uint8_t>(method);
  t.datum = read_datum(method, p);
}

void read_fixup(unsigned b, std::uint32_t* p) {
  unsigned low = rec_byte(*p);
  unsigned fd8 = rec_byte(*p + 1);
  *p += 2;
  auto* f = static_cast<fix_rec*>(mem_alloc_zero(sizeof(fix_rec)));
  f->offset = ((b * 256 + low) & 0x3FF) + std::uint32_t{objmod.data_offset};
  f->segidx = objmod.data_segidx;
  unsigned lcfd = ((b * 256) & 0xFC00) + fd8;

  if (fd8 & 0x80) {
    const thread_rec& t = objmod.threads[4 + ((fd8 >> 4) & 3)];
    lcfd = (lcfd & ~0xF0u) | (unsigned{t.method} & 7) << 4;
    f->fd = t.datum;
  } else {
    f->fd = read_datum((lcfd >> 4) & 7, p);
  }

  if (lcfd & 0x08) {
    const thread_rec& t = objmod.threads[lcfd & 3];
    lcfd = (lcfd & ~0x0Bu) | (t.method & 7u);  // a method of 4-7 means no displacement
    f->td = t.datum;
  } else {
    f->td = read_datum(lcfd & 3, p);
  }

  if (lcfd & 0x04) {
    lcfd &= ~0x04u;
  } else {
    f->targdisp = rec_word(*p);
    *p += 2;
  }

  unsigned frame = (lcfd >> 4) & 7;
  if (frame == 5) {
    f->fd = f->td;
    lcfd = (lcfd & ~0x70u) | (lcfd & 3) << 4;
  } else if (frame == 4) {
    f->fd = f->segidx;
    lcfd &= ~0x70u;
  }
  f->lcfd = static_cast<std::uint16_t>(lcfd);
  list_push_back(&objmod.fixups, &objmod.fixups_tail, f);
}
}  // namespace

void read_fixupp() {
  for (std::uint32_t p = 0; p < objmod.reclen;) {
    unsigned b = objmod.rec[p++];
    if (b & 0x80)
      read_fixup(b, &p);
    else
      read_thread(b, &p);
  }
}

std::uint32_t fix_slot(std::uint32_t offset, unsigned segidx) {
  std::uint32_t h = (segidx * 0x9E3779B1u) ^ (offset * 0x85EBCA77u);
  return (h ^ (h >> 15)) & objmod.fix_mask;
}

void index_fixups() {
  std::uint32_t n = static_cast<std::uint32_t>(list_count(objmod.fixups));
  if (n == 0) return;
  std::uint32_t size = 16;
  while (size < 2 * n) size *= 2;
  objmod.fix_mask = size - 1;
  objmod.fix_hash = static_cast<fix_rec**>(mem_alloc_zero(sizeof(fix_rec*) * size));
  for (list_node* p = objmod.fixups; p; p = p->next) {
    auto* f = static_cast<fix_rec*>(p->data);
    std::uint32_t i = fix_slot(f->offset, f->segidx);
    while (fix_rec* g = objmod.fix_hash[i]) {
      if (g->offset == f->offset && g->segidx == f->segidx) break;  // the first in file order stays
      i = (i + 1) & objmod.fix_mask;
    }
    if (!objmod.fix_hash[i]) objmod.fix_hash[i] = f;
  }
}

fix_rec* fix_find(std::uint32_t offset, unsigned segidx) {
  if (!objmod.fix_hash) {
    for (list_node* n = objmod.fixups; n; n = n->next) {
      auto* f = static_cast<fix_rec*>(n->data);
      if (f->offset == offset && f->segidx == segidx) return f;
    }
    return nullptr;
  }
  for (std::uint32_t i = fix_slot(offset, segidx); fix_rec* f = objmod.fix_hash[i]; i = (i + 1) & objmod.fix_mask)
    if (f->offset == offset && f->segidx == segidx) return f;
  return nullptr;
}

void write_fixup_description(const fix_rec* f) {
  if (!f) return;
  out_printf("\noffset = %04x, lcfd = %04x, fd = %x, td = %x, targdisp = x%04x", static_cast<unsigned>(f->offset),
             f->lcfd, f->fd, f->td, f->targdisp);
}
