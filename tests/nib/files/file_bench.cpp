// Loading and saving benchmark (not a test): a source-like file (lines of
// 20 to 100 characters with tabs, CR LF) loaded into a buffer, the cursor
// sent to its last line, the buffer saved; each time printed beside the
// same job done by standard tools on the same file in the same run, and the
// peak memory.
//   build/bin/file_bench [megabytes] [directory]     (default 100, /tmp)
//
// The save is held to the same job done by cp and sync, timed alike: the
// file is on the disk before anything is timed (neither side waits for its
// writing, or meets it on the disk); each cp makes a new file beside it and
// each save finds no backup to delete (neither frees an old copy of the
// file's size); the time the shell takes to start the two programs is taken
// off theirs (the save runs in a started editor); and a round of each runs
// in turn, so both meet the machine as loaded at the same time.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/files/file_io.h"
#include "nib/platform/dos.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"
#include "tests/nib/timed_run.h"

using namespace nib;
using nib::test::run_timed;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The first time the screen is shown after `first_show_armed` is set.
Clock::time_point first_show;
bool first_show_armed = false;
void timed_show(const std::uint16_t* cells, int rows) {
  if (first_show_armed) {
    first_show = Clock::now();
    first_show_armed = false;
  }
  headless_video.show(cells, rows);
}

// Writes the file in pieces, so that the benchmark's own memory stays small:
// lines of 20 to 100 characters, up to three tabs first, CR LF.
void write_source_file(const std::string& path, std::size_t bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::uint64_t seed = 7;
  auto next = [&seed] {  // a cheap generator: the file is made faster than it is read
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(seed >> 33);
  };
  std::string piece;
  std::size_t written = 0;
  while (written < bytes) {
    piece.clear();
    while (piece.size() < (1 << 20) && written + piece.size() < bytes) {
      const unsigned n = 20 + next() % 81, tabs = next() % 4;
      piece.append(tabs, '\t');
      for (unsigned i = tabs; i < n; ++i) piece += static_cast<char>(32 + next() % 95);
      piece += "\r\n";
    }
    std::fwrite(piece.data(), 1, piece.size(), f);
    written += piece.size();
  }
  // On the disk before anything is timed.
  if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) std::perror(path.c_str());
  std::fclose(f);
}

void report(const char* what, double value, const char* unit, const char* target, bool met) {
  std::printf("%-46s %10.3f %-6s target %-22s %s\n", what, value, unit, target, met ? "met" : "MISSED");
}

// One run of the editor's side: times in seconds (load < 0: it failed).
struct Trial {
  double first_screen, load, last_line, save, peak_mb;
};

Trial run_trial(const std::string& host) {
  settings = kDefaultSettings;
  VideoBackend backend = headless_video;
  backend.show = timed_show;
  video_use(&backend);
  display_open();
  screen.window_top_row = settings.reserved_rows;
  dos_init();
  store_init();
  std::string dos_name = "c:" + host;
  std::replace(dos_name.begin(), dos_name.end(), '/', '\\');

  Trial t{};
  first_show_armed = true;
  const auto load_start = Clock::now();
  const int loaded = load_file(dos_name.c_str());
  t.load = seconds_since(load_start);
  t.first_screen = first_show_armed ? t.load : std::chrono::duration<double>(first_show - load_start).count();
  if (!loaded) return Trial{-1, -1, -1, -1, -1};

  std::int32_t lines = 0;
  for (const TextChunk* c = current_buffer.first_chunk; c; c = c->next) lines += c->line_count;
  const auto goto_start = Clock::now();
  goto_line(lines);
  t.last_line = seconds_since(goto_start);

  current_buffer.modified = 1;
  const auto save_start = Clock::now();
  const int saved = save_buffer(0);
  t.save = seconds_since(save_start);
  if (!saved) return Trial{-1, -1, -1, -1, -1};

  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  t.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  display_close();
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
  const std::string base = argc > 2 ? argv[2] : "/tmp";
  std::string dir_template = base + "/nXXXXXX";  // an 8.3 name, so the DOS path is the host path
  if (!mkdtemp(dir_template.data())) {
    std::perror(base.c_str());
    return 1;
  }
  const std::string dir = dir_template;
  const std::string host = dir + "/big.txt";
  const std::size_t bytes = static_cast<std::size_t>(megabytes) << 20;
  write_source_file(host, bytes);
  std::printf("file: %s, %zu bytes\n", host.c_str(), bytes);

  // Rounds of the reference jobs, on the same file in the page cache as the
  // load finds it, and of the editor's side, each in a fresh process as a
  // user's editor would start: its times and peak memory come back through
  // a pipe.
  const std::string copy = dir + "/copy.txt", backup = dir + "/big.bak";
  double wc = 1e9, cp_sync = 1e9, start_up = 1e9;
  Trial best{1e9, 1e9, 1e9, 1e9, 1e9};
  for (int trial = 1; trial <= 3; ++trial) {
    wc = std::min(wc, run_timed("wc -l '" + host + "' >/dev/null"));
    std::remove(copy.c_str());
    cp_sync = std::min(cp_sync, run_timed("cp '" + host + "' '" + copy + "' && sync '" + copy + "'"));
    std::remove(copy.c_str());
    start_up = std::min(start_up, run_timed("cp --version >/dev/null && sync --version >/dev/null"));
    std::remove(backup.c_str());

    int results[2];
    if (pipe(results) != 0) return 1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(results[0]);
      const Trial t = run_trial(host);
      _exit(write(results[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t) ? 0 : 1);
    }
    close(results[1]);
    Trial t{};
    const bool got = read(results[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(results[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || t.load < 0) {
      std::printf("trial %d: the load or the save failed\n", trial);
      return 1;
    }
    std::printf("trial %d: first screen %.1f ms, load %.3f s, last line %.1f ms, save %.3f s, peak %.1f MB\n", trial,
                t.first_screen * 1000, t.load, t.last_line * 1000, t.save, t.peak_mb);
    best = Trial{std::min(best.first_screen, t.first_screen), std::min(best.load, t.load),
                 std::min(best.last_line, t.last_line), std::min(best.save, t.save), std::min(best.peak_mb, t.peak_mb)};
  }
  std::printf("wc -l %.3f s, cp and sync %.3f s less %.3f s to start them: %.3f s\n", wc, cp_sync, start_up,
              cp_sync - start_up);
  cp_sync -= start_up;

  const double file_mb = static_cast<double>(bytes) / (1 << 20);
  const double memory_limit = 1.1 * file_mb + 16;
  std::printf("best of the three:\n");
  report("first screen drawn after the load started", best.first_screen * 1000, "ms", "50 ms",
         best.first_screen <= 0.050);
  report("whole load", best.load, "s", "", true);
  report("  ratio to wc -l", best.load / wc, "", "4", best.load / wc <= 4);
  report("go to the last line", best.last_line * 1000, "ms", "", true);
  report("save (temporary file, commit, backup, rename)", best.save, "s", "", true);
  report("  ratio to cp and sync", best.save / cp_sync, "", "1.5", best.save / cp_sync <= 1.5);
  char limit[64];
  std::snprintf(limit, sizeof limit, "%.1f MB (1.1 x file + 16)", memory_limit);
  report("peak memory", best.peak_mb, "MB", limit, best.peak_mb <= memory_limit);

  std::remove(host.c_str());
  std::remove(backup.c_str());
  rmdir(dir.c_str());
  return 0;
}
