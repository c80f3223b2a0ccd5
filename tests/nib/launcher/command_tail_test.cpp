// The arguments a command from the editor gives its program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/launcher/command_tail.h"

namespace nib {
namespace {

using Words = std::vector<std::string>;

TEST(CommandTail, StringsAfterTheProgramAreJoinedThenSplitAtBlanks) {
  struct Case {
    Words strings;
    Words args;
  };
  const Case cases[] = {
      {{"QCONFIG"}, {}},
      {{"MAKE", "-fbuild.mak"}, {"-fbuild.mak"}},
      {{"MAKE", "-f a.mak  all\tclean "}, {"-f", "a.mak", "all", "clean"}},
      {{"QDBX", "-s", "-k", "c:\\src\\prog", "in.txt"}, {"-s", "-k", "c:\\src\\prog", "in.txt"}},
  };
  for (const Case& c : cases) {
    // A leftover word goes in first, so the QCONFIG case, which expects an empty list, also shows
    // that the call replaces what the vector held.
    Words args{"stale"};
    EXPECT_EQ(command_arguments(c.strings, &args), 1);
    EXPECT_EQ(args, c.args);
  }
}

TEST(CommandTail, TailLongerThan127CharactersIsRefused) {
  Words args;
  // The program name is outside the limit: MAKE with an argument of exactly 127 characters still
  // passes.
  EXPECT_EQ(command_arguments({"MAKE", std::string(127, 'x')}, &args), 1);
  EXPECT_EQ(args.size(), 1u);
  // 63 + the joining blank + 64 = 128.
  EXPECT_EQ(command_arguments({"QDBX", std::string(63, 'a'), std::string(64, 'b')}, &args), 0);
  // args still held the long word from the first call, so a refusal has to empty it.
  EXPECT_TRUE(args.empty());
}

}  // namespace
}  // namespace nib
