// The DOS view of the environment, built once from the host's: PATH, TMP,
// TEMP, INCLUDE and LIB holding host paths become DOS paths (';'-separated),
// COMSPEC is the host shell when the host has none; the rest as it is.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "nib/platform/dos.h"
#include "nib/platform/dos_namespace.h"

extern char** environ;

namespace nib {

namespace {

bool built = false;
std::vector<std::pair<std::string, std::string>> variables;

// A host path list ("/usr/bin:bin") as DOS paths ("C:\USR\BIN;C:\HOME\ANN\BIN").
std::string dos_path_list(const std::string& host_list) {
  char here[PATH_MAX];
  std::string cwd = getcwd(here, sizeof here) ? here : "/";
  std::string out;
  for (std::string dir : split_list(host_list, ':')) {
    if (dir[0] != '/') dir = (cwd == "/" ? "" : cwd) + "/" + dir;
    std::string dos = ns_dos_from_host(dir);
    if (dos.empty()) continue;  // on no drive
    if (!out.empty()) out += ';';
    out += dos;
  }
  return out;
}

bool is_path_variable(const std::string& name) {
  return name == "PATH" || name == "TMP" || name == "TEMP" || name == "INCLUDE" || name == "LIB" ||
         name == "COMSPEC";
}

void build() {
  ns_ensure_init();
  variables.clear();
  bool has_comspec = false;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq) continue;
    std::string name(*e, static_cast<std::size_t>(eq - *e)), value(eq + 1);
    if (is_path_variable(name) && !value.empty() && value[0] == '/') value = dos_path_list(value);
    has_comspec = has_comspec || name == "COMSPEC";
    variables.emplace_back(name, value);
  }
  if (!has_comspec) {
    const char* shell = std::getenv("SHELL");
    std::string host = shell && shell[0] == '/' ? shell : "/bin/sh";
    variables.emplace_back("COMSPEC", ns_dos_from_host(host));
  }
  built = true;
}

}  // namespace

void dos_env_rebuild() { build(); }

const char* dos_getenv(const char* name) {
  if (!built) build();
  for (const auto& [n, v] : variables)
    if (n == name) return v.c_str();
  return nullptr;
}

}  // namespace nib
