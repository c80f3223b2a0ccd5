/*
 * Takes file names apart at the last dot or separator and builds new ones. The extension and base
 * lookups return pointers into the name given; the other public functions return new strings, even
 * when nothing changes, which the caller must release.
 */
#include "unweave/fname.h"

#include <cstring>

#include "tk/mem.h"

namespace {
bool is_separator(char c) { return c == '\\' || c == ':' || c == '/'; }

char* copy_part(const char* s, std::size_t n, const char* tail1 = "", const char* tail2 = "") {
  std::size_t a = std::strlen(tail1), b = std::strlen(tail2);
  auto* out = static_cast<char*>(mem_alloc(n + a + b + 1));
  if (!out) return nullptr;
  std::memcpy(out, s, n);
  std::memcpy(out + n, tail1, a);
  std::memcpy(out + n + a, tail2, b);
  out[n + a + b] = '\0';
  return out;
}
}  // namespace

const char* fname_ext(const char* name) {
  if (!name) return nullptr;
  const char* end = name + std::strlen(name);
  for (const char* p = end; p > name;) {
    --p;
    // A separator ends the search, so the dot in "a.b\c" isn't taken for an extension. The result
    // is then the terminating null, an empty string.
    if (is_separator(*p)) return end;
    if (*p == '.') return p;
  }
  return end;
}

char* fname_force_ext(const char* name, const char* ext) {
  if (!name) return nullptr;
  if (!ext) return mem_dup(name);
  // The extension is passed without its dot: "a.obj" with "asm" gives "a.asm".
  return copy_part(name, static_cast<std::size_t>(fname_ext(name) - name), ".", ext);
}

char* fname_default_ext(const char* name, const char* ext) {
  if (!name) return nullptr;
  // A lone trailing dot counts as an extension, so "a." is copied unchanged.
  if (*fname_ext(name)) return mem_dup(name);
  return fname_force_ext(name, ext);
}

char* fname_strip_ext(const char* name) {
  if (!name) return nullptr;
  return copy_part(name, static_cast<std::size_t>(fname_ext(name) - name));
}

const char* fname_base(const char* name) {
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (is_separator(*p)) base = p + 1;
  return base;
}

char* fname_join(const char* dir, const char* name) {
  if (!dir || !*dir) return mem_dup(name);
  std::size_t n = std::strlen(dir);
  // An empty dir has already returned, so n is at least 1.
  char last = dir[n - 1];
  return copy_part(dir, n, last == '\\' || last == ':' ? "" : "\\", name);
}
