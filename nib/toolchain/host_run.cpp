/*
 * Links the tool chain to the host system: names are mapped through the DOS layer, and files and
 * processes are handled with plain POSIX calls. The path functions answer with an empty string
 * where nothing fits, so that has to be tested before copy_file gets the path. Failures come back
 * as return values, except in say, which drops the rest of its text.
 */
#include "nib/toolchain/host_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "nib/platform/dos.h"

extern char** environ;

namespace nib::toolchain {

std::string existing_host_path(const std::string& name) {
  if (!name.empty() && name[0] == '/') return access(name.c_str(), F_OK) == 0 ? name : "";
  const char* p = dos_host_path(name.c_str());
  return p != nullptr ? p : "";
}

std::string new_host_path(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  const char* p = dos_host_target(name.c_str());
  return p != nullptr ? p : "";
}

bool copy_file(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0) {
    close(in);
    return false;
  }
  // A new file beside the target, then renamed over it: a link or a file
  // of someone else's at the target is replaced, never written through.
  std::string temp = to + ".XXXXXX";
  const int out = mkstemp(temp.data());
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    const ssize_t k = read(in, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) ok = false;
    if (k <= 0) break;
    // A short write, as on a full disk, fails the copy; the old target stays as it was, since only
    // the rename below touches it.
    if (write(out, buf, static_cast<std::size_t>(k)) != k) {
      ok = false;
      break;
    }
  }
  close(in);
  // mkstemp makes the file 0600, so the mode must be set: a 0700 source gives 0755, a 0640 one
  // 0644.
  if (fchmod(out, (st.st_mode & 0111) != 0 ? 0755 : 0644) != 0) ok = false;
  if (close(out) != 0) ok = false;
  if (ok && rename(temp.c_str(), to.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

int run_host(const std::string& program, const std::vector<std::string>& args, std::string* output) {
  // translate_diagnostics looks for the English words "error" and "warning", so an inherited
  // LC_ALL must not override the C locale.
  std::vector<std::string> env_strings{"LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env_strings.emplace_back(*e);
  std::vector<char*> env;
  // The pointers are taken only once env_strings is full: a later emplace_back could move the
  // strings and leave them dangling.
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output != nullptr) {
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  }
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go before the read loop, or read would never see the end of the
  // output. The loop runs before waitpid because a child that fills the pipe would otherwise block
  // for good.
  if (output != nullptr) close(fds[1]);
  if (err != 0) {
    if (output != nullptr) close(fds[0]);
    return -1;
  }
  if (output != nullptr) {
    char buf[4096];
    for (;;) {
      const ssize_t k = read(fds[0], buf, sizeof buf);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      output->append(buf, static_cast<std::size_t>(k));
    }
    close(fds[0]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

void say(const std::string& text) {
  const char* p = text.data();
  std::size_t n = text.size();
  while (n > 0) {
    const ssize_t k = write(1, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

}  // namespace nib::toolchain
