/*
 * Checks the current buffer's invariants and puts it into a known state for a test. The checker
 * walks the chunk list first, testing each chunk and collecting its address; the total length,
 * both positions, the cursor offset and the marks come after, because they are judged against that
 * list. Text and chunk lengths are read straight from the chunks, so a test can hold them against
 * what the store's own functions report.
 */
#include "store_check.h"

#include <algorithm>

#include "nib/base/edit_buffer.h"
#include "tests/nib/standin_log.h"

namespace nib::test {

namespace {

// Membership is decided by pointer value alone, so a position left on a released chunk is reported
// before anything in that chunk is read.
std::string describe_pos(const char* name, const TextPos& p, const std::vector<TextChunk*>& chunks) {
  if (std::find(chunks.begin(), chunks.end(), p.chunk) == chunks.end()) return std::string(name) + " not in the list";
  long at = p.ptr - p.chunk->text;
  if (at < 0 || at > p.chunk->length) return std::string(name) + " outside its chunk";
  // A chunk boundary could be written as the end of one chunk or the start of the next; only the
  // second form passes. In an inner chunk of 5 characters, at == 5 is refused, while in the last
  // chunk it is the end of the text.
  if (at == p.chunk->length && p.chunk->next != nullptr) return std::string(name) + " not normal";
  return "";
}

}  // namespace

std::string store_violation() {
  const EditBuffer& b = current_buffer;
  if (b.first_chunk == nullptr) return "no first chunk";
  if (b.first_chunk->prev != nullptr) return "first chunk has a predecessor";
  std::vector<TextChunk*> chunks;
  std::int32_t total = 0;
  for (TextChunk* c = b.first_chunk; c != nullptr; c = c->next) {
    std::string at = "chunk " + std::to_string(chunks.size()) + ": ";
    if (c->next != nullptr && c->next->prev != c) return at + "next->prev is not the chunk";
    // Has to precede the scans below, which use length as their bound.
    if (c->length < 0 || c->length > CHUNK_TEXT_MAX) return at + "length out of range";
    if (c->length == 0 && c->next != nullptr) return at + "empty inner chunk";
    if (std::count(c->text, c->text + c->length, '\0') != 0) return at + "NUL in the text";
    if (std::any_of(c->text + c->length, c->text + CHUNK_TEXT_AREA, [](char ch) { return ch != 0; })) {
      return at + "tail not zeroed";
    }
    if (c->line_count != std::count(c->text, c->text + c->length, '\n')) return at + "line_count wrong";
    chunks.push_back(c);
    total += c->length;
  }
  if (total != b.length) return "length is not the sum of the chunk lengths";
  if (auto e = describe_pos("cursor", b.cursor, chunks); !e.empty()) return e;
  if (auto e = describe_pos("top", b.top, chunks); !e.empty()) return e;
  if (pos_offset(b.cursor) != b.cursor_offset) return "cursor_offset is not the cursor's offset";
  for (std::int32_t m : b.marks) {
    if (m < 0 || m > b.length) return "mark outside the text";
  }
  return "";
}

std::string buffer_text() {
  std::string text;
  for (TextChunk* c = current_buffer.first_chunk; c != nullptr; c = c->next) text.append(c->text, c->length);
  return text;
}

std::vector<int> chunk_lengths() {
  std::vector<int> lengths;
  for (TextChunk* c = current_buffer.first_chunk; c != nullptr; c = c->next) lengths.push_back(c->length);
  return lengths;
}

void put_cursor(std::int32_t offset, bool top_too) {
  EditBuffer& b = current_buffer;
  // The seek starts from the old offset, so cursor_offset may change only afterwards.
  pos_seek(b.cursor, b.cursor_offset, offset);
  b.cursor_offset = offset;
  if (top_too) b.top = b.cursor;
}

void fresh_store(const std::string& text) {
  // Any allocation limit is lifted before the store is built. The insertion counts as a change and
  // may log, so modified and the log are reset last.
  store_release();
  store_alloc_fail(-1);
  store_init();
  insert_or_report(text.data(), static_cast<std::int32_t>(text.size()));
  current_buffer.modified = 0;
  standin_log().clear();
}

}  // namespace nib::test
