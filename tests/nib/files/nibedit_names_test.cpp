// Linux file names through the whole editor, on the headless screen: a name
// given on the command line or typed at File Edit reaches the host file the
// user meant (long names, blanks, case twins, 200 characters), and a new
// one is created under exactly the name given. Each case types "X" at the
// start of the text and saves with "Save file and exit".
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/nib/core/program_run.h"

namespace nib {
namespace {

namespace fs = std::filesystem;

const std::string kHeadless = "NIB_HEADLESS=keys NIB_HEADLESS_SCREEN=screen PATH= ";
const std::string kTypeAndSave = "\"X\"\n0x12F\n";  // X, then Alt V
const std::string kFileEdit = "0x156\n";           // Shift F3: File Edit
const std::string kLong200 = std::string(196, 'n') + ".txt";
const std::string kLong200New = std::string(195, 'w') + ".text";

// What the scratch directory holds before each run, each with "old\n".
const char* const kFixture[] = {"file_save.cpp", "CMakeLists.txt", "my file.c", "A.c", "a.c", "foo.c",
                                "-dash.c", "sub dir/Long Name.txt"};

struct NameCase {
  const char* how;     // "arg": the command line; "typed": File Edit's prompt
  std::string given;   // the argument, or the text typed
  std::string target;  // the host file that must get the text
};

// The host names in the directory tree but the run's own files and backups.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).string();
    const std::string ext = e.path().extension().string();
    if (e.is_directory() || rel == "keys" || rel == "screen" || rel == ".out" || rel == "NIB.CFG" ||
        ext == ".bak" || ext == ".BAK")
      continue;
    out.insert(rel);
  }
  return out;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

TEST(NibeditNames, EveryNameReachesTheFileTheUserMeant) {
  const NameCase cases[] = {
      {"arg", "file_save.cpp", "file_save.cpp"},          // long
      {"arg", "CMakeLists.txt", "CMakeLists.txt"},        // long, mixed case
      {"arg", "my file.c", "my file.c"},                  // blank
      {"arg", "A.c", "A.c"},                              // case twins
      {"arg", "a.c", "a.c"},
      {"arg", "-dash.c", "-dash.c"},                      // a name, not an option
      {"arg", "sub dir/Long Name.txt", "sub dir/Long Name.txt"},
      {"arg", kLong200, kLong200},                        // 200 characters
      {"arg", "./sub dir/../foo.c+1", "foo.c"},           // a path with a line number
      {"arg", "my_long_notes.txt", "my_long_notes.txt"},  // new ones
      {"arg", "new file.c", "new file.c"},
      {"arg", "Foo.c", "Foo.c"},                          // a new case twin of foo.c
      {"arg", "Makefile", "Makefile"},
      {"arg", kLong200New, kLong200New},
      {"typed", "file_save.cpp", "file_save.cpp"},
      {"typed", "file_s~1.cpp", "file_save.cpp"},         // its alias
      {"typed", "cmakelists.txt", "CMakeLists.txt"},      // ignoring case
      {"typed", "my file.c", "my file.c"},
      {"typed", "A.c", "A.c"},                            // exactly first
      {"typed", "a.c", "a.c"},
      {"typed", "my file.c  ", "my file.c"},            // blanks after the name are not its
      {"typed", "sub dir\\long name.txt", "sub dir/Long Name.txt"},
      {"typed", "my_long_notes.txt", "my_long_notes.txt"},
      {"typed", "notes for today.txt", "notes for today.txt"},
      {"typed", "Makefile", "Makefile"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.given);
    test::Scratch s;
    for (const char* f : kFixture) s.write(f, "old\n");
    s.write(kLong200, "old\n");
    const std::set<std::string> before = names_in(s.dir());
    const bool typed = std::string(c.how) == "typed";
    s.write("keys", typed ? kFileEdit + in_quotes(c.given) + "\n13\n" + kTypeAndSave : kTypeAndSave);
    std::string out;
    std::string arg = c.given;
    for (std::size_t i = 0; (i = arg.find('"', i)) != std::string::npos; i += 2) arg.insert(i, "\\");
    ASSERT_EQ(s.run(kHeadless + NIBEDIT_PATH + (typed ? "" : " " + in_quotes(arg)), &out), 0) << out;

    const bool existed = before.count(c.target) != 0;
    EXPECT_EQ(s.read(c.target).substr(0, existed ? 4 : 1), existed ? "Xold" : "X");
    std::set<std::string> expected = before;
    expected.insert(c.target);
    EXPECT_EQ(names_in(s.dir()), expected) << "no file but the target is made";
    for (const std::string& name : before) {
      if (name != c.target) {
        EXPECT_EQ(s.read(name), "old\n") << name;
      }
    }
  }
}

}  // namespace
}  // namespace nib
