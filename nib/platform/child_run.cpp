/*
 * Runs a program with its output on a pipe and one end of a socket pair at HOOK_CHILD_FD, and
 * returns once it has ended. child_run builds the environment, spawns, then loops: pipe bytes go
 * to calls.output, serve_one answers one socket request through the callbacks, calls.stop is
 * asked, and waitpid checks for the end. The callbacks run on the caller's thread, so one that
 * blocks holds up the whole loop. The interposer's path stays in child_state from run to run until
 * it is set anew or reset.
 */
#include "nib/platform/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "nib/platform/child_protocol.h"
#include "nib/platform/launcher_host.h"
#include "nib/platform/spawn_attributes.h"

extern char** environ;

namespace nib {
namespace {

struct ChildRunState {
  std::string hook_path;  // the interposer library
  // Also true when the search found nothing, so an empty hook_path is a remembered answer and the
  // lookup is not repeated.
  bool path_set = false;  // found, or given by set_child_hook_path
  void reset() { *this = ChildRunState{}; }
};
ChildRunState child_state;

constexpr int kPollMs = 20;

// Reads exactly n bytes; false when the child hung up or the host failed.
bool read_all(int fd, unsigned char* p, std::size_t n) {
  // A stream socket may deliver a message in pieces, so the loop goes on until n bytes are in; a
  // read of 0 is the hang-up.
  while (n > 0) {
    const ssize_t k = read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool write_all(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a write to a child that has hung up into an EPIPE error; a SIGPIPE would
    // by default end the editor.
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// Sends the fixed-size head, then `length` bytes of data. With length 0 the second write_all does
// nothing, so data may be null.
bool answer(int fd, int op, std::int32_t a, std::int64_t b, const char* data, std::uint32_t length) {
  unsigned char head[HOOK_HEAD_BYTES];
  HookHead h{op, a, b, length};
  hook_put_head(head, &h);
  return write_all(fd, head, sizeof head) &&
         write_all(fd, reinterpret_cast<const unsigned char*>(data), length);
}

// Reads one request from the child and answers it. False when the socket is
// done with (hung up, a malformed request) or the answer could not go.
bool serve_one(int fd, const ChildCalls& calls, std::vector<char>& data) {
  unsigned char head[HOOK_HEAD_BYTES];
  if (!read_all(fd, head, sizeof head)) return false;
  HookHead h;
  hook_get_head(head, &h);
  // The length comes from the child, so it is bounded before it sizes the buffer.
  if (h.length > HOOK_DATA_MAX) return false;
  // One byte more than the message, for the terminator that lets HOOK_OPEN pass the name on as a C
  // string.
  data.resize(h.length + 1);
  if (!read_all(fd, reinterpret_cast<unsigned char*>(data.data()), h.length)) return false;
  data[h.length] = '\0';
  switch (h.op) {
    case HOOK_OPEN: {
      // A name holding a NUL would reach calls.open cut short, so it is passed back without
      // asking.
      if (std::memchr(data.data(), '\0', h.length) != nullptr) return answer(fd, h.op, HOOK_PASS, 0, nullptr, 0);
      std::string host;
      const int how = calls.open(calls.context, data.data(), &host);
      if (how == HOOK_RENAMED) {
        return answer(fd, h.op, how, 0, host.data(), static_cast<std::uint32_t>(host.size()));
      }
      return answer(fd, h.op, how, 0, nullptr, 0);
    }
    case HOOK_READ: {
      // The count asked for is clamped to 0..HOOK_DATA_MAX: -5 becomes 0, and HOOK_DATA_MAX + 1
      // becomes HOOK_DATA_MAX. The request's buffer is then reused for the reply.
      const int want = h.b < 0 ? 0 : h.b > HOOK_DATA_MAX ? HOOK_DATA_MAX : static_cast<int>(h.b);
      data.resize(want + 1);
      const int got = calls.read(calls.context, data.data(), want);
      // A negative result travels in the head with no data behind it.
      return answer(fd, h.op, got, 0, data.data(), got > 0 ? static_cast<std::uint32_t>(got) : 0);
    }
    case HOOK_SEEK: {
      std::int64_t at = 0;
      const int r = calls.seek(calls.context, h.a, h.b, &at);
      return answer(fd, h.op, r, at, nullptr, 0);
    }
    case HOOK_CLOSE:
      calls.close(calls.context);
      return answer(fd, h.op, 0, 0, nullptr, 0);
    case HOOK_WRITE: {
      const int how = calls.write(calls.context, h.a, data.data(), static_cast<int>(h.length));
      return answer(fd, h.op, how, 0, nullptr, 0);
    }
    default:
      return false;
  }
}

// Reads until end of file or an error. On a non-blocking descriptor an empty pipe counts as an
// error too, which is how child_run keeps this from waiting.
void drain(int fd, const ChildCalls& calls) {
  char buf[4096];
  for (;;) {
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    calls.output(calls.context, buf, static_cast<int>(k));
  }
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : HOOK_STOP_EXIT_CODE; }

}  // namespace

void reset_child_run() { child_state.reset(); }

void set_child_hook_path(const char* path) {
  child_state.hook_path = path != nullptr ? path : "";
  child_state.path_set = true;
}

// The pointer is into child_state and holds only until the path is next set or reset.
const char* child_hook_path() {
  if (!child_state.path_set) {
    const char* dir = host_program_dir();
    child_state.hook_path = dir != nullptr ? std::string(dir) + "/libnibhook.so" : "";
    // LD_PRELOAD splits its list at blanks and colons: a library whose path
    // holds one cannot be named there, and the tools then run without it.
    if (!child_state.hook_path.empty() && (access(child_state.hook_path.c_str(), R_OK) != 0 ||
                                           child_state.hook_path.find_first_of(" :") != std::string::npos))
      child_state.hook_path.clear();
    child_state.path_set = true;
  }
  return child_state.hook_path.c_str();
}

int child_run(const char* path, const char* const* argv, const ChildCalls& calls) {
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return -1;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    close(sockets[0]);
    close(sockets[1]);
    return -1;
  }

  // The environment: the host's, with the interposer preloaded before
  // whatever the user preloads, and the socket's descriptor.
  std::vector<std::string> owned;
  const std::string hook = child_hook_path();
  std::string preload = hook;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LD_PRELOAD=", 11) == 0) {
      // The user's own list follows ours after a blank: "/a/libnibhook.so" and "x.so" give
      // "/a/libnibhook.so x.so".
      if (!hook.empty() && (*e)[11] != '\0') preload += std::string(" ") + (*e + 11);
      if (hook.empty()) owned.emplace_back(*e);
    } else if (std::strncmp(*e, HOOK_FD_VARIABLE "=", sizeof HOOK_FD_VARIABLE) != 0) {
      // Drops an inherited descriptor variable, which would name a socket of some other run. The
      // sizeof counts the literal's NUL, which makes up for the "=" in the comparison.
      owned.emplace_back(*e);
    }
  }
  if (!hook.empty()) {
    owned.push_back("LD_PRELOAD=" + preload);
    owned.push_back(std::string(HOOK_FD_VARIABLE "=") + std::to_string(HOOK_CHILD_FD));
  }
  // Pointers are taken only once `owned` is complete, since growing it could move the strings.
  std::vector<char*> env;
  for (std::string& s : owned) env.push_back(s.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  // dup2 copies lose close-on-exec, so the child keeps these while the original descriptors close
  // at exec.
  posix_spawn_file_actions_adddup2(&actions, sockets[1], HOOK_CHILD_FD);
  const SpawnAttributes attr(true);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, path, &actions, attr.get(), const_cast<char* const*>(argv), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here, or the editor would never see end of file on its own.
  close(sockets[1]);
  close(pipe_fds[1]);
  if (err != 0) {
    close(sockets[0]);
    close(pipe_fds[0]);
    return -1;
  }

  int sock = sockets[0];
  int out = pipe_fds[0];
  std::vector<char> data;
  int status = 0;
  bool ended = false;
  bool stopped = false;
  while (!ended) {
    pollfd fds[2];
    int n = 0;
    if (sock >= 0) fds[n++] = {sock, POLLIN, 0};
    if (out >= 0) fds[n++] = {out, POLLIN, 0};
    // With both descriptors closed there is nothing to poll, so the sleep keeps the loop from
    // spinning.
    const int ready = n > 0 ? poll(fds, static_cast<nfds_t>(n), kPollMs) : (usleep(kPollMs * 1000), 0);
    // What the pipe carries first: it was written before the call waiting
    // on the socket, as the child made them in that order.
    for (int i = 0; ready > 0 && i < n; ++i) {
      if (fds[i].fd != out || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t k = read(out, buf, sizeof buf);
      if (k > 0) {
        calls.output(calls.context, buf, static_cast<int>(k));
      } else if (k == 0 || errno != EINTR) {
        close(out);
        out = -1;
      }
    }
    for (int i = 0; ready > 0 && i < n; ++i) {
      if (fds[i].fd != sock || fds[i].revents == 0) continue;
      // Losing the socket does not end the run; the loop goes on with the pipe, `stop` and
      // waitpid.
      if (!serve_one(sock, calls, data)) {
        close(sock);
        sock = -1;
      }
    }
    if (!stopped && calls.stop(calls.context)) {
      // The negative pid signals the child's whole process group. The loop then continues until
      // waitpid has reaped the child.
      kill(-pid, SIGKILL);
      stopped = true;
    }
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid || (w < 0 && errno != EINTR)) ended = true;
  }
  if (out >= 0) {
    // A grandchild may still hold the pipe open, so only what is already there is taken, without
    // waiting for end of file.
    fcntl(out, F_SETFL, O_NONBLOCK);
    drain(out, calls);
    close(out);
  }
  if (sock >= 0) close(sock);
  return stopped ? HOOK_STOP_EXIT_CODE : exit_code(status);
}

}  // namespace nib
