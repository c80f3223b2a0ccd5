/*
 * Scans the arguments in order for an informational option and prints text built from the
 * constants below; nibedit's main calls this before any headless or editor start-up, so a match
 * ends the run before either begins.
 */
#include "nib/core/program_info.h"

#include <string>
#include <string_view>

#include "nib/platform/console.h"

namespace nib {

namespace {

constexpr char kVersionLine[] = "NIB - Kestrum Editor - Version 3.00";

// Starts with a blank because the program name is joined directly in front.
constexpr char kUsage[] =
    " [file[+line]]...\n"
    "\n"
    "Edits up to five files, one in each edit buffer. file+25 puts the cursor\n"
    "on line 25 of the last file named. Without files the editor brings back\n"
    "the files of its last run, each at its place.\n"
    "\n"
    "  --help     show this summary and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Every other argument is a file name, also one that starts with '-'.\n"
    "In the editor, Esc opens the command menu and Alt X ends it.\n"
    "Settings: NIB.CFG in the current directory, along PATH, or in\n"
    "$XDG_CONFIG_HOME/nib (~/.config/nib). Environment: NIB_MOUNTS, NIB_TEXT.\n";

}  // namespace

int print_program_info(const char* program, int argc, const char* const* argv) {
  // Index 0 is already a real argument, since main drops the program name: "nibedit a.txt --help"
  // gives argc 2 and matches at i = 1.
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      console_write(("Usage: " + std::string(program) + kUsage).c_str());
      return 1;
    }
    if (arg == "--version") {
      console_write((std::string(program) + ": " + kVersionLine + "\n").c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace nib
