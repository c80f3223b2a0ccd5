// A Linux user's own file names on their way into the DOS namespace: a host
// path from the command line, and the host names in a name the user types,
// become DOS paths of 8.3 components (aliases where needed) before the
// editor's own name handling cuts anything. A name for a file that does not
// exist yet gets the DOS name it will be created under, and the layer
// remembers the user's spelling for it, so the file is made under that.
#pragma once

#include <string>

namespace nib {

// The DOS path ("C:\TMP\NOTES\MYFILE~1.C") of the host path `host`
// (absolute, or relative to the working directory; "." and ".." applied to
// the text). Each component that exists gives its DOS name; a last one that
// does not gives the name it will be created under. "" when no mount holds it.
std::string dos_path_of_host(const std::string& host);
// Whether the host path names an entry (a dangling link counts).
bool host_entry_exists(const std::string& host);

// The DOS path of a typed name: drive and current directory as DOS adds
// them, then each component that names an entry by its host name (exactly,
// then ignoring case) or by its DOS name replaced by that DOS name; a last
// component that names nothing (and holds no wildcard) by the name it will
// be created under. The typed text itself when it names no drive or mount.
std::string dos_path_of_typed(const std::string& typed);

// The DOS path of the user's configuration directory for the editor:
// $XDG_CONFIG_HOME/nib, or ~/.config/nib when that variable is not set (or
// not an absolute path); "" when neither can be told. It need not exist.
std::string dos_user_config_dir();

}  // namespace nib
