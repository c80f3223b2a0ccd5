#include "nib/config/settings_layout.h"

#include <array>

namespace nib {
namespace {

// Checks at compile time that every offset of the walk follows from the
// sizes of the fields before it, and that the walk ends at the file's end.
struct LayoutCheck {
  int pos = 2;     // where the next field must start (the version word comes first)
  bool ok = true;  // every field so far started there
  constexpr void at(int offset, int size) {
    ok = ok && offset == pos;
    pos += size;
  }
  template <class T>
  constexpr void byte(int offset, const T&) { static_assert(sizeof(T) == 1); at(offset, 1); }
  template <class T>
  constexpr void word(int offset, const T&) { static_assert(sizeof(T) == 2); at(offset, 2); }
  template <class T>
  constexpr void dword(int offset, const T&) { static_assert(sizeof(T) == 4); at(offset, 4); }
  template <class T, std::size_t N>
  constexpr void bytes(int offset, const T (&)[N]) { static_assert(sizeof(T) == 1); at(offset, N); }
  template <class T, std::size_t N>
  constexpr void bytes(int offset, const std::array<T, N>&) { static_assert(sizeof(T) == 1); at(offset, N); }
};

constexpr bool layout_is_consistent() {
  const Settings s{};
  LayoutCheck check;
  walk_settings(check, s);
  return check.ok && check.pos == kCfgFileBytes;
}
static_assert(layout_is_consistent(), "a NIB.CFG offset does not follow from the field sizes");
static_assert(cfg_offset::buffer_files + kBufferCount * kFileNameBytes == kCfgFileBytes);

// Stores fields little-endian at their offsets.
struct Writer {
  std::uint8_t* out;  // the 2902 bytes of the file
  void put(int offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  template <class T>
  void byte(int offset, T v) { put(offset, static_cast<std::uint8_t>(v), 1); }
  template <class T>
  void word(int offset, T v) { put(offset, static_cast<std::uint16_t>(v), 2); }
  template <class T>
  void dword(int offset, T v) { put(offset, static_cast<std::uint32_t>(v), 4); }
  template <class T, std::size_t N>
  void bytes(int offset, const T (&a)[N]) {
    for (std::size_t i = 0; i < N; ++i) out[offset + i] = static_cast<std::uint8_t>(a[i]);
  }
  template <class T, std::size_t N>
  void bytes(int offset, const std::array<T, N>& a) {
    for (std::size_t i = 0; i < N; ++i) out[offset + i] = static_cast<std::uint8_t>(a[i]);
  }
};

// Takes fields little-endian from their offsets.
struct Reader {
  const std::uint8_t* in;  // the 2902 bytes of the file
  std::uint32_t get(int offset, int size) const {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint32_t{in[offset + i]} << (8 * i);
    return v;
  }
  template <class T>
  void byte(int offset, T& v) { v = static_cast<T>(get(offset, 1)); }
  template <class T>
  void word(int offset, T& v) { v = static_cast<T>(static_cast<std::uint16_t>(get(offset, 2))); }
  template <class T>
  void dword(int offset, T& v) { v = static_cast<T>(get(offset, 4)); }
  template <class T, std::size_t N>
  void bytes(int offset, T (&a)[N]) {
    for (std::size_t i = 0; i < N; ++i) a[i] = static_cast<T>(in[offset + i]);
  }
  template <class T, std::size_t N>
  void bytes(int offset, std::array<T, N>& a) {
    for (std::size_t i = 0; i < N; ++i) a[i] = static_cast<T>(in[offset + i]);
  }
};

}  // namespace

void encode_settings(const Settings& s, std::uint8_t* out) {
  Writer w{out};
  w.word(cfg_offset::version, kSettingsVersion);
  walk_settings(w, s);
}

void decode_settings(const std::uint8_t* in, Settings& s) {
  Reader r{in};
  walk_settings(r, s);
}

}  // namespace nib
