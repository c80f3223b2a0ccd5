// The block conversions of line ends: the fast ways against the plain byte
// walks, on random blocks dense and sparse in CR, LF and NUL, of every
// length around the widths the fast ways work in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "nib/files/line_ends.h"

namespace nib {
namespace {

// Draws each byte as one of kSpecial with a chance of special_percent in 100, otherwise as any
// value from 1 to 255. Ordinary bytes can therefore still be CR or LF by chance, but never NUL, so
// density 0 gives blocks without a NUL and density 100 gives nothing but CR, LF and NUL.
std::string random_block(std::mt19937& rng, std::size_t n, int special_percent) {
  static const char kSpecial[] = {'\r', '\n', '\0', '\r', '\n'};
  std::uniform_int_distribution<int> percent(0, 99), byte(1, 255), pick(0, 4);
  std::string s(n, ' ');
  for (char& c : s) c = percent(rng) < special_percent ? kSpecial[pick(rng)] : static_cast<char>(byte(rng));
  return s;
}

TEST(LineEnds, FastWaysGiveWhatThePlainWalksGive) {
  // The fixed seed gives the same blocks on every run, so a failure can be repeated.
  std::mt19937 rng(99);
  for (int density : {0, 2, 30, 100}) {
    // Every length from 0 to 80, then steps of 157: 237, 394 and on to 1964.
    for (std::size_t n = 0; n <= 2048; n += (n < 80 ? 1 : 157)) {
      SCOPED_TRACE("density " + std::to_string(density) + ", " + std::to_string(n) + " bytes");
      const std::string block = random_block(rng, n, density);

      for (const bool keep_cr : {false, true}) {
        // The strip works in place, so each way needs its own copy.
        std::string fast = block, plain = block;
        std::int32_t fast_lines = -1, plain_lines = -1;
        const std::size_t fast_kept = strip_line_ends(fast.data(), n, &fast_lines, keep_cr);
        const std::size_t plain_kept = strip_line_ends_plain(plain.data(), n, &plain_lines, keep_cr);
        ASSERT_EQ(fast_kept, plain_kept);
        // Only the kept bytes are compared; what lies after them is left over from the conversion.
        ASSERT_EQ(fast.substr(0, fast_kept), plain.substr(0, plain_kept));
        ASSERT_EQ(fast_lines, plain_lines);
        ASSERT_EQ(plain.substr(0, plain_kept).find_first_of(keep_cr ? std::string(1, '\0') : std::string("\r\0", 2)),
                  std::string::npos);
      }

      std::size_t fast_lone = 0, plain_lone = 0;
      ASSERT_EQ(count_crs(block.data(), n, &fast_lone), count_crs_plain(block.data(), n, &plain_lone));
      ASSERT_EQ(fast_lone, plain_lone);

      // An LF grows to CR LF, so a block of n LFs needs 2n bytes; the one extra '#' shows a write
      // beyond that.
      std::string fast_out(2 * n + 1, '#'), plain_out(2 * n + 1, '#');
      std::size_t fast_taken = 0, plain_taken = 0;
      const std::size_t fast_size = expand_line_ends(block.data(), n, fast_out.data(), &fast_taken);
      const std::size_t plain_size = expand_line_ends_plain(block.data(), n, plain_out.data(), &plain_taken);
      ASSERT_EQ(fast_size, plain_size);
      ASSERT_EQ(fast_out.substr(0, fast_size), plain_out.substr(0, plain_size));
      ASSERT_EQ(fast_taken, plain_taken);
      // Without a NUL, find gives npos and min turns it into n: the whole block is taken.
      ASSERT_EQ(plain_taken, std::min(block.find('\0'), n));
      ASSERT_EQ(fast_out[2 * n], '#');  // nothing written past the room given
    }
  }
}

TEST(LineEnds, PlainWalksConvertAsTheFilesNeed) {
  // The length is given because the literal holds a NUL, which would otherwise end the string
  // after "c".
  std::string text("a\r\nb\rc\0d\n", 9);
  std::int32_t lines = 0;
  EXPECT_EQ(text.substr(0, strip_line_ends_plain(text.data(), text.size(), &lines)), "a\nbcd\n");
  EXPECT_EQ(lines, 2);
  // Built afresh, as the first strip has overwritten it.
  text = std::string("a\r\nb\rc\0d\n", 9);
  EXPECT_EQ(text.substr(0, strip_line_ends_plain(text.data(), text.size(), &lines, true)), "a\r\nb\rcd\n");
  std::size_t lone = 0;
  // Of the five CRs the first belongs to a CR LF, and the three before "x" are lone.
  EXPECT_EQ(count_crs_plain("\r\n\r\r\rx\r", 7, &lone), 5u);
  EXPECT_EQ(lone, 3u);  // the last one waits for what follows
  char out[16];
  std::size_t taken = 0;
  EXPECT_EQ(std::string(out, expand_line_ends_plain("x\n\ny", 4, out, &taken)), "x\r\n\r\ny");
  // Counts the bytes read, not the six written.
  EXPECT_EQ(taken, 4u);
  EXPECT_EQ(std::string(out, expand_line_ends_plain("a\nb\0c\n", 6, out, &taken)), "a\r\nb");  // the text ends at a NUL
  EXPECT_EQ(taken, 3u);
}

}  // namespace
}  // namespace nib
