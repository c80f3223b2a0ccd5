// A settings file of the right version holding garbage, in a real terminal:
// the start-up says once which settings took their defaults, and the editor
// is usable (the text shows, the default keys save and exit); the file it
// writes at exit starts the next run without a word.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/nib/core/program_run.h"
#include "tests/nib/tmux_session.h"

namespace nib {
namespace {

using nib_test::TmuxSession;

const char kMenuBar[] = "File Move Edit Block Delete Search Compile Record Play Text 1 2 3 4 5";
const char kNote[] = "Settings in NIB.CFG out of range now take their defaults:";

std::string editor_line(const test::Scratch& s) {
  return nib_test::run_and_report(s.dir().string(), NIBEDIT_PATH " a.c");
}

TEST(GarbageSettings, StartUpSaysSoOnceAndTheEditorIsUsable) {
  test::Scratch s;
  std::mt19937 random(11);
  std::string cfg(2902, '\0');
  for (char& c : cfg) c = static_cast<char>(random());
  cfg[0] = 10;  // the right version
  cfg[1] = 0;
  s.write("NIB.CFG", cfg);
  s.write("a.c", "int x;\r\n");
  {
    TmuxSession tmux(editor_line(s));
    ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
    ASSERT_TRUE(tmux.wait_for_text("Press any key to continue.")) << tmux.screen();
    const std::string note = tmux.screen();
    EXPECT_NE(note.find(kNote), std::string::npos) << note;
    for (const char* field : {"colours", "key map", "tab width", "line rows"}) {
      EXPECT_NE(note.find(field), std::string::npos) << field << "\n" << note;
    }
    tmux.send(" ");
    ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_text("x;")) << tmux.screen();
    tmux.send("ok");
    ASSERT_TRUE(tmux.wait_for_text("ok")) << tmux.screen();
    tmux.send("\x1b[1;2S");  // Shift F4: save
    nib_test::wait_for_file_text(s.path("a.c").string(), "ok");
    tmux.send("\x1bx");  // Alt X
    ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
  }
  EXPECT_EQ(s.read("a.c").find("ok"), 0u) << s.read("a.c");
  // The settings written at exit are in range: nothing more to say.
  TmuxSession tmux(editor_line(s));
  ASSERT_TRUE(tmux.wait_for_text(kMenuBar)) << tmux.screen();
  EXPECT_EQ(tmux.screen().find(kNote), std::string::npos) << tmux.screen();
  tmux.send("\x1bx");
  ASSERT_TRUE(tmux.wait_for_text("editor ended 0")) << tmux.screen();
}

}  // namespace
}  // namespace nib
