// A fresh store for each edit buffer test on the headless screen, with the
// stand-ins' scripts and log emptied, and helpers to fill buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/nib/standins.h"
#include "../text/store_check.h"
#include "nib/base/settings.h"
#include "nib/build/tool_requests.h"
#include "nib/files/buffers.h"
#include "save_double.h"
#include "tests/nib/standin_log.h"
#include "nib/menus/menu.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/screen_state.h"
#include "nib/text/window.h"
#include "tests/nib/message_watch.h"

namespace nib::test {

class BufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    open_message_screen();
    settings.screen_last_row = 24;
    settings.screen_last_col = 79;
    settings.tab_width = 8;
    settings.hscroll_step = 16;
    fresh_store();
  }

  void TearDown() override {
    store_release();
    close_message_screen();
    save_script({});
    close_standin_answers(-1, -1);
    clear_interrupt_flag();
    standin_log().clear();
  }

  // Puts `text` into buffer i (0-4) with the cursor at `cursor`, a file
  // name, and the modified flag as given; buffer `i` is current afterwards.
  static void fill(int i, const std::string& text, bool modified, std::int32_t cursor = 0) {
    select_buffer(i);
    insert_or_report(text.data(), static_cast<std::int32_t>(text.size()));
    TextPos at = current_buffer.cursor;
    goto_pos(at, pos_seek(at, 0, cursor));  // the window follows as it would
    std::snprintf(current_buffer.file_name, sizeof current_buffer.file_name, "c:\\src\\file%d.c", i + 1);
    current_buffer.has_file = 1;
    current_buffer.modified = modified ? 1 : 0;
  }

  // The cursor's line as the window records it, and as the text has it.
  static std::int32_t window_line() {
    return current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row;
  }
  static std::int32_t text_line() {
    std::string before = buffer_text().substr(0, current_buffer.cursor_offset);
    return static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n'));
  }
};

}  // namespace nib::test
