// The listing's segment bodies: classification of every segment with the
// label pass over code, then each segment written between its "segment" and
// "ends" lines; the source lines interleaved as comments.
#pragma once

#include <cstdint>

void listing_reset();                    // new run: no open db line, no source consumed
void classify_segment(unsigned segidx);
// After every segment is classified: marks the generated labels that words
// and far branch targets with fixups name, also where the writer of their
// segment comes before the text that names them.
void mark_fixup_labels();
void write_segment(unsigned segidx);
void write_trailing_source();            // every source line not yet shown
// Takes the next source line (at most 255 characters with its newline; a
// longer one comes in pieces) and writes it as a comment, up to a NUL byte
// in it. False at the end of the source. *ended, when asked for, tells
// whether the text written ends its line.
bool copy_source_line(bool* ended = nullptr);
// The greatest line number the line tables record at this offset, 0 when none.
unsigned line_at(std::uint32_t offset);
// Copies source lines until *counter (the lines consumed so far) reaches
// `line`, then ends the last one written if it lacked its newline, so the
// text that follows starts a line of its own.
void copy_source_through(std::uint32_t* counter, unsigned line);
void end_db_line();
