// Terminal byte sequences to KeyCodes: a table of inputs and what comes out.
#include "nib/platform/term_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nib {
namespace {

constexpr int kPause = -1;  // in a script: no byte within the wait

struct Script {
  std::vector<int> bytes;
  std::size_t pos = 0;
};

int next(void* context, int) {
  auto* s = static_cast<Script*>(context);
  if (s->pos == s->bytes.size()) return -1;
  return s->bytes[s->pos++];
}

// Every input decoded from `text` (pauses where `text` has '|' when `pauses`),
// as "1B", "14B" for keys, "M<code>,<col>,<row><p|r>" for mouse reports, "BRK".
std::string decode(const std::string& text, bool pauses = true) {
  Script script;
  for (unsigned char c : text) script.bytes.push_back(pauses && c == '|' ? kPause : c);
  TermKeyReader reader;
  term_keys_init(&reader, ByteSource{next, &script}, kTermSequenceWaitMs);
  std::string out;
  TermInput in;
  for (;;) {
    if (!term_keys_next(&reader, 0, &in)) {
      if (script.pos == script.bytes.size()) break;
      continue;  // a pause with nothing pending
    }
    char buf[40];
    switch (in.kind) {
      case TermInputKind::KEY: std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(in.key)); break;
      case TermInputKind::BREAK: std::snprintf(buf, sizeof buf, "BRK"); break;
      case TermInputKind::MOUSE:
        std::snprintf(buf, sizeof buf, "M%d,%d,%d%c", in.mouse_code, in.mouse_col, in.mouse_row,
                      in.mouse_release ? 'r' : 'p');
        break;
    }
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

TEST(TermKeys, OrdinaryBytes) {
  struct Case { std::string in; const char* out; };
  const Case cases[] = {
      {"aZ~ ", "61 5A 7E 20"},
      {"\x7f\x08", "8 8"},                // both Backspaces
      {"\r\t\n", "D 9 A"},                // Enter, Tab, Ctrl-Enter
      {"\x01\x03\x11\x13\x1a", "1 3 11 13 1A"},  // Ctrl A, C, Q, S, Z reach the key map
      {std::string("\0", 1), "103"},      // Ctrl-@ as the PC's Ctrl-2
      {"\x1c", "BRK"},                    // Ctrl-\ is the break key
      {"\xc3\xa9\xe2\x94\x80\xc2\xbd", "82 C4 AB"},  // é ─ ½ in code page 437
      {"\xe2\x82\xac" "a", "61"},         // € has no code: dropped
      {"\xc3(", "12E 28"},                // no UTF-8 after all: the meta bit, Alt C
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.out;
}

TEST(TermKeys, AltAndEsc) {
  struct Case { std::string in; const char* out; };
  const Case cases[] = {
      {"\x1bx\x1bX\x1bq\x1bm", "12D 12D 110 132"},  // Alt X (either case), Alt Q, Alt M
      {"\x1b" "1\x1b" "0\x1b-\x1b=", "178 181 182 183"},  // Alt 1, 0, -, =
      {"\xe1\xb1", "11E 178"},            // meta bit: Alt A, Alt 1
      {"\x1b", "1B"},                     // a lone Esc, once nothing follows
      {"\x1b|x", "1B 78"},                // Esc, then x after a pause: not Alt X
      {"\x1b\x1b", "1B 1B"},
      {"\x1b!", "1B 21"},                 // Esc before a key that has no Alt form
      {"\x1bO", "118"},                   // Esc O alone is Alt O
      {"\x1bOx", "118 78"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.out;
}

TEST(TermKeys, FunctionAndCursorKeysWithModifiers) {
  struct Case { std::string in; const char* out; };
  const Case cases[] = {
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", "13B 13C 13D 13E"},            // F1-F4
      {"\x1b[15~\x1b[17~\x1b[21~", "13F 140 144"},                // F5, F6, F10
      {"\x1b[11~\x1b[[A\x1b[[E", "13B 13B 13F"},                  // other terminals' F1, F5
      {"\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[15;2~\x1b[21;5~\x1b[21;3~", "154 15F 16A 158 167 171"},
      {"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD", "148 150 14D 14B 148 14B"},
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "147 14F 147 14F 147 14F"},
      {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", "149 151 152 153"},
      {"\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[6;5~\x1b[1;5H\x1b[5;5~", "173 174 175 176 177 184"},  // named Ctrl keys
      {"\x1b[1;2A\x1b[1;2H", "148 147"},                          // Shift keeps the plain code
      {"\x1b[1;5A\x1b[1;3A\x1b[3;3~\x1b[1;9D", "18D 198 1A3 19B"},  // enhanced keyboard codes
      {"\x1b[Z", "10F"},                                         // Shift Tab
      {"\x1bO5C", "174"},                                        // the older modifier form
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.out;
}

TEST(TermKeys, IgnoredAndRejectedSequences) {
  struct Case { std::string in; const char* out; };
  const Case cases[] = {
      {"\x1b[23~\x1b[24~a", "61"},      // F11, F12: no key of the PC keyboard
      {"\x1b[200~a\x1b[I\x1b[99X", "61"},  // well-formed but unknown: consumed
      {"\x1bO0666666666666666665Pa\x1b[1;17Ab", "61 62"},  // modifiers too large for any key
      {"\x1b[", "1B 5B"},               // cut short: the bytes come as keys
      {"\x1b[1;|5A", "1B 5B 31 3B 35 41"},
      {"\x1b[1\x01", "1B 5B 31 1"},     // a control byte inside a sequence
      {"\x1b[" + std::string(40, '1') + "~", ""},  // longer than the look-ahead
  };
  for (const Case& c : cases) {
    std::string got = decode(c.in);
    if (std::string(c.out).empty()) {
      EXPECT_EQ(got.substr(0, 6), "1B 5B ") << "long sequence";
    } else {
      EXPECT_EQ(got, c.out) << c.out;
    }
  }
}

TEST(TermKeys, MouseReports) {
  struct Case { std::string in; const char* out; };
  const Case cases[] = {
      {"\x1b[<0;1;1M\x1b[<0;1;1m", "M0,0,0p M0,0,0r"},
      {"\x1b[<2;80;25M\x1b[<35;10;3M", "M2,79,24p M35,9,2p"},
      {"\x1b[M !\"", "M0,0,1p"},           // the old form: 32 + button, 33 + column, 33 + row
      {"\x1b[<0;0;1Ma", "61"},            // a column of 0 is no report
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.out;
}

TEST(TermKeys, AnyBytesDecodeWithinTheLookAhead) {
  // Random input with escape-heavy bytes: every byte ends up used, nothing
  // is read outside the look-ahead (the sanitizer build checks that too).
  Script script;
  unsigned seed = 12345;
  const int alphabet[] = {0x1b, '[', 'O', '<', ';', 'M', 'm', '~', '1', '5', 'A', 0xc3, 0xe2, 0x80, 0x94, 0x1c, kPause};
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245 + 12345;
    int pick = static_cast<int>((seed >> 16) % 20);
    script.bytes.push_back(pick < 17 ? alphabet[pick] : static_cast<int>((seed >> 8) & 0xFF));
  }
  TermKeyReader reader;
  term_keys_init(&reader, ByteSource{next, &script}, kTermSequenceWaitMs);
  TermInput in;
  while (script.pos < script.bytes.size() || reader.ahead_count > 0) {
    if (term_keys_next(&reader, 0, &in) && in.kind == TermInputKind::KEY) {
      EXPECT_NE(in.key, 0);
    }
    ASSERT_LE(reader.ahead_count, kTermLookAhead);
  }
}

TEST(TermKeys, CodePage437RoundTrip) {
  for (int c = 0x80; c < 0x100; ++c) EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(c))), c);
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(cp437_to_unicode(1), U'\u263A');
  EXPECT_EQ(unicode_to_cp437(U'\u263A'), 0);  // typing a glyph never makes a control key
}

}  // namespace
}  // namespace nib
