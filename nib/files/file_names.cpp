// Expanding, normalising and splitting DOS paths, and a buffer's file,
// temporary and backup names.
#include "nib/files/file_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/base/settings.h"
#include "nib/platform/ascii.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_host_names.h"

namespace nib {

static_assert(PATH_BYTES == FILE_NAME_BYTES, "the name fields hold every composed name");

namespace {

// A bounded string under construction: ok() until something did not fit.
class PathText {
 public:
  void put(char c) {
    if (n_ + 1 < PATH_BYTES) {
      text_[n_++] = c;
    } else {
      fits_ = false;
    }
  }
  void put(const char* s) {
    while (*s) put(*s++);
  }
  // Copies the text into dest (PATH_BYTES): 1, or 0 with dest "" when it did not fit.
  int store(char* dest) {
    text_[n_] = '\0';
    std::memcpy(dest, fits_ ? text_ : "", fits_ ? n_ + 1 : 1);
    return fits_ ? 1 : 0;
  }

 private:
  char text_[PATH_BYTES] = {};
  std::size_t n_ = 0;
  bool fits_ = true;
};

// Composes B + base + "." + ext (no dot for an empty extension) into dest
// and normalises it. 1, or 0 when it does not fit.
int compose(char* dest, const char* dir, const char* base, const char* ext) {
  PathText t;
  t.put(dir);
  t.put(base);
  if (*ext) {
    t.put('.');
    t.put(ext);
  }
  if (!t.store(dest)) return 0;
  normalise_path(dest);
  return 1;
}

// The directory that receives backups and temporary files: settings.
// backup_dir on the file's drive when it names an existing directory
// (ending in '\'), else the file's own directory `own_dir`. A drive letter
// in the setting is taken when it is the file's drive; a backup on another
// drive could not be renamed into place, so the file's directory is used.
void backup_directory(char drive, const char* own_dir, char* dir) {
  std::strcpy(dir, own_dir);
  char setting[sizeof settings.backup_dir + 1] = {};
  std::memcpy(setting, settings.backup_dir, sizeof settings.backup_dir);
  const char* wanted = setting;
  if (wanted[0] != '\0' && wanted[1] == ':') {
    if (ascii_lower(wanted[0]) != drive) return;
    wanted += 2;
  }
  if (wanted[0] == '\0') return;
  char typed[PATH_BYTES + 2];
  std::snprintf(typed, sizeof typed, "%c:%s", drive, wanted);
  char found[PATH_BYTES];
  if (!full_path(found, typed)) return;
  std::size_t n = std::strlen(found);
  if (n > 3 && found[n - 1] == '\\') found[--n] = '\0';
  DosFind f;
  if (dos_find_first(found, DOS_ATTR_DIRECTORY, &f) != 0) return;
  const bool is_dir = (f.attrib & DOS_ATTR_DIRECTORY) != 0;
  dos_find_close(&f);
  // A drive root (3 characters) is never found, so it falls back too.
  if (!is_dir || n <= 3 || n + 2 > PATH_BYTES) return;
  found[n] = '\\';
  found[n + 1] = '\0';
  std::strcpy(dir, found);
}

}  // namespace

int full_path(char* dest, const char* source) {
  PathText t;
  char drive;
  if (source[0] != '\0' && source[1] == ':') {
    drive = ascii_lower(source[0]);
    source += 2;
  } else {
    drive = static_cast<char>('a' + dos_get_drive());
  }
  t.put(drive);
  t.put(':');
  if (*source != '\\' && *source != '/') {
    t.put('\\');
    char cwd[256];
    if (dos_get_cwd(drive - 'a', cwd, sizeof cwd) == 0 && cwd[0] != '\0') {
      for (const char* c = cwd; *c; ++c) t.put(ascii_lower(*c));
      t.put('\\');
    }
  }
  for (; *source != '\0' && *source != ' '; ++source) t.put(*source == '/' ? '\\' : ascii_lower(*source));
  return t.store(dest);
}

void normalise_path(char* path) {
  if (path[0] == '\0' || path[1] != ':' || path[2] != '\\') return;
  char* const root = path + 3;  // never backed up over
  char* w = root;
  const char* r = root;
  int name = 0;   // characters of the current component's name
  int ext = -1;   // characters of its extension; -1 before its first dot
  bool at_start = true;  // r is at the start of a component
  while (*r != '\0') {
    if (at_start) {
      if (r[0] == '.' && r[1] == '.' && (r[2] == '\\' || r[2] == '\0')) {
        // Drop the component written last: back to just after the backslash before it.
        if (w > root) {
          --w;
          while (w > root && w[-1] != '\\') --w;
        }
        r += r[2] ? 3 : 2;
        continue;
      }
      if (r[0] == '.' && (r[1] == '\\' || r[1] == '\0')) {
        r += r[1] ? 2 : 1;
        continue;
      }
      if (r[0] == '\\') {
        ++r;
        continue;
      }
      at_start = false;
      name = 0;
      ext = -1;
    }
    const char c = *r++;
    if (c == '\\') {
      *w++ = c;
      at_start = true;
    } else if (c == '.') {
      if (ext < 0) {
        *w++ = c;
        ext = 0;
      }
    } else if (ext < 0) {
      if (name < 8) {
        *w++ = c;
        ++name;
      }
    } else if (ext < 3) {
      *w++ = c;
      ++ext;
    }
  }
  *w = '\0';
}

SplitPath split_path(const char* path) {
  SplitPath out{};
  std::size_t n = 0;
  std::size_t base = 0;       // where the base name starts
  std::ptrdiff_t dot = -1;    // the last dot after it, or -1
  for (; static_cast<unsigned char>(path[n]) > ' '; ++n) {
    if (n + 1 >= PATH_BYTES) return SplitPath{};
    out.whole[n] = path[n];
    if (path[n] == ':' || path[n] == '\\') {
      base = n + 1;
      dot = -1;
    } else if (path[n] == '.') {
      dot = static_cast<std::ptrdiff_t>(n);
    }
  }
  if (n == 0) return SplitPath{};
  const std::size_t base_end = dot < 0 ? n : static_cast<std::size_t>(dot);
  std::memcpy(out.dir, out.whole, base);
  std::memcpy(out.base, out.whole + base, base_end - base);
  if (dot >= 0) std::strcpy(out.ext, out.whole + dot + 1);
  out.ok = true;
  return out;
}

int compose_file_names(const char* typed, char* file, char* temp, char* backup) {
  char dir[PATH_BYTES];
  // The host names in it (blanks, long names, case) become DOS names before
  // anything is cut to 8.3.
  const std::string dos = dos_path_of_typed(typed);
  const bool ok = [&] {
    if (!full_path(file, dos.c_str())) return false;
    normalise_path(file);
    const SplitPath parts = split_path(file);
    backup_directory(file[0], parts.dir, dir);
    if (!compose(backup, dir, parts.base, parts.ext)) return false;
    if (!compose(file, parts.dir, parts.base, parts.ext)) return false;
    // Beside the file the backup needs an extension of its own.
    if (std::strcmp(backup, file) == 0 &&
        !compose(backup, dir, parts.base, std::strcmp(parts.ext, "bak") == 0 ? "old" : "bak")) {
      return false;
    }
    return compose(temp, dir, parts.base, std::strcmp(parts.ext, "$$$") == 0 ? "!!!" : "$$$") != 0;
  }();
  if (!ok) file[0] = temp[0] = backup[0] = '\0';
  return ok ? 1 : 0;
}

int make_file_names(const char* typed) {
  EditBuffer& b = current_buffer;
  return compose_file_names(typed, b.file_name, b.temp_name, b.backup_name);
}

int follow_link_names(char* file, char* temp, char* backup) {
  char real[2 * PATH_BYTES];
  if (dos_true_name(file, real, sizeof real) != 0) return 0;
  return std::strcmp(real, file) == 0 || compose_file_names(real, file, temp, backup) ? 1 : 0;
}

int save_names(SaveNames* names) {
  const EditBuffer& b = current_buffer;
  std::memcpy(names->file, b.file_name, PATH_BYTES);
  std::memcpy(names->temp, b.temp_name, PATH_BYTES);
  std::memcpy(names->backup, b.backup_name, PATH_BYTES);
  return follow_link_names(names->file, names->temp, names->backup);
}

}  // namespace nib
