// Printing part of the buffer to the printer device or file.
#include <array>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/files/dos_command.h"
#include "nib/platform/dos.h"
#include "nib/screen/key_input.h"
#include "nib/screen/message.h"
#include "nib/text/text_store.h"

namespace nib {

PrinterState printer;

void PrinterState::reset() {
  if (handle >= 0) dos_close(handle);
  handle = -1;
}

namespace {

// Output gathered into blocks, as a buffered stream does; a failed write is
// remembered and ends the print.
struct PrintBuffer {
  std::array<char, 512> bytes;
  unsigned used = 0;
  bool failed = false;

  void flush() {
    if (used == 0 || failed) return;
    failed = dos_write(printer.handle, bytes.data(), used) != static_cast<int>(used);
    used = 0;
  }
  void put(char c) {
    if (used == bytes.size()) flush();
    bytes[used++] = c;
  }
};

// The printer for appending: an existing file keeps what it holds, a new
// one is made, a device (PRN, NUL) is opened as it is. -1 when it cannot be.
int open_printer() {
  int h = dos_open(settings.printer_name, DOS_WRITE);
  if (h < 0 && dos_error() == DOS_FILE_NOT_FOUND) h = dos_create(settings.printer_name, DOS_ATTR_NORMAL);
  if (h >= 0) dos_seek(h, 0, DOS_SEEK_END);  // a pipe has no end to seek to: it only grows
  return h;
}

}  // namespace

int print_range(std::int32_t n) {
  if (printer.handle < 0) printer.handle = open_printer();
  if (printer.handle < 0) return show_error(MSG_NO_PRINTER);
  const int tab = settings.tab_width > 0 ? settings.tab_width : 8;
  PrintBuffer out;
  TextPos p = current_buffer.cursor;
  int column = 0;  // from the range's first character, not its line's
  bool interrupted = false;
  for (; n > 0 && !out.failed; --n) {
    if (check_interrupt()) {
      interrupted = true;
      break;
    }
    const char c = *p.ptr;
    if (c == '\0') break;  // the end of the text
    if (c == '\t') {
      do {
        out.put(' ');
      } while (++column % tab != 0);
    } else if (c == '\n') {
      out.put('\r');
      out.put('\n');
      column = 0;
    } else {
      out.put(c);
      ++column;
    }
    pos_step(p, 1);
  }
  out.flush();
  // The layer's own buffer goes out too: a file keeps what each print wrote.
  if (!out.failed && dos_commit(printer.handle) != 0) out.failed = true;
  if (out.failed) {
    // The stream is no good now: the next print opens it again.
    printer.reset();
    return show_error(MSG_WRITE_ERROR);
  }
  return interrupted ? 0 : 1;
}

}  // namespace nib
