// The character classes of word moves and deletions (ASCII only: bytes
// 80h-FFh are in no class).
#pragma once

namespace nib {

// A letter, a digit or '_'.
inline bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Space, tab, newline, carriage return, vertical tab or form feed.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace nib
