// The compiler's debug segments, one decoded line per record: symbols
// (class DEBSYM) and types (class DEBTYP). Fields past the segment's data
// read as 0 and names are cut at its end, so no record reads outside it.
#pragma once

void write_symbol_dump();  // the current segment as DEBSYM records
void write_type_dump();    // the current segment as DEBTYP records
