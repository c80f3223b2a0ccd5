/*
 * Carries out the compile, optimise, link, convert and debug steps with the host's tools.
 * first_pass already makes a finished object and stores it as the .TMP file; optimiser copies that
 * to .TMO, second_pass copies the fitting one of the two to .obj, and linker joins the objects
 * into a program. The steps share no variables, only these files, so they must run in that order,
 * though optimiser can be left out. Each reports trouble through fail, whose 1 becomes the exit
 * code.
 */
#include "nib/toolchain/tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "nib/platform/dos.h"
#include "nib/toolchain/diagnostics.h"
#include "nib/toolchain/host_run.h"

namespace nib::toolchain {
namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The -o name among the options, or "".
std::string output_option(int argc, char** argv, int from) {
  std::string out;
  for (int i = from; i < argc; ++i) {
    const std::string a = argv[i];
    // The value must be attached, as in "-oPROG"; a bare "-o" is passed over, and the last one
    // given wins.
    if (a.rfind("-o", 0) == 0 && a.size() > 2) out = a.substr(2);
  }
  return out;
}

bool has_extension(const std::string& name) {
  // A dot before the last separator belongs to a directory: "..\PROG" has no extension,
  // "..\PROG.C" has one.
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos;
}

std::string base_name(const std::string& name) {
  const std::size_t slash = name.find_last_of("\\/:");
  std::string b = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = b.rfind('.');
  return dot == std::string::npos ? b : b.substr(0, dot);
}

bool read_all(int fd, std::string* text) {
  char buf[65536];
  for (;;) {
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return false;
    if (k == 0) return true;
    text->append(buf, static_cast<std::size_t>(k));
  }
}

std::string temp_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

int fail(const std::string& tool, const std::string& why) {
  say(tool + ": " + why + "\n");
  return 1;
}

}  // namespace

int first_pass(int argc, char** argv, bool cpp) {
  const std::string tool = cpp ? "QCCPP1" : "QCC1";
  if (argc < 2) return fail(tool, "no source file given");
  const std::string name = argv[1];
  // translate_diagnostics needs this plain form, and it places the `^` by counting one blank per
  // column, hence the byte columns.
  std::vector<std::string> args{"-x", cpp ? "c++" : "c", "-c", "-fdiagnostics-plain-output",
                                "-fdiagnostics-column-unit=byte"};
  std::string out;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.size() < 2 || a[0] != '-') continue;
    const std::string value = a.substr(2);
    switch (a[1]) {
      case 'i': {
        const std::string dir = existing_host_path(value);
        if (!dir.empty()) args.insert(args.end(), {"-I", dir});
        break;
      }
      case 'd':
        if (!value.empty()) args.push_back("-D" + value);
        break;
      case 'o':
        out = value;
        break;
      case 'g':
        args.push_back("-g");
        break;
      default:
        break;  // memory models and the other 8086 options
    }
  }
  if (out.empty()) out = base_name(name) + ".TMP";

  // The source by the name given: the editor serves its buffer for it.
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const std::string host = existing_host_path(name);
    if (!host.empty()) fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return fail(tool, "cannot open " + name);
  // The text is kept for two uses, the copy to compile and the echoed lines, so the line numbers
  // in the messages fit what is shown.
  std::string source;
  const bool read_ok = read_all(fd, &source);
  close(fd);
  if (!read_ok) return fail(tool, "cannot read " + name);

  // The host compiler reads a private copy; the quoted includes are looked
  // for beside the source.
  std::string copy = temp_directory() + "/nibpass-XXXXXX" + (cpp ? ".cpp" : ".c");
  // mkstemps must be told how many characters follow the X's: 4 for ".cpp", 2 for ".c".
  const int suffix = cpp ? 4 : 2;
  const int cfd = mkstemps(copy.data(), suffix);
  if (cfd < 0) return fail(tool, "cannot make a temporary file in " + temp_directory());
  const bool written = write(cfd, source.data(), source.size()) == static_cast<ssize_t>(source.size());
  close(cfd);
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) {
    const std::string dir = existing_host_path(name.substr(0, slash + 1));
    if (!dir.empty()) args.insert(args.end(), {"-iquote", dir});
  }
  // The output path is settled before compiling, so a directory that does not exist is reported at
  // once; a failed write is reported here too, after the copy is removed.
  const std::string out_host = new_host_path(out);
  if (!written || out_host.empty()) {
    unlink(copy.c_str());
    return fail(tool, written ? "cannot make " + out : "cannot write a temporary file");
  }
  // The object too is made in a private file first, then put in place:
  // the output name may lie in a shared directory.
  std::string object = temp_directory() + "/nibpass-XXXXXX.o";
  const int ofd = mkstemps(object.data(), 2);
  if (ofd < 0) {
    unlink(copy.c_str());
    return fail(tool, "cannot make a temporary file in " + temp_directory());
  }
  close(ofd);
  args.insert(args.end(), {copy, "-o", object});
  std::string output;
  const int code = run_host(cpp ? "g++" : "gcc", args, &output);
  unlink(copy.c_str());
  if (code < 0) {
    unlink(object.c_str());
    return fail(tool, std::string("the host compiler ") + (cpp ? "g++" : "gcc") + " cannot be started");
  }
  // Runs on success as well, so that warnings are seen; the copy's name is turned back into the
  // one given on the command line.
  for (const std::string& l : translate_diagnostics(output, copy, name, source)) say(l + "\n");
  // After a failed compile nothing is copied and an earlier output file stays; placed is still
  // true then, so the diagnostics are not followed by a "cannot make" message.
  const bool placed = code != 0 || copy_file(object, out_host);
  unlink(object.c_str());
  if (!placed) return fail(tool, "cannot make " + out);
  return code == 0 ? 0 : 1;
}

int second_pass(int argc, char** argv) {
  if (argc < 2) return fail("QCC2", "no intermediate file given");
  const std::string base = argv[1];
  std::string in = existing_host_path(base + ".TMO");
  const std::string tmp = existing_host_path(base + ".TMP");
  struct stat a, b;
  // The .TMO wins unless it does not exist or is older than the .TMP, as after a new first pass
  // without the optimiser: times 100 and 101 give the .TMP, equal times the .TMO.
  if (in.empty() || (!tmp.empty() && stat(in.c_str(), &a) == 0 && stat(tmp.c_str(), &b) == 0 &&
                     a.st_mtime < b.st_mtime))
    in = tmp;
  if (in.empty()) return fail("QCC2", "cannot find " + base + ".TMP");
  std::string out = output_option(argc, argv, 2);
  if (out.empty()) out = base_name(base);
  const std::string target = new_host_path(out + ".obj");
  if (target.empty() || !copy_file(in, target)) return fail("QCC2", "cannot make " + out + ".obj");
  // The intermediate files are the passes' own: gone once the object is made.
  unlink(in.c_str());
  if (!tmp.empty() && tmp != in) unlink(tmp.c_str());
  return 0;
}

// Copies the object unchanged and leaves the .TMP in place; the fresh .TMO is then normally no
// older, so second_pass takes it. Without -o the directory of base is kept, unlike the default in
// first_pass.
int optimiser(int argc, char** argv) {
  if (argc < 2) return fail("QCG", "no intermediate file given");
  const std::string base = argv[1];
  const std::string in = existing_host_path(base + ".TMP");
  std::string out = output_option(argc, argv, 2);
  if (out.empty()) out = base + ".TMO";
  const std::string target = new_host_path(out);
  if (in.empty()) return fail("QCG", "cannot find " + base + ".TMP");
  if (target.empty() || !copy_file(in, target)) return fail("QCG", "cannot make " + out);
  return 0;
}

int linker(int argc, char** argv) {
  // The command line's fields: objects, run file, map file, libraries,
  // separated by commas; ';' ends it.
  std::string line;
  // The fields may be spread over several arguments, so all are joined before the split:
  // "A+B,PROG,,ZLC;" gives "A+B", "PROG", "" and "ZLC".
  for (int i = 1; i < argc; ++i) line += std::string(i > 1 ? " " : "") + argv[i];
  line = line.substr(0, line.find(';'));
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // Fields not given become empty and extra ones are dropped, so fields[0] to fields[3] can be
  // read without a check; the map file field is not used.
  fields.resize(4);
  auto names = [](const std::string& field) {
    std::vector<std::string> list;
    std::string n;
    // The loop runs one step past the end, where a blank is assumed, to store the last name; names
    // that come out empty are dropped.
    for (std::size_t i = 0; i <= field.size(); ++i) {
      const char c = i < field.size() ? field[i] : ' ';
      if (c == '+' || c == ' ' || c == '\t') {
        if (!n.empty()) list.push_back(n);
        n.clear();
      } else {
        n += c;
      }
    }
    return list;
  };
  std::vector<std::string> args;
  std::string first;
  for (std::string o : names(fields[0])) {
    // Link options follow the names they are written after ("PROG/m/li").
    if (existing_host_path(has_extension(o) ? o : o + ".obj").empty()) o = o.substr(0, o.find('/'));
    if (o.empty()) continue;
    if (!has_extension(o)) o += ".obj";
    const std::string host = existing_host_path(o);
    if (host.empty()) {
      const std::string b = upper(base_name(o));
      // Only reached when no such file exists; a CT.obj that is found gets linked like the others.
      if (b == "CT" || b == "INT") continue;  // the 8086 start-up objects: the host's own start-up serves
      return fail("LINK", "cannot find " + o);
    }
    if (first.empty()) first = o;
    args.push_back(host);
  }
  if (args.empty()) return fail("LINK", "no object files");
  // Libraries go behind the objects, since the linker takes from an archive only what is already
  // asked for.
  for (std::string l : names(fields[3])) {
    if (!has_extension(l)) l += ".lib";
    const std::string host = existing_host_path(l);
    if (!host.empty()) {
      args.push_back(host);
      continue;
    }
    const std::string b = upper(base_name(l));
    if (b.size() == 3 && (b.rfind("ZL", 0) == 0 || b.rfind("PL", 0) == 0)) continue;  // the host's C and C++ libraries
    return fail("LINK", "cannot find " + l);
  }
  // first was given an extension in the loop above if it had none, so rfind finds a dot:
  // "SRC\MAIN.obj" gives "SRC\MAIN" and then "SRC\MAIN.exe".
  std::string run = names(fields[1]).empty() ? first.substr(0, first.rfind('.')) : names(fields[1])[0];
  if (!has_extension(run)) run += ".exe";
  const std::string run_host_path = new_host_path(run);
  if (run_host_path.empty()) return fail("LINK", "cannot make " + run);
  // Linked into a private file first, then put in place.
  std::string linked = temp_directory() + "/niblink-XXXXXX";
  const int lfd = mkstemp(linked.data());
  if (lfd < 0) return fail("LINK", "cannot make a temporary file in " + temp_directory());
  close(lfd);
  args.insert(args.end(), {"-o", linked});
  std::string output;
  const int code = run_host("g++", args, &output);
  say(output);
  const bool placed = code == 0 && copy_file(linked, run_host_path);
  unlink(linked.c_str());
  if (code < 0) return fail("LINK", "the host compiler g++ cannot be started");
  if (code == 0 && !placed) return fail("LINK", "cannot make " + run);
  return code == 0 ? 0 : 1;
}

int exe2bin(int argc, char** argv) {
  if (argc < 3) return fail("EXE2BIN", "usage: EXE2BIN program.exe program.com");
  // Both names are used as typed: no extension is added, and arguments past the second are
  // ignored.
  const std::string in = existing_host_path(argv[1]);
  const std::string out = new_host_path(argv[2]);
  if (in.empty()) return fail("EXE2BIN", std::string("cannot find ") + argv[1]);
  // The host program is the same either way: the .com is a copy.
  if (out.empty() || !copy_file(in, out)) return fail("EXE2BIN", std::string("cannot make ") + argv[2]);
  return 0;
}

int debugger(int argc, char** argv) {
  int i = 1;
  while (i < argc && (argv[i][0] == '-' || argv[i][0] == '/')) ++i;  // the debugger's own flags
  std::vector<std::string> args;
  if (i < argc) {
    const char* program = dos_find_program(argv[i]);
    if (program == nullptr) return fail("QDBX", std::string("cannot find the program ") + argv[i]);
    // With --args gdb hands the rest to the program instead of reading it as its own options.
    args = {"--args", program};
    for (int k = i + 1; k < argc; ++k) args.push_back(argv[k]);
  }
  // No output string is given, so gdb talks to the terminal directly.
  const int code = run_host("gdb", args, nullptr);
  if (code < 0) return fail("QDBX", "no debugger: gdb is not installed");
  return code;
}

}  // namespace nib::toolchain
