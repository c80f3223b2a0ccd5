// The terminal screen through ncursesw: the alternate screen in raw mode
// without flow control, code page 437 glyphs in UTF-8, the 16 PC colours (or
// the monochrome adapter's underline, intensity and reverse), and keys
// decoded from the terminal's input bytes. A resize sends the whole screen
// again; while the terminal is smaller than the screen one line says so and
// the editor waits.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nib/platform/console.h"
#include "nib/platform/interrupt.h"
#include "nib/platform/mouse_driver.h"
#include "nib/platform/term_keys.h"
#include "nib/platform/term_type.h"
#include "nib/platform/video.h"

namespace nib {

namespace {

// PC colour numbers (blue 1, green 2, cyan 3, red 4 ...) as curses colours.
constexpr std::array<short, 8> kPcToCurses = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                              COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr std::uint32_t kNothingShown = 0xFFFFFFFF;  // a shadow cell no cell equals
constexpr const char* kMouseOn = "\033[?1003h\033[?1006h";   // any-motion tracking, SGR reports
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l";

struct Terminal {
  SCREEN* screen = nullptr;           // made once, kept across close and open
  bool open = false;
  bool monochrome = false;
  bool sixteen = false;               // 16 colours: bright backgrounds exist
  bool colours = false;               // any colours at all
  int rows = 0;
  std::vector<std::uint32_t> shadow;  // what the terminal shows, per cell
  std::array<short, 256> pair_of{};   // attribute's colour bits -> pair, 0 not made yet
  short next_pair = 1;
  int cursor_row = kVideoMaxRows, cursor_col = 0;
  int shown_row = -1, shown_col = -1; // where the terminal's cursor is; -1 hidden
  bool reporting = false;
  // Input: bytes from standard input through the key decoder, keys taken in
  // by pump waiting in a queue.
  std::array<std::uint8_t, 256> in{};
  int in_len = 0, in_pos = 0;
  bool input_gone = false;
  TermKeyReader reader{};
  std::array<KeyCode, 64> queue{};
  int queue_len = 0;
  // Resizes: the SIGWINCH handler writes a byte into the pipe, which wakes
  // a wait for input; the size is taken in at the next show or read.
  std::array<int, 2> winch_pipe{-1, -1};
  bool resized = false;               // a resize was taken from the pipe, not yet in
  bool too_small = false;             // the terminal cannot hold the screen now
};

Terminal t;

void on_winch(int) {
  const int saved = errno;
  const char b = 1;
  [[maybe_unused]] const ssize_t written = ::write(t.winch_pipe[1], &b, 1);  // a full pipe has one already
  errno = saved;
}

// Takes the pipe's bytes into t.resized.
void drain_resizes() {
  char buf[64];
  while (t.winch_pipe[0] >= 0 && ::read(t.winch_pipe[0], buf, sizeof buf) > 0) t.resized = true;
}

// Whether the terminal was resized since the last call.
bool resize_reported() {
  drain_resizes();
  const bool any = t.resized;
  t.resized = false;
  return any;
}

void catch_resizes() {
  if (t.winch_pipe[0] >= 0 || pipe(t.winch_pipe.data()) != 0) return;
  for (int fd : t.winch_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  struct sigaction sa = {};
  sa.sa_handler = on_winch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
}

void write_all(const char* s) {
  std::size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = ::write(1, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void restore_at_exit() {
  if (!t.open) return;
  if (t.reporting) write_all(kMouseOff);
  endwin();
  t.open = false;
}

int next_byte(void*, int wait_ms) {
  if (t.in_pos < t.in_len) return t.in[t.in_pos++];
  if (t.input_gone) return -1;
  // A signal that ends the editor ends the wait too: the caller looks.
  int r = wait_readable(0, wait_ms, t.winch_pipe[0]);
  if (r == 2) {
    // A resize: a wait for a key wakes so the screen is shown again; a
    // short wait (the rest of an escape sequence) goes on for its bytes.
    drain_resizes();
    if (wait_ms < 0) return -1;
    r = wait_readable(0, wait_ms);
  }
  if (r != 1) return -1;
  ssize_t n = ::read(0, t.in.data(), t.in.size());
  if (n <= 0) {
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return -1;
    // The terminal has gone: as when it hangs up.
    t.input_gone = true;
    std::raise(SIGHUP);
    return -1;
  }
  t.in_len = static_cast<int>(n);
  t.in_pos = 1;
  return t.in[0];
}

int size(int* rows, int* cols) {
  if (!isatty(0) || !isatty(1)) return 0;
  struct winsize ws;
  if (ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return 0;
  *rows = ws.ws_row;
  *cols = ws.ws_col;
  return 1;
}

// The glyphs are sent as UTF-8 whatever the host's locale says.
void use_utf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

int open(int rows, bool monochrome) {
  if (!t.screen) {
    use_utf8();
    std::string why;
    if (term_type_usable(&why)) t.screen = newterm(nullptr, stdout, stdin);
    if (!t.screen) {
      if (why.empty()) why = "The terminal cannot be driven;\n";
      console_write((why + "NIB needs a terminal that can show a screen (TERM=xterm-256color, for one).\n").c_str());
      return 0;
    }
    catch_resizes();
    std::atexit(restore_at_exit);
    term_keys_init(&t.reader, ByteSource{next_byte, nullptr}, kTermSequenceWaitMs);
  } else {
    reset_prog_mode();
    // The terminal may have changed size while another program had it.
    int term_rows = 0, term_cols = 0;
    resize_reported();
    if (size(&term_rows, &term_cols)) resizeterm(term_rows, term_cols);
  }
  t.too_small = false;  // the display driver refuses to open on a smaller one
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  // Ctrl-S and Ctrl-Q are keys, and CR stays CR.
  struct termios tio;
  if (tcgetattr(0, &tio) == 0) {
    tio.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
    tcsetattr(0, TCSANOW, &tio);
    def_prog_mode();
  }
  t.colours = !monochrome && has_colors();
  if (t.colours) {
    start_color();
    t.sixteen = COLORS >= 16;
  }
  t.monochrome = monochrome || !t.colours;
  t.pair_of.fill(0);
  t.next_pair = 1;
  t.rows = rows;
  t.shadow.assign(static_cast<std::size_t>(rows * kVideoCols), kNothingShown);
  t.shown_row = t.shown_col = -1;
  curs_set(0);
  clearok(curscr, TRUE);
  erase();
  refresh();
  t.open = true;
  return 1;
}

void close() {
  if (!t.open) return;
  if (t.reporting) write_all(kMouseOff);
  t.reporting = false;
  curs_set(1);
  endwin();
  t.open = false;
}

short colour_pair(int fg, int bg) {
  short& pair = t.pair_of[static_cast<std::size_t>(bg * 16 + fg)];
  if (pair == 0 && t.next_pair < COLOR_PAIRS) {
    pair = t.next_pair++;
    short cf = static_cast<short>(kPcToCurses[fg & 7] + ((fg & 8) && t.sixteen ? 8 : 0));
    short cb = static_cast<short>(kPcToCurses[bg & 7] + ((bg & 8) ? 8 : 0));
    init_pair(pair, cf, cb);
  }
  return pair;
}

// The curses rendition of a PC attribute byte; *blank when the monochrome
// adapter would show nothing.
attr_t rendition(int a, short* pair, bool* blank) {
  *pair = 0;
  *blank = false;
  if (t.monochrome) {
    int fg = a & 7, bg = (a >> 4) & 7;
    attr_t r = (a & 0x08) ? A_BOLD : A_NORMAL;
    if (bg == 7 && fg == 0) return r | A_REVERSE;
    if (fg == 0) *blank = true;
    if (fg == 1) r |= A_UNDERLINE;
    return r;
  }
  int fg = a & 0x0F, bg = (a >> 4) & 0x0F;
  attr_t r = A_NORMAL;
  if (!t.sixteen) {
    if (fg & 8) r |= A_BOLD;  // bright foreground as bold; bright background as plain
    fg &= 7;
    bg &= 7;
  }
  *pair = colour_pair(fg, bg);
  return r;
}

void draw(int row, int col, std::uint16_t cell) {
  short pair;
  bool blank;
  attr_t a = rendition(cell >> 8, &pair, &blank);
  wchar_t glyph[2] = {static_cast<wchar_t>(blank ? U' ' : cp437_to_unicode(cell & 0xFF)), 0};
  cchar_t cc;
  setcchar(&cc, glyph, a, pair, nullptr);
  mvadd_wch(row, col, &cc);
}

// One line in place of the screen while the terminal cannot hold it.
void show_too_small(int rows, int cols) {
  char line[96];
  std::snprintf(line, sizeof line, "NIB needs %dx%d (now %dx%d)", kVideoCols, t.rows, cols, rows);
  erase();
  mvaddnstr(0, 0, line, cols);
  curs_set(0);
  refresh();
}

// Takes in a resize: the whole screen is sent again at the next show, or,
// while the terminal is too small for it, only the one line is shown.
void take_resize() {
  if (!t.open || !resize_reported()) return;
  int rows = 0, cols = 0;
  if (!size(&rows, &cols)) return;
  resizeterm(rows, cols);
  t.too_small = rows < t.rows || cols < kVideoCols;
  std::fill(t.shadow.begin(), t.shadow.end(), kNothingShown);
  t.shown_row = t.shown_col = -1;
  clearok(curscr, TRUE);
  if (t.too_small) {
    show_too_small(rows, cols);
  } else {
    erase();
  }
}

void show(const std::uint16_t* cells, int rows) {
  if (!t.open) return;
  take_resize();
  if (t.too_small) return;
  int pointer = -1;
  if (mouse_pointer_drawn()) {
    int pr = mouse_driver.y / 8, pc = mouse_driver.x / 8;
    if (pr >= 0 && pr < rows && pc >= 0 && pc < kVideoCols) pointer = pr * kVideoCols + pc;
  }
  bool changed = false;
  for (int i = 0; i < rows * kVideoCols; ++i) {
    std::uint16_t cell = cells[i];
    if (i == pointer) cell = static_cast<std::uint16_t>((cell & mouse_driver.screen_mask) ^ mouse_driver.pointer_mask);
    if (t.shadow[static_cast<std::size_t>(i)] == cell) continue;
    t.shadow[static_cast<std::size_t>(i)] = cell;
    draw(i / kVideoCols, i % kVideoCols, cell);
    changed = true;
  }
  bool visible = t.cursor_row < rows && t.cursor_col < kVideoCols;
  int want_row = visible ? t.cursor_row : -1, want_col = visible ? t.cursor_col : -1;
  if (!changed && want_row == t.shown_row && want_col == t.shown_col) return;
  if (visible) move(t.cursor_row, t.cursor_col);
  if ((t.shown_row >= 0) != visible) curs_set(visible ? 1 : 0);
  t.shown_row = want_row;
  t.shown_col = want_col;
  refresh();
}

void cursor(int row, int col) {
  t.cursor_row = row;
  t.cursor_col = col;
}

void beep() {
  if (t.open) ::beep();
}

// One decoded input: a key into *key (0 for none), or the side effect of a
// break or mouse report. 0 when no input came within wait_ms.
int take_input(int wait_ms, KeyCode* key) {
  TermInput in;
  *key = 0;
  if (!term_keys_next(&t.reader, wait_ms, &in)) return 0;
  switch (in.kind) {
    case TermInputKind::KEY: *key = in.key; break;
    case TermInputKind::BREAK:
      set_interrupt_flag(INTERRUPT_BREAK);
      *key = KEYCODE_EXTENDED;
      break;
    case TermInputKind::MOUSE: mouse_report(in.mouse_code, in.mouse_release, in.mouse_col, in.mouse_row); break;
  }
  return 1;
}

KeyCode read_key(int wait_ms) {
  take_resize();
  if (t.too_small) {
    // The editor waits until the terminal can hold the screen again; keys
    // typed meanwhile stay in the terminal for then.
    wait_readable(t.winch_pipe[0], wait_ms);
    return 0;
  }
  if (t.queue_len > 0) {
    KeyCode k = t.queue[0];
    std::memmove(t.queue.data(), t.queue.data() + 1, static_cast<std::size_t>(t.queue_len - 1) * sizeof(KeyCode));
    --t.queue_len;
    return k;
  }
  if (t.input_gone && wait_ms < 0) {
    poll(nullptr, 0, 100);  // nothing will come; do not spin
    return 0;
  }
  KeyCode k;
  take_input(wait_ms, &k);
  return k;
}

void pump() {
  take_resize();
  if (t.too_small) return;
  KeyCode k;
  while (t.queue_len < static_cast<int>(t.queue.size()) && take_input(0, &k))
    if (k) t.queue[static_cast<std::size_t>(t.queue_len++)] = k;
}

int mouse_reporting(bool on) {
  if (!t.open) return 0;
  if (on != t.reporting) write_all(on ? kMouseOn : kMouseOff);
  t.reporting = on;
  return 1;
}

}  // namespace

const VideoBackend terminal_video = {"terminal", size, open, close, show, cursor, beep, read_key, pump, mouse_reporting};

}  // namespace nib
