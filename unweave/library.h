// OMF libraries: a header record (F0h) whose length sets the page size, the
// member modules each starting on a page boundary, an end record (F1h) and
// the dictionary, which is not read.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the name's extension is LIB in any case.
bool is_library_name(const char* name);

// True when the bytes begin with a library header; *page gets the page size.
bool library_page_size(const std::uint8_t* data, std::size_t size, std::size_t* page);

struct lib_member {
  std::size_t start;  // file offset of the member's first record
  std::size_t end;    // one past its MODEND (or where its records run out)
  char name[256];     // its THEADR name, "" when it has none
};

// The member at or after file offset `at` (skipping zero pages), framed by
// its records' lengths only; false at the library's end record or the end of
// the bytes.
bool library_member(const std::uint8_t* data, std::size_t size, std::size_t page, std::size_t at, lib_member* m);
