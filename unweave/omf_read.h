// The read phase: every record of the object module in file order, framed,
// checksum-tested and interpreted into the tables of objmod; the declaration
// lines of the listing are written as the declaring records arrive.
//
// Malformed input ends the run through fatal_error (a record that ends before
// a field it needs, a record length of 0, data past 64 KB) or a failed
// condition check (segment indices out of range); nothing outside a record
// or a table is ever read or written.
#pragma once

#include <cstdint>

// The record types the reader knows.
enum OmfRecord : std::uint8_t {
  REC_THEADR = 0x80,
  REC_COMENT = 0x88,
  REC_MODEND = 0x8A,
  REC_MODEND32 = 0x8B,
  REC_EXTDEF = 0x8C,
  REC_PUBDEF = 0x90,
  REC_LOCSYM = 0x92,
  REC_LINNUM = 0x94,
  REC_LNAMES = 0x96,
  REC_SEGDEF = 0x98,
  REC_GRPDEF = 0x9A,
  REC_FIXUPP = 0x9C,
  REC_LEDATA = 0xA0,
  REC_LIDATA = 0xA2,
  REC_COMDEF = 0xB0,
  REC_LIBHDR = 0xF0,  // library header; its length sets the page size
  REC_LIBEND = 0xF1,  // library end, followed by the dictionary
};

constexpr std::uint8_t COMENT_DOSSEG = 0x9E;  // comment class of the DOSSEG comment
constexpr std::uint8_t COMDEF_FAR = 0x61;     // data type of a far communal

// Reads the open objmod.objfile to its end (zero bytes after a MODEND are
// padding and end it too); then writes "\n" and "done reading .obj file\n".
void read_module();

// Reads the length and contents of a record whose type byte has been read,
// and tests its checksum.
void read_record();

// Acts on the current record by its type.
void dispatch_record();

// Decodes the OMF index at pos of the current record: one byte below 0x80,
// else two. Answers the value; *used gets the bytes it took.
unsigned read_index(std::uint32_t pos, unsigned* used);

// Bounded readers of the current record's contents; a read past its end
// ends the run as a malformed record.
std::uint8_t rec_byte(std::uint32_t pos);
std::uint16_t rec_word(std::uint32_t pos);
unsigned rec_index(std::uint32_t* pos);  // read_index, moving *pos past it

// Ends an open "public" line.
void end_public_line();
