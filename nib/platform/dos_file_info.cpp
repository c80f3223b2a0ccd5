// What the DOS calls tell about a file beyond its text: its attributes,
// its number of names and the file a symbolic link leads to.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "nib/platform/dos.h"
#include "nib/platform/dos_errors.h"
#include "nib/platform/dos_namespace.h"

namespace nib {

namespace {

constexpr int kMaxLinks = 40;  // links followed before a chain counts as a loop

// The existing entry `path` names, with its host status. 1, or 0 after
// leaving the DOS error.
int stat_existing(const char* path, DosResolved* r, struct stat* st) {
  DosPath p;
  if (!ns_parse(path, &p) || !ns_resolve(p, r)) return 0;
  if (!r->exists) {
    dos_fail(DOS_FILE_NOT_FOUND);
    return 0;
  }
  if (stat(r->host.c_str(), st) != 0) {
    dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
    return 0;
  }
  return 1;
}

std::string host_parent(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash);
}

std::string host_base(const std::string& host) { return host.substr(host.rfind('/') + 1); }

}  // namespace

std::uint8_t ns_attributes(const std::string& host, const struct stat& st) {
  std::uint8_t attrib = 0;
  if (S_ISDIR(st.st_mode)) attrib |= DOS_ATTR_DIRECTORY;
  if ((st.st_mode & 0222) == 0 || access(host.c_str(), W_OK) != 0) attrib |= DOS_ATTR_READONLY;
  return attrib;
}

int dos_get_attrib(const char* path) {
  DosResolved r;
  struct stat st;
  if (!stat_existing(path, &r, &st)) return -1;
  int attrib = ns_attributes(r.host, st);
  if (host_base(r.host)[0] == '.') attrib |= DOS_ATTR_HIDDEN;
  dos_succeed();
  return attrib;
}

int dos_link_count(const char* path) {
  DosResolved r;
  struct stat st;
  if (!stat_existing(path, &r, &st)) return -1;
  dos_succeed();
  return static_cast<int>(st.st_nlink);
}

int dos_true_name(const char* path, char* out, unsigned size) {
  DosPath p;
  DosResolved r;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r)) return -1;
  std::string host = r.host;
  bool linked = false;
  struct stat st;
  for (int hops = 0; lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hops) {
    char target[PATH_MAX];
    const ssize_t n = readlink(host.c_str(), target, sizeof target - 1);
    if (hops == kMaxLinks || n <= 0) return dos_fail(DOS_PATH_NOT_FOUND);
    target[n] = '\0';
    host = target[0] == '/' ? std::string(target) : ns_join_host(host_parent(host), target);
    linked = true;
  }
  std::string dos = path;
  if (linked) {
    // The target's directory as the host really has it ("..", links above).
    char dir[PATH_MAX];
    if (realpath(host_parent(host).c_str(), dir) == nullptr) return dos_fail(DOS_PATH_NOT_FOUND);
    host = ns_join_host(dir, host_base(host));
    dos = ns_dos_from_host(host);
    if (dos.empty()) return dos_fail(DOS_PATH_NOT_FOUND);
    // A file made there later keeps the spelling the link gives it.
    ns_remember(dir, dos_upper(host_base(host)), host_base(host));
  }
  if (dos.size() + 1 > size) return dos_fail(DOS_PATH_NOT_FOUND);
  std::memcpy(out, dos.c_str(), dos.size() + 1);
  dos_succeed();
  return 0;
}

}  // namespace nib
