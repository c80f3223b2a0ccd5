// Counting allocator: every dynamic datum of the converter comes from here,
// so that mem_close can prove the teardown complete.
//
// Exhausted memory is handled by a policy code (see mem_set_policy); the
// converter keeps policy 0, which writes "Fatal error: out of memory" and
// ends the program with status 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Live blocks handed out by mem_alloc, mem_alloc_zero and mem_dup. Kept as 32
// bits: a large module holds far more than 32767 records.
std::int32_t mem_count_now();

void mem_open();   // first call zeroes the count; later calls do nothing
void mem_close();  // blocks left: writes "%d unfreed items\n" and fails "mem_count == 0"

void* mem_alloc(std::size_t n);        // 0 gives null, uncounted; null only by policy 2
void* mem_alloc_zero(std::size_t n);   // as mem_alloc, zero-filled
void* mem_resize(void* p, std::size_t n);  // null p: alloc; n 0: release and null
void mem_release(void* p);             // null: nothing
char* mem_dup(const char* s);          // null gives null

// A new record of plain type T with every field zero (null only by policy 2).
template <typename T>
T* mem_new() {
  void* p = mem_alloc(sizeof(T));
  return p ? new (p) T{} : nullptr;
}

// Policy when an allocation fails: 0 message and status 1, 1 status 1
// silently, 2 the allocation answers null, 3 ask fp for a code, 4 try again.
void mem_set_policy(int code, int (*fp)());

// For tests: let the next n allocations succeed and fail the ones after
// (n < 0: never fail).
void mem_fail_after(long n);

// For trapped runs (tk::run_trapped): while tracking, every block is linked
// into a list so that mem_release_all can free what an ended run left.
// Switch it only while no block is live.
void mem_track(bool on);
void mem_release_all();
