/*
 * Finds a place for a buffer's unsaved text, writes it there, and lists such files later.
 * recovery_create tries beside the buffer's file, then the working directory, then the home
 * directory, and hands back an open descriptor. That descriptor goes to recovery_write and at the
 * end to recovery_finish, which closes it. recovery_files_in scans directories for names built
 * with the same suffix.
 */
#include "nib/platform/recovery_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "nib/platform/dos.h"

namespace nib {

namespace {

constexpr int kMaxTries = 99;  // .nib-recover, then .nib-recover.2 to .99

std::string host_or_empty(const char* dos_path) {
  const char* host = dos_host_path(dos_path);
  return host != nullptr ? std::string(host) : std::string();
}

// The host path of the file a DOS path names, also when the file does not
// exist yet (its directory does); "" when not even the directory resolves.
std::string host_file(const char* dos_name) {
  std::string host = host_or_empty(dos_name);
  if (!host.empty()) return host;
  const char* slash = std::strrchr(dos_name, '\\');
  if (slash == nullptr) return "";
  // The directory part keeps its backslash, so "C:\NEW.C" looks up "C:\" and not "C:"; the rest of
  // the name is then appended as spelled.
  const std::string dir(dos_name, static_cast<std::size_t>(slash - dos_name) + 1);
  host = host_or_empty(dir.c_str());
  if (host.empty()) return "";
  if (host.back() != '/') host += '/';
  return host + (slash + 1);
}

// The first free recovery name for `base`, made exclusively: fd, or -1.
int create_beside(const std::string& base, std::string* path) {
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string name = base + kRecoverySuffix;
    if (n > 1) name += "." + std::to_string(n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      *path = name;
      return fd;
    }
    // Only a taken name is a reason to try the next number. Other errors, such as a directory
    // without write permission, end the search here so that the caller can try another directory.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

std::string working_dir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

std::string home_dir() {
  const char* home = std::getenv("HOME");
  // A relative HOME is refused, since its meaning would change with the working directory.
  return home != nullptr && home[0] == '/' ? std::string(home) : std::string();
}

// "a.c.nib-recover" or "a.c.nib-recover.7".
bool is_recovery_name(const char* name) {
  const char* at = std::strstr(name, kRecoverySuffix);
  if (at == nullptr || at == name) return false;
  // Moves on to the last suffix, so that "a.nib-recover.2.nib-recover", the recovery file of a
  // recovery file, is judged by its end.
  for (;;) {
    const char* next = std::strstr(at + 1, kRecoverySuffix);
    if (next == nullptr) break;
    at = next;
  }
  // sizeof counts the terminating null, hence the - 1: rest points just past the 12 characters of
  // the suffix.
  const char* rest = at + sizeof kRecoverySuffix - 1;
  if (*rest == '\0') return true;
  if (*rest != '.' || rest[1] == '\0') return false;
  for (++rest; *rest != '\0'; ++rest) {
    if (*rest < '0' || *rest > '9') return false;
  }
  return true;
}

}  // namespace

int recovery_create(const char* dos_name, const char* unnamed, std::string* path) {
  std::string file = dos_name[0] != '\0' ? host_file(dos_name) : std::string();
  if (!file.empty()) {
    const int fd = create_beside(file, path);
    if (fd >= 0) return fd;
  }
  // No name, or no room beside the file: its own name (or the buffer's) in
  // the working directory, else the home directory.
  std::string leaf = unnamed;
  if (!file.empty()) leaf = file.substr(file.find_last_of('/') + 1);
  for (const std::string& dir : {working_dir(), home_dir()}) {
    if (dir.empty()) continue;
    const int fd = create_beside(dir + (dir.back() == '/' ? "" : "/") + leaf, path);
    if (fd >= 0) return fd;
  }
  return -1;
}

int recovery_write(int fd, const void* bytes, std::size_t n) {
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    // A signal that arrives before any byte is written only repeats the call; a short write moves
    // p on and the loop sends the remainder.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return 0;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 1;
}

int recovery_finish(int fd) {
  // EINVAL means the descriptor is of a kind that cannot be synced, which is not counted as a
  // failure.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  // close stands first in the condition, so the descriptor is released even when the sync failed.
  return ::close(fd) == 0 && synced ? 1 : 0;
}

std::vector<std::string> recovery_files_in(const std::vector<std::string>& dirs) {
  std::vector<std::string> all = dirs;
  all.push_back(working_dir());
  all.push_back(home_dir());
  std::vector<std::string> found;
  for (std::string dir : all) {
    if (dir.empty()) continue;
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    char real[PATH_MAX];
    // Resolving links and dots gives each directory one spelling, so a directory reached by two
    // routes yields equal paths, which the unique step below removes.
    if (realpath(dir.c_str(), real) == nullptr) continue;
    DIR* d = opendir(real);
    if (d == nullptr) continue;
    const std::string prefix = std::string(real) + (std::strcmp(real, "/") == 0 ? "" : "/");
    while (const dirent* e = readdir(d)) {
      if (is_recovery_name(e->d_name)) found.push_back(prefix + e->d_name);
    }
    closedir(d);
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace nib
