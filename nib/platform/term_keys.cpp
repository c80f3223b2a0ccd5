// Terminal input bytes to BIOS KeyCodes, for xterm-compatible terminals.
#include "nib/platform/term_keys.h"

#include <array>
#include <cstring>

#include "nib/platform/ascii.h"

namespace nib {

namespace {

// The keys of the PC keyboard that terminals send as escape sequences.
enum class TermKey : std::uint8_t {
  NONE, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  HOME, UP, PGUP, LEFT, RIGHT, END, DOWN, PGDN, INS, DEL, SHIFT_TAB,
};

struct NavScan {
  TermKey key;
  std::uint8_t plain, ctrl, alt;  // scan codes; Shift gives the plain code as on the PC
};

// Ctrl and Alt forms the key name table has no name for carry the enhanced
// keyboard's scan codes, so they stay bindable.
constexpr NavScan kNavScans[] = {
    {TermKey::HOME, 71, 119, 151},  {TermKey::UP, 72, 141, 152},    {TermKey::PGUP, 73, 132, 153},
    {TermKey::LEFT, 75, 115, 155},  {TermKey::RIGHT, 77, 116, 157}, {TermKey::END, 79, 117, 159},
    {TermKey::DOWN, 80, 145, 160},  {TermKey::PGDN, 81, 118, 161},  {TermKey::INS, 82, 146, 162},
    {TermKey::DEL, 83, 147, 163},
};

// Function keys: plain, Shift, Ctrl and Alt scan codes of F1 (add n - 1).
constexpr std::uint8_t kFPlain = 59, kFShift = 84, kFCtrl = 94, kFAlt = 104;

struct TildeKey {
  std::uint8_t number;  // CSI number ~
  TermKey key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, TermKey::HOME}, {2, TermKey::INS},  {3, TermKey::DEL},  {4, TermKey::END},   {5, TermKey::PGUP},
    {6, TermKey::PGDN}, {7, TermKey::HOME}, {8, TermKey::END},  {11, TermKey::F1},   {12, TermKey::F2},
    {13, TermKey::F3},  {14, TermKey::F4},  {15, TermKey::F5},  {17, TermKey::F6},   {18, TermKey::F7},
    {19, TermKey::F8},  {20, TermKey::F9},  {21, TermKey::F10}, {23, TermKey::F11},  {24, TermKey::F12},
};

struct LetterKey {
  char final;  // CSI or SS3 final letter
  TermKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', TermKey::UP},  {'B', TermKey::DOWN}, {'C', TermKey::RIGHT}, {'D', TermKey::LEFT}, {'F', TermKey::END},
    {'H', TermKey::HOME}, {'P', TermKey::F1},  {'Q', TermKey::F2},    {'R', TermKey::F3},   {'S', TermKey::F4},
    {'Z', TermKey::SHIFT_TAB},
};

// Modifier bits of the xterm parameter (parameter - 1).
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8;

// Scan codes of Alt with a letter (index letter - 'a'), and Alt 1-9, 0, -, =.
constexpr std::array<std::uint8_t, 26> kAltLetter = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
static_assert(kAltLetter['q' - 'a'] == 16 && kAltLetter['m' - 'a'] == 50 && kAltLetter['x' - 'a'] == 45);
constexpr std::uint8_t kAltDigit1 = 120, kAltDigit0 = 129, kAltMinus = 130, kAltEquals = 131;

enum class Outcome { ACCEPTED, IGNORED, REJECTED };

// The bytes one parse has looked at, taken from the look-ahead and then the
// source; at most kTermLookAhead.
struct Cursor {
  TermKeyReader* reader;
  int used;
};

int get(Cursor* c, int wait_ms) {
  TermKeyReader* r = c->reader;
  if (c->used < r->ahead_count) return r->ahead[c->used++];
  if (r->ahead_count == kTermLookAhead) return -1;
  int b = r->source.next(r->source.context, wait_ms);
  if (b < 0) return -1;
  r->ahead[r->ahead_count++] = static_cast<std::uint8_t>(b);
  ++c->used;
  return b;
}

int get_more(Cursor* c) { return get(c, c->reader->sequence_wait_ms); }

void drop(TermKeyReader* r, int n) {
  std::memmove(r->ahead.data(), r->ahead.data() + n, static_cast<std::size_t>(r->ahead_count - n));
  r->ahead_count -= n;
}

KeyCode alt_key(int ch) {
  ch = ascii_lower(ch);
  if (ch >= 'a' && ch <= 'z') return static_cast<KeyCode>(KEYCODE_EXTENDED + kAltLetter[ch - 'a']);
  if (ch >= '1' && ch <= '9') return static_cast<KeyCode>(KEYCODE_EXTENDED + kAltDigit1 + (ch - '1'));
  if (ch == '0') return KEYCODE_EXTENDED + kAltDigit0;
  if (ch == '-') return KEYCODE_EXTENDED + kAltMinus;
  if (ch == '=') return KEYCODE_EXTENDED + kAltEquals;
  return 0;
}

Outcome key(TermInput* out, KeyCode k) {
  out->kind = TermInputKind::KEY;
  out->key = k;
  return Outcome::ACCEPTED;
}

// One byte as an ordinary key: 0 when it is none.
KeyCode plain_key(int b) {
  if (b == 0x7F || b == 0x08) return 8;   // either Backspace
  if (b == 0) return KEYCODE_EXTENDED + 3;    // Ctrl-@ / Ctrl-2, as the PC gives it
  if (b < 0x7F) return static_cast<KeyCode>(b);
  return alt_key(b & 0x7F);               // the meta bit
}

// A terminal key with the xterm modifier parameter `param` (1 = none).
Outcome modified_key(TermKey k, int param, TermInput* out) {
  if (param > 16) return Outcome::IGNORED;  // 1 + Shift, Alt, Ctrl and Meta bits at most
  int mod = param > 1 ? param - 1 : 0;
  bool alt = mod & (kModAlt | kModMeta), ctrl = mod & kModCtrl, shift = mod & kModShift;
  if (k == TermKey::SHIFT_TAB) return key(out, KEYCODE_SHIFT_TAB);
  if (k >= TermKey::F1 && k <= TermKey::F10) {
    int n = static_cast<int>(k) - static_cast<int>(TermKey::F1);
    int base = alt ? kFAlt : ctrl ? kFCtrl : shift ? kFShift : kFPlain;
    return key(out, static_cast<KeyCode>(KEYCODE_EXTENDED + base + n));
  }
  for (const NavScan& s : kNavScans)
    if (s.key == k) return key(out, static_cast<KeyCode>(KEYCODE_EXTENDED + (alt ? s.alt : ctrl ? s.ctrl : s.plain)));
  return Outcome::IGNORED;  // F11, F12: keys the PC keyboard BIOS does not report
}

TermKey letter_key(int final) {
  for (const LetterKey& l : kLetterKeys)
    if (l.final == final) return l.key;
  return TermKey::NONE;
}

// Up to three ';'-separated numbers of a parameter string; missing ones are 0.
int numbers(const char* s, int n, std::array<int, 3>* v) {
  v->fill(0);
  int count = 0;
  for (int i = 0; i < n && count < 3; ++i) {
    if (s[i] == ';') {
      ++count;
      continue;
    }
    if (s[i] < '0' || s[i] > '9') return -1;
    int& x = (*v)[count];
    if (x < 10000) x = x * 10 + (s[i] - '0');
  }
  return count + 1;
}

Outcome mouse(TermInput* out, int code, bool release, int col, int row) {
  out->kind = TermInputKind::MOUSE;
  out->mouse_code = static_cast<std::int16_t>(code);
  out->mouse_release = release;
  out->mouse_col = static_cast<std::int16_t>(col);
  out->mouse_row = static_cast<std::int16_t>(row);
  return Outcome::ACCEPTED;
}

// After ESC [.
Outcome parse_csi(Cursor* c, TermInput* out) {
  char params[kTermLookAhead];
  int n = 0, b;
  while ((b = get_more(c)) >= 0x30 && b <= 0x3F) params[n++] = static_cast<char>(b);
  while (b >= 0x20 && b <= 0x2F) b = get_more(c);  // intermediate bytes: no key uses them
  if (b < 0x40 || b > 0x7E) return Outcome::REJECTED;
  if (n == 0 && b == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
    int f = get_more(c);
    if (f < 'A' || f > 'E') return f < 0 ? Outcome::REJECTED : Outcome::IGNORED;
    return modified_key(static_cast<TermKey>(static_cast<int>(TermKey::F1) + (f - 'A')), 1, out);
  }
  if (n == 0 && b == 'M') {  // a mouse report in the old form: three bytes of 32 + value
    int v[3];
    for (int& x : v)
      if ((x = get_more(c)) < 0) return Outcome::REJECTED;
    return mouse(out, v[0] - 32, (v[0] & 3) == 3, v[1] - 33, v[2] - 33);
  }
  std::array<int, 3> v;
  if (n > 0 && params[0] == '<') {  // SGR mouse report: ESC [ < b ; x ; y M/m
    if ((b != 'M' && b != 'm') || numbers(params + 1, n - 1, &v) != 3 || v[1] < 1 || v[2] < 1)
      return Outcome::IGNORED;
    return mouse(out, v[0], b == 'm', v[1] - 1, v[2] - 1);
  }
  if (numbers(params, n, &v) < 0) return Outcome::IGNORED;
  if (b == '~') {
    for (const TildeKey& t : kTildeKeys)
      if (t.number == v[0]) return modified_key(t.key, v[1], out);
    return Outcome::IGNORED;
  }
  TermKey k = letter_key(b);
  if (k == TermKey::NONE) return Outcome::IGNORED;
  return modified_key(k, v[1], out);
}

// After ESC O: an SS3 key, or Alt O when nothing of one follows.
Outcome parse_ss3(Cursor* c, TermInput* out) {
  int mod = 0, b;
  while ((b = get_more(c)) >= '0' && b <= '9')
    if (mod < 10000) mod = mod * 10 + (b - '0');  // a long run of digits stays a large number
  TermKey k = b < 0 ? TermKey::NONE : letter_key(b);
  if (k == TermKey::NONE || k == TermKey::SHIFT_TAB) {
    c->used = 2;
    return key(out, alt_key('o'));
  }
  return modified_key(k, mod, out);
}

Outcome parse_escape(Cursor* c, TermInput* out) {
  int b = get_more(c);
  if (b == '[') return parse_csi(c, out);
  if (b == 'O') return parse_ss3(c, out);
  if (b >= 0 && alt_key(b)) return key(out, alt_key(b));
  return Outcome::REJECTED;  // a lone Esc, or Esc before an ordinary key
}

// A UTF-8 character starting with `lead`; its code page 437 code, or nothing.
Outcome parse_utf8(Cursor* c, int lead, TermInput* out) {
  int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xC2 && lead <= 0xDF ? 1 : -1;
  if (more < 0) return Outcome::REJECTED;
  char32_t ch = static_cast<char32_t>(lead & (0x3F >> more));
  for (int i = 0; i < more; ++i) {
    int b = get_more(c);
    if (b < 0x80 || b > 0xBF) return Outcome::REJECTED;
    ch = (ch << 6) | static_cast<char32_t>(b & 0x3F);
  }
  int code = unicode_to_cp437(ch);
  return code ? key(out, static_cast<KeyCode>(code)) : Outcome::IGNORED;
}

}  // namespace

void term_keys_init(TermKeyReader* reader, ByteSource source, int sequence_wait_ms) {
  reader->source = source;
  reader->ahead_count = 0;
  reader->sequence_wait_ms = sequence_wait_ms;
}

int term_keys_next(TermKeyReader* reader, int wait_ms, TermInput* out) {
  for (;;) {
    Cursor c = {reader, 0};
    int b = get(&c, wait_ms);
    if (b < 0) return 0;
    wait_ms = 0;
    Outcome o;
    if (b == 0x1C) {
      out->kind = TermInputKind::BREAK;  // Ctrl-\ is the break key, never a key
      o = Outcome::ACCEPTED;
    } else if (b == 0x1B) {
      o = parse_escape(&c, out);
    } else if (b >= 0x80) {
      o = parse_utf8(&c, b, out);
    } else {
      o = key(out, plain_key(b));
    }
    if (o == Outcome::REJECTED) {
      drop(reader, 1);
      KeyCode k = plain_key(b);
      if (k == 0) continue;  // a stray byte of no key
      key(out, k);
      return 1;
    }
    drop(reader, c.used);
    if (o == Outcome::ACCEPTED) return 1;
  }
}

}  // namespace nib
