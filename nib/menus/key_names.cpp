// The key name table: 31 control names and 256 extended names, 12 bytes
// each, built at compile time from the names the PC keyboard has.
#include <array>
#include <string_view>

#include "nib/menus/key_names.h"

namespace nib {

namespace {

using NameSlot = std::array<char, kKeyNameBytes>;

// Control keys 1 to 31.
constexpr std::string_view kControlNames[kControlKeys] = {
    "Ctrl A", "Ctrl B", "Ctrl C", "Ctrl D",   "Ctrl E",   "Ctrl F", "Ctrl G", "Bksp (^H)",
    "Tab (^I)", "Ctrl cr", "Ctrl K", "Ctrl L", "cr (^M)", "Ctrl N", "Ctrl O", "Ctrl P",
    "Ctrl Q", "Ctrl R", "Ctrl S", "Ctrl T",   "Ctrl U",   "Ctrl V", "Ctrl W", "Ctrl X",
    "Ctrl Y", "Ctrl Z", "Esc (^[)", "Ctrl \\", "Ctrl ]", "Ctrl ^", "Ctrl _",
};

// Extended keys with a name of their own, by scan code; every other scan code
// is named "<s>".
struct ScanName {
  int scan;               // BIOS scan code
  std::string_view name;  // its name
};
// Rows stand in strictly ascending scan order, as names_fit demands. A new row goes in at its
// place and changes the count asserted below.
constexpr ScanName kScanNames[] = {
    {15, "Shift Tab"},
    {16, "Alt Q"},      {17, "Alt W"},      {18, "Alt E"},       {19, "Alt R"},      {20, "Alt T"},
    {21, "Alt Y"},      {22, "Alt U"},      {23, "Alt I"},       {24, "Alt O"},      {25, "Alt P"},
    {30, "Alt A"},      {31, "Alt S"},      {32, "Alt D"},       {33, "Alt F"},      {34, "Alt G"},
    {35, "Alt H"},      {36, "Alt J"},      {37, "Alt K"},       {38, "Alt L"},
    {44, "Alt Z"},      {45, "Alt X"},      {46, "Alt C"},       {47, "Alt V"},      {48, "Alt B"},
    {49, "Alt N"},      {50, "Alt M"},
    {59, "F1"},         {60, "F2"},         {61, "F3"},          {62, "F4"},         {63, "F5"},
    {64, "F6"},         {65, "F7"},         {66, "F8"},          {67, "F9"},         {68, "F10"},
    {71, "Home"},       {72, "Up"},         {73, "PgUp"},        {75, "Left"},       {77, "Right"},
    {79, "End"},        {80, "Down"},       {81, "PgDn"},        {82, "Ins"},        {83, "Del"},
    {84, "Shift F1"},   {85, "Shift F2"},   {86, "Shift F3"},    {87, "Shift F4"},   {88, "Shift F5"},
    {89, "Shift F6"},   {90, "Shift F7"},   {91, "Shift F8"},    {92, "Shift F9"},   {93, "Shift F10"},
    {94, "Ctrl F1"},    {95, "Ctrl F2"},    {96, "Ctrl F3"},     {97, "Ctrl F4"},    {98, "Ctrl F5"},
    {99, "Ctrl F6"},    {100, "Ctrl F7"},   {101, "Ctrl F8"},    {102, "Ctrl F9"},   {103, "Ctrl F10"},
    {104, "Alt F1"},    {105, "Alt F2"},    {106, "Alt F3"},     {107, "Alt F4"},    {108, "Alt F5"},
    {109, "Alt F6"},    {110, "Alt F7"},    {111, "Alt F8"},     {112, "Alt F9"},    {113, "Alt F10"},
    {115, "Ctrl Left"}, {116, "Ctrl Right"}, {117, "Ctrl End"},  {118, "Ctrl PgDn"}, {119, "Ctrl Home"},
    {120, "Alt 1"},     {121, "Alt 2"},     {122, "Alt 3"},      {123, "Alt 4"},     {124, "Alt 5"},
    {125, "Alt 6"},     {126, "Alt 7"},     {127, "Alt 8"},      {128, "Alt 9"},     {129, "Alt 0"},
    {130, "Alt -"},     {131, "Alt ="},
    {132, "Ctrl PgUp"},
};

// Copies at most 11 characters into a slot that starts zeroed, so a NUL follows the text. A longer
// name would be cut here without notice, which is why names_fit refuses it at compile time.
constexpr NameSlot slot_of(std::string_view name) {
  NameSlot slot{};
  for (std::size_t i = 0; i < name.size() && i + 1 < slot.size(); ++i) slot[i] = name[i];
  return slot;
}

// "<s>" for scan code s.
constexpr NameSlot number_slot(int s) {
  NameSlot slot{};
  std::size_t i = 0;
  slot[i++] = '<';
  if (s >= 100) slot[i++] = static_cast<char>('0' + s / 100);
  // The test looks at the whole of s, so an inner zero is kept: 105 gives '1', then 105 / 10 % 10
  // = 0, then '5', while 7 gets its units digit alone.
  if (s >= 10) slot[i++] = static_cast<char>('0' + s / 10 % 10);
  slot[i++] = static_cast<char>('0' + s % 10);
  slot[i] = '>';
  return slot;
}

// Slot i is key map entry i (31, the reserved entry, stays empty).
constexpr std::array<NameSlot, kKeyMapSize> make_names() {
  std::array<NameSlot, kKeyMapSize> names{};
  for (int k = 0; k < kControlKeys; ++k) names[k] = slot_of(kControlNames[k]);
  // Must run before the named keys are filled in, as those replace whole slots: scan code 33 is
  // "<33>" here and becomes "Alt F" in the next loop.
  for (int s = 0; s < kScanCodes; ++s) names[kKeyMapExtended + s] = number_slot(s);
  for (const ScanName& n : kScanNames) names[kKeyMapExtended + n.scan] = slot_of(n.name);
  return names;
}

// An empty control name fails, which also catches a list with fewer than kControlKeys texts, since
// the language fills the rest with empty views.
constexpr bool names_fit() {
  for (std::string_view n : kControlNames)
    if (n.empty() || n.size() >= kKeyNameBytes) return false;
  // Starting at -1 admits scan code 0 and refuses negative ones. The strict comparison also
  // refuses a code listed twice, where the later row would replace the earlier.
  int previous = -1;
  for (const ScanName& n : kScanNames) {
    if (n.scan <= previous || n.scan >= kScanCodes || n.name.size() >= kKeyNameBytes) return false;
    previous = n.scan;
  }
  return true;
}
static_assert(names_fit(), "every name fits its slot with its NUL; scan codes ascend");
static_assert(std::size(kScanNames) == 95);

constexpr std::array<NameSlot, kKeyMapSize> kKeyNames = make_names();
// Checks both sources of extended names: "Alt F" has replaced "<33>", and 255 has kept its number.
static_assert(kKeyNames[kKeyMapExtended + 33][4] == 'F' && kKeyNames[kKeyMapExtended + 255][1] == '2');

// The raw key of key map entry `index` (not the reserved one).
constexpr KeyCode key_of_index(int index) {
  // Index 0 is key 1 (Ctrl A) and index 30 is key 31; index 65 is KEYCODE_EXTENDED + 33, Alt F.
  return static_cast<KeyCode>(index < kKeyMapReserved ? index + 1 : KEYCODE_EXTENDED + (index - kKeyMapExtended));
}

}  // namespace

// Searches in index order and takes the first match. "cr" matches the front part of "cr (^M)" at
// index 12 and gives key 13; "Ctrl cr" is another entry, index 9, key 10.
KeyCode key_of_name(std::string_view name) {
  if (name.empty()) return 0;
  for (int i = 0; i < kKeyMapSize; ++i) {
    if (i == kKeyMapReserved) continue;
    // The view ends at the slot's first NUL, so the padding takes no part in the comparison.
    const std::string_view full = kKeyNames[static_cast<std::size_t>(i)].data();
    const std::size_t paren = full.find(" (");
    if (name == full || (paren != std::string_view::npos && name == full.substr(0, paren))) return key_of_index(i);
  }
  return 0;
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// frees nothing.
const char* key_name(int index) {
  if (index < 0 || index >= kKeyMapSize || index == kKeyMapReserved) return nullptr;
  return kKeyNames[static_cast<std::size_t>(index)].data();
}

const char* key_name_of_command(int c) {
  // Without this test, 0 would match the first entry that holds 0 and label items that run no
  // command.
  if (c == 0) return nullptr;
  // Index order is control keys first, then scan-code order.
  for (int i = 0; i < kKeyMapSize; ++i) {
    if (i != kKeyMapReserved && settings.key_map[static_cast<std::size_t>(i)] == c) return key_name(i);
  }
  return nullptr;
}

}  // namespace nib
