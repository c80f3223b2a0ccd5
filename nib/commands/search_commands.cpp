// The search and replace commands (see search_commands.h).
#include "nib/commands/search_commands.h"

#include <cstring>
#include <optional>

#include "nib/base/command_codes.h"
#include "nib/commands/search.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/screen_state.h"

namespace nib {

namespace {

constexpr std::int32_t kRepeatMax = 1000000000;  // a longer count means as many as there are
constexpr int kEsc = 27;

// The answer typed at `a`, with the field's last answer as its default.
bool prompt_field(int a, char (&field)[kSearchTextBytes]) { return prompt_text(a, field) >= 0; }

void use_typed_pattern() {
  SearchState& s = search_state;
  std::memcpy(s.pattern, s.last_pattern, sizeof s.pattern);
}

// While replacements are made without asking nobody looks at the screen
// between them: the rows they change are only marked (as while a key
// waits), and drawn once the command is done.
struct OutputHeld {
  bool held;
  OutputHeld() : held(screen.pending_key == 0) {
    if (held) screen.pending_key = -1;
  }
  ~OutputHeld() {
    if (held && screen.pending_key == -1) screen.pending_key = 0;
  }
  OutputHeld(const OutputHeld&) = delete;
  OutputHeld& operator=(const OutputHeld&) = delete;
};

// After a search found a match: replace it and the ones after it as
// replace_mode and repeat_count say, asking first when none will be asked
// about.
void replace_loop() {
  SearchState& s = search_state;
  const bool no_ask = (s.replace_mode & REPLACE_NO_ASK) != 0;
  const bool global = (s.replace_mode & REPLACE_GLOBAL) != 0;
  if (no_ask && (global || s.repeat_count != 0) && ask(MSG_REPLACE_ALL) != answer_yes) return;
  std::int32_t left = s.repeat_count != 0 ? s.repeat_count : 1;
  std::optional<OutputHeld> quiet;
  if (no_ask) quiet.emplace();
  for (;;) {
    bool replaced = false;
    const int answer = no_ask ? answer_yes : ask(MSG_REPLACE_THIS);
    if (answer == kEsc) return;
    if (answer == answer_yes) {
      if (replace_at_cursor(s.replacement) != 0) return;
      replaced = true;
    }
    if (!global && --left == 0) return;
    // Right after a replacement a match may start at the cursor: "abab"
    // has two occurrences of "ab" side by side.
    if (!search_again_once(replaced)) return;
  }
}

int not_found() {
  ask(MSG_NOT_FOUND);
  return 0;
}

}  // namespace

int find_command(int code) {
  SearchState& s = search_state;
  s.ignore_case = code == CMD_FIND_CASE;
  s.repeat_count = 0;
  s.backward = false;
  s.replace_mode = 0;
  if (!prompt_field(MSG_SEARCH_FOR, s.last_pattern)) return 0;
  use_typed_pattern();
  return 1;
}

int replace_command() {
  SearchState& s = search_state;
  if (!prompt_field(MSG_CHANGE_TO, s.replacement)) return 0;
  s.replace_mode = REPLACE_ON;
  s.repeat_count = 0;
  return replace_at_cursor(s.replacement) == 0 ? 1 : 0;
}

int replace_global_command() {
  SearchState& s = search_state;
  if (!prompt_field(MSG_CHANGE_GLOBALLY, s.replacement)) return 0;
  s.replace_mode = REPLACE_ON | REPLACE_NO_ASK | REPLACE_GLOBAL;
  const OutputHeld quiet;
  if (replace_at_cursor(s.replacement) != 0) return 0;
  while (search_again_once(true) && replace_at_cursor(s.replacement) == 0) {
  }
  return 1;
}

int find_with_options_command(int code) {
  SearchState& s = search_state;
  const bool amend = code == CMD_REPLACE_ASK;
  if (!prompt_field(MSG_SEARCH_FOR, s.last_pattern)) return 0;
  use_typed_pattern();
  if (amend) {
    if (!prompt_field(MSG_CHANGE_TO, s.replacement) || !prompt_field(MSG_REPLACE_OPTIONS, s.last_options)) return 0;
    s.replace_mode = REPLACE_ON;
  } else {
    s.replace_mode = 0;
    if (!prompt_field(MSG_SEARCH_OPTIONS, s.last_options)) return 0;
  }
  s.repeat_count = 0;
  s.backward = false;
  for (const char* o = s.last_options; *o != '\0'; ++o) {
    switch (*o) {
      case 'U': case 'u': s.ignore_case = true; break;
      case 'B': case 'b': s.backward = true; break;
      case 'N': case 'n': if (amend) s.replace_mode |= REPLACE_NO_ASK; break;
      case 'G': case 'g': if (amend) s.replace_mode |= REPLACE_GLOBAL; break;
      case 'W': case 'w': break;
      default:
        if (*o >= '0' && *o <= '9') {
          const std::int32_t more = s.repeat_count * 10 + (*o - '0');
          s.repeat_count = s.repeat_count >= kRepeatMax / 10 ? kRepeatMax : more;
          break;
        }
        return show_bad_switch(o);
    }
  }
  const std::int32_t times = amend || s.repeat_count == 0 ? 1 : s.repeat_count;
  for (std::int32_t i = 0; i < times; ++i) {
    if (!search_again_once()) return not_found();
  }
  if (amend) replace_loop();
  return 1;
}

int search_on_command(int code) {
  SearchState& s = search_state;
  if (code == CMD_SEARCH_NEXT) s.backward = false;
  if (code == CMD_SEARCH_LAST) s.backward = true;
  if (!search_again_once()) return not_found();
  if (s.replace_mode != 0) replace_loop();
  return 1;
}

}  // namespace nib
