/* The interposer library a child program of the editor loads (LD_PRELOAD):
 * it hands the child's file calls that the editor decides about to the
 * editor over the socket pair named by NIB_HOOK_FD, one at a time, and waits
 * for each answer (child_protocol.h). The opens (open, openat, their 64-bit
 * and checked forms, fopen), the reads, seeks, fstat and closes of the
 * served source, and the writes to handles 0, 1 and 2 (write, and the C streams
 * stdout and stderr, which are replaced by streams that write through the
 * hook). Programs the child starts do not load it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "nib/platform/child_protocol.h"

static int hook_fd = -1;  /* the socket to the editor; -1: not hooked */
static int served = 0;    /* HOOK_SOURCE_HANDLE is the editor's source */
/* What handles 0, 1 and 2 were at the start: a handle the program has since
 * pointed elsewhere (a file, with dup2) is written to, not shown. */
static struct stat standard[3];
static int standard_known[3];

/* The host's own calls, without the hook. */
static ssize_t raw_read(int fd, void* buf, size_t n) { return syscall(SYS_read, fd, buf, n); }
static ssize_t raw_write(int fd, const void* buf, size_t n) { return syscall(SYS_write, fd, buf, n); }

static int send_all(const unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t k = raw_write(hook_fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return 0;
    p += k;
    n -= (size_t)k;
  }
  return 1;
}

static int recv_all(unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t k = raw_read(hook_fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return 0;
    p += k;
    n -= (size_t)k;
  }
  return 1;
}

/* One call to the editor: the request, then its answer, whose data (at most
 * `room` bytes) goes to `reply`. An editor that has gone (the socket closed)
 * or answers nonsense ends the program as a stop does. */
static struct HookHead ask_editor(int op, int32_t a, int64_t b, const void* data, uint32_t length, void* reply,
                                  uint32_t room) {
  unsigned char head[HOOK_HEAD_BYTES];
  struct HookHead h = {op, a, b, length};
  int saved = errno;
  hook_put_head(head, &h);
  if (!send_all(head, sizeof head) || !send_all((const unsigned char*)data, length) ||
      !recv_all(head, sizeof head))
    _exit(HOOK_STOP_EXIT_CODE);
  hook_get_head(head, &h);
  if (h.op != op || h.length > room || !recv_all((unsigned char*)reply, h.length)) _exit(HOOK_STOP_EXIT_CODE);
  errno = saved;
  return h;
}

static char renamed[4096];  /* the host path of the last HOOK_RENAMED answer */

/* What the editor says about opening `name`: HOOK_PASS, HOOK_RENAMED (the
 * host path is in `renamed`) or HOOK_SERVED. */
static int ask_open(const char* name) {
  if (hook_fd < 0 || name == NULL) return HOOK_PASS;
  size_t n = strlen(name);
  if (n >= HOOK_DATA_MAX) return HOOK_PASS;
  struct HookHead h = ask_editor(HOOK_OPEN, 0, 0, name, (uint32_t)n, renamed, sizeof renamed - 1);
  if (h.a == HOOK_RENAMED) renamed[h.length] = '\0';
  return h.a;
}

/* Opening the served source: the handle's number is kept taken by a
 * descriptor of /dev/null, so that no other open gets it meanwhile. */
static int open_served(void) {
  int fd = (int)syscall(SYS_openat, AT_FDCWD, "/dev/null", O_RDONLY, 0);
  if (fd < 0) return -1;
  if (fd != HOOK_SOURCE_HANDLE) {
    if (dup2(fd, HOOK_SOURCE_HANDLE) < 0) {
      syscall(SYS_close, fd);
      return -1;
    }
    syscall(SYS_close, fd);
  }
  served = 1;
  return HOOK_SOURCE_HANDLE;
}

static ssize_t served_read(void* buf, size_t n) {
  size_t total = 0;
  while (total < n) {
    size_t want = n - total > HOOK_DATA_MAX ? HOOK_DATA_MAX : n - total;
    struct HookHead h = ask_editor(HOOK_READ, 0, (int64_t)want, NULL, 0, (char*)buf + total, (uint32_t)want);
    if (h.a < 0) {
      if (total > 0) break;
      errno = EIO;
      return -1;
    }
    total += (size_t)h.a;
    if ((size_t)h.a < want) break;
  }
  return (ssize_t)total;
}

static off_t served_seek(off_t offset, int method) {
  struct HookHead h = ask_editor(HOOK_SEEK, method, (int64_t)offset, NULL, 0, NULL, 0);
  if (h.a < 0) {
    errno = EINVAL;
    return -1;
  }
  return (off_t)h.b;
}

static void served_close(void) {
  ask_editor(HOOK_CLOSE, 0, 0, NULL, 0, NULL, 0);
  served = 0;
  syscall(SYS_close, HOOK_SOURCE_HANDLE);
}

/* A write to handle 0, 1 or 2 through the editor: the count written, or -1
 * when the bytes are to go to the host (HOOK_PASS). */
static ssize_t hooked_write(int fd, const void* buf, size_t n) {
  size_t done = 0;
  do {
    size_t part = n - done > HOOK_DATA_MAX ? HOOK_DATA_MAX : n - done;
    struct HookHead h = ask_editor(HOOK_WRITE, fd, 0, (const char*)buf + done, (uint32_t)part, NULL, 0);
    if (h.a == HOOK_STOP) _exit(HOOK_STOP_EXIT_CODE);
    if (h.a == HOOK_PASS) return done > 0 ? (ssize_t)done : -1;
    done += part;
  } while (done < n);
  return (ssize_t)n;
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int open_any(int dirfd, const char* name, int flags, mode_t mode) {
  switch (ask_open(name)) {
    case HOOK_SERVED:
      return open_served();
    case HOOK_RENAMED:
      name = renamed;
      break;
    default:
      break;
  }
  return (int)syscall(SYS_openat, dirfd, name, flags, mode);
}

static mode_t mode_of(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

int open(const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_any(AT_FDCWD, name, flags, mode);
}

int open64(const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_any(AT_FDCWD, name, flags | O_LARGEFILE, mode);
}

int openat(int dirfd, const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_any(dirfd, name, flags, mode);
}

int openat64(int dirfd, const char* name, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_any(dirfd, name, flags | O_LARGEFILE, mode);
}

int __open_2(const char* name, int flags) { return open_any(AT_FDCWD, name, flags, 0); }
int __open64_2(const char* name, int flags) { return open_any(AT_FDCWD, name, flags | O_LARGEFILE, 0); }
int __openat_2(int dirfd, const char* name, int flags) { return open_any(dirfd, name, flags, 0); }
int __openat64_2(int dirfd, const char* name, int flags) { return open_any(dirfd, name, flags | O_LARGEFILE, 0); }

ssize_t read(int fd, void* buf, size_t n) {
  if (fd == HOOK_SOURCE_HANDLE && served) return served_read(buf, n);
  return raw_read(fd, buf, n);
}

ssize_t __read_chk(int fd, void* buf, size_t n, size_t room) {
  if (n > room) abort();
  return read(fd, buf, n);
}

off_t lseek(int fd, off_t offset, int method) {
  if (fd == HOOK_SOURCE_HANDLE && served) return served_seek(offset, method);
  return (off_t)syscall(SYS_lseek, fd, offset, method);
}

off64_t lseek64(int fd, off64_t offset, int method) { return (off64_t)lseek(fd, (off_t)offset, method); }

/* The served source as a plain read-only file of the buffer's length (a
 * program that sizes its read by fstat). */
static int served_stat(struct stat* st) {
  if (syscall(SYS_fstat, HOOK_SOURCE_HANDLE, st) != 0) return -1;
  off_t at = served_seek(0, SEEK_CUR);
  off_t length = served_seek(0, SEEK_END);
  served_seek(at, SEEK_SET);
  st->st_mode = S_IFREG | 0444;
  st->st_size = length;
  st->st_blocks = (length + 511) / 512;
  st->st_rdev = 0;
  return 0;
}

int fstat(int fd, struct stat* st) {
  if (fd == HOOK_SOURCE_HANDLE && served) return served_stat(st);
  return (int)syscall(SYS_fstat, fd, st);
}

int fstat64(int fd, struct stat64* st) { return fstat(fd, (struct stat*)st); }

int close(int fd) {
  if (fd == hook_fd && fd >= 0) return 0;  /* the editor's socket stays */
  if (fd == HOOK_SOURCE_HANDLE && served) {
    served_close();
    return 0;
  }
  return (int)syscall(SYS_close, fd);
}

static int still_standard(int fd) {
  struct stat now;
  if (!standard_known[fd] || syscall(SYS_fstat, fd, &now) != 0) return 0;
  return now.st_dev == standard[fd].st_dev && now.st_ino == standard[fd].st_ino;
}

ssize_t write(int fd, const void* buf, size_t n) {
  if (hook_fd >= 0 && fd >= 0 && fd <= 2 && still_standard(fd)) {
    ssize_t k = hooked_write(fd, buf, n);
    if (k >= 0) return k;
  }
  return raw_write(fd, buf, n);
}

/* The C streams of the served source and of handles 1 and 2. */
static ssize_t cookie_read(void* cookie, char* buf, size_t n) {
  (void)cookie;
  return served_read(buf, n);
}

static int cookie_seek(void* cookie, off64_t* offset, int method) {
  (void)cookie;
  off_t at = served_seek((off_t)*offset, method);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

static int cookie_close(void* cookie) {
  (void)cookie;
  if (served) served_close();
  return 0;
}

static ssize_t cookie_write(void* cookie, const char* buf, size_t n) {
  int fd = (int)(intptr_t)cookie;
  ssize_t k = still_standard(fd) ? hooked_write(fd, buf, n) : -1;
  return k >= 0 ? k : raw_write(fd, buf, n);
}

static FILE* fopen_any(const char* name, const char* mode, FILE* (*real)(const char*, const char*)) {
  switch (ask_open(name)) {
    case HOOK_SERVED: {
      if (open_served() < 0) return NULL;
      cookie_io_functions_t io = {cookie_read, NULL, cookie_seek, cookie_close};
      return fopencookie(NULL, "r", io);
    }
    case HOOK_RENAMED:
      name = renamed;
      break;
    default:
      break;
  }
  return real(name, mode);
}

FILE* fopen(const char* name, const char* mode) { return fopen_any(name, mode, REAL(fopen)); }
FILE* fopen64(const char* name, const char* mode) { return fopen_any(name, mode, REAL(fopen64)); }

/* Takes the socket from the environment and hides the hook from the
 * programs the child starts. */
__attribute__((constructor)) static void hook_start(void) {
  const char* fd_text = getenv(HOOK_FD_VARIABLE);
  if (fd_text == NULL) return;
  int fd = atoi(fd_text);
  if (fd <= 2 || fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) return;
  hook_fd = fd;
  for (int i = 0; i < 3; ++i) standard_known[i] = syscall(SYS_fstat, i, &standard[i]) == 0;
  unsetenv(HOOK_FD_VARIABLE);
  unsetenv("LD_PRELOAD");
  cookie_io_functions_t out = {NULL, cookie_write, NULL, NULL};
  FILE* o = fopencookie((void*)(intptr_t)1, "w", out);
  FILE* e = fopencookie((void*)(intptr_t)2, "w", out);
  if (o != NULL) {
    setvbuf(o, NULL, _IOLBF, BUFSIZ);
    stdout = o;
  }
  if (e != NULL) {
    setvbuf(e, NULL, _IONBF, 0);
    stderr = e;
  }
}
