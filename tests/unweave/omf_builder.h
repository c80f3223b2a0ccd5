// Writes OMF records with correct checksums, for tests that need modules
// NASM does not make (malformed ones, debug segments, odd fixups).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace omf {

using Bytes = std::vector<std::uint8_t>;

// Field encoders, concatenated with `+`.
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Bytes b(std::initializer_list<unsigned> v) {
  Bytes out;
  for (unsigned x : v) out.push_back(static_cast<std::uint8_t>(x));
  return out;
}
inline Bytes w(unsigned v) { return b({v & 0xFF, (v >> 8) & 0xFF}); }
inline Bytes name(const std::string& s) {
  Bytes out{static_cast<std::uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}
// An OMF index: one byte below 80h, else two.
inline Bytes idx(unsigned v) { return v < 0x80 ? b({v}) : b({0x80 | (v >> 8), v & 0xFF}); }

struct Module {
  Bytes bytes;

  // A record with its length and a correct checksum.
  Module& rec(unsigned type, const Bytes& contents) {
    Bytes r = b({type}) + w(static_cast<unsigned>(contents.size() + 1)) + contents;
    unsigned sum = 0;
    for (std::uint8_t x : r) sum += x;
    r.push_back(static_cast<std::uint8_t>(-sum));
    bytes = bytes + r;
    return *this;
  }
  // A record whose checksum byte is given.
  Module& rec_with_check(unsigned type, const Bytes& contents, unsigned check) {
    bytes = bytes + b({type}) + w(static_cast<unsigned>(contents.size() + 1)) + contents + b({check});
    return *this;
  }
  Module& raw(const Bytes& r) {
    bytes = bytes + r;
    return *this;
  }

  Module& theadr(const std::string& n) { return rec(0x80, name(n)); }
  Module& lnames(std::initializer_list<std::string> names) {
    Bytes c;
    for (const auto& n : names) c = c + name(n);
    return rec(0x96, c);
  }
  // acbp: alignment << 5 | combination << 2.
  Module& segdef(unsigned acbp, unsigned length, unsigned nameidx, unsigned classidx) {
    Bytes c = b({acbp});
    if ((acbp >> 5) == 0) c = c + w(0) + b({0});  // frame and offset of an absolute segment
    return rec(0x98, c + w(length) + idx(nameidx) + idx(classidx) + idx(1));
  }
  Module& grpdef(unsigned nameidx, std::initializer_list<unsigned> segs) {
    Bytes c = idx(nameidx);
    for (unsigned s : segs) c = c + b({0xFF}) + idx(s);
    return rec(0x9A, c);
  }
  struct Pub {
    std::string name;
    unsigned offset;
    unsigned type = 0;  // the type index, 0 for none
  };
  static Bytes type_field(unsigned t) { return idx(t); }
  Module& pubdef(unsigned grp, unsigned seg, std::initializer_list<Pub> pubs, unsigned type = 0x90) {
    Bytes c = idx(grp) + idx(seg);
    if (seg == 0) c = c + w(0);
    for (const Pub& p : pubs) c = c + name(p.name) + w(p.offset) + type_field(p.type);
    return rec(type, c);
  }
  struct Ext {
    std::string name;
    unsigned type = 0;  // the type index, 0 for none
  };
  Module& extdef(std::initializer_list<Ext> exts) {
    Bytes c;
    for (const Ext& p : exts) c = c + name(p.name) + type_field(p.type);
    return rec(0x8C, c);
  }
  Module& ledata(unsigned seg, unsigned offset, const Bytes& data) {
    return rec(0xA0, idx(seg) + w(offset) + data);
  }
  Module& fixupp(const Bytes& subrecords) { return rec(0x9C, subrecords); }
  Module& linnum(std::initializer_list<std::pair<unsigned, unsigned>> pairs) {
    Bytes c = b({0, 1});
    for (auto [line, offset] : pairs) c = c + w(line) + w(offset);
    return rec(0x94, c);
  }
  Module& modend() { return rec(0x8A, b({0})); }
};

}  // namespace omf
