// nibedit as users meet it, on the headless screen: range commands started
// from their keys (Write, Yank) ask through the list under the bar's Delete
// item and get the part chosen, with nothing deleted for it; Delete itself,
// from its key or from the bar, deletes the part.
#include <gtest/gtest.h>

#include <string>

#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

const std::string kHeadless = "NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen PATH= ";
const char kText[] = "line1\r\nline2\r\nline3\r\n";

// Runs nibedit on a.c, holding kText, with the key script `keys`.
void edit(const test::Scratch& s, const std::string& keys) {
  s.write("a.c", kText);
  s.write("keys", keys);
  std::string out;
  ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c", &out), 0) << out;
}

TEST(MenuProgram, WriteFromItsKeyWritesTheChosenLineAndDeletesNothing) {
  test::Scratch s;
  // Down; Alt W, "part.txt", Enter; the list: Line; Alt X.
  edit(s, "0x150\n0x111\n\"part.txt\"\n13\n\"l\"\n0x12D\n");
  EXPECT_EQ(s.read("part.txt"), "line2\r\n\x1A");
  EXPECT_EQ(s.read("a.c"), kText);  // not modified: Alt X saved nothing
}

TEST(MenuProgram, YankFromItsKeyCopiesTheChosenLineAndDeletesNothing) {
  test::Scratch s;
  // Down; Alt Y, the list: Line (the cursor goes back); Up; F3 inserts the
  // block buffer there; Alt X, y: saved.
  edit(s, "0x150\n0x115\n\"l\"\n0x148\n0x13D\n0x12D\n\"y\"\n");
  EXPECT_EQ(s.read("a.c"), "line2\r\nline1\r\nline2\r\nline3\r\n\x1A");
}

TEST(MenuProgram, DeleteFromItsKeyAndFromTheBarDeletesTheChosenPart) {
  test::Scratch s;
  // Alt D: the list opens on No of lines, 1; then Esc, d (the bar's Delete),
  // Line; Alt X answered y: saved.
  edit(s, "0x120\n13\n\"1\"\n13\n27\n\"d\"\n\"l\"\n0x12D\n\"y\"\n");
  EXPECT_EQ(s.read("a.c").substr(0, 7), "line3\r\n");
}

}  // namespace
}  // namespace nib
