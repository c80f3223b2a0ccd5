// nibedit as users meet it, on the headless screen: blocks marked, moved,
// copied and deleted by their keys, the text between the cursor and the
// TAG cut, the block buffer put in again in the same buffer and in another,
// and the nine marks and the TAG following the edits around them; each
// checked in the file saved.
#include <gtest/gtest.h>

#include <string>

#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

const std::string kHeadless = "NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen PATH= ";

// Keys that put the cursor on offset `x` of the first line: the start of
// the text, then right x times.
std::string at(int x) {
  std::string keys = "Ctrl Q R";
  for (int i = 0; i < x; ++i) keys += " Right";
  return keys + "\n";
}

// The block from offset `start` to `end` of the first line, by its keys.
std::string block(int start, int end) { return at(start) + "Alt A\n" + at(end) + "Alt Z\n"; }

// Runs nibedit on the files (name, text pairs) with `keys`, then Alt X
// answered y for each changed buffer; the text of `name` afterwards.
std::string edited(const test::Scratch& s, const std::string& keys, const std::string& text,
                   const std::string& name = "a.c") {
  s.write("a.c", text);
  s.write("keys", keys + "Alt X\n\"yy\"\n");
  std::string out;
  EXPECT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c b.c", &out), 0) << out;
  return s.read(name);
}

struct BlockCase {
  const char* name;
  const char* text;
  std::string keys;
  const char* after;  // the file saved
};

TEST(BlocksProgram, MoveCopyDeleteAndCutToTheTagByTheirKeys) {
  const char* const kText = "one two three\n";
  const std::string kFirstLine = "Ctrl Q R Alt A Down Alt Z\n";  // the block: the first line with its newline
  // "X" typed at the end shows where each command left the cursor.
  const BlockCase cases[] = {
      // Moving a block from before the cursor: it lands where the cursor
      // visibly was, the cursor on its first character.
      {"move from before the cursor", kText, block(0, 4) + at(8) + "Ctrl K V\n\"X\"\n", "two Xone three\n"},
      {"move from after the cursor", kText, block(8, 13) + at(0) + "Ctrl K V\n\"X\"\n", "Xthreeone two \n"},
      {"move into itself", kText, block(4, 8) + at(6) + "Ctrl K V\n\"X\"\n", "one Xtwo three\n"},
      {"move from the menu", kText, block(0, 4) + at(8) + "Alt B\n\"m\"\n\"X\"\n", "two Xone three\n"},
      {"copy from before the cursor", kText, block(0, 4) + at(8) + "Ctrl K C\n\"X\"\n", "one two Xone three\n"},
      {"copy into itself goes in front", kText, block(4, 8) + at(6) + "Ctrl K C\n\"X\"\n", "one Xtwo two three\n"},
      {"copy with the cursor at the block's end", kText, block(4, 8) + at(8) + "Ctrl K C\n\"X\"\n",
       "one Xtwo two three\n"},
      {"delete, then F3 at the cursor", kText, block(4, 8) + at(13) + "Ctrl K Y\nF3\n\"X\"\n", "one threeXtwo \n"},
      {"the moved block is the block", kText, block(0, 4) + at(8) + "Ctrl K V\nCtrl K Y\n\"X\"\n", "two Xthree\n"},
      {"an inverted block changes nothing", kText, block(6, 2) + "Ctrl K V\nEsc\n", kText},
      // Code 93 with the TAG after the cursor, before it, and at it.
      {"cut to a TAG after the cursor", kText, at(8) + "F6\n" + at(4) + "F4\n\"X\"\nEnd\nF3\n",
       "one Xthreetwo \n"},
      {"cut to a TAG before the cursor", kText, at(4) + "F6\n" + at(8) + "F4\n\"X\"\nEnd\nF3\n",
       "one Xthreetwo \n"},
      {"cut to the TAG at the cursor", kText, at(4) + "F6\nF4\nF3\n\"X\"\n", "one Xtwo three\n"},
      // The end of a text without a final newline: where no jump lands,
      // but the block still goes in there.
      {"move to the end of the text", "one\ntwo", kFirstLine + "Ctrl Q C Right Ctrl K V\n", "twoone\n"},
      {"delete at the end of the text, then F3", "one\ntwo", kFirstLine + "Ctrl Q C Right Ctrl K Y F3\n",
       "twoone\n"},
      {"copy to the end of the text", "one\ntwo", kFirstLine + "Ctrl Q C Right Ctrl K C\n", "one\ntwoone\n"},
      {"delete the whole text, then F3", "one two", "Alt A Ctrl Q C Right Alt Z Ctrl K Y F3\n\"X\"\n", "Xone two"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Scratch s;
    EXPECT_EQ(edited(s, c.keys, c.text), c.after);
  }
}

TEST(BlocksProgram, TheBlockBufferGoesFromOneBufferToAnother) {
  test::Scratch s;
  s.write("b.c", "one\n");
  // "alpha " deleted into the block buffer in a.c, put in at the start of
  // b.c, then back into a.c, twice.
  const std::string keys = block(0, 6) + "Ctrl K Y\nAlt 2\nF3\nAlt 1\nF3\nF3\n";
  EXPECT_EQ(edited(s, keys, "alpha beta\n"), "alpha alpha beta\n");
  EXPECT_EQ(s.read("b.c"), "alpha one\n");
}

// Marks 1, 2 and 3 at offsets 2, 5 and 8 of "abcdefghij" and the TAG at
// 6; after the edit each is shown by typing its name where it went (3, the
// TAG, 2, 1: the order they stand in, last first, so that no name moves
// the others).
TEST(BlocksProgram, MarksAndTheTagFollowTheEditsAroundThem) {
  const std::string place = at(2) + "Ctrl K 1\n" + at(5) + "Ctrl K 2\n" + at(6) + "F6\n" + at(8) + "Ctrl K 3\n";
  const std::string show = "Ctrl Q 3\n\"3\"\nF5\n\"T\"\nCtrl Q 2\n\"2\"\nCtrl Q 1\n\"1\"\n";
  const BlockCase cases[] = {
      {"no edit", "", "", "ab1cde2fTgh3ij\n"},
      {"insert before them", "", at(0) + "\"XY\"\n", "XYab1cde2fTgh3ij\n"},
      {"insert at mark 2", "", at(5) + "\"XY\"\n", "ab1cde2XYfTgh3ij\n"},
      {"insert after them", "", at(9) + "\"XY\"\n", "ab1cde2fTgh3iXYj\n"},
      {"delete over mark 1", "", at(0) + "Del Del Del\n", "1de2fTgh3ij\n"},
      {"delete over mark 2 and the TAG", "", at(4) + "Del Del Del\n", "ab1cd2Th3ij\n"},
      {"delete after them", "", at(9) + "Del\n", "ab1cde2fTgh3i\n"},
      // A copied block's marks stay on their characters; a moved one's stay
      // behind at the block's old start.
      {"copy the block holding mark 2 and the TAG", "", block(4, 7) + at(0) + "Ctrl K C\n", "efgab1cde2fTgh3ij\n"},
      {"move the block holding mark 2 and the TAG", "", block(4, 7) + at(0) + "Ctrl K V\n", "efgab1cd2Th3ij\n"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Scratch s;
    EXPECT_EQ(edited(s, place + c.keys + show, "abcdefghij\n"), c.after);
  }
}

}  // namespace
}  // namespace nib
