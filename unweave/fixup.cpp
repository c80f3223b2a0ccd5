/*
 * Turns FIXUPP records into a list of resolved fixups and builds a lookup over it by segment and
 * offset. A THREAD subrecord stores a method and datum in objmod's thread table; a later FIXUP can
 * name that slot instead of carrying its own, so subrecords must be read in file order. The index
 * is built once the list is finished, since fix_find then stops looking at the list. It borrows
 * the list's entries, which must outlive it.
 */
#include "unweave/fixup.h"

#include <algorithm>

#include "tk/mem.h"
#include "unweave/omf_read.h"
#include "unweave/out.h"

namespace {
// A frame or target datum: an index for methods 0-2, a 16-bit frame number
// for method 3, nothing for 4 and up.
std::uint16_t read_datum(unsigned method, std::uint32_t* p) {
  if (method < FIX_FRAME_NUMBER) return static_cast<std::uint16_t>(rec_index(p));
  if (method == FIX_FRAME_NUMBER) {
    std::uint16_t frame = rec_word(*p);
    *p += 2;
    return frame;
  }
  return 0;
}

// A target thread always carries its datum: compilers set bit 2 of its
// method field, which names no method of its own (whether a displacement
// follows is the P bit of each FIXUP that uses the thread).
void read_thread(unsigned b, std::uint32_t* p) {
  bool frame = (b >> 6) & 1;
  // Target threads use slots 0-3 and frame threads 4-7. For b = 45h bit 6 is set, so the slot is 4
  // + 1 = 5 and the method is 1, a group.
  unsigned slot = frame * 4 + (b & 3);
  unsigned method = (b >> 2) & (frame ? 7 : 3);
  thread_rec& t = objmod.threads[slot];
  t.method = static_cast<std::uint8_t>(method);
  t.datum = read_datum(method, p);
}

// Fields are read in the order they lie in the record: frame datum, target datum, displacement.
// Thread data is copied into the fixup, so redefining a thread later leaves earlier fixups
// unchanged.
void read_fixup(unsigned b, std::uint32_t* p) {
  unsigned low = rec_byte(*p);
  unsigned fd8 = rec_byte(*p + 1);
  *p += 2;
  auto* f = mem_new<fix_rec>();
  // The low ten bits are an offset within the data record, to which that record's place in the
  // segment is added: b = C5h and low = 10h give 110h, plus a data_offset of 200h makes 310h.
  f->offset = ((b * 256 + low) & 0x3FF) + std::uint32_t{objmod.data_offset};
  f->segidx = objmod.data_segidx;
  f->order = objmod.fixups_tail ? static_cast<fix_rec*>(objmod.fixups_tail->data)->order + 1 : 0;
  unsigned lcfd = ((b * 256) & 0xFC00) + fd8;

  if (fd8 & 0x80) {
    const thread_rec& t = objmod.threads[4 + ((fd8 >> 4) & 3)];
    // The thread number and its marker bit give way to the thread's method: fd8 = 90h naming a
    // thread of method 5 becomes 50h.
    lcfd = (lcfd & ~0xF0u) | (unsigned{t.method} & 7) << 4;
    f->fd = t.datum;
  } else {
    f->fd = read_datum((lcfd >> 4) & 7, p);
  }

  if (lcfd & 0x08) {
    const thread_rec& t = objmod.threads[lcfd & 3];
    lcfd = (lcfd & ~0x0Bu) | (t.method & 3u);  // the P bit (2) stays the FIXUP's own
    f->td = t.datum;
  } else {
    f->td = read_datum(lcfd & 3, p);
  }

  if (lcfd & 0x04) {
    // A set P bit means no displacement follows. It is cleared because fix_label_form compares the
    // whole low byte.
    lcfd &= ~0x04u;
  } else {
    f->targdisp = rec_word(*p);
    *p += 2;
  }

  unsigned frame = (lcfd >> 4) & 7;
  // Runs after threads are resolved, since the method may come from one. A frame taken from the
  // target copies its datum and method, so a low byte of 52h becomes 22h; a frame taken from the
  // location becomes that segment, method 0.
  if (frame == FIX_FRAME_TARGET) {
    f->fd = f->td;
    lcfd = (lcfd & ~0x70u) | (lcfd & 3) << 4;
  } else if (frame == FIX_FRAME_LOCATION) {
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

void index_fixups() {
  std::uint32_t segs = static_cast<std::uint32_t>(objmod.segmenttop) + 1;
  std::uint32_t n = static_cast<std::uint32_t>(list_count(objmod.fixups));
  // Zeroed entries have limit 0, so a segment without fixups is answered at once. The table is
  // made even for an empty list, since its presence sends fix_find to the index.
  objmod.fixes = static_cast<fix_index*>(mem_alloc_zero(sizeof(fix_index) * segs));
  if (n == 0) return;
  // All fixups by segment, offset and file order.
  auto* sorted = static_cast<fix_rec**>(mem_alloc(sizeof(fix_rec*) * n));
  std::uint32_t k = 0;
  for (list_node* p = objmod.fixups; p; p = p->next) sorted[k++] = static_cast<fix_rec*>(p->data);
  auto before = [](const fix_rec* a, const fix_rec* b) {
    if (a->segidx != b->segidx) return a->segidx < b->segidx;
    // File order breaks ties, because std::sort may reorder equal elements and the first fixup at
    // an offset must come first.
    return a->offset != b->offset ? a->offset < b->offset : a->order < b->order;
  };
  if (!std::is_sorted(sorted, sorted + n, before)) std::sort(sorted, sorted + n, before);

  for (std::uint32_t i = 0; i < n;) {
    // Counts distinct offsets and the 64-byte cells they fall in, to size the arrays exactly:
    // offsets 2, 2, 10 and 70 give 3 offsets in 2 cells.
    std::uint32_t s = sorted[i]->segidx, end = i, offsets = 0, cells = 0;
    for (; end < n && sorted[end]->segidx == s; ++end) {
      if (end > i && sorted[end]->offset == sorted[end - 1]->offset) continue;
      ++offsets;
      if (end == i || sorted[end]->offset / 64 != sorted[end - 1]->offset / 64) ++cells;
    }
    fix_index& x = objmod.fixes[s];
    x.limit = sorted[end - 1]->offset + 1;
    std::uint32_t words = (x.limit / 64 + 64) / 64;
    x.cells = static_cast<std::uint64_t*>(mem_alloc_zero(8 * words));
    x.cell_rank = static_cast<std::uint32_t*>(mem_alloc(4 * words));
    x.offsets = static_cast<std::uint64_t*>(mem_alloc_zero(8 * cells));
    x.first_at = static_cast<std::uint32_t*>(mem_alloc(4 * cells));
    x.first = static_cast<fix_rec**>(mem_alloc(sizeof(fix_rec*) * offsets));
    std::uint32_t f = 0, k = 0;
    // Fills the two bitmap levels. Offsets 2, 10 and 70 set cell bits 0 and 1, and first_at
    // becomes 0, 2: the entry for 70 is first[2], after the two of cell 0.
    for (std::uint32_t j = i; j < end; ++j) {
      std::uint32_t o = sorted[j]->offset;
      if (j > i && o == sorted[j - 1]->offset) continue;  // a later fixup at the same place
      if (j == i || o / 64 != sorted[j - 1]->offset / 64) {
        x.cells[o / 4096] |= std::uint64_t{1} << (o / 64 % 64);
        x.first_at[k++] = f;
      }
      x.offsets[k - 1] |= std::uint64_t{1} << (o % 64);
      x.first[f++] = sorted[j];
    }
    for (std::uint32_t w = 0, count = 0; w < words; ++w) {
      // The count of used cells before this word, so that a lookup counts bits in one word instead
      // of scanning from the start.
      x.cell_rank[w] = count;
      count += static_cast<std::uint32_t>(__builtin_popcountll(x.cells[w]));
    }
    i = end;
  }
  mem_release(sorted);
}

void release_fixup_index() {
  if (!objmod.fixes) return;
  // The segment count must still be the one index_fixups used. The fixups themselves stay in the
  // list.
  for (int s = 0; s <= objmod.segmenttop; ++s) {
    fix_index& x = objmod.fixes[s];
    mem_release(x.cells);
    mem_release(x.cell_rank);
    mem_release(x.offsets);
    mem_release(x.first_at);
    mem_release(x.first);
  }
  mem_release(objmod.fixes);
  objmod.fixes = nullptr;
}

// Before the index is built: the list itself.
fix_rec* fix_find_listed(std::uint32_t offset, unsigned segidx) {
  for (list_node* n = objmod.fixups; n; n = n->next) {
    auto* f = static_cast<fix_rec*>(n->data);
    if (f->offset == offset && f->segidx == segidx) return f;
  }
  return nullptr;
}

void write_fixup_description(const fix_rec* f) {
  if (!f) return;
  out_printf("\noffset = %04x, lcfd = %04x, fd = %x, td = %x, targdisp = x%04x", static_cast<unsigned>(f->offset),
             f->lcfd, f->fd, f->td, f->targdisp);
}
