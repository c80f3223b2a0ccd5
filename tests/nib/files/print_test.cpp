// Print through the dispatcher on real files: the part chosen on the list
// goes to the file the settings name as the printer, tabs expanded from the
// part's own first character and line ends as CR LF, each print added to
// the end; a printer that cannot be opened or written is reported, and the
// next print opens it again.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/core/dispatch.h"
#include "nib/core/editor.h"
#include "nib/files/dos_command.h"
#include "nib/text/window.h"

namespace nib::test {
namespace {

class Print : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    keymap_take_copy();  // what the dispatcher's key map guard compares with
  }
  // Prints the part chosen with `letter` on the part list; the log of the
  // dialogue (errors shown).
  std::vector<std::string> print(char letter) {
    standin_log().clear();
    key_script({static_cast<KeyCode>(letter)});
    dispatch_command(CMD_PRINT);
    return standin_log();
  }
  static void printer_is(const std::string& name) {
    std::snprintf(settings.printer_name, sizeof settings.printer_name, "%s", name.c_str());
  }
};

TEST_F(Print, ABlockAndALineTwiceGoToTheEndOfThePrinterFile) {
  fresh_store("12345\tx\tend\na\tb\n");
  printer_is("out.prn");
  put("out.prn", "before\n");
  // The block starts at the 4 of the first line: its tab stops count from there.
  current_buffer.marks[MARK_BLOCK_START] = 3;
  current_buffer.marks[MARK_BLOCK_END] = 9;  // "45\tx\te"
  EXPECT_TRUE(print('B').empty());
  goto_line(1);
  EXPECT_TRUE(print('L').empty());
  const std::string once = "45      x       e" "a       b\r\n";
  EXPECT_EQ(get("out.prn"), "before\n" + once);
  EXPECT_EQ(current_buffer.cursor_offset, 12);  // back where it was
  EXPECT_TRUE(print('B').empty());
  EXPECT_TRUE(print('L').empty());
  EXPECT_EQ(get("out.prn"), "before\n" + once + once);
  // Another tab width counts from the range's start too.
  settings.tab_width = 3;
  print('B');
  EXPECT_EQ(get("out.prn").substr(get("out.prn").size() - 7), "45 x  e");
}

TEST_F(Print, APrinterThatCannotBeOpenedOrWrittenIsToldAndOpenedAgainNextTime) {
  fresh_store("text\n");
  printer_is("no\\such\\dir.prn");
  EXPECT_EQ(print('L'), (std::vector<std::string>{"error 42"}));
  put("no/such/dir.prn", "");
  EXPECT_TRUE(print('L').empty());
  EXPECT_EQ(get("no/such/dir.prn"), "text\r\n");
  // A full disk: the write fails, the print stops and the printer is closed.
  printer.reset();
  printer_is("c:\\dev\\full");
  EXPECT_EQ(print('L'), (std::vector<std::string>{"error 12"}));
  EXPECT_EQ(printer.handle, -1);
  printer_is("again.prn");
  EXPECT_TRUE(print('L').empty());
  EXPECT_EQ(get("again.prn"), "text\r\n");
  // A disk that fills while the output is flushed: the same.
  dos_fault(DosCall::COMMIT, 0, ENOSPC, 1);
  EXPECT_EQ(print('L'), (std::vector<std::string>{"error 12"}));
  EXPECT_EQ(printer.handle, -1);
  EXPECT_TRUE(print('L').empty());
  EXPECT_EQ(get("again.prn"), "text\r\ntext\r\ntext\r\n");  // what was written stays written
}

}  // namespace
}  // namespace nib::test
