// Find first / find next: DOS wildcards against the DOS names of a
// directory, reporting DOS names and attributes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "nib/platform/dos.h"
#include "nib/platform/dos_errors.h"
#include "nib/platform/dos_namespace.h"

namespace nib {

namespace {

struct Found {
  std::string name;       // DOS name
  std::uint8_t attrib;    // DOS attributes
  std::uint32_t size;     // bytes
  std::uint16_t time, date;  // DOS packed
};

struct Search {
  std::vector<Found> found;  // every match, in host order
  std::size_t next;          // the next one find next reports
};

void pack_time(std::time_t t, std::uint16_t* time, std::uint16_t* date) {
  struct tm tm;
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) {  // before 1980: the earliest DOS date
    *time = 0;
    *date = (1 << 5) | 1;
    return;
  }
  if (tm.tm_year > 80 + 127) tm.tm_year = 80 + 127;
  *time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  *date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// The found record of a host entry; false when it vanished meanwhile.
bool describe(const std::string& host, const std::string& dos_name, bool hidden, Found* f) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return false;
  f->name = dos_name;
  f->attrib = ns_attributes(host, st);
  if (hidden) f->attrib |= DOS_ATTR_HIDDEN;
  f->size = S_ISREG(st.st_mode) ? static_cast<std::uint32_t>(st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : st.st_size) : 0;
  pack_time(st.st_mtime, &f->time, &f->date);
  return true;
}

// DOS rule: an entry with the hidden, system or directory attribute is found
// only when the search asked for that attribute.
bool wanted(std::uint8_t attrib, int mask) {
  const int special = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
  return (attrib & special & ~mask) == 0;
}

void fill(DosFind* find, const Found& f) {
  std::memset(find->name, 0, sizeof find->name);
  std::memcpy(find->name, f.name.c_str(), f.name.size() < 12 ? f.name.size() : 12);
  find->attrib = f.attrib;
  find->size = f.size;
  find->time = f.time;
  find->date = f.date;
}

}  // namespace

int dos_find_first(const char* pattern, int attrib, DosFind* find) {
  find->search = nullptr;
  DosPath p;
  if (!ns_parse(pattern, &p)) return -1;
  if (p.parts.empty()) return dos_fail(DOS_FILE_NOT_FOUND);
  std::string wild = p.parts.back();
  p.parts.pop_back();
  DosResolved dir;
  if (!ns_resolve(p, &dir)) return -1;
  if (!dir.exists || !dir.is_dir) return dos_fail(DOS_PATH_NOT_FOUND);
  std::vector<DosDirEntry> entries;
  if (!ns_list(dir.host, &entries)) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
  // Mount points below this directory show as its subdirectories.
  for (const DosMount& m : ns_mounts()) {
    if (m.drive != p.drive || m.parts.size() != dir.dos.size() + 1) continue;
    if (!std::equal(dir.dos.begin(), dir.dos.end(), m.parts.begin())) continue;
    std::erase_if(entries, [&](const DosDirEntry& e) { return e.dos == m.parts.back(); });
    entries.push_back({m.host, m.parts.back(), true});
  }
  auto* search = new Search{{}, 0};
  Found f;
  if (!dir.dos.empty() && (attrib & DOS_ATTR_DIRECTORY)) {
    for (const char* dots : {".", ".."})
      if (dos_wildcard_match(wild, dots) && describe(dir.host, dots, false, &f)) search->found.push_back(f);
  }
  for (const DosDirEntry& e : entries) {
    if (!dos_wildcard_match(wild, e.dos)) continue;
    std::string host = e.host.front() == '/' ? e.host : ns_join_host(dir.host, e.host);
    if (describe(host, e.dos, e.host.front() == '.', &f) && wanted(f.attrib, attrib)) search->found.push_back(f);
  }
  if (search->found.empty()) {
    delete search;
    return dos_fail(DOS_FILE_NOT_FOUND);
  }
  find->search = search;
  return dos_find_next(find);
}

int dos_find_next(DosFind* find) {
  auto* search = static_cast<Search*>(find->search);
  if (!search || search->next == search->found.size()) {
    dos_find_close(find);
    return dos_fail(DOS_NO_MORE_FILES);
  }
  fill(find, search->found[search->next++]);
  dos_succeed();
  return 0;
}

void dos_find_close(DosFind* find) {
  delete static_cast<Search*>(find->search);
  find->search = nullptr;
}

}  // namespace nib
