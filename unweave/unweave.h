// The converter's run: unweave objfile [srcfile] > listing.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes "\nFatal error: %s\n" and ends the run with status 1.
[[noreturn]] void fatal_error(const char* msg);

// The whole run on a command line (argv[0] is the program); answers the exit
// status. Ends the process on errors unless run under tk::run_trapped.
int unweave_main(int argc, char** argv);

// The whole run with the object module's bytes in memory and no source file,
// trapped: answers the status the run ended with. Releases everything, also
// after an error. For the fuzz target; `nasm` runs unweave --nasm.
int unweave_run_bytes(const std::uint8_t* data, std::size_t size, bool nasm = false);
