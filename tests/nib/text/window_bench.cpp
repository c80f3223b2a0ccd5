// Text window benchmark (not a test): a 100,000-line text shown on the
// headless screen, then 10,000 scripted cursor and page moves read through
// get_input, once with every key already waiting (typed ahead) and once
// with each key arriving only when the editor waits for it. Prints the rows
// and cells drawn per move and the moves per second, beside the targets.
//   build/bin/window_bench [moves]     (default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/reserved_rows.h"
#include "nib/screen/screen_state.h"
#include "nib/text/text_store.h"
#include "nib/text/window.h"

using namespace nib;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 100000;

// Program-like lines: indented with tabs, every fifth one past the right edge.
std::string make_text() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += std::string(static_cast<std::size_t>(i % 4), '\t');
    text += "value_" + std::to_string(i) + " = compute(" + std::to_string(i % 97) + ");";
    if (i % 5 == 0) text += " /* " + std::string(90, 'c') + " */";
    text += '\n';
  }
  return text;
}

// Down, right, to the line's end and back (sideways scrolls on the long
// lines), words, pages forward and now and then back.
constexpr KeyCode kPattern[] = {
    0x151, 0x150, 0x150, 0x14D, 0x14F, 0x147, 0x151, 0x148,
    0x174, 0x151, 0x150, 0x14F, 0x14B, 0x147, 0x149, 0x151,
};

std::vector<KeyCode> script;
std::size_t next_key = 0;

KeyCode next_scripted() { return next_key < script.size() ? script[next_key++] : KeyCode{0x150}; }

struct Run {
  double seconds;
  double rows_per_move;
  double cells_per_move;
};

// Shows the text from its start, then reads and runs `moves` moves.
Run run(int moves, bool typed_ahead) {
  text_start();
  redraw_rows(REDRAW_FINISH, 0, 0);
  headless_on_starve(next_scripted);
  next_key = 0;
  if (typed_ahead) {
    for (KeyCode k : script) headless_push_key(k);
    next_key = script.size();
  }
  text_state.draw_counts = DrawCounts{};
  const auto start = Clock::now();
  for (int i = 0; i < moves; ++i) {
    const int v = get_input(INPUT_EDIT);
    if (v < -kLastLowCommand) dispatch_high(-v);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Run r{seconds, static_cast<double>(text_state.draw_counts.rows) / moves, static_cast<double>(text_state.draw_counts.cells) / moves};
  redraw_rows(REDRAW_FINISH, 0, 0);  // what typing ahead left undrawn
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::atoi(argv[1]) : 10000;
  settings = kDefaultSettings;
  install_hooks();  // key input draws the text window through its hooks, as in the editor
  video_use(&headless_video);
  headless_reset();
  if (!display_open() || !store_init()) return 1;
  init_reserved_rows();
  const std::string text = make_text();
  insert_or_report(text.data(), static_cast<std::int32_t>(text.size()));
  for (int i = 0; i < moves; ++i) script.push_back(kPattern[static_cast<std::size_t>(i) % std::size(kPattern)]);

  const Run waiting = run(moves, true);
  const Run idle = run(moves, false);
  std::printf("%d moves over %d lines (%zu characters)\n", moves, kLines, text.size());
  std::printf("%-22s %12s %14s %14s\n", "", "rows/move", "cells/move", "moves/second");
  for (const auto& [name, r] : {std::pair{"keys always waiting", waiting}, std::pair{"no key waiting", idle}}) {
    std::printf("%-22s %12.2f %14.1f %14.0f\n", name, r.rows_per_move, r.cells_per_move, moves / r.seconds);
  }
  const double ratio = waiting.rows_per_move > 0 ? idle.rows_per_move / waiting.rows_per_move : 1e9;
  std::printf("rows drawn without / with keys waiting: %.1f (target at least 10)\n", ratio);
  std::printf("moves per second with keys waiting: %.0f (target at least 50000)\n", moves / waiting.seconds);
  return 0;
}
