// Files through the whole editor as a user meets it, on the headless
// screen: nibedit loads the files named on its command line and "Save file
// and exit" (Alt V) writes the buffer back through its backup.
#include <gtest/gtest.h>

#include <string>

#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

const std::string kHeadless = "NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen PATH= ";
const std::string kAltV = "0x12F\n";  // Save file and exit

TEST(NibeditFiles, SaveAndExitWritesTheFileBackWithCrLfAndKeepsTheBackup) {
  test::Scratch s;
  s.write("a.c", "one\r\ntwo\n");  // a DOS file: its first line ends in CR LF
  s.write("keys", kAltV);
  std::string out;
  ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH " a.c", &out), 0) << out;
  EXPECT_EQ(s.read("a.c"), "one\r\ntwo\r\n\x1a");
  EXPECT_EQ(s.read("a.bak"), "one\r\ntwo\n");
  EXPECT_FALSE(std::filesystem::exists(s.path("a.$$$")));
}

TEST(NibeditFiles, ANewFileLeftEmptyIsNeverCreated) {
  test::Scratch s;
  s.write("keys", kAltV);
  std::string out;
  ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH " new.c", &out), 0) << out;
  EXPECT_FALSE(std::filesystem::exists(s.path("new.c")));
  EXPECT_FALSE(std::filesystem::exists(s.path("new.$$$")));
}

}  // namespace
}  // namespace nib
