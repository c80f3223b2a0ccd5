// The help file as the build makes it: where the default help path finds
// it, its 30 pages as the viewer's index cuts them, each fitting the viewer
// and the text window, every page a command or a menu item names there,
// every reference leading to a page, and every command of the dispatch
// table mentioned on its page by its key (or its menu label).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/settings.h"
#include "nib/config/help_page.h"
#include "nib/menus/key_names.h"
#include "nib/menus/menu_items.h"
#include "nib/platform/dos.h"

namespace nib {
namespace {

constexpr int kShownRows = 23;  // the text window of a 25-row screen
constexpr int kPickListPage = 15;

std::string file_bytes() {
  std::ifstream in(NIB_HELP_FILE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int read_string(void* context, long offset, std::uint8_t* buf, int n) {
  const std::string& s = *static_cast<const std::string*>(context);
  if (offset < 0 || offset >= static_cast<long>(s.size())) return 0;
  const int got = static_cast<int>(std::min<long>(n, static_cast<long>(s.size()) - offset));
  std::memcpy(buf, s.data() + offset, static_cast<std::size_t>(got));
  return got;
}

// The pages as the viewer reads them (raw bytes, before the parse).
std::vector<std::string> viewer_pages(const std::string& file) {
  HelpIndex index;
  help_index_to(index, kHelpPages - 1, read_string, const_cast<std::string*>(&file));
  std::vector<std::string> pages;
  std::vector<std::uint8_t> buf(kHelpPageBytes + 1);
  for (int k = 0; k < kHelpPages; ++k) {
    const int n = help_read_page(index, k, read_string, const_cast<std::string*>(&file), buf.data());
    pages.emplace_back(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n));
  }
  return pages;
}

// The page as the screen shows it, from its second line on.
std::string shown(std::string page) {
  std::vector<std::uint8_t> buf(page.begin(), page.end());
  buf.push_back(0);
  HelpPage parsed;
  help_parse(buf.data(), static_cast<int>(page.size()), 0, parsed);
  const std::string text(buf.begin(), buf.end() - 1);
  return text.substr(text.find('\n') + 1);
}

TEST(HelpFile, TheDefaultHelpPathFindsTheBuiltFile) {
  dos_init();
  const char* host = dos_host_path(kDefaultSettings.help_path);
  ASSERT_NE(host, nullptr) << kDefaultSettings.help_path;
  EXPECT_TRUE(std::filesystem::equivalent(host, NIB_HELP_FILE)) << host;
}

TEST(HelpFile, ThirtyPagesThatFitTheViewerAndTheWindow) {
  const std::string file = file_bytes();
  ASSERT_FALSE(file.empty());
  // The form feeds cut the pages; the viewer's index cuts them the same.
  std::vector<std::string> split;
  for (std::size_t start = 0;;) {
    const std::size_t ff = file.find('\f', start);
    split.push_back(file.substr(start, ff == std::string::npos ? std::string::npos : ff - start));
    if (ff == std::string::npos) break;
    start = ff + 1;
  }
  ASSERT_EQ(split.size(), static_cast<std::size_t>(kHelpPages));
  EXPECT_EQ(viewer_pages(file), split);
  for (int k = 0; k < kHelpPages; ++k) {
    SCOPED_TRACE("page " + std::to_string(k));
    const std::string& page = split[static_cast<std::size_t>(k)];
    EXPECT_LE(page.size(), static_cast<std::size_t>(kHelpPageBytes));
    const std::string text = shown(page);
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), kShownRows);
    std::size_t line_start = 0;
    for (std::size_t nl; (nl = text.find('\n', line_start)) != std::string::npos; line_start = nl + 1) {
      EXPECT_LE(nl - line_start, 80u) << text.substr(line_start, nl - line_start);
    }
  }
}

TEST(HelpFile, EveryNamedPageExistsAndEveryReferenceLeadsToOne) {
  const std::vector<std::string> pages = viewer_pages(file_bytes());
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(kHelpPages));
  std::set<int> named{kPickListPage};
  for (int code = 0; code < kCommandCount; ++code) named.insert(command_help_page(code));
  for (int m = 1; m <= 16; ++m) {
    for (const MenuItem& item : menu_items(m)) {
      if (item.code > 0) named.insert(command_help_page(item.code));
    }
  }
  for (int page : named) {
    ASSERT_LT(page, kHelpPages);
    EXPECT_FALSE(shown(pages[static_cast<std::size_t>(page)]).empty()) << "page " << page;
  }
  for (int k = 0; k < kHelpPages; ++k) {
    std::string page = pages[static_cast<std::size_t>(k)];
    std::vector<std::uint8_t> buf(page.begin(), page.end());
    buf.push_back(0);
    HelpPage parsed;
    help_parse(buf.data(), static_cast<int>(page.size()), 0, parsed);
    if (k != 0) {
      EXPECT_GT(parsed.link_count, 0) << "page " << k << " leads nowhere";
    }
    for (int r = 0; r < parsed.link_count; ++r) {
      const HelpLink& link = parsed.links[static_cast<std::size_t>(r)];
      const std::string text(reinterpret_cast<const char*>(link.text), static_cast<std::size_t>(link.length));
      SCOPED_TRACE("page " + std::to_string(k) + " reference " + text);
      EXPECT_GT(link.length, 0);
      ASSERT_LT(link.target, kHelpPages);
      EXPECT_NE(link.target, k);
      EXPECT_FALSE(shown(pages[static_cast<std::size_t>(link.target)]).empty());
    }
  }
}

// What names a command on its page: its first key as the menus name it;
// without one its longest menu label; the few with neither (or only a
// digit) are named as the page describes them.
const std::map<int, std::string> kNamedAs = [] {
  std::map<int, std::string> m{{CMD_NEWLINE_ALT, "the second Enter command"}, {CMD_MARK_PLACE_9, "Ctrl K 1-9"}};
  for (int c = CMD_MARK_PLACE_1; c <= CMD_MARK_PLACE_8; ++c) m[c] = "Ctrl K 1-9";
  for (int c = CMD_MARK_GOTO_1; c <= CMD_MARK_GOTO_9; ++c) m[c] = "Ctrl Q 1-9";
  return m;
}();

TEST(HelpFile, EveryCommandIsMentionedOnItsPage) {
  settings = kDefaultSettings;
  const std::vector<std::string> pages = viewer_pages(file_bytes());
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(kHelpPages));
  for (int code = 1; code < kCommandCount; ++code) {
    if (!command_assigned(code)) continue;
    std::string name;
    if (auto it = kNamedAs.find(code); it != kNamedAs.end()) {
      name = it->second;
    } else if (const char* key = key_name_of_command(code)) {
      name = key;
    } else {
      for (int m = 1; m <= 16; ++m) {
        for (const MenuItem& item : menu_items(m)) {
          if (item.code == code && std::strlen(item.name) > name.size()) name = item.name;
        }
      }
    }
    const int page = command_help_page(code);
    SCOPED_TRACE(std::string(command_name(code)) + " on page " + std::to_string(page));
    ASSERT_GE(name.size(), 2u) << "nothing names it";
    EXPECT_NE(shown(pages[static_cast<std::size_t>(page)]).find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace nib
