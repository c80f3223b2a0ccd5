// Files on a real host directory for the tests of loading and saving: a
// scratch directory (an 8.3 name under /tmp) made the current directory, the
// DOS namespace built over it, the default settings, the headless screen
// with every message and question answered (message_watch), a fresh text
// store, and every script and fault emptied.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../text/store_check.h"
#include "nib/base/settings.h"
#include "nib/files/buffers.h"
#include "nib/files/file_io.h"
#include "tests/nib/standin_log.h"
#include "nib/platform/dos.h"
#include "nib/platform/dos_faults.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/screen_state.h"
#include "tests/nib/message_watch.h"

namespace nib::test {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nXXXXXX";  // a valid 8.3 name: its DOS name is its own
    root_ = mkdtemp(tmpl);
    old_cwd_ = fs::current_path();
    fs::current_path(root_);
    dos_init();
    settings = kDefaultSettings;
    open_message_screen();
    fresh_store();
    char cwd[256];
    dos_get_cwd(dos_get_drive(), cwd, sizeof cwd);
    here_ = std::string("c:\\") + cwd + "\\";
    std::transform(here_.begin(), here_.end(), here_.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  void TearDown() override {
    dos_faults_clear();
    clear_interrupt_flag();
    store_release();
    close_message_screen();
    standin_log().clear();
    fs::current_path(old_cwd_);
    dos_init();
    fs::remove_all(root_);
  }

  void put(const std::string& name, const std::string& bytes) const {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  // The file's bytes ("" when there is none), read in one piece: the tests
  // read files of megabytes many times.
  std::string get(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary | std::ios::ate);
    if (!in) return "";
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  bool exists(const std::string& name) const { return fs::exists(root_ / name); }
  // The host names in the scratch directory (or a directory below it).
  std::vector<std::string> entries(const std::string& dir = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_ / dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Keys typed into the next prompts: `text`, then Enter.
  static void type_line(const std::string& text, std::vector<KeyCode> after = {}) {
    std::vector<KeyCode> keys(text.begin(), text.end());
    keys.push_back(13);
    keys.insert(keys.end(), after.begin(), after.end());
    key_script(keys);
  }

  // A fresh buffer 1 with the file `name` loaded into it: has_file.
  static int load(const std::string& name) {
    reset_buffer();
    standin_log().clear();
    return load_file(name.c_str());
  }

  fs::path root_, old_cwd_;
  std::string here_;  // the scratch directory as the editor names files in it: "c:\tmp\n...\"
};

}  // namespace nib::test
