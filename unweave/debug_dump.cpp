/*
 * Prints the current segment's debug records as text, walking from offset 0 to the end of the
 * data. The two public walkers read a record's length, hand its start to the matching record
 * printer, end the line and step by the length, so a record of unknown kind doesn't lose the
 * place. The printers pick a layout by the kind byte and pass positions to the small field
 * printers. Those that read variable-sized fields return the bytes taken, from which the next
 * field's position is computed. The segment and its index come from the shared current, which must
 * be set first.
 */
#include "unweave/debug_dump.h"

#include <cstdint>

#include "unweave/fixup.h"
#include "unweave/operand.h"
#include "unweave/out.h"
#include "unweave/type_text.h"

namespace {

using Pos = std::uint32_t;

std::uint8_t byte_at(Pos p) { return image_byte(p); }
std::uint16_t word_at(Pos p) { return image_word(p); }

// The count is signed because callers compute it by subtraction: a record shorter than its fixed
// fields gives a negative count, which prints nothing.
void hex_bytes(Pos p, long n) {
  for (long k = 0; k < n; ++k) out_printf("%02x ", byte_at(p + static_cast<Pos>(k)));
}

// The name's characters that lie in the data, then a blank; answers its length.
unsigned counted_name(Pos p) {
  unsigned n = byte_at(p);
  // Printing stops at the end of the data, but the count returned is the recorded one, so callers
  // place the fields after the name by the record's own layout.
  for (unsigned k = 0; k < n && p + 1 + k < current.seg->datatop; ++k) out_char(static_cast<char>(byte_at(p + 1 + k)));
  out_char(' ');
  return n;
}

void model_byte(Pos p) {
  switch (byte_at(p)) {
    case 0: out_str("near "); break;
    case 4: out_str("far  "); break;
    default: out_printf("%02x ", byte_at(p));
  }
}

void type_word(Pos p) { write_type_text(word_at(p)); }

// A type reference: 83h and a type word, 81h for void, else three bytes.
unsigned type_reference(Pos p) {
  switch (byte_at(p)) {
    case 0x83: type_word(p + 1); return 3;
    case 0x81: out_str("<void> "); return 1;
    default: hex_bytes(p, 3); return 3;
  }
}

// Prints a size and returns the bytes it takes. A lead below 80h is the value itself, 85h precedes
// a word and 86h a double word, low word first: 86 34 12 01 00 prints 00011234 and takes 5.
// Another lead is shown as five raw bytes with a size of 0.
unsigned size_leaf(Pos p) {
  std::uint8_t lead = byte_at(p);
  unsigned long value = 0;
  unsigned used;
  if (lead < 0x80) {
    value = lead, used = 1;
  } else if (lead == 0x85) {
    value = word_at(p + 1), used = 3;
  } else if (lead == 0x86) {
    value = word_at(p + 1) | static_cast<unsigned long>(word_at(p + 3)) << 16, used = 5;
  } else {
    hex_bytes(p, 5), used = 5;
  }
  out_printf("bits %04lx ", value);
  return used;
}

// A value leaf: 88h and a signed byte, 89h and a word. Any other lead has no
// defined value: its three bytes are shown and taken.
unsigned value_leaf(Pos p) {
  switch (byte_at(p)) {
    case 0x88:
      // The byte is widened as signed and then cut to 16 bits, so FFh prints as ffff; without the
      // cut a negative value would print eight digits.
      out_printf("%04x ", static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int8_t>(byte_at(p + 1)))));
      return 2;
    case 0x89: out_printf("%04x ", word_at(p + 1)); return 3;
    default: hex_bytes(p, 3); return 3;
  }
}

void reference_tail(Pos p) {
  type_reference(p);
  if (byte_at(p + 3) == 0x82)
    counted_name(p + 4);
  else
    out_str("????");
}

// Looks for a fixup at the first field after the kind byte, at p + 2. The description starts with
// its own newline, so a record with a fixup takes two lines of output; without one nothing is
// added.
void fixup_line(Pos p) { write_fixup_description(fix_find(p + 2, current.segidx)); }

void symbol_record(Pos p, unsigned length) {
  switch (byte_at(p + 1)) {
    case 0:
      out_printf("scope offset=%04x length=%04x", word_at(p + 2), word_at(p + 4));
      return fixup_line(p);
    case 1:
      out_str("func_name ");
      hex_bytes(p + 2, 2);
      type_word(p + 4);
      out_printf("size %04x, start %04x, ret %04x ", word_at(p + 6), word_at(p + 8), word_at(p + 10));
      hex_bytes(p + 12, 2);
      model_byte(p + 14);
      counted_name(p + 15);
      return fixup_line(p);
    case 2: out_str("null"); return;
    case 4:
      // The variable is placed by its distance from BP, a number that needs no fixup, so none is
      // looked up here or for registers.
      out_printf("stack_var %04x[BP] ", word_at(p + 2));
      type_word(p + 4);
      counted_name(p + 6);
      return;
    case 5:
      out_str("data_var ");
      hex_bytes(p + 2, 4);
      type_word(p + 6);
      counted_name(p + 8);
      return fixup_line(p);
    case 11:
      out_str("label ");
      hex_bytes(p + 2, 2);
      model_byte(p + 4);
      counted_name(p + 5);
      return fixup_line(p);
    case 13:
      out_str("register ");
      type_word(p + 2);
      hex_bytes(p + 4, 1);
      counted_name(p + 5);
      return;
    default:
      out_str("unknown ");
      hex_bytes(p + 1, length);
  }
}

void list_items(Pos base, long length) {
  // The length also counts the kind byte before base, hence the 1 taken off. A named entry is 82h,
  // a count, the characters and a value leaf: 82 01 41 88 05 moves j by 3 for the name and by 2
  // for the value.
  for (long j = 0; j < length - 1;) {
    Pos at = base + static_cast<Pos>(j);
    if (byte_at(at) == 0x82) {
      unsigned n = counted_name(at + 1);
      j += n + 2;
      j += value_leaf(base + static_cast<Pos>(j));
    } else {
      type_reference(at);
      j += 3;
    }
  }
}

// Here p is the record's first byte: the length word is at p + 1 and the kind at p + 3. The length
// counts from the kind byte on, so length - 1 bytes follow it.
void type_record(Pos p, long length) {
  switch (byte_at(p + 3)) {
    case 0x5C:
      out_printf("bit_field width %02x %02x pos %02x ", byte_at(p + 4), byte_at(p + 5), byte_at(p + 6));
      return;
    case 0x5D: out_str("typedef "); return reference_tail(p + 4);
    case 0x72: out_str("default "); return hex_bytes(p + 4, length - 1);
    case 0x75: {
      out_str("function ");
      hex_bytes(p + 4, 1);
      // The result type takes one byte for void and three otherwise, and the later fields move
      // with it: the calling convention is at p + 6 after void, at p + 8 after a type word.
      unsigned k = type_reference(p + 5);
      switch (std::uint8_t call = byte_at(p + 5 + k)) {
        case 'c': out_str("near "); break;
        case 'd': out_str("far "); break;
        case 't': out_str("near pascal "); break;
        case 's': out_str("far pascal "); break;
        default: out_printf("%02x ", call);
      }
      out_printf("params %x ", byte_at(p + 6 + k));
      type_reference(p + 7 + k);
      return;
    }
    case 0x78: {
      out_str("array ");
      unsigned k = size_leaf(p + 4);
      type_reference(p + 4 + k);
      return;
    }
    case 0x79: {
      out_str("struct ");
      unsigned k = size_leaf(p + 4);
      Pos q = p + 4 + k;
      out_printf("fields %02x ", byte_at(q));
      type_reference(q + 1);
      type_reference(q + 4);
      unsigned c = counted_name(q + 8);
      // Shows what is left of the record: the kind byte, the k bytes of the size, the nine bytes
      // from q to the name's count and the c characters are taken off the length.
      hex_bytes(q + 9 + c, length - 1 - k - 9 - c);
      return;
    }
    case 0x7A:
      out_str("pointer ");
      hex_bytes(p + 4, 1);
      return reference_tail(p + 5);
    case 0x7B: {
      out_str("enum ");
      hex_bytes(p + 4, 2);
      unsigned c = counted_name(p + 7);
      Pos q = p + 8 + c;
      type_reference(q);
      hex_bytes(q + 2, 1);
      unsigned k = value_leaf(q + 3);
      value_leaf(q + 3 + k);
      return;
    }
    case 0x7F: out_str("list "); return list_items(p + 4, length);
    case 0x80: out_str("null"); return;
    default: out_str("unknown "); hex_bytes(p + 3, length);
  }
}

}  // namespace

void write_symbol_dump() {
  for (Pos p = 0; p < current.seg->datatop;) {
    unsigned length = byte_at(p);
    symbol_record(p, length);
    out_char('\n');
    // The length byte doesn't count itself, so even a record of length 0 moves p on and the loop
    // ends.
    p += length + 1;
  }
}

void write_type_dump() {
  unsigned number = 0;
  for (Pos p = 0; p < current.seg->datatop;) {
    // Records are numbered from 0 in the order they lie in the segment, in hexadecimal.
    out_printf("%02x: ", number++);
    unsigned length = word_at(p + 1);
    type_record(p, length);
    out_char('\n');
    // The three bytes before the kind byte are outside the length.
    p += length + 3;
  }
}
