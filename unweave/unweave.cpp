#include "unweave/unweave.h"

#include <cstdio>
#include <cstring>

#include "tk/check.h"
#include "tk/mem.h"
#include "unweave/fname.h"
#include "unweave/list.h"
#include "unweave/listing.h"
#include "unweave/nasm_writer.h"
#include "unweave/objmod.h"
#include "unweave/omf_read.h"
#include "unweave/out.h"
#include "unweave/vec.h"

namespace {
struct Run {
  int argc;
  char** argv;
  std::FILE* object;  // already open (in-memory module), or null to open argv[1]
  bool no_source;     // never open a source file
};

void write_usage() {
  out_str("UNWEAVE - .OBJ to .ASM file converter\n");
  out_str("Use:\n");
  out_str("     unweave objfile [srcfile]\n");
}

int run(void* arg) {
  Run r = *static_cast<const Run*>(arg);
  // --nasm: NASM source that assembles back into the module, in place of the listing.
  bool nasm = r.argc >= 2 && std::strcmp(r.argv[1], "--nasm") == 0;
  if (nasm) --r.argc, ++r.argv;
  mem_open();
  vec_open();
  list_open();
  objmod_reset();
  listing_reset();

  if (r.argc < 2) {
    write_usage();
    out_flush();
    return 1;
  }
  if (r.argc > 3) fatal_error("incorrect number of arguments");

  objmod.objname = fname_force_ext(r.argv[1], "obj");
  objmod.objfile = r.object ? r.object : std::fopen(objmod.objname, "rb");
  if (!objmod.objfile) fatal_error("file open error");

  if (nasm) nasm_mute_read();
  read_module();
  if (nasm) nasm_unmute_read();

  if (r.argc == 3) {
    mem_release(objmod.srcname);
    objmod.srcname = mem_dup(r.argv[2]);
  } else if (!objmod.srcname) {
    objmod.srcname = fname_force_ext(r.argv[1], "c");
  }
  if (objmod.has_lines && objmod.srcname && !r.no_source) {
    objmod.srcfile = std::fopen(objmod.srcname, "r");
    if (!objmod.srcfile) out_printf(nasm ? "; Can't open source file '%s'\n" : "Can't open source file '%s'\n", objmod.srcname);
  }

  objmod_index();
  if (nasm) {
    write_nasm();
  } else {
    for (int s = 1; s <= objmod.segmenttop; ++s) classify_segment(static_cast<unsigned>(s));
    for (int s = 1; s <= objmod.segmenttop; ++s) write_segment(static_cast<unsigned>(s));
    if (objmod.srcfile && objmod.has_lines) write_trailing_source();
    end_db_line();
  }

  objmod_release();
  out_flush();
  mem_close();
  return 0;
}

void discard(const char*, std::size_t) {}
}  // namespace

void fatal_error(const char* msg) {
  out_printf("\nFatal error: %s\n", msg);
  tk::program_end(1);
}

int unweave_main(int argc, char** argv) {
  tk::set_flush_hook(out_flush);
  Run r{argc, argv, nullptr, false};
  return run(&r);
}

int unweave_run_bytes(const std::uint8_t* data, std::size_t size, bool nasm) {
  static char prog[] = "unweave", option[] = "--nasm", name[] = "fuzz.obj";
  char* plain[] = {prog, name, nullptr};
  char* with_nasm[] = {prog, option, name, nullptr};
  // fmemopen refuses an empty buffer; an empty module is a file that ends at once.
  static const std::uint8_t none = 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(size ? data : &none), size ? size : 1, "rb");
  if (!f) return -1;
  if (size == 0) std::fgetc(f);
  out_set_sink(discard, discard);
  tk::set_flush_hook(out_flush);
  mem_track(true);
  Run r{nasm ? 3 : 2, nasm ? with_nasm : plain, f, true};
  int status = tk::run_trapped(run, &r);
  std::fclose(f);
  // An ended run leaves its blocks behind: give them back wholesale.
  mem_release_all();
  mem_track(false);
  list_abandon();
  vec_abandon();
  out_set_sink(nullptr, nullptr);
  return status;
}
