// Keyboard macros and the key log in the whole editor on the headless
// screen: key scripts as a user types them, the saved file, the macros in
// NIB.CFG and the macro and key-log files byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/input_values.h"
#include "nib/base/key_map.h"
#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

const std::string kHeadless = "NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen PATH= ";
constexpr std::size_t kMacroArea = 6;  // the macros' offset in NIB.CFG

// Runs the editor on a.c with `keys`; a.c as saved.
std::string run_editor(const test::Scratch& s, const std::string& keys) {
  s.write("keys", keys);
  std::string out;
  EXPECT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c", &out), 0) << out << "\n" << s.read("screen");
  return s.read("a.c");
}

// Macro k (0-9) as NIB.CFG holds it: its values up to the terminator.
std::vector<int> cfg_macro(const test::Scratch& s, int k) {
  const std::string cfg = s.read("NIB.CFG");
  std::vector<int> values;
  for (std::size_t i = kMacroArea + 130 * static_cast<std::size_t>(k); i + 1 < cfg.size(); i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(cfg[i]) | static_cast<std::uint8_t>(cfg[i + 1]) << 8);
    if (v == 0) break;
    values.push_back(v);
  }
  return values;
}

std::vector<int> chars(const std::string& text) { return std::vector<int>(text.begin(), text.end()); }

struct MacroCase {
  const char* name;
  const char* text;       // a.c before
  const char* keys;       // then Ctrl K S and Alt X
  const char* saved;      // a.c after
  int macro;              // the macro to look at in NIB.CFG
  std::vector<int> held;  // its values
};

TEST(MacrosInTheEditor, RecordAndReplayAsTheKeysSay) {
  const std::string kSeventyTyped = "Ctrl F5\n\"" + std::string(70, 'x') + "\"\nAlt F5\n";
  const MacroCase cases[] = {
      {"store, type, store, replay", "", "Ctrl F1\n\"ab\"\nCtrl F1\nAlt F1\n", "abab", 1, chars("ab")},
      {"stopped through the Record menu: its keys are left out", "",
       "Ctrl F1\n\"ab\"\nAlt R\nS\nEnter\nAlt F1\n", "abab", 1, chars("ab")},
      {"stopped from the menu bar", "", "Ctrl F1\n\"ab\"\nEsc R S Enter\nAlt F1\n", "abab", 1, chars("ab")},
      {"replaying the macro being recorded stops the recording", "", "Ctrl F1\n\"ab\"\nAlt F1\nAlt F1\n", "ababab", 1,
       chars("ab")},
      {"macro 10 is the digit 0", "", "Ctrl F10\n\"z\"\nCtrl F10\nAlt F10\nAlt F10\n", "zzz", 0, chars("z")},
      {"Number 3, then macro 2: three times", "", "Ctrl F2\n\"xy\"\nCtrl F2\nAlt P N\n\"3\"\nEnter\n\"2\"\n",
       "xyxyxyxy", 2, chars("xy")},
      {"Number 2, then Enter on the choice menu's first item, macro 1", "", "Ctrl F1\n\"q\"\nCtrl F1\nAlt P N\n\"2\"\nEnter\nEnter\n",
       "qqq", 1, chars("q")},
      {"a macro replayed in a prompt types into it", "one\ntwo\nthree\nfour\n",
       "Ctrl F3\n\"3\"\nCtrl F3\nBksp\nAlt M N\nCtrl Y\nAlt F3\nEnter\n\"X\"\n", "one\ntwo\nXthree\nfour\n", 3, chars("3")},
      {"an error message stops the replay", "",
       "Ctrl F4\n\"a\"\nCtrl K R\n\"nofile\"\nEnter\nEsc\n\"b\"\nCtrl F4\nAlt F4\nEsc\n", "aba", 4,
       {'a', -CMD_MENU_BLOCKFILE, 'R', 'n', 'o', 'f', 'i', 'l', 'e', -CMD_NEWLINE, INPUT_CANCEL, 'b'}},
      {"the 65th value ends the recording with the first 63", "",
       kSeventyTyped.c_str(), nullptr, 5,
       std::vector<int>(63, 'x')},
      {"a store key alone stores an empty macro", "k", "Ctrl F6\nCtrl F6\nAlt F6\n", "k", 6, {}},
  };
  for (const MacroCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Scratch s;
    s.write("a.c", c.text);
    const std::string saved = run_editor(s, std::string(c.keys) + "Ctrl K S\nAlt X\n");
    EXPECT_EQ(saved, c.saved != nullptr ? std::string(c.saved) : std::string(70 + 63, 'x'));
    EXPECT_EQ(cfg_macro(s, c.macro), c.held);
  }
}

TEST(MacrosInTheEditor, StatusLineShowsTheDigitWhileRecording) {
  test::Scratch s;
  s.write("a.c", "");
  s.write("keys", "Ctrl F7\n\"a\"\nAlt X\n\"q\"\n");  // the screen as the exit leaves it: still recording
  std::string out;
  ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c", &out), 0) << out;
  const std::string screen = s.read("screen");
  EXPECT_EQ(screen.substr(screen.find('\n') + 1 + 15, 2), " 7") << screen;
}

TEST(MacrosInTheEditor, MacrosComeBackAfterARestart) {
  test::Scratch s;
  s.write("a.c", "");
  run_editor(s, "Ctrl F1\n\"hi\"\nCtrl F1\nAlt X\n\"q\"\n");
  EXPECT_EQ(cfg_macro(s, 1), chars("hi"));
  EXPECT_EQ(run_editor(s, "Alt F1\nAlt F1\nCtrl K S\nAlt X\n"), "hihi");
}

// The macro file: magic, then the area as NIB.CFG holds it; read into an
// editor with no macros it gives them back, and writes the same bytes again.
TEST(MacrosInTheEditor, MacroFileRoundTripsByteForByte) {
  test::Scratch s;
  s.write("a.c", "");
  run_editor(s, "Ctrl F1\n\"one\"\nCtrl F1\nCtrl F10\nHome\n\"0\"\nCtrl F10\nAlt R W\n\"m.mac\"\nEnter\nCtrl K S\nAlt X\n");
  const std::string file = s.read("m.mac");
  const std::string cfg = s.read("NIB.CFG");
  ASSERT_EQ(file.size(), 1304u);
  EXPECT_EQ(file.substr(0, 4), std::string("\xF1\xAD\x76\x00", 4));
  EXPECT_EQ(file.substr(4), cfg.substr(kMacroArea, 1300));
  EXPECT_EQ(cfg_macro(s, 0), (std::vector<int>{-CMD_LINE_START, '0'}));

  std::filesystem::remove(s.path("NIB.CFG"));
  s.write("a.c", "");
  // Written over with y, then read back under another name.
  EXPECT_EQ(run_editor(s, "Alt R R\n\"m.mac\"\nEnter\nAlt F1\nAlt F10\nAlt R W\n\"m2.mac\"\nEnter\nCtrl K S\nAlt X\n"), "0one");
  EXPECT_EQ(s.read("m2.mac"), file);
  EXPECT_EQ(s.read("NIB.CFG").substr(kMacroArea, 1300), file.substr(4));
}

// Every key from the log's start, two bytes each; replayed into a fresh
// editor the same keys make the same file.
TEST(KeyLogInTheEditor, LogsEveryKeyAndReplaysIt) {
  test::Scratch s;
  s.write("a.c", "");
  const std::string typed = "\"hi\"\nEnter\n\"yo\"\nCtrl K S\nAlt X\n";
  const std::string saved = run_editor(s, "Alt R L\n\"k.log\"\nEnter\n" + typed);
  EXPECT_EQ(saved, "hi\nyo\n");
  const std::string expected{'h', 0, 'i', 0, 13, 0, 'y', 0, 'o', 0, 11, 0, 'S', 0, 0x2D, 1};
  EXPECT_EQ(s.read("k.log"), expected);

  test::Scratch fresh;
  fresh.write("a.c", "");
  fresh.write("k.log", expected);
  EXPECT_EQ(run_editor(fresh, "Alt P L\n\"k.log\"\nEnter\n"), saved);
}

// The log holds keys, not commands: after Home is bound to the line's end,
// the same log types X at the end.
TEST(KeyLogInTheEditor, ReplayRunsTheKeyMapInForce) {
  const std::string log{'a', 0, 'b', 0, 0x47, 1, 'X', 0, 11, 0, 'S', 0, 0x2D, 1, 'z'};  // and an odd byte
  for (const bool rebound : {false, true}) {
    SCOPED_TRACE(rebound ? "Home bound to line end" : "default keys");
    test::Scratch s;
    s.write("a.c", "");
    s.write("k.log", log);
    if (rebound) {
      Settings cfg = kDefaultSettings;
      cfg.key_map[static_cast<std::size_t>(keymap_index(KEYCODE_HOME))] = CMD_LINE_END;
      std::vector<std::uint8_t> bytes(kCfgFileBytes);
      encode_settings(cfg, bytes.data());
      s.write("NIB.CFG", std::string(bytes.begin(), bytes.end()));
    }
    EXPECT_EQ(run_editor(s, "Alt P L\n\"k.log\"\nEnter\n"), rebound ? "abX" : "Xab");
  }
}

}  // namespace
}  // namespace nib
