/*
 * Turns the host compiler's output, taken a line at a time, into the message lines the editor
 * reads. Each line goes through parse; one that does not fit the "file:line: kind: text" form, or
 * has no positive line number, passes on with only the host name replaced. For a fitting line the
 * message is built from the parsed fields, and source_line fetches the echoed text. No state is
 * kept between calls.
 */
#include "nib/toolchain/diagnostics.h"

#include <cstdlib>

namespace nib::toolchain {
namespace {

struct Diagnostic {
  std::string file;
  long line = 0;
  long column = 0;  // 1-based; 0 when not given
  std::string kind;  // "error", "fatal error", "warning", "note"
  std::string text;
};

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "file:line[:column]: kind: text". False for any other line.
bool parse(const std::string& l, Diagnostic* d) {
  static const char* const kinds[] = {"fatal error", "error", "warning", "note"};
  for (const char* kind : kinds) {
    const std::string mark = std::string(": ") + kind + ": ";
    const std::size_t at = l.find(mark);
    if (at == std::string::npos) continue;
    std::string where = l.substr(0, at);
    std::size_t colon = where.rfind(':');
    // A message with no place, such as "gcc: fatal error: no input files", ends here and is shown
    // as it came.
    if (colon == std::string::npos) return false;
    std::string last = where.substr(colon + 1);
    if (!all_digits(last)) return false;
    std::string rest = where.substr(0, colon);
    const std::size_t colon2 = rest.rfind(':');
    if (colon2 != std::string::npos && all_digits(rest.substr(colon2 + 1))) {
      d->line = std::atol(rest.substr(colon2 + 1).c_str());
      d->column = std::atol(last.c_str());
      d->file = rest.substr(0, colon2);
    } else {
      d->line = std::atol(last.c_str());
      d->column = 0;
      d->file = rest;
    }
    d->kind = kind;
    d->text = l.substr(at + mark.size());
    return !d->file.empty();
  }
  return false;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
  // again without end; an empty `from` would match at every place and is turned away above.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Line n (1-based) of the source, without its line end; "" past the end.
std::string source_line(const std::string& source, long n) {
  std::size_t start = 0;
  for (long i = 1; i < n; ++i) {
    start = source.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const std::size_t end = source.find('\n', start);
  std::string l = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (!l.empty() && l.back() == '\r') l.pop_back();
  return l;
}

bool begins(const std::string& s, const char* with) { return s.rfind(with, 0) == 0; }

// An echoed source line that the editor would read as anything but an
// ordinary line (a continuation, a caret line) gets a mark in front.
std::string as_ordinary(const std::string& l) {
  const std::size_t first = l.find_first_not_of(" \t");
  if (first == std::string::npos) return l;
  const std::string word = l.substr(first);
  const bool one_word = word.find_first_of(" \t") == std::string::npos;
  // A '^' counts only when its word is alone on the line: "  ^" becomes "|   ^", while "^ x" is
  // left as it is. Blank lines have returned above, so word[0] exists.
  if (begins(word, "Had") || begins(word, "It") || (one_word && word[0] == '^') || word[0] == '"') return "| " + l;
  return l;
}

}  // namespace

std::vector<std::string> translate_diagnostics(const std::string& output, const std::string& host_name,
                                               const std::string& dos_name, const std::string& source) {
  std::vector<std::string> out;
  auto emit = [&out](std::string l) {
    if (l.size() > kMessageLineMax) l.resize(kMessageLineMax);
    out.push_back(l);
  };
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    // Output whose last line has no '\n' still gives that line, and output that ends in '\n' gives
    // no empty line after it.
    if (end == std::string::npos) end = output.size();
    const std::string l = output.substr(start, end - start);
    start = end + 1;
    Diagnostic d;
    if (!parse(l, &d) || d.line <= 0) {
      emit(replace_all(l, host_name, dos_name));
      continue;
    }
    const bool ours = d.file == host_name;
    const std::string name = ours ? dos_name : d.file;
    if (d.kind == "note") {
      emit("It: note: " + (ours ? std::string() : name + ":") + "line " + std::to_string(d.line) + ": " +
           replace_all(d.text, host_name, dos_name));
      continue;
    }
    // An empty line first: it ends the message before, whose continuations
    // would otherwise take the source line in.
    emit("");
    if (ours) {
      emit(as_ordinary(source_line(source, d.line)));
      if (d.column > 0) emit(std::string(static_cast<std::size_t>(d.column - 1), ' ') + "^");
    } else {
      emit(name + ":" + std::to_string(d.line) + ":");
    }
    const char* what = d.kind == "warning" ? "Warning:" : "Syntax error:";
    emit("\"" + name + "\", line " + std::to_string(d.line) + ": " + what + " " +
         replace_all(d.text, host_name, dos_name));
  }
  return out;
}

}  // namespace nib::toolchain
