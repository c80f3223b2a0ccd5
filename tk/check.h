// Condition checks and the one way the converter ends.
//
// A failed check writes "Assertion failure: '<text>' on line <n> in file '<module>'"
// to standard error and ends the program with status 1. Every end of the
// program goes through program_end, which first flushes the listing so that
// lines already written are never lost.
#pragma once

namespace tk {

[[noreturn]] void check_failed(const char* text, unsigned line, const char* module);

// Flushes pending output (the hook), then ends with the status. Inside
// run_trapped it returns to the trap instead of ending the process.
[[noreturn]] void program_end(int status);

// Called by program_end before the process ends; null for none.
void set_flush_hook(void (*hook)());

// Runs the flush hook and flushes stdout: everything written so far is out.
void flush_output();

// Runs fn(arg) with program_end trapped: the answer is fn's result, or the
// status given to program_end. For tests and the fuzz target, which run the
// converter many times in one process. The code under fn must not keep
// objects with destructors on its stack (the trap unwinds with longjmp).
int run_trapped(int (*fn)(void*), void* arg);

}  // namespace tk

// Checks a precondition; `text` is the condition as it appears in the report.
// Each source file defines `kModule`, the module name of its reports.
#define TK_CHECK(expr, text) ((expr) ? (void)0 : ::tk::check_failed((text), __LINE__, kModule))
