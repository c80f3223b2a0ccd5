/*
 * Turns host file names into 8.3 names and looks names up among entries so named. The validity
 * test decides whether a name may stand upper-cased. Names that fail it, or clash ignoring case,
 * go through one splitting step into base and extension, from which numbered aliases are built.
 * Naming a directory, naming a file still to be made and testing for rivals share that step, so
 * their answers agree. Nothing is kept between calls: lookups rely on the DOS names already filled
 * into the entries passed in.
 */
#include "nib/platform/dos_names.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "nib/platform/ascii.h"

namespace nib {

namespace {

// Holds '~', so a generated alias is itself a valid 8.3 name, but no dot, which makes a second dot
// invalid.
constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";

// Invalid characters are skipped without counting towards `limit`: "my file" with limit 6 gives
// "MYFILE".
std::string name_chars(std::string_view s, std::size_t limit) {
  std::string out;
  for (unsigned char c : s) {
    if (out.size() == limit) break;
    if (dos_name_char(c)) out += static_cast<char>(ascii_upper(c));
  }
  return out;
}

// The BASE and EXT an alias is made of: leading dots dropped, the base before
// the last dot (the first six valid characters), the extension after it
// (the first three).
void alias_parts(std::string_view host, std::string* base, std::string* ext) {
  while (!host.empty() && host.front() == '.') host.remove_prefix(1);
  // The last dot splits here, while dos_valid_83 splits at the first: "my.long.name.text" gives
  // MYLONG and TEX.
  std::size_t dot = host.rfind('.');
  std::string_view b = dot == std::string_view::npos ? host : host.substr(0, dot);
  std::string_view e = dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
  *base = name_chars(b, 6);
  if (base->empty()) *base = "_";  // a name of no valid characters at all
  *ext = name_chars(e, 3);
}

// A pattern or name component as the 11 characters of an FCB name field.
std::array<char, 11> fcb_form(std::string_view s, bool pattern) {
  std::array<char, 11> f;
  f.fill(' ');
  std::size_t dot = s.rfind('.');
  // Without this the dots of "." and ".." would be taken as separators and lost from the name
  // field.
  if (s == "." || s == "..") dot = std::string_view::npos;
  std::string_view part[2] = {dot == std::string_view::npos ? s : s.substr(0, dot),
                              dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1)};
  const int start[2] = {0, 8}, width[2] = {8, 3};
  for (int p = 0; p < 2; ++p) {
    int n = 0;
    for (char c : part[p]) {
      if (n == width[p]) break;
      if (pattern && c == '*') {
        while (n < width[p]) f[start[p] + n++] = '?';
        break;
      }
      f[start[p] + n++] = ascii_upper(c);
    }
  }
  return f;
}

}  // namespace

std::string dos_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

bool dos_name_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && kPunctuation.find(static_cast<char>(c)) != std::string_view::npos);
}

bool dos_valid_83(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;  // "NAME." is not "NAME"
  for (unsigned char c : base)
    if (!dos_name_char(c)) return false;
  for (unsigned char c : ext)
    if (!dos_name_char(c)) return false;  // a second dot fails here too
  return true;
}

void dos_assign_names(std::vector<DosDirEntry>* entries) {
  std::vector<DosDirEntry>& list = *entries;
  // Sorting first makes the numbers depend on the names alone, not on the order the directory was
  // read in.
  std::sort(list.begin(), list.end(),
            [](const DosDirEntry& a, const DosDirEntry& b) { return a.host < b.host; });
  std::map<std::string, int> same_upper;  // upper-cased host name -> entries with it
  for (const DosDirEntry& e : list) ++same_upper[dos_upper(e.host)];
  std::set<std::string> taken;
  // Own names are all reserved before any alias is made, so an alias cannot take one from an entry
  // later in the order. "MAIN.C" beside "Main.c" counts two, and both are left for the alias pass.
  for (DosDirEntry& e : list) {
    std::string up = dos_upper(e.host);
    if (dos_valid_83(e.host) && same_upper[up] == 1) {
      e.dos = up;
      taken.insert(up);
    } else {
      e.dos.clear();
    }
  }
  std::map<std::string, int> next_n;  // BASE.EXT -> the next N to try
  for (DosDirEntry& e : list) {
    if (!e.dos.empty()) continue;
    std::string base, ext;
    alias_parts(e.host, &base, &ext);
    int& n = next_n[base + "." + ext];
    for (;;) {
      std::string name = dos_alias(e.host, ++n);
      // The set catches clashes the counter cannot see: a file really called VERYLO~1.TEX, or
      // bases ABCDEF and ABCDEG, which both become ABCDE~10.
      if (taken.insert(name).second) {
        e.dos = name;
        break;
      }
    }
  }
}

void dos_alias_class(std::string_view host, char* first, std::string* ext) {
  std::string base;
  alias_parts(host, &base, ext);
  *first = base[0];
}

bool dos_alias_rival(std::string_view host, char first, std::string_view ext) {
  // An 8.3 name begins and ends as its alias would: the alias alone tells.
  // Its first character is told before any string is built: most entries
  // differ there.
  std::string_view rest = host;
  while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  // Must stay in step with alias_parts, including its '_' for a base without valid characters;
  // otherwise this shortcut would reject true rivals.
  char lead = '_';
  for (unsigned char c : rest.substr(0, rest.rfind('.'))) {
    if (dos_name_char(c)) {
      lead = ascii_upper(static_cast<char>(c));
      break;
    }
  }
  if (lead != first) return false;
  char alias_first;
  std::string alias_ext;
  dos_alias_class(host, &alias_first, &alias_ext);
  return alias_first == first && alias_ext == ext;
}

std::string dos_alias(std::string_view host, int n) {
  std::string base, ext;
  alias_parts(host, &base, &ext);
  std::string tail = "~" + std::to_string(n);
  // The tail takes its room from the base: ABCDEF with 9 gives ABCDEF~9, with 10 gives ABCDE~10.
  std::string name = base.substr(0, std::min(base.size(), 8 - tail.size())) + tail;
  if (!ext.empty()) name += "." + ext;
  return name;
}

std::string dos_name_for_new(const std::vector<DosDirEntry>& entries, std::string_view host,
                             const std::function<bool(const std::string&)>& spoken_for) {
  // Collected before the trial naming below, which may shift the aliases of existing entries.
  std::set<std::string> taken;
  for (const DosDirEntry& e : entries) taken.insert(e.dos);
  auto is_free = [&](const std::string& name) { return taken.count(name) == 0 && !spoken_for(name); };
  std::vector<DosDirEntry> with = entries;
  with.push_back({std::string(host), "", false});
  dos_assign_names(&with);
  // With longname2.txt present as LONGNA~1.TXT, a new longname1.txt sorts first and is offered
  // that same name. It is not free, so the loop below gives LONGNA~2.TXT.
  for (const DosDirEntry& e : with)
    if (e.host == host && is_free(e.dos)) return e.dos;
  for (int n = 1;; ++n) {
    std::string name = dos_alias(host, n);
    if (is_free(name)) return name;
  }
}

// Two passes, so a DOS name on a later entry wins over a host name on an earlier one. The result
// points into `entries` and lasts only as long as that vector is unchanged.
const DosDirEntry* dos_find_entry(const std::vector<DosDirEntry>& entries, std::string_view name) {
  std::string up = dos_upper(name);
  for (const DosDirEntry& e : entries)
    if (e.dos == up) return &e;
  for (const DosDirEntry& e : entries)
    if (e.host == name) return &e;
  return nullptr;
}

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
  std::array<char, 11> p = fcb_form(pattern, true), n = fcb_form(name, false);
  for (int i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::vector<std::string> split_list(std::string_view list, char sep) {
  std::vector<std::string> items;
  while (!list.empty()) {
    std::size_t end = list.find(sep);
    std::string_view item = list.substr(0, end);
    if (!item.empty()) items.emplace_back(item);
    // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing off the
    // last item.
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return items;
}

}  // namespace nib
