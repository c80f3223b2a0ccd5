// Finding a pattern in one contiguous stretch of text: the scans the search
// runs inside a chunk, and over the few characters it joins across a chunk
// boundary. A scan answers the first (or last) start in a range at which the
// pattern's m characters stand, folded or not; the word checks are the
// caller's, as they look outside the stretch.
//
// Two scans give the same answers: the skip loop, which moves by the skip
// table and touches only the characters it lands on, and the wide scan,
// which compares 16 characters at once against the pattern's first and last
// character and looks closer only where both agree. The search uses the wide
// scan where the host has it.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

constexpr int kPatternMax = 80;  // characters of a pattern

// The fixed case-folding table: A-Z to a-z, every other byte to itself
// (characters above 127 match only themselves).
extern const std::array<unsigned char, 256> kFoldTable;

// The pattern a scan looks for, prepared for one direction.
struct ScanPattern {
  std::array<unsigned char, kPatternMax> text;  // the working pattern, folded when `fold`
  int m;                                        // its length, 1 to kPatternMax
  bool fold;                                    // compare the text folded
  // Forward: the distance from the last occurrence of a character to the
  // pattern's end (0 for the last character); backward: from the first
  // occurrence to its start. m for a character not in it. With `fold` both
  // cases of a letter have the entry.
  std::array<unsigned char, 256> skip;
};

// Fills p from the m characters at `text` (1 <= m <= kPatternMax) for a
// search forward or backward, folding with `fold`.
void prepare_scan(ScanPattern& p, const char* text, int m, bool fold, bool backward);

// 1 when the pattern stands at `at` (m characters readable there).
bool pattern_at(const ScanPattern& p, const char* at);

// The first start i in [lo, hi) at which the pattern stands in `buf`, or -1.
// The characters buf[lo] to buf[hi + m - 2] must be readable. The skip
// tables must be prepared forward for the *_first scans and backward for the
// *_last ones; the wide scans do not read them.
int scan_first(const ScanPattern& p, const char* buf, int lo, int hi);
// The last such start, or -1.
int scan_last(const ScanPattern& p, const char* buf, int lo, int hi);

// The two ways, for the tests that hold them to the same answers.
int skip_scan_first(const ScanPattern& p, const char* buf, int lo, int hi);
int skip_scan_last(const ScanPattern& p, const char* buf, int lo, int hi);
int wide_scan_first(const ScanPattern& p, const char* buf, int lo, int hi);
int wide_scan_last(const ScanPattern& p, const char* buf, int lo, int hi);

}  // namespace nib
