// A fixed-size text being built: appends never overflow (a text that would
// is cut at its capacity, which is sized so that real operands never are).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

constexpr std::size_t kTextMax = 1200;  // symbol names reach 255 characters; an operand holds two

struct Text {
  char s[kTextMax];
  std::size_t n = 0;

  Text() { s[0] = '\0'; }
  void clear() {
    n = 0;
    s[0] = '\0';
  }
  bool empty() const { return n == 0; }
  Text& add(const char* t, std::size_t len) {
    if (len > kTextMax - 1 - n) len = kTextMax - 1 - n;
    std::memcpy(s + n, t, len);
    n += len;
    s[n] = '\0';
    return *this;
  }
  // Byte by byte: the texts added are mostly a few characters long, where
  // a length count and a copy by the library cost more than the bytes.
  Text& add(const char* t) {
    std::size_t k = n;
    while (*t && k < kTextMax - 1) s[k++] = *t++;
    n = k;
    s[n] = '\0';
    return *this;
  }
  Text& add(std::string_view t) { return add(t.data(), t.size()); }
  Text& add(const Text& t) { return add(t.s, t.n); }
  Text& add(char c) {
    if (n < kTextMax - 1) {
      s[n++] = c;
      s[n] = '\0';
    }
    return *this;
  }
  // Upper-case hexadecimal without leading zeros ("%X").
  Text& hex(unsigned v) {
    char d[8];
    int k = 8;
    do {
      d[--k] = "0123456789ABCDEF"[v & 15];
      v >>= 4;
    } while (v);
    return add(d + k, static_cast<std::size_t>(8 - k));
  }
  Text& dec(unsigned v) {
    char d[12];
    int k = 12;
    do {
      d[--k] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    return add(d + k, static_cast<std::size_t>(12 - k));
  }
};
