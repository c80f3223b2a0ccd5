// The DOS view of the environment, built once from the host's: PATH, TMP,
// TEMP, INCLUDE and LIB holding host paths become DOS paths (';'-separated)
// when first asked for, COMSPEC is the host shell when the host has none;
// the rest as it is.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nib/platform/dos.h"
#include "nib/platform/dos_namespace.h"

extern char** environ;

namespace nib {

namespace {

// A variable as the DOS side sees it. A path variable keeps its host value
// until it is asked for: naming its directories in DOS names reads the
// directories above them, which start-up mostly has no need of.
struct DosVariable {
  std::string name;
  std::string value;
  bool host_paths = false;  // `value` still holds host paths, to be named when asked
  bool one_path = false;    // ... one path, not a list (the shell standing in for COMSPEC)
};

bool built = false;
std::vector<DosVariable> variables;
std::string built_in;  // the working directory when built: relative host paths start there

// A host path list ("/usr/bin:bin") as DOS paths ("C:\USR\BIN;C:\HOME\ANN\BIN").
std::string dos_path_list(const std::string& host_list) {
  std::string out;
  for (std::string dir : split_list(host_list, ':')) {
    if (dir[0] != '/') dir = (built_in == "/" ? "" : built_in) + "/" + dir;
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
  char here[PATH_MAX];
  built_in = getcwd(here, sizeof here) ? here : "/";
  bool has_comspec = false;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq) continue;
    std::string name(*e, static_cast<std::size_t>(eq - *e)), value(eq + 1);
    const bool host_paths = is_path_variable(name) && !value.empty() && value[0] == '/';
    has_comspec = has_comspec || name == "COMSPEC";
    variables.push_back({name, value, host_paths, false});
  }
  if (!has_comspec) {
    const char* shell = std::getenv("SHELL");
    std::string host = shell && shell[0] == '/' ? shell : "/bin/sh";
    variables.push_back({"COMSPEC", host, true, true});
  }
  built = true;
}

}  // namespace

void dos_env_rebuild() { build(); }

const char* dos_getenv(const char* name) {
  if (!built) build();
  for (DosVariable& v : variables) {
    if (v.name != name) continue;
    if (v.host_paths) {
      v.value = v.one_path ? ns_dos_from_host(v.value) : dos_path_list(v.value);
      v.host_paths = false;
    }
    return v.value.c_str();
  }
  return nullptr;
}

}  // namespace nib
