// Host names into DOS paths: command-line arguments and typed names.
#include "nib/platform/dos_host_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "nib/platform/dos_namespace.h"

namespace nib {

namespace {

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The entry whose host name is exactly `name`, or null.
const DosDirEntry* exact_host(const std::vector<DosDirEntry>& entries, const std::string& name) {
  for (const DosDirEntry& e : entries)
    if (e.host == name) return &e;
  return nullptr;
}

// The DOS name a file `name` that does not exist in `host_dir` is created
// under; the layer remembers `name` as its host spelling. A name another
// name of this run was given is never given again.
std::string name_for_new(const std::string& host_dir, const std::vector<DosDirEntry>& entries,
                         const std::string& name) {
  // A name handed out before for a file still to be made (the editor gives
  // back in lower case what it was given) keeps the spelling remembered.
  const std::string up = dos_upper(name);
  const std::string pending = ns_remembered(host_dir, up);
  if (dos_valid_83(name) && !pending.empty() && exact_host(entries, pending) == nullptr) return up;
  const std::string dos = dos_name_for_new(entries, name, [&](const std::string& candidate) {
    const std::string owner = ns_remembered(host_dir, candidate);
    return !owner.empty() && owner != name;
  });
  ns_remember(host_dir, dos, name);
  return dos;
}

// A component below a directory that does not exist: an 8.3 name stays,
// any other gets the alias it would have, so the path fails as not found
// instead of being cut at a blank into some other name.
std::string name_below_missing(const std::string& name) {
  return dos_valid_83(name) ? dos_upper(name) : dos_alias(name, 1);
}

// The DOS names of `names`, looked up one below the other from the host
// directory `dir`; `match` finds an existing entry (1, 0 none, -1 the
// directory cannot be read).
template <typename Match>
void walk(std::string dir, const std::vector<std::string>& names, Match match, std::vector<std::string>* dos) {
  bool missing = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const bool last = i + 1 == names.size();
    DosDirEntry e;
    const int found = missing ? -1 : match(dir, name, &e);
    std::vector<DosDirEntry> entries;
    if (found < 0 || (found == 0 && last && !has_wildcard(name) && !ns_list(dir, &entries))) {
      missing = true;
      dos->push_back(last && has_wildcard(name) ? name : name_below_missing(name));
      continue;
    }
    if (found == 1) {
      // The name handed out keeps naming this file should the aliases shift.
      if (last && !e.is_dir && ns_remembered(dir, e.dos).empty()) ns_remember(dir, e.dos, e.host);
      dos->push_back(e.dos);
      dir = ns_join_host(dir, e.host);
    } else if (last) {
      dos->push_back(has_wildcard(name) ? name : name_for_new(dir, entries, name));
    } else {
      missing = true;
      dos->push_back(name_below_missing(name));
    }
  }
}

std::string dos_text(char drive, const std::vector<std::string>& parts) {
  std::string out(1, drive);
  out += ":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

// `host` made absolute against the working directory, "." and ".." applied.
std::string absolute_host(const std::string& host) {
  std::string text = host;
  if (text.empty() || text[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return "";
    text = ns_join_host(cwd, text);
  }
  std::vector<std::string> parts;
  for (const std::string& p : split_list(text, '/')) {
    if (p == ".") continue;
    if (p == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(p);
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

}  // namespace

std::string dos_path_of_host(const std::string& host) {
  const std::string abs = absolute_host(host);
  const DosMount* m = abs.empty() ? nullptr : ns_mount_for_host(abs);
  if (m == nullptr) return "";
  std::vector<std::string> dos = m->parts;
  const std::size_t base = m->host == "/" ? 0 : m->host.size();
  walk(m->host, split_list(std::string_view(abs).substr(base), '/'),
       [](const std::string& dir, const std::string& name, DosDirEntry* e) {
         return ns_entry_by_host(dir, name, false, e);
       },
       &dos);
  return dos_text(m->drive, dos);
}

std::string dos_user_config_dir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string dir;
  if (xdg != nullptr && xdg[0] == '/') {
    dir = ns_join_host(xdg, "nib");
  } else if (home != nullptr && home[0] == '/') {
    dir = ns_join_host(ns_join_host(home, ".config"), "nib");
  } else {
    return "";
  }
  return dos_path_of_host(dir);
}

bool host_entry_exists(const std::string& host) {
  struct stat st;
  return !host.empty() && lstat(host.c_str(), &st) == 0;
}

std::string dos_path_of_typed(const std::string& typed) {
  DosPath path;
  if (!ns_parse(typed.c_str(), &path)) return typed;
  const DosMount* m = ns_mount_for_dos(path);
  if (m == nullptr) return typed;
  std::vector<std::string> dos = m->parts;
  const std::vector<std::string> names(path.parts.begin() + static_cast<std::ptrdiff_t>(m->parts.size()),
                                       path.parts.end());
  walk(m->host, names,
       [](const std::string& dir, const std::string& name, DosDirEntry* e) {
         const int found = ns_entry_by_host(dir, name, true, e);
         return found != 0 ? found : ns_entry_by_dos(dir, name, e);
       },
       &dos);
  return dos_text(path.drive, dos);
}

}  // namespace nib
