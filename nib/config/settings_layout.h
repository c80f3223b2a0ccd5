// The byte layout of NIB.CFG: a 16-bit version word and the 2900-byte
// settings record, little-endian, at fixed file offsets. The configuration
// program reads and writes the same file, so the offsets never move.
//
// One field walk serves both directions: `walk_settings` hands every field,
// with its file offset, to a reader or a writer over the 2902 bytes. A
// compile-time walk checks that each offset follows from the sizes before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nib/base/settings.h"

namespace nib {

constexpr int kSettingsVersion = 10;   // the only version this editor reads
constexpr int kSettingsBytes = 2900;   // the record after the version word
constexpr int kCfgFileBytes = 2 + kSettingsBytes;

// File offsets of the fields.
namespace cfg_offset {
constexpr int version = 0;
constexpr int marker = 2;
constexpr int overtype = 4;
constexpr int macros = 6;
constexpr int left_margin = 1306;
constexpr int right_margin = 1308;
constexpr int tab_width = 1310;
constexpr int compiler_flags = 1312;
constexpr int makefile_name = 1392;
constexpr int autoindent = 1456;
constexpr int show_block = 1458;
constexpr int page_lines = 1460;
constexpr int scroll_limit = 1462;
constexpr int hscroll_step = 1464;
constexpr int tab_char = 1466;
constexpr int eol_char = 1468;
constexpr int eot_char = 1470;
constexpr int reserved_1472 = 1472;
constexpr int ruler_char = 1474;
constexpr int redraw_chunk = 1476;
constexpr int keep_column = 1478;
constexpr int wrap_cursor = 1480;
constexpr int append_eof = 1482;
constexpr int colours = 1484;
constexpr int reserved_rows = 1516;
constexpr int cursor_shape = 1518;
constexpr int video_mode = 1520;
constexpr int screen_last_row = 1522;
constexpr int screen_last_col = 1524;
constexpr int printer_name = 1526;
constexpr int temp_dir = 1546;
constexpr int backup_dir = 1586;
constexpr int reserved_1650 = 1650;
constexpr int help_path = 1690;
constexpr int lib_dir = 1754;
constexpr int include_dir = 1818;
constexpr int line_rows = 1882;
constexpr int reserved_1891 = 1891;
constexpr int menu_pos = 1892;
constexpr int menu16_pos = 1922;
constexpr int box_chars = 1924;
constexpr int key_map = 1932;
constexpr int buffer_places = 2220;
constexpr int last_buffer = 2260;
constexpr int buffer_files = 2262;
}  // namespace cfg_offset

// Hands every field of the file to `io`, in file order, with its offset:
// io.byte for a single byte, io.word for 16-bit fields, io.dword for 32-bit
// ones, io.bytes for byte and character arrays.
// `s` is a Settings (reading) or a const Settings (writing).
template <class Io, class S>
constexpr void walk_settings(Io& io, S& s) {
  namespace o = cfg_offset;
  io.word(o::marker, s.marker);
  io.word(o::overtype, s.overtype);
  for (int i = 0; i < kMacroCount; ++i) io.bytes(o::macros + i * kMacroBytes, s.macros[i]);
  io.word(o::left_margin, s.left_margin);
  io.word(o::right_margin, s.right_margin);
  io.word(o::tab_width, s.tab_width);
  io.bytes(o::compiler_flags, s.compiler_flags);
  io.bytes(o::makefile_name, s.makefile_name);
  io.word(o::autoindent, s.autoindent);
  io.word(o::show_block, s.show_block);
  io.word(o::page_lines, s.page_lines);
  io.word(o::scroll_limit, s.scroll_limit);
  io.word(o::hscroll_step, s.hscroll_step);
  io.word(o::tab_char, s.tab_char);
  io.word(o::eol_char, s.eol_char);
  io.word(o::eot_char, s.eot_char);
  io.word(o::reserved_1472, s.reserved_1472);
  io.word(o::ruler_char, s.ruler_char);
  io.word(o::redraw_chunk, s.redraw_chunk);
  io.word(o::keep_column, s.keep_column);
  io.word(o::wrap_cursor, s.wrap_cursor);
  io.word(o::append_eof, s.append_eof);
  for (int i = 0; i < kColourSlots; ++i) io.word(o::colours + 2 * i, s.colours[i]);
  io.word(o::reserved_rows, s.reserved_rows);
  io.word(o::cursor_shape, s.cursor_shape);
  io.word(o::video_mode, s.video_mode);
  io.word(o::screen_last_row, s.screen_last_row);
  io.word(o::screen_last_col, s.screen_last_col);
  io.bytes(o::printer_name, s.printer_name);
  io.bytes(o::temp_dir, s.temp_dir);
  io.bytes(o::backup_dir, s.backup_dir);
  io.bytes(o::reserved_1650, s.reserved_1650);
  io.bytes(o::help_path, s.help_path);
  io.bytes(o::lib_dir, s.lib_dir);
  io.bytes(o::include_dir, s.include_dir);
  io.bytes(o::line_rows, s.line_rows);
  io.byte(o::reserved_1891, s.reserved_1891);
  for (int i = 0; i < kMenuCount - 1; ++i) io.bytes(o::menu_pos + 2 * i, s.menu_pos[i]);
  io.bytes(o::menu16_pos, s.menu16_pos);
  io.bytes(o::box_chars, s.box_chars);
  io.bytes(o::key_map, s.key_map);
  for (int i = 0; i < kBufferCount; ++i) {
    io.dword(o::buffer_places + 8 * i, s.buffer_places[i].column);
    io.dword(o::buffer_places + 8 * i + 4, s.buffer_places[i].line);
  }
  io.word(o::last_buffer, s.last_buffer);
  for (int i = 0; i < kBufferCount; ++i) io.bytes(o::buffer_files + kFileNameBytes * i, s.buffer_files[i]);
}

// Writes the version word and `s` into the 2902 bytes of `out`.
void encode_settings(const Settings& s, std::uint8_t* out);
// Reads the record (bytes 2 to 2901 of `in`) into `s`; the version word is
// the caller's to check.
void decode_settings(const std::uint8_t* in, Settings& s);

}  // namespace nib
