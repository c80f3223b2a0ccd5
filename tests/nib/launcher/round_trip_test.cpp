// The launcher with the real editor on the headless screen: a request the
// editor leaves is run and the editor started again (reopening the files
// it remembered), a failed run is reported by the next editor, and the
// editor's own exit code comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nib/base/settings.h"
#include "nib/config/settings_layout.h"
#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

constexpr int kF2Index = 32 + 60;  // key map entry of F2
constexpr int kConfigure = 8;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // F2 is Configure: the editor asks the launcher to run QCONFIG.
    Settings cfg = kDefaultSettings;
    cfg.key_map[kF2Index] = kConfigure;
    std::string bytes(kCfgFileBytes, '\0');
    encode_settings(cfg, reinterpret_cast<std::uint8_t*>(bytes.data()));
    s_.write("NIB.CFG", bytes);
    s_.write("a.c", "int x;\r\n");
    s_.write("keys", "0x13C\n");
  }
  // QCONFIG for the test: notes that it ran, whether it saw the area and
  // its argument count; makes the first remembered file c:\x\b.c (as a
  // configuration program may change NIB.CFG); gives the next editor Esc
  // (for "Cannot create output file": there is no c:\x to save b.c in) and
  // Alt X as its keys; ends with `code`.
  void qconfig(int code) {
    s_.write("bin/qconfig",
             "#!/bin/sh\n"
             "echo \"ran ${NIB_LAUNCHER:-without area} $#\" >> marker\n"
             "printf 'c:\\\\x\\\\b.c\\000' | dd of=NIB.CFG bs=1 seek=2262 conv=notrunc 2>/dev/null\n"
             "printf '0x1B\\n0x12D\\n' > keys\n"
             "exit " + std::to_string(code) + "\n",
             true);
  }
  int nib(const std::string& args, std::string* out) {
    const std::string env = "TMPDIR='" + s_.dir().string() + "' PATH='" + s_.path("bin").string() +
                            ":/usr/bin:/bin' NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen ";
    return s_.run(env + NIB_PATH " " + args, out);
  }
  bool area_left_behind() {
    for (const auto& e : std::filesystem::directory_iterator(s_.dir())) {
      if (e.path().filename().string().rfind("nib-launcher-", 0) == 0) return true;
    }
    return false;
  }
  test::Scratch s_;
};

TEST_F(RoundTrip, RequestIsRunAndTheEditorStartsAgainWithTheRememberedFiles) {
  qconfig(0);
  std::string out;
  ASSERT_EQ(nib("a.c", &out), 0) << out;
  EXPECT_EQ(s_.read("marker"), "ran without area 0\n");
  EXPECT_EQ(count(s_.read("screen"), "----\n"), 2);  // two editor runs ended
  EXPECT_EQ(out.find("Error detected"), std::string::npos) << out;
  // The second run, started without arguments, opened the file NIB.CFG
  // remembered (not a.c again), and remembered it at its own exit.
  const std::string cfg = s_.read("NIB.CFG");
  ASSERT_EQ(cfg.size(), 2902u);
  EXPECT_STREQ(cfg.c_str() + 2262, "c:\\x\\b.c");
  EXPECT_FALSE(area_left_behind());
}

TEST_F(RoundTrip, FailedRunIsReportedByTheNextEditor) {
  qconfig(3);
  std::string out;
  ASSERT_EQ(nib("", &out), 0) << out;
  EXPECT_EQ(s_.read("marker"), "ran without area 0\n");
  EXPECT_EQ(count(out, "Error detected: Press a key to return to NIB"), 1) << out;
  EXPECT_EQ(count(s_.read("screen"), "----\n"), 2);
}

TEST_F(RoundTrip, EditorsOwnExitCodeEndsTheLauncher) {
  s_.write("keys", "not a key\n");
  std::string out;
  EXPECT_EQ(nib("", &out), 1);
  EXPECT_FALSE(std::filesystem::exists(s_.path("marker")));
  EXPECT_FALSE(area_left_behind());
}

}  // namespace
}  // namespace nib

namespace nib {
namespace {

// --help and --version, from the launcher and from the editor beside it:
// printed on standard output, exit code 0, no screen, nothing written.
TEST(ProgramInfo, HelpAndVersionPrintAndEndWithoutStartingTheEditor) {
  const std::string nib_path = NIB_PATH;
  const std::string editor = nib_path.substr(0, nib_path.rfind('/') + 1) + "nibedit";
  struct Case {
    std::string program, name, args, expected;
  };
  const Case cases[] = {
      {nib_path, "nib", "--help", "Usage: nib [file[+line]]..."},
      {nib_path, "nib", "a.c --version", "nib: NIB - Kestrum Editor - Version 3.00\n"},
      {editor, "nibedit", "--help", "Usage: nibedit [file[+line]]..."},
      {editor, "nibedit", "--version", "nibedit: NIB - Kestrum Editor - Version 3.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.args);
    test::Scratch s;
    std::string out;
    // No headless keys: an editor that started would find no terminal and fail.
    EXPECT_EQ(s.run("PATH= " + c.program + " " + c.args, &out), 0) << out;
    EXPECT_EQ(out.substr(0, c.expected.size()), c.expected);
    EXPECT_FALSE(std::filesystem::exists(s.path("NIB.CFG")));
  }
}

}  // namespace
}  // namespace nib
