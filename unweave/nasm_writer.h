// `unweave --nasm`: the module as NASM source that `nasm -f obj` assembles
// back into the same module: segments, groups, publics, externals,
// communals, data bytes and fixups. What NASM cannot express is said in a
// comment where it occurs and counted at the end.
#pragma once

// The read phase writes the converter's own declaration lines; around it
// they are held back, and only an error that ends the run gets through.
// Muting twice is muting once; unmuting what is not muted does nothing.
void nasm_mute_read();
void nasm_unmute_read();

// New run: the kept lines of instructions are dropped.
void nasm_reset();

// Writes the source; the read phase is over and the tables are indexed.
// Control characters of the module's names become "!" first (no name
// character, so such a name still counts as one NASM cannot write).
void write_nasm();
// Turns the control characters of a name into "!".
void clean_name(char* s);
