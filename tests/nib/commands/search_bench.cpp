// Search and replace benchmark (not a test): a source-like text of 100 MB
// in the buffer, searched for an 8-character string it does not hold
// (plain, folded, as a word, backward) and a 6-letter word that it holds
// 100,000 times replaced by a 7-letter one (Amend with N and G); each time
// printed beside the host tools' on the same file in the same run (grep -c,
// grep -ci, sed), with its ratio and target. The replaced text, the marks,
// the TAG and the line count are checked afterwards.
//   build/bin/search_bench [megabytes] [directory]     (default 100, /tmp)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/commands/search.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

extern char** environ;

using namespace nib;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAbsent = "quixotic";  // 8 characters the text never holds
constexpr const char* kWord = "widget";      // held kOccurrences times
constexpr const char* kLonger = "widgetx";
constexpr int kOccurrences = 100000;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Lines of C-like tokens, indented by tabs; kWord planted evenly.
std::string make_text(std::size_t bytes) {
  static const std::array<const char*, 40> kTokens = {
      "int",    "return", "if",    "else",  "for",    "while", "static", "const",  "char",  "void",
      "struct", "unsigned", "count", "index", "buffer", "length", "value", "result", "next", "prev",
      "size",   "(",      ")",     "{",     "}",      ";",     "=",      "+",      "->",    "==",
      "0",      "1",      "NULL",  "/* keep the old one */", "ptr", "data", "text", "line", "chunk", "i++"};
  std::string text;
  text.reserve(bytes + 200);
  std::uint64_t seed = 11;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(seed >> 33);
  };
  const std::size_t interval = bytes / kOccurrences;
  int planted = 0;
  while (text.size() < bytes) {
    text.append(next() % 4, '\t');
    const unsigned tokens = 2 + next() % 10;
    for (unsigned t = 0; t < tokens; ++t) {
      if (t > 0) text += ' ';
      if (planted < kOccurrences && text.size() >= static_cast<std::size_t>(planted) * interval + interval / 2) {
        text += kWord;
        ++planted;
      } else {
        text += kTokens[next() % kTokens.size()];
      }
    }
    text += '\n';
  }
  return text;
}

double run_timed(const std::string& line) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds_since(start);
}

template <typename F>
double best_of(int n, F f) {
  double best = 1e9;
  for (int i = 0; i < n; ++i) best = std::min(best, f());
  return best;
}

void report(const char* what, double seconds, const char* against, double reference, double limit) {
  const double ratio = seconds / reference;
  std::printf("%-34s %8.3f s   %-30s %8.3f s   ratio %5.2f  target <= %.2f  %s\n", what, seconds, against, reference,
              ratio, limit, ratio <= limit ? "met" : "MISSED");
}

void set_pattern(const std::string& p) {
  std::snprintf(search_state.pattern, sizeof search_state.pattern, "%s", p.c_str());
}

// One search for a pattern the text does not hold, from the start or the
// end; its time.
double absent_search(const std::string& pattern, bool fold, bool backward) {
  set_pattern(pattern);
  search_state.ignore_case = fold;
  if (backward) {
    text_end();
  } else {
    text_start();
  }
  redraw_rows(REDRAW_FINISH, 0, 0);
  const auto start = Clock::now();
  const int found = backward ? search_backward() : search_forward();
  const double t = seconds_since(start);
  if (found) std::printf("unexpected: %s found\n", pattern.c_str());
  return t;
}

std::string whole_text() {
  std::string text;
  text.reserve(static_cast<std::size_t>(current_buffer.length));
  for (const TextChunk* c = current_buffer.first_chunk; c != nullptr; c = c->next) text.append(c->text, static_cast<std::size_t>(c->length));
  return text;
}

void push_keys(const std::string& s) {
  for (const char c : s) headless_push_key(static_cast<unsigned char>(c));
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const std::string dir = argc > 2 ? argv[2] : "/tmp";
  const std::string path = dir + "/search_bench_" + std::to_string(getpid()) + ".c";

  settings = kDefaultSettings;
  install_hooks();
  keymap_take_copy();  // what the dispatcher's key map guard compares with
  video_use(&headless_video);
  headless_reset();
  if (!display_open() || !store_init()) return 1;
  init_reserved_rows();
  init_messages();
  screen.window_top_row = settings.reserved_rows;

  const std::string text = make_text(megabytes << 20);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  } else {
    std::perror(path.c_str());
    return 1;
  }
  if (text_insert(static_cast<std::int32_t>(text.size()), text.data()) != 0) return 1;
  std::printf("text: %zu bytes, %d occurrences of \"%s\"\n", text.size(), kOccurrences, kWord);

  const std::string file = "'" + path + "'";
  const double grep = best_of(3, [&] { return run_timed(std::string("grep -c ") + kAbsent + " " + file + " >/dev/null"); });
  const double grep_i = best_of(3, [&] { return run_timed(std::string("grep -ci ") + kAbsent + " " + file + " >/dev/null"); });
  const double sed = best_of(3, [&] {
    return run_timed(std::string("sed 's/") + kWord + "/" + kLonger + "/g' " + file + " >/dev/null");
  });
  const double forward = best_of(3, [] { return absent_search(kAbsent, false, false); });
  const double folded = best_of(3, [] { return absent_search(kAbsent, true, false); });
  const double word = best_of(3, [] { return absent_search(std::string("$") + kAbsent, false, false); });
  const double backward = best_of(3, [] { return absent_search(kAbsent, false, true); });
  report("search forward", forward, "grep -c", grep, 1.0);
  report("search forward, U", folded, "grep -ci", grep_i, 1.0);
  report("search forward, word ($)", word, "search forward", forward, 1.5);
  report("search backward", backward, "search forward", forward, 1.5);

  // Marks where the replacements move them: the TAG in the middle, mark 1
  // near the end, the block around a stretch; each at a line start.
  std::vector<std::int32_t> starts;
  for (std::size_t at = text.find(kWord); at != std::string::npos; at = text.find(kWord, at + 1)) {
    starts.push_back(static_cast<std::int32_t>(at));
  }
  const std::array<int, 4> slots = {MARK_TAG, MARK_FIRST_NUMBERED, MARK_BLOCK_START, MARK_BLOCK_END};
  std::array<std::int32_t, 4> expect{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::size_t at = text.find('\n', text.size() / 5 * (i + 1)) + 1;
    current_buffer.marks[static_cast<std::size_t>(slots[i])] = static_cast<std::int32_t>(at);
    expect[i] = static_cast<std::int32_t>(at) +
                static_cast<std::int32_t>(std::lower_bound(starts.begin(), starts.end(), static_cast<std::int32_t>(at)) - starts.begin());
  }

  text_start();
  redraw_rows(REDRAW_FINISH, 0, 0);
  search_state.reset();
  // Amend: the word, the replacement, the options N and G, then y to go on
  // without asking.
  push_keys(std::string(kWord) + "\r" + kLonger + "\rNG\ry");
  const auto start = Clock::now();
  dispatch_command(CMD_REPLACE_ASK);
  const double replace = seconds_since(start);
  report("Amend NG, 100000 replacements", replace, "sed s/word/wordx/g", sed, 1.0);

  std::string expected;
  expected.reserve(text.size() + starts.size());
  std::size_t copied = 0;
  for (const std::int32_t at : starts) {
    expected.append(text, copied, static_cast<std::size_t>(at) + 6 - copied);
    expected += 'x';
    copied = static_cast<std::size_t>(at) + 6;
  }
  expected.append(text, copied, std::string::npos);
  const std::string got = whole_text();
  const bool text_right = got == expected;
  if (!text_right) {
    const auto diff = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(diff.first - got.begin());
    std::printf("first difference at %zu of %zu/%zu\n", at, got.size(), expected.size());
    for (std::size_t i = at > 20 ? at - 20 : 0; i < at + 20 && i < got.size(); ++i) std::printf("%02x/%02x ", got[i] & 0xFF, expected[i] & 0xFF);
    std::printf("\n");
  }
  bool marks_right = true;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    marks_right = marks_right && current_buffer.marks[static_cast<std::size_t>(slots[i])] == expect[i];
  }
  std::int32_t newlines = 0;
  for (const TextChunk* c = current_buffer.first_chunk; c != nullptr; c = c->next) newlines += c->line_count;
  const std::int32_t cursor_line = current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row;
  const auto lines_before_cursor = std::count(expected.begin(), expected.begin() + current_buffer.cursor_offset, '\n');
  const bool lines_right = newlines == std::count(text.begin(), text.end(), '\n') && cursor_line == lines_before_cursor;
  std::printf("after the replacements: text %s, marks and TAG %s, line count %s\n", text_right ? "exact" : "WRONG",
              marks_right ? "exact" : "WRONG", lines_right ? "exact" : "WRONG");
  const bool exact = text_right && marks_right && lines_right;
  // The same again with a replacement as long as the word: no chunk grows,
  // so none is split (the text store splits a full chunk that an insertion
  // grows, and the first replacement in each chunk of a loaded text does).
  text_start();
  redraw_rows(REDRAW_FINISH, 0, 0);
  push_keys(std::string(kLonger) + "\rwidgety\r\ry");
  const auto again = Clock::now();
  dispatch_command(CMD_REPLACE_ASK);
  report("the same, as long (no chunk grows)", seconds_since(again), "sed s/word/wordx/g", sed, 1.0);
  std::remove(path.c_str());
  display_close();
  return exact ? 0 : 1;
}
