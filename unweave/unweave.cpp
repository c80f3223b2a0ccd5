#include "unweave/unweave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tk/check.h"
#include "tk/mem.h"
#include "unweave/fname.h"
#include "unweave/library.h"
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
  long filebase;      // file offset of the object's first byte (a library member's)
  bool no_source;     // never open a source file
  bool nasm;          // NASM source that assembles back into the module, in place of the listing
};

// Opens a file only when it is a regular one: a device, a pipe or a
// directory named as the object or the source is refused like a missing file
// (and opening never waits for a writer).
std::FILE* open_regular(const char* name, const char* mode) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

// Reads the source once, as long as it was when opened, so that a file that
// grows while it is read (the listing redirected onto it) still ends.
bool load_source(const char* name) {
  std::FILE* f = open_regular(name, "r");
  if (!f) return false;
  struct stat st;
  std::size_t size = ::fstat(::fileno(f), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  objmod.srctext = static_cast<char*>(mem_alloc(size));
  objmod.srclen = size ? std::fread(objmod.srctext, 1, size, f) : 0;
  objmod.srcpos = 0;
  objmod.srcopen = true;
  std::fclose(f);
  return true;
}

bool is_help(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

void write_usage() {
  out_str("UNWEAVE - .OBJ to .ASM file converter\n");
  out_str("Use:\n");
  out_str("     unweave objfile [srcfile]\n");
}

int run(void* arg) {
  const Run& r = *static_cast<const Run*>(arg);
  mem_open();
  vec_open();
  list_open();
  objmod_reset();
  listing_reset();
  nasm_reset();

  if (r.argc < 2 || is_help(r.argv[1])) {
    write_usage();
    out_flush();
    return r.argc < 2 ? 1 : 0;
  }
  if (r.argc > 3) fatal_error("incorrect number of arguments");

  objmod.objname = fname_force_ext(r.argv[1], "obj");
  objmod.objfile = r.object ? r.object : open_regular(objmod.objname, "rb");
  if (!objmod.objfile) fatal_error("file open error");
  objmod.filebase = r.filebase;

  if (r.nasm) nasm_mute_read();
  read_module();
  if (r.nasm) nasm_unmute_read();

  if (r.argc == 3) {
    mem_release(objmod.srcname);
    objmod.srcname = mem_dup(r.argv[2]);
  } else if (!objmod.srcname) {
    objmod.srcname = fname_force_ext(r.argv[1], "c");
  }
  if (objmod.has_lines && objmod.srcname && !r.no_source && !load_source(objmod.srcname)) {
    if (r.nasm) {
      std::string shown = objmod.srcname;  // the module's name may hold a line break
      clean_name(shown.data());
      out_printf("; Can't open source file '%s'\n", shown.c_str());
    } else {
      out_printf("Can't open source file '%s'\n", objmod.srcname);
    }
  }

  objmod_index();
  if (r.nasm) {
    write_nasm();
  } else {
    for (int s = 1; s <= objmod.segmenttop; ++s) classify_segment(static_cast<unsigned>(s));
    mark_fixup_labels();
    for (int s = 1; s <= objmod.segmenttop; ++s) write_segment(static_cast<unsigned>(s));
    if (objmod.srcopen && objmod.has_lines) write_trailing_source();
    end_db_line();
  }

  objmod_release();
  out_flush();
  mem_close();
  return 0;
}

void discard(const char*, std::size_t) {}

// The run on an open module with every error trapped: an ended run leaves
// its blocks behind, and they are given back wholesale. Answers its status.
int run_trapped_module(Run r, std::FILE* f) {
  r.object = f;
  mem_track(true);
  int status = tk::run_trapped(run, &r);
  nasm_unmute_read();  // a run that ended inside the read phase left it muted
  std::fclose(f);
  mem_release_all();
  mem_track(false);
  list_abandon();
  vec_abandon();
  return status;
}

// One member of a library, converted as a module of its own.
int run_member(Run r, const std::uint8_t* data, const lib_member& m) {
  std::string name = m.name;  // the member's own name: a line break in it would end the comment
  clean_name(name.data());
  out_printf("; module %s at file offset %lxh\n", name.c_str(), static_cast<unsigned long>(m.start));
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data + m.start), m.end - m.start, "rb");
  if (!f) fatal_error("out of memory");
  r.filebase = static_cast<long>(m.start);
  return run_trapped_module(r, f);
}

// Every member of a library in file order; status 1 when any failed.
int run_library(const Run& r, const std::uint8_t* data, std::size_t size, std::size_t page) {
  int status = 0;
  lib_member m;
  for (std::size_t at = page; library_member(data, size, page, at, &m); at = (m.end + page - 1) / page * page)
    if (run_member(r, data, m) != 0) status = 1;
  return status;
}

// A name with the extension LIB is opened as given; a file that does not
// begin with a library header is converted as one module.
int run_named_library(Run r) {
  std::FILE* f = open_regular(r.argv[1], "rb");
  if (!f) fatal_error("file open error");
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
  std::size_t page;
  if (!library_page_size(bytes.data(), bytes.size(), &page)) {
    std::rewind(f);
    r.object = f;
    return run(&r);
  }
  std::fclose(f);
  return run_library(r, bytes.data(), bytes.size(), page);
}
}  // namespace

void fatal_error(const char* msg) {
  out_printf("\nFatal error: %s\n", msg);
  tk::program_end(1);
}

int unweave_main(int argc, char** argv) {
  tk::set_flush_hook(out_flush_checked);
  Run r{argc, argv, nullptr, 0, false, false};
  // --nasm before the names: NASM source in place of the listing.
  if (argc >= 2 && std::strcmp(argv[1], "--nasm") == 0) {
    r.nasm = true;
    r.argv[1] = argv[0];
    --r.argc;
    ++r.argv;
  }
  int status = (r.argc == 2 || r.argc == 3) && is_library_name(r.argv[1]) ? run_named_library(r) : run(&r);
  out_close();
  return status;
}

int unweave_run_bytes(const std::uint8_t* data, std::size_t size, bool nasm) {
  static char prog[] = "unweave", name[] = "fuzz.obj";
  char* argv[] = {prog, name, nullptr};
  // fmemopen refuses an empty buffer; an empty module is a file that ends at once.
  static const std::uint8_t none = 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(size ? data : &none), size ? size : 1, "rb");
  if (!f) return -1;
  if (size == 0) std::fgetc(f);
  out_set_sink(discard, discard);
  tk::set_flush_hook(out_flush);
  Run r{2, argv, f, 0, true, nasm};
  std::size_t page;
  int status;
  if (library_page_size(data, size, &page)) {
    std::fclose(f);
    status = run_library(r, data, size, page);
  } else {
    status = run_trapped_module(r, f);
  }
  out_set_sink(nullptr, nullptr);
  return status;
}
