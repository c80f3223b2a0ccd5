// The macro file's reader and writer on real files: what a good file holds,
// and that a bad one (any size, any content) or a failed write changes
// nothing and says so once.
#include "nib/commands/macro_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "nib/base/settings.h"
#include "nib/core/editor.h"
#include "nib/platform/dos_faults.h"
#include "tests/nib/files/file_fixture.h"
#include "tests/nib/message_watch.h"
#include "tests/nib/standin_log.h"

namespace nib::test {
namespace {

const std::string kMagic("\xF1\xAD\x76\x00", 4);

// Ten macros: macro k types the digit k, then k letters.
MacroArea sample_macros() {
  MacroArea m{};
  for (int k = 0; k < kMacroCount; ++k) {
    auto& bytes = m[static_cast<std::size_t>(k)];
    set_macro_value(bytes, 0, '0' + k);
    for (int i = 1; i <= k; ++i) set_macro_value(bytes, i, 'a' + i);
  }
  return m;
}

std::string area_bytes(const MacroArea& m) {
  const MacroFileBytes b = encode_macro_file(m);
  return std::string(b.begin() + 4, b.end());
}

class MacroFile : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    install_hooks();
  }
  // Command 30 or 29 on `name`, the answers to any question after it.
  static int run(int (*command)(int), const std::string& name, std::vector<int> answers = {}) {
    standin_log().clear();
    ask_script(answers);
    type_line(name);
    return command(0);
  }
};

TEST_F(MacroFile, WritesTheMagicAndTheAreaAndReadsThemBack) {
  settings.macros = sample_macros();
  ASSERT_EQ(run(macro_write_command, "m.mac"), 1);
  EXPECT_EQ(get("m.mac"), kMagic + area_bytes(sample_macros()));
  settings.macros = kDefaultSettings.macros;
  ASSERT_EQ(run(macro_read_command, "m.mac"), 1);
  EXPECT_EQ(settings.macros, sample_macros());
  EXPECT_TRUE(standin_log().empty());
  // Bytes after the area are not looked at.
  put("long.mac", get("m.mac") + "tail");
  settings.macros = kDefaultSettings.macros;
  EXPECT_EQ(run(macro_read_command, "long.mac"), 1);
  EXPECT_EQ(settings.macros, sample_macros());
}

TEST_F(MacroFile, ABadFileLeavesEveryMacroAsItWas) {
  const std::string good = kMagic + area_bytes(sample_macros());
  std::string endless = good;
  for (std::size_t i = 4; i < 4 + 130; ++i) endless[i] = 'x';  // macro 0 without a terminator
  std::string big_value = good;
  big_value[4 + 130 * 3 + 1] = 0x01;  // macro 3's first value 0x133: no character, no command
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"three bytes of the magic", kMagic.substr(0, 3)},
      {"the magic alone", kMagic},
      {"the magic and 1299 bytes", good.substr(0, 1303)},
      {"the magic and half the area", good.substr(0, 654)},
      {"a wrong magic", "\xF1\xAD\x76\x01" + good.substr(4)},
      {"a settings file", std::string(2902, '\0')},
      {"a macro with no end", endless},
      {"a value no macro holds", big_value},
  };
  const MacroArea before = sample_macros();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("bad.mac", c.bytes);
    settings.macros = before;
    EXPECT_EQ(run(macro_read_command, "bad.mac"), 0);
    EXPECT_EQ(standin_log(), std::vector<std::string>{"error 8"});
    EXPECT_EQ(settings.macros, before);
  }
  EXPECT_EQ(run(macro_read_command, "none.mac"), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 11"});
  EXPECT_EQ(settings.macros, before);
}

TEST_F(MacroFile, AnExistingFileIsWrittenOnlyAfterYesAndAFailedWriteKeepsIt) {
  put("m.mac", "old");
  settings.macros = sample_macros();
  EXPECT_EQ(run(macro_write_command, "m.mac", {'n'}), 0);
  EXPECT_EQ(standin_log(), (std::vector<std::string>{"ask 9 1", "error 10"}));
  EXPECT_EQ(get("m.mac"), "old");
  dos_fault_disk_space(1000);
  EXPECT_EQ(run(macro_write_command, "m.mac", {'y'}), 0);
  EXPECT_EQ(standin_log(), (std::vector<std::string>{"ask 9 1", "error 12"}));
  EXPECT_EQ(get("m.mac"), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"m.mac"});  // no temporary file left
  dos_faults_clear();
  EXPECT_EQ(run(macro_write_command, "m.mac", {'y'}), 1);
  EXPECT_EQ(get("m.mac"), kMagic + area_bytes(sample_macros()));
}

}  // namespace
}  // namespace nib::test
