// Line ends converted a block at a time. The fast ways (processors with
// AVX2) find the bytes of interest with compares and move the others with
// byte shuffles whose controls come from tables, one entry per 8-bit mask.
//
// Stripping loads 32 bytes and gathers the bytes to keep of each 8-byte
// quarter to its front; the four 8-byte stores never reach beyond the 32
// bytes just loaded, so working in place is safe.
//
// Expanding takes 8 bytes at a time and spreads them over 8 to 16 bytes, a
// zero left where a CR goes, and puts the CRs in; each 16-byte store may
// write past what it keeps, which the next store covers again.
#include "nib/files/line_ends.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NIB_LINE_END_SHUFFLE 1
#endif

namespace nib {

std::size_t strip_line_ends_plain(char* p, std::size_t n, std::int32_t* lines, bool keep_cr) {
  const char cr = keep_cr ? '\0' : '\r';  // the other byte dropped besides NUL
  std::size_t kept = 0;
  std::int32_t lf = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p[i];
    p[kept] = c;
    kept += (c != cr) & (c != '\0');
    lf += c == '\n';
  }
  *lines = lf;
  return kept;
}

std::size_t count_crs_plain(const char* p, std::size_t n, std::size_t* lone) {
  std::size_t crs = 0, alone = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != '\r') continue;
    ++crs;
    alone += i + 1 < n && p[i + 1] != '\n';
  }
  *lone = alone;
  return crs;
}

std::size_t expand_line_ends_plain(const char* src, std::size_t n, char* dst, std::size_t* taken) {
  char* w = dst;
  std::size_t i = 0;
  for (; i < n && src[i] != '\0'; ++i) {
    if (src[i] == '\n') *w++ = '\r';
    *w++ = src[i];
  }
  *taken = i;
  return static_cast<std::size_t>(w - dst);
}

#ifdef NIB_LINE_END_SHUFFLE

namespace {

// For each mask of the bytes to keep in an 8-byte quarter: the shuffle that
// gathers them to the front of the quarter (0x80 for the zero bytes after
// them), and how many there are.
struct PackTable {
  std::array<std::uint64_t, 256> shuffle;  // by mask: the source byte of each of the 8 places
  std::array<std::uint8_t, 256> count;     // by mask: the bytes kept
};

constexpr PackTable make_pack_table() {
  PackTable t{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    std::uint64_t shuffle = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (mask >> bit & 1) shuffle |= static_cast<std::uint64_t>(bit) << (8 * n++);
    }
    for (int j = n; j < 8; ++j) shuffle |= std::uint64_t{0x80} << (8 * j);
    t.shuffle[mask] = shuffle;
    t.count[mask] = static_cast<std::uint8_t>(n);
  }
  return t;
}

alignas(64) constexpr PackTable kPack = make_pack_table();

// For each mask of the LFs in an 8-byte group: the shuffle that spreads the
// group over 8 + LFs bytes with a zero before every LF, the CRs to put into
// those zeros, and the bytes it comes to.
struct SpreadTable {
  std::array<std::array<std::uint8_t, 16>, 256> shuffle;  // by mask: the source byte of each place (0x80: zero)
  std::array<std::array<std::uint8_t, 16>, 256> crs;      // by mask: CR where one goes, else 0
  std::array<std::uint8_t, 256> count;                    // by mask: the bytes the group comes to
};

constexpr SpreadTable make_spread_table() {
  SpreadTable t{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (mask >> bit & 1) {
        t.shuffle[mask][n] = 0x80;
        t.crs[mask][n++] = '\r';
      }
      t.shuffle[mask][n++] = static_cast<std::uint8_t>(bit);
    }
    for (int j = n; j < 16; ++j) t.shuffle[mask][j] = 0x80;
    t.count[mask] = static_cast<std::uint8_t>(n);
  }
  return t;
}

alignas(64) constexpr SpreadTable kSpread = make_spread_table();

#define NIB_AVX2 __attribute__((target("avx2")))

// The LFs counted per byte lane, added up.
NIB_AVX2 std::int64_t lane_sum(__m256i lanes) {
  const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
  return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
         _mm256_extract_epi64(sums, 3);
}

// Stores the 8 bytes of a packed quarter and moves past the ones kept.
NIB_AVX2 char* put_quarter(char* w, __m128i quarter, unsigned mask) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(w), quarter);
  return w + kPack.count[mask];
}

// 32 bytes at a time: the byte shuffle works within each 16-byte lane, so
// the quarters of the upper half of a lane take their indices plus 8.
NIB_AVX2 std::size_t strip_shuffle(char* p, std::size_t n, std::int32_t* lines, bool keep_cr) {
  const __m256i cr = _mm256_set1_epi8(keep_cr ? '\0' : '\r'), lf = _mm256_set1_epi8('\n'),
                zero = _mm256_setzero_si256();
  const __m256i upper_quarters = _mm256_set_epi64x(0x0808080808080808LL, 0, 0x0808080808080808LL, 0);
  char* w = p;
  const char* r = p;
  const char* const end = p + n;
  __m256i lf_lanes = zero;  // LFs per byte lane, summed every 255 rounds at the latest
  int lane_rounds = 0;
  std::int64_t lf_total = 0;
  for (; end - r >= 32; r += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r));
    lf_lanes = _mm256_sub_epi8(lf_lanes, _mm256_cmpeq_epi8(v, lf));
    const __m256i drop = _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, zero));
    const unsigned keep = ~static_cast<unsigned>(_mm256_movemask_epi8(drop));
    const unsigned q0 = keep & 0xFFu, q1 = keep >> 8 & 0xFFu, q2 = keep >> 16 & 0xFFu, q3 = keep >> 24;
    const __m256i control = _mm256_or_si256(
        _mm256_set_epi64x(static_cast<long long>(kPack.shuffle[q3]), static_cast<long long>(kPack.shuffle[q2]),
                          static_cast<long long>(kPack.shuffle[q1]), static_cast<long long>(kPack.shuffle[q0])),
        upper_quarters);
    const __m256i packed = _mm256_shuffle_epi8(v, control);
    // Each store ends within the 32 bytes just loaded, so in place is safe.
    const __m128i low = _mm256_castsi256_si128(packed), high = _mm256_extracti128_si256(packed, 1);
    w = put_quarter(w, low, q0);
    w = put_quarter(w, _mm_unpackhi_epi64(low, low), q1);
    w = put_quarter(w, high, q2);
    w = put_quarter(w, _mm_unpackhi_epi64(high, high), q3);
    if (++lane_rounds == 255) {
      lf_total += lane_sum(lf_lanes);
      lf_lanes = zero;
      lane_rounds = 0;
    }
  }
  lf_total += lane_sum(lf_lanes);
  std::int32_t tail_lines = 0;
  const std::size_t tail =
      strip_line_ends_plain(const_cast<char*>(r), static_cast<std::size_t>(end - r), &tail_lines, keep_cr);
  std::memmove(w, r, tail);
  *lines = static_cast<std::int32_t>(lf_total) + tail_lines;
  return static_cast<std::size_t>(w - p) + tail;
}

// Spreads one 8-byte group (the low half of `group`) with its LF mask.
NIB_AVX2 char* spread_group(char* w, __m128i group, unsigned mask) {
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kSpread.shuffle[mask].data()));
  const __m128i crs = _mm_load_si128(reinterpret_cast<const __m128i*>(kSpread.crs[mask].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_or_si128(_mm_shuffle_epi8(group, shuffle), crs));
  return w + kSpread.count[mask];
}

// 16 bytes at a time up to the 16 that hold a NUL; those and the rest go
// the plain way, which stops at the NUL.
NIB_AVX2 std::size_t expand_shuffle(const char* src, std::size_t n, char* dst, std::size_t* taken) {
  const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  char* w = dst;
  const char* r = src;
  const char* const end = src + n;
  for (; end - r >= 16; r += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) != 0) break;
    const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    w = spread_group(w, v, lfs & 0xFFu);
    w = spread_group(w, _mm_srli_si128(v, 8), lfs >> 8);
  }
  std::size_t tail = 0;
  w += expand_line_ends_plain(r, static_cast<std::size_t>(end - r), w, &tail);
  *taken = static_cast<std::size_t>(r - src) + tail;
  return static_cast<std::size_t>(w - dst);
}

// 32 bytes at a time, each compared with the byte after it for the LF; the
// last 32 bytes go the plain way, so every load stays within the n bytes.
NIB_AVX2 std::size_t count_crs_wide(const char* p, std::size_t n, std::size_t* lone) {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  std::size_t crs = 0, alone = 0;
  const char* r = p;
  for (; p + n - r > 32; r += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r));
    const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + 1));
    const unsigned crs_here = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr)));
    const unsigned lf_after = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(after, lf)));
    crs += static_cast<std::size_t>(__builtin_popcount(crs_here));
    alone += static_cast<std::size_t>(__builtin_popcount(crs_here & ~lf_after));
  }
  std::size_t tail_lone = 0;
  crs += count_crs_plain(r, static_cast<std::size_t>(p + n - r), &tail_lone);
  *lone = alone + tail_lone;
  return crs;
}

const bool have_shuffle = __builtin_cpu_supports("avx2");

}  // namespace

std::size_t strip_line_ends(char* p, std::size_t n, std::int32_t* lines, bool keep_cr) {
  return have_shuffle ? strip_shuffle(p, n, lines, keep_cr) : strip_line_ends_plain(p, n, lines, keep_cr);
}

std::size_t expand_line_ends(const char* src, std::size_t n, char* dst, std::size_t* taken) {
  return have_shuffle ? expand_shuffle(src, n, dst, taken) : expand_line_ends_plain(src, n, dst, taken);
}

std::size_t count_crs(const char* p, std::size_t n, std::size_t* lone) {
  return have_shuffle ? count_crs_wide(p, n, lone) : count_crs_plain(p, n, lone);
}

#else

std::size_t strip_line_ends(char* p, std::size_t n, std::int32_t* lines, bool keep_cr) {
  return strip_line_ends_plain(p, n, lines, keep_cr);
}

std::size_t expand_line_ends(const char* src, std::size_t n, char* dst, std::size_t* taken) {
  return expand_line_ends_plain(src, n, dst, taken);
}

std::size_t count_crs(const char* p, std::size_t n, std::size_t* lone) { return count_crs_plain(p, n, lone); }

#endif

}  // namespace nib
