/*
 * Passes the command line to unweave_main and exits with its result.
 */
#include "unweave/unweave.h"

int main(int argc, char** argv) { return unweave_main(argc, argv); }
