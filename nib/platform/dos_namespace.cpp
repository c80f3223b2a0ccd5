#include "nib/platform/dos_namespace.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "nib/platform/ascii.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_errors.h"

namespace nib {

namespace {

bool initialised = false;
std::vector<DosMount> mounts;
std::array<std::string, 26> cwd_host;                 // per drive but C:, its current host directory
std::map<std::string, std::string> remembered;        // host dir + '\0' + DOS name -> host name

// Failing with 0, as the resolving calls answer.
int fail(int code) {
  dos_fail(code);
  return 0;
}
int fail_errno(int err) {
  dos_fail_errno(err, DOS_PATH_NOT_FOUND);
  return 0;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> split_dos(const std::string& s) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : s) {
    if (is_separator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string strip_slash(std::string host) {
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

bool is_directory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "C:\KESTRUM\" -> drive and parts; false when it names no drive.
bool parse_mount_dos(const std::string& text, char* drive, std::vector<std::string>* parts) {
  if (text.size() < 2 || text[1] != ':') return false;
  const char d = ascii_upper(text[0]);
  if (d < 'A' || d > 'Z') return false;
  *drive = d;
  parts->clear();
  for (const std::string& p : split_dos(text.substr(2))) {
    if (p == "." || p == "..") return false;
    parts->push_back(dos_upper(p));
  }
  return true;
}

void set_mount(char drive, const std::vector<std::string>& parts, const std::string& host) {
  for (DosMount& m : mounts)
    if (m.drive == drive && m.parts == parts) {
      m.host = host;
      return;
    }
  mounts.push_back({drive, parts, host});
}

std::string self_exe() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return buf;
}

std::string parent_of(const std::string& host) {
  std::size_t slash = host.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return host.substr(0, slash);
}

// The entries of one host directory as last read, kept while the directory
// is unchanged: resolving a name reads every directory above it, and
// reading a directory costs far more than asking whether it changed.
struct DirListing {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime = {}, ctime = {};
  bool keep = false;                // may be served again while unchanged
  int watch = -1;                   // the change watch it is kept by, or -1
  std::vector<DosDirEntry> entries; // names and kinds, in reading order
  std::vector<bool> linked;         // a link (or of unknown kind): its kind is asked where it is used
  bool named = false;               // `assigned` holds the entries with their DOS names
  std::vector<DosDirEntry> assigned;
  std::vector<bool> assigned_linked;
  std::map<std::string, std::vector<DosDirEntry>> rivals;  // first character + extension -> those named
};
std::map<std::string, DirListing> listings;

// Change watches on directories read soon after a change, whose times
// cannot tell a change in the same clock tick: each entry made, removed or
// renamed there is told by an event, so their listings can be kept too.
struct ListingWatch {
  int fd = -1;  // the inotify instance, opened on first need; -2 when none can be had
  void reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};
ListingWatch listing_watch;

// Local file systems, where every change goes through this kernel and is
// told to a watch; on a network one another machine's change is not.
bool watchable_file_system(const std::string& host_dir) {
  constexpr long kLocal[] = {0xEF53 /* ext2-4 */, 0x01021994 /* tmpfs */, 0x58465342 /* xfs */,
                             0x9123683E /* btrfs */, 0xF2F52010 /* f2fs */};
  struct statfs fs;
  if (statfs(host_dir.c_str(), &fs) != 0) return false;
  for (long type : kLocal)
    if (static_cast<long>(fs.f_type) == type) return true;
  return false;
}

// A watch for changes of the entries of `host_dir`, set before it is read so
// that no change after the reading goes untold; -1 when there can be none.
int watch_directory(const std::string& host_dir) {
  if (listing_watch.fd == -2 || !watchable_file_system(host_dir)) return -1;
  if (listing_watch.fd == -1) {
    listing_watch.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (listing_watch.fd < 0) {
      listing_watch.fd = -2;
      return -1;
    }
  }
  constexpr std::uint32_t kEntryChanges =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  const int wd = inotify_add_watch(listing_watch.fd, host_dir.c_str(), kEntryChanges);
  return wd < 0 ? -1 : wd;
}

// Ends watch `wd` (-1: none). Another listing kept by it is told so by the
// event the ending brings.
void unwatch(int wd) {
  if (wd >= 0 && listing_watch.fd >= 0) inotify_rm_watch(listing_watch.fd, wd);
}

void drop_watched_listings(int wd);

// Takes the events told so far: a listing whose directory has changed is no
// longer kept.
void take_watch_events() {
  if (listing_watch.fd < 0) return;
  alignas(struct inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = read(listing_watch.fd, buf, sizeof buf);
    if (n <= 0) return;
    for (ssize_t at = 0; at < n;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
      drop_watched_listings((ev->mask & IN_Q_OVERFLOW) != 0 ? -1 : ev->wd);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
    }
  }
}

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::int64_t nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whether a directory whose status is `st`, read at `now`, was read well
// after its last change: then no later change can leave its times as they
// were. Times with a sub-second part come from the kernel's clock, whose
// tick is at most 10 ms; times without one from a file system that counts
// whole seconds (or two).
bool read_well_after(const struct stat& st, const struct timespec& now) {
  const bool fine = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
  const std::int64_t margin = fine ? 100000000 : 2000000000;
  const std::int64_t last_change = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
  return nanoseconds(now) - last_change >= margin;
}

// Listings kept by watch `wd` (any watch for -1, events lost) are no
// longer kept.
void drop_watched_listings(int wd) {
  for (auto& [dir, l] : listings)
    if (l.watch >= 0 && (wd == -1 || l.watch == wd)) l.keep = false;
}

// The listing of `host_dir`; null (errno set) when it cannot be read. A
// listing is served again only when the directory's identity and change
// times are as they were and it was read well after the last change (a
// change within the file system's clock tick after a read might leave the
// times as they were, a change well after cannot), or a watch set before
// the reading has told no change since.
DirListing* read_dir(const std::string& host_dir) {
  struct stat st;
  if (stat(host_dir.c_str(), &st) != 0) return nullptr;
  take_watch_events();
  DirListing& l = listings[host_dir];
  if (l.keep && l.dev == st.st_dev && l.ino == st.st_ino && same_time(l.mtime, st.st_mtim) &&
      same_time(l.ctime, st.st_ctim)) {
    return &l;
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const bool well_after = read_well_after(st, now);
  const int watch = well_after ? -1 : watch_directory(host_dir);
  if (l.watch != watch) unwatch(l.watch);  // the same directory gets the same watch
  DIR* d = opendir(host_dir.c_str());
  if (!d) {
    const int err = errno;
    unwatch(watch);
    listings.erase(host_dir);
    errno = err;
    return nullptr;
  }
  l = DirListing{};
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  l.ctime = st.st_ctim;
  l.keep = well_after || watch >= 0;
  l.watch = watch;
  errno = 0;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // The kind of a link is asked where it is used: a search passes
    // directories full of links and needs none of them.
    l.entries.push_back({name, "", e->d_type == DT_DIR});
    l.linked.push_back(e->d_type == DT_UNKNOWN || e->d_type == DT_LNK);
  }
  const int err = errno;
  closedir(d);
  if (err != 0) l.keep = false;  // a listing cut short is not kept
  errno = err;
  return &l;
}

// How many entries of `host_dir` have the name `up` ignoring case, told
// without giving every entry its DOS name; -1 when the directory cannot be
// read.
int entries_named(const std::string& host_dir, const std::string& up) {
  const DirListing* l = read_dir(host_dir);
  if (!l) return -1;
  int n = 0;
  for (const DosDirEntry& e : l->entries)
    if (e.host.size() == up.size() && dos_upper(e.host) == up) ++n;
  return n;
}

// The entries of listing `l` that compete for the DOS names with a '~'
// starting with `first` and with extension `ext`, with the names the whole
// directory gives them (kept with the listing): naming these alone spares
// naming a directory of thousands to tell one alias. When so many compete
// that an alias could lose its first character, the whole directory named.
const std::vector<DosDirEntry>& named_rivals(DirListing& l, char first, const std::string& ext) {
  constexpr std::size_t kMostRivals = 999999;  // aliases up to ~999999 keep their first character
  const std::string key = first + ext;
  auto known = l.rivals.find(key);
  if (known != l.rivals.end()) return known->second;
  std::vector<DosDirEntry>& rivals = l.rivals[key];
  for (const DosDirEntry& e : l.entries)
    if (dos_alias_rival(e.host, first, ext)) rivals.push_back(e);
  if (rivals.size() >= kMostRivals) rivals = l.entries;  // only the whole directory can tell
  dos_assign_names(&rivals);
  return rivals;
}

// Whether the entry `host` of listing `l` is a link (or of unknown kind).
bool listed_as_link(const DirListing& l, const std::string& host) {
  for (std::size_t i = 0; i < l.entries.size(); ++i)
    if (l.entries[i].host == host) return l.linked[i];
  return false;
}

// The DOS name of the entry `host` of listing `l`, as naming the whole
// directory gives it.
std::string listed_dos_name(DirListing& l, const std::string& host) {
  const std::string up = dos_upper(host);
  if (dos_valid_83(host)) {
    int same = 0;
    for (const DosDirEntry& e : l.entries)
      if (e.host.size() == up.size() && dos_upper(e.host) == up) ++same;
    if (same == 1) return up;
  }
  char first;
  std::string ext;
  dos_alias_class(host, &first, &ext);
  for (const DosDirEntry& e : named_rivals(l, first, ext))
    if (e.host == host) return e.dos;
  return up;
}

// The entry of listing `l` (of `host_dir`) that has the DOS name `up`, a
// name with a '~', as its alias or its own name; false when none has.
bool entry_with_alias(const std::string& host_dir, DirListing& l, const std::string& up, DosDirEntry* out) {
  const std::size_t dot = up.find('.');
  const std::string ext = dot == std::string::npos ? std::string() : up.substr(dot + 1);
  for (const DosDirEntry& e : named_rivals(l, up[0], ext)) {
    if (e.dos != up) continue;
    *out = e;
    if (listed_as_link(l, e.host)) out->is_dir = is_directory(ns_join_host(host_dir, e.host));
    return true;
  }
  return false;
}

// Entry `i` of listing `l` with its DOS name and its kind (a link's asked).
DosDirEntry listed_entry(const std::string& host_dir, DirListing& l, std::size_t i) {
  DosDirEntry e = l.entries[i];
  e.dos = listed_dos_name(l, e.host);
  if (l.linked[i]) e.is_dir = is_directory(ns_join_host(host_dir, e.host));
  return e;
}

// The DOS names of `host` below the mount directory `base` (host components
// that do not exist are upper-cased).
void dos_names_below(const std::string& base, const std::string& host, std::vector<std::string>* out) {
  std::string dir = base;
  std::string rest = host.substr(base == "/" ? 1 : base.size());
  std::string part;
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t slash = rest.find('/', i);
    if (slash == std::string::npos) slash = rest.size();
    part = rest.substr(i, slash - i);
    i = slash + 1;
    if (part.empty()) continue;
    // A valid 8.3 name no other entry shares is its own DOS name: no need
    // to name the whole directory (/usr/bin holds thousands).
    const bool own = dos_valid_83(part) && entries_named(dir, dos_upper(part)) <= 1;
    DirListing* l = own ? nullptr : read_dir(dir);
    bool listed = false;
    if (l != nullptr)
      for (const DosDirEntry& e : l->entries) listed = listed || e.host == part;
    out->push_back(listed ? listed_dos_name(*l, part) : dos_upper(part));
    dir = ns_join_host(dir, part);
  }
}

// The mount holding host path `host` with the longest host directory,
// restricted to `drive` unless it is 0.
const DosMount* mount_for_host(const std::string& host, char drive) {
  const DosMount* best = nullptr;
  for (const DosMount& m : mounts) {
    if (drive && m.drive != drive) continue;
    bool holds = m.host == "/" || host == m.host ||
                 (host.compare(0, m.host.size(), m.host) == 0 && host[m.host.size()] == '/');
    if (holds && (!best || m.host.size() > best->host.size())) best = &m;
  }
  return best;
}

// The DOS names, from the drive's root, of host directory `host` on `drive`;
// the root when no mount of that drive holds it.
std::vector<std::string> dos_dir_of(const std::string& host, char drive) {
  const DosMount* m = host.empty() ? nullptr : mount_for_host(host, drive);
  if (!m) return {};
  std::vector<std::string> parts = m->parts;
  dos_names_below(m->host, host, &parts);
  return parts;
}

bool has_host_entry(const std::vector<DosDirEntry>& entries, const std::string& host) {
  for (const DosDirEntry& e : entries)
    if (e.host == host) return true;
  return false;
}

// Looks up the DOS name `name` in `host_dir` without naming every entry
// (a search along PATH passes directories of thousands): only an alias
// holds a '~', so any other name can only be an entry's own name
// upper-cased, or its exact host name; a name with a '~' is told by the
// entries that compete for it. 1 with *found when exactly one entry has the
// name ignoring case and it is a valid 8.3 name (so its DOS name), or an
// entry has it as its alias; 0 when none has it; -1 when only the whole
// listing can tell (an alias no entry has, a name pinned to an entry, case
// twins, a long name, an unreadable directory).
int quick_lookup(const std::string& host_dir, const std::string& name, DosDirEntry* found) {
  const std::string up = dos_upper(name);
  if (remembered.count(host_dir + '\0' + up) != 0) return -1;
  DirListing* l = read_dir(host_dir);
  if (!l) return -1;
  // A name no alias matches may still be an entry's host name.
  if (up.find('~') != std::string::npos) return entry_with_alias(host_dir, *l, up, found) ? 1 : -1;
  int n = 0;
  bool linked = false;
  for (std::size_t i = 0; i < l->entries.size(); ++i) {
    const DosDirEntry& e = l->entries[i];
    if (e.host.size() != up.size() || dos_upper(e.host) != up) continue;
    if (n++ == 0) {
      *found = e;
      linked = l->linked[i];
    }
  }
  if (n == 0) return 0;
  if (n > 1 || !dos_valid_83(found->host)) return -1;
  found->dos = up;
  if (linked) found->is_dir = is_directory(ns_join_host(host_dir, found->host));
  return 1;
}

}  // namespace

std::string ns_join_host(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string ns_data_dir_for(const std::string& exe) {
  std::string dir = parent_of(exe.empty() ? std::string("/") : exe);
  std::string up = parent_of(dir);
  std::string installed = ns_join_host(up, "share/nib");
  if (is_directory(installed)) return installed;
  return up;
}

int ns_init() {
  initialised = true;
  mounts.clear();
  remembered.clear();
  listings.clear();
  listing_watch.reset();
  mounts.push_back({'C', {}, "/"});
  mounts.push_back({'C', {"KESTRUM"}, ns_data_dir_for(self_exe())});
  int ok = 1;
  if (const char* env = std::getenv("NIB_MOUNTS")) {
    for (const std::string& entry : split_list(env, ';')) {
      std::size_t eq = entry.find('=');
      char drive;
      std::vector<std::string> parts;
      if (eq == std::string::npos || !parse_mount_dos(entry.substr(0, eq), &drive, &parts) ||
          entry.size() == eq + 1 || entry[eq + 1] != '/') {
        ok = 0;
        continue;
      }
      set_mount(drive, parts, strip_slash(entry.substr(eq + 1)));
    }
  }
  cwd_host.fill("");
  return ok;
}

void ns_ensure_init() {
  if (!initialised) ns_init();
}

const std::vector<DosMount>& ns_mounts() {
  ns_ensure_init();
  return mounts;
}

bool ns_drive_exists(char drive) {
  ns_ensure_init();
  for (const DosMount& m : mounts)
    if (m.drive == drive) return true;
  return false;
}

std::vector<std::string> ns_cwd(char drive) {
  ns_ensure_init();
  if (drive != 'C') return dos_dir_of(cwd_host[drive - 'A'], drive);
  char buf[PATH_MAX];
  return dos_dir_of(getcwd(buf, sizeof buf) ? buf : "", 'C');
}

void ns_set_cwd(char drive, const std::string& host) {
  ns_ensure_init();
  cwd_host[drive - 'A'] = host;
}

int ns_parse(const char* path, DosPath* out) {
  ns_ensure_init();
  std::string s = path ? path : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();  // DOS ignores trailing blanks
  if (s.empty()) return fail(DOS_PATH_NOT_FOUND);
  char drive = 'C';
  if (s.size() >= 2 && s[1] == ':') {
    drive = ascii_upper(s[0]);
    if (drive < 'A' || drive > 'Z' || !ns_drive_exists(drive)) return fail(DOS_INVALID_DRIVE);
    s = s.substr(2);
  }
  out->drive = drive;
  out->parts.clear();
  if (s.empty() || !is_separator(s[0])) out->parts = ns_cwd(drive);
  for (const std::string& p : split_dos(s)) {
    if (p == ".") continue;
    if (p == "..") {
      if (!out->parts.empty()) out->parts.pop_back();
      continue;
    }
    out->parts.push_back(p);
  }
  return 1;
}

int ns_list(const std::string& host_dir, std::vector<DosDirEntry>* out) {
  out->clear();
  DirListing* l = read_dir(host_dir);
  if (!l) return 0;
  const int err = errno;
  if (!l->named) {
    l->assigned = l->entries;
    dos_assign_names(&l->assigned);
    std::set<std::string> links;
    for (std::size_t i = 0; i < l->entries.size(); ++i)
      if (l->linked[i]) links.insert(l->entries[i].host);
    l->assigned_linked.clear();
    for (const DosDirEntry& e : l->assigned) l->assigned_linked.push_back(links.count(e.host) != 0);
    l->named = true;
  }
  for (std::size_t i = 0; i < l->assigned.size(); ++i)
    if (l->assigned_linked[i]) l->assigned[i].is_dir = is_directory(ns_join_host(host_dir, l->assigned[i].host));
  *out = l->assigned;
  errno = err;
  return 1;
}

const DosMount* ns_mount_for_dos(const DosPath& path) {
  ns_ensure_init();
  const DosMount* best = nullptr;
  for (const DosMount& m : mounts) {
    if (m.drive != path.drive || m.parts.size() > path.parts.size()) continue;
    bool prefix = true;
    for (std::size_t i = 0; i < m.parts.size() && prefix; ++i)
      prefix = dos_upper(path.parts[i]) == m.parts[i];
    if (prefix && (!best || m.parts.size() > best->parts.size())) best = &m;
  }
  return best;
}

const DosMount* ns_mount_for_host(const std::string& host) {
  ns_ensure_init();
  return mount_for_host(host, 0);
}

const DosDirEntry* ns_find_entry(const std::vector<DosDirEntry>& entries, const std::string& host_dir,
                                 const std::string& name) {
  // A name the layer handed out this run keeps naming the entry it named,
  // even when a new entry beside it has shifted the aliases since.
  auto it = remembered.find(host_dir + '\0' + dos_upper(name));
  if (it != remembered.end())
    for (const DosDirEntry& e : entries)
      if (e.host == it->second) return &e;
  return dos_find_entry(entries, name);
}

int ns_entry_by_host(const std::string& host_dir, const std::string& name, bool ignore_case, DosDirEntry* out) {
  DirListing* l = read_dir(host_dir);
  if (!l) return -1;
  std::size_t found = l->entries.size();
  for (std::size_t i = 0; i < l->entries.size() && found == l->entries.size(); ++i)
    if (l->entries[i].host == name) found = i;
  if (found == l->entries.size() && ignore_case) {
    // The first in host order of those equal ignoring case.
    const std::string up = dos_upper(name);
    for (std::size_t i = 0; i < l->entries.size(); ++i) {
      const std::string& host = l->entries[i].host;
      if (host.size() != up.size() || dos_upper(host) != up) continue;
      if (found == l->entries.size() || host < l->entries[found].host) found = i;
    }
  }
  if (found == l->entries.size()) return 0;
  *out = listed_entry(host_dir, *l, found);
  return 1;
}

int ns_entry_by_dos(const std::string& host_dir, const std::string& name, DosDirEntry* out) {
  DirListing* l = read_dir(host_dir);
  if (!l) return -1;
  const std::string up = dos_upper(name);
  const std::string pinned = ns_remembered(host_dir, up);
  for (std::size_t i = 0; !pinned.empty() && i < l->entries.size(); ++i) {
    if (l->entries[i].host != pinned) continue;
    *out = listed_entry(host_dir, *l, i);
    return 1;
  }
  if (up.find('~') != std::string::npos) {
    if (entry_with_alias(host_dir, *l, up, out)) return 1;
  } else {
    // Only an entry whose host name is the name ignoring case can have it
    // as its own 8.3 name.
    for (std::size_t i = 0; i < l->entries.size(); ++i) {
      const std::string& host = l->entries[i].host;
      if (host.size() != up.size() || dos_upper(host) != up) continue;
      DosDirEntry e = listed_entry(host_dir, *l, i);
      if (e.dos != up) continue;
      *out = e;
      return 1;
    }
  }
  for (std::size_t i = 0; i < l->entries.size(); ++i) {
    if (l->entries[i].host != name) continue;
    *out = listed_entry(host_dir, *l, i);
    return 1;
  }
  return 0;
}

std::string ns_remembered(const std::string& host_dir, const std::string& dos_name) {
  auto it = remembered.find(host_dir + '\0' + dos_name);
  return it == remembered.end() ? std::string() : it->second;
}

int ns_resolve(const DosPath& path, DosResolved* out) {
  const DosMount* best = ns_mount_for_dos(path);
  if (!best) return fail(DOS_PATH_NOT_FOUND);
  out->dos = best->parts;
  out->host = best->host;
  out->host_dir = parent_of(best->host);
  out->last = path.parts.empty() ? "" : path.parts.back();
  out->exists = true;
  out->is_dir = true;
  if (!is_directory(best->host)) {
    if (best->parts.size() < path.parts.size()) return fail(DOS_PATH_NOT_FOUND);
    out->exists = out->is_dir = false;
    return 1;
  }
  std::vector<DosDirEntry> entries;
  for (std::size_t i = best->parts.size(); i < path.parts.size(); ++i) {
    bool last = i + 1 == path.parts.size();
    if (!out->is_dir) return fail(DOS_PATH_NOT_FOUND);
    DosDirEntry quick;
    const int seen = quick_lookup(out->host, path.parts[i], &quick);
    const DosDirEntry* e = seen == 1 ? &quick : nullptr;
    if (seen < 0) {
      if (!ns_list(out->host, &entries))
        return fail_errno(errno == ENOENT ? ENOTDIR : errno);
      e = ns_find_entry(entries, out->host, path.parts[i]);
    }
    out->host_dir = out->host;
    if (!e) {
      if (!last) return fail(DOS_PATH_NOT_FOUND);
      out->exists = out->is_dir = false;
      out->host = ns_join_host(out->host_dir, ns_new_name(out->host_dir, path.parts[i]));
      return 1;
    }
    out->dos.push_back(e->dos);
    out->host = ns_join_host(out->host_dir, e->host);
    out->is_dir = e->is_dir;
    // A DOS name pinned to another entry that is still there stays pinned.
    if (last && !e->is_dir) {
      const std::string pinned = ns_remembered(out->host_dir, e->dos);
      if (pinned.empty() || pinned == e->host || (seen < 0 && !has_host_entry(entries, pinned)))
        ns_remember(out->host_dir, e->dos, e->host);
    }
  }
  return 1;
}

std::string ns_dos_from_host(const std::string& host) {
  ns_ensure_init();
  std::string h = strip_slash(host);
  const DosMount* m = mount_for_host(h, 0);
  if (!m) return "";
  std::vector<std::string> parts = m->parts;
  dos_names_below(m->host, h, &parts);
  std::string out(1, m->drive);
  out += ":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

std::string ns_new_name(const std::string& host_dir, const std::string& asked) {
  auto it = remembered.find(host_dir + '\0' + dos_upper(asked));
  if (it == remembered.end()) return asked;
  struct stat st;
  if (lstat(ns_join_host(host_dir, it->second).c_str(), &st) == 0) return asked;
  return it->second;
}

void ns_remember(const std::string& host_dir, const std::string& dos_name, const std::string& host_name) {
  remembered[host_dir + '\0' + dos_name] = host_name;
}

}  // namespace nib
