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

// Parses the current record (type 9Ch).
void read_fixupp();

// Builds the lookup of fix_find over the finished fixup list.
void index_fixups();

// The first fixup, in file order, at this offset of this segment; null when
// none. Constant time once index_fixups has run.
fix_rec* fix_find(std::uint32_t offset, unsigned segidx);

// Writes "\noffset = %04x, lcfd = %04x, fd = %x, td = %x, targdisp = x%04x";
// nothing for null.
void write_fixup_description(const fix_rec* f);

// Fields of lcfd.
inline unsigned fix_location(const fix_rec* f) { return (f->lcfd >> 10) & 7; }
inline unsigned fix_frame_method(const fix_rec* f) { return (f->lcfd >> 4) & 7; }
inline unsigned fix_target_method(const fix_rec* f) { return f->lcfd & 3; }
inline bool fix_segment_relative(const fix_rec* f) { return (f->lcfd & 0x4000) != 0; }
