/*
 * Walks a library image in memory one member at a time. library_page_size yields the step that
 * library_member needs to skip padding, and each member's extent comes from its record lengths
 * alone.
 */
#include "unweave/library.h"

#include <cstring>

#include "unweave/fname.h"
#include "unweave/omf_read.h"

bool is_library_name(const char* name) {
  const char* e = fname_ext(name);
  if (!e || *e != '.') return false;
  const char* lib = "lib";
  for (++e; *lib; ++e, ++lib)
    if ((*e | 0x20) != *lib) return false;
  return *e == '\0';
}

// The 3 header bytes are added to the length field, so a length of 0Dh gives pages of 16 bytes.
bool library_page_size(const std::uint8_t* data, std::size_t size, std::size_t* page) {
  if (size < 3 || data[0] != REC_LIBHDR) return false;
  *page = static_cast<std::size_t>(data[1] | data[2] << 8) + 3;
  return true;
}

// at must lie on a page boundary and page must not be 0, since the skip over padding moves in
// whole pages.
bool library_member(const std::uint8_t* data, std::size_t size, std::size_t page, std::size_t at, lib_member* m) {
  while (at < size && data[at] == 0) at += page;  // a page of padding holds no member
  if (at >= size || data[at] == REC_LIBEND) return false;
  m->start = at;
  m->name[0] = '\0';
  if (data[at] == REC_THEADR && at + 4 <= size) {
    std::size_t n = data[at + 3];
    if (at + 4 + n > size) n = size - at - 4;
    std::memcpy(m->name, data + at + 4, n);
    m->name[n] = '\0';
  }
  std::size_t p = at;
  while (p < size) {
    std::uint8_t type = data[p];
    if (p > at && type == REC_LIBEND) break;  // a member cut short before the end record
    if (p + 3 > size) {
      p = size;
      break;
    }
    p += 3 + (data[p + 1] | data[p + 2] << 8);
    if (type == REC_MODEND || type == REC_MODEND32) break;
  }
  // A last record whose length runs past the bytes is cut at size.
  m->end = p < size ? p : size;
  return true;
}
