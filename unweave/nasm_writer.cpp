#include "unweave/nasm_writer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <strings.h>

#include "tk/mem.h"
#include "unweave/debug_dump.h"
#include "unweave/fixup.h"
#include "unweave/listing.h"
#include "unweave/nasm_insn.h"
#include "unweave/objmod.h"
#include "unweave/omf_read.h"
#include "unweave/opcodes.h"
#include "unweave/operand.h"
#include "unweave/out.h"

namespace {

// The writer's own bit sets, a bit per offset: set and searched a word at a time.
struct Bits {
  std::uint64_t* w = nullptr;
  std::uint32_t n = 0;  // bits
};

Bits bits_new(std::uint32_t n) {
  return {static_cast<std::uint64_t*>(mem_alloc_zero(8 * (n / 64 + 1))), n};
}
void bits_free(Bits& b) {
  mem_release(b.w);
  b = Bits{};
}
inline bool bit(const Bits& b, std::uint32_t i) { return i < b.n && (b.w[i / 64] >> (i % 64) & 1); }
inline void set_bit(Bits& b, std::uint32_t i) {
  if (i < b.n) b.w[i / 64] |= std::uint64_t{1} << (i % 64);
}
inline void clear_bit(Bits& b, std::uint32_t i) {
  if (i < b.n) b.w[i / 64] &= ~(std::uint64_t{1} << (i % 64));
}
// The first set bit at or after i; n when none.
std::uint32_t next_bit(const Bits& b, std::uint32_t i) {
  while (i < b.n) {
    std::uint64_t x = b.w[i / 64] >> (i % 64);
    if (x) return std::min(b.n, i + static_cast<std::uint32_t>(__builtin_ctzll(x)));
    i = (i / 64 + 1) * 64;
  }
  return b.n;
}
// The first set bit in [i, to); to when none.
std::uint32_t next_bit_before(const Bits& b, std::uint32_t i, std::uint32_t to) {
  for (std::uint32_t end = std::min(to, b.n); i < end; i = (i / 64 + 1) * 64) {
    std::uint64_t x = b.w[i / 64] >> (i % 64);
    if (x) return std::min(to, i + static_cast<std::uint32_t>(__builtin_ctzll(x)));
  }
  return to;
}

// What the writer needs beyond the reader's tables, from a second look at
// the records: segment lengths and overlay names, iterated data, the shape
// of communals, which fixups follow iterated data, local symbols, the start.
struct NasmSeg {
  std::uint32_t length;   // as SEGDEF declares it
  std::uint16_t frame;    // of an absolute segment
  std::uint16_t ovlidx;
  std::uint8_t* iter;     // bytes of LIDATA records, 64 KB, or null
  Bits iterset;           // which of them LIDATA wrote
  std::uint32_t top;      // one past the last data byte (LEDATA or LIDATA)
  std::uint32_t extent;   // offsets a label may take: through max(top, length, publics)
  Bits labels;            // offsets that get a label; extent + 1 bits
  Bits pubs;              // offsets of publics and local symbols; extent + 1 bits
  const fix_rec** first;  // the first fixup (in file order) at each offset where one starts, rising
  std::uint32_t nfixes;
  Bits fixat;             // those offsets, a bit each
  std::uint32_t* fixrank; // by word of fixat: the bits set in the words before it
  unsigned group;         // the first group that has the segment, 0 for none
  Bits data;              // offsets of a code segment that are data, not code
  bool code, absolute;
  bool writable;          // NASM can read its name
  char prefix[8];         // of its generated labels (label_prefix)
  std::uint8_t prefix_length;
};

struct Communal {
  std::uint8_t kind;  // 0 external, 1 near, 2 far
  std::uint8_t near_type;
  std::uint32_t count, size;
  bool writable;  // NASM can read its name
};

struct State {
  NasmSeg* segs;                // [0] unused
  int nsegs;
  Communal* comm;               // by external index, [0] unused
  int ncomm;
  std::uint8_t* group_writable; // by group index, [0] unused: NASM can read its name
  int ngroups;
  std::uint8_t* fix_iterated;   // by fixup order: follows LIDATA
  std::uint8_t* fix_done;       // by fixup order: written
  std::uint8_t* pub_local;      // by public order: a LOCSYM entry
  std::uint8_t* ext_used;       // by external index: some fixup names it
  int nfix, npub;
  bool has_start;
  std::uint16_t start_seg, start_offset;
  unsigned cannot;              // fixups NASM cannot express
  unsigned other_notes;         // other facts NASM cannot express
  unsigned as_db;               // instructions left as db
  std::uint32_t source_line;
  // Current segment.
  unsigned seg;
  NasmSeg* ns;
  // The last answer of next_label: the first label at or after label_from.
  const NasmSeg* label_seg;
  std::uint32_t label_from, label_next;
};
State st;

// ---------------------------------------------------------------- output

out_sink saved_sink, saved_errors;

// While muted: only an error that ends the run goes out.
void muted(const char* s, std::size_t n) {
  static constexpr std::string_view kStops[] = {"\nFatal error: ", "Bad checksum: "};
  std::string_view text(s, n);
  std::size_t from = std::string_view::npos;
  for (std::string_view k : kStops) {
    std::size_t at = text.rfind(k);
    if (at != std::string_view::npos && (from == std::string_view::npos || at < from)) from = at;
  }
  if (from != std::string_view::npos) saved_sink(s + from, n - from);
}

void put(const Text& t) { out_mem(t.s, t.n); }

// Texts are written at a plain pointer into room the caller has made.
char* put(char* p, const char* s, std::size_t n) {
  std::memcpy(p, s, n);
  return p + n;
}
char* put(char* p, std::string_view s) { return put(p, s.data(), s.size()); }

// "+ n" or "- n" for a 16-bit addend; nothing for 0.
char* addend(char* p, std::uint16_t v) {
  if (v == 0) return p;
  *p++ = ' ';
  *p++ = v >= 0x8000 ? '-' : '+';
  *p++ = ' ';
  return nasm_number(p, v >= 0x8000 ? 0x10000u - v : v);
}

// A text made at a pointer, appended to t (which cuts it at its capacity).
template <std::size_t N, typename F>
void add_made(Text& t, F make) {
  char text[N];
  char* end = make(text);
  t.add(text, static_cast<std::size_t>(end - text));
}

// ------------------------------------------------------------------ names

constexpr std::string_view kReserved[] = {
    "aaa", "aad", "aam", "aas", "abs", "adc", "add", "ah", "al", "align", "alignb", "and", "arpl", "at", "ax",
    "bh", "bits", "bl", "bound", "bp", "bsf", "bsr", "bt", "btc", "btr", "bts", "bx", "byte", "call", "cbw",
    "cdq", "ch", "cl", "clc", "cld", "cli", "clts", "cmc", "cmp", "cmpsb", "cmpsd", "cmpsw", "common", "cpu",
    "cs", "cwd", "cwde", "cx", "daa", "das", "db", "dd", "ddq", "dec", "default", "dh", "di", "div", "dl", "do",
    "dq", "ds", "dt", "dw", "dword", "dx", "dy", "dz", "eax", "ebp", "ebx", "ecx", "edi", "edx", "end",
    "endstruc", "enter", "equ", "es", "esi", "esp", "extern", "f2xm1", "fabs", "fadd", "faddp", "far", "fbld",
    "fbstp", "fchs", "fclex", "fcom", "fcomp", "fcompp", "fcos", "fdecstp", "fdisi", "fdiv", "fdivp", "fdivr",
    "fdivrp", "feni", "ffree", "fiadd", "ficom", "ficomp", "fidiv", "fidivr", "fild", "fimul", "fincstp",
    "finit", "fist", "fistp", "fisub", "fisubr", "fld", "fld1", "fldcw", "fldenv", "fldl2e", "fldl2t", "fldlg2",
    "fldln2", "fldpi", "fldz", "float", "fmul", "fmulp", "fnclex", "fndisi", "fneni", "fninit", "fnop",
    "fnsave", "fnstcw", "fnstenv", "fnstsw", "fpatan", "fprem", "fprem1", "fptan", "frndint", "frstor", "fs",
    "fsave", "fscale", "fsin", "fsincos", "fsqrt", "fst", "fstcw", "fstenv", "fstp", "fstsw", "fsub", "fsubp",
    "fsubr", "fsubrp", "ftst", "fwait", "fxam", "fxch", "fxtract", "fyl2x", "fyl2xp1", "global", "group", "gs",
    "hlt", "idiv", "iend", "imul", "in", "inc", "incbin", "insb", "insw", "int", "int3", "into", "iret",
    "istruc", "ja", "jae", "jb", "jbe", "jc", "jcxz", "je", "jg", "jge", "jl", "jle", "jmp", "jna", "jnae",
    "jnb", "jnbe", "jnc", "jne", "jng", "jnge", "jnl", "jnle", "jno", "jnp", "jns", "jnz", "jo", "jp", "jpe",
    "jpo", "js", "jz", "lahf", "lar", "lds", "lea", "leave", "les", "lgdt", "lidt", "lldt", "lmsw", "lock",
    "lodsb", "lodsw", "loop", "loope", "loopne", "loopnz", "loopz", "lsl", "ltr", "mov", "movsb", "movsw",
    "mul", "near", "neg", "nop", "nosplit", "not", "or", "org", "out", "outsb", "outsw", "oword", "pop", "popa",
    "popf", "push", "pusha", "pushf", "qword", "rcl", "rcr", "rel", "rep", "repe", "repne", "repnz", "repz",
    "resb", "resd", "resq", "rest", "resw", "ret", "retf", "retn", "rol", "ror", "sahf", "sal", "sar", "sbb",
    "scasb", "scasw", "section", "seg", "segment", "sgdt", "shl", "short", "shr", "si", "sidt", "sldt", "smsw",
    "sp", "ss", "st0", "st1", "st2", "st3", "st4", "st5", "st6", "st7", "stc", "std", "sti", "stosb", "stosw",
    "str", "strict", "struc", "sub", "test", "times", "to", "tword", "use16", "use32", "verr", "verw", "wait",
    "word", "wrt", "xchg", "xlat", "xlatb", "xor", "yword", "zword",
};

bool reserved(const char* name) {
  char low[12];
  std::size_t n = std::strlen(name);
  if (std::memchr(name, '_', n)) return false;  // no keyword has one
  if (n >= sizeof low) return false;
  for (std::size_t i = 0; i < n; ++i) low[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
  std::string_view w(low, n);
  return std::binary_search(std::begin(kReserved), std::end(kReserved), w);
}

bool identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '#' || c == '@' || c == '~' || c == '.' || c == '?';
}

// What symbol needs of a name, remembered by its address: the module's
// names stay where they are while it is written, and the writer names the
// same few symbols over and over.
struct NameMemo {
  const char* name;
  std::uint32_t length;
  bool dollar;
};
constexpr std::size_t kMemoSize = 1024;
NameMemo name_memo[kMemoSize];

// A symbol as NASM reads it: `$` in front of one that would read as a
// keyword or a number. Names have at most 255 characters.
char* symbol(char* p, const char* name) {
  NameMemo& m = name_memo[(reinterpret_cast<std::uintptr_t>(name) >> 3) % kMemoSize];
  if (m.name != name) {
    char c = name[0];
    m.name = name;
    m.length = static_cast<std::uint32_t>(std::strlen(name));
    m.dollar = (c >= '0' && c <= '9') || c == '$' || c == '#' || c == '@' || c == '~' || reserved(name);
  }
  *p = '$';
  p += m.dollar;
  return put(p, name, m.length);
}
void symbol(Text& t, const char* name) {
  add_made<260>(t, [name](char* p) { return symbol(p, name); });
}

bool writable_name(const char* name) {
  if (!*name) return false;
  for (const char* p = name; *p; ++p)
    if (!identifier_char(*p)) return false;
  return true;
}

void note(const char* what, const char* name) {
  ++st.other_notes;
  out_printf("; NASM cannot write this: %s%s%s\n", what, name ? " " : "", name ? name : "");
}

// The segment the decoder and the writer work on.
void enter_segment(unsigned s) {
  st.seg = s;
  st.ns = &st.segs[s];
  set_current_segment(s);
  nasm_iter_bytes = st.ns->iter;
  nasm_iter_set = st.ns->iterset.w;
}

// ----------------------------------------------------------------- labels

NasmSeg* nseg(unsigned s) { return s >= 1 && s <= static_cast<unsigned>(st.nsegs) ? &st.segs[s] : nullptr; }

const pub_rec* public_at(unsigned s, std::uint32_t o) {
  const NasmSeg* n = nseg(s);
  if (n && (o > n->extent || !bit(n->pubs, o))) return nullptr;
  pub_rec** end;
  pub_rec** p = pub_first_at(s, o, &end);
  return p && p != end && (*p)->offset == o ? *p : nullptr;
}

void want_label(unsigned s, std::uint32_t o) {
  NasmSeg* n = nseg(s);
  if (!n) return;
  set_bit(n->labels, o <= n->extent ? o : 0);
}

// "L" for code, else "D", the segment's number and "_": the start of its
// generated labels.
char* label_prefix(char* p, unsigned s, bool code) {
  char digits[8];
  int k = sizeof digits;
  do digits[--k] = static_cast<char>('0' + s % 10), s /= 10;
  while (s);
  *p++ = code ? 'L' : 'D';
  p = put(p, digits + k, sizeof digits - static_cast<unsigned>(k));
  *p++ = '_';
  return p;
}

char* generated_label(char* p, unsigned s, std::uint32_t o) {
  if (const NasmSeg* n = nseg(s))
    p = put(p, n->prefix, n->prefix_length);
  else
    p = label_prefix(p, s, false);
  return nasm_hex(p, o);
}

// The label at o of segment s (which has one): its first public, else a
// generated name.
char* label_name(char* p, unsigned s, std::uint32_t o) {
  if (const pub_rec* pub = public_at(s, o)) return symbol(p, pub->name);
  return generated_label(p, s, o);
}

// Offset o of segment s as a label and an addend.
char* label_ref(char* p, unsigned s, std::uint16_t o) {
  const NasmSeg* n = nseg(s);
  if (n && o <= n->extent && bit(n->labels, o)) return label_name(p, s, o);
  return addend(label_name(p, s, 0), o);
}

// ----------------------------------------------------------------- fixups

const char* ext_name(unsigned n) {
  ext_rec* e = ext_at(n);
  return e ? e->name : "";
}

// The first group that has segment s, 0 for none: NASM's frame for it.
unsigned first_group(unsigned s) {
  for (int g = 1; g <= objmod.grouptop; ++g)
    for (list_node* m = objmod.grps[g - 1].members; m; m = m->next)
      if (reinterpret_cast<std::uintptr_t>(m->data) == s) return static_cast<unsigned>(g);
  return 0;
}

unsigned group_of(unsigned s) {
  const NasmSeg* n = nseg(s);
  return n ? n->group : 0;
}

// A frame or target by method and datum, as NASM writes it.
char* frame_text(char* p, unsigned method, unsigned datum) {
  switch (method) {
    case 0: return symbol(p, seg_name(datum));
    case 1: return symbol(p, grp_name(datum));
    default: return symbol(put(p, "seg "), ext_name(datum));
  }
}

std::uint16_t field_word(std::uint32_t at) {
  if (!nasm_iter_set) return image_word(at);
  return static_cast<std::uint16_t>(nasm_byte(at) | nasm_byte(at + 1) << 8);
}

// Set bits in x.
inline unsigned ones(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<unsigned>((x * 0x0101010101010101u) >> 56);
}

// The first fixup (in file order) that starts at `at` of the current
// segment, null when none: its place in the segment's table is the count of
// fixup starts before it.
const fix_rec* fixup_start(std::uint32_t at) {
  const NasmSeg* n = st.ns;
  if (!bit(n->fixat, at)) return nullptr;
  std::uint64_t before = n->fixat.w[at / 64] & ((std::uint64_t{1} << (at % 64)) - 1);
  return n->first[n->fixrank[at / 64] + ones(before)];
}

const fix_rec* fixup_at(std::uint32_t at) {
  const fix_rec* f = fixup_start(at);
  return f && !st.fix_iterated[f->order] ? f : nullptr;
}

// Does a frame or target (methods 0-2) name a segment, group or external
// whose name NASM can read?
bool names_something(unsigned method, unsigned datum) {
  switch (method) {
    case 0: return datum >= 1 && datum <= static_cast<unsigned>(st.nsegs) && st.segs[datum].writable;
    case 1: return datum >= 1 && datum <= static_cast<unsigned>(st.ngroups) && st.group_writable[datum];
    default: return datum >= 1 && datum <= static_cast<unsigned>(st.ncomm) && st.comm[datum].writable;
  }
}

// The fixups NASM never writes, by location type.
const char* location_word(unsigned loc) {
  switch (loc) {
    case 0: return "a low byte";
    case 3: return "a pointer";
    case 4: return "a high byte";
    case 5: return "a loader-resolved offset";
    default: return "an undefined location type";
  }
}

// The frame NASM takes for a target when no `wrt` says otherwise.
void default_frame(unsigned tm, unsigned td, bool base, unsigned* fm, unsigned* fd) {
  *fm = tm, *fd = td;
  if (tm == 0 && !base)
    if (unsigned g = group_of(td)) *fm = 1, *fd = g;
}

// The expression for the fixup f on a 16-bit field at `at`, written at p
// (kNasmFixupRoom bytes); `in_data` when the field is written as dw (where a
// self-relative fixup is "- $"). Null, with the reason, when NASM cannot
// write it.
char* fixup_expression(const fix_rec* f, std::uint32_t at, NasmField kind, bool in_data, char* p, const char** why) {
  unsigned loc = fix_location(f), fm = fix_frame_method(f), tm = fix_target_method(f);
  bool rel = !fix_segment_relative(f);
  std::uint16_t d = field_word(at);
  *why = nullptr;
  if (loc != 1 && loc != 2) return *why = location_word(loc), nullptr;
  if (f->targdisp) return *why = "a target displacement in the fixup", nullptr;
  if (fm > 2 || tm > 2) return *why = "a frame number", nullptr;
  if (!names_something(tm, f->td) || !names_something(fm, f->fd))
    return *why = "a target or frame that names nothing NASM can write", nullptr;
  if (loc == 2 && (rel || kind == NasmField::DISP16 || kind == NasmField::REL16))
    return *why = "a segment base in this field", nullptr;
  if (loc == 1 && tm == 1) return *why = "an offset from a group", nullptr;
  if (rel != (kind == NasmField::REL16) && !in_data) return *why = "a self-relative fixup here", nullptr;
  if (rel && tm == 0 && f->td == st.seg) return *why = "a self-relative fixup to its own segment", nullptr;

  unsigned dfm, dfd;
  default_frame(tm, f->td, loc == 2, &dfm, &dfd);
  bool wrt = dfm != fm || dfd != f->fd;
  if (wrt && rel && !in_data) return *why = "a self-relative fixup with its own frame", nullptr;

  std::uint16_t value = rel && in_data ? static_cast<std::uint16_t>(d - 2) : d;
  if (loc == 2) {
    if (tm == 2) p = put(p, "seg ");
    p = addend(symbol(p, tm == 0 ? seg_name(f->td) : tm == 1 ? grp_name(f->td) : ext_name(f->td)), value);
  } else if (tm == 2) {
    p = addend(symbol(p, ext_name(f->td)), value);
  } else {
    p = label_ref(p, f->td, value);
  }
  if (rel && in_data) p = put(p, " - $");
  if (wrt) p = frame_text(put(p, " wrt "), fm, f->fd);
  return p;
}

// Does the segment word of a far call or jump at `at` carry the fixup that
// NASM writes with `call far target` for the offset fixup f?
bool far_segment_matches(const fix_rec* f, std::uint32_t at) {
  const fix_rec* g = fixup_at(at);
  if (!g || fix_location(g) != 2 || !fix_segment_relative(g) || g->targdisp || field_word(at) != field_word(at - 2)) return false;
  unsigned tm = fix_target_method(f), gm = fix_target_method(g), gf = fix_frame_method(g);
  if (tm == 2) return gm == 2 && g->td == f->td && gf == 2 && g->fd == f->td;
  unsigned group = group_of(f->td);
  if (group) return gm == 1 && g->td == group && gf == 1 && g->fd == group;
  return gm == 0 && g->td == f->td && gf == 0 && g->fd == f->td;
}

// The texts of the fixups on instruction fields, kept by what decides them
// (the fixup's methods and data, the field's word and kind, the segment it is
// in): code names the same few targets over and over. A text is kept for
// the module it was made in only.
struct FixupText {
  std::uint64_t what;   // lcfd, frame datum, target datum, target displacement
  std::uint32_t where;  // the field's word and kind
  std::uint32_t module; // 0: empty slot
  std::uint16_t seg;
  std::uint8_t n;
  char text[45];        // with the fields above, 64 bytes
};
static_assert(sizeof(FixupText) == 64);
struct FixupMemo {
  FixupText texts[1024];
  std::uint32_t module;  // the current module's number, from 1
  void reset() {
    if (module) std::memset(this, 0, sizeof *this);
  }
};
FixupMemo fixup_memo;

// fixup_expression for an instruction's field, through the memo.
char* field_fixup(const fix_rec* f, std::uint32_t at, NasmField kind, char* p) {
  std::uint64_t what = f->lcfd | std::uint64_t{f->fd} << 16 | std::uint64_t{f->td} << 32 |
                       std::uint64_t{f->targdisp} << 48;
  std::uint32_t where = field_word(at) | static_cast<std::uint32_t>(kind) << 16;
  FixupText& m = fixup_memo.texts[((what ^ where * 0xFF51AFD7ED558CCDu) * 0x9E3779B97F4A7C15u) >> 54];
  if (m.module == fixup_memo.module && m.what == what && m.where == where && m.seg == st.seg) {
    std::memcpy(p, m.text, sizeof m.text);
    return p + m.n;
  }
  const char* why;
  char* end = fixup_expression(f, at, kind, false, p, &why);
  if (end && static_cast<std::size_t>(end - p) <= sizeof m.text) {
    m.what = what;
    m.where = where;
    m.module = fixup_memo.module;
    m.seg = static_cast<std::uint16_t>(st.seg);
    m.n = static_cast<std::uint8_t>(end - p);
    std::memcpy(m.text, p, sizeof m.text);  // p has that much room
  }
  return end;
}

// ------------------------------------------------------------------ scan

// One iterated data block at *p: parsed, and expanded at *off when `write`.
// The budget bounds the work a hostile nesting of repeat counts can ask for.
void expand_iterated(NasmSeg* n, std::uint32_t* p, std::uint32_t* off, bool write, unsigned depth,
                     std::uint32_t* budget) {
  unsigned repeat = rec_word(*p), blocks = rec_word(*p + 2);
  *p += 4;
  std::uint32_t body = *p, end = body;
  if (depth > 16) {
    *budget = 0;
    return;
  }
  if (blocks == 0) {
    end = body + 1 + rec_byte(body);
    if (end > objmod.reclen) rec_byte(end - 1);  // ends the run as a malformed record
  } else {
    for (unsigned k = 0; k < blocks && *budget; ++k) expand_iterated(n, &end, off, false, depth + 1, budget);
  }
  for (unsigned r = 0; write && r < repeat && *budget; ++r) {
    --*budget;
    if (blocks == 0) {
      for (std::uint32_t k = body + 1; k < end && *off < 0x10000; ++k, ++*off) {
        n->iter[*off] = objmod.rec[k];
        set_bit(n->iterset, *off);
      }
    } else {
      std::uint32_t q = body;
      for (unsigned k = 0; k < blocks && *budget; ++k) expand_iterated(n, &q, off, true, depth + 1, budget);
    }
  }
  *p = end;
}

void scan_lidata() {
  std::uint32_t p = 0;
  unsigned s = rec_index(&p);
  NasmSeg* n = nseg(s);
  std::uint32_t off = rec_word(p);
  p += 2;
  if (!n) return;
  if (!n->iter) {
    n->iter = static_cast<std::uint8_t*>(mem_alloc_zero(0x10000));
    n->iterset = bits_new(0x10000);
  }
  std::uint32_t budget = 0x40000;
  while (p < objmod.reclen && budget) expand_iterated(n, &p, &off, true, 0, &budget);
  if (off > n->top) n->top = off;
}

// Counts the fixups of a FIXUPP record, marking those that follow LIDATA.
void scan_fixupp(int* fixcount, bool iterated, std::uint8_t* thread_methods) {
  for (std::uint32_t p = 0; p < objmod.reclen;) {
    unsigned b = rec_byte(p++);
    if (!(b & 0x80)) {
      unsigned method = (b >> 2) & 7;
      thread_methods[((b >> 6) & 1) * 4 + (b & 3)] = static_cast<std::uint8_t>(method);
      if (method < 3)
        rec_index(&p);
      else if (method == 3)
        p += 2;
      continue;
    }
    unsigned fd8 = rec_byte(p + 1);
    p += 2;
    if (!(fd8 & 0x80)) {
      unsigned fm = (fd8 >> 4) & 7;
      if (fm < 3)
        rec_index(&p);
      else if (fm == 3)
        p += 2;
    }
    bool nodisp = fd8 & 4;
    if (fd8 & 8) {
      nodisp = nodisp || thread_methods[fd8 & 3] >= 4;
    } else if ((fd8 & 3) < 3) {
      rec_index(&p);
    } else {
      p += 2;
    }
    if (!nodisp) p += 2;
    if (*fixcount < st.nfix && iterated) st.fix_iterated[*fixcount] = 1;
    ++*fixcount;
  }
}

void scan_comdef(int* ext) {
  for (std::uint32_t p = 0; p < objmod.reclen;) {
    p += 1 + rec_byte(p);
    p += rec_byte(p) ? 2 : 1;
    unsigned type = rec_byte(p++);
    auto length = [&p]() -> std::uint32_t {
      unsigned lead = rec_byte(p++);
      unsigned bytes = lead == 0x81 ? 2 : lead == 0x84 ? 3 : lead == 0x88 ? 4 : 0;
      if (bytes == 0) return lead;
      std::uint32_t v = 0;
      for (unsigned i = 0; i < bytes; ++i) v |= std::uint32_t{rec_byte(p + i)} << (8 * i);
      p += bytes;
      return v;
    };
    ++*ext;
    if (*ext > st.ncomm) continue;
    Communal& c = st.comm[*ext];
    if (type == 0x61) {
      c.kind = 2;
      c.count = length();
      c.size = length();
    } else {
      c.kind = 1;
      c.near_type = static_cast<std::uint8_t>(type);
      c.size = length();
    }
  }
}

void scan_publics(int* pubs, bool local) {
  std::uint32_t p = 0;
  rec_index(&p);
  if (rec_index(&p) == 0) p += 2;
  while (p < objmod.reclen) {
    p += 1 + rec_byte(p);
    p += 2;
    p += rec_byte(p) ? 2 : 1;
    if (*pubs < st.npub && local) st.pub_local[*pubs] = 1;
    ++*pubs;
  }
}

void scan_modend() {
  if (objmod.reclen < 2 || !(objmod.rec[0] & 0x40)) return;
  unsigned end = objmod.rec[1];
  std::uint32_t p = 2;
  unsigned fm = (end >> 4) & 7;
  if ((end & 0x88) || (end & 3) != 0) return note("a start address given by a thread or outside a segment", nullptr);
  if (fm < 3) rec_index(&p);
  else if (fm == 3) p += 2;
  unsigned s = rec_index(&p);
  std::uint16_t disp = (end & 4) ? 0 : rec_word(p);
  st.has_start = true;
  st.start_seg = static_cast<std::uint16_t>(s);
  st.start_offset = disp;
}

void scan_records() {
  std::FILE* f = objmod.objfile;
  std::rewind(f);
  int segs = 0, fixcount = 0, pubs = 0, ext = 0;
  bool iterated = false;
  std::uint8_t thread_methods[8] = {};
  std::uint32_t room = 0;
  for (;;) {
    // The read phase has framed and tested every record already.
    objmod.recpos = std::ftell(f);
    int type = std::getc(f);
    int lo = type == EOF ? EOF : std::getc(f);
    int hi = lo == EOF ? EOF : std::getc(f);
    if (hi == EOF) break;
    std::uint32_t length = static_cast<unsigned>(lo) | static_cast<unsigned>(hi) << 8;
    if (length == 0) break;
    objmod.rectype = static_cast<std::uint8_t>(type);
    if (length - 1 > room) {
      room = length - 1;
      objmod.rec = static_cast<std::uint8_t*>(mem_resize(objmod.rec, room));
    }
    objmod.reclen = static_cast<std::uint32_t>(std::fread(objmod.rec, 1, length - 1, f));
    std::getc(f);  // the checksum
    switch (type) {
      case 0x98: {
        std::uint8_t acbp = rec_byte(0);
        std::uint32_t p = 1;
        NasmSeg* n = nseg(static_cast<unsigned>(++segs));
        if ((acbp >> 5) == 0) {
          if (n) n->frame = rec_word(1);
          p = 4;
        }
        std::uint32_t length = rec_word(p);
        p += 2;
        rec_index(&p);
        rec_index(&p);
        std::uint16_t ovl = p < objmod.reclen ? static_cast<std::uint16_t>(rec_index(&p)) : 0;
        if (n) {
          n->length = (acbp & 2) ? 0x10000 : length;
          n->ovlidx = ovl;
          n->absolute = (acbp >> 5) == 0;
        }
        break;
      }
      case 0x8C:
        for (std::uint32_t p = 0; p < objmod.reclen;) {
          p += 1 + rec_byte(p);
          p += rec_byte(p) ? 2 : 1;
          ++ext;
        }
        break;
      case 0xB0: scan_comdef(&ext); break;
      case 0x90:
      case 0x92: scan_publics(&pubs, type == 0x92); break;
      case 0xA0: iterated = false; break;
      case 0xA2:
        iterated = true;
        scan_lidata();
        break;
      case 0x9C: scan_fixupp(&fixcount, iterated, thread_methods); break;
      case 0x8A:
      case 0x8B: scan_modend(); break;
      default: break;
    }
  }
  mem_release(objmod.rec);
  objmod.rec = nullptr;
  objmod.reclen = 0;
}

// The entries of a list of fixups or publics: one more than the last one's
// position (a long list is not walked for it).
template <typename Rec>
int count_by_last(const list_node* tail) {
  return tail ? static_cast<int>(static_cast<const Rec*>(tail->data)->order) + 1 : 0;
}

void prepare() {
  st = State{};
  std::memset(name_memo, 0, sizeof name_memo);  // the last module's names are gone
  ++fixup_memo.module;                           // and so are the texts of its fixups
  st.nsegs = objmod.segmenttop;
  st.ngroups = objmod.grouptop;
  st.group_writable = static_cast<std::uint8_t*>(mem_alloc_zero(st.ngroups + 1));
  for (int g = 1; g <= st.ngroups; ++g)
    st.group_writable[g] = grp_at(static_cast<unsigned>(g)) && writable_name(grp_name(static_cast<unsigned>(g)));
  st.segs = static_cast<NasmSeg*>(mem_alloc_zero(sizeof(NasmSeg) * (st.nsegs + 1)));
  st.ncomm = objmod.extcount;
  st.comm = static_cast<Communal*>(mem_alloc_zero(sizeof(Communal) * (st.ncomm + 1)));
  st.ext_used = static_cast<std::uint8_t*>(mem_alloc_zero(st.ncomm + 1));
  st.nfix = count_by_last<fix_rec>(objmod.fixups_tail);
  st.fix_iterated = static_cast<std::uint8_t*>(mem_alloc_zero(st.nfix + 1));
  st.fix_done = static_cast<std::uint8_t*>(mem_alloc_zero(st.nfix + 1));
  st.npub = count_by_last<pub_rec>(objmod.publics_tail);
  st.pub_local = static_cast<std::uint8_t*>(mem_alloc_zero(st.npub + 1));
  for (int s = 1; s <= st.nsegs; ++s) st.segs[s].top = objmod.segs[s - 1].datatop;
  scan_records();

  for (int s = 1; s <= st.nsegs; ++s) {
    NasmSeg& n = st.segs[s];
    const char* cls = name_text(objmod.segs[s - 1].classidx);
    n.code = !n.absolute && (strcasecmp(cls, "code") == 0 || strcasecmp(cls, "prog") == 0) &&
             !(objmod.segs[s - 1].acbp & 1);
    n.extent = std::max(n.top, n.length);
    pub_rec** end;
    for (pub_rec** p = pub_first_at(static_cast<unsigned>(s), 0, &end); p && p != end; ++p)
      n.extent = std::max<std::uint32_t>(n.extent, (*p)->offset);
    n.labels = bits_new(n.extent + 1);
    n.pubs = bits_new(n.extent + 1);
    for (pub_rec** p = pub_first_at(static_cast<unsigned>(s), 0, &end); p && p != end; ++p) {
      set_bit(n.labels, (*p)->offset);
      set_bit(n.pubs, (*p)->offset);
    }
    n.group = first_group(static_cast<unsigned>(s));
    n.prefix_length = static_cast<std::uint8_t>(label_prefix(n.prefix, static_cast<unsigned>(s), n.code) - n.prefix);
    n.writable = writable_name(seg_name(static_cast<unsigned>(s)));
    if (n.code && n.top) n.data = bits_new(n.top);
  }
  if (st.has_start) want_label(st.start_seg, st.start_offset);

  for (int e = 1; e <= st.ncomm; ++e) st.comm[e].writable = ext_at(static_cast<unsigned>(e)) && writable_name(ext_name(static_cast<unsigned>(e)));

  // One pass over the fixups (a long list, read from memory each time):
  // targets of fixups get labels, externals named by a fixup are kept by
  // NASM, and each segment's fixups are counted, with their last offset.
  std::vector<std::uint32_t> past(static_cast<std::size_t>(st.nsegs) + 1);  // one past it
  for (list_node* p = objmod.fixups; p; p = p->next) {
    auto* f = static_cast<fix_rec*>(p->data);
    NasmSeg* from = nseg(f->segidx);
    if (from) {
      ++from->nfixes;
      past[f->segidx] = std::max(past[f->segidx], f->offset + 1);
    }
    if (fix_target_method(f) == 2 && f->td <= st.ncomm) st.ext_used[f->td] = 1;
    if (fix_frame_method(f) == 2 && f->fd <= st.ncomm) st.ext_used[f->fd] = 1;
    if (fix_target_method(f) != 0 || fix_location(f) != 1 || f->targdisp) continue;
    if (!from || f->offset + 1 >= 0x10000) continue;
    enter_segment(f->segidx);
    std::uint16_t d = field_word(f->offset);
    std::uint8_t op = f->offset ? nasm_byte(f->offset - 1) : 0;
    // A near call or jump to another segment names its target; a self-relative
    // word of data names it less 2.
    if (!fix_segment_relative(f) && op != 0xE8 && op != 0xE9) d = static_cast<std::uint16_t>(d - 2);
    want_label(f->td, d);
    want_label(f->td, 0);  // for what is written from the segment's start
  }

  // Where each segment's fixups start, in rising order, with the first
  // fixup at each place. They come in that order as a rule: then the one pass
  // that lists them finds the places too.
  auto before = [](const fix_rec* a, const fix_rec* b) {
    return a->offset != b->offset ? a->offset < b->offset : a->order < b->order;
  };
  std::vector<char> unsorted(static_cast<std::size_t>(st.nsegs) + 1);
  for (int s = 1; s <= st.nsegs; ++s) {
    NasmSeg& n = st.segs[s];
    n.first = static_cast<const fix_rec**>(mem_alloc(sizeof(fix_rec*) * (n.nfixes + 1)));
    n.nfixes = 0;
    n.fixat = bits_new(past[static_cast<std::size_t>(s)]);
  }
  for (list_node* p = objmod.fixups; p; p = p->next) {
    auto* f = static_cast<fix_rec*>(p->data);
    NasmSeg* n = nseg(f->segidx);
    if (!n) continue;
    if (n->nfixes) {
      const fix_rec* last = n->first[n->nfixes - 1];
      if (f->offset == last->offset) continue;  // a later fixup at the same place is never the first
      if (f->offset < last->offset) unsorted[f->segidx] = 1;
    }
    n->first[n->nfixes++] = f;
    set_bit(n->fixat, f->offset);
  }
  for (int s = 1; s <= st.nsegs; ++s) {
    NasmSeg& n = st.segs[s];
    if (unsorted[static_cast<std::size_t>(s)]) {
      std::sort(n.first, n.first + n.nfixes, before);
      std::uint32_t places = 0;
      for (std::uint32_t k = 0; k < n.nfixes; ++k)
        if (places == 0 || n.first[k]->offset != n.first[places - 1]->offset) n.first[places++] = n.first[k];
      n.nfixes = places;
    }
    std::uint32_t words = n.fixat.n / 64 + 1;
    n.fixrank = static_cast<std::uint32_t*>(mem_alloc(sizeof(std::uint32_t) * words));
    for (std::uint32_t w = 0, count = 0; w < words; ++w) {
      n.fixrank[w] = count;
      count += ones(n.fixat.w[w]);
    }
  }
}

// Code: branch targets get labels; what follows an indirect jump is data up
// to the next label after it.
void find_code() {
  for (int s = 1; s <= st.nsegs; ++s) {
    NasmSeg& n = st.segs[s];
    if (!n.code) continue;
    enter_segment(static_cast<unsigned>(s));
    // Without iterated data, a flat image is read straight.
    const std::uint8_t* flat = n.iter ? nullptr : current.seg->data;
    std::uint32_t flat_top = flat ? current.seg->flattop : 0;
    for (std::uint32_t o = 0; o < n.top;) {
      std::uint8_t op, next;
      unsigned length;
      if (o + 1 < flat_top) {
        op = flat[o], next = flat[o + 1];
        length = op == 0x9B ? 1 : plain_length(op, next);
      } else {
        op = nasm_byte(o), next = nasm_byte(o + 1);
        length = op == 0x9B ? 1 : nasm_length(o);
      }
      std::uint32_t opat = o;
      if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE3) || op == 0xEB) {
        want_label(st.seg, (opat + 2 + static_cast<std::int8_t>(next)) & 0xFFFF);
      } else if ((op == 0xE8 || op == 0xE9) && !nasm_has_fixup(opat + 1)) {
        std::uint32_t to = (opat + 3 + field_word(opat + 1)) & 0xFFFF;
        if (to < n.top) want_label(st.seg, to);
      }
      o += length;
      if (op == 0xFF && ((next >> 3) & 7) >= 4 && ((next >> 3) & 7) <= 5) {
        std::uint32_t next = next_bit(n.labels, o + 1);
        for (std::uint32_t k = o; k < next && k < n.top; ++k) set_bit(n.data, k);
        o = next;
      }
    }
  }
}

// A generated label cannot go inside a fixup's field: what would name it
// names the segment's first label plus a distance instead.
void drop_labels_in_fields() {
  for (list_node* p = objmod.fixups; p; p = p->next) {
    auto* f = static_cast<fix_rec*>(p->data);
    NasmSeg* n = nseg(f->segidx);
    if (!n) continue;
    unsigned size = fix_location(f) == 3 || fix_location(f) == 5 ? 4 : 2;
    for (std::uint32_t k = f->offset + 1; k < f->offset + size && k <= n->extent; ++k)
      if (bit(n->labels, k) && !public_at(f->segidx, k)) clear_bit(n->labels, k);
  }
}

// ---------------------------------------------------------------- writing

// The first label of the current segment at or after o. The writer asks
// in rising order, so one answer serves every question up to it.
std::uint32_t next_label(std::uint32_t o) {
  if (st.label_seg != st.ns || o < st.label_from || o > st.label_next) {
    st.label_seg = st.ns;
    st.label_from = o;
    st.label_next = next_bit(st.ns->labels, o);
  }
  return st.label_next;
}

// Does a fixup start anywhere in [from, to) of the current segment?
bool fixups_in(std::uint32_t from, std::uint32_t to) { return next_bit_before(st.ns->fixat, from, to) < to; }

bool label_inside(std::uint32_t from, std::uint32_t to) { return next_label(from + 1) < to; }

void write_labels_at(std::uint32_t o) {
  Text t;
  pub_rec** end;
  bool any = false;
  for (pub_rec** p = bit(st.ns->pubs, o) ? pub_first_at(st.seg, o, &end) : nullptr;
       p && p != end && (*p)->offset == o; ++p) {
    t.clear();
    symbol(t, (*p)->name);
    t.add(':');
    if (st.pub_local[(*p)->order]) t.add("\t; a local symbol: NASM writes no LOCSYM record");
    t.add('\n');
    put(t);
    any = true;
  }
  if (!any) {
    char* p = out_room(32);
    p = generated_label(p, st.seg, o);
    *p++ = ':', *p++ = '\n';
    out_commit(p);
  }
}

inline void write_labels(std::uint32_t o) {
  if (bit(st.ns->labels, o)) write_labels_at(o);
}

inline void write_start(std::uint32_t o) {
  if (st.has_start && st.start_offset == o && st.start_seg == st.seg) out_str("..start:\n");
}

unsigned fixup_size(const fix_rec* f) {
  switch (fix_location(f)) {
    case 1:
    case 2: return 2;
    case 3:
    case 5: return 4;
    default: return 1;
  }
}

struct DbLine {
  Text t;
  unsigned n = 0;
  const char* comment = nullptr;  // for the first line written
  // The comment, if any, and the newline.
  void finish() {
    if (comment) t.add("\t; ").add(comment);
    comment = nullptr;
    t.add('\n');
  }
  void flush() {
    if (n) {
      finish();
      put(t);
    }
    t.clear();
    n = 0;
  }
  void add(std::uint8_t b) {
    if (n == 16) flush();
    static constexpr char kHex[] = "0123456789abcdef";
    char* d = t.s + t.n;  // 16 items take 100 bytes: always room
    if (n) {
      *d++ = ',';
      *d++ = ' ';
    } else {
      *d++ = '\t', *d++ = 'd', *d++ = 'b', *d++ = '\t';
    }
    *d++ = '0', *d++ = 'x', *d++ = kHex[b >> 4], *d++ = kHex[b & 15];
    *d = '\0';
    t.n = static_cast<std::size_t>(d - t.s);
    ++n;
  }
};

void report(const fix_rec* f, const char* why) {
  ++st.cannot;
  char* p = out_room(256);  // the reasons are short texts of this file
  p = put(p, "; NASM cannot write this fixup: ");
  p = nasm_hex(put(put(p, why, std::strlen(why)), " (lcfd "), f->lcfd);
  p = nasm_hex(put(p, "h fd "), f->fd);
  p = nasm_hex(put(p, "h td "), f->td);
  *p++ = 'h';
  if (f->targdisp) p = nasm_hex(put(p, " targdisp "), f->targdisp), *p++ = 'h';
  p = put(p, ")\n");
  out_commit(p);
}

// Bytes [a, b) of the current segment as db and dw lines, every fixup on
// them written symbolically or reported. `comment` goes on the first line.
void write_data(std::uint32_t a, std::uint32_t b, const char* comment) {
  DbLine db;
  db.comment = comment;
  for (std::uint32_t i = a; i < b;) {
    const fix_rec* f = fixup_start(i);
    if (!f) {
      db.add(nasm_byte(i++));
      continue;
    }
    db.flush();
    st.fix_done[f->order] = 1;
    if (st.fix_iterated[f->order]) {  // placed by the reader after the data record before the LIDATA
      report(f, "a fixup of iterated data");
      db.add(nasm_byte(i++));
      continue;
    }
    unsigned size = fixup_size(f);
    char t[kNasmFixupRoom];
    char* t_end = nullptr;
    const char* why = nullptr;
    bool crosses = i + size > b || label_inside(i, i + size);
    if (size == 2 && !crosses && (t_end = fixup_expression(f, i, NasmField::IMM16, true, t, &why))) {
      Text line;
      line.add("\tdw\t").add(t, static_cast<std::size_t>(t_end - t));
      if (db.comment) line.add("\t; ").add(db.comment);
      db.comment = nullptr;
      line.add('\n');
      put(line);
      i += 2;
      continue;
    }
    if (!why) why = size != 2 ? location_word(fix_location(f)) : "a field that runs into a label or past the data";
    report(f, why);
    for (unsigned k = 0; k < size && i < b; ++k) db.add(nasm_byte(i++));
  }
  db.flush();
}

void write_source_through(std::uint32_t o) {
  if (!objmod.srcopen || !objmod.has_lines || !objmod.line_sorted) return;
  if (unsigned line = line_at(o)) copy_source_through(&st.source_line, line);
}

// Lines of instructions whose NASM text follows from their bytes alone: no
// fixup on them, no branch target, no iterated data. Most instructions of
// real code are such, and recur; their lines are kept by their bytes, so that
// a recurring one is copied instead of decoded (so are the db lines of those
// NASM would encode otherwise). The text depends on nothing of a module, so
// the lines stay valid for every module of a run.
struct NasmLine {
  std::uint64_t bytes;  // the instruction's bytes, little-endian, length at most 8
  std::uint8_t length;  // 0: empty slot
  std::uint8_t n;       // text bytes: "\tinstruction\n", or up to a branch target
  std::uint8_t target;  // 0, or the bytes of the branch displacement that ends the instruction
  bool as_db;           // the line is a db line of the bytes
  char text[52];        // with the fields above, 64 bytes, one cache line
};

// Lines of instructions with one 16-bit field (an immediate, a displacement,
// a near target) whose text but the field's follows from their other bytes:
// kept by those bytes, the field's cleared, and the field's text (its number,
// or the fixup on it) written where it stands.
struct NasmForm {
  std::uint64_t bytes;  // the instruction's bytes, the field's cleared
  std::uint8_t length;  // 0: empty slot
  std::uint8_t place;   // the field's offset in the instruction
  std::uint8_t before;  // text bytes before the field's text
  std::uint8_t n;       // text bytes but the field's, the newline included
  NasmHole hole;
  char text[49];
};
static_assert(sizeof(NasmLine) == 64 && sizeof(NasmForm) == 64);

// 4096 of each, 256 KB: a larger table keeps more lines but, missing the
// processor's nearer caches, costs more time than the decoding it saves.
constexpr std::uint32_t kNasmLineBits = 12;
struct LineCache {
  NasmLine lines[1u << kNasmLineBits];
  NasmForm forms[1u << kNasmLineBits];
  // By an instruction's opcode and the byte after it (prefixes not counted):
  // 0 not known yet, 1 no form, else 2 + the offset of its 16-bit field.
  std::uint8_t place[256 * 256];
  bool used;
  void reset() {
    if (!used) return;
    std::memset(lines, 0, sizeof lines);
    std::memset(forms, 0, sizeof forms);
    std::memset(place, 0, sizeof place);
    used = false;
  }
};
LineCache kept;

// The length NASM text of the bytes at o would have, from its first bytes,
// with their key and the offset of the instruction after its prefix; 0 where
// no line is kept for them (prefixes that stand alone, bytes near the end of
// the flat image or of iterated data).
unsigned line_key(std::uint32_t o, std::uint64_t* key, unsigned* plain) {
  const seg_rec* s = current.seg;
  if (nasm_iter_set || o >= s->flattop || s->flattop - o < 8) return 0;
  const std::uint8_t* b = s->data + o;
  std::uint64_t bytes;  // a key, not a layout: one load, in the order of the bytes
  std::memcpy(&bytes, b, 8);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  std::uint8_t op = b[0];
  unsigned length;
  if (op == 0x9B) {  // a WAIT is an instruction of its own
    *key = op;
    *plain = 0;
    return 1;
  }
  bool prefix = op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0xF0 || op == 0xF2 || op == 0xF3;
  if (prefix) {
    std::uint8_t next = b[1];
    if (next == 0x26 || next == 0x2E || next == 0x36 || next == 0x3E || next == 0xF0 || next == 0xF2 || next == 0xF3 ||
        next == 0x9B)
      return 0;
    length = 1 + plain_length(next, b[2]);
  } else {
    length = plain_length(op, b[1]);
  }
  if (length - 1 >= 8) return 0;
  if (length < 8) bytes &= (std::uint64_t{1} << (8 * length)) - 1;
  *key = bytes;
  *plain = prefix;
  return length;
}

std::uint32_t slot_of(std::uint64_t bytes, unsigned length) {
  return static_cast<std::uint32_t>((bytes * 0x9E3779B97F4A7C15u) >> (64 - kNasmLineBits)) ^ length;
}

// The entry of the place table for the instruction of this key.
std::uint8_t& place_of(std::uint64_t key, unsigned plain) { return kept.place[(key >> (8 * plain)) & 0xFFFF]; }

// Does a fixup start on bytes [o, end) of the current segment? Asked of
// every instruction: inline, a word's bits where they are in one word.
inline bool fixup_bits(std::uint32_t o, std::uint32_t end) {
  const Bits& fixat = st.ns->fixat;
  std::uint32_t n = end - o;
  if (o >= fixat.n) return false;
  if (o % 64 + n > 64) return next_bit_before(fixat, o, end) < end;
  return (fixat.w[o / 64] >> (o % 64) & ((std::uint64_t{1} << n) - 1)) != 0;
}

// The instruction at o (its key and length from line_key) from its kept
// form, where a fixup lies on nothing but its field; false when no form is
// kept for it or NASM cannot write that fixup there.
bool write_form(std::uint32_t o, std::uint64_t key, unsigned length, unsigned plain, bool fixed) {
  unsigned known = place_of(key, plain);
  if (known < 2) return false;
  unsigned place = plain + known - 2;
  std::uint64_t bytes = key & ~(std::uint64_t{0xFFFF} << (8 * place));
  const NasmForm& f = kept.forms[slot_of(bytes, length)];
  if (f.length != length || f.bytes != bytes || f.place != place) return false;
  std::uint32_t at = o + place;
  if (fixed && !(nasm_has_fixup(at) && !fixup_bits(o, at) && !fixup_bits(at + 1, o + length))) return false;
  char* p = out_room(kNasmRoom + 2);
  std::memcpy(p, f.text, sizeof f.text);
  char* end = nasm_field_text(f.hole, at, static_cast<std::uint16_t>(key >> (8 * place)), fixed, p + f.before);
  if (!end || end == p + f.before) return false;  // an empty text leaves its operand out
  std::size_t after = f.n - f.before;
  std::memcpy(end, f.text + f.before, after);
  out_commit(end + after);
  if (fixed) st.fix_done[fixup_at(at)->order] = 1;
  return true;
}

// Keeps the line just written at `line` (through text_end, its newline
// included) for the instruction at o, decoded as ins, whose fixups all lie on
// its fields (`any`: there is one): as a form when it has one 16-bit field,
// else, without a fixup, as it stands.
void keep_line(std::uint32_t o, const NasmInsn& ins, std::uint64_t key, unsigned keyed, unsigned plain, bool any,
               const char* line, const char* text_end) {
  kept.used = true;
  place_of(key, plain) = static_cast<std::uint8_t>(ins.holes == 1 ? 2 + (ins.hole_at - o - plain) : 1);
  if (ins.holes == 1) {
    // the field's text within the line (an empty operand is left out)
    if (!ins.hole_text || ins.hole_text < line || ins.hole_end <= ins.hole_text || ins.hole_end >= text_end ||
        (ins.placed && ins.hole.form != NasmFieldForm::NEAR))
      return;
    unsigned place = ins.hole_at - o;
    std::size_t before = static_cast<std::size_t>(ins.hole_text - line);
    std::size_t after = static_cast<std::size_t>(text_end - ins.hole_end);
    if (place <= plain || place + 2 > keyed || before + after > sizeof(NasmForm::text)) return;
    std::uint64_t bytes = key & ~(std::uint64_t{0xFFFF} << (8 * place));
    NasmForm& slot = kept.forms[slot_of(bytes, keyed)];
    slot.bytes = bytes;
    slot.length = static_cast<std::uint8_t>(keyed);
    slot.place = static_cast<std::uint8_t>(place);
    slot.before = static_cast<std::uint8_t>(before);
    slot.n = static_cast<std::uint8_t>(before + after);
    slot.hole = ins.hole;
    std::memcpy(slot.text, line, before);
    std::memcpy(slot.text + before, ins.hole_end, after);
    return;
  }
  bool placed = ins.placed && ins.target_end && text_end - 1 == ins.target_end;  // the target ends the text
  std::size_t n = static_cast<std::size_t>((placed ? ins.target_text : text_end) - line);
  NasmLine& l = kept.lines[slot_of(key, keyed)];
  if (any || (ins.placed && !placed) || n > sizeof l.text) return;
  l.bytes = key;
  l.length = static_cast<std::uint8_t>(keyed);
  l.n = static_cast<std::uint8_t>(n);
  l.target = static_cast<std::uint8_t>(placed ? ins.target_size : 0);
  l.as_db = false;
  std::memcpy(l.text, line, n);
}

// An instruction at o that runs past `limit` or into a label: its bytes up
// to there, as data. Answers how many.
std::uint32_t write_cut(std::uint32_t o, std::uint32_t limit) {
  std::uint32_t next = std::max(o + 1, std::min(limit, next_label(o + 1)));
  write_data(o, next, nullptr);
  return next - o;
}

// One instruction at o: NASM text when NASM assembles it into its bytes,
// else its bytes with the text as a comment. Answers its length.
std::uint32_t write_instruction(std::uint32_t o, std::uint32_t limit) {
  std::uint64_t key = 0;
  unsigned plain = 0;
  unsigned keyed = line_key(o, &key, &plain);
  bool cut = keyed && (o + keyed > limit || label_inside(o, o + keyed));
  // Without a prefix, the length from the first bytes is the decoded one.
  if (cut && !plain) return write_cut(o, limit);
  if (keyed && !cut) {
    bool fixed = fixup_bits(o, o + keyed);
    const NasmLine& kept_line = kept.lines[slot_of(key, keyed)];
    if (!fixed && kept_line.length == keyed && kept_line.bytes == key) {
      char* p = out_room(kNasmRoom + 2);
      std::memcpy(p, kept_line.text, sizeof kept_line.text);
      p += kept_line.n;
      if (kept_line.target) {
        unsigned shift = 8 * (keyed - kept_line.target);
        int d = kept_line.target == 1 ? static_cast<std::int8_t>(key >> shift) : static_cast<std::int16_t>(key >> shift);
        p = nasm_target(p, o + keyed + static_cast<std::uint32_t>(d));
        *p++ = '\n';
      }
      out_commit(p);
      st.as_db += kept_line.as_db;
      return keyed;
    }
    if (write_form(o, key, keyed, plain, fixed)) return keyed;
  }
  NasmInsn ins;
  // The line is made where it goes, in the output buffer, and kept when the
  // instruction is written as NASM source.
  char* line = out_room(kNasmRoom + 2);
  *line = '\t';
  char* text = line + 1;
  char* text_end = nasm_decode(o, ins, text);
  std::uint32_t end = o + ins.length;
  if (end > limit || label_inside(o, end)) return write_cut(o, limit);
  bool keep = keyed && ins.length == keyed;
  bool fields_ok = ins.exact && text_end != text;
  // Every fixup on the instruction's bytes must lie on one of its fields
  // (which are its own bytes) and be written there.
  const fix_rec* written[2];
  unsigned nwritten = 0;
  const Bits& fixat = st.ns->fixat;
  bool any = fixup_bits(o, end);
  for (std::uint32_t k = any ? next_bit_before(fixat, o, end) : end; fields_ok && k < end;
       k = next_bit_before(fixat, k + 1, end)) {
    bool listed = false;
    for (unsigned i = 0; i < ins.fields; ++i) listed = listed || ins.field_at[i] == k;
    const fix_rec* f = listed ? fixup_at(k) : nullptr;
    if (!f || nwritten == 2)
      fields_ok = false;
    else
      written[nwritten++] = f;
  }
  if (fields_ok) {
    for (unsigned i = 0; i < nwritten; ++i) st.fix_done[written[i]->order] = 1;
    *text_end++ = '\n';
    out_commit(text_end);
    if (keep) keep_line(o, ins, key, keyed, plain, any, line, text_end);
    return ins.length;
  }
  ++st.as_db;
  // The text becomes the comment of the data lines, which take its place.
  char comment[kNasmRoom];
  std::size_t n = static_cast<std::size_t>(text_end - text);
  std::memcpy(comment, text, n);
  comment[n] = '\0';
  const char* shown = n == 0 ? "(no instruction)" : comment;
  // The bytes go down as data, with any fixup field that runs past them.
  std::uint32_t stop = std::min(limit, next_label(o + 1));
  for (std::uint32_t k = o; k < end && end < stop && fixups_in(o, end); ++k)
    if (const fix_rec* f = fixup_start(k)) end = std::min(stop, std::max(end, k + fixup_size(f)));
  NasmLine& db_line = kept.lines[keep ? slot_of(key, keyed) : 0];
  if (keep && !any && !ins.placed && n < sizeof db_line.text / 2) {
    // One db line with the text as its comment, as write_data writes it; kept.
    DbLine db;
    db.comment = shown;
    for (std::uint32_t k = o; k < end; ++k) db.add(nasm_byte(k));
    db.finish();
    if (db.t.n <= sizeof db_line.text) {
      kept.used = true;
      place_of(key, plain) = 1;
      db_line.bytes = key;
      db_line.length = static_cast<std::uint8_t>(keyed);
      db_line.n = static_cast<std::uint8_t>(db.t.n);
      db_line.target = 0;
      db_line.as_db = true;
      std::memcpy(db_line.text, db.t.s, db.t.n);
    }
    put(db.t);
    return end - o;
  }
  write_data(o, end, shown);
  return end - o;
}

void write_segment_line(unsigned s) {
  const seg_rec* r = seg_at(s);
  NasmSeg& n = st.segs[s];
  Text t;
  const char* name = seg_name(s);
  if (!writable_name(name) || reserved(name)) note("a segment name", name);
  t.add("segment ").add(name);
  static constexpr const char* kCombine[8] = {"private", nullptr, "public", nullptr, nullptr, "stack", "common", nullptr};
  unsigned align = r->acbp >> 5, combine = (r->acbp >> 2) & 7;
  if (kCombine[combine])
    t.add(' ').add(kCombine[combine]);
  else
    t.add(" public");
  static constexpr const char* kAlign[8] = {nullptr, "1", "2", "16", "256", "4", "4096", nullptr};
  if (align == 0)
    t.add(" absolute=0x").hex(n.frame);
  else if (kAlign[align])
    t.add(" align=").add(kAlign[align]);
  const char* cls = name_text(r->classidx);
  if (*cls) t.add(" class=").add(cls);
  const char* ovl = name_text(n.ovlidx);
  if (*ovl) t.add(" overlay=").add(ovl);
  t.add(r->acbp & 1 ? " use32" : " use16");
  t.add('\n');
  put(t);
  if (!kCombine[combine]) note("the segment's combination", nullptr);
  if (align == 7) note("the segment's alignment", nullptr);
}

void write_debug_dump(bool symbols) {
  // The dump is text for the reader: every line of it becomes a comment.
  static char* text;
  static std::size_t used, room;
  used = 0;
  out_flush();
  out_sink listing = out_current_sink();
  out_set_sink(
      [](const char* s, std::size_t n) {
        if (used + n > room) {
          room = (used + n) * 2;
          text = static_cast<char*>(mem_resize(text, room));
        }
        std::memcpy(text + used, s, n);
        used += n;
      },
      nullptr);
  if (symbols)
    write_symbol_dump();
  else
    write_type_dump();
  out_flush();
  out_set_sink(listing, nullptr);
  bool line_start = true;
  for (std::size_t i = 0; i < used; ++i) {
    if (line_start) out_str("; ");
    out_char(text[i]);
    line_start = text[i] == '\n';
  }
  if (!line_start) out_char('\n');
  mem_release(text);
  text = nullptr;
  room = used = 0;
}

// "\tresb\t0x%x\n"
void write_reserve(std::uint32_t n) {
  char* p = out_room(32);
  p = put(p, "\tresb\t0x");
  int digits = 1;
  while (digits < 8 && (n >> (4 * digits))) ++digits;
  for (int k = digits - 1; k >= 0; --k) *p++ = "0123456789abcdef"[(n >> (4 * k)) & 15];
  *p++ = '\n';
  out_commit(p);
}

void write_body(unsigned s) {
  enter_segment(s);
  NasmSeg& n = *st.ns;
  const seg_rec* r = seg_at(s);
  out_char('\n');
  write_segment_line(s);
  const char* cls = name_text(r->classidx);
  if (std::strcmp(cls, "DEBSYM") == 0) write_debug_dump(true);
  if (std::strcmp(cls, "DEBTYP") == 0) write_debug_dump(false);
  std::uint32_t top = n.absolute ? 0 : n.top;
  if (n.absolute && n.top) note("data in an absolute segment", nullptr);
  bool sources = objmod.srcopen && objmod.has_lines && objmod.line_sorted;
  for (std::uint32_t o = 0; o < top;) {
    write_start(o);
    write_labels(o);
    if (n.code && !bit(n.data, o)) {
      if (sources) write_source_through(o);
      o += write_instruction(o, top);
      continue;
    }
    // Data runs to the next label, or to where code starts again.
    std::uint32_t stop = std::min(top, next_label(o + 1));
    if (n.code)
      for (std::uint32_t k = o + 1; k < stop; ++k)
        if (!bit(n.data, k)) {
          stop = k;
          break;
        }
    write_data(o, stop, nullptr);
    o = stop;
  }
  // Past the data: labels and reserved space up to the segment's length.
  std::uint32_t last = std::max(n.length, top);
  for (std::uint32_t o = top, from = top;;) {
    std::uint32_t next = next_bit(n.labels, from);
    if (next > n.extent) {
      if (last > o) write_reserve(last - o);
      break;
    }
    if (next > o) {
      write_reserve(next - o);
      o = next;
    }
    write_start(next);
    write_labels(next);
    from = next + 1;
  }
  if (n.length < top) note("data past the segment's length", seg_name(s));
  if (n.extent > last) note("a symbol past the end of its segment", seg_name(s));
}

void write_declarations() {
  Text t;
  out_printf("; NASM source of %s, written by unweave; assemble with nasm -f obj\n", objmod.objname);
  for (int e = 1; e <= st.ncomm; ++e) {
    const char* name = ext_name(static_cast<unsigned>(e));
    if (!writable_name(name)) note("an external's name", name);
    const Communal& c = st.comm[e];
    t.clear();
    if (c.kind == 0) {
      if (!st.ext_used[e]) {
        t.add("; ");
        ++st.other_notes;
      }
      t.add("\textern\t");
      symbol(t, name);
      if (!st.ext_used[e]) t.add("\t; NASM cannot write this: an external no fixup names (NASM leaves it out)");
    } else if (c.kind == 1) {
      t.add("\tcommon\t");
      symbol(t, name);
      t.add(' ').dec(c.size).add(":near");
    } else {
      t.add("\tcommon\t");
      symbol(t, name);
      t.add(' ').dec(c.count * c.size).add(":far");
      if (c.size != 1) t.add(' ').dec(c.size);
      if (c.size == 0 || c.count == 0) ++st.other_notes, t.add("\t; NASM cannot write this: an empty far communal");
    }
    ext_rec* r = ext_at(static_cast<unsigned>(e));
    if (r && r->type) ++st.other_notes, t.add("\t; NASM cannot write this: its type index");
    t.add('\n');
    put(t);
  }
  for (list_node* p = objmod.publics; p; p = p->next) {
    auto* r = static_cast<pub_rec*>(p->data);
    if (st.pub_local[r->order]) continue;
    t.clear();
    if (r->segidx == 0) {
      ++st.other_notes;
      t.add("; NASM cannot write this: an absolute public\n;");
    }
    if (!writable_name(r->name)) ++st.other_notes, t.add("; NASM cannot write this name\n;");
    t.add("\tglobal\t");
    symbol(t, r->name);
    if (r->type) ++st.other_notes, t.add("\t; NASM cannot write this: its type index");
    if (r->segidx && r->grpidx != group_of(r->segidx))
      ++st.other_notes, t.add("\t; NASM cannot write this: its group index");
    t.add('\n');
    put(t);
  }
  for (int i = 0; i < st.npub; ++i)
    if (st.pub_local[i]) ++st.other_notes;
}

void write_groups() {
  for (int g = 1; g <= objmod.grouptop; ++g) {
    Text t;
    t.add("group ");
    symbol(t, grp_name(static_cast<unsigned>(g)));
    if (!objmod.grps[g - 1].members) {
      note("a group without segments", grp_name(static_cast<unsigned>(g)));
      continue;
    }
    for (list_node* m = objmod.grps[g - 1].members; m; m = m->next)
      t.add(' ').add(seg_name(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m->data))));
    t.add('\n');
    put(t);
  }
}

void release() {
  for (int s = 1; s <= st.nsegs; ++s) {
    mem_release(st.segs[s].iter);
    bits_free(st.segs[s].iterset);
    bits_free(st.segs[s].labels);
    bits_free(st.segs[s].pubs);
    bits_free(st.segs[s].data);
    mem_release(st.segs[s].first);
    bits_free(st.segs[s].fixat);
    mem_release(st.segs[s].fixrank);
  }
  mem_release(st.segs);
  mem_release(st.comm);
  mem_release(st.group_writable);
  mem_release(st.ext_used);
  mem_release(st.fix_iterated);
  mem_release(st.fix_done);
  mem_release(st.pub_local);
  st = State{};
  nasm_iter_bytes = nullptr;
  nasm_iter_set = nullptr;
}

}  // namespace

// ------------------------------------------------- the formatter's hooks

const std::uint8_t* nasm_iter_bytes;
const std::uint64_t* nasm_iter_set;

bool nasm_has_fixup(std::uint32_t at) { return bit(st.ns->fixat, at); }

char* nasm_label_at(std::uint32_t o, char* p) {
  if (!st.ns || !bit(st.ns->labels, o)) return nullptr;
  return label_name(p, st.seg, o);
}

char* nasm_fixup_operand(std::uint32_t at, NasmField kind, char* p) {
  const fix_rec* f = fixup_at(at);
  if (!f) return nullptr;
  const char* why;
  if (kind == NasmField::FAR) {
    if (fix_location(f) != 1 || !fix_segment_relative(f) || !far_segment_matches(f, at + 2)) return nullptr;
    unsigned fm, fd;
    default_frame(fix_target_method(f), f->td, false, &fm, &fd);
    if (fix_frame_method(f) != fm || f->fd != fd || f->targdisp || fix_target_method(f) == 1) return nullptr;
    return fixup_expression(f, at, NasmField::IMM16, false, p, &why);
  }
  return field_fixup(f, at, kind, p);
}

void nasm_reset() {
  kept.reset();
  fixup_memo.reset();
}

void nasm_mute_read() {
  if (out_current_sink() == muted) return;
  saved_sink = out_current_sink();
  saved_errors = out_current_error_sink();
  out_set_sink(muted, saved_errors);
}

void nasm_unmute_read() {
  if (out_current_sink() == muted) out_set_sink(saved_sink, saved_errors);
}

// A name is written as the module holds it, also into comments: a control
// character in it (a line break above all) would end the comment and put the
// rest of the name into the source as a line of its own.
void clean_name(char* s) {
  for (; s && *s; ++s)
    if (static_cast<unsigned char>(*s) < 0x20 || *s == 0x7F) *s = '!';
}

namespace {
void clean_names() {
  for (int i = 0; i < objmod.nametop; ++i) clean_name(objmod.names[i]);
  for (list_node* p = objmod.publics; p; p = p->next) clean_name(static_cast<pub_rec*>(p->data)->name);
  for (list_node* p = objmod.externs; p; p = p->next) clean_name(static_cast<ext_rec*>(p->data)->name);
}
}  // namespace

void write_nasm() {
  clean_names();
  prepare();
  find_code();
  drop_labels_in_fields();
  write_declarations();
  for (int s = 1; s <= st.nsegs; ++s) write_body(static_cast<unsigned>(s));
  out_char('\n');
  write_groups();
  if (objmod.srcopen && objmod.has_lines)
    while (copy_source_line()) continue;
  unsigned lost = 0;
  for (int i = 0; i < st.nfix; ++i) lost += !st.fix_done[i];
  st.cannot += lost;
  out_printf("\n; %u fixups NASM cannot express", st.cannot);
  if (lost) out_printf(" (%u of them outside the data or on a field another fixup holds)", lost);
  out_printf("; %u other facts NASM cannot express; %u instructions as db\n", st.other_notes, st.as_db);
  out_str(st.cannot || st.other_notes ? "; the module does not round-trip\n" : "; the module round-trips\n");
  release();
}
