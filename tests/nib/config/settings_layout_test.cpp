// The NIB.CFG byte layout: a default file compared byte for byte with the
// documented table, and records carried through encode and decode whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string_view>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"

namespace nib {
namespace {

using Image = std::array<std::uint8_t, 2902>;

void put_word(Image& f, int offset, unsigned v) {
  f[offset] = v & 0xFF;
  f[offset + 1] = (v >> 8) & 0xFF;
}
void put_text(Image& f, int offset, std::string_view text) {
  std::memcpy(f.data() + offset, text.data(), text.size());
}
void put_bytes(Image& f, int offset, std::initializer_list<int> bytes) {
  for (int b : bytes) f[offset++] = static_cast<std::uint8_t>(b);
}

// The default file as the documented table gives it, offset by offset;
// every byte not named here is 0.
Image documented_default_file() {
  Image f{};
  put_word(f, 0, 10);       // version
  put_word(f, 2, 0x002A);   // marker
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
  for (int i = 0; i < 16; ++i) put_word(f, 1484 + 2 * i, colours[i]);
  put_word(f, 1516, 2);       // reserved_rows
  put_word(f, 1518, 0x000F);  // cursor_shape
  put_word(f, 1520, 3);       // video_mode
  put_word(f, 1522, 24);      // screen_last_row
  put_word(f, 1524, 79);      // screen_last_col
  put_text(f, 1526, "PRN");
  put_text(f, 1690, "c:\\kestrum\\bin\\nib.hlp");
  put_text(f, 1754, "c:\\kestrum\\lib\\");
  put_text(f, 1818, "c:\\kestrum\\include\\");
  put_bytes(f, 1882, {0, 255, 1, 2, 0, 255, 0, 1, 1});  // line_rows
  const int menu_col[15] = {0, 1, 6, 11, 16, 23, 30, 37, 43, 50, 52, 0, 0, 0, 0};
  const int menu_row[15] = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0};
  for (int m = 0; m < 15; ++m) put_bytes(f, 1892 + 2 * m, {menu_col[m], menu_row[m]});
  put_bytes(f, 1922, {16, 2});                                           // menu16_pos
  put_bytes(f, 1924, {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE});  // box_chars
  // The default key map: {index, command}.
  const int bindings[][2] = {
    {0, 107}, {1, 41}, {2, 104}, {3, 109}, {4, 98}, {5, 110}, {6, 115}, {7, 116}, {8, 45}, {9, 46},
    {10, 50}, {11, 123}, {12, 46}, {13, 112}, {16, 49}, {17, 100}, {18, 106}, {19, 117}, {20, 118},
    {21, 97}, {22, 113}, {23, 102}, {24, 119}, {25, 114}, {26, 48}, {47, 16}, {48, 3}, {49, 5},
    {50, 53}, {51, 58}, {52, 60}, {53, 44}, {54, 15}, {55, 4}, {56, 20}, {57, 59}, {62, 84},
    {63, 56}, {64, 55}, {65, 51}, {66, 26}, {67, 90}, {68, 83}, {69, 24}, {70, 32}, {76, 85},
    {77, 9}, {78, 57}, {79, 7}, {80, 54}, {81, 37}, {82, 52}, {91, 152}, {92, 124}, {93, 94},
    {94, 93}, {95, 87}, {96, 86}, {97, 121}, {98, 122}, {99, 17}, {100, 18}, {103, 108}, {104, 98},
    {105, 100}, {107, 106}, {109, 109}, {111, 111}, {112, 102}, {113, 104}, {114, 97}, {115, 115},
    {117, 6}, {118, 2}, {119, 1}, {121, 21}, {122, 23}, {123, 25}, {124, 19}, {125, 40}, {126, 132},
    {127, 133}, {128, 134}, {129, 135}, {130, 136}, {131, 137}, {132, 138}, {133, 139}, {134, 140},
    {135, 131}, {136, 143}, {137, 144}, {138, 145}, {139, 146}, {140, 147}, {141, 148}, {142, 149},
    {143, 150}, {144, 151}, {145, 142}, {147, 107}, {148, 110}, {149, 103}, {150, 105}, {151, 99},
    {152, 125}, {153, 126}, {154, 127}, {155, 128}, {156, 129}, {158, 12}, {159, 90}, {160, 39},
    {161, 38}, {164, 101},
  };
  for (const auto& b : bindings) f[1932 + b[0]] = static_cast<std::uint8_t>(b[1]);
  return f;
}

TEST(SettingsLayout, DefaultFileMatchesTheDocumentedTableByteForByte) {
  Image encoded{};
  encode_settings(kDefaultSettings, encoded.data());
  const Image expected = documented_default_file();
  for (int i = 0; i < 2902; ++i) {
    ASSERT_EQ(encoded[i], expected[i]) << "file offset " << i;
  }
}

TEST(SettingsLayout, FieldsLandAtTheirOffsetsLittleEndian) {
  Settings s = kDefaultSettings;
  s.overtype = -2;
  s.macros[9][129] = 0x5A;
  s.colours[15] = 0x1234;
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
  EXPECT_EQ((std::array<int, 8>{f[2252], f[2253], f[2254], f[2255], f[2256], f[2257], f[2258], f[2259]}),
            (std::array<int, 8>{4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f[2260], 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + 2262 + 4 * 128), "c:\\src\\main.c");
}

TEST(SettingsLayout, EveryByteOfTheRecordIsCarriedThroughDecodeAndEncode) {
  // Reserved bytes, string padding and the unused key map entries included.
  std::mt19937 random(1729);
  for (int round = 0; round < 4; ++round) {
    Image in{};
    for (auto& b : in) b = static_cast<std::uint8_t>(random());
    put_word(in, 0, 10);
    Settings s{};
    decode_settings(in.data(), s);
    Image out{};
    encode_settings(s, out.data());
    ASSERT_EQ(in, out);
  }
}

}  // namespace
}  // namespace nib
