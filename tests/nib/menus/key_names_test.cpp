// The key name table and the key map lookups with the default key map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/menus/key_names.h"

namespace nib {
namespace {

// The tests share the global settings and some change the key map, so each starts from the
// defaults again; an entry cleared in one would otherwise reach the next.
class KeyNames : public ::testing::Test {
 protected:
  void SetUp() override { settings = kDefaultSettings; }
};

TEST_F(KeyNames, EveryEntryHasItsNameAndEveryNameFitsItsSlot) {
  struct Case {
    int index;
    const char* name;
  };
  const Case cases[] = {
      {0, "Ctrl A"},      {7, "Bksp (^H)"},   {8, "Tab (^I)"},     {9, "Ctrl cr"},     {12, "cr (^M)"},
      {26, "Esc (^[)"},   {27, "Ctrl \\"},    {30, "Ctrl _"},      {32 + 0, "<0>"},    {32 + 15, "Shift Tab"},
      {32 + 16, "Alt Q"}, {32 + 26, "<26>"},  {32 + 33, "Alt F"},  {32 + 59, "F1"},    {32 + 68, "F10"},
      {32 + 74, "<74>"},  {32 + 83, "Del"},   {32 + 93, "Shift F10"}, {32 + 103, "Ctrl F10"},
      {32 + 113, "Alt F10"}, {32 + 114, "<114>"}, {32 + 117, "Ctrl End"}, {32 + 129, "Alt 0"},
      {32 + 131, "Alt ="}, {32 + 132, "Ctrl PgUp"}, {32 + 133, "<133>"}, {32 + 255, "<255>"},
  };
  for (const Case& c : cases) EXPECT_STREQ(key_name(c.index), c.name) << c.index;
  // The reserved entry and the indexes just outside the table at either end give null, which is
  // why the loops skip the reserved one.
  EXPECT_EQ(key_name(kKeyMapReserved), nullptr);
  EXPECT_EQ(key_name(-1), nullptr);
  EXPECT_EQ(key_name(kKeyMapSize), nullptr);
  for (int i = 0; i < kKeyMapSize; ++i) {
    if (i == kKeyMapReserved) continue;
    ASSERT_NE(key_name(i), nullptr) << i;
    EXPECT_GT(std::strlen(key_name(i)), 0u) << i;
    // Strictly less, because the slot must also hold the terminating null.
    EXPECT_LT(std::strlen(key_name(i)), static_cast<std::size_t>(kKeyNameBytes)) << i;
  }
}

TEST_F(KeyNames, ACommandIsNamedAfterItsFirstKey) {
  struct Case {
    int command;
    const char* name;  // null: no name
  };
  const Case cases[] = {
      {CMD_LEFT, "Ctrl S"},          // also Left: control keys come first
      {CMD_HILITE, "Alt H"},         // also Alt 8: the lower scan code wins
      {CMD_MENU_FILE, "Alt F"},
      {CMD_HELP, "F1"},
      {CMD_MENU_BAR, "Esc (^[)"},
      {CMD_TEXT_START, "Ctrl PgUp"},
      {CMD_NONE, nullptr},           // "no command" has no key
      {CMD_UNASSIGNED_61, nullptr},  // bound to nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (c.name == nullptr) {
      EXPECT_EQ(key_name_of_command(c.command), nullptr);
    } else {
      EXPECT_STREQ(key_name_of_command(c.command), c.name);
    }
  }
  // Control codes sit one entry below their value, so Ctrl S, code 19, is entry 18. With it
  // cleared the search goes on to Left, key 0x14B at entry 32 + 75 = 107.
  settings.key_map[18] = 0;  // Ctrl S unbound: Left names it
  EXPECT_STREQ(key_name_of_command(CMD_LEFT), "Left");
}

TEST_F(KeyNames, EveryNameLeadsBackToItsKey) {
  for (int i = 0; i < kKeyMapSize; ++i) {
    if (i == kKeyMapReserved) continue;
    // Placeholder names make the round trip too: entry 32 + 74 is called <74> and must read back
    // as key 0x14A.
    const KeyCode k = key_of_name(key_name(i));
    EXPECT_EQ(keymap_index(k), i) << key_name(i);
  }
  struct Case {
    const char* name;
    KeyCode key;  // 0: no key
  };
  // The bracketed part of a name may be left out, but half of it, a trailing blank or the wrong
  // case finds no key. A number in angle brackets counts from 0x100, so <200> is 0x1C8; <31> is
  // refused although <26> is taken.
  const Case cases[] = {
      {"Bksp", 8},  {"Tab", 9},    {"cr", 13},     {"Esc", 27},    {"Ctrl cr", 10},  {"Alt F1", 0x168},
      {"Shift F7", 0x15A}, {"<200>", 0x1C8}, {"Ctrl", 0}, {"alt x", 0},  {"Alt X ", 0},   {"", 0},
      {"Esc (^", 0},  {"(^[)", 0},   {"<26>", 0x11A}, {"<31>", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(key_of_name(c.name), c.key) << c.name;
}

TEST_F(KeyNames, KeysFindTheirEntriesAndAltFDecidesTheMenuBar) {
  EXPECT_EQ(keymap_index(1), 0);
  EXPECT_EQ(keymap_index(31), 30);
  EXPECT_EQ(keymap_index(0x100), 32);
  EXPECT_EQ(keymap_index(0x1FF), 287);
  // These lie just outside the two mapped ranges, 1 to 31 and 0x100 to 0x1FF, or between them,
  // where the printing characters are.
  for (KeyCode k : {0, 32, 255, -1, 0x200}) EXPECT_EQ(keymap_index(k), -1) << k;
  EXPECT_EQ(keymap_command(settings.key_map, 0x148), 98);  // Up
  EXPECT_EQ(keymap_command(settings.key_map, 'a'), 0);
  EXPECT_EQ(keymap_wants_menubar(settings.key_map), 1);
  // With another command in Alt F's entry the menu bar is no longer wanted.
  settings.key_map[32 + 33] = 52;
  EXPECT_EQ(keymap_wants_menubar(settings.key_map), 0);
}

}  // namespace
}  // namespace nib
