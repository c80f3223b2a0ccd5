// The help file's format, as the viewer reads it: pages separated by form
// feeds (a page longer than 2048 bytes ends after 2048 of them), found
// lazily through an index of page starts, and each page parsed into the text
// shown and its cross-references. Nothing here touches the screen or the
// disk: the index reads through a callback, and the parse works on a buffer
// it is given, so both are safe on any bytes (the help file is outside
// input).
//
// A cross-reference is 0x10, the decimal number of the target page,
// optionally spaces, the reference text and 0x11. On the screen 0x10, each
// digit and each space before the text are spaces, the text is shown as it
// is and 0x11 is a space: a reference takes the same columns as in the file.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

constexpr int kHelpPages = 30;           // pages 0 to 29 can be shown
constexpr int kHelpPageBytes = 2048;     // the longest page; the buffer holds one more (the NUL)
constexpr int kHelpLinks = 60;           // references kept per page; beyond, the last entry is reused
constexpr std::uint8_t kHelpFormFeed = 0x0C;
constexpr std::uint8_t kHelpLinkOpen = 0x10;
constexpr std::uint8_t kHelpLinkClose = 0x11;

// Where pages start in the file. Entry k is page k's start, entry k + 1 its
// end (one past its form feed, when it has one). Entries 0..known-1 are
// known; entry 0 is always 0. 16 bits are enough: 30 pages of at most 2048
// bytes and a form feed end below 64 KB, and nothing past page 29 is looked at.
struct HelpIndex {
  std::array<std::uint16_t, kHelpPages + 1> page_start{};  // file offsets
  int known = 1;                                           // entries known, 1 to 31
};
static_assert(kHelpPages * (kHelpPageBytes + 1) < 0x10000, "page starts fit 16 bits");

// Reads up to n bytes at file offset `offset` into buf: the count read (0 at
// the end or on a failed read).
using HelpReadAt = int (*)(void* context, long offset, std::uint8_t* buf, int n);

// Makes sure the end of page `page` (0..29) is known, reading forward from
// the last known start: every form feed sets the next start after it; a
// stretch of 2048 bytes without one ends its page there; where nothing more
// can be read every remaining page starts (and ends) at the end.
void help_index_to(HelpIndex& index, int page, HelpReadAt read_at, void* context);

// Reads page `page` (0..29, its end known) into buf, which holds
// kHelpPageBytes + 1 bytes: the bytes between its start and the next page's,
// without the form feed that ends it. The length read, at most
// kHelpPageBytes; 0 for an empty page, an unknown one or a failed read.
int help_read_page(const HelpIndex& index, int page, HelpReadAt read_at, void* context, std::uint8_t* buf);

// One cross-reference of a parsed page.
struct HelpLink {
  int col;           // screen column of the reference text's first character
  int row;           // row within the page counted from the parse's first row, the
                     // hidden first line included (the text is drawn at row - 1)
  int length;        // characters of the reference text
  int target;        // page to follow (any number the file wrote, capped; outside 0-29 means page 0)
  const std::uint8_t* text;  // the reference text, inside the page buffer
};

// A parsed page: the references in page order. The text itself is the
// buffer given to help_parse, rewritten in place (each byte of the file
// becomes one byte of the text) and ended with a NUL.
struct HelpPage {
  std::array<HelpLink, kHelpLinks> links{};
  int link_count = 0;  // entries of links in use, at most kHelpLinks
};

// Parses the `length` bytes of buf (buf holds length + 1 bytes) into the
// text shown, in place, and the references; rows count from `first_row`.
// buf[length] becomes the NUL. Any bytes, any numbers, never outside buf.
void help_parse(std::uint8_t* buf, int length, int first_row, HelpPage& page);

}  // namespace nib
