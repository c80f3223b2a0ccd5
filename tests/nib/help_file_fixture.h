// A help file of the tests' own: pages joined by form feeds in a scratch
// file that settings.help_path names, with the viewer's state forgotten, so
// that the next F1 reads it from the start.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "nib/base/settings.h"
#include "nib/config/help_viewer.h"
#include "nib/platform/dos_host_names.h"

namespace nib::test {

class HelpFile {
 public:
  HelpFile() {
    char tmpl[] = "/tmp/hXXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/nib.hlp";
  }
  ~HelpFile() {
    help_viewer.reset();
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }
  // Writes `bytes` as the file and points the settings at it.
  void write_bytes(const std::string& bytes) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    name_it();
  }
  // Pages joined by form feeds.
  void write_pages(const std::vector<std::string>& pages) const {
    std::string bytes;
    for (std::size_t i = 0; i < pages.size(); ++i) bytes += (i > 0 ? "\f" : "") + pages[i];
    write_bytes(bytes);
  }
  // Names the file without making it.
  void name_it() const {
    help_viewer.reset();
    const std::string dos = dos_path_of_host(path_);
    std::snprintf(settings.help_path, sizeof settings.help_path, "%s", dos.c_str());
  }
  void remove() const { unlink(path_.c_str()); }

 private:
  std::string dir_, path_;
};

// A reference as the file writes it: 0x10, the page, a space, the text, 0x11.
inline std::string help_link(int page, const std::string& text) {
  return "\x10" + std::to_string(page) + " " + text + "\x11";
}

}  // namespace nib::test
