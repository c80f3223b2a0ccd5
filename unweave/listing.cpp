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

// The greatest line number recorded at this offset, 0 when none.
unsigned line_at(std::uint32_t offset) {
  const line_rec* end = objmod.line_sorted + objmod.line_unique;
  const line_rec* at = std::lower_bound(static_cast<const line_rec*>(objmod.line_sorted), end, offset,
                                        [](const line_rec& l, std::uint32_t o) { return l.offset < o; });
  return at != end && at->offset == offset ? at->line : 0;
}

// Reads one source line (at most 255 characters; a longer one comes in
// pieces) and writes it as a comment. False at the end of the file.
bool copy_source_line() {
  char line[256];
  if (!std::fgets(line, sizeof line, objmod.srcfile)) return false;
  out_char(';');
  out_str(line);
  return true;
}

void show_source_through(unsigned line) {
  while (source_line < line) {
    copy_source_line();
    ++source_line;  // counted whether or not a line was read
  }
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

void label_pass() {
  seg_rec* s = current.seg;
  std::uint32_t numbits = s->codeaddr ? vec_numbits(s->codeaddr) : 0;
  for (std::uint32_t offset = 0; offset < s->datatop;) {
    std::uint8_t op = image_byte(offset);
    unsigned siz = op == 0x9B ? instruction_length(offset) : plain_length(op, image_byte(offset + 1));
    if (offset + siz > s->datatop) break;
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
        offset += siz;  // what follows an indirect jump is taken for its table
      } else if (reg == 2 || reg == 3) {
        err_printf("call table at %x\n", static_cast<unsigned>(offset));
      }
    }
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
    char byte[3] = {' ', hex[s->data[i] >> 4], hex[s->data[i] & 15]};
    out_mem(byte, 3);
    db_open = true;
    ++i;
  }
  end_db_line();
}

// Whether offset o (below datatop) of segment s needs a label or a name.
// codeaddr holds every datalabel bit (classification copied them), so one
// bit answers for both; it is read as vec.h lays it out, since this test
// runs for every instruction.
bool any_label_at(const seg_rec* s, std::uint32_t o) { return (s->codeaddr[o / 16] >> (o % 16)) & 1; }

// Copies a line into the listing in 32-byte blocks: the room and the line
// buffer both have that much slack, and the blocks are copied without
// asking each line for its length.
constexpr std::size_t kBlock = 32;
void put_line(const char* line, std::size_t n) {
  char* p = out_room(n + kBlock);
  for (std::size_t k = 0; k < n; k += kBlock) std::memcpy(p + k, line + k, kBlock);
  out_commit(p + n);
}

void write_code() {
  seg_rec* s = current.seg;
  bool sources = objmod.srcfile && objmod.has_lines;
  Instruction in;
  char line[kInstructionRoom + kBlock];
  for (std::uint32_t o = 0; o < s->datatop; o += in.length) {
    decode_instruction(o, in);
    if (sources)
      if (unsigned line_number = line_at(o)) show_source_through(line_number);
    if (any_label_at(s, o) && !(vec_test_bit(o, s->datalabel) && write_symbol_names(o))) {
      Text t;
      t.add('L').hex(o).add(':');
      out_mem(t.s, t.n);
    }
    // Formatted apart from the output: an operand text may write a line of its own first.
    line[0] = '\t';
    char* end = instruction_text(in, line + 1);
    *end++ = '\n';
    put_line(line, static_cast<std::size_t>(end - line));
  }
}

}  // namespace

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
