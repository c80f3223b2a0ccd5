// ASCII case folding. Names, hot letters and answers fold only A-Z and a-z,
// as DOS does; every other character (code page 437's accented letters
// among them) stays as it is.
#pragma once

namespace nib {

constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr char ascii_upper(char c) { return static_cast<char>(ascii_upper(static_cast<int>(c))); }
constexpr char ascii_lower(char c) { return static_cast<char>(ascii_lower(static_cast<int>(c))); }

}  // namespace nib
