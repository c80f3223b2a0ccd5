/*
 * Turns the compiler flag string into the argument lists, names and choices held in build_state.
 * parse_compiler_flags empties the earlier settings through clear_flags, then goes over the string
 * once from left to right. Its option variable decides whether the next character is a switch
 * letter or the start of a file name. An error returns at once and leaves build_state half filled,
 * so the settings are only of use after a result of 1.
 */
#include "nib/build/compiler_flags.h"

#include <cstring>

#include "nib/base/message_table.h"
#include "nib/platform/ascii.h"
#include "nib/screen/message.h"

namespace nib {

BuildState build_state;

void BuildState::reset() { *this = BuildState{}; }

namespace {

BuildState& bs = build_state;

// Appends `item` to a list of items separated by one space.
void add(std::string& list, const std::string& item) {
  if (!list.empty()) list += ' ';
  list += item;
}

// The word that starts at p: up to the next character at or below space.
std::string word_at(const char* p) {
  // The characters are compared unsigned, so bytes from 128 up belong to the word instead of
  // ending it.
  const char* e = p;
  while (static_cast<unsigned char>(*e) > ' ') ++e;
  return std::string(p, e);
}

bool ends_in_lib(const std::string& word) {
  // The last dot decides, in either letter case: A.LIB and a.b.lib count, A.LIB.OBJ does not.
  const std::size_t dot = word.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = word.substr(dot + 1);
  return ext.size() == 3 && ascii_lower(ext[0]) == 'l' && ascii_lower(ext[1]) == 'i' && ascii_lower(ext[2]) == 'b';
}

// reset replaces the whole struct, so program_params is carried across it by hand. The source
// class, source name, temporary base and debugger flags are not carried, so they have to be set
// after the flags are parsed.
void clear_flags() {
  char params[sizeof bs.program_params];
  std::memcpy(params, bs.program_params, sizeof params);
  bs.reset();
  std::memcpy(bs.program_params, params, sizeof params);
  bs.linker_id = MSG_QLINK;
  bs.model_switch = "-ms";
}

}  // namespace

std::string dir_prefix(const std::string& dir) {
  std::string d = dir;
  if (d.size() > 3 && d.back() != '\\') d += '\\';
  return d;
}

int parse_compiler_flags(const char* flags) {
  clear_flags();
  const char* p = flags;
  // Stays true from one letter to the next, so -Lb is read as -L and -b; white space ends the
  // group.
  bool option = false;
  while (*p != '\0') {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      ++p;
      option = false;
      continue;
    }
    if (c == '-') {
      ++p;
      option = true;
      continue;
    }
    if (!option) {
      const std::string word = word_at(p);
      p += word.size();
      // Names and -c exclude each other in either order: a name after -c fails here, -c after a
      // name fails in its own case below.
      if (bs.linker_id == kNoLink) return show_error(MSG_MULTIPLE_C);
      add(ends_in_lib(word) ? bs.library_list : bs.object_list, "+" + word);
      continue;
    }
    switch (c) {
      case 'A': case 'C': case 'J': case 'W': case 'a': case 'e': case 'f':
      case 'j': case 'p': case 'r': case 'u': case 'w': case 'x':
        add(bs.pass1_args, std::string("-") + c);
        ++p;
        break;
      // These letters take the rest of the word as their value, so -dX=1 reaches the first pass
      // whole and its letters are not read as switches.
      case 'd': case 'i': case 'l': {
        const std::string word = word_at(p);
        add(bs.pass1_args, "-" + word);
        p += word.size();
        option = false;
        break;
      }
      case 'v':
        add(bs.pass1_args, "-v");
        add(bs.optimiser_args, "-v");
        add(bs.pass2_args, "-v");
        ++p;
        break;
      case 's': case 'S':
        add(bs.pass2_args, std::string("-") + c);
        ++p;
        break;
      case 'g':
        bs.map = bs.codeview = true;
        bs.pass2_args += " -S";
        ++p;
        if (*p == ' ') {
          add(bs.pass1_args, "-g");
        } else {
          add(bs.pass1_args, std::string("-g") + (*p != '\0' ? std::string(1, *p) : std::string()));
        }
        break;  // the character after g is read again as a letter
      case 'b':
        bs.big_passes = true;
        ++p;
        break;
      case 'L':
        bs.linker_id = MSG_LINK;
        ++p;
        break;
      case 'c':
        if (std::strcmp(p, "co") == 0) {
          bs.codeview = bs.map = true;
          p += 2;
        } else if (std::strcmp(p, "cpp") == 0) {
          bs.cpp = true;
          p += 3;
        } else {
          if (!bs.object_list.empty() || !bs.library_list.empty()) return show_error(MSG_MULTIPLE_C);
          bs.linker_id = kNoLink;
          ++p;
        }
        break;
      case 'o': {
        // The character after o chooses between three meanings. A bare -o only sets
        // global_optimise; -o-z sets it too and passes -z on to the optimiser; -oPROG makes PROG
        // the output name, which may be given once.
        const unsigned char next = static_cast<unsigned char>(p[1]);
        if (next <= ' ') {
          bs.global_optimise = true;
          ++p;
        } else if (next == '-' || next == '+') {
          bs.global_optimise = true;
          const std::string word = word_at(p + 1);
          add(bs.optimiser_args, word);
          p += 1 + word.size();
          option = false;
        } else {
          if (bs.output_given) return show_error(MSG_OUTPUT_TWICE);
          bs.output_name = word_at(p + 1);
          bs.output_given = true;
          p += 1 + bs.output_name.size();
          option = false;
        }
        break;
      }
      case 'K':
      case 'k': {
        // K does all that k does and sets make_only as well. -kRULES gives -fRULES, a bare -k
        // gives -fmakefile.
        if (c == 'K') bs.make_only = true;
        if (static_cast<unsigned char>(p[1]) > ' ') {
          const std::string word = word_at(p + 1);
          bs.make_arg = "-f" + word;
          p += 1 + word.size();
          option = false;
        } else {
          bs.make_arg = "-fmakefile";
          ++p;
        }
        break;
      }
      case 'm': {
        if (bs.model_given) return show_error(MSG_MODEL_TWICE);
        const char next = ascii_lower(p[1]);
        if (next == 'm' || next == 'c' || next == 'l') {
          bs.model_letter = next;
          bs.model_switch = std::string("-m") + next;
          p += 2;
        } else if (next == 's') {
          bs.model_switch = "-ms";
          p += 2;
        } else if (next == 't') {
          bs.tiny = true;
          p += 2;
        } else if (next == 'i') {
          // Only the m is passed over, so the i is still there for the test below; the model stays
          // -ms.
          p += 1;
        } else if (next == '\0' || next == ' ') {
          // A bare -m leaves before model_given is set, so it adds no argument and a later -ml is
          // still accepted.
          p += 1;
          break;
        } else {
          return show_bad_switch(p);
        }
        bs.model_given = true;
        // The i is looked for before the w: -mliw sets int_object and passes -mlw to the first
        // pass.
        if (ascii_lower(*p) == 'i') {
          bs.int_object = true;
          ++p;
        }
        if (ascii_lower(*p) == 'w') {
          bs.model_switch += 'w';
          ++p;
        }
        add(bs.pass1_args, bs.model_switch);
        break;
      }
      default:
        return show_bad_switch(p);
    }
  }
  return 1;
}

}  // namespace nib
