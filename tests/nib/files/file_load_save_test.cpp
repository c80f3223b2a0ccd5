// Files byte for byte through a load and a save: line ends, CR, NUL and ^Z,
// the ^Z end mark, chunk boundaries, the backup and temporary names, new
// and unusable files; then File Read and File Write.
#include <sys/stat.h>

#include <cstring>

#include "nib/commands/write_range.h"
#include "file_fixture.h"
#include "nib/commands/choose_range.h"
#include "nib/platform/video.h"
#include "nib/screen/display.h"
#include "nib/text/text_store.h"

namespace nib::test {
namespace {

std::vector<std::string> log_of() { return standin_log(); }

struct RoundTrip {
  const char* name;
  std::string disk;       // the file as it is
  int append_eof;         // the setting for the save
  std::string text;       // the buffer after loading it
  std::vector<int> chunks;  // the chunk lengths, when they matter
  std::string saved;      // the file after saving it back
  std::string dropped = "";  // the note on the message line about what the load dropped
};

const std::string k5000(5000, 'x');
const std::string k2048(2048, 'y');

const std::string k3000(3000, 'q');

const RoundTrip kRoundTrips[] = {
    // DOS files: the first line ends in CR LF.
    {"CR LF, end mark added", "one\r\ntwo\r\n", 1, "one\ntwo\n", {}, "one\r\ntwo\r\n\x1a"},
    {"CR LF, end mark dropped", "one\r\ntwo\r\n\x1a", 0, "one\ntwo\n", {}, "one\r\ntwo\r\n"},
    {"later LF-only lines get CR LF", "a\r\nb\n", 0, "a\nb\n", {}, "a\r\nb\r\n"},
    {"a lone CR joins two lines", "a\rb\r\nc\r", 0, "ab\nc", {}, "ab\r\nc", "Not loaded: 2 lone CRs"},
    {"NUL bytes disappear", std::string("a\0b\0\r\n", 6), 0, "ab\n", {}, "ab\r\n", "Not loaded: 2 NUL bytes"},
    {"^Z in the middle ends the text", "keep\r\n\x1a lost\r\n", 0, "keep\n", {}, "keep\r\n",
     "Not loaded: 7 bytes after ^Z"},
    {"^Z ends the text also before later blocks", std::string(100, 'a') + "\r\n\x1a" + k5000, 0,
     std::string(100, 'a') + "\n", {101}, std::string(100, 'a') + "\r\n", "Not loaded: 5000 bytes after ^Z"},
    {"whole blocks of lone CRs", "\r\n" + std::string(5000, '\r') + "x\r\n", 0, "\nx\n", {}, "\r\nx\r\n",
     "Not loaded: 5000 lone CRs"},
    {"each kind dropped is counted", std::string("\r\n\0\r\r\n\x1a!", 8), 0, "\n\n", {}, "\r\n\r\n",
     "Not loaded: 1 NUL byte, 1 lone CR, 1 byte after ^Z"},
    {"tabs and bytes 80h-FFh unchanged", "\tA\x80\xff\r\n", 0, "\tA\x80\xff\n", {}, "\tA\x80\xff\r\n"},
    {"CR LF across a block boundary", std::string(2047, 'z') + "\r\nw", 0, std::string(2047, 'z') + "\nw",
     {2047, 2}, std::string(2047, 'z') + "\r\nw"},
    {"a first line longer than a block ending in CR LF", k3000 + "\r\nx\n", 1, k3000 + "\nx\n", {},
     k3000 + "\r\nx\r\n\x1a"},
    // Unix files: the first line ends in LF alone, or there is no line end.
    {"LF lines stay LF with nothing appended", "a\nb\n", 1, "a\nb\n", {}, "a\nb\n"},
    {"CR and ^Z are text in a Unix file", "x\ny\r\nz\x1a tail\r", 1, "x\ny\r\nz\x1a tail\r", {},
     "x\ny\r\nz\x1a tail\r"},
    {"NULs still disappear", std::string("a\0\nb\0", 5), 1, "a\nb", {}, "a\nb", "Not loaded: 2 NUL bytes"},
    {"whole blocks of NULs", "a\n" + std::string(5000, '\0') + "b\n", 1, "a\nb\n", {}, "a\nb\n",
     "Not loaded: 5000 NUL bytes"},
    {"a first line longer than a block ending in LF", k3000 + "\nx\r\n", 1, k3000 + "\nx\r\n", {},
     k3000 + "\nx\r\n"},
    {"a 5000-character line in three chunks", k5000, 1, k5000, {2048, 2048, 904}, k5000},
    {"exactly 2048 characters leave an empty last chunk", k2048, 0, k2048, {2048, 0}, k2048},
    {"no line end and a CR", "abc\rdef\x1a", 1, "abc\rdef\x1a", {}, "abc\rdef\x1a"},
};

class LoadSave : public FileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(LoadSave, LoadsConvertedAndSavesBackByteForByte) {
  const RoundTrip& c = GetParam();
  put("t.c", c.disk);
  ASSERT_EQ(load("t.c"), 1);
  EXPECT_EQ(buffer_text(), c.text);
  if (!c.chunks.empty()) {
    EXPECT_EQ(chunk_lengths(), c.chunks);
  }
  EXPECT_EQ(store_violation(), "");
  EXPECT_EQ(current_buffer.cursor_offset, 0);
  EXPECT_EQ(current_buffer.modified, 0);
  EXPECT_EQ(std::string(current_buffer.file_name), here_ + "t.c");
  EXPECT_TRUE(log_of().empty());  // no error
  if (c.dropped.empty()) {
    EXPECT_NE(screen_text(screen.message_row).rfind("Not loaded", 0), 0u) << screen_text(screen.message_row);
  } else {
    EXPECT_EQ(screen_text(screen.message_row), c.dropped);
  }

  settings.append_eof = static_cast<std::int16_t>(c.append_eof);
  current_buffer.modified = 1;
  ASSERT_EQ(save_buffer(0), 1);
  EXPECT_EQ(get("t.c"), c.saved);
  EXPECT_EQ(get("t.bak"), c.disk);
  EXPECT_EQ(entries(), (std::vector<std::string>{"t.bak", "t.c"}));
  EXPECT_EQ(current_buffer.modified, 0);
  EXPECT_EQ(buffer_text(), c.text);  // clear_after 0 keeps the text
}

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Files, LoadSave, ::testing::ValuesIn(kRoundTrips));

// A NUL that found its way into a chunk ends that chunk's text on the disk;
// the next chunk is written whole. Both kinds of file, the NUL anywhere.
TEST_F(FileTest, ANulInAChunkEndsItsTextInTheSavedFile) {
  settings.append_eof = 0;
  const std::string rest = std::string(952, 'q');
  for (const char* end : {"\r\n", "\n"}) {
    for (const std::size_t at : {std::size_t{0}, std::size_t{10}, std::size_t{2047}}) {
      SCOPED_TRACE(std::string(end == std::string("\n") ? "Unix" : "DOS") + ", NUL at " + std::to_string(at));
      put("n.c", k3000 + end + "x" + end);
      ASSERT_EQ(load("n.c"), 1);
      ASSERT_EQ(chunk_lengths(), (std::vector<int>{2048, 955}));
      current_buffer.first_chunk->text[at] = '\0';
      current_buffer.modified = 1;
      ASSERT_EQ(save_buffer(1), 1);
      EXPECT_EQ(get("n.c"), std::string(at, 'q') + rest + end + "x" + end);
    }
  }
}

TEST_F(FileTest, SavingThroughTheTemporaryNameLeavesTheBackupNamedForTheExtension) {
  struct Case {
    const char* file;
    const char* backup;
  };
  for (const Case c : {Case{"readme", "readme.bak"}, Case{"x.bak", "x.old"}, Case{"y.$$$", "y.bak"}}) {
    SCOPED_TRACE(c.file);
    put(c.file, "old\r\n");
    ASSERT_EQ(load(c.file), 1);
    insert_or_report("new ", 4);
    ASSERT_EQ(save_buffer(1), 1);
    EXPECT_EQ(get(c.file), "new old\r\n\x1a");
    EXPECT_EQ(get(c.backup), "old\r\n");
    EXPECT_EQ(current_buffer.length, 0);  // clear_after: the buffer is reset
    fs::remove(root_ / c.file);
    fs::remove(root_ / c.backup);
    EXPECT_EQ(entries(), std::vector<std::string>{});  // no temporary file is left
  }
}

TEST_F(FileTest, ASecondSaveMovesTheBackupOnAndKeepsHostSpellingAndPermissions) {
  put("Main.CPP", "v1\r\n");
  fs::permissions(root_ / "Main.CPP", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(load("main.cpp"), 1);
  insert_or_report("2", 1);
  ASSERT_EQ(save_buffer(0), 1);
  insert_or_report("3", 1);
  ASSERT_EQ(save_buffer(0), 1);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Main.CPP", "main.bak"}));
  EXPECT_EQ(get("Main.CPP"), "32v1\r\n\x1a");
  EXPECT_EQ(get("main.bak"), "2v1\r\n\x1a");
  EXPECT_EQ(fs::status(root_ / "Main.CPP").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileTest, ABackupDirectoryReceivesTheBackupUnderTheFilesName) {
  fs::create_directories(root_ / "bak");
  const std::string dir = here_.substr(2) + "bak";
  std::memcpy(settings.backup_dir, dir.c_str(), dir.size() + 1);
  put("p.c", "old\r\n");
  ASSERT_EQ(load("p.c"), 1);
  insert_or_report("new ", 4);
  ASSERT_EQ(save_buffer(0), 1);
  EXPECT_EQ(get("p.c"), "new old\r\n\x1a");
  EXPECT_EQ(get("bak/p.c"), "old\r\n");
  EXPECT_EQ(entries("bak"), std::vector<std::string>{"p.c"});
}

TEST_F(FileTest, AMissingFileIsANewFileAndItsFirstSaveCreatesIt) {
  EXPECT_EQ(load("new.c"), 1);
  EXPECT_TRUE(log_of().empty());
  EXPECT_EQ(screen_text(screen.message_row), "NEW FILE  " + here_ + "new.c");  // left on the message line
  EXPECT_EQ(current_buffer.length, 0);
  EXPECT_EQ(entries(), std::vector<std::string>{});  // the trial temporary file is gone

  ASSERT_EQ(save_buffer(0), 1);  // empty: nothing written
  EXPECT_EQ(entries(), std::vector<std::string>{});
  insert_or_report("text\n", 5);
  ASSERT_EQ(save_buffer(0), 1);
  EXPECT_EQ(entries(), std::vector<std::string>{"new.c"});
  EXPECT_EQ(get("new.c"), "text\n");  // a new file is a Unix file
}

TEST_F(FileTest, SavingAnEmptyBufferTouchesNoFile) {
  put("e.c", "old text\r\n");
  put("e.bak", "older text\r\n");
  ASSERT_EQ(load("e.c"), 1);
  text_delete(current_buffer.length, nullptr);
  ASSERT_EQ(current_buffer.modified, 1);
  EXPECT_EQ(save_buffer(0), 1);
  EXPECT_EQ(current_buffer.modified, 0);
  EXPECT_EQ(get("e.c"), "old text\r\n");
  EXPECT_EQ(get("e.bak"), "older text\r\n");
  EXPECT_EQ(entries().size(), 2u);
}

TEST_F(FileTest, AFileWhoseOutputCannotBeMadeIsShownWithoutAFileToSaveTo) {
  put("ro.c", "text\r\n");
  dos_fault(DosCall::CREATE, 0, EROFS, 1);
  EXPECT_EQ(load("ro.c"), 0);
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 10"}));
  EXPECT_EQ(buffer_text(), "text\n");
  EXPECT_EQ(current_buffer.has_file, 0);
  EXPECT_EQ(current_buffer.modified, 0);
  // A save asks for a name.
  insert_or_report("more ", 5);
  type_line("other.c");
  ASSERT_EQ(save_buffer(0), 1);
  EXPECT_EQ(get("other.c"), "more text\r\n\x1a");
  EXPECT_EQ(get("ro.c"), "text\r\n");

  EXPECT_EQ(load("nodir\\x.c"), 0);  // a directory that does not exist
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 10"}));
}

TEST_F(FileTest, AFileThatExistsButCannotBeReadIsNotTakenForANewOne) {
  put("secret.c", "text\r\n");
  dos_fault(DosCall::OPEN, 0, EACCES);
  EXPECT_EQ(load("secret.c"), 0);
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 11"}));
  EXPECT_EQ(current_buffer.has_file, 0);
  fs::create_directories(root_ / "dir.c");
  dos_faults_clear();
  EXPECT_EQ(load("dir.c"), 0);  // a directory is no file either
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 11"}));
  EXPECT_EQ(load(" "), 0);  // an empty name: nothing shown
  EXPECT_TRUE(log_of().empty());
}

TEST_F(FileTest, ALoadStoppedPartWayKeepsThePartReadWithoutAFile) {
  put("big.c", k5000);
  set_interrupt_flag(INTERRUPT_BREAK);  // Ctrl-Break during the first block
  EXPECT_EQ(load("big.c"), 0);
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 39"}));
  EXPECT_EQ(chunk_lengths(), std::vector<int>{2048});
  EXPECT_EQ(store_violation(), "");

  store_alloc_fail(0);  // no second chunk
  EXPECT_EQ(load("big.c"), 0);
  store_alloc_fail(-1);
  EXPECT_EQ(chunk_lengths(), std::vector<int>{2048});
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 16"}));
  EXPECT_EQ(current_buffer.has_file, 0);
}

// The screen as it is shown while a file loads: when the first text row
// first shows the file's first line, how much of the file was in memory.
std::int32_t length_when_shown = -1;
void spy_show(const std::uint16_t* cells, int rows) {
  headless_video.show(cells, rows);
  if (length_when_shown >= 0) return;
  std::string row;
  for (int c = 0; c < 6; ++c) row += static_cast<char>(cells[screen.window_top_row * 80 + c] & 0xFF);
  if (row == "line 1") length_when_shown = current_buffer.length;
}

TEST_F(FileTest, TheFirstScreenfulIsShownWhileTheRestIsStillLoading) {
  struct Case {
    int lines;
    std::size_t width;  // characters a line holds besides its number
  };
  // Short lines, and lines so long that the window's rows come in slowly.
  for (const Case c : {Case{5000, 0}, Case{30, 100000}}) {
    SCOPED_TRACE(c.width);
    std::string text;
    for (int i = 1; i <= c.lines; ++i) text += "line " + std::to_string(i) + std::string(c.width, 'x') + "\r\n";
    put("long.c", text);
    VideoBackend spy = headless_video;
    spy.show = spy_show;
    display_close();
    video_use(&spy);
    display_open();
    reset_buffer();
    length_when_shown = -1;
    ASSERT_EQ(load("long.c"), 1);
    EXPECT_GT(length_when_shown, 0);
    EXPECT_LT(length_when_shown, current_buffer.length / 4);  // after the first blocks
    // Loaded, the window shows every row.
    EXPECT_EQ(static_cast<char>(screen_cells[(screen.window_top_row + 1) * 80 + 5] & 0xFF), '2');
    display_close();
  }
}

TEST_F(FileTest, AnUnnamedBufferAsksForANameAtEverySave) {
  insert_or_report("text\n", 5);
  type_line("named.c", {27});
  ASSERT_EQ(save_buffer(0), 1);
  EXPECT_EQ(get("named.c"), "text\n");
  EXPECT_EQ(current_buffer.has_file, 0);  // the status line still says "no file"
  EXPECT_EQ(save_buffer(0), 0);           // asked again, left with Esc
  EXPECT_TRUE(log_of().empty());
}

// File Read.

TEST_F(FileTest, FileReadInsertsAtTheCursorAndTheMarksBehindItMove) {
  fresh_store("head tail");
  put_cursor(5);
  current_buffer.marks[1] = 5;  // at the cursor: stays before the text
  current_buffer.marks[2] = 6;
  put("in.c", "x\r\ny");
  ASSERT_EQ(insert_file("in.c"), 1);
  EXPECT_EQ(buffer_text(), "head x\nytail");
  EXPECT_EQ(current_buffer.cursor_offset, 5);
  EXPECT_EQ(*current_buffer.cursor.ptr, 'x');
  EXPECT_EQ(current_buffer.marks[1], 5);
  EXPECT_EQ(current_buffer.marks[2], 9);
  EXPECT_EQ(store_violation(), "");
  EXPECT_TRUE(log_of().empty());

  EXPECT_EQ(insert_file("missing.c"), 0);  // nothing happens, nothing is shown
  EXPECT_EQ(buffer_text(), "head x\nytail");
  EXPECT_TRUE(log_of().empty());
}

TEST_F(FileTest, FileReadOfLargeAndEmptyFilesKeepsTheChunksSound) {
  put("big.c", k5000);
  put("empty.c", "");
  for (std::int32_t at : {0, 3, 2048, 2049}) {
    SCOPED_TRACE(at);
    fresh_store(k2048 + "tail");
    put_cursor(at);
    ASSERT_EQ(insert_file("big.c"), 1);
    EXPECT_EQ(buffer_text(), (k2048 + "tail").insert(static_cast<std::size_t>(at), k5000));
    EXPECT_EQ(store_violation(), "");
    ASSERT_EQ(insert_file("empty.c"), 1);
    EXPECT_EQ(current_buffer.length, 2048 + 4 + 5000);
    EXPECT_EQ(store_violation(), "");
  }
}

// File Write.

// The part File Write writes is the Tag range (the list opens on it, Enter
// takes it): from the TAG to the cursor.
void tag_range(std::int32_t tag, std::int32_t cursor) {
  put_cursor(cursor);
  current_buffer.marks[MARK_TAG] = tag;
  key_script({13});
}

TEST_F(FileTest, FileWriteWritesTheChosenRangeAndPutsTheCursorBack) {
  fresh_store("line1\nline2\nline3\n");
  current_buffer.dos_text = 1;  // a part of a DOS file is written as one
  tag_range(6, 12);
  ASSERT_EQ(write_range("part.txt"), 1);
  EXPECT_EQ(get("part.txt"), "line2\r\n\x1a");
  EXPECT_EQ(current_buffer.cursor_offset, 12);
  EXPECT_TRUE(log_of().empty());

  // An existing file: overwritten only after y.
  tag_range(5, 0);
  ask_script({'n'});
  EXPECT_EQ(write_range("part.txt"), 0);
  EXPECT_EQ(get("part.txt"), "line2\r\n\x1a");
  EXPECT_EQ(log_of(), (std::vector<std::string>{"ask 9 1", "error 10"}));
  tag_range(5, 0);
  ask_script({'y'});
  EXPECT_EQ(write_range("part.txt"), 1);
  EXPECT_EQ(get("part.txt"), "line1\x1a");

  // A cancelled choice writes nothing.
  put_cursor(2);
  key_script({27});
  EXPECT_EQ(write_range("other.txt"), 0);
  EXPECT_FALSE(exists("other.txt"));
  EXPECT_EQ(current_buffer.cursor_offset, 2);
}

TEST_F(FileTest, FileWriteAcrossChunksStopsAtTheEndOfTheText) {
  fresh_store(k5000 + "\n");
  tag_range(current_buffer.length, 10);
  ASSERT_EQ(write_range("all.txt"), 1);
  EXPECT_EQ(get("all.txt"), k5000.substr(10) + "\n");  // of a Unix file: as it is, nothing appended

  tag_range(10, 0);
  dos_fault(DosCall::WRITE, 0, ENOSPC);
  standin_log().clear();
  EXPECT_EQ(write_range("full.txt"), 0);
  EXPECT_EQ(log_of(), (std::vector<std::string>{"error 12"}));
}

// An existing file is replaced only once the whole part is on the disk: a
// write, commit or replace that fails leaves its old text and no temporary
// file.
TEST_F(FileTest, AFailedFileWriteLeavesTheOldFileAsItWas) {
  fresh_store(k5000 + "\n");
  struct Fault {
    DosCall call;
    int err;
  };
  for (const Fault f : {Fault{DosCall::WRITE, ENOSPC}, Fault{DosCall::COMMIT, ENOSPC}, Fault{DosCall::REPLACE, EACCES}}) {
    SCOPED_TRACE(static_cast<int>(f.call));
    put("old.txt", "old text\n");
    tag_range(current_buffer.length, 0);
    ask_script({'y'});
    dos_fault(f.call, 0, f.err, 1);
    standin_log().clear();
    EXPECT_EQ(write_range("old.txt"), 0);
    EXPECT_EQ(standin_log().back(), "error 12");
    EXPECT_EQ(get("old.txt"), "old text\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
    dos_faults_clear();
  }
  tag_range(current_buffer.length, 0);
  ask_script({'y'});
  dos_fault_disk_space(4000);  // part of the text fits
  EXPECT_EQ(write_range("old.txt"), 0);
  EXPECT_EQ(get("old.txt"), "old text\n");
}

// Through a symbolic link the file it leads to is written and the link stays,
// as does a file's second name;
// a directory of that name is refused before anything is made; a device
// takes the text itself.
TEST_F(FileTest, FileWriteFollowsALinkAndRefusesADirectory) {
  fresh_store("new\n");
  put("target.txt", "old\n");
  fs::create_symlink("target.txt", root_ / "link.txt");
  tag_range(current_buffer.length, 0);
  ask_script({'y'});
  ASSERT_EQ(write_range("link.txt"), 1);
  EXPECT_TRUE(fs::is_symlink(root_ / "link.txt"));
  EXPECT_EQ(get("target.txt"), "new\n");

  // A file with a second name keeps it.
  fs::create_hard_link(root_ / "target.txt", root_ / "second.txt");
  fresh_store("newer\n");
  tag_range(current_buffer.length, 0);
  ask_script({'y'});
  ASSERT_EQ(write_range("target.txt"), 1);
  EXPECT_EQ(fs::hard_link_count(root_ / "target.txt"), 2u);
  EXPECT_EQ(get("second.txt"), "newer\n");

  fs::create_directory(root_ / "dir");
  tag_range(current_buffer.length, 0);
  standin_log().clear();
  EXPECT_EQ(write_range("dir"), 0);
  EXPECT_EQ(standin_log(), std::vector<std::string>{"error 10"});
  EXPECT_TRUE(fs::is_directory(root_ / "dir"));

  // A device is written to as it is.
  tag_range(current_buffer.length, 0);
  ask_script({'y'});  // it opens, so it counts as there
  EXPECT_EQ(write_range("nul"), 1);
  EXPECT_FALSE(exists("nul"));
}

}  // namespace
}  // namespace nib::test
