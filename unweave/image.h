// Segment data images that take the memory of the bytes a module holds, not
// of the offsets they lie at. While the records written fill at least half
// of the segment below datatop, they go straight into one flat array; once
// they do not, the read phase keeps each LEDATA's bytes as they come, and
// when it is over the image is built from them: flat again if the blocks
// that hold data are dense enough, else only the 64-byte blocks that hold
// data, found through a bit per block and the count of set bits before it.
// Bytes that no record wrote read as 0.
#pragma once

#include <cstdint>

#include "unweave/objmod.h"

// Keeps n bytes written at offset (a later record overwrites an earlier one).
void image_add(seg_rec* s, std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t n);

// Builds the image from the records kept, and gives them back.
void image_build(seg_rec* s);

// Gives back the image (and any records still kept).
void image_release(seg_rec* s);
