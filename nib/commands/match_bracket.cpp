// The bracket matcher: the "[" command and the "]" range.
#include <array>

#include "nib/commands/choose_range.h"
#include "nib/commands/text_walk.h"
#include "nib/screen/key_input.h"
#include "nib/text/window.h"

namespace nib {
namespace {

struct BracketPair {
  char open;   // the opening bracket
  char close;  // its partner
};
constexpr std::array<BracketPair, 3> kPairs = {{{'(', ')'}, {'[', ']'}, {'{', '}'}}};
constexpr BracketPair kBraces = kPairs[2];  // what any other character looks for

}  // namespace

int find_bracket(TextPos from, char c, BracketFind* found) {
  BracketPair pair = kBraces;
  bool forward = true;
  for (const BracketPair& p : kPairs) {
    if (c == p.open || c == p.close) {
      pair = p;
      forward = c == p.open;
    }
  }
  const char same = forward ? pair.open : pair.close;
  const char partner = forward ? pair.close : pair.open;

  TextPos p = from;
  std::int32_t offset = pos_offset(from);
  std::int32_t distance = 0;
  std::int32_t lines = 0;
  int depth = 0;
  // A newline counts when the walk crosses it: forward the one stepped
  // over, backward the one stepped onto.
  const auto cross = [&](char ch) {
    if (ch != '\n') return true;
    lines += forward ? 1 : -1;
    return check_interrupt() == 0;
  };
  for (;;) {
    if (forward) {
      if (at(p) == '\0' || !cross(at(p))) return 0;
      step(p);
      if (at(p) == '\0') return 0;
    } else {
      if (offset == 0) return 0;
      pos_step(p, -1);
      --offset;
      if (!cross(at(p))) return 0;
    }
    ++distance;
    const char ch = at(p);
    if (ch == same) {
      ++depth;
    } else if (ch == partner) {
      if (depth == 0) break;
      --depth;
    }
  }
  *found = BracketFind{p, distance, lines};
  return 1;
}

int match_bracket(int c) {
  BracketFind found{};
  if (!find_bracket(current_buffer.cursor, static_cast<char>(c), &found)) return 0;
  goto_pos(found.pos, found.lines);
  return 1;
}

int match_bracket_command() { return match_bracket(at(current_buffer.cursor)); }

}  // namespace nib
