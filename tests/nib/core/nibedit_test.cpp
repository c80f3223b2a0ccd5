// nibedit as a user starts it by hand, on the headless screen: the main
// loop reads keys until Alt X, and the exit writes NIB.CFG with the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

const std::string kHeadless = "NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen PATH= ";

Settings cfg_of(const test::Scratch& s) {
  const std::string bytes = s.read("NIB.CFG");
  EXPECT_EQ(bytes.size(), 2902u);
  std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
  b.resize(kCfgFileBytes);
  Settings cfg{};
  decode_settings(b.data(), cfg);
  return cfg;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Nibedit, AltXEndsTheEditorWithTheFilesRemembered) {
  test::Scratch s;
  s.write("a.c", "one\r\ntwo\r\n");
  s.write("b.c", "1\n2\n3\n4\n5\n");
  // Typed text goes into a.c; F1 (help, not built yet) says so until Esc;
  // Alt X asks about the changed a.c, and q abandons the change.
  s.write("keys", "\"hello\"\n0x13B\n27\n# Alt X\n0x12D\n\"q\"\n");
  std::string out;
  ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c b.c+3", &out), 0) << out;
  const Settings cfg = cfg_of(s);
  EXPECT_TRUE(ends_with(cfg.buffer_files[0], "\\a.c")) << cfg.buffer_files[0];
  EXPECT_TRUE(ends_with(cfg.buffer_files[1], "\\b.c")) << cfg.buffer_files[1];
  EXPECT_EQ(cfg.buffer_places[1].line, 2);
  EXPECT_EQ(cfg.last_buffer, 0);
  EXPECT_EQ(s.read("screen").substr(0, s.read("screen").find('\n')),
            "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5  NIB V3.00");
}

TEST(Nibedit, BadKeyScriptOrRunningOutOfKeysEndsWithAnError) {
  test::Scratch s;
  std::string out;
  s.write("keys", "0x12D\nAlt Banana\n");
  EXPECT_EQ(s.run(kHeadless + NIBEDIT_PATH, &out), 1);
  EXPECT_NE(out.find("keys line 2: not a key"), std::string::npos) << out;
  EXPECT_EQ(s.run("NIB_HEADLESS=missing " NIBEDIT_PATH, &out), 1);
  EXPECT_NE(out.find("cannot read the key script missing"), std::string::npos) << out;

  s.write("keys", "\"x\"\n");
  EXPECT_NE(s.run(kHeadless + NIBEDIT_PATH, &out), 0);
  EXPECT_FALSE(std::filesystem::exists(s.path("NIB.CFG")));
}

TEST(Nibedit, KeyNamesDriveTheEditorAsTheirCodesDo) {
  // Each step as the menus name its keys, and as key codes.
  struct Step {
    const char* names;
    const char* codes;
  };
  const Step steps[] = {
      {"\"one two\"", "\"one two\""},
      {"Enter", "13"},
      {"\"three\"", "\"three\""},
      {"Ctrl K 1", "11\n49"},       // mark 1 at the cursor, from the Ctrl K bar
      {"Ctrl Q R", "17\n82"},       // to the start of the text
      {"Del Del", "0x153\n0x153"},
      {"Ctrl Q 1", "17\n49"},       // back to mark 1
      {"Bksp", "8"},
      {"Shift F7", "0x15A"},         // search: not built yet, so a message waits for Esc
      {"Esc", "27"},
      {"Home F2", "0x147\n0x13C"},  // the deleted e comes back at the line start
      {"Ctrl K S", "11\n83"},       // save
      {"Alt X", "0x12D"},
  };
  std::string names, codes;
  for (const Step& step : steps) {
    names += std::string(step.names) + "\n";
    codes += std::string(step.codes) + "\n";
  }
  std::string text[2], screen[2];
  for (int run = 0; run < 2; ++run) {
    test::Scratch s;
    s.write("a.c", "");
    s.write("keys", run == 0 ? names : codes);
    std::string out;
    ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c", &out), 0) << out;
    text[run] = s.read("a.c");
    screen[run] = s.read("screen");
  }
  EXPECT_EQ(text[0], "e two\nethre\n");
  EXPECT_EQ(text[0], text[1]);
  EXPECT_EQ(screen[0], screen[1]);
}

}  // namespace
}  // namespace nib
