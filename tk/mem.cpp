#include "tk/mem.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tk/check.h"

namespace {
constexpr const char* kModule = "tk/mem";

std::int32_t mem_count = 0;
bool started = false;
int policy = 0;
int (*policy_fp)() = nullptr;
long fail_countdown = -1;

// Header of a tracked block; 16 bytes keep the payload aligned.
struct alignas(16) Tracked {
  Tracked* prev;
  Tracked* next;
};
bool tracking = false;
Tracked track_head = {&track_head, &track_head};
constexpr std::size_t kHeader = sizeof(Tracked);

void link(Tracked* t) {
  t->next = track_head.next;
  t->prev = &track_head;
  track_head.next->prev = t;
  track_head.next = t;
}
void unlink(Tracked* t) {
  t->prev->next = t->next;
  t->next->prev = t->prev;
}

bool injected_failure() {
  if (fail_countdown < 0) return false;
  if (fail_countdown == 0) return true;
  --fail_countdown;
  return false;
}

void* raw_alloc(std::size_t n) {
  if (!tracking) return std::malloc(n);
  auto* t = static_cast<Tracked*>(std::malloc(n + kHeader));
  if (!t) return nullptr;
  link(t);
  return t + 1;
}

void* raw_realloc(void* p, std::size_t n) {
  if (!tracking) return std::realloc(p, n);
  auto* t = static_cast<Tracked*>(p) - 1;
  unlink(t);
  auto* u = static_cast<Tracked*>(std::realloc(t, n + kHeader));
  if (!u) {
    link(t);
    return nullptr;
  }
  link(u);
  return u + 1;
}

void raw_free(void* p) {
  if (!tracking) return std::free(p);
  auto* t = static_cast<Tracked*>(p) - 1;
  unlink(t);
  std::free(t);
}

// Small blocks (up to 128 bytes) come from 64 KB slabs with one free list per
// 8-byte size class: a module's records and list nodes are many and small,
// and the host heap serves them slowly. Every block has an 8-byte header
// holding its class; class 0 is a block of its own from the host heap.
constexpr std::size_t kSmallMax = 128;
constexpr std::size_t kClassBytes = 8;
constexpr std::size_t kBlockHeader = 8;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct Slab {
  Slab* next;
  std::size_t pad;  // keeps the blocks after it 8-aligned after their header
};
Slab* slabs = nullptr;
char* slab_cursor = nullptr;
char* slab_end = nullptr;
void* free_lists[kSmallMax / kClassBytes + 1] = {};

void forget_slabs() {
  slabs = nullptr;
  slab_cursor = slab_end = nullptr;
  for (void*& f : free_lists) f = nullptr;
}

void free_slabs() {
  while (slabs) {
    Slab* next = slabs->next;
    raw_free(slabs);
    slabs = next;
  }
  forget_slabs();
}

std::uint64_t& header_of(void* p) { return *reinterpret_cast<std::uint64_t*>(static_cast<char*>(p) - kBlockHeader); }

void* block_alloc(std::size_t n) {
  if (injected_failure()) return nullptr;
  if (n > kSmallMax) {
    auto* h = static_cast<char*>(raw_alloc(n + kBlockHeader));
    if (!h) return nullptr;
    *reinterpret_cast<std::uint64_t*>(h) = 0;
    return h + kBlockHeader;
  }
  std::size_t k = (n + kClassBytes - 1) / kClassBytes;
  if (void* p = free_lists[k]) {
    std::memcpy(&free_lists[k], p, sizeof(void*));
    return p;
  }
  std::size_t stride = kBlockHeader + k * kClassBytes;
  if (static_cast<std::size_t>(slab_end - slab_cursor) < stride) {
    auto* slab = static_cast<Slab*>(raw_alloc(kSlabBytes));
    if (!slab) return nullptr;
    slab->next = slabs;
    slabs = slab;
    slab_cursor = reinterpret_cast<char*>(slab + 1);
    slab_end = reinterpret_cast<char*>(slab) + kSlabBytes;
  }
  char* h = slab_cursor;
  slab_cursor += stride;
  *reinterpret_cast<std::uint64_t*>(h) = k;
  return h + kBlockHeader;
}

void block_free(void* p) {
  std::uint64_t k = header_of(p);
  if (k == 0) return raw_free(static_cast<char*>(p) - kBlockHeader);
  std::memcpy(p, &free_lists[k], sizeof(void*));
  free_lists[k] = p;
}

void* block_resize(void* p, std::size_t n) {
  std::uint64_t k = header_of(p);
  if (k == 0 && n > kSmallMax) {
    if (injected_failure()) return nullptr;
    auto* h = static_cast<char*>(raw_realloc(static_cast<char*>(p) - kBlockHeader, n + kBlockHeader));
    return h ? h + kBlockHeader : nullptr;
  }
  std::size_t have = k ? k * kClassBytes : kSmallMax + 1;  // a host block is at least that large
  if (k && n <= have) return p;
  void* q = block_alloc(n);
  if (!q) return nullptr;
  std::memcpy(q, p, n < have ? n : have);
  block_free(p);
  return q;
}

// What to do after a failed allocation: 0 give up (answer null), 1 try again.
int mem_exhausted(int code) {
  for (;;) {
    switch (code) {
      case 0: {
        static const char msg[] = "Fatal error: out of memory\r\n";
        tk::flush_output();  // keep the listing written so far ahead of the message
        if (::write(1, msg, sizeof msg - 1) < 0) {
        }
        tk::program_end(1);
      }
      case 1:
        tk::program_end(1);
      case 2:
        return 0;
      case 3:
        TK_CHECK(policy_fp, "fp");
        code = policy_fp();
        continue;
      case 4:
        return 1;
      default:
        TK_CHECK(0, "0");
    }
  }
}
}  // namespace

std::int32_t mem_count_now() { return mem_count; }

void mem_open() {
  if (started) return;
  mem_count = 0;
  started = true;
}

void mem_close() {
  if (!started) return;
  if (mem_count != 0) {
    tk::flush_output();
    std::printf("%d unfreed items\n", static_cast<int>(mem_count));
    std::fflush(stdout);
    started = false;  // a trapped caller may open again
    TK_CHECK(mem_count == 0, "mem_count == 0");
  }
  free_slabs();
  started = false;
}

void* mem_alloc(std::size_t n) {
  if (n == 0) return nullptr;
  for (;;) {
    if (void* p = block_alloc(n)) {
      ++mem_count;
      return p;
    }
    if (!mem_exhausted(policy)) return nullptr;
  }
}

void* mem_alloc_zero(std::size_t n) {
  void* p = mem_alloc(n);
  if (p) std::memset(p, 0, n);
  return p;
}

void* mem_resize(void* p, std::size_t n) {
  if (!p) return mem_alloc(n);
  if (n == 0) {
    mem_release(p);
    return nullptr;
  }
  for (;;) {
    if (void* q = block_resize(p, n)) return q;
    if (!mem_exhausted(policy)) return nullptr;
  }
}

void mem_release(void* p) {
  if (!p) return;
  TK_CHECK(mem_count > 0, "mem_count > 0");
  --mem_count;
  block_free(p);
}

char* mem_dup(const char* s) {
  if (!s) return nullptr;
  std::size_t n = std::strlen(s) + 1;
  auto* d = static_cast<char*>(mem_alloc(n));
  if (d) std::memcpy(d, s, n);
  return d;
}

void mem_set_policy(int code, int (*fp)()) {
  policy = code;
  policy_fp = code == 3 ? fp : nullptr;
}

void mem_fail_after(long n) { fail_countdown = n; }

void mem_track(bool on) {
  TK_CHECK(mem_count == 0, "mem_count == 0");
  free_slabs();  // slabs belong to one mode: tracked or not
  tracking = on;
}

void mem_release_all() {
  forget_slabs();  // the slabs are tracked blocks too
  while (track_head.next != &track_head) {
    Tracked* t = track_head.next;
    unlink(t);
    std::free(t);
  }
  mem_count = 0;
  started = false;
}
