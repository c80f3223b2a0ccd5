// DOS file services over POSIX: open, create, read, write, seek, close,
// delete and rename through the DOS namespace, the devices NUL, CON and PRN,
// and the current directory.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "nib/platform/dos.h"
#include "nib/platform/dos_errors.h"
#include "nib/platform/dos_namespace.h"

extern char** environ;

namespace nib {

namespace {

enum class Device { NONE, NUL, CON, PRN };

std::map<int, pid_t> printer_children;  // handle of a PRN pipe -> the lpr reading it
std::string answer;                      // text handed out by dos_host_path

// DOS devices are found by name in any directory, with any extension.
Device device_of(const char* path) {
  std::string s = path ? path : "";
  std::size_t start = s.find_last_of("\\/:");
  std::string name = dos_upper(s.substr(start == std::string::npos ? 0 : start + 1));
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name == "NUL") return Device::NUL;
  if (name == "CON") return Device::CON;
  if (name == "PRN") return Device::PRN;
  return Device::NONE;
}

int host_flags(int mode) {
  switch (mode & 3) {
    case DOS_READ: return O_RDONLY;
    case DOS_WRITE: return O_WRONLY;
    case DOS_READ_WRITE: return O_RDWR;
    default: return -1;
  }
}

// The host's lpr, found along the host's PATH; empty when none.
std::string find_lpr() {
  const char* path = std::getenv("PATH");
  for (const std::string& dir : split_list(path ? path : "/usr/bin:/bin", ':')) {
    std::string candidate = dir + "/lpr";
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

// PRN: a pipe to the host's lpr. The handle is the pipe's writing end.
int open_printer(int mode) {
  if ((mode & 3) == DOS_READ) return dos_fail(DOS_ACCESS_DENIED);
  std::string lpr = find_lpr();
  if (lpr.empty()) return dos_fail(DOS_FILE_NOT_FOUND);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  char* argv[] = {const_cast<char*>("lpr"), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, lpr.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return dos_fail_errno(rc, DOS_FILE_NOT_FOUND);
  }
  printer_children[fds[1]] = pid;
  dos_succeed();
  return fds[1];
}

int open_device(Device dev, int mode) {
  int flags = host_flags(mode);
  if (flags < 0) return dos_fail(DOS_INVALID_ACCESS);
  int fd = -1;
  switch (dev) {
    case Device::NUL: fd = open("/dev/null", flags | O_CLOEXEC); break;
    case Device::CON:
      fd = open("/dev/tty", flags | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) fd = fcntl((mode & 3) == DOS_READ ? 0 : 1, F_DUPFD_CLOEXEC, 0);
      break;
    case Device::PRN: return open_printer(mode);
    case Device::NONE: break;
  }
  if (fd < 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return fd;
}

// Resolves `path` for a call on an existing entry: 1 with *r, or 0 after
// leaving the DOS error (missing file, or a directory where a file is needed).
int resolve_existing(const char* path, DosResolved* r, bool file_only) {
  DosPath p;
  if (!ns_parse(path, &p) || !ns_resolve(p, r)) return 0;
  if (!r->exists || r->last.empty()) {
    dos_fail(r->last.empty() ? DOS_ACCESS_DENIED : DOS_FILE_NOT_FOUND);
    return 0;
  }
  if (file_only && r->is_dir) {
    dos_fail(DOS_ACCESS_DENIED);
    return 0;
  }
  return 1;
}

// Moves a regular file to another host file system: a copy under the new
// name, then the old one deleted. 0, or -1 (the new name is removed again).
int move_across(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  struct stat st;
  fstat(in, &st);
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    int err = errno;
    close(in);
    return dos_fail_errno(err, DOS_PATH_NOT_FOUND);
  }
  char buf[65536];
  int err = 0;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) err = errno;
      break;
    }
    for (ssize_t done = 0; done < n && !err;) {
      ssize_t w = write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno != EINTR) err = errno;
      if (w > 0) done += w;
    }
    if (err) break;
  }
  close(in);
  if (close(out) != 0 && !err) err = errno;
  if (err || unlink(from.c_str()) != 0) {
    if (!err) err = errno;
    unlink(to.c_str());
    return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  }
  return 0;
}

}  // namespace

int dos_init() {
  int ok = ns_init();
  dos_env_rebuild();
  return ok;
}

int dos_open(const char* path, int mode) {
  if (Device dev = device_of(path); dev != Device::NONE) return open_device(dev, mode);
  int flags = host_flags(mode);
  if (flags < 0) return dos_fail(DOS_INVALID_ACCESS);
  DosResolved r;
  if (!resolve_existing(path, &r, true)) return -1;
  int fd = open(r.host.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return fd;
}

int dos_create(const char* path, int attrib) {
  if (Device dev = device_of(path); dev != Device::NONE) return open_device(dev, DOS_WRITE);
  DosPath p;
  DosResolved r;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r)) return -1;
  if (r.last.empty() || (r.exists && r.is_dir)) return dos_fail(DOS_ACCESS_DENIED);
  mode_t perms = (attrib & DOS_ATTR_READONLY) ? 0444 : 0666;
  int fd = open(r.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, perms);
  if (fd < 0) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
  dos_succeed();
  return fd;
}

int dos_read(int handle, void* buf, unsigned n) {
  for (;;) {
    ssize_t got = read(handle, buf, n);
    if (got >= 0) {
      dos_succeed();
      return static_cast<int>(got);
    }
    if (errno != EINTR) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  }
}

int dos_write(int handle, const void* buf, unsigned n) {
  // A printer pipe whose lpr has gone must fail the write, not end the editor.
  bool pipe_to_printer = printer_children.count(handle) != 0;
  sigset_t pipe_set, old_set;
  if (pipe_to_printer) {
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  }
  const char* p = static_cast<const char*>(buf);
  unsigned done = 0;
  int err = 0;
  while (done < n) {
    ssize_t w = write(handle, p + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<unsigned>(w);
  }
  if (pipe_to_printer) {
    if (err == EPIPE) {
      struct timespec zero = {0, 0};
      sigtimedwait(&pipe_set, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  }
  if (err && done == 0) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  if (err) dos_fail_errno(err, DOS_FILE_NOT_FOUND);  // a short count tells the caller
  else dos_succeed();
  return static_cast<int>(done);
}

long dos_seek(int handle, long offset, int whence) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (whence < 0 || whence > 2) return dos_fail(DOS_INVALID_ACCESS);
  off_t pos = lseek(handle, offset, kWhence[whence]);
  if (pos < 0) return dos_fail_errno(errno == ESPIPE ? EBADF : errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return static_cast<long>(pos);
}

int dos_close(int handle) {
  if (close(handle) != 0 && errno != EINTR) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  auto child = printer_children.find(handle);
  if (child != printer_children.end()) {
    int status = 0;
    pid_t pid = child->second;
    printer_children.erase(child);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return dos_fail(DOS_GENERAL_FAILURE);
  }
  dos_succeed();
  return 0;
}

int dos_delete(const char* path) {
  if (device_of(path) != Device::NONE) return dos_fail(DOS_ACCESS_DENIED);
  DosResolved r;
  if (!resolve_existing(path, &r, true)) return -1;
  if (unlink(r.host.c_str()) != 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return 0;
}

int dos_rename(const char* from, const char* to) {
  if (device_of(from) != Device::NONE || device_of(to) != Device::NONE) return dos_fail(DOS_ACCESS_DENIED);
  DosResolved src, dst;
  if (!resolve_existing(from, &src, false)) return -1;
  DosPath p;
  if (!ns_parse(to, &p) || !ns_resolve(p, &dst)) return -1;
  // The new name must be free under DOS rules: "MAIN.CPP" is taken by Main.CPP.
  if (dst.exists || dst.last.empty()) return dos_fail(DOS_ACCESS_DENIED);
  if (rename(src.host.c_str(), dst.host.c_str()) != 0) {
    if (errno != EXDEV || src.is_dir) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
    if (move_across(src.host, dst.host) != 0) return -1;
  }
  dos_succeed();
  return 0;
}

int dos_get_drive() { return 2; }

int dos_get_cwd(int drive, char* buf, unsigned size) {
  if (drive < 0 || drive > 25 || !ns_drive_exists(static_cast<char>('A' + drive)))
    return dos_fail(DOS_INVALID_DRIVE);
  std::string text;
  for (const std::string& part : ns_cwd(static_cast<char>('A' + drive))) {
    if (!text.empty()) text += '\\';
    text += part;
  }
  if (!buf || text.size() + 1 > size) return dos_fail(DOS_GENERAL_FAILURE);
  std::memcpy(buf, text.c_str(), text.size() + 1);
  dos_succeed();
  return 0;
}

int dos_set_cwd(const char* path) {
  DosPath p;
  DosResolved r;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r)) return -1;
  if (!r.exists || !r.is_dir) return dos_fail(DOS_PATH_NOT_FOUND);
  if (p.drive == 'C' && chdir(r.host.c_str()) != 0) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
  if (p.drive != 'C') ns_set_cwd(p.drive, r.host);
  dos_succeed();
  return 0;
}

const char* dos_host_path(const char* path) {
  switch (device_of(path)) {
    case Device::NUL: answer = "/dev/null"; return answer.c_str();
    case Device::CON: answer = "/dev/tty"; return answer.c_str();
    case Device::PRN: dos_fail(DOS_FILE_NOT_FOUND); return nullptr;
    case Device::NONE: break;
  }
  DosResolved r;
  DosPath p;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r)) return nullptr;
  if (!r.exists) {
    dos_fail(DOS_FILE_NOT_FOUND);
    return nullptr;
  }
  answer = r.host;
  dos_succeed();
  return answer.c_str();
}

const char* dos_find_program(const char* name) {
  std::string n = name ? name : "";
  if (n.empty()) {
    dos_fail(DOS_FILE_NOT_FOUND);
    return nullptr;
  }
  std::size_t start = n.find_last_of("\\/:");
  bool has_dir = start != std::string::npos;
  bool has_ext = n.find('.', has_dir ? start + 1 : 0) != std::string::npos;
  std::vector<std::string> dirs;
  if (has_dir) {
    dirs.push_back("");
  } else {
    dirs.push_back(".");
    const char* path = dos_getenv("PATH");
    for (const std::string& dir : split_list(path ? path : "", ';')) dirs.push_back(dir);
  }
  static const char* const kExtensions[] = {".COM", ".EXE", ""};
  for (const std::string& dir : dirs) {
    for (const char* ext : kExtensions) {
      if (has_ext && *ext) continue;
      std::string candidate = dir.empty() ? n : dir + "\\" + n;
      candidate += ext;
      DosPath p;
      DosResolved r;
      if (!ns_parse(candidate.c_str(), &p) || !ns_resolve(p, &r) || !r.exists || r.is_dir) continue;
      if (access(r.host.c_str(), X_OK) != 0) continue;
      answer = r.host;
      dos_succeed();
      return answer.c_str();
    }
  }
  dos_fail(DOS_FILE_NOT_FOUND);
  return nullptr;
}

}  // namespace nib
