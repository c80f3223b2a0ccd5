// The conversion state: one object module's tables, filled by the read phase
// and used by the classification and writing phases. All of it comes from
// the counting allocator and is given back by objmod_release.
//
// Indices are 1-based as in the object file; 0 means "none".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "unweave/list.h"
#include "unweave/vec.h"

// What classification found a segment to be, and so how its body is written.
enum SegmentKind : std::uint8_t {
  SEG_UNCLASSIFIED = 0,  // read, not yet classified
  SEG_CODE = 1,          // class "code" or "prog": decoded into instructions
  SEG_DATA = 2,          // with contents: db lines
  SEG_EMPTY = 3,         // no LEDATA or LIDATA named it
  SEG_DEBSYM = 4,        // class "DEBSYM": the symbol dump
  SEG_DEBTYP = 5,        // class "DEBTYP": the type dump
};

struct seg_rec {
  std::uint8_t acbp;        // SEGDEF attribute byte: alignment bits 7-5, combination 4-2
  SegmentKind kind;         // SEG_UNCLASSIFIED after reading
  std::uint8_t hasdata;     // 1 once a LEDATA or LIDATA named the segment
  const char* prefix;       // label prefix "L", "D" or "U" (static text); null until classified
  std::uint16_t nameidx;    // name table index of the segment name
  std::uint16_t classidx;   // name table index of the class name
  // The data image (see image.h): flat, or only the 64-byte blocks that
  // hold data. Read it through image_byte / seg_image_byte.
  std::uint8_t* data;       // the flat image, datamax bytes, zero where no LEDATA wrote; or null
  std::uint32_t datamax;    // allocated size of data
  std::uint32_t flattop;    // datatop when the image is flat, else 0
  std::uint32_t datatop;    // one past the highest byte any LEDATA wrote (at most 0x10000)
  std::uint64_t* present;   // sparse image: a bit per 64-byte block that holds data
  std::uint32_t* present_rank;  // set bits in the words of present before each word
  std::uint8_t* blocks;     // the present blocks, in offset order
  std::uint64_t held;       // read phase: bytes the LEDATA records wrote (overlaps counted again)
  void* chunks;             // read phase, sparse data: the LEDATA bytes as they came, in file order
  void* chunks_tail;
  vec codeaddr;             // offsets that need a generated label; made by classification
  vec datalabel;            // offsets at which a public or local symbol lies
};

struct grp_rec {
  std::uint16_t nameidx;    // name table index of the group name
  list members;             // member segment indices, stored in the data pointers
};

struct pub_rec {            // a PUBDEF or LOCSYM entry
  char* name;
  std::uint16_t offset;
  std::uint16_t segidx;     // 0 for an absolute symbol
  std::uint16_t grpidx;     // the record's group index
  std::uint16_t type;       // type word, 0 when absent
  std::uint32_t order;      // position in the public list, from 0
};

struct ext_rec {            // an EXTDEF or COMDEF entry
  char* name;
  std::uint16_t index;      // external index: position in the list, from 1
  std::uint16_t type;       // type word, 0 when absent
};

struct line_rec {
  std::uint16_t line;
  std::uint16_t offset;
};

struct fix_rec {            // one FIXUP subrecord, thread references resolved
  std::uint32_t offset;     // field location in its segment: data record start + 10-bit offset
  std::uint16_t lcfd;       // high byte: locat byte without offset bits; low: normalised fix data
  std::uint16_t fd;         // frame datum
  std::uint16_t td;         // target datum
  std::uint16_t targdisp;   // target displacement, 0 when none
  std::uint16_t segidx;     // segment of the data record the fixup follows
  std::uint32_t order;      // position in the fixup list, from 0
};

// The fixups of one segment by location, in memory that follows the
// fixups, not their offsets: the offsets fall into cells of 64, a bit marks
// each cell that holds a fixup, and each such cell has a bit for every
// offset in it where one starts. The first fixup (in file order) of each
// offset is found by counting the set bits below it at both levels.
struct fix_index {
  std::uint64_t* cells;     // bit c set: cell c (offsets 64c to 64c + 63) holds a fixup
  std::uint32_t* cell_rank; // set bits in the words of cells before each word
  std::uint64_t* offsets;   // per held cell: bit o set, a fixup starts at 64c + o
  std::uint32_t* first_at;  // per held cell: index in first of its lowest offset
  fix_rec** first;          // the first fixup at each offset that has one, by offset
  std::uint32_t limit;      // one past the highest offset with a fixup; 0 for none
};

struct thread_rec {
  std::uint8_t method;
  std::uint16_t datum;
};

struct objmod_t {
  std::FILE* objfile;       // the object module, read in byte mode
  char* objname;            // the object file name as opened
  char* srcname;            // the C source name (THEADR, argument, or derived)
  bool srcopen;             // the C source was opened and read
  char* srctext;            // its bytes, as long as the file was when opened
  std::size_t srclen, srcpos;  // their count, and how many the listing consumed

  char** names;             // LNAMES in file order; names[0] is index 1
  int nametop, namemax;
  seg_rec* segs;            // SEGDEFs; segs[0] is segment 1
  int segmenttop, segmax;
  grp_rec* grps;            // GRPDEFs; grps[0] is group 1
  int grouptop, grpmax;
  list publics;             // pub_rec, file order
  list externs;             // ext_rec, file order (external index order)
  list fixups;              // fix_rec, file order
  list_node *publics_tail, *externs_tail, *fixups_tail;
  line_rec* lines;          // LINNUM pairs in file order
  int linetop, linemax;
  bool has_lines;           // at least one LINNUM record was read

  // Read phase.
  std::uint8_t* rec;        // contents of the current record (in the reader's window while it reads)
  std::uint32_t reclen;     // its length without type, length and checksum
  std::uint8_t rectype;
  long recpos;              // file offset of the current record's type byte
  long filebase;            // file offset of the module's first byte (a library member's)
  thread_rec threads[8];    // target threads 0-3, frame threads 4-7
  std::uint16_t data_segidx;   // segment of the most recent LEDATA
  std::uint16_t data_offset;   // its starting offset
  std::uint16_t extcount;      // externals numbered so far (EXTDEF and COMDEF)
  int public_count;            // names on the open "public" line, 0 when none

  // Lookup indexes, built once the read phase is over (objmod_index).
  ext_rec** ext_by_index;   // ext_by_index[n - 1] is external n
  int extmax;
  struct fix_index* fixes;  // per segment (index 0 too), where its fixups start
  pub_rec** pub_sorted;     // publics grouped by segment, by offset, then list order
  std::uint32_t* pub_start; // pub_start[s] .. pub_start[s + 1]: segment s's publics
  line_rec* line_sorted;    // (offset, greatest line there), by offset
  int line_unique;
};

extern objmod_t objmod;

// Byte o of a segment's image; 0 at or past datatop and where no record wrote.
std::uint8_t seg_image_byte(const seg_rec* s, std::uint32_t o);

// Zeroes the state for a new run.
void objmod_reset();

// The name table entry, or "" for an index that names none.
const char* name_text(unsigned nameidx);
// Segment s, or null when s names none.
seg_rec* seg_at(unsigned segidx);
grp_rec* grp_at(unsigned grpidx);
const char* seg_name(unsigned segidx);   // "" when none
const char* grp_name(unsigned grpidx);   // "" when none
// External n from 1, or null when the list is shorter.
ext_rec* ext_at(unsigned n);

// Builds the lookup indexes over the finished tables.
void objmod_index();
// Releases everything in the order of the driver's teardown.
void objmod_release();
