// The closing sequence of every exit and tool command: which buffers are
// asked about, saved and emptied, in which order, and which one the window
// shows at the end, with scripted answers.
#include <string>

#include "tests/nib/standins.h"
#include "nib/core/editor.h"
#include "buffer_fixture.h"

namespace nib::test {
namespace {

// One buffer per letter: '-' empty, 't' text, 'M' modified text,
// 'e' empty but modified. In the result: 'T' has text, 'E' is empty.
struct CloseCase {
  const char* name;
  int command;
  // One letter for each buffer, first buffer first, so the string must have BUFFER_COUNT
  // characters.
  const char* buffers;
  // Counted from 0, as is current_after, while shown and the buffer numbers in the log count from
  // 1.
  int current;
  std::vector<int> answers;
  std::vector<int> saves;  // results of the saves, in order (then success)
  int tool_result;                   // of the make or debug request
  int result;
  std::vector<std::string> log;
  const char* after;
  int current_after;
  int shown;  // the buffer (1-5) whose text the window shows at the end; 0 none
};

// In the first case buffer 1 is asked about, saved and emptied, buffer 2 is emptied without a
// question because it is unmodified, and Esc (27) at buffer 3 stops there. That leaves EETEE,
// index 2 current and result 0.
const CloseCase kCases[] = {
    {"exit: Esc at the second modified buffer keeps it on the screen", CMD_EXIT, "MtM--", 0, {'y', 27}, {}, 0, 0,
     {"ask 20 1", "save clear 1", "ask 20 3"}, "EETEE", 2, 3},
    {"exit: every modified buffer saved", CMD_EXIT, "MtM--", 0, {'y', 'y'}, {}, 0, 1,
     {"ask 20 1", "save clear 1", "ask 20 3", "save clear 3"}, "EEEEE", 4, 0},
    {"exit: q abandons, asked about the current buffer first", CMD_EXIT, "tM---", 1, {'q'}, {}, 0, 1,
     {"ask 20 2"}, "EEEEE", 4, 0},
    {"exit: a failed save stops the closing", CMD_EXIT, "MM---", 0, {'y'}, {0}, 0, 0,
     {"ask 20 1", "save clear 1", "save failed"}, "TTEEE", 0, 0},
    {"exit: an empty modified buffer is emptied without a question", CMD_EXIT, "te---", 0, {}, {}, 0, 1,
     {}, "TEEEE", 4, 0},
    {"save and exit: another modified buffer is shown, not asked about", CMD_SAVE_EXIT, "MtM--", 0, {}, {}, 0, 0,
     {"save clear 1"}, "EETEE", 2, 3},
    {"save and exit: the failed first save ends it", CMD_SAVE_EXIT, "Mt---", 0, {}, {0}, 0, 0,
     {"save clear 1", "save failed"}, "TTEEE", 0, 0},
    {"save all: the others are emptied, editing goes on in the current one", CMD_SAVE_ALL, "tM---", 0, {'y'}, {},
     0, 1, {"ask 20 2", "save clear 2"}, "TEEEE", 0, 1},
    {"debug: the current buffer keeps its text; q stops the loop", CMD_DEBUG, "MtMt-", 0, {'y', 'q'}, {}, 0, 1,
     {"ask 20 1", "save 1", "ask 20 3", "debug request"}, "TEETE", 0, 1},
    {"debug: a cancelled request keeps editing", CMD_DEBUG, "M----", 0, {'y'}, {}, -1, 0,
     {"ask 20 1", "save 1", "debug request"}, "TEEEE", 0, 1},
    {"debug: q on the current buffer means no debugging", CMD_DEBUG, "Mt---", 0, {'q'}, {}, 0, 0,
     {"ask 20 1"}, "ETEEE", 0, 0},
    {"make: a cancelled request changes nothing", CMD_MAKE, "Mt---", 0, {}, {}, -1, 0, {"make request"}, "TTEEE",
     0, 0},
    {"make: a written request closes like exit", CMD_MAKE, "Mt---", 0, {'y'}, {}, 0, 1,
     {"make request", "ask 20 1", "save clear 1"}, "EEEEE", 0, 0},
    {"configure without a launcher shows message 91 and changes nothing", CMD_CONFIGURE, "Mt---", 0, {}, {}, 0, 0,
     {"error 91"}, "TTEEE", 0, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CloseCase; without it a failure would print the raw bytes of the case.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseBuffersTest : public BufferTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseBuffersTest, AsksSavesAndEmptiesInOrder) {
  const CloseCase& c = GetParam();
  SCOPED_TRACE(c.name);
  for (int i = 0; i < BUFFER_COUNT; ++i) {
    char kind = c.buffers[i];
    if (kind == 't' || kind == 'M') fill(i, "buffer " + std::to_string(i + 1) + "\n", kind == 'M');
    if (kind == 'e') {
      // The flag is set in current_buffer, the working record, so the buffer has to be selected
      // first.
      select_buffer(i);
      current_buffer.modified = 1;
    }
  }
  // Filling leaves the last filled buffer current, so the starting buffer is chosen only after all
  // are set up.
  select_buffer(c.current);
  standin_log().clear();
  ask_script(c.answers);
  save_script(c.saves);
  close_standin_answers(c.tool_result, c.tool_result);

  EXPECT_EQ(close_for_exit(c.command), c.result);
  EXPECT_EQ(standin_log(), c.log);
  EXPECT_EQ(current_index, c.current_after);
  std::string after;
  for (int i = 0; i < BUFFER_COUNT; ++i) {
    // The live state of the current buffer is in current_buffer; only the others are read from
    // their slots.
    const EditBuffer& b = i == current_index ? current_buffer : buffer_slots[i];
    after += b.length != 0 ? 'T' : 'E';
  }
  EXPECT_EQ(after, c.after);
  // Each text names its own buffer, so one screen row tells which one is shown. A blank row is
  // expected even where text remains, as after a failed save, which ends with TTEEE and shown 0.
  EXPECT_EQ(screen_text(2), c.shown == 0 ? "" : "buffer " + std::to_string(c.shown));
}

// GoogleTest allows only letters, digits and underscores here, so the index is used instead of the
// descriptive name with its spaces and colons.
INSTANTIATE_TEST_SUITE_P(Sequences, CloseBuffersTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(BufferTest, ClosingRecordsEveryBuffersFileAndPlace) {
  // Buffer 5 has no file, so closing has to replace this old name with an empty one.
  std::strcpy(settings.buffer_files[4], "stale");
  fill(0, "a\nb\nc\n", false, 4);  // line 2, column 0
  fill(2, "xyz\n", false, 2);      // line 0, column 2
  select_buffer(2);
  ASSERT_EQ(close_for_exit(CMD_EXIT), 1);
  // The buffer current when closing began is recorded, though an exit that closes everything ends
  // on index 4 in the cases above.
  EXPECT_EQ(settings.last_buffer, 2);
  EXPECT_STREQ(settings.buffer_files[0], "c:\\src\\file1.c");
  EXPECT_STREQ(settings.buffer_files[1], "");
  EXPECT_STREQ(settings.buffer_files[2], "c:\\src\\file3.c");
  EXPECT_STREQ(settings.buffer_files[4], "");
  EXPECT_EQ(settings.buffer_places[0].line, 2);
  EXPECT_EQ(settings.buffer_places[0].column, 0);
  EXPECT_EQ(settings.buffer_places[2].line, 0);
  EXPECT_EQ(settings.buffer_places[2].column, 2);
}

TEST_F(BufferTest, CloseBuffersIgnoresOtherCommands) {
  fill(0, "text", true);
  standin_log().clear();
  // The buffer is modified, so an attempt to close it would leave a question in the log.
  EXPECT_EQ(close_for_exit(CMD_ABORT), 0);
  EXPECT_TRUE(standin_log().empty());
  EXPECT_EQ(current_buffer.length, 4);
}

}  // namespace
}  // namespace nib::test
