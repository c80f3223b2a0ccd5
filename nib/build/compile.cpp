/*
 * Turns the current buffer and a line of compiler flags into a chain of tool runs: compiler
 * passes, then make or the linker, then optionally the built program. compile_command fills the
 * shared build state with names and arguments, and run_build_tools reads it to choose the steps
 * and stops at the first that fails. Each tool goes through run_tool, which echoes a command line,
 * starts the program by way of tool_starter and reports failures itself, so callers only pass the
 * result on. The flags must be parsed before anything is appended to the state.
 */
#include "nib/build/compile.h"

#include <cstdio>
#include <cstring>

#include "nib/base/edit_buffer.h"
#include "nib/base/message_table.h"
#include "nib/base/settings.h"
#include "nib/build/compiler_flags.h"
#include "nib/build/compiler_messages.h"
#include "nib/build/dos_hook.h"
#include "nib/files/dos_command.h"
#include "nib/files/file_io.h"
#include "nib/files/file_names.h"
#include "nib/platform/ascii.h"
#include "nib/platform/child_run.h"
#include "nib/platform/dos.h"
#include "nib/platform/interpreter.h"
#include "nib/screen/colours.h"
#include "nib/screen/display.h"
#include "nib/screen/key_input.h"
#include "nib/screen/line_input.h"
#include "nib/screen/message.h"
#include "nib/screen/reserved_rows.h"
#include "nib/text/window.h"

namespace nib {
namespace {

// start_tool refuses a longer tail rather than cutting it, and run_tool then reports an execute
// failure.
constexpr std::size_t kTailMax = 127;  // characters a command tail holds
// Where the shipped tool chain lies: the installed data directory's bin.
constexpr const char* kToolDir = "C:\\KESTRUM\\BIN\\";

BuildState& bs = build_state;

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = ascii_upper(c);
  return u;
}

// The loop stops at the first difference or at the end of a, so the last comparison is true only
// when both strings end together: "c" against "cpp" compares NUL with 'p' and fails.
bool same_ignoring_case(const char* a, const char* b) {
  while (*a != '\0' && ascii_lower(*a) == ascii_lower(*b)) ++a, ++b;
  return ascii_lower(*a) == ascii_lower(*b);
}

void text_window_to_last_row() {
  set_attribute(colour(COL_TEXT));
  clear_window();
  move_cursor(0, settings.screen_last_row);
}

// The program for a tool name: the shipped tool chain's first, then the
// DOS program search. Empty when there is none.
std::string find_tool(const char* name) {
  if (const char* ours = dos_find_program((std::string(kToolDir) + name).c_str())) return ours;
  const char* found = dos_find_program(name);
  return found != nullptr ? found : "";
}

// Splits a command tail at blanks into the program's arguments.
std::vector<std::string> split_tail(const std::string& tail) {
  // Runs of blanks count as one separator and quotes have no special meaning. Empty arguments
  // joined in by run_tool therefore vanish here.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    // Trailing blanks bring i to the end with start == i, and no empty word is stored.
    if (i > start) words.push_back(tail.substr(start, i - start));
  }
  return words;
}

// The program's exit code, or -1 when it cannot be started.
int start_tool(const char* name, const std::string& tail) {
  if (tail.size() > kTailMax) return -1;
  const std::string path = find_tool(name);
  if (path.empty()) return -1;
  std::vector<std::string> words = split_tail(tail);
  // argv holds pointers into words, so words must stay unchanged until run_hooked returns.
  std::vector<const char*> argv{name};
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  return run_hooked(path.c_str(), argv.data());
}

// The directory a setting names, else the environment variable's; "" when
// neither has one.
std::string setting_or_env(const char* setting, const char* variable, const char* second = nullptr) {
  if (setting[0] != '\0') return setting;
  if (const char* v = dos_getenv(variable)) return v;
  if (second != nullptr) {
    if (const char* v = dos_getenv(second)) return v;
  }
  return "";
}

int link() {
  const std::string lib = [] {
    const std::string d = setting_or_env(settings.lib_dir, "LIB");
    return d.empty() ? d : dir_prefix(d);
  }();
  // A non-empty start object ends in '+' so that it joins the output name after it in the linker's
  // object list.
  const std::string start_object = bs.tiny ? lib + "ct+" : "";
  const std::string int_object = bs.int_object ? "+" + lib + "INT" : "";
  char separator = ' ';
  if (!bs.library_list.empty()) {
    // Blanks the list's first character and lets '+' join the next library instead. With "+A", no
    // library directory, model letter s and a plain C source, the library part of the tail becomes
    // "A + zls".
    bs.library_list[0] = ' ';
    separator = '+';
  }
  const std::string cpp_library = bs.source_class == 1 || bs.cpp
                                      ? std::string(1, separator) + lib + "pl" + bs.model_letter + "+"
                                      : std::string(1, separator);
  const std::string standard_library = lib + "zl" + bs.model_letter;
  // The options are appended to the shared object_list itself, so a second call on the same state
  // would add them again.
  if (bs.map) bs.object_list += "/m/li";
  if (bs.codeview) bs.object_list += "/co";
  bs.object_list += "/NOD";
  const char* linker = message_text(bs.linker_id);
  const std::string shown = std::string(linker) + " " + start_object + bs.output_name + " " + int_object +
                            bs.object_list + "," + bs.output_name + ",," + bs.library_list + " " + cpp_library +
                            standard_library;
  // The echo text is passed in because run_tool would by default show only the first two
  // arguments.
  return run_tool(bs.linker_id,
                  {start_object, bs.output_name, int_object, bs.object_list, ",", bs.output_name, ",,",
                   bs.library_list, cpp_library, standard_library, ";"},
                  false, shown);
}

// Runs the built program with its parameters through the command
// interpreter, the screen handed back meanwhile. 0, or nonzero when the
// interpreter cannot be started.
int run_built_program(const std::string& line) {
  const int failed = run_shell(line.c_str(), run_interpreter);
  // The program has written over the screen, so the reserved rows and the text window are both
  // drawn again, whatever the result.
  invalidate_reserved_rows();
  redraw_window();
  return failed;
}

}  // namespace

// run_tool starts programs through this replaceable function; reset puts start_tool back.
ToolStarter tool_starter{start_tool};
void ToolStarter::reset() { start = start_tool; }

void reset_build() {
  build_state.reset();
  compiler_messages.reset();
  tool_starter.reset();
  reset_child_run();
}

// Gives 0 for C, 1 for C++, 2 for assembler and 3 for anything else, including a buffer without a
// file name. Case is ignored, so PROG.CPP gives 1.
int source_class_of_buffer() {
  if (!current_buffer.has_file || current_buffer.file_name[0] == '\0') return 3;
  const SplitPath sp = split_path(current_buffer.file_name);
  if (same_ignoring_case(sp.ext, "c")) return 0;
  if (same_ignoring_case(sp.ext, "cpp")) return 1;
  if (same_ignoring_case(sp.ext, "asm")) return 2;
  return 3;
}

// Returns 1 when the tool succeeded and 0 after showing an error. The message id also supplies the
// program's name.
int run_tool(int name_id, const std::vector<std::string>& args, bool capture, const std::string& shown) {
  const char* name = message_text(name_id);
  std::string line = shown;
  if (line.empty()) {
    line = name;
    for (std::size_t i = 0; i < 2; ++i) line += " " + (i < args.size() ? args[i] : std::string());
  }
  line += "\r\n";
  show_tool_output(line.data(), static_cast<int>(line.size()));

  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) tail += (i > 0 ? " " : "") + args[i];
  compiler_messages.capture = capture;
  // The handlers are off only while the tool runs, and are back before any message below is shown.
  remove_handlers();
  int result = tool_starter.start(name, tail);
  install_handlers();
  if (capture) {
    // A message still pending when the tool ends is shown now. If that call returns nonzero, an
    // exit code of 0 is turned into a failure; a start failure stays negative.
    if (compiler_messages.message_state != 0 && show_compiler_message() && result == 0) result = 1;
    compiler_messages.capture = false;
  }
  if (result < 0) {
    show_error(MSG_EXECUTE_FAILURE);
    return 0;
  }
  if (result > 0) {
    // A user who stopped the compile already knows, so no second error appears.
    if (!(capture && compiler_messages.user_stopped)) show_error(MSG_PROGRAM_ERROR);
    return 0;
  }
  // A captured pass that succeeds saves the changed buffer; a failed one leaves it modified.
  if (capture && current_buffer.modified) save_buffer(0);
  return 1;
}

int run_build_tools() {
  if (bs.make_only) {
    // MAKE works from files on disk, so unsaved changes are written first.
    if (current_buffer.modified) save_buffer(0);
    return run_tool(MSG_MAKE, {bs.make_arg}, false);
  }
  // Only a C source without the C++ flag gets QCC1 or QCC1B; everything else goes to QCCPP1,
  // whatever big_passes says.
  const int first_pass = bs.source_class == 0 && !bs.cpp ? (bs.big_passes ? MSG_QCC1B : MSG_QCC1) : MSG_QCCPP1;
  if (!run_tool(first_pass, {bs.source_name, bs.pass1_args}, true)) return 0;
  text_window_to_last_row();
  if (bs.global_optimise && !run_tool(MSG_QCG, {bs.temp_base, bs.optimiser_args}, false)) return 0;
  if (!run_tool(bs.big_passes ? MSG_QCC2B : MSG_QCC2, {bs.temp_base, bs.pass2_args}, false)) return 0;
  if (!bs.make_arg.empty()) {
    // With a make argument MAKE replaces the link step, and the build ends with the success
    // message below.
    bs.linker_id = kNoLink;
    if (!run_tool(MSG_MAKE, {bs.make_arg}, false)) return 0;
  }
  if (bs.linker_id != kNoLink) {
    if (!link()) return 0;
    if (bs.tiny) {
      const std::string exe = bs.output_name + ".exe";
      if (!run_tool(MSG_EXE2BIN, {exe, bs.output_name + ".com"}, false)) return 0;
      // The .exe is deleted only once EXE2BIN has succeeded in making the .com from it.
      dos_delete(exe.c_str());
    }
  }
  if (bs.linker_id == kNoLink) {
    ask(MSG_COMPILED);
    return 1;
  }
  // Cancelling here skips the run but still returns 1, since the build itself is complete.
  if (prompt_text(MSG_PROGRAM_PARAMETERS, bs.program_params) < 0) return 1;
  text_window_to_last_row();
  if (run_built_program(bs.output_name + " " + bs.program_params) != 0) show_error(MSG_COMMAND_LOAD_ERROR);
  return 1;
}

int compile_command() {
  if (prompt_text(MSG_COMPILER_FLAGS, settings.compiler_flags) < 0) return 0;
  const int source_class = source_class_of_buffer();
  if (!parse_compiler_flags(settings.compiler_flags)) return 0;
  bs.source_class = source_class;
  // A make-only request passes with any kind of buffer, because no source is compiled.
  if (bs.source_class >= 2 && !bs.make_only) return show_error(MSG_NOT_SOURCE);

  const SplitPath sp = split_path(current_buffer.file_name);
  bs.source_name = upper(std::string(sp.dir) + sp.base) + "." + upper(sp.ext);
  // For c:\src\prog.c the source name is C:\SRC\PROG.C and the default output C:\SRC\PROG; an
  // output name given in the flags is kept.
  if (!bs.output_given) bs.output_name = upper(std::string(sp.dir) + sp.base);
  std::snprintf(compiler_messages.source_name, sizeof compiler_messages.source_name, "%s", bs.source_name.c_str());
  if (!bs.pass2_args.empty()) bs.pass2_args += ' ';
  bs.pass2_args += "-o" + bs.output_name;

  const std::string temp = setting_or_env(settings.temp_dir, "TMP", "TEMP");
  if (!temp.empty()) {
    bs.pass1_args += (bs.pass1_args.empty() ? "-i" : " -i") + dir_prefix(temp);
    bs.temp_base = dir_prefix(temp) + sp.base;
  } else {
    // Without a temporary directory the bare base name puts the intermediate files in the current
    // directory.
    bs.temp_base = sp.base;
  }
  bs.pass1_args += (bs.pass1_args.empty() ? "-o" : " -o") + bs.temp_base + ".TMP";
  if (bs.global_optimise) {
    bs.optimiser_args += (bs.optimiser_args.empty() ? "-o" : " -o") + bs.temp_base + ".TMO";
  }
  const std::string include = setting_or_env(settings.include_dir, "INCLUDE");
  // pass1_args already holds at least the -o option, so the leading blank needs no test.
  if (!include.empty()) bs.pass1_args += " -i" + dir_prefix(include);

  text_window_to_last_row();
  reset_compile_messages();
  set_attribute(colour(COL_TEXT));
  // The result is not needed: failed steps have shown their error, and the screen is restored
  // either way.
  run_build_tools();
  invalidate_reserved_rows();
  redraw_window();
  return 0;
}

}  // namespace nib
