#include "unweave/omf_read.h"

#include <cstdio>
#include <cstring>

#include "tk/check.h"
#include "tk/mem.h"
#include "unweave/fixup.h"
#include "unweave/image.h"
#include "unweave/objmod.h"
#include "unweave/out.h"
#include "unweave/type_text.h"
#include "unweave/unweave.h"

namespace {
constexpr const char* kModule = "unweave";

constexpr const char* kAlign[8] = {"abs", "byte", "word", "para", "page", "(null)", "(null)", "(null)"};
constexpr const char* kCombine[8] = {"", "", "public", "", "public", "stack", "common", "public"};

[[noreturn]] void malformed() {
  char msg[96];
  std::snprintf(msg, sizeof msg, "Malformed record (type %02x at file offset %lxh)", objmod.rectype,
                objmod.recpos);
  fatal_error(msg);
}

// A length byte and that many characters, as a new string.
char* rec_name(std::uint32_t* pos) {
  unsigned n = rec_byte(*pos);
  if (*pos + 1 + n > objmod.reclen) malformed();
  auto* s = static_cast<char*>(mem_alloc(n + 1));
  std::memcpy(s, objmod.rec + *pos + 1, n);
  s[n] = '\0';
  *pos += 1 + n;
  return s;
}

// The type field of EXTDEF, PUBDEF and COMDEF entries: an OMF index, 0 for
// none.
std::uint16_t rec_type(std::uint32_t* pos) { return static_cast<std::uint16_t>(rec_index(pos)); }

// Grows a table by `step` entries when it is full.
template <typename T>
void grow(T** table, int top, int* max, int step) {
  if (top < *max) return;
  *max += step;
  *table = static_cast<T*>(mem_resize(*table, sizeof(T) * *max));
}

void write_typed_end(std::uint16_t type) {
  if (type) {
    out_str("\t; ");
    write_type_text(type);
  }
  out_char('\n');
}

void add_external(char* name, std::uint16_t type) {
  auto* e = mem_new<ext_rec>();
  e->name = name;
  e->index = ++objmod.extcount;
  e->type = type;
  list_push_back(&objmod.externs, &objmod.externs_tail, e);
}

void do_theadr() {
  std::uint32_t p = 0;
  if (rec_byte(0) == 0) return;
  char* name = rec_name(&p);
  mem_release(objmod.srcname);
  objmod.srcname = name;
}

void do_coment() {
  if (objmod.reclen >= 2 && objmod.rec[1] == COMENT_DOSSEG) {
    end_public_line();
    out_str("\tDOSSEG\n");
  }
}

void do_extdef() {
  for (std::uint32_t p = 0; p < objmod.reclen;) {
    char* name = rec_name(&p);
    std::uint16_t type = rec_type(&p);
    add_external(name, type);
    end_public_line();
    out_printf("\textrn\t%s", name);
    write_typed_end(type);
  }
}

void write_public(const pub_rec* r) {
  if (objmod.public_count == 0 || objmod.public_count == 4) {
    out_printf("\n\tpublic\t%s", r->name);
    objmod.public_count = 1;
  } else {
    out_printf(",%s", r->name);
    ++objmod.public_count;
  }
  if (r->type) {
    out_str("\t; ");
    write_type_text(r->type);
    out_char('\n');
    objmod.public_count = 0;
  }
}

void do_pubdef(bool write) {
  std::uint32_t p = 0;
  unsigned grpidx = rec_index(&p);
  unsigned segidx = rec_index(&p);
  TK_CHECK(segidx <= static_cast<unsigned>(objmod.segmenttop), "segidx <= segmenttop");
  if (segidx == 0) p += 2;  // base frame of an absolute symbol
  while (p < objmod.reclen) {
    char* name = rec_name(&p);
    std::uint16_t offset = rec_word(p);
    p += 2;
    std::uint16_t type = rec_type(&p);
    auto* r = mem_new<pub_rec>();
    r->name = name;
    r->offset = offset;
    r->segidx = static_cast<std::uint16_t>(segidx);
    r->grpidx = static_cast<std::uint16_t>(grpidx);
    r->type = type;
    if (write) write_public(r);
    r->order = objmod.publics_tail ? static_cast<pub_rec*>(objmod.publics_tail->data)->order + 1 : 0;
    list_push_back(&objmod.publics, &objmod.publics_tail, r);
    if (segidx != 0) {
      seg_rec* s = seg_at(segidx);
      // Only ever grown here, so that no bit already set is lost.
      std::uint32_t bits = offset + 1u > s->datatop ? offset + 1u : s->datatop;
      if (s->datalabel && vec_numbits(s->datalabel) > bits) bits = vec_numbits(s->datalabel);
      if (!s->datalabel || vec_numbits(s->datalabel) != bits) s->datalabel = vec_resize(s->datalabel, bits);
      TK_CHECK(s->datalabel, "s->datalabel");
      vec_set_bit(offset, s->datalabel);
    }
  }
}

void do_linnum() {
  long pairs = (static_cast<long>(objmod.reclen) - 2) / 4;
  objmod.has_lines = true;
  if (pairs <= 0) return;
  if (objmod.linetop + pairs >= objmod.linemax) {
    objmod.linemax = static_cast<int>(objmod.linetop + pairs + 100);
    objmod.lines = static_cast<line_rec*>(mem_resize(objmod.lines, sizeof(line_rec) * objmod.linemax));
  }
  for (long i = 0; i < pairs; ++i) {
    line_rec& l = objmod.lines[objmod.linetop++];
    l.line = rec_word(static_cast<std::uint32_t>(2 + 4 * i));
    l.offset = rec_word(static_cast<std::uint32_t>(4 + 4 * i));
  }
}

void do_lnames() {
  for (std::uint32_t p = 0; p < objmod.reclen;) {
    char* name = rec_name(&p);
    grow(&objmod.names, objmod.nametop, &objmod.namemax, 10);
    objmod.names[objmod.nametop++] = name;
  }
}

void do_segdef() {
  std::uint8_t acbp = rec_byte(0);
  std::uint32_t p = (acbp >> 5) == 0 ? 4 : 1;  // an absolute segment has frame and offset first
  p += 2;                                       // segment length, not used
  unsigned nameidx = rec_index(&p);
  unsigned classidx = rec_index(&p);
  end_public_line();
  out_printf("%s\tsegment %s %s '%s'\n", name_text(nameidx), kAlign[acbp >> 5], kCombine[(acbp >> 2) & 7],
             name_text(classidx));
  grow(&objmod.segs, objmod.segmenttop, &objmod.segmax, 10);
  seg_rec& s = objmod.segs[objmod.segmenttop++];
  s = seg_rec{};
  s.acbp = acbp;
  s.nameidx = static_cast<std::uint16_t>(nameidx);
  s.classidx = static_cast<std::uint16_t>(classidx);
}

void do_grpdef() {
  std::uint32_t p = 0;
  unsigned nameidx = rec_index(&p);
  grow(&objmod.grps, objmod.grouptop, &objmod.grpmax, 10);
  grp_rec& g = objmod.grps[objmod.grouptop++];
  g = grp_rec{};
  g.nameidx = static_cast<std::uint16_t>(nameidx);
  end_public_line();
  out_printf("%s\tgroup\t", name_text(nameidx));
  list_node* tail = nullptr;
  bool first = true;
  while (p < objmod.reclen) {
    ++p;  // component descriptor (FFh), not examined
    unsigned segidx = rec_index(&p);
    if (segidx == 0 || segidx > static_cast<unsigned>(objmod.segmenttop)) continue;
    list_push_back(&g.members, &tail, reinterpret_cast<void*>(static_cast<std::uintptr_t>(segidx)));
    out_printf(first ? "%s" : ",%s", seg_name(segidx));
    first = false;
  }
  out_char('\n');
}

// A communal length: one byte below 81h, or 81h/84h/88h and 2/3/4 bytes.
std::uint32_t rec_comm_length(std::uint32_t* pos) {
  unsigned lead = rec_byte(*pos);
  unsigned bytes = lead == 0x81 ? 2 : lead == 0x84 ? 3 : lead == 0x88 ? 4 : 0;
  *pos += 1;
  if (bytes == 0) return lead;
  std::uint32_t v = 0;
  for (unsigned i = 0; i < bytes; ++i) v |= std::uint32_t{rec_byte(*pos + i)} << (8 * i);
  *pos += bytes;
  return v;
}

void do_comdef() {
  if (objmod.reclen > 0) end_public_line();
  for (std::uint32_t p = 0; p < objmod.reclen;) {
    char* name = rec_name(&p);
    std::uint16_t type = rec_type(&p);
    bool far = rec_byte(p++) == COMDEF_FAR;
    std::uint32_t size = rec_comm_length(&p);
    if (far) size *= rec_comm_length(&p);
    add_external(name, type);
    out_printf("\tcomm\t%s %s:byte:0%lxh", far ? "far" : "near", name, static_cast<unsigned long>(size));
    write_typed_end(type);
  }
}

// The segment index of LEDATA and LIDATA, which must name a segment.
seg_rec* data_segment(std::uint32_t* p, unsigned* segidx) {
  *segidx = rec_index(p);
  TK_CHECK(*segidx != 0 && *segidx <= static_cast<unsigned>(objmod.segmenttop),
           "segidx != 0 && segidx <= segmenttop");
  seg_rec* s = seg_at(*segidx);
  s->hasdata = 1;
  return s;
}

void do_ledata() {
  std::uint32_t p = 0;
  unsigned segidx;
  seg_rec* s = data_segment(&p, &segidx);
  std::uint32_t offset = rec_word(p);
  p += 2;
  std::uint32_t n = objmod.reclen - p;
  if (offset + n > 0x10000) malformed();  // a 16-bit segment ends at 64 KB
  objmod.data_segidx = static_cast<std::uint16_t>(segidx);
  objmod.data_offset = static_cast<std::uint16_t>(offset);
  image_add(s, offset, objmod.rec + p, n);
  if (offset + n > s->datatop) s->datatop = offset + n;
}

void do_lidata() {
  std::uint32_t p = 0;
  unsigned segidx;
  data_segment(&p, &segidx);
}

[[noreturn]] void premature_end() { fatal_error("Premature end of object file\n"); }

// The object is read in large blocks into a window that holds more than the
// longest record, so that every record lies whole in it; the records are
// read where they lie.
constexpr std::size_t kWindow = 1 << 18;
static_assert(kWindow >= 3 + 0xFFFF);
struct Input {
  std::uint8_t* buf;  // kWindow bytes
  std::size_t pos;    // the next byte to read
  std::size_t end;    // one past the bytes held
  long base;          // file offset of buf[0]
  bool eof;           // the file has no more bytes
};
Input input;

// The sum of n bytes, modulo 256 (as much as a checksum needs), eight at a
// time: the four 16-bit lanes of the two halves are added, then the lanes.
unsigned bytes_sum(const std::uint8_t* p, std::size_t n) {
  constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFu;
  unsigned sum = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    std::uint64_t lanes = (w & kLow) + ((w >> 8) & kLow);  // each at most 510
    sum += static_cast<unsigned>((lanes * 0x0001000100010001u) >> 48);
  }
  for (; i < n; ++i) sum += p[i];
  return sum & 0xFF;
}

// Bytes held from pos on, after reading more when fewer than n are held
// (n at most kWindow); fewer than n only at the end of the file.
std::size_t input_available(std::size_t n) {
  if (input.end - input.pos >= n || input.eof) return input.end - input.pos;
  std::size_t kept = input.end - input.pos;
  std::memmove(input.buf, input.buf + input.pos, kept);
  input.base += static_cast<long>(input.pos);
  input.pos = 0;
  input.end = kept;
  while (input.end < kWindow && !input.eof) {
    std::size_t got = std::fread(input.buf + input.end, 1, kWindow - input.end, objmod.objfile);
    if (got == 0) input.eof = true;
    input.end += got;
  }
  return input.end;
}
}  // namespace

std::uint8_t rec_byte(std::uint32_t pos) {
  if (pos >= objmod.reclen) malformed();
  return objmod.rec[pos];
}

std::uint16_t rec_word(std::uint32_t pos) {
  return static_cast<std::uint16_t>(rec_byte(pos) | rec_byte(pos + 1) << 8);
}

unsigned read_index(std::uint32_t pos, unsigned* used) {
  unsigned b = rec_byte(pos);
  if (b < 0x80) {
    *used = 1;
    return b;
  }
  *used = 2;
  return (b & 0x7F) * 256 + rec_byte(pos + 1);
}

unsigned rec_index(std::uint32_t* pos) {
  unsigned used;
  unsigned v = read_index(*pos, &used);
  *pos += used;
  return v;
}

void end_public_line() {
  if (objmod.public_count == 0) return;
  out_char('\n');
  objmod.public_count = 0;
}

void read_record() {
  if (input_available(2) < 2) premature_end();
  unsigned lo = input.buf[input.pos], hi = input.buf[input.pos + 1];
  input.pos += 2;
  unsigned length = lo | hi << 8;
  objmod.rec = nullptr;
  objmod.reclen = 0;
  if (length == 0) malformed();  // no room even for the checksum
  objmod.reclen = length - 1;
  std::size_t have = input_available(length);
  if (have < objmod.reclen) premature_end();
  objmod.rec = input.buf + input.pos;
  input.pos += objmod.reclen;
  if (have == objmod.reclen) return;  // the file ends before the checksum: nothing to test
  unsigned check = input.buf[input.pos++];
  if (check == 0) return;
  unsigned sum = objmod.rectype + lo + hi + check + bytes_sum(objmod.rec, objmod.reclen);
  if (sum & 0xFF) {
    out_printf("Bad checksum: %x\n", sum & 0xFF);
    tk::program_end(1);
  }
}

void dispatch_record() {
  switch (objmod.rectype) {
    case REC_THEADR: return do_theadr();
    case REC_COMENT: return do_coment();
    case REC_EXTDEF: return do_extdef();
    case REC_PUBDEF: return do_pubdef(true);
    case REC_LOCSYM: return do_pubdef(false);
    case REC_LINNUM: return do_linnum();
    case REC_LNAMES: return do_lnames();
    case REC_SEGDEF: return do_segdef();
    case REC_GRPDEF: return do_grpdef();
    case REC_FIXUPP: return read_fixupp();
    case REC_LEDATA: return do_ledata();
    case REC_LIDATA: return do_lidata();
    case REC_COMDEF: return do_comdef();
    default: return;  // MODEND, TYPDEF and the rest are skipped
  }
}

void read_module() {
  input = Input{};
  input.buf = static_cast<std::uint8_t*>(mem_alloc(kWindow));
  long at = std::ftell(objmod.objfile);
  input.base = at > 0 ? at : 0;
  bool after_modend = false;
  while (input_available(1) > 0) {
    objmod.recpos = objmod.filebase + input.base + static_cast<long>(input.pos);
    std::uint8_t type = input.buf[input.pos++];
    if (type == 0 && after_modend) break;  // padding to a page boundary, as in libraries
    after_modend = type == REC_MODEND || type == REC_MODEND32;
    objmod.rectype = type;
    read_record();
    dispatch_record();
  }
  out_char('\n');
  out_str("done reading .obj file\n");
  objmod.rec = nullptr;
  objmod.reclen = 0;
  mem_release(input.buf);
  input = Input{};
}
