// Text store benchmark (not a test): prints edit and seek rates on a large
// text and the memory the chunks cost, each beside its target.
//   build/bin/text_store_bench [megabytes]     (default 64)
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/text/store_alloc.h"
#include "nib/text/text_store.h"

using namespace nib;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Heap bytes in use (headers included) and the chunk pool's host blocks.
std::size_t heap_in_use() { return mallinfo2().uordblks + store_pool_bytes(); }

// Program-like text: lines of 0 to 79 characters.
std::string make_text(std::size_t bytes, std::mt19937& rng) {
  std::string text;
  text.reserve(bytes);
  std::uniform_int_distribution<int> line_length(0, 79), letter('a', 'z');
  while (text.size() < bytes) {
    int n = line_length(rng);
    for (int i = 0; i < n && text.size() + 1 < bytes; ++i) text += static_cast<char>(letter(rng));
    text += '\n';
  }
  return text;
}

std::string whole_text() {
  std::string text;
  text.reserve(current_buffer.length);
  for (TextChunk* c = current_buffer.first_chunk; c != nullptr; c = c->next) text.append(c->text, c->length);
  return text;
}

void report(const char* what, double value, const char* unit, const char* target, bool met) {
  std::printf("%-44s %14.3f %-10s target %-10s %s\n", what, value, unit, target, met ? "met" : "MISSED");
}

std::int32_t count_newlines_memchr(const char* from, const char* to) {
  std::int32_t n = 0;
  for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '\n', to - p))) != nullptr; ++p) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
  std::mt19937 rng(20240607);
  if (!store_init()) return 1;

  // A text built of full chunks: one insertion into the empty buffer.
  std::string flat = make_text(megabytes << 20, rng);
  std::size_t heap_before = heap_in_use();
  if (text_insert(static_cast<std::int32_t>(flat.size()), flat.data()) != 0) return 1;
  double built_cost = double(heap_in_use() - heap_before) / double(flat.size());
  std::printf("text: %zu bytes in %zu-byte chunks\n", flat.size(), sizeof(TextChunk));
  report("memory per text byte, full chunks", built_cost, "x", "<= 1.05", built_cost <= 1.05);

  // One million single-character edits at a cursor wandering by up to 100
  // characters either way between edits.
  EditBuffer& b = current_buffer;
  pos_seek(b.cursor, 0, b.length / 2);
  b.cursor_offset = b.length / 2;
  b.top = b.cursor;
  constexpr int kEdits = 1000000;
  std::vector<int> moves(kEdits);
  std::uniform_int_distribution<int> move(-100, 100);
  for (int& m : moves) m = move(rng);
  auto start = Clock::now();
  for (int i = 0; i < kEdits; ++i) {
    std::int32_t target = std::clamp(b.cursor_offset + moves[i], 0, b.length);
    pos_step(b.cursor, target - b.cursor_offset);
    b.cursor_offset = target;
    b.top = b.cursor;
    if (i % 2 == 0) {
      text_insert(1, "x");
    } else {
      text_delete(1, nullptr);
    }
  }
  double edit_rate = kEdits / seconds_since(start);
  report("edits per second (insert/delete alternating)", edit_rate / 1e6, "million", ">= 2", edit_rate >= 2e6);
  double edited_cost = double(heap_in_use() - heap_before) / double(b.length);
  report("memory per text byte after the edits", edited_cost, "x", "<= 1.05", edited_cost <= 1.05);

  // Seeks between random offsets of the whole text, against counting the
  // newlines over the same distance with memchr in a flat copy.
  flat = whole_text();
  constexpr int kSeeks = 500;
  std::vector<std::int32_t> targets(kSeeks + 1);
  std::uniform_int_distribution<std::int32_t> offset(0, b.length);
  for (auto& t : targets) t = offset(rng);
  TextPos p{b.first_chunk, b.first_chunk->text};
  pos_seek(p, 0, targets[0]);
  long long seek_lines = 0;
  start = Clock::now();
  for (int i = 1; i <= kSeeks; ++i) seek_lines += pos_seek(p, targets[i - 1], targets[i]);
  double seek_time = seconds_since(start);
  long long scan_lines = 0;
  start = Clock::now();
  for (int i = 1; i <= kSeeks; ++i) {
    std::int32_t from = targets[i - 1], to = targets[i];
    const char* text = flat.data();
    std::int32_t n = count_newlines_memchr(text + std::min(from, to), text + std::max(from, to));
    scan_lines += to >= from ? n : -n;
  }
  double scan_time = seconds_since(start);
  if (seek_lines != scan_lines) {
    std::printf("seek and scan disagree: %lld and %lld newlines\n", seek_lines, scan_lines);
    return 1;
  }
  report("seeks per second (random offsets)", kSeeks / seek_time / 1e3, "thousand", "-", true);
  report("memchr scan time / seek time", scan_time / seek_time, "x", ">= 20", scan_time / seek_time >= 20);
  store_release();
  return 0;
}
