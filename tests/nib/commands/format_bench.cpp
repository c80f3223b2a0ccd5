// Formatting benchmark (not a test): refilling (Format on All buffer) a
// 1 MB text of paragraphs between the margins 1 and 72 against `fmt -w 72`,
// and tabs to spaces (Spaces) over a 100 MB text with a tab on every line
// against `expand`, then back (tAbs) against `unexpand -a`, each on the same
// text in the same run; each ratio printed beside its target.
//   build/bin/format_bench [megabytes of tabbed text] [megabytes of paragraphs]   (default 100, 1)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/commands/formatting.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "tests/nib/timed_run.h"
#include "tests/nib/text/store_check.h"

using namespace nib;
using namespace nib::test;  // best_of, run_timed, fresh_store, buffer_text

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::uint64_t seed = 11;
unsigned next_random() {
  seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<unsigned>(seed >> 33);
}

// A word of 1 to 10 letters, sometimes followed by punctuation.
void append_word(std::string& s) {
  const unsigned n = 1 + next_random() % 10;
  for (unsigned i = 0; i < n; ++i) s += static_cast<char>('a' + next_random() % 26);
  if (next_random() % 8 == 0) s += ",.;:!?-"[next_random() % 7];
}

// Paragraphs of 2 to 8 lines of 30 to 100 characters, an empty line
// between them.
std::string paragraphs(std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) {
    for (unsigned lines = 2 + next_random() % 7; lines > 0; --lines) {
      const std::size_t start = s.size(), width = 30 + next_random() % 71;
      for (append_word(s); s.size() - start < width; append_word(s)) s += ' ';
      s += '\n';
    }
    s += '\n';
  }
  return s;
}

// Source-like lines of 10 to 80 characters, each with one tab: at the
// start (most lines), or between words.
std::string tabbed_lines(std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) {
    const std::size_t start = s.size(), width = 10 + next_random() % 71;
    const bool leading = next_random() % 4 != 0;
    if (leading) s += '\t';
    for (append_word(s); s.size() - start < width; append_word(s)) {
      s += !leading && next_random() % 6 == 0 ? '\t' : ' ';
    }
    if (s.find('\t', start) == std::string::npos) s += '\t';
    s += '\n';
  }
  return s;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The best time of `op` over `runs` runs, each on a fresh store holding
// `text` with the cursor at its start.
template <typename Op>
double time_on(const std::string& text, int runs, Op op) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    fresh_store(text);
    const auto start = Clock::now();
    op();
    best = std::min(best, seconds_since(start));
  }
  return best;
}

bool report(const char* what, double ours, double theirs, const char* tool, double target) {
  const double ratio = ours / theirs;
  const bool met = ratio <= target;
  std::printf("%-34s %8.3f s   %-12s %8.3f s   ratio %5.2f   target %.0fx   %s\n", what, ours, tool, theirs, ratio,
              target, met ? "met" : "MISSED");
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  const long tabbed_mb = argc > 1 ? std::atol(argv[1]) : 100;
  const long paragraph_mb = argc > 2 ? std::atol(argv[2]) : 1;
  char dir_template[] = "/tmp/nXXXXXX";
  if (!mkdtemp(dir_template)) {
    std::perror("/tmp");
    return 1;
  }
  const std::string dir = dir_template;

  settings = kDefaultSettings;
  video_use(&headless_video);
  display_open();
  screen.window_top_row = settings.reserved_rows;
  bool all_met = true;

  // Refilling between the margins shown as 1 and 72.
  const std::string prose = paragraphs(static_cast<std::size_t>(paragraph_mb) << 20);
  write_file(dir + "/prose.txt", prose);
  settings.left_margin = 0;
  settings.right_margin = 71;
  const double refill = time_on(prose, 5, [] { reformat_range(current_buffer.length); });
  const double fmt = best_of(5, "fmt -w 72 '" + dir + "/prose.txt' >/dev/null");
  all_met &= report("Format, All buffer (1 MB)", refill, fmt, "fmt -w 72", 5);

  // Tabs to spaces and back, tab width 8.
  const std::string tabbed = tabbed_lines(static_cast<std::size_t>(tabbed_mb) << 20);
  write_file(dir + "/tabbed.txt", tabbed);
  const double expand = best_of(3, "expand '" + dir + "/tabbed.txt' >/dev/null");
  const double spaces = time_on(tabbed, 3, [] { convert_tabs(current_buffer.length, false); });
  const std::string spaced = buffer_text();
  run_timed("expand '" + dir + "/tabbed.txt' >'" + dir + "/spaced.txt'");
  if (spaced != read_file(dir + "/spaced.txt")) {
    std::printf("Spaces: the text differs from expand's\n");
    all_met = false;
  }
  all_met &= report("Spaces (tabs to spaces)", spaces, expand, "expand", 2);
  const double unexpand = best_of(3, "unexpand -a '" + dir + "/spaced.txt' >/dev/null");
  const double tabs = time_on(spaced, 3, [] { convert_tabs(current_buffer.length, true); });
  all_met &= report("tAbs (spaces to tabs)", tabs, unexpand, "unexpand -a", 3);

  display_close();
  store_release();
  run_timed("rm -r '" + dir + "'");
  return all_met ? 0 : 1;
}
