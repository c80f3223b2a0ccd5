// The terminal screen in a real terminal: display_probe under tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/nib/tmux_session.h"

namespace {

using nib_test::TmuxSession;

// Creates the file but returns only its name: the probe opens it again by that name for writing,
// and the tests read it while the probe runs.
std::string temp_log() {
  char name[] = "/tmp/nib-probe-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  return name;
}

// The escape sequences right before `text` in a screen captured with them.
std::string sgr_before(const std::string& screen, const std::string& text) {
  // Takes everything from the start of the line up to the first occurrence of the text. A missing
  // text gives an empty string, in which no sequence is found, so the caller's check fails.
  std::size_t at = screen.find(text);
  if (at == std::string::npos) return "";
  std::size_t line = screen.rfind('\n', at);
  return screen.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1));
}

TEST(TerminalScreen, DrawsItsOwnScreenAndDecodesKeys) {
  std::string log = temp_log();
  // The text printed first must vanish while the probe has the alternate screen and be back at the
  // end; the sleep keeps the session alive so that the screen left behind can still be read.
  TmuxSession tmux("printf 'shell text before\\n'; " + nib_test::shell_quote(DISPLAY_PROBE) + " " + log +
                   "; printf 'probe ended\\n'; sleep 60");
  ASSERT_TRUE(tmux.ok()) << "tmux is needed for this test";
  ASSERT_TRUE(tmux.wait_for_text("NIB display probe")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  std::string screen = tmux.settled_screen();
  EXPECT_EQ(screen.find("shell text before"), std::string::npos);
  EXPECT_NE(screen.find("\u2554\u2550\u2557 \u00BD \u00E9 \u2591\u2592\u2593 \u263A"), std::string::npos) << screen;
  std::string coloured = tmux.settled_screen(true);
  // 1Fh bright white on blue, 4Eh yellow on red, E1h blue on a bright (yellow) background.
  for (const char* sgr : {"\033[97m\033[44mNIB display probe", "\033[93m\033[41m\u2554", "\033[34m\033[103mbright"})
    EXPECT_NE(coloured.find(sgr), std::string::npos) << coloured;
  // The mouse pointer shows the cell under it in reverse, but only once the
  // terminal has said where it is: a terminal may never report the mouse.
  constexpr const char* kReversed = "\033[30m\033[47m";
  EXPECT_EQ(coloured.find(kReversed), std::string::npos) << coloured;

  struct Key { const char* bytes; const char* logged; };
  // Ctrl S and Ctrl Q go out together: with the terminal's flow control on, they would stop and
  // restart output and never be logged.
  const Key keys[] = {
      {"a", "key 61"},          {"\x1bx", "key 12D"},        {"\x1b[15;2~", "key 158"},
      {"\x1bOP", "key 13B"},    {"\x1b[1;5D", "key 173"},    {"\x1b[1;3B", "key 1A0"},
      {"\x1b[Z", "key 10F"},    {"\x13\x11", "key 11"},      {"\r", "key D"},
      {"\x7f", "key 8"},        {"\xc3\xa9", "key 82"},      {"\x1b", "key 1B"},
  };
  for (const Key& k : keys) {
    tmux.send(k.bytes);
    // Waiting for each key keeps an Esc from joining the bytes sent after it. The newline ends the
    // number; without it "key 8" would match "key 82" too.
    std::string seen = nib_test::wait_for_file_text(log, std::string(k.logged) + "\n");
    EXPECT_NE(seen.find(std::string(k.logged) + "\n"), std::string::npos) << k.logged << "\n" << seen;
  }
  EXPECT_TRUE(tmux.wait_for_text("keys: 001B"));

  tmux.send("\x1b[<0;11;4M\x1b[<0;11;4m");  // left click on column 10, row 3
  std::string seen = nib_test::wait_for_file_text(log, "mouse 4 80,24 0");
  EXPECT_NE(seen.find("mouse 3 80,24 1"), std::string::npos) << seen;  // moved and pressed
  EXPECT_NE(seen.find("mouse 4 80,24 0"), std::string::npos) << seen;
  // The log line can come before the pointer is on the screen, so this polls for about 5 seconds
  // (50 times 100 ms).
  for (int i = 0; i < 50 && tmux.screen(true).find(kReversed) == std::string::npos; ++i) usleep(100000);
  coloured = tmux.screen(true);
  // Offset of the fourth line, found by stepping past three newlines; a reversed cell after it but
  // before the next newline lies on row 3.
  const std::size_t row3 = [&] { std::size_t at = 0; for (int r = 0; r < 3; ++r) at = coloured.find('\n', at) + 1; return at; }();
  EXPECT_NE(coloured.find(kReversed, row3), std::string::npos) << coloured;
  EXPECT_LT(coloured.find(kReversed, row3), coloured.find('\n', row3)) << coloured;  // on the clicked row

  tmux.send("\x1c");  // Ctrl-\ is the break key
  // The break also ends the wait for a key: the probe logs the flag first, then key 100.
  seen = nib_test::wait_for_file_text(log, "interrupt 1\nkey 100\n");
  EXPECT_NE(seen.find("interrupt 1\nkey 100\n"), std::string::npos) << seen;

  tmux.send("R");  // closed and opened again: the shell's screen in between, then ours
  seen = nib_test::wait_for_file_text(log, "key 52\n");
  ASSERT_TRUE(tmux.wait_for_text("NIB display probe")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "1");
  // An arrow arrives as three bytes, so this shows that sequences are decoded again after the
  // reopening.
  tmux.send("\x1b[A");
  EXPECT_NE(nib_test::wait_for_file_text(log, "key 148\n").find("key 148\n"), std::string::npos);

  tmux.send("Q");
  ASSERT_TRUE(tmux.wait_for_text("probe ended")) << tmux.screen();
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
  screen = tmux.screen();
  // These lines all went to the main screen: the second between display_close and display_open,
  // the third after the last close.
  EXPECT_NE(screen.find("shell text before\nbetween runs\nprobe done\nprobe ended"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("NIB display probe"), std::string::npos);
  std::remove(log.c_str());
}

TEST(TerminalScreen, AllRowsInMode99) {
  std::string log = temp_log();
  // The probe must use the full height, here 40 rows; with no sleep after it, the session ends
  // with the probe.
  TmuxSession tmux(nib_test::shell_quote(DISPLAY_PROBE) + " " + log + " 99", 100, 40);
  ASSERT_TRUE(tmux.ok());
  EXPECT_NE(nib_test::wait_for_file_text(log, "rows 40").find("rows 40"), std::string::npos);
  tmux.send("Q");
  EXPECT_TRUE(tmux.wait_for_exit());
  std::remove(log.c_str());
}

TEST(TerminalScreen, MonochromeModeUsesIntensityAndUnderline) {
  std::string log = temp_log();
  TmuxSession tmux(nib_test::shell_quote(DISPLAY_PROBE) + " " + log + " 7");
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("NIB display probe"));
  std::string coloured = tmux.settled_screen(true);
  // 1Fh is intense, E1h underlined (foreground 1); no colours at all.
  EXPECT_NE(sgr_before(coloured, "NIB display probe").find("1m"), std::string::npos) << coloured;
  EXPECT_NE(sgr_before(coloured, "bright background").find("4m"), std::string::npos) << coloured;
  // 44m is the blue background that 1Fh gets in colour mode.
  EXPECT_EQ(coloured.find("44m"), std::string::npos) << coloured;
  tmux.send("Q");
  EXPECT_TRUE(tmux.wait_for_exit());
  std::remove(log.c_str());
}

TEST(TerminalScreen, RefusesATerminalNarrowerThan80Columns) {
  std::string log = temp_log();
  // display_open fails and the probe returns 1; the echo puts that status on the screen, where the
  // test can wait for it.
  TmuxSession tmux(nib_test::shell_quote(DISPLAY_PROBE) + " " + log + "; echo status $?; sleep 60", 60, 25);
  ASSERT_TRUE(tmux.ok());
  ASSERT_TRUE(tmux.wait_for_text("status 1")) << tmux.screen();
  std::string screen = tmux.screen();
  EXPECT_NE(screen.find("The terminal is 60 columns by 25 rows;\nNIB needs at least 80 columns by 25 rows.\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(tmux.query("#{alternate_on}"), "0");
  std::remove(log.c_str());
}

}  // namespace
