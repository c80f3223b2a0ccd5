// The NIB.CFG byte layout: a default file compared byte for byte with the
// documented table, and records carried through encode and decode whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string_view>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"

namespace nib {
namespace {

using Image = std::array<std::uint8_t, 2902>;

// Holds encode_settings and decode_settings to the fixed layout of the 2902-byte file. One test
// builds the default file by hand with the put helpers and compares it with the encoded defaults,
// another checks single fields at their offsets, and the last sends random images through decode
// and encode. Offsets are plain numbers here, not the cfg_offset constants, so a constant changed
// by mistake shows up as a difference. Words go low byte first: put_word with 0x1234 writes 0x34,
// then 0x12.
void put_word(Image& f, int offset, unsigned v) {
  f[offset] = v & 0xFF;
  f[offset + 1] = (v >> 8) & 0xFF;
}
// Copies the characters without an ending 0, which has to come from the zeroed image: PRN at 1526
// fills up to 1528 and leaves 1529 at 0. The text must be shorter than its field.
void put_text(Image& f, int offset, std::string_view text) {
  std::memcpy(f.data() + offset, text.data(), text.size());
}
// The list holds ints so that values such as 0xD5 need no cast at the call; offset is a copy, so
// advancing it does not reach the caller.
void put_bytes(Image& f, int offset, std::initializer_list<int> bytes) {
  for (int b : bytes) f[offset++] = static_cast<std::uint8_t>(b);
}

// The default file as the documented table gives it, offset by offset;
// every byte not named here is 0.
Image documented_default_file() {
  // The empty braces zero the image, which the fields left out below and the ends of the strings
  // rely on.
  Image f{};
  put_word(f, 0, 10);       // version
  put_word(f, 2, 0x002A);   // marker
  // The gap before this offset includes overtype at 4 and ten macros of 130 bytes from 6 to 1305,
  // which are 0 by default.
  put_word(f, 1310, 8);     // tab_width
  put_word(f, 1458, 1);     // show_block
  put_word(f, 1460, 10);    // page_lines
  put_word(f, 1462, 10);    // scroll_limit
  put_word(f, 1464, 16);    // hscroll_step
  put_word(f, 1466, 0x20);  // tab_char
  put_word(f, 1468, 0x20);  // eol_char
  put_word(f, 1470, 0x20);  // eot_char
  put_word(f, 1472, 25);    // reserved
  put_word(f, 1474, 0xCD);  // ruler_char
  put_word(f, 1476, 1);     // redraw_chunk
  put_word(f, 1482, 1);     // append_eof
  const int colours[16] = {0x31, 0x34, 0x3F, 0x67, 0x00, 0x70, 0x47, 0x47,
                           0x17, 0x71, 0x70, 0x13, 0x70, 0xF0, 0x31, 0x13};
  // Each colour takes a word although its value fits a byte: colours[3], 0x67, goes to 1484 + 6 =
  // 1490. The sixteen end at 1515, right before reserved_rows.
  for (int i = 0; i < 16; ++i) put_word(f, 1484 + 2 * i, colours[i]);
  put_word(f, 1516, 2);       // reserved_rows
  put_word(f, 1518, 0x000F);  // cursor_shape
  put_word(f, 1520, 3);       // video_mode
  put_word(f, 1522, 24);      // screen_last_row
  put_word(f, 1524, 79);      // screen_last_col
  put_text(f, 1526, "PRN");
  // The three paths start 64 bytes apart, and the last field ends where line_rows begins at 1882.
  put_text(f, 1690, "c:\\kestrum\\bin\\nib.hlp");
  put_text(f, 1754, "c:\\kestrum\\lib\\");
  put_text(f, 1818, "c:\\kestrum\\include\\");
  // These nine bytes end at 1890; the reserved byte at 1891 stays 0, so the menu pairs start at
  // 1892.
  put_bytes(f, 1882, {0, 255, 1, 2, 0, 255, 0, 1, 1});  // line_rows
  const int menu_col[15] = {0, 1, 6, 11, 16, 23, 30, 37, 43, 50, 52, 0, 0, 0, 0};
  const int menu_row[15] = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0};
  // The column comes before the row: menu 3 puts 11 at 1898 and 2 at 1899. Fifteen pairs end at
  // 1921, just before menu16_pos.
  for (int m = 0; m < 15; ++m) put_bytes(f, 1892 + 2 * m, {menu_col[m], menu_row[m]});
  put_bytes(f, 1922, {16, 2});                                           // menu16_pos
  put_bytes(f, 1924, {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE});  // box_chars
  // The default key map: {index, command}.
  const int bindings[][2] = {
    {0, CMD_WORD_LEFT}, {1, CMD_FORMAT}, {2, CMD_PAGE_DOWN}, {3, CMD_RIGHT}, {4, CMD_UP}, {5, CMD_WORD_RIGHT},
    {6, CMD_DELETE_CHAR}, {7, CMD_BACKSPACE}, {8, CMD_TAB}, {9, CMD_NEWLINE}, {10, CMD_MENU_BLOCKFILE},
    {11, CMD_SEARCH_AGAIN}, {12, CMD_NEWLINE}, {13, CMD_OPEN_LINE}, {16, CMD_MENU_QUICK}, {17, CMD_PAGE_UP},
    {18, CMD_LEFT}, {19, CMD_DELETE_WORD}, {20, CMD_DELETE_EOL}, {21, CMD_TOGGLE_MODE}, {22, CMD_SCROLL_BACK},
    {23, CMD_DOWN}, {24, CMD_DELETE_LINE}, {25, CMD_SCROLL_FORWARD}, {26, CMD_MENU_BAR}, {47, CMD_AUTO_INDENT},
    {48, CMD_ABORT}, {49, CMD_WRITE_PART}, {50, CMD_MENU_EDIT}, {51, CMD_MENU_RECORD}, {52, CMD_MENU_TEXT},
    {53, CMD_YANK}, {54, CMD_COMMENT}, {55, CMD_READ_FILE}, {56, CMD_COMPARE}, {57, CMD_MENU_PLAY},
    {62, CMD_BLOCK_START}, {63, CMD_MENU_SEARCH}, {64, CMD_DELETE_PART}, {65, CMD_MENU_FILE},
    {66, CMD_REPLACE_GLOBAL}, {67, CMD_HILITE}, {68, CMD_MATCH_BRACKET}, {69, CMD_FIND_CASE}, {70, CMD_LEFT_MARGIN},
    {76, CMD_BLOCK_END}, {77, CMD_EXIT}, {78, CMD_MENU_COMPILE}, {79, CMD_SAVE_EXIT}, {80, CMD_MENU_BLOCK},
    {81, CMD_GOTO_LINE}, {82, CMD_MENU_MOVE}, {91, CMD_HELP}, {92, CMD_RESTORE}, {93, CMD_BLOCK_RESTORE},
    {94, CMD_BLOCK_SAVE}, {95, CMD_TAG_SWAP}, {96, CMD_TAG_PLACE}, {97, CMD_SEARCH_NEXT}, {98, CMD_SEARCH_LAST},
    {99, CMD_COMPILE}, {100, CMD_DEBUG}, {103, CMD_LINE_START}, {104, CMD_UP}, {105, CMD_PAGE_UP}, {107, CMD_LEFT},
    {109, CMD_RIGHT}, {111, CMD_LINE_END}, {112, CMD_DOWN}, {113, CMD_PAGE_DOWN}, {114, CMD_TOGGLE_MODE},
    {115, CMD_DELETE_CHAR}, {117, CMD_SAVE_ALL}, {118, CMD_EDIT_FILE}, {119, CMD_SAVE}, {121, CMD_SYSTEM},
    {122, CMD_FIND}, {123, CMD_REPLACE}, {124, CMD_MAKE}, {125, CMD_PRINT}, {126, CMD_MACRO_STORE_1},
    {127, CMD_MACRO_STORE_2}, {128, CMD_MACRO_STORE_3}, {129, CMD_MACRO_STORE_4}, {130, CMD_MACRO_STORE_5},
    {131, CMD_MACRO_STORE_6}, {132, CMD_MACRO_STORE_7}, {133, CMD_MACRO_STORE_8}, {134, CMD_MACRO_STORE_9},
    {135, CMD_MACRO_STORE_10}, {136, CMD_MACRO_PLAY_1}, {137, CMD_MACRO_PLAY_2}, {138, CMD_MACRO_PLAY_3},
    {139, CMD_MACRO_PLAY_4}, {140, CMD_MACRO_PLAY_5}, {141, CMD_MACRO_PLAY_6}, {142, CMD_MACRO_PLAY_7},
    {143, CMD_MACRO_PLAY_8}, {144, CMD_MACRO_PLAY_9}, {145, CMD_MACRO_PLAY_10}, {147, CMD_WORD_LEFT},
    {148, CMD_WORD_RIGHT}, {149, CMD_WINDOW_BOTTOM}, {150, CMD_TEXT_END}, {151, CMD_WINDOW_TOP},
    {152, CMD_BUFFER_1}, {153, CMD_BUFFER_2}, {154, CMD_BUFFER_3}, {155, CMD_BUFFER_4}, {156, CMD_BUFFER_5},
    {158, CMD_GRAPHIC}, {159, CMD_HILITE}, {160, CMD_OUTDENT}, {161, CMD_INDENT}, {164, CMD_TEXT_START},
  };
  // The key map has one byte per index from 1932, so {77, CMD_EXIT} goes to 2009. Indexes missing
  // from the list stay 0.
  for (const auto& b : bindings) f[1932 + b[0]] = static_cast<std::uint8_t>(b[1]);
  return f;
}

TEST(SettingsLayout, DefaultFileMatchesTheDocumentedTableByteForByte) {
  Image encoded{};
  encode_settings(kDefaultSettings, encoded.data());
  const Image expected = documented_default_file();
  for (int i = 0; i < 2902; ++i) {
    // ASSERT stops at the first difference, since one shifted field would otherwise report a
    // failure for nearly all that follows.
    ASSERT_EQ(encoded[i], expected[i]) << "file offset " << i;
  }
}

TEST(SettingsLayout, FieldsLandAtTheirOffsetsLittleEndian) {
  Settings s = kDefaultSettings;
  // As a 16-bit word -2 is 0xFFFE, hence 0xFE at offset 4 and 0xFF at 5.
  s.overtype = -2;
  // The last byte of the last macro: 6 + 9 * 130 + 129 = 1305.
  s.macros[9][129] = 0x5A;
  s.colours[15] = 0x1234;
  // Each place takes two four-byte numbers, so place 4 covers 2252 to 2259 and ends right before
  // last_buffer at 2260.
  s.buffer_places[4] = {0x01020304, -1};
  s.last_buffer = 4;
  std::strcpy(s.buffer_files[4], "c:\\src\\main.c");
  Image f{};
  encode_settings(s, f.data());
  EXPECT_EQ(f[4], 0xFE);
  EXPECT_EQ(f[5], 0xFF);
  EXPECT_EQ(f[1305], 0x5A);
  EXPECT_EQ(f[1514], 0x34);
  EXPECT_EQ(f[1515], 0x12);
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array<int, 8>{f[2252], f[2253], f[2254], f[2255], f[2256], f[2257], f[2258], f[2259]}),
            (std::array<int, 8>{4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f[2260], 4);
  // Names take 128 bytes each, so the fifth starts at 2262 + 512 = 2774 and its field ends exactly
  // at the file's 2902 bytes.
  EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + 2262 + 4 * 128), "c:\\src\\main.c");
}

TEST(SettingsLayout, EveryByteOfTheRecordIsCarriedThroughDecodeAndEncode) {
  // Reserved bytes, string padding and the unused key map entries included.
  std::mt19937 random(1729);
  for (int round = 0; round < 4; ++round) {
    Image in{};
    for (auto& b : in) b = static_cast<std::uint8_t>(random());
    // Only the version is put back to 10. The rest stays random, including values check_settings
    // would replace, so decoding has to copy them unjudged.
    put_word(in, 0, 10);
    // Starting from zeros and not from the defaults, a field that decode_settings skipped would
    // come out as 0 and almost surely differ from the random input.
    Settings s{};
    decode_settings(in.data(), s);
    Image out{};
    encode_settings(s, out.data());
    ASSERT_EQ(in, out);
  }
}

}  // namespace
}  // namespace nib
