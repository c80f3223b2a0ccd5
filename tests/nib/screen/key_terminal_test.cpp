// The key layer in a real terminal under tmux: every key of the default key
// map, sent as an xterm sends it, reaches its command code; a lone Esc after
// a pause; mouse clicks and drags as xterm SGR reports.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "nib/base/settings.h"
#include "nib/menus/key_names.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::shell_quote;
using nib_test::TmuxSession;
using nib_test::wait_for_file_text;

// What an xterm sends for extended key 0x100 + scan: the key's sequence with
// the modifier parameter m (1 none, 2 Shift, 3 Alt, 5 Ctrl).
std::string function_key(int number, int m) {
  static const char* const kSs3[] = {"P", "Q", "R", "S"};
  static const int kTilde[] = {15, 17, 18, 19, 20, 21};
  if (number <= 4) return m == 1 ? std::string("\x1bO") + kSs3[number - 1]
                                 : "\x1b[1;" + std::to_string(m) + kSs3[number - 1];
  const std::string code = std::to_string(kTilde[number - 5]);
  return m == 1 ? "\x1b[" + code + "~" : "\x1b[" + code + ";" + std::to_string(m) + "~";
}

std::string cursor_key(const char* final_byte, int m) {
  return m == 1 ? std::string("\x1b[") + final_byte : "\x1b[1;" + std::to_string(m) + final_byte;
}

std::string page_key(int code, int m) {
  return m == 1 ? "\x1b[" + std::to_string(code) + "~" : "\x1b[" + std::to_string(code) + ";" + std::to_string(m) + "~";
}

// The bytes for key map entry `index`; "" for a key no terminal sends.
std::string bytes_of(int index) {
  if (index < kKeyMapReserved) {
    const int k = index + 1;
    if (k == 8) return "\x7f";  // the Backspace key
    return std::string(1, static_cast<char>(k));
  }
  const int s = index - kKeyMapExtended;
  static const char kAltRow1[] = "qwertyuiop", kAltRow2[] = "asdfghjkl", kAltRow3[] = "zxcvbnm";
  static const char kAltDigits[] = "1234567890-=";
  if (s == 15) return "\x1b[Z";
  if (s >= 16 && s <= 25) return std::string("\x1b") + kAltRow1[s - 16];
  if (s >= 30 && s <= 38) return std::string("\x1b") + kAltRow2[s - 30];
  if (s >= 44 && s <= 50) return std::string("\x1b") + kAltRow3[s - 44];
  if (s >= 59 && s <= 68) return function_key(s - 58, 1);
  if (s >= 84 && s <= 93) return function_key(s - 83, 2);
  if (s >= 94 && s <= 103) return function_key(s - 93, 5);
  if (s >= 104 && s <= 113) return function_key(s - 103, 3);
  if (s >= 120 && s <= 131) return std::string("\x1b") + kAltDigits[s - 120];
  switch (s) {
    case 71: return cursor_key("H", 1);
    case 72: return cursor_key("A", 1);
    case 73: return page_key(5, 1);
    case 75: return cursor_key("D", 1);
    case 77: return cursor_key("C", 1);
    case 79: return cursor_key("F", 1);
    case 80: return cursor_key("B", 1);
    case 81: return page_key(6, 1);
    case 82: return page_key(2, 1);
    case 83: return page_key(3, 1);
    case 115: return cursor_key("D", 5);
    case 116: return cursor_key("C", 5);
    case 117: return cursor_key("F", 5);
    case 118: return page_key(6, 5);
    case 119: return cursor_key("H", 5);
    case 132: return page_key(5, 5);
    default: return "";
  }
}

class KeyTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nXXXXXX";
    dir_ = mkdtemp(tmpl);
    std::ofstream text(dir_ / "t.c");
    for (int i = 1; i <= 60; ++i) text << "line " << i << " of the text, long enough to click on\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string command() const {
    return "cd " + shell_quote(dir_.string()) + " && PATH=/usr/bin:/bin " + shell_quote(KEY_PROBE) +
           " log t.c; echo probe ended $?; sleep 30";
  }
  std::string log() const { return (dir_ / "log").string(); }
  // Sends `bytes` and waits for input number `n`; the rest of its log line.
  std::string next(TmuxSession& tmux, const std::string& bytes, int n) {
    tmux.send(bytes);
    const std::string tag = "#" + std::to_string(n) + " ";
    const std::string contents = wait_for_file_text(log(), tag, 3000);
    const std::size_t at = contents.find(tag);
    if (at == std::string::npos) return "(nothing)";
    return contents.substr(at + tag.size(), contents.find('\n', at) - at - tag.size());
  }

  std::filesystem::path dir_;
};

TEST_F(KeyTerminal, EveryKeyOfTheDefaultMapReachesItsCommand) {
  TmuxSession tmux(command());
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text("File Move Edit")) << tmux.screen();
  int n = 1, tried = 0;
  int alt_x = -1;
  for (int index = 0; index < kKeyMapSize; ++index) {
    const int command = kDefaultSettings.key_map[static_cast<std::size_t>(index)];
    if (command == 0) continue;
    if (command == 9) {
      alt_x = index;  // ends the probe: last
      continue;
    }
    const std::string bytes = bytes_of(index);
    ASSERT_FALSE(bytes.empty()) << "no terminal sequence for key " << key_name(index);
    const std::string got = next(tmux, bytes, n++);
    EXPECT_EQ(got.substr(0, got.find(' ')), std::to_string(-command)) << key_name(index);
    ++tried;
  }
  EXPECT_EQ(tried, 114);
  ASSERT_GE(alt_x, 0);
  tmux.send(bytes_of(alt_x));
  EXPECT_TRUE(tmux.wait_for_text("probe ended 0")) << "Alt X ends the probe";
}

TEST_F(KeyTerminal, MouseClicksMoveTheCursorAndDragsMarkAndScroll) {
  TmuxSession tmux(command());
  ASSERT_TRUE(tmux.ok());
  // The text is on the screen: a click acts as soon as it is read, and the
  // load reads the terminal while it shows its messages.
  ASSERT_TRUE(tmux.wait_for_text("line 1 of the text")) << tmux.screen();
  const std::string f9 = function_key(9, 1);  // compile: only logged, shows where the cursor is
  // A left click on row 6, column 12 (SGR counts from 1): line 4, column 12.
  std::string got = next(tmux, "\x1b[<0;13;7M\x1b[<0;13;7m" + f9, 1);
  EXPECT_EQ(got, "-17 4 12 0 0");
  // A right-button drag from row 2, column 1 to row 3, column 4 marks the block.
  // The mouse is looked at only while no key waits: the key after the drag
  // goes once the status line shows where the release put the cursor.
  tmux.send("\x1b[<2;2;3M\x1b[<34;5;4M\x1b[<2;5;4m");
  ASSERT_TRUE(tmux.wait_for_text(":   2:  5 ")) << tmux.screen();
  got = next(tmux, f9, 2);
  const int line_length = 44;  // "line 1 of the text, long enough to click on\n"
  EXPECT_EQ(got, "-17 1 4 1 " + std::to_string(line_length + 4));
  // Dragging with the left button up against the reserved rows moves up.
  got = next(tmux, "\x1b[<0;3;10M\x1b[<32;3;2M", 3);
  EXPECT_EQ(got.substr(0, got.find(' ')), "-98");
  tmux.send("\x1b[<0;3;2m\x1bx");  // release; Alt X
  EXPECT_TRUE(tmux.wait_for_text("probe ended 0"));
}

TEST_F(KeyTerminal, ALoneEscOpensTheMenuBarAfterAPause) {
  TmuxSession tmux(command());
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("File Move Edit")) << tmux.screen();
  std::string got = next(tmux, "\x1b", 1);
  EXPECT_EQ(got.substr(0, got.find(' ')), "-48");
  got = next(tmux, "\x1b" "e", 2);  // Esc and a letter at once: Alt E
  EXPECT_EQ(got.substr(0, got.find(' ')), "-53");
  tmux.send("\x1bx");
  EXPECT_TRUE(tmux.wait_for_text("probe ended 0"));
}

}  // namespace
}  // namespace nib
