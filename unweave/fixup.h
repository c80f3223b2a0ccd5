// FIXUPP records: THREAD subrecords fill the thread table, FIXUP subrecords
// become fix_rec entries of the fixup list, resolved and normalised:
//
//   lcfd bit 15     fixup marker, always 1
//        bit 14     M: 1 segment-relative, 0 self-relative
//        bits 12-10 location: 0 low byte, 1 offset, 2 base, 3 pointer, 4 high byte, 5 loader offset
//        bits 6-4   frame method: 0 segment, 1 group, 2 external, 3 frame number
//        bits 1-0   target method: 0 segment, 1 group, 2 external, 3 frame number
//   and every other bit of the low byte 0.
#pragma once

#include <cstdint>

#include "unweave/objmod.h"

// Frame and target methods of a FIXUP (the target uses 0-3 only).
enum FixupMethod : unsigned {
  FIX_SEGMENT = 0,         // datum: a segment index
  FIX_GROUP = 1,           // a group index
  FIX_EXTERNAL = 2,        // an external index
  FIX_FRAME_NUMBER = 3,    // a 16-bit frame number
  FIX_FRAME_LOCATION = 4,  // frame only: the segment of the location; no datum
  FIX_FRAME_TARGET = 5,    // frame only: the frame of the target; no datum
};

// Parses the current record (type 9Ch).
void read_fixupp();

// Builds the lookup of fix_find over the finished fixup list, and gives it back.
void index_fixups();
void release_fixup_index();

// The first fixup, in file order, at this offset of this segment; null when
// none. Once index_fixups has run, it costs a few bit tests and counts.
fix_rec* fix_find_listed(std::uint32_t offset, unsigned segidx);
// Set bits of w: inline, where the target has no instruction for it the
// library's call would cost more than the lookup around it.
inline unsigned fix_bits_set(std::uint64_t w) {
#if defined(__POPCNT__)
  return static_cast<unsigned>(__builtin_popcountll(w));
#else
  w -= (w >> 1) & 0x5555555555555555u;
  w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
  w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<unsigned>((w * 0x0101010101010101u) >> 56);
#endif
}
inline fix_rec* fix_find(std::uint32_t offset, unsigned segidx) {
  if (!objmod.fixes) return fix_find_listed(offset, segidx);
  if (segidx > static_cast<unsigned>(objmod.segmenttop)) return nullptr;
  const fix_index& x = objmod.fixes[segidx];
  if (offset >= x.limit) return nullptr;
  std::uint32_t c = offset / 64;
  std::uint64_t cw = x.cells[c / 64];
  if (!(cw >> (c % 64) & 1)) return nullptr;
  std::uint32_t k = x.cell_rank[c / 64] + fix_bits_set(cw & ((std::uint64_t{1} << (c % 64)) - 1));
  std::uint64_t ow = x.offsets[k];
  if (!(ow >> (offset % 64) & 1)) return nullptr;
  return x.first[x.first_at[k] + fix_bits_set(ow & ((std::uint64_t{1} << (offset % 64)) - 1))];
}

// Writes "\noffset = %04x, lcfd = %04x, fd = %x, td = %x, targdisp = x%04x";
// nothing for null.
void write_fixup_description(const fix_rec* f);

// Fields of lcfd.
inline unsigned fix_location(const fix_rec* f) { return (f->lcfd >> 10) & 7; }
inline unsigned fix_frame_method(const fix_rec* f) { return (f->lcfd >> 4) & 7; }
inline unsigned fix_target_method(const fix_rec* f) { return f->lcfd & 3; }
inline bool fix_segment_relative(const fix_rec* f) { return (f->lcfd & 0x4000) != 0; }
// Whether a word's text for f is the label form: a symbol or a generated
// label of the target segment (frame/target codes 00, 01 and 10).
inline bool fix_label_form(const fix_rec* f) {
  unsigned code = f->lcfd & 0xFF;
  return code == 0x00 || code == 0x01 || code == 0x10;
}
