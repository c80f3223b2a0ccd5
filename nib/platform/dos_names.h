// DOS names for host directory entries: 8.3 names, short aliases BASE~N.EXT
// and DOS wildcard matching. Pure functions over names; no host access.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nib {

struct DosDirEntry {
  std::string host;  // the entry's host name
  std::string dos;   // its DOS name, upper case ("MAIN.CPP", "VERYLO~1.TEX")
  bool is_dir;       // a directory
};

std::string dos_upper(std::string_view s);     // ASCII letters upper-cased
bool dos_name_char(unsigned char c);           // may stand in an 8.3 name
bool dos_valid_83(std::string_view name);      // a valid 8.3 name, in any case

// Gives every entry its DOS name and sorts the entries in host order (byte
// order of the host names): the upper-cased name when it is a valid 8.3 name
// and no other entry has the same name ignoring case; otherwise an alias
// BASE~N.EXT, N counting up in host order among the entries with the same
// BASE and EXT and never giving a name another entry already has.
void dos_assign_names(std::vector<DosDirEntry>* entries);

// Whether the entry `host` competes for the DOS names with a '~' that start
// with `first` and have the extension `ext` ("" for none): its alias would
// be one of them, and so would its 8.3 name, which begins and ends as its
// alias. dos_assign_names gives the entries for which this holds, named
// among themselves, the names the whole directory gives them, as no other
// entry can take such a name (an alias keeps its first character while
// fewer than a million entries compete).
bool dos_alias_rival(std::string_view host, char first, std::string_view ext);
// The first character and the extension of the aliases of host name `host`.
void dos_alias_class(std::string_view host, char* first, std::string* ext);

// The alias BASE~N.EXT of host name `host` (from ~10 on the base is cut to
// five characters, so the name stays eight).
std::string dos_alias(std::string_view host, int n);

// The DOS name a new entry `host` gets beside `entries`: the one
// dos_assign_names would give it once it exists, unless an entry has that
// name now or `spoken_for` says it is handed out already; then the first
// alias BASE~N.EXT that is free in both ways.
std::string dos_name_for_new(const std::vector<DosDirEntry>& entries, std::string_view host,
                             const std::function<bool(const std::string&)>& spoken_for);

// The entry a DOS name component names (compared ignoring case); failing
// that, an entry whose host name is exactly `name`. Null when none.
const DosDirEntry* dos_find_entry(const std::vector<DosDirEntry>& entries, std::string_view name);

// DOS wildcard match of one name component, 8.3 rules: pattern and name are
// split into an 8-character name and 3-character extension, '*' fills the
// rest of its field with '?', '?' matches any character or the padding, and
// letters compare ignoring case. So "*.C" matches every name whose extension
// is C, "*.*" every name, and "*" only names without an extension.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);
// The non-empty items of a `sep`-separated list ("a;;b" -> "a", "b").
std::vector<std::string> split_list(std::string_view list, char sep);

}  // namespace nib
