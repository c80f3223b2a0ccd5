// The help file's page index and the page parse.
#include "nib/config/help_page.h"

#include <algorithm>

namespace nib {

namespace {

// A page's bytes and the form feed that may end it: a page of exactly 2048
// bytes is still ended by the form feed right after it.
constexpr int kScanBytes = kHelpPageBytes + 1;
constexpr int kTargetCap = 0x7FFF;  // numbers beyond this are one unknown page

}  // namespace

void help_index_to(HelpIndex& index, int page, HelpReadAt read_at, void* context) {
  if (page < 0 || page >= kHelpPages) return;
  std::uint8_t chunk[kScanBytes];
  while (index.known <= page + 1) {
    const long start = index.page_start[static_cast<std::size_t>(index.known - 1)];
    const int n = std::clamp(read_at(context, start, chunk, kScanBytes), 0, kScanBytes);
    if (n == 0) {
      // Nothing more: every further page is empty, at the end.
      while (index.known <= kHelpPages) index.page_start[static_cast<std::size_t>(index.known++)] = static_cast<std::uint16_t>(start);
      return;
    }
    const int known_before = index.known;
    for (int i = 0; i < n && index.known <= kHelpPages; ++i) {
      if (chunk[i] == kHelpFormFeed) index.page_start[static_cast<std::size_t>(index.known++)] = static_cast<std::uint16_t>(start + i + 1);
    }
    if (index.known == known_before) {
      index.page_start[static_cast<std::size_t>(index.known++)] = static_cast<std::uint16_t>(start + std::min(n, kHelpPageBytes));
    }
  }
}

int help_read_page(const HelpIndex& index, int page, HelpReadAt read_at, void* context, std::uint8_t* buf) {
  if (page < 0 || page >= kHelpPages || index.known <= page + 1) return 0;
  const long start = index.page_start[static_cast<std::size_t>(page)];
  const int span = index.page_start[static_cast<std::size_t>(page) + 1] - static_cast<int>(start);
  if (span <= 0) return 0;
  // The index never makes a page longer than its bytes and a form feed.
  const int want = std::min(span, kHelpPageBytes + 1);
  int n = std::clamp(read_at(context, start, buf, want), 0, want);
  if (n > 0 && buf[n - 1] == kHelpFormFeed) --n;
  return std::min(n, kHelpPageBytes);
}

void help_parse(std::uint8_t* buf, int length, int first_row, HelpPage& page) {
  page.link_count = 0;
  length = std::max(length, 0);
  int row = first_row, col = 0;
  HelpLink* open = nullptr;  // the reference being read
  bool in_number = false;    // its number part (digits and spaces) is being read
  int text_chars = 0;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = buf[i];
    bool number_output = false;  // a byte of the number part: a space, and the text follows it
    if (b == kHelpLinkOpen && open == nullptr) {
      open = &page.links[static_cast<std::size_t>(std::min(page.link_count, kHelpLinks - 1))];
      *open = HelpLink{col, row, 0, 0, buf + i + 1};
      in_number = true;
      text_chars = 0;
      number_output = true;
    } else if (b == kHelpLinkOpen && in_number && open->target == 0) {
      open = nullptr;  // no number yet: not a reference after all
      in_number = false;
      buf[i] = ' ';
      ++col;
      continue;
    } else if (in_number && b >= '0' && b <= '9') {
      open->target = std::min(open->target * 10 + (b - '0'), kTargetCap);
      number_output = true;
    } else if (in_number && b == ' ') {
      number_output = true;
    }
    if (number_output) {
      buf[i] = ' ';
      ++col;
      open->col = col;
      open->text = buf + i + 1;
      continue;
    }
    if (b == kHelpLinkClose && open != nullptr) {
      open->length = text_chars;
      if (page.link_count < kHelpLinks) ++page.link_count;
      open = nullptr;
      in_number = false;
      buf[i] = ' ';
      ++col;
    } else if (b == '\n') {
      ++row;
      col = 0;
    } else if (b == '\r') {
      col = 0;
    } else {
      if (open != nullptr) {
        in_number = false;
        ++text_chars;
      }
      ++col;
    }
  }
  buf[length] = '\0';
}

}  // namespace nib
