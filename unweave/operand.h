// Operand texts that consult fixups: where a relocation starts exactly at an
// operand field (or a data word), the field is shown as a symbol instead of
// a number. All work on the segment being written.
#pragma once

#include <cstdint>

#include "unweave/objmod.h"
#include "unweave/text.h"

// The segment being classified or written.
struct CurrentSegment {
  unsigned segidx;
  seg_rec* seg;
};
extern CurrentSegment current;
void set_current_segment(unsigned segidx);

// Bytes of the current segment's image; past datatop (bytes no record
// defined) they read as 0, so no decoder reads outside the image.
inline std::uint8_t image_byte(std::uint32_t o) {
  const seg_rec* s = current.seg;
  return o < s->flattop ? s->data[o] : seg_image_byte(s, o);
}
inline std::uint16_t image_word(std::uint32_t o) {
  return static_cast<std::uint16_t>(image_byte(o) | image_byte(o + 1) << 8);
}

// "%d" below 10, else "0%Xh".
void number_text(Text& t, std::uint16_t v);

// The public or local symbol of a segment at *offset (the first in list
// order; *offset becomes 0), else the one with the greatest offset below it
// (the later of equal offsets; *offset becomes the distance); null when none
// (*offset unchanged).
const pub_rec* pub_nearest(unsigned segidx, std::uint16_t* offset);

// The first symbol of a segment at or above offset, in the order of offset
// and then list order; *end gets the end of the segment's symbols.
pub_rec** pub_first_at(unsigned segidx, std::uint32_t offset, pub_rec*** end);

// Writes into t the text of the field at offset o of the current segment.
void direct_address_text(Text& t, std::uint32_t o);  // 16-bit address field
void word_text(Text& t, std::uint32_t o);            // immediate or data word
// Whether word_text at o writes a line into the listing (a fixup whose
// frame/target code has no word text), before its own text is written.
bool word_text_reports(std::uint32_t o);
void near_target_text(Text& t, std::uint32_t o);     // E8/E9 target field
// A short branch's target: a public or local of the current segment exactly
// there goes by its name (the listing writes no generated label where a
// symbol stands), any other offset by its generated label "L%X".
bool short_target_named(std::uint16_t target);
void short_target_text(Text& t, std::uint16_t target);
void far_target_text(Text& t, std::uint32_t o);      // 9A/EA target field

// The generated label that the text of the word (or of the far branch
// target) that fixup f of the current segment lies on names, when no bit
// marks it yet: its segment, and its offset in *at; null when the label is
// marked or the text names a symbol, an external or no label.
seg_rec* unmarked_word_label(const fix_rec* f, std::uint16_t* at);
seg_rec* unmarked_far_target_label(const fix_rec* f, std::uint16_t* at);
