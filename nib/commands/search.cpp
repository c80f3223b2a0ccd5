// The search over the chunk list, the match at a position, the replacement
// at the cursor and the check Restore makes (see search.h).
//
// A chunk is scanned in place for the matches that lie wholly inside it;
// the starts whose match would run into the following chunks are examined
// on a short copy of the chunk's last characters joined with the first ones
// after it, so a match is found wherever the chunk boundaries fall. Line
// counts come from the chunks' newline counts for every chunk passed whole.
#include "nib/commands/search.h"

#include <algorithm>
#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/text/char_class.h"
#include "nib/text/editing.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"
#include "nib/text/window_geometry.h"

namespace nib {

SearchState search_state;

namespace {

// A match found: where it starts, its offset, and the newlines between the
// cursor and it (negative backward).
struct Found {
  TextPos pos;
  std::int32_t offset;
  std::int32_t lines;
};

std::int32_t newlines_in(const char* from, std::int32_t n) { return copy_count_newlines(from, nullptr, n); }

// The character before chunk c's first one; 0 at the start of the text.
char char_before(const TextChunk* c) {
  for (c = c->prev; c != nullptr; c = c->prev) {
    if (c->length > 0) return c->text[c->length - 1];
  }
  return '\0';
}

// The character after chunk c's last one; 0 at the end of the text.
char char_after(const TextChunk* c) {
  for (c = c->next; c != nullptr; c = c->next) {
    if (c->length > 0) return c->text[0];
  }
  return '\0';
}

// Copies up to `want` characters from index `from` of chunk c on, across
// the chunks after it. The number copied (fewer at the end of the text).
int gather(const TextChunk* c, int from, char* out, int want) {
  int got = 0;
  for (; c != nullptr && got < want; c = c->next, from = 0) {
    const int n = std::min(want - got, c->length - from);
    if (n > 0) {
      std::memcpy(out + got, c->text + from, static_cast<std::size_t>(n));
      got += n;
    }
  }
  return got;
}

bool word_bounds_ok(char before, char after) { return !is_word_char(before) && !is_word_char(after); }

// A chunk's last characters joined with those after it: the starts b0 to
// the chunk's end whose matches would run past it.
struct Seam {
  char text[2 * kPatternMax + 1];
  int b0;      // chunk index of text[0]
  int got;     // characters in text
  int starts;  // starts examined: text[0] to text[starts - 1]
};

// The seam of chunk c from index b0 (b0 < c->length, c->next not null).
void make_seam(const TextChunk* c, int b0, int m, Seam& s) {
  const int head = c->length - b0;
  std::memcpy(s.text, c->text + b0, static_cast<std::size_t>(head));
  s.b0 = b0;
  s.got = head + gather(c->next, 0, s.text + head, m);  // m: the match's rest and the character after it
  s.starts = std::min(head, s.got - m + 1);
}

// The word check of a match at chunk index k of c (in the seam at k - b0).
bool seam_word_ok(const TextChunk* c, const Seam& s, int k, int m) {
  const int j = k - s.b0;
  const char before = k > 0 ? c->text[k - 1] : char_before(c);
  const char after = j + m < s.got ? s.text[j + m] : '\0';
  return word_bounds_ok(before, after);
}

bool inside_word_ok(const TextChunk* c, int k, int m) {
  const char before = k > 0 ? c->text[k - 1] : char_before(c);
  const char after = k + m < c->length ? c->text[k + m] : char_after(c);
  return word_bounds_ok(before, after);
}

// The first start from chunk index `lo` on in chunk c at which the prepared
// pattern matches (word checks included); -1 when none starts in c.
int first_in_chunk(const TextChunk* c, int lo) {
  const PreparedPattern& pp = search_state.prepared;
  const int m = pp.scan.m;
  const int inside_end = c->length - m + 1;  // starts below it match inside the chunk
  for (int i = lo; i < inside_end;) {
    const int k = scan_first(pp.scan, c->text, i, inside_end);
    if (k < 0) break;
    if (!pp.word_mode || inside_word_ok(c, k, m)) return k;
    i = k + 1;
  }
  const int b0 = std::max(lo, inside_end);
  if (c->next == nullptr || b0 >= c->length) return -1;
  Seam s;
  make_seam(c, b0, m, s);
  for (int j = 0; j < s.starts;) {
    const int k = scan_first(pp.scan, s.text, j, s.starts);
    if (k < 0) break;
    if (!pp.word_mode || seam_word_ok(c, s, b0 + k, m)) return b0 + k;
    j = k + 1;
  }
  return -1;
}

// The last start below chunk index `hi` in chunk c at which the prepared
// pattern matches; -1 when none.
int last_in_chunk(const TextChunk* c, int hi) {
  const PreparedPattern& pp = search_state.prepared;
  const int m = pp.scan.m;
  const int inside_end = c->length - m + 1;
  const int b0 = std::max(0, inside_end);
  if (c->next != nullptr && b0 < hi) {
    Seam s;
    make_seam(c, b0, m, s);
    for (int j = std::min(s.starts, hi - b0); j > 0;) {
      const int k = scan_last(pp.scan, s.text, 0, j);
      if (k < 0) break;
      if (!pp.word_mode || seam_word_ok(c, s, b0 + k, m)) return b0 + k;
      j = k;
    }
  }
  for (int j = std::min(hi, inside_end); j > 0;) {
    const int k = scan_last(pp.scan, c->text, 0, j);
    if (k < 0) break;
    if (!pp.word_mode || inside_word_ok(c, k, m)) return k;
    j = k;
  }
  return -1;
}

bool find_forward(bool from_cursor, Found& f) {
  const EditBuffer& b = current_buffer;
  TextChunk* c = b.cursor.chunk;
  const int at = static_cast<int>(b.cursor.ptr - c->text);
  std::int32_t base = b.cursor_offset - at;  // offset of c's first character
  int lo = at + (from_cursor ? 0 : 1);
  int count_from = at;  // newlines are counted from here in c
  std::int32_t lines = 0;
  for (;;) {
    if (check_interrupt()) return false;
    if (lo < c->length) {
      if (const int k = first_in_chunk(c, lo); k >= 0) {
        f = Found{TextPos{c, c->text + k}, base + k, lines + newlines_in(c->text + count_from, k - count_from)};
        return true;
      }
    }
    if (c->next == nullptr) return false;
    lines += count_from == 0 ? c->line_count : newlines_in(c->text + count_from, c->length - count_from);
    base += c->length;
    c = c->next;
    lo = 0;
    count_from = 0;
  }
}

bool find_backward(Found& f) {
  const EditBuffer& b = current_buffer;
  TextChunk* c = b.cursor.chunk;
  int hi = static_cast<int>(b.cursor.ptr - c->text);  // starts below it
  std::int32_t base = b.cursor_offset - hi;
  int count_to = hi;  // newlines are counted up to here in c
  std::int32_t lines = 0;
  for (;;) {
    if (check_interrupt()) return false;
    if (hi > 0) {
      if (const int k = last_in_chunk(c, hi); k >= 0) {
        f = Found{TextPos{c, c->text + k}, base + k, -(lines + newlines_in(c->text + k, count_to - k))};
        return true;
      }
    }
    if (c->prev == nullptr) return false;
    lines += count_to == c->length ? c->line_count : newlines_in(c->text, count_to);
    c = c->prev;
    base -= c->length;
    hi = c->length;
    count_to = c->length;
  }
}

int run_search(bool backward, bool from_cursor) {
  SearchState& s = search_state;
  prepare_pattern(backward);
  if (s.prepared.scan.m == 0) return 0;
  show_message_with(MSG_SEARCHING, s.pattern);
  Found f{};
  const bool found = backward ? find_backward(f) : find_forward(from_cursor, f);
  if (found) goto_pos(f.pos, f.offset, f.lines);
  clear_message();
  return found ? 1 : 0;
}

// Moves the cursor n characters on over text just inserted, `text`.
void cursor_past(const char* text, std::int32_t n) {
  EditBuffer& b = current_buffer;
  if (std::memchr(text, '\n', static_cast<std::size_t>(n)) == nullptr) {
    for (std::int32_t i = 0; i < n; ++i) cursor_right();
    return;
  }
  TextPos p = b.cursor;
  pos_step(p, n);
  goto_pos(p, b.cursor_offset + n, newlines_in(text, n));
}

}  // namespace

void prepare_pattern(bool backward) {
  SearchState& s = search_state;
  PreparedPattern& pp = s.prepared;
  pp.word_mode = s.pattern[0] == '$';
  const char* working = s.pattern + (pp.word_mode ? 1 : 0);
  const int m = static_cast<int>(strnlen(working, kPatternMax));
  pp.scan.m = 0;
  if (m > 0) prepare_scan(pp.scan, working, m, s.ignore_case, backward);
}

int search_forward(bool from_cursor) { return run_search(false, from_cursor); }

int search_backward() { return run_search(true, false); }

int search_again_once(bool from_cursor) {
  return search_state.backward ? search_backward() : search_forward(from_cursor);
}

int match_at(TextPos p) {
  const PreparedPattern& pp = search_state.prepared;
  const int m = pp.scan.m;
  if (m == 0) return 0;
  char here[kPatternMax + 1];
  const int at = static_cast<int>(p.ptr - p.chunk->text);
  const int got = gather(p.chunk, at, here, m + 1);
  if (got < m || !pattern_at(pp.scan, here)) return 0;
  if (pp.word_mode) {
    const char before = at > 0 ? p.chunk->text[at - 1] : char_before(p.chunk);
    if (!word_bounds_ok(before, got > m ? here[m] : '\0')) return 0;
  }
  return m;
}

int replace_at_cursor(const char* text) {
  SearchState& s = search_state;
  EditBuffer& b = current_buffer;
  prepare_pattern(s.backward);
  const int matched = match_at(b.cursor);
  if (matched == 0 || check_interrupt()) return -1;
  const auto n = static_cast<std::int32_t>(strnlen(text, kPatternMax));
  const char* working = s.pattern + (s.prepared.word_mode ? 1 : 0);
  const bool lines_change = std::memchr(working, '\n', static_cast<std::size_t>(matched)) != nullptr ||
                            std::memchr(text, '\n', static_cast<std::size_t>(n)) != nullptr;
  delete_saved(matched);
  // What fitted is the replacement Restore takes out again.
  const std::int32_t inserted = n - text_insert(n, text);
  if (inserted < n) show_error(MSG_NO_ROOM);
  CommandsState& cs = commands_state;
  cs.last_replacement.assign(text, static_cast<std::size_t>(inserted));
  cs.last_replacement_len = inserted;
  cs.last_replacement_at = b.cursor_offset;
  cs.last_replacement_buffer = current_index;
  if (lines_change || redraw_cursor_line() <= inserted) redraw_rows(REDRAW_MARK, b.cursor_row, bottom_row());
  if (!s.backward) cursor_past(text, inserted);
  return 0;
}

int undo_replacement_check(TextPos p) {
  const SearchState& s = search_state;
  const CommandsState& cs = commands_state;
  EditBuffer& b = current_buffer;
  const std::int32_t n = cs.last_replacement_len;
  if (n == 0 || n > kPatternMax || static_cast<std::size_t>(n) > cs.last_replacement.size() ||
      cs.last_replacement_buffer != current_index) {
    return 0;
  }
  const bool at_cursor = p.chunk == b.cursor.chunk && p.ptr == b.cursor.ptr;
  const std::int32_t offset = at_cursor ? b.cursor_offset : pos_offset(p);
  const std::int32_t start = s.backward ? offset : offset - n;
  if (start != cs.last_replacement_at || start < 0) return 0;
  TextPos q = p;
  if (!s.backward) pos_step(q, -n);
  char here[kSearchTextBytes];
  if (gather(q.chunk, static_cast<int>(q.ptr - q.chunk->text), here, n) != n) return 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(here[i]);
    const auto r = static_cast<unsigned char>(cs.last_replacement[static_cast<std::size_t>(i)]);
    if (s.ignore_case ? kFoldTable[a] != kFoldTable[r] : a != r) return 0;
  }
  if (!s.backward && at_cursor) goto_pos(q, start, -newlines_in(cs.last_replacement.data(), n));
  return n;
}

}  // namespace nib
