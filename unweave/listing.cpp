#include "unweave/listing.h"

#include "unweave/objmod.h"
#include "unweave/out.h"

void listing_reset() {}

void classify_segment(unsigned) {}

void write_segment(unsigned segidx) {
  out_printf("%s\tsegment\n", seg_name(segidx));
  out_printf("%s\tends\n", seg_name(segidx));
}

void write_trailing_source() {}

void end_db_line() {}
