// The help page of every command: the page F1 shows while the command runs
// or while a menu item that carries it is highlighted.
#include <array>
#include <cstdint>

#include "nib/menus/menu.h"
#include "nib/menus/menu_run.h"

namespace nib {
namespace {

constexpr int kCommandCodes = 153;  // codes 0 to 152

// Indexed by command code, ten to a line.
constexpr std::array<std::uint8_t, kCommandCodes> kHelpPages = {
    0,  1,  1,  1,  1,  1,  1,  1,  25, 1,   // 0-9
    5,  5,  5,  5,  5,  5,  5,  4,  23, 26,  // 10-19
    2,  7,  12, 9,  9,  9,  9,  14, 14, 10,  // 20-29
    10, 10, 11, 11, 11, 10, 10, 3,  5,  5,   // 30-39
    7,  11, 11, 11, 6,  0,  0,  0,  0,  0,   // 40-49
    0,  1,  3,  5,  6,  8,  9,  12, 10, 10,  // 50-59
    11, 11, 6,  6,  6,  6,  6,  6,  6,  6,   // 60-69
    6,  6,  3,  3,  3,  3,  3,  3,  3,  3,   // 70-79
    3,  3,  3,  6,  6,  6,  3,  3,  3,  6,   // 80-89
    6,  6,  6,  6,  5,  5,  5,  3,  3,  3,   // 90-99
    3,  3,  3,  3,  3,  3,  3,  3,  3,  3,   // 100-109
    3,  0,  0,  0,  8,  8,  8,  8,  8,  6,   // 110-119
    9,  9,  9,  5,  2,  2,  2,  2,  2,  10,  // 120-129
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  // 130-139
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  // 140-149
    10, 0,  0,                               // 150-152
};

}  // namespace

std::int16_t help_topic = 0;

int command_help_page(int code) {
  if (code < 0 || code >= kCommandCodes) return 0;
  return kHelpPages[static_cast<std::size_t>(code)];
}

void take_help_topic(int code) {
  if (code > 0 && command_help_page(code) != 0) help_topic = static_cast<std::int16_t>(command_help_page(code));
}

}  // namespace nib
