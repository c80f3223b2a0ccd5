// The launcher's area: the command strings stay inside the area, and the
// bytes are the ones the launcher reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "nib/base/launcher_area.h"

namespace nib {
namespace {

TEST(LauncherArea, FreshAreaIsAnIdleLauncherWithNoCommand) {
  std::array<std::uint8_t, 16> area;
  area.fill(0x55);
  area_init(area.data(), area.size());
  const std::array<std::uint8_t, 8> head = {0xEA, 0, 0, 0, 0, 'N', 'N', 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), area.begin()));
  EXPECT_TRUE(area_is_launcher(area.data(), area.size()));
  area[5] = 'X';
  EXPECT_FALSE(area_is_launcher(area.data(), area.size()));
}

TEST(LauncherArea, CommandIsEachStringWithItsNulThenTwoNuls) {
  std::array<std::uint8_t, 32> area{};
  area_init(area.data(), area.size());
  const char* make[] = {"MAKE", "-fbuild mak"};
  ASSERT_TRUE(area_put_command(area.data(), area.size(), make, 2));
  const char expected[] = "MAKE\0-fbuild mak\0\0";  // and the literal's own NUL
  EXPECT_EQ(std::memcmp(area.data() + 7, expected, sizeof expected), 0);
  std::vector<std::string> strings;
  ASSERT_TRUE(area_get_command(area.data(), area.size(), &strings));
  EXPECT_EQ(strings, (std::vector<std::string>{"MAKE", "-fbuild mak"}));

  // An empty argument string ends the list there.
  const char* configure[] = {"QCONFIG", ""};
  ASSERT_TRUE(area_put_command(area.data(), area.size(), configure, 2));
  ASSERT_TRUE(area_get_command(area.data(), area.size(), &strings));
  EXPECT_EQ(strings, (std::vector<std::string>{"QCONFIG"}));
}

TEST(LauncherArea, CommandThatWouldPassTheAreaEndIsNotWritten) {
  // 7 header bytes + "ABCD\0" + "EFG\0" + two NULs = 18 bytes.
  const char* command[] = {"ABCD", "EFG"};
  std::array<std::uint8_t, 18> exact{};
  area_init(exact.data(), exact.size());
  EXPECT_TRUE(area_put_command(exact.data(), exact.size(), command, 2));

  std::array<std::uint8_t, 18> small{};
  area_init(small.data(), 17);
  small[17] = 0x77;  // the byte past the area
  const auto before = small;
  EXPECT_FALSE(area_put_command(small.data(), 17, command, 2));
  EXPECT_EQ(small, before);
}

TEST(LauncherArea, CommandRunningToTheAreaEndIsRejected) {
  std::array<std::uint8_t, 12> area{};
  area_init(area.data(), area.size());
  std::memcpy(area.data() + 7, "AB\0CD", 5);  // "CD" never ends
  std::vector<std::string> strings;
  EXPECT_FALSE(area_get_command(area.data(), area.size(), &strings));
  EXPECT_EQ(strings, std::vector<std::string>{"AB"});
}

}  // namespace
}  // namespace nib
