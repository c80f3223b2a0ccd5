// The scans over one stretch of text (see search_scan.h).
#include "nib/commands/search_scan.h"

#include <cstring>

#include "nib/platform/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nib {

namespace {

constexpr std::array<unsigned char, 256> make_fold_table() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(ascii_lower(c));
  return t;
}

const unsigned char* bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

const std::array<unsigned char, 256> kFoldTable = make_fold_table();

void prepare_scan(ScanPattern& p, const char* text, int m, bool fold, bool backward) {
  p.m = m;
  p.fold = fold;
  p.skip.fill(static_cast<unsigned char>(m));
  // Forward the characters get m - 1 down to 0 from the first on, backward
  // from the last on: the last value given to a character stands.
  for (int k = 0; k < m; ++k) {
    const int i = backward ? m - 1 - k : k;
    const auto value = static_cast<unsigned char>(m - 1 - k);
    const auto c = static_cast<unsigned char>(text[i]);
    if (fold) {
      p.skip[static_cast<unsigned char>(ascii_upper(static_cast<int>(c)))] = value;
      p.text[static_cast<std::size_t>(i)] = kFoldTable[c];
    } else {
      p.text[static_cast<std::size_t>(i)] = c;
    }
    p.skip[p.text[static_cast<std::size_t>(i)]] = value;
  }
}

bool pattern_at(const ScanPattern& p, const char* at) {
  const unsigned char* s = bytes(at);
  if (!p.fold) return std::memcmp(s, p.text.data(), static_cast<std::size_t>(p.m)) == 0;
  for (int i = 0; i < p.m; ++i) {
    if (kFoldTable[s[i]] != p.text[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

// The skip loop: `at` is the window's last character forward, its first
// backward; three skips in a row while they cannot leave the range, then
// one at a time up to a character whose entry is 0, a candidate.
int skip_scan_first(const ScanPattern& p, const char* buf, int lo, int hi) {
  if (hi <= lo) return -1;
  const unsigned char* s = bytes(buf);
  const int m = p.m;
  const int end = hi + m - 1;  // one past the last window's last character
  int at = lo + m - 1;
  for (;;) {
    while (at + 3 * m < end) {
      unsigned k = p.skip[s[at]];
      if (k == 0) break;
      at += static_cast<int>(k);
      if ((k = p.skip[s[at]]) == 0) break;
      at += static_cast<int>(k);
      if ((k = p.skip[s[at]]) == 0) break;
      at += static_cast<int>(k);
    }
    while (at < end && p.skip[s[at]] != 0) at += p.skip[s[at]];
    if (at >= end) return -1;
    const int start = at - m + 1;
    if (pattern_at(p, buf + start)) return start;
    ++at;
  }
}

int skip_scan_last(const ScanPattern& p, const char* buf, int lo, int hi) {
  if (hi <= lo) return -1;
  const unsigned char* s = bytes(buf);
  const int m = p.m;
  int at = hi - 1;
  for (;;) {
    while (at - 3 * m >= lo) {
      unsigned k = p.skip[s[at]];
      if (k == 0) break;
      at -= static_cast<int>(k);
      if ((k = p.skip[s[at]]) == 0) break;
      at -= static_cast<int>(k);
      if ((k = p.skip[s[at]]) == 0) break;
      at -= static_cast<int>(k);
    }
    while (at >= lo && p.skip[s[at]] != 0) at -= p.skip[s[at]];
    if (at < lo) return -1;
    if (pattern_at(p, buf + at)) return at;
    --at;
  }
}

#if defined(__SSE2__)

namespace {

constexpr int kWide = 16;  // characters compared at once

// The two forms a pattern character matches: itself, and folded its upper
// case (the same byte for anything but a letter).
struct Ends {
  __m128i first_a, first_b, last_a, last_b;
};

Ends ends_of(const ScanPattern& p) {
  const unsigned char f = p.text[0];
  const unsigned char l = p.text[static_cast<std::size_t>(p.m - 1)];
  const auto up = [&](unsigned char c) { return p.fold ? static_cast<char>(ascii_upper(static_cast<int>(c))) : static_cast<char>(c); };
  return Ends{_mm_set1_epi8(static_cast<char>(f)), _mm_set1_epi8(up(f)), _mm_set1_epi8(static_cast<char>(l)),
              _mm_set1_epi8(up(l))};
}

// Bit k set when the window starting at buf + k may hold the pattern: its
// first and last characters agree.
template <bool Fold>
unsigned candidates(const Ends& e, const char* buf, int m) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + m - 1));
  __m128i first = _mm_cmpeq_epi8(a, e.first_a);
  __m128i last = _mm_cmpeq_epi8(b, e.last_a);
  if constexpr (Fold) {
    first = _mm_or_si128(first, _mm_cmpeq_epi8(a, e.first_b));
    last = _mm_or_si128(last, _mm_cmpeq_epi8(b, e.last_b));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first, last)));
}

template <bool Fold>
int wide_first(const ScanPattern& p, const char* buf, int lo, int hi) {
  const Ends e = ends_of(p);
  int i = lo;
  for (; i + kWide <= hi; i += kWide) {
    for (unsigned bits = candidates<Fold>(e, buf + i, p.m); bits != 0; bits &= bits - 1) {
      const int k = i + __builtin_ctz(bits);
      if (pattern_at(p, buf + k)) return k;
    }
  }
  for (; i < hi; ++i) {
    if (pattern_at(p, buf + i)) return i;
  }
  return -1;
}

template <bool Fold>
int wide_last(const ScanPattern& p, const char* buf, int lo, int hi) {
  const Ends e = ends_of(p);
  int j = hi;
  for (; j - kWide >= lo; j -= kWide) {
    const int i = j - kWide;
    for (unsigned bits = candidates<Fold>(e, buf + i, p.m); bits != 0;) {
      const int b = 31 - __builtin_clz(bits);
      if (pattern_at(p, buf + i + b)) return i + b;
      bits &= ~(1u << b);
    }
  }
  for (int i = j - 1; i >= lo; --i) {
    if (pattern_at(p, buf + i)) return i;
  }
  return -1;
}

}  // namespace

int wide_scan_first(const ScanPattern& p, const char* buf, int lo, int hi) {
  return p.fold ? wide_first<true>(p, buf, lo, hi) : wide_first<false>(p, buf, lo, hi);
}

int wide_scan_last(const ScanPattern& p, const char* buf, int lo, int hi) {
  return p.fold ? wide_last<true>(p, buf, lo, hi) : wide_last<false>(p, buf, lo, hi);
}

int scan_first(const ScanPattern& p, const char* buf, int lo, int hi) { return wide_scan_first(p, buf, lo, hi); }
int scan_last(const ScanPattern& p, const char* buf, int lo, int hi) { return wide_scan_last(p, buf, lo, hi); }

#else

// Without wide compares the skip loop is the scan.
int wide_scan_first(const ScanPattern& p, const char* buf, int lo, int hi) { return skip_scan_first(p, buf, lo, hi); }
int wide_scan_last(const ScanPattern& p, const char* buf, int lo, int hi) { return skip_scan_last(p, buf, lo, hi); }
int scan_first(const ScanPattern& p, const char* buf, int lo, int hi) { return skip_scan_first(p, buf, lo, hi); }
int scan_last(const ScanPattern& p, const char* buf, int lo, int hi) { return skip_scan_last(p, buf, lo, hi); }

#endif

}  // namespace nib
