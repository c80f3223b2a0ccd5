// Test tool: reads an object module and prints every instruction of its code
// segments as "segment offset length text", for comparison with another
// disassembler. usage: decode_dump file.obj
#include <cstdio>

#include "tk/mem.h"
#include "unweave/decode.h"
#include "unweave/list.h"
#include "unweave/listing.h"
#include "unweave/objmod.h"
#include "unweave/omf_read.h"
#include "unweave/operand.h"
#include "unweave/out.h"
#include "unweave/vec.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: decode_dump file.obj\n");
    return 2;
  }
  mem_open();
  vec_open();
  list_open();
  objmod_reset();
  objmod.objfile = std::fopen(argv[1], "rb");
  if (!objmod.objfile) {
    std::perror(argv[1]);
    return 1;
  }
  out_set_sink([](const char*, std::size_t) {}, [](const char*, std::size_t) {});
  read_module();
  objmod_index();
  for (int s = 1; s <= objmod.segmenttop; ++s) classify_segment(static_cast<unsigned>(s));
  out_flush();
  for (int s = 1; s <= objmod.segmenttop; ++s) {
    set_current_segment(static_cast<unsigned>(s));
    if (current.seg->kind != SEG_CODE) continue;
    for (std::uint32_t o = 0; o < current.seg->datatop;) {
      Text t;
      instruction_text(o, t);
      unsigned n = instruction_length(o);
      out_flush();
      std::printf("%d %x %u %s\n", s, static_cast<unsigned>(o), n, t.s + 1);
      o += n;
    }
  }
  out_set_sink(nullptr, nullptr);
  objmod_release();
  mem_close();
  return 0;
}
