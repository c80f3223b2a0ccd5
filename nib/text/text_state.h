// The text layer's state: the side buffers' contents, the goal column and
// the pending redraw, in one record, so start-up and the tests begin from
// the same values.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

// The lengths of the deletions stored in del_text, one entry per deletion,
// oldest at the bottom (nib/text/editing.h keeps them). They add up to
// del_end - del_text.
constexpr int DELETION_ENTRIES = 99;
struct DeletionSizes {
  std::array<int, DELETION_ENTRIES> sizes;  // lengths, oldest first
  int count;                                // entries in use, 0 to DELETION_ENTRIES
};

// Text lines drawn so far (by draw_line) and the cells they covered, for
// measurements.
struct DrawCounts {
  std::uint64_t rows;   // lines drawn
  std::uint64_t cells;  // cells written: from each line's first visible column to the row's end
};

struct TextState {
  // Side buffers, allocated once by store_init (SIDE_BUFFER_BYTES each),
  // freed by store_release, and shared by all buffers.
  char* del_text = nullptr;    // deletion buffer: saved deletions oldest first
  char* del_end = nullptr;     // end of the stored deletions within del_text
  char* block_text = nullptr;  // block buffer
  DeletionSizes del_sizes{};

  std::int32_t goal_col = 0;  // the text column vertical moves try to keep; 32-bit: long lines

  // The pending range of screen rows to redraw; redraw_first 0 means none
  // (row 0 is never a text row).
  int redraw_first = 0;
  int redraw_last = 0;
  DrawCounts draw_counts{};
  // A redraw that runs while the keyboard poll inside draw_line moves the
  // window (a mouse click) only records its rows; the running one then
  // starts again from the window's top.
  bool drawing = false;
  bool draw_restart = false;

  // Back to the start values. The side buffers stay allocated (store_release
  // frees them) and come back empty.
  void reset() {
    char* const keep_del = del_text;
    char* const keep_block = block_text;
    *this = TextState{};
    del_text = del_end = keep_del;
    block_text = keep_block;
  }
};

extern TextState text_state;

}  // namespace nib
