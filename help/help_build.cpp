// Builds the editor's help file from its readable source: one text file per
// page, named after its number ("07-dos-command.txt"), joined in page order
// by form feeds. In the source a cross-reference is written {N text}: the
// brace, the page number, a space and the text, then the closing brace,
// which become 0x10, the number, the space, the text and 0x11, so that a
// reference takes the same columns in the source as on the screen. A brace
// not followed by a digit is an ordinary character.
//
// Every page is checked to fit the viewer: at most 2047 bytes (so that its
// form feed falls within the 2048 bytes the viewer scans), at most 23 lines
// after the hidden first one (the text window of a 25-row screen), 80
// columns, no tab, no control byte, and references to the pages 0-29 only.
//
// usage: help_build output.hlp page-file...      exit status 0, or 1 after a message
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

constexpr int kPages = 30;
constexpr std::size_t kMaxPageBytes = 2047;
constexpr int kMaxShownLines = 23;
constexpr int kColumns = 80;

int fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "help_build: %s: %s\n", where.c_str(), what.c_str());
  return 1;
}

// The page's bytes from its source; "" and *error set when the source is not valid.
std::string convert(const std::string& source, std::string* error) {
  std::string out;
  bool open = false;
  int line = 1, col = 0, shown_lines = 0;
  auto at = [&] { return "line " + std::to_string(line); };
  for (std::size_t i = 0; i < source.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(source[i]);
    if (c == '{' && !open && i + 1 < source.size() && source[i + 1] >= '0' && source[i + 1] <= '9') {
      std::size_t j = i + 1;
      int target = 0;
      while (j < source.size() && source[j] >= '0' && source[j] <= '9') target = target * 10 + (source[j++] - '0');
      if (target >= kPages) return *error = at() + ": a reference to page " + std::to_string(target), "";
      if (j >= source.size() || source[j] != ' ') return *error = at() + ": a reference's number needs a space after it", "";
      out += '\x10';
      out.append(source, i + 1, j - i - 1);
      col += static_cast<int>(j - i);
      i = j - 1;
      open = true;
      continue;
    }
    if (c == '}' && open) {
      out += '\x11';
      open = false;
      ++col;
      continue;
    }
    if (c == '\n') {
      if (open) return *error = at() + ": a reference runs past its line", "";
      if (line > 1) ++shown_lines;
      ++line;
      col = 0;
      out += '\n';
      continue;
    }
    if (c < 0x20 || c == 0x7F) return *error = at() + ": a control character (tabs are not allowed)", "";
    // A UTF-8 sequence is one column; the file keeps it as written.
    if ((c & 0xC0) != 0x80) ++col;
    if (col > kColumns) return *error = at() + ": longer than 80 columns", "";
    out += static_cast<char>(c);
  }
  if (open) return *error = "the last reference is not closed", "";
  if (!source.empty() && source.back() != '\n') ++shown_lines;
  if (shown_lines > kMaxShownLines) return *error = std::to_string(shown_lines) + " lines shown, more than 23", "";
  if (out.size() > kMaxPageBytes) return *error = std::to_string(out.size()) + " bytes, more than 2047", "";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage", "help_build output.hlp page-file...");
  std::map<int, std::string> pages;
  for (int a = 2; a < argc; ++a) {
    const std::filesystem::path path = argv[a];
    const std::string name = path.filename().string();
    if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-') {
      return fail(name, "a page's file is named NN-topic.txt");
    }
    const int number = (name[0] - '0') * 10 + (name[1] - '0');
    if (number >= kPages) return fail(name, "pages are numbered 00 to 29");
    if (pages.count(number) != 0) return fail(name, "a second file for page " + std::to_string(number));
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(name, "cannot be read");
    const std::string source((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    const std::string page = convert(source, &error);
    if (!error.empty()) return fail(name, error);
    if (page.empty()) return fail(name, "an empty page");
    pages[number] = page;
  }
  std::string file;
  for (int k = 0; k < kPages; ++k) {
    if (pages.count(k) == 0) return fail("pages", "page " + std::to_string(k) + " is missing");
    if (k > 0) file += '\f';
    file += pages[k];
  }
  const std::string out = argv[1];
  const std::string tmp = out + ".new";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << file;
    o.close();
    if (!o) return fail(tmp, "cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(tmp, out, ec);
  if (ec) return fail(out, ec.message());
  return 0;
}
