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
#include <memory>
#include <string>
#include <vector>

#include "nib/platform/dos.h"
#include "nib/platform/dos_errors.h"
#include "nib/platform/dos_faults.h"
#include "nib/platform/dos_namespace.h"
#include "nib/platform/spawn_attributes.h"

extern char** environ;

namespace nib {

namespace {

enum class Device { NONE, NUL, CON, PRN };

std::map<int, pid_t> printer_children;  // handle of a PRN pipe -> the lpr reading it
std::string answer;                      // text handed out by dos_host_path

// Regular files move to and from the host in large blocks: a file opened
// for reading only is read ahead, a created file is written behind, so the
// callers' small reads and writes (a text chunk at a time) cost a few host
// calls, not one each. A caller reads exactly what a direct read would give.
// A write the host refuses when the block goes out is reported by the next
// write, read, seek, commit or close on that handle.
constexpr std::size_t kBlockBytes = 64 * 1024;

// A temporary file is written whole and then committed. It goes out in
// larger blocks (each host write has a cost of its own besides the bytes),
// and every few megabytes the host is told to start sending what has gone
// out to the disk, so that the disk writes overlap the writing and the
// commit finds little left to wait for. Only the start is asked for, never
// a wait: a disk error then still comes with the commit.
constexpr std::size_t kTempBlockBytes = 1024 * 1024;
constexpr std::size_t kSendAheadBytes = 4 * 1024 * 1024;

struct HandleBlock {
  explicit HandleBlock(std::size_t bytes) : size(bytes), data(new char[bytes]) {}
  std::size_t size;  // of the block
  std::unique_ptr<char[]> data;
  bool writing = false;     // written behind (a created file); else read ahead
  bool send_ahead = false;  // writing: the disk writes are started as the bytes go out
  std::size_t unsent = 0;   // send_ahead: bytes gone out since they were last started
  std::size_t next = 0;  // reading: the first byte not handed out
  std::size_t end = 0;   // reading: the end of the bytes read; writing: the bytes waiting
  int err = 0;           // writing: the host error of a block that did not go out
};

std::vector<std::unique_ptr<HandleBlock>> blocks;  // by handle; null for direct handles

HandleBlock* block_of(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= blocks.size()) return nullptr;
  return blocks[static_cast<std::size_t>(handle)].get();
}

void block_forget(int handle) {
  if (block_of(handle)) blocks[static_cast<std::size_t>(handle)].reset();
}

// Only handles on regular files get a block; a temporary file's is large
// and sends its text ahead.
void block_start(int handle, bool writing, bool temporary = false) {
  struct stat st;
  if (fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (blocks.size() <= static_cast<std::size_t>(handle)) blocks.resize(static_cast<std::size_t>(handle) + 1);
  auto b = std::make_unique<HandleBlock>(temporary ? kTempBlockBytes : kBlockBytes);
  b->writing = writing;
  b->send_ahead = temporary;
  blocks[static_cast<std::size_t>(handle)] = std::move(b);
}

// One host read, repeated when a signal interrupts it. Bytes read, or -1.
ssize_t read_host(int handle, void* buf, std::size_t n) {
  for (;;) {
    ssize_t got = read(handle, buf, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Writes all `n` bytes unless the host refuses (or the disk is full: the
// fault seam can make it so); the count written, with the host error in *err
// when short.
std::size_t write_host(int handle, const char* p, std::size_t n, int* err) {
  const std::size_t fits = dos_fault_room(static_cast<unsigned>(n));
  std::size_t done = 0;
  *err = 0;
  while (done < fits) {
    ssize_t w = write(handle, p + done, fits - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  if (!*err && fits < n) *err = ENOSPC;
  return done;
}

// Counts `n` bytes gone out through block `b`; on a temporary file, every
// few megabytes, starts the disk writes of the whole file written so far.
void sent(int handle, HandleBlock* b, std::size_t n) {
  if (!b->send_ahead || (b->unsent += n) < kSendAheadBytes) return;
  sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: what it answers does not matter
  b->unsent = 0;
}

// Sends the bytes waiting in a write-behind block. 0, or the host error,
// which stays with the block for every later call.
int flush_block(int handle, HandleBlock* b) {
  if (b->err == 0 && b->end > 0) {
    write_host(handle, b->data.get(), b->end, &b->err);
    if (b->err == 0) sent(handle, b, b->end);
  }
  b->end = 0;
  return b->err;
}

// Copies the whole of host file `in` into `out`. 0, or the host error.
int copy_host(int in, int out) {
  static char buf[65536];
  for (;;) {
    ssize_t n = read_host(in, buf, sizeof buf);
    if (n < 0) return errno;
    if (n == 0) return 0;
    int err = 0;
    write_host(out, buf, static_cast<std::size_t>(n), &err);
    if (err) return err;
  }
}

// Copies host file `from` into the open host file `out`, with `from`'s
// permission bits, committed to the disk. 0, or the host error.
int copy_into(const std::string& from, int out) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st;
  int err = fstat(in, &st) != 0 ? errno : copy_host(in, out);
  close(in);
  if (!err && fchmod(out, st.st_mode & 07777) != 0) err = errno;
  if (!err && fsync(out) != 0) err = errno;
  return err;
}

// Copies host file `from` to a new host file `to` (which must not exist).
// 0, or the host error (then `to` does not exist).
int copy_to_new(const std::string& from, const std::string& to) {
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return errno;
  int err = copy_into(from, out);
  if (close(out) != 0 && !err) err = errno;
  if (err) unlink(to.c_str());
  return err;
}

// Gives host file `path` the owner, group and permission bits of `old`, the
// owner and group as far as the host lets the program: only root gives a
// file away; others may still give it a group they belong to. What is not
// allowed stays the program's own, as for a new file. The owner goes first:
// a change of owner clears the set-id bits the mode then gives back.
void take_over(const std::string& path, const struct stat& old) {
  if (chown(path.c_str(), old.st_uid, old.st_gid) != 0 && chown(path.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither allowed: the new file keeps the program's owner and group.
  }
  chmod(path.c_str(), old.st_mode & 07777);
}

// The permission bits a file created at `path` by an ordinary create would
// have had: 0666 (read and write for all, 0444 where the file has no write
// bit) less the umask.
mode_t new_file_mode(const std::string& path) {
  struct stat st;
  const bool read_only = stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
  const mode_t mask = umask(0);
  umask(mask);
  return (read_only ? 0444 : 0666) & ~mask;
}

// Commits a directory's entries to the disk, where the host allows it.
void commit_directory(const std::string& dir) {
  int fd = open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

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
  // What lpr says would land on the editor's screen; a failed job shows as
  // the failed write or close.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  char* argv[] = {const_cast<char*>("lpr"), nullptr};
  pid_t pid;
  const SpawnAttributes attributes;
  int rc = posix_spawn(&pid, lpr.c_str(), &actions, attributes.get(), argv, environ);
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
  int err = copy_to_new(from, to);
  if (!err && unlink(from.c_str()) != 0) {
    err = errno;
    unlink(to.c_str());
  }
  return err ? dos_fail_errno(err, DOS_FILE_NOT_FOUND) : 0;
}

// Resolves the target of a rename, link or replace: 1 with *r, or 0 after
// leaving the DOS error (no usable name, or a directory there).
int resolve_target(const char* path, DosResolved* r) {
  DosPath p;
  if (!ns_parse(path, &p) || !ns_resolve(p, r)) return 0;
  if (r->last.empty() || (r->exists && r->is_dir)) {
    dos_fail(DOS_ACCESS_DENIED);
    return 0;
  }
  return 1;
}

// The start of a call on two names (rename, link, replace): neither is a
// device, the fault seam lets it go on, `from` exists (a file, unless
// `dirs`) and `to` is a usable target. 1 with both resolved, or 0 after
// leaving the DOS error.
int resolve_pair(DosCall call, const char* from, const char* to, bool dirs, DosResolved* src, DosResolved* dst) {
  if (device_of(from) != Device::NONE || device_of(to) != Device::NONE) {
    dos_fail(DOS_ACCESS_DENIED);
    return 0;
  }
  if (int err = dos_fault_take(call)) {
    dos_fail_errno(err, DOS_PATH_NOT_FOUND);
    return 0;
  }
  return resolve_existing(from, src, !dirs) && resolve_target(to, dst);
}

}  // namespace

int dos_is_device(const char* path) {
  if (device_of(path) != Device::NONE) return 1;
  DosPath p;
  DosResolved r;
  struct stat st;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r) || !r.exists || stat(r.host.c_str(), &st) != 0) return 0;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int dos_init() {
  int ok = ns_init();
  dos_env_rebuild();
  return ok;
}

int dos_open(const char* path, int mode) {
  if (Device dev = device_of(path); dev != Device::NONE) return open_device(dev, mode);
  int flags = host_flags(mode);
  if (flags < 0) return dos_fail(DOS_INVALID_ACCESS);
  if (int err = dos_fault_take(DosCall::OPEN)) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  DosResolved r;
  if (!resolve_existing(path, &r, true)) return -1;
  int fd = open(r.host.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  if ((mode & 3) == DOS_READ) block_start(fd, false);
  dos_succeed();
  return fd;
}

namespace {

// dos_create, with a temporary file's block when `temporary`.
int create_file(const char* path, int attrib, bool temporary) {
  const bool only_new = (attrib & DOS_CREATE_NEW) != 0;
  if (Device dev = device_of(path); dev != Device::NONE) {
    return only_new ? dos_fail(DOS_FILE_EXISTS) : open_device(dev, DOS_WRITE);
  }
  if (int err = dos_fault_take(DosCall::CREATE)) return dos_fail_errno(err, DOS_PATH_NOT_FOUND);
  DosPath p;
  DosResolved r;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r)) return -1;
  if (r.last.empty()) return dos_fail(DOS_ACCESS_DENIED);
  // Taken under another spelling ("MAIN.$$$" for main.$$$) counts as taken.
  if (only_new && r.exists) return dos_fail(DOS_FILE_EXISTS);
  if (r.exists && r.is_dir) return dos_fail(DOS_ACCESS_DENIED);
  mode_t perms = (attrib & DOS_ATTR_READONLY) ? 0444 : 0666;
  const int how = only_new ? O_EXCL : O_TRUNC;
  int fd = open(r.host.c_str(), O_RDWR | O_CREAT | how | O_CLOEXEC | O_NOCTTY, perms);
  if (fd < 0) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
  block_start(fd, true, temporary);
  dos_succeed();
  return fd;
}

}  // namespace

int dos_create(const char* path, int attrib) { return create_file(path, attrib, false); }

int dos_read(int handle, void* buf, unsigned n) {
  if (int err = dos_fault_take(DosCall::READ)) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  HandleBlock* ahead = block_of(handle);
  if (ahead && ahead->writing && flush_block(handle, ahead)) return dos_fail_errno(ahead->err, DOS_FILE_NOT_FOUND);
  if (!ahead || ahead->writing) {
    ssize_t got = read_host(handle, buf, n);
    if (got < 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
    dos_succeed();
    return static_cast<int>(got);
  }
  char* out = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    if (ahead->next == ahead->end) {
      ssize_t got = read_host(handle, ahead->data.get(), ahead->size);
      if (got < 0) {
        if (done > 0) break;  // the error comes with the next read
        return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
      }
      if (got == 0) break;
      ahead->next = 0;
      ahead->end = static_cast<std::size_t>(got);
    }
    std::size_t take = std::min<std::size_t>(n - done, ahead->end - ahead->next);
    std::memcpy(out + done, ahead->data.get() + ahead->next, take);
    ahead->next += take;
    done += take;
  }
  dos_succeed();
  return static_cast<int>(done);
}

int dos_write(int handle, const void* buf, unsigned n) {
  if (int err = dos_fault_take(DosCall::WRITE)) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  HandleBlock* behind = block_of(handle);
  if (behind && behind->writing) {
    if ((behind->err || behind->end + n > behind->size) && flush_block(handle, behind)) {
      return dos_fail_errno(behind->err, DOS_FILE_NOT_FOUND);
    }
    if (n < behind->size) {
      std::memcpy(behind->data.get() + behind->end, buf, n);
      behind->end += n;
      dos_succeed();
      return static_cast<int>(n);
    }
  }
  // A printer pipe whose lpr has gone must fail the write, not end the editor.
  bool pipe_to_printer = printer_children.count(handle) != 0;
  sigset_t pipe_set, old_set;
  if (pipe_to_printer) {
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  }
  int err = 0;
  unsigned done = static_cast<unsigned>(write_host(handle, static_cast<const char*>(buf), n, &err));
  if (pipe_to_printer) {
    if (err == EPIPE) {
      struct timespec zero = {0, 0};
      sigtimedwait(&pipe_set, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  }
  if (behind && err) behind->err = err;
  if (behind && !err) sent(handle, behind, done);
  if (err && done == 0) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  if (err) dos_fail_errno(err, DOS_FILE_NOT_FOUND);  // a short count tells the caller
  else dos_succeed();
  return static_cast<int>(done);
}

long dos_seek(int handle, long offset, int whence) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (whence < 0 || whence > 2) return dos_fail(DOS_INVALID_ACCESS);
  if (HandleBlock* b = block_of(handle)) {
    if (b->writing) {
      if (flush_block(handle, b)) return dos_fail_errno(b->err, DOS_FILE_NOT_FOUND);
    } else {
      // The host's position is past the bytes read ahead; seek from the
      // caller's position and read afresh.
      if (whence == DOS_SEEK_CUR) offset -= static_cast<long>(b->end - b->next);
      b->next = b->end = 0;
    }
  }
  off_t pos = lseek(handle, offset, kWhence[whence]);
  if (pos < 0) return dos_fail_errno(errno == ESPIPE ? EBADF : errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return static_cast<long>(pos);
}

int dos_close(int handle) {
  HandleBlock* b = block_of(handle);
  const int unwritten = b && b->writing ? flush_block(handle, b) : 0;
  block_forget(handle);
  int fault = dos_fault_take(DosCall::CLOSE);
  if (!fault) fault = unwritten;
  if (close(handle) != 0 && errno != EINTR) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  if (fault) return dos_fail_errno(fault, DOS_FILE_NOT_FOUND);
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
  if (int err = dos_fault_take(DosCall::DELETE)) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  DosResolved r;
  if (!resolve_existing(path, &r, true)) return -1;
  if (unlink(r.host.c_str()) != 0) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return 0;
}

int dos_rename(const char* from, const char* to) {
  DosResolved src, dst;
  if (!resolve_pair(DosCall::RENAME, from, to, true, &src, &dst)) return -1;
  // The new name must be free under DOS rules: "MAIN.CPP" is taken by Main.CPP.
  if (dst.exists) return dos_fail(DOS_ACCESS_DENIED);
  if (rename(src.host.c_str(), dst.host.c_str()) != 0) {
    if (errno != EXDEV || src.is_dir) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
    if (move_across(src.host, dst.host) != 0) return -1;
  }
  dos_succeed();
  return 0;
}

int dos_commit(int handle) {
  if (int err = dos_fault_take(DosCall::COMMIT)) return dos_fail_errno(err, DOS_FILE_NOT_FOUND);
  if (HandleBlock* b = block_of(handle); b && b->writing && flush_block(handle, b)) {
    return dos_fail_errno(b->err, DOS_FILE_NOT_FOUND);
  }
  if (fsync(handle) != 0 && errno != EINVAL && errno != EROFS) return dos_fail_errno(errno, DOS_FILE_NOT_FOUND);
  dos_succeed();
  return 0;
}

int dos_link(const char* path, const char* also) {
  DosResolved src, dst;
  if (!resolve_pair(DosCall::LINK, path, also, false, &src, &dst)) return -1;
  if (dst.exists) return dos_fail(DOS_FILE_EXISTS);
  if (link(src.host.c_str(), dst.host.c_str()) != 0) {
    // No hard links here (another file system, or one without links): a copy.
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP) {
      return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
    }
    if (int err = copy_to_new(src.host, dst.host)) return dos_fail_errno(err, DOS_PATH_NOT_FOUND);
  }
  commit_directory(dst.host_dir);
  dos_succeed();
  return 0;
}

int dos_copy(const char* path, const char* also) {
  DosResolved src, dst;
  if (!resolve_pair(DosCall::COPY, path, also, false, &src, &dst)) return -1;
  if (dst.exists) return dos_fail(DOS_FILE_EXISTS);
  if (int err = copy_to_new(src.host, dst.host)) return dos_fail_errno(err, DOS_PATH_NOT_FOUND);
  commit_directory(dst.host_dir);
  dos_succeed();
  return 0;
}

int dos_create_temp(char* path, int attrib, const char* avoid) {
  const std::size_t n = std::strlen(path);
  const bool numbered = n >= 4 && path[n - 4] == '.';
  int handle = -1;
  for (int k = 0; k < 100; ++k) {
    if (k > 0) {
      if (!numbered) break;
      path[n - 2] = static_cast<char>('0' + k / 10);
      path[n - 1] = static_cast<char>('0' + k % 10);
      if (avoid != nullptr && dos_upper(path) == dos_upper(avoid)) continue;
    }
    handle = create_file(path, attrib | DOS_CREATE_NEW, true);
    // The text may be private: nobody else reads it before it takes the
    // place of a file whose permissions say who may.
    if (handle >= 0) fchmod(handle, (attrib & DOS_ATTR_READONLY) ? 0400 : 0600);
    if (handle >= 0 || dos_error() != DOS_FILE_EXISTS) return handle;
  }
  return handle;
}

int dos_replace(const char* from, const char* to) {
  DosResolved src, dst;
  if (!resolve_pair(DosCall::REPLACE, from, to, false, &src, &dst)) return -1;
  struct stat old;
  const bool had_old = dst.exists && stat(dst.host.c_str(), &old) == 0;
  if (had_old) take_over(src.host, old);
  else chmod(src.host.c_str(), new_file_mode(src.host));
  if (rename(src.host.c_str(), dst.host.c_str()) != 0) {
    if (errno != EXDEV) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
    // Another file system: a committed copy beside the target takes its
    // place in one step.
    std::string beside = ns_join_host(dst.host_dir, ".nib-replace-XXXXXX");
    int fd = mkstemp(beside.data());
    if (fd < 0) return dos_fail_errno(errno, DOS_PATH_NOT_FOUND);
    int err = copy_into(src.host, fd);
    if (close(fd) != 0 && !err) err = errno;
    if (!err && had_old) take_over(beside, old);
    if (!err && rename(beside.c_str(), dst.host.c_str()) != 0) err = errno;
    if (err) {
      unlink(beside.c_str());
      return dos_fail_errno(err, DOS_PATH_NOT_FOUND);
    }
    unlink(src.host.c_str());
  }
  commit_directory(dst.host_dir);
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

const char* dos_host_target(const char* path) {
  if (device_of(path) != Device::NONE) return dos_host_path(path);
  DosResolved r;
  DosPath p;
  if (!ns_parse(path, &p) || !ns_resolve(p, &r)) return nullptr;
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
