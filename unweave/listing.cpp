#include "unweave/listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "unweave/debug_dump.h"
#include "unweave/decode.h"
#include "unweave/fixup.h"
#include "unweave/objmod.h"
#include "unweave/opcodes.h"
#include "unweave/operand.h"
#include "unweave/out.h"

namespace {

bool db_open = false;          // a db line has been started and not ended
std::uint32_t source_line = 0; // source lines consumed so far

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}


// Writes "name:" for every symbol of the current segment at offset i, one
// per line; answers how many.
int write_symbol_names(std::uint32_t i) {
  int written = 0;
  pub_rec** end;
  for (pub_rec** p = pub_first_at(current.segidx, i, &end); p != end && (*p)->offset == i; ++p) {
    if (written) out_char('\n');
    out_str((*p)->name);
    out_char(':');
    ++written;
  }
  if (written) out_char('\n');
  return written;
}

// What the label pass does at an instruction that branches or waits (op at
// offset, siz bytes long): marks the target, reports a jump or call table.
// Answers the bytes to step, which an indirect jump doubles.
unsigned label_instruction(seg_rec* s, std::uint32_t offset, std::uint8_t op, unsigned siz) {
  std::uint32_t numbits = vec_numbits(s->codeaddr);
  std::uint16_t attr = opcode_entry(op).attr;
  if (attr & OP_REL8) {
    std::uint32_t target = static_cast<std::uint16_t>(offset + 2 + static_cast<std::int8_t>(image_byte(offset + 1)));
    if (target < numbits)
      vec_set_bit(target, s->codeaddr);
    else
      out_printf("x%x, numbits = x%x\n", static_cast<unsigned>(target), static_cast<unsigned>(numbits));
  }
  if (attr & OP_REL16) {
    std::uint16_t w = image_word(offset + 1);
    const fix_rec* f = fix_find(offset + 1, current.segidx);
    if (!f || fix_frame_method(f) != 2) {
      if (f) w = static_cast<std::uint16_t>(w + f->targdisp);
      if (!f || fix_segment_relative(f)) w = static_cast<std::uint16_t>(w + offset + 3);
      if (w < numbits) vec_set_bit(w, s->codeaddr);
    }
  }
  if (op == 0xFF) {
    unsigned reg = (image_byte(offset + 1) >> 3) & 7;
    if (reg == 4 || reg == 5) {
      err_printf("jmp table at %x, opcode = x%x\n", static_cast<unsigned>(offset), op);
      return 2 * siz;  // what follows an indirect jump is taken for its table
    }
    if (reg == 2 || reg == 3) err_printf("call table at %x\n", static_cast<unsigned>(offset));
  }
  return siz;
}

// One sweep from offset 0 by instruction lengths; most instructions need
// nothing but their length.
void label_pass() {
  seg_rec* s = current.seg;
  const std::uint8_t* flat = s->data;  // the flat image below flattop, read without the accessor
  const std::uint32_t flattop = s->flattop, top = s->datatop;
  for (std::uint32_t offset = 0; offset < top;) {
    bool inside = offset + 1 < flattop;
    std::uint8_t op = inside ? flat[offset] : image_byte(offset);
    std::uint8_t m = inside ? flat[offset + 1] : image_byte(offset + 1);
    unsigned siz = op == 0x9B ? instruction_length(offset) : plain_length(op, m);
    if (offset + siz > top) break;
    if ((opcode_entry(op).attr & (OP_REL8 | OP_REL16)) || op == 0xFF) siz = label_instruction(s, offset, op, siz);
    offset += siz;
  }
}

void write_data() {
  seg_rec* s = current.seg;
  db_open = false;
  for (std::uint32_t i = 0; i < s->datatop;) {
    if (i % 16 == 0) end_db_line();
    if (vec_test_bit(i, s->datalabel)) {
      end_db_line();
      write_symbol_names(i);
    } else if (vec_test_bit(i, s->codeaddr)) {
      end_db_line();
      Text label;
      label.add('D').hex(i);
      out_str(label.s);
    }
    if (const fix_rec* f = fix_find(i, current.segidx)) {
      end_db_line();
      char letter = 'b';
      unsigned size = 1;  // low and high byte, and the undefined types 6 and 7
      switch (fix_location(f)) {
        case 1:
        case 2: letter = 'w', size = 2; break;
        case 3:
        case 5: letter = 'd', size = 4; break;
      }
      Text t;
      word_text(t, i);
      out_str("\td");
      out_char(letter);
      out_char('\t');
      out_mem(t.s, t.n);
      out_char('\n');
      i += size;
      continue;
    }
    if (!db_open) out_str("\tdb\t");
    static const char hex[] = "0123456789abcdef";
    std::uint8_t value = image_byte(i);
    char byte[3] = {' ', hex[value >> 4], hex[value & 15]};
    out_mem(byte, 3);
    db_open = true;
    ++i;
  }
  end_db_line();
  write_symbol_names(s->datatop);  // a symbol just past the data, such as an end marker
}

// Whether offset o (below datatop) of segment s needs a label or a name.
// codeaddr holds every datalabel bit (classification copied them), so one
// bit answers for both.
bool any_label_at(const seg_rec* s, std::uint32_t o) { return vec_test_bit(o, s->codeaddr) != 0; }

// Whether making the operand texts of in writes a line into the listing.
bool reports_while_written(const Instruction& in) {
  for (unsigned i = 0; i < in.count; ++i)
    if (in.op[i].kind == OperandKind::IMM && in.op[i].width == Width::WORD && word_text_reports(in.op[i].field))
      return true;
  return false;
}

// Lines of instructions whose text follows from their bytes alone: no field
// a fixup may lie on, no target that depends on where they stand. Most
// instructions of real code are such, and recur; their lines are kept by
// their bytes, so that a recurring one is copied instead of decoded. The
// text depends on nothing of a module, so the lines stay valid for every
// module of a run.
struct CachedLine {
  std::uint32_t bytes;  // the instruction's bytes, little-endian, length below 5
  std::uint8_t length;  // 0: empty slot
  std::uint8_t n;       // text bytes: "\tmnemonic\toperands\n", or up to the "L" of a short target
  std::uint8_t target;  // 0, or 1 + the place of a short target's displacement byte
  std::uint8_t field;   // 0, or 1 + the place of a word field: the line holds where no fixup lies on it
  char text[24];        // with the fields above, 32 bytes: the lines stay in a near cache
};
constexpr std::uint32_t kCacheBits = 12;
CachedLine line_cache[1u << kCacheBits];

CachedLine& cache_slot(std::uint32_t bytes, unsigned length) {
  return line_cache[((bytes * 0x9E3779B1u) >> (32 - kCacheBits)) ^ length];
}

// A short branch's line is its bytes' text up to "L", then its target.
bool is_short_branch(const Instruction& in) {
  return !in.wait && in.count == 1 && in.op[0].kind == OperandKind::SHORT_TARGET;
}

unsigned hex_digits(unsigned v) {
  unsigned n = 1;
  while (v >>= 4) ++n;
  return n;
}

// Whether the text follows from the bytes, given that no fixup lies on the
// one word field it may have (*field: 1 + its place, or 0 for none).
bool text_follows_from_bytes(const Instruction& in, std::uint8_t* field) {
  *field = 0;
  if (in.wait) return false;  // joined across a label test
  for (unsigned i = 0; i < in.count; ++i) switch (in.op[i].kind) {
      case OperandKind::SHORT_TARGET:
      case OperandKind::NEAR_TARGET:
      case OperandKind::FAR_TARGET: return false;
      case OperandKind::IMM:
        if (in.op[i].width != Width::WORD) break;
        [[fallthrough]];
      case OperandKind::ADDRESS:
        if (*field || fix_find(in.op[i].field, current.segidx)) return false;
        *field = static_cast<std::uint8_t>(in.op[i].field - in.offset + 1);
        break;
      default: break;
    }
  return true;
}

void write_code() {
  seg_rec* s = current.seg;
  bool sources = objmod.srcopen && objmod.has_lines;
  Instruction in;
  const std::uint8_t* flat = s->data;  // the flat image below flattop, read without the accessor
  const std::uint32_t flattop = s->flattop;
  std::uint32_t o = 0;
  for (std::uint32_t length; o < s->datatop; o += length) {
    std::uint32_t bytes;
    if (o + 4 <= flattop) {
      bytes = flat[o] | flat[o + 1] << 8 | flat[o + 2] << 16 | static_cast<std::uint32_t>(flat[o + 3]) << 24;
    } else {
      bytes = image_byte(o) | image_byte(o + 1) << 8 | image_byte(o + 2) << 16 |
              static_cast<std::uint32_t>(image_byte(o + 3)) << 24;
    }
    std::uint8_t op = bytes & 0xFF;
    // A WAIT's length depends on a label; longer instructions have word fields.
    length = op == 0x9B ? 0 : plain_length(op, (bytes >> 8) & 0xFF);
    if (length - 1 < 4) bytes &= 0xFFFFFFFFu >> (32 - 8 * length);
    CachedLine* line = length - 1 < 4 ? &cache_slot(bytes, length) : nullptr;
    bool cached = line && line->length == length && line->bytes == bytes &&
                  !(line->field && fix_find(o + line->field - 1u, current.segidx));
    if (!cached) decode_instruction(o, in);
    if (sources)
      if (unsigned line_number = line_at(o)) copy_source_through(&source_line, line_number);
    if (any_label_at(s, o) && !(vec_test_bit(o, s->datalabel) && write_symbol_names(o))) {
      Text t;
      t.add('L').hex(o).add(':');
      char* p = out_room(t.n);
      for (std::size_t k = 0; k < t.n; ++k) p[k] = t.s[k];  // a few bytes just written: no wide copy
      out_commit(p + t.n);
    }
    if (cached) {
      char* p = out_room(sizeof line->text + 8);
      std::memcpy(p, line->text, sizeof line->text);
      p += line->n;
      if (line->target) {
        unsigned at = line->target - 1u;
        auto d = static_cast<std::int8_t>(bytes >> (8 * at));
        unsigned v = static_cast<std::uint16_t>(o + at + 1 + d), k = hex_digits(v);
        if (short_target_named(static_cast<std::uint16_t>(v))) {
          Text t;
          short_target_text(t, static_cast<std::uint16_t>(v));
          out_commit(p - 1);  // the cached text ends with the label's "L"
          t.add('\n');
          out_mem(t.s, t.n);
          continue;
        }
        for (unsigned i = k; i-- > 0; v >>= 4) p[i] = "0123456789ABCDEF"[v & 15];
        p[k] = '\n';
        p += k + 1;
      }
      out_commit(p);
      continue;
    }
    unsigned plain = length;
    length = in.length;
    // The line is made where it goes, in the output buffer; an instruction
    // whose operand text writes a line of its own first is made apart.
    if (reports_while_written(in)) {
      Text t;
      t.add('\t');
      instruction_text(in, t);
      t.add('\n');
      out_mem(t.s, t.n);
      continue;
    }
    char* p = out_room(kInstructionRoom + 2);
    char* start = p;
    *p++ = '\t';
    p = instruction_text(in, p);
    *p++ = '\n';
    out_commit(p);
    if (!line || in.length != plain || p - start > static_cast<long>(sizeof line->text)) continue;
    std::size_t n = static_cast<std::size_t>(p - start);
    std::uint8_t field = 0;
    if (is_short_branch(in)) {
      if (short_target_named(in.op[0].value)) continue;  // a name, not digits, after the text
      line->target = static_cast<std::uint8_t>(in.op[0].field - o + 1);
      n -= hex_digits(in.op[0].value) + 1;  // the target's digits and the newline
    } else if (text_follows_from_bytes(in, &field)) {
      line->target = 0;
    } else {
      continue;
    }
    line->bytes = bytes;
    line->length = static_cast<std::uint8_t>(in.length);
    line->n = static_cast<std::uint8_t>(n);
    line->field = field;
    std::memcpy(line->text, start, n);
  }
  if (o == s->datatop) write_symbol_names(o);  // a symbol just past the code
}

}  // namespace

// Takes one source line (at most 255 characters with its newline; a longer
// one comes in pieces) and writes it as a comment, up to a NUL byte in it.
// False at the end of the source.
bool copy_source_line(bool* ended) {
  if (objmod.srcpos >= objmod.srclen) return false;
  const char* line = objmod.srctext + objmod.srcpos;
  std::size_t n = std::min<std::size_t>(objmod.srclen - objmod.srcpos, 255);
  if (const void* nl = std::memchr(line, '\n', n)) n = static_cast<std::size_t>(static_cast<const char*>(nl) - line) + 1;
  objmod.srcpos += n;
  out_char(';');
  if (const void* nul = std::memchr(line, '\0', n)) n = static_cast<std::size_t>(static_cast<const char*>(nul) - line);
  out_mem(line, n);
  if (ended) *ended = n > 0 && line[n - 1] == '\n';
  return true;
}

unsigned line_at(std::uint32_t offset) {
  const line_rec* end = objmod.line_sorted + objmod.line_unique;
  const line_rec* at = std::lower_bound(static_cast<const line_rec*>(objmod.line_sorted), end, offset,
                                        [](const line_rec& l, std::uint32_t o) { return l.offset < o; });
  return at != end && at->offset == offset ? at->line : 0;
}

void copy_source_through(std::uint32_t* counter, unsigned line) {
  bool ended = true;
  while (*counter < line) {
    copy_source_line(&ended);
    ++*counter;  // counted whether or not a line was read
  }
  // A piece of a long line, a last line without its newline or one cut at a
  // NUL must not take the label or instruction after it into its comment.
  if (!ended) out_char('\n');
}

void listing_reset() {
  db_open = false;
  source_line = 0;
}

void end_db_line() {
  if (db_open) out_char('\n');
  db_open = false;
}

void classify_segment(unsigned segidx) {
  set_current_segment(segidx);
  seg_rec* s = current.seg;
  s->datalabel = vec_resize(s->datalabel, s->datatop);
  s->codeaddr = vec_new(s->datatop);
  if (s->codeaddr) vec_copy(s->codeaddr, s->datalabel);
  const char* cls = name_text(s->classidx);
  if (equal_ignoring_case(cls, "code") || equal_ignoring_case(cls, "prog")) {
    s->kind = SEG_CODE, s->prefix = "L";
  } else if (std::strcmp(cls, "DEBSYM") == 0) {
    s->kind = SEG_DEBSYM;
  } else if (std::strcmp(cls, "DEBTYP") == 0) {
    s->kind = SEG_DEBTYP;
  } else if (s->hasdata) {
    s->kind = SEG_DATA, s->prefix = "D";
  } else {
    s->kind = SEG_EMPTY, s->prefix = "U";
  }
  if (s->kind == SEG_CODE) label_pass();
}

namespace {
// Whether an instruction that starts a few bytes before offset x of the
// current code segment has its immediate word there. The writer's own
// instruction boundaries are not known before it runs; a start that reads
// so by chance costs at most a label no text names.
bool immediate_word_at(std::uint32_t x) {
  Instruction in;
  for (std::uint32_t back = 1; back <= 4 && back <= x; ++back) {
    decode_instruction(x - back, in);
    for (unsigned i = 0; i < in.count; ++i)
      if (in.op[i].kind == OperandKind::IMM && in.op[i].width == Width::WORD && in.op[i].field == x) return true;
  }
  return false;
}
}  // namespace

void mark_fixup_labels() {
  seg_rec* s = nullptr;
  unsigned segidx = 0;
  for (list_node* p = objmod.fixups; p; p = p->next) {
    const auto* f = static_cast<const fix_rec*>(p->data);
    if (f->segidx != segidx || !s) {  // fixups come in runs of one segment
      segidx = f->segidx;
      set_current_segment(segidx);
      s = current.seg;
    }
    if (!s || f->offset >= s->datatop || (s->kind != SEG_CODE && s->kind != SEG_DATA)) continue;
    std::uint16_t d = 0;
    seg_rec* t = nullptr;
    std::uint8_t before = f->offset > 0 ? image_byte(f->offset - 1) : 0;
    if (s->kind == SEG_CODE && (before == 0x9A || before == 0xEA) && fix_location(f) == 1) {  // a far target
      t = unmarked_far_target_label(f, &d);
    } else if (fix_label_form(f)) {
      t = unmarked_word_label(f, &d);  // the data writer writes every word with a fixup
      if (t && s->kind == SEG_CODE && !immediate_word_at(f->offset)) continue;
    }
    if (t) vec_set_bit(d, t->codeaddr);
  }
}

void write_segment(unsigned segidx) {
  set_current_segment(segidx);
  const char* name = seg_name(segidx);
  out_str(name);
  out_str("\tsegment\n");
  switch (current.seg->kind) {
    case SEG_CODE: write_code(); break;
    case SEG_DEBSYM: write_symbol_dump(); break;
    case SEG_DEBTYP: write_type_dump(); break;
    default: write_data(); break;
  }
  out_str(name);
  out_str("\tends\n");
}

void write_trailing_source() {
  while (copy_source_line()) {
  }
}
