// Line ends between disk and memory, for whole blocks: dropping the bytes
// the text in memory never holds (CR and NUL) from a block just read, and
// putting a CR before every LF of a block about to be written. Every block
// of every file goes through here, so both are written for speed: 32 or 16
// bytes at a time where the processor allows, else a plain byte walk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nib {

// Moves the n bytes at p down over every CR and NUL among them (over the
// NULs only with keep_cr: a Unix file's CRs are its text). The bytes kept
// (at the start of p; the bytes after them up to n are left as they are);
// *lines is set to the number of LFs among them.
std::size_t strip_line_ends(char* p, std::size_t n, std::int32_t* lines, bool keep_cr = false);

// Copies the n bytes at src to dst with a CR before every LF, up to the
// first NUL among them (text ends there); dst has room for 2 * n bytes. The
// bytes written; *taken is set to the bytes of src copied (n without a NUL).
std::size_t expand_line_ends(const char* src, std::size_t n, char* dst, std::size_t* taken);

// The CRs among the n bytes at p; *lone is set to the number of them that a
// byte other than LF follows (a CR in the last byte counts as neither lone
// nor paired: what follows it is not here).
std::size_t count_crs(const char* p, std::size_t n, std::size_t* lone);

// The same three by a plain byte walk (what they fall back to); for the
// tests that compare the ways.
std::size_t count_crs_plain(const char* p, std::size_t n, std::size_t* lone);
std::size_t strip_line_ends_plain(char* p, std::size_t n, std::int32_t* lines, bool keep_cr = false);
std::size_t expand_line_ends_plain(const char* src, std::size_t n, char* dst, std::size_t* taken);

}  // namespace nib
