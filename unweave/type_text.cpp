/*
 * Writes a type word as listing text: the low four bits pick the base name, the next four a
 * pointer prefix, and a word that fits no name is shown in hex.
 */
#include "unweave/type_text.h"

#include "unweave/out.h"

namespace {
constexpr const char* kBaseTypes[16] = {"schar", "int", "long",  "03",     "uchar", "uns",
                                        "ulong", "07",  "float", "double", nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr};
}

void write_type_text(std::uint16_t t) {
  unsigned t0 = t & 0xFF, t1 = t >> 8, mode = t0 >> 4;
  if (t1 != 0 || (mode != 0x8 && mode != 0xA && mode != 0xC && mode != 0xE)) {
    out_printf("<typidx %04x> ", t);
    return;
  }
  if (mode == 0xA) out_str("<near ptr>");
  if (mode == 0xC) out_str("<far ptr>");
  if (mode == 0xE) out_str("<huge ptr>");
  // 0x00A1 gives "<near ptr><int> "; 0x00AA has no base name and gives "<near ptr><typidx 00aa> ".
  if (const char* base = kBaseTypes[t0 & 0xF])
    out_printf("<%s> ", base);
  else
    out_printf("<typidx %04x> ", t);
}
