// Lists, bit vectors and file names.
#include <gtest/gtest.h>

#include <string>

#include "tk/mem.h"
#include "unweave/fname.h"
#include "unweave/list.h"
#include "unweave/vec.h"

namespace {

// Opens the allocator before the list and vector code and closes it after them. Both vec_close and
// list_close end the program while something of theirs is live, so a test must release all it made
// before it returns.
struct Toolkit : ::testing::Test {
  void SetUp() override {
    mem_open();
    list_open();
    vec_open();
  }
  void TearDown() override {
    vec_close();
    list_close();
    // Checked ahead of mem_close, which ends the program on a nonzero count, so that the failure
    // is first reported against the test.
    EXPECT_EQ(mem_count_now(), 0);
    mem_close();
  }
};

// A small integer dressed as a pointer. It must never be dereferenced or freed, which is why these
// lists are released with a null callback or one that ignores its argument.
void* datum(std::uintptr_t i) { return reinterpret_cast<void*>(i); }

TEST_F(Toolkit, ListBuildAndWalk) {
  list l = nullptr;
  for (std::uintptr_t i = 1; i <= 4; ++i) list_append(&l, datum(i));
  list_prepend(&l, datum(0));
  EXPECT_EQ(list_count(l), 5);
  EXPECT_EQ(list_at(l, 0)->data, datum(0));
  EXPECT_EQ(list_at(l, 4)->data, datum(4));
  EXPECT_EQ(list_tail(l)->data, datum(4));
  EXPECT_EQ(list_tail(nullptr), nullptr);
  EXPECT_EQ(list_find(l, datum(3)), list_at(l, 3));
  EXPECT_EQ(list_find(l, datum(9)), nullptr);
  // The head has no predecessor, which is a null answer and not a failed check.
  EXPECT_EQ(list_before(l, l), nullptr);
  EXPECT_EQ(list_before(l, list_at(l, 3)), list_at(l, 2));
  EXPECT_EQ(list_before(nullptr, l), nullptr);

  list c = list_clone(l);
  EXPECT_NE(c, l);
  EXPECT_EQ(list_same(l, c), 1);  // equal data: both walks end on null
  list_release(&c, nullptr);
  EXPECT_EQ(c, nullptr);

  // Push-back builds what append builds.
  list p = nullptr;
  list_node* tail = nullptr;
  for (std::uintptr_t i = 0; i <= 4; ++i) list_push_back(&p, &tail, datum(i));
  auto cmp = [](void* a, void* b) { return a == b ? 0 : (a < b ? -1 : 1); };
  EXPECT_EQ(list_compare(l, p, cmp), 0);
  // This append knows nothing of tail, so from here on tail no longer marks the end of p and must
  // not be used for another push.
  list_append(&p, datum(5));
  EXPECT_EQ(list_compare(l, p, cmp), -1);  // l ends first
  EXPECT_EQ(list_compare(p, l, cmp), 1);   // l2 ends first
  list_release(&p, nullptr);
  list_release(&l, nullptr);
  EXPECT_EQ(list_nodes_live(), 0);
}

TEST_F(Toolkit, ListSameComparesEndNodes) {
  list a = nullptr, b = nullptr;
  EXPECT_EQ(list_same(a, b), 1);  // both empty
  list_append(&a, datum(1));
  list_append(&b, datum(1));
  EXPECT_EQ(list_same(a, b), 1);  // both walks end on null
  // Now [1] meets [1, 2]: the walk of a ends on null while b still has a node left, so the answer
  // is 0.
  list_append(&b, datum(2));
  EXPECT_EQ(list_same(a, b), 0);
  list_release(&a, nullptr);
  list_release(&b, nullptr);
}

TEST_F(Toolkit, SharedTailsSurviveARelease) {
  list a = nullptr;
  list_append(&a, datum(1));
  list_node* shared = list_append(&a, datum(2));
  // Built by hand because the node of 2 gets two predecessors. A node's count is the number of
  // links to it, so shared must go from 1 to 2; otherwise releasing b would free a node that a
  // still reaches.
  list b = list_node_get();  // b = [3] -> shared
  b->next = shared;
  b->count = 1;
  b->data = datum(3);
  ++shared->count;
  list_release(&b, nullptr);  // frees only its own head
  EXPECT_EQ(list_count(a), 2);
  EXPECT_EQ(shared->count, 1);

  ++shared->count;  // remove a node counted twice: it stays with count 1
  EXPECT_EQ(list_remove(&a, datum(2)), datum(2));
  EXPECT_EQ(list_count(a), 2);
  EXPECT_EQ(shared->count, 1);
  EXPECT_EQ(list_remove(&a, datum(2)), datum(2));  // now unlinked onto the free chain
  EXPECT_EQ(list_count(a), 1);
  EXPECT_EQ(list_remove(&a, datum(7)), nullptr);
  int freed = 0;
  // The lambda captures nothing, so it reaches the local freed through this static pointer, which
  // is set again on each run.
  static int* counter;
  counter = &freed;
  list_release(&a, [](void*) { ++*counter; });
  EXPECT_EQ(freed, 1);
  // The recycled node is reused before a new one is allocated.
  std::int32_t live = list_nodes_live();
  list r = nullptr;
  list_append(&r, datum(1));
  // The count stays level because the node that list_remove put on the free chain was still
  // counted as live; a fresh allocation would have raised it by one.
  EXPECT_EQ(list_nodes_live(), live);
  list_release(&r, nullptr);
}

using ToolkitDeathTest = Toolkit;

// EXPECT_EXIT runs each statement in a child process, so the failed check ends only the child. The
// list is untouched in the parent and still has to be released there.
TEST_F(ToolkitDeathTest, ListContractChecks) {
  list l = nullptr;
  list_append(&l, datum(1));
  list_node stray{};
  EXPECT_EXIT(list_before(l, &stray), ::testing::ExitedWithCode(1),
              "Assertion failure: 'start' on line [0-9]+ in file 'list'");
  EXPECT_EXIT(list_at(l, 3), ::testing::ExitedWithCode(1), "'list' on line [0-9]+ in file 'list'");
  EXPECT_EXIT(list_close(), ::testing::ExitedWithCode(1), "'nlist == 0'");
  list_release(&l, nullptr);
}

TEST_F(Toolkit, VectorSizesAndTrim) {
  std::int32_t live = vec_live();
  EXPECT_EQ(vec_new(0), nullptr);
  EXPECT_EQ(vec_live(), live);
  // 17 bits need two 16-bit words, which leaves 15 spare bits in the second. Filling must not set
  // them, since growing to 32 bits keeps the same two words and would bring them into view.
  vec v = vec_new(17);
  EXPECT_EQ(vec_words(v), 2u);
  EXPECT_EQ(vec_numbits(v), 17u);
  vec_fill(v);
  EXPECT_TRUE(vec_test_bit(16, v));
  v = vec_resize(v, 32);
  EXPECT_EQ(vec_next_set(17, v), 32u);  // bits 17-31 stayed clear
  vec_zero(v);
  EXPECT_EQ(vec_next_set(0, v), 32u);
  EXPECT_EQ(vec_resize(v, 0), nullptr);
  EXPECT_EQ(vec_live(), live);
  // Reading from a null vector answers 0, whereas setting a bit in one fails its check.
  EXPECT_EQ(vec_test_bit(5, nullptr), 0);
}

TEST_F(Toolkit, VectorNextSetAndResize) {
  vec v = vec_new(40);
  EXPECT_EQ(vec_next_set(0, v), 40u);
  vec_set_bit(39, v);
  EXPECT_EQ(vec_next_set(17, v), 39u);
  EXPECT_EQ(vec_next_set(39, v), 39u);
  // A search may start at the size itself; the size is also the answer when no bit is found.
  EXPECT_EQ(vec_next_set(40, v), 40u);
  vec_set_bit(3, v);
  vec_set_bit(35, v);
  v = vec_resize(v, 20);
  EXPECT_EQ(vec_numbits(v), 20u);
  EXPECT_TRUE(vec_test_bit(3, v));
  EXPECT_EQ(vec_next_set(4, v), 20u);  // 35 and 39 dropped
  v = vec_resize(v, 65536);  // a whole 64 KB segment
  EXPECT_TRUE(vec_test_bit(3, v));
  vec_set_bit(65535, v);
  EXPECT_EQ(vec_next_set(4, v), 65535u);
  vec_clear_bit(65535, v);
  EXPECT_EQ(vec_next_set(4, v), 65536u);
  vec_delete(v);
}

TEST_F(Toolkit, VectorOperations) {
  vec a = vec_new(20), b = vec_new(20), c = vec_new(20);
  vec_set_bit(1, b);
  vec_set_bit(2, b);
  vec_set_bit(2, c);
  vec_set_bit(19, c);
  struct Case {
    void (*op)(vec, const std::uint16_t*, const std::uint16_t*);
    std::uint32_t expect;  // bits 0-19 of the result
  } cases[] = {{vec_and, 0x4}, {vec_or, 0x80006}, {vec_xor, 0x80002}, {vec_and_not, 0x2}};
  // With b = {1, 2} and c = {2, 19}, the results are {2}, {1, 2, 19}, {1, 19} and {1}. The vector
  // a is not cleared between cases, so each operation must overwrite what the last one left, such
  // as bit 19 before the final case.
  for (const Case& k : cases) {
    k.op(a, b, c);
    std::uint32_t bits = 0;
    for (std::uint32_t i = 0; i < 20; ++i) bits |= std::uint32_t(vec_test_bit(i, a)) << i;
    EXPECT_EQ(bits, k.expect);
  }
  vec_copy(a, b);
  EXPECT_TRUE(vec_equal(a, b));
  vec_or(b, b, c);  // in place
  EXPECT_FALSE(vec_equal(a, b));
  vec_delete(a);
  vec_delete(b);
  vec_delete(c);
}

// Vectors of whole segments, set sparsely and densely, across their blocks.
TEST_F(Toolkit, VectorsAcrossBlocks) {
  vec a = vec_new(65536), b = vec_new(65536), c = vec_new(65536);
  for (std::uint32_t i : {0u, 4095u, 4096u, 40000u, 65535u}) vec_set_bit(i, b);
  vec_set_bit(40000, c);
  vec_set_bit(70, c);
  EXPECT_EQ(vec_next_set(1, b), 4095u);
  EXPECT_EQ(vec_next_set(4097, b), 40000u);
  EXPECT_EQ(vec_next_set(40001, b), 65535u);
  vec_and(a, b, c);
  EXPECT_EQ(vec_next_set(0, a), 40000u);
  EXPECT_EQ(vec_next_set(40001, a), 65536u);
  // Leaves b without 40000: 0, 4095, 4096 and 65535. Bit 70 of c has no partner in b and changes
  // nothing.
  vec_and_not(a, b, c);
  EXPECT_FALSE(vec_test_bit(40000, a));
  EXPECT_TRUE(vec_test_bit(65535, a));
  // c still holds bit 70, which b lacks, so equality shows that the copy clears bits as well as
  // setting them.
  vec_copy(c, b);
  EXPECT_TRUE(vec_equal(b, c));
  vec_clear_bit(65535, c);
  EXPECT_FALSE(vec_equal(b, c));
  b = vec_resize(b, 4097);  // keeps bit 4096, the last
  EXPECT_EQ(vec_next_set(4095, b), 4095u);
  EXPECT_EQ(vec_next_set(4096, b), 4096u);
  b = vec_resize(b, 65536);
  EXPECT_EQ(vec_next_set(4097, b), 65536u);  // 40000 and 65535 went with the shrink
  vec_fill(a);
  EXPECT_EQ(vec_next_set(12345, a), 12345u);
  // Bit 100 lies inside a word (6 x 16 + 4), so the set bits above it in that word must be dropped
  // too, or they would reappear at 200 bits.
  a = vec_resize(a, 100);
  a = vec_resize(a, 200);
  EXPECT_EQ(vec_next_set(100, a), 200u);
  vec_delete(a);
  vec_delete(b);
  vec_delete(c);
}

TEST_F(ToolkitDeathTest, VectorContractChecks) {
  // 20 and 21 bits both take two words, so the size checks must compare bits, not words.
  vec a = vec_new(20), b = vec_new(21);
  EXPECT_EXIT(vec_set_bit(20, a), ::testing::ExitedWithCode(1),
              "Assertion failure: 'v && b < vec_numbits\\(v\\)' on line [0-9]+ in file 'vec'");
  EXPECT_EXIT(vec_test_bit(20, a), ::testing::ExitedWithCode(1), "'b < vec_numbits\\(v\\)'");
  EXPECT_EXIT(vec_copy(a, b), ::testing::ExitedWithCode(1), "'to && from && vec_numbits\\(to\\) == vec_numbits\\(from\\)'");
  EXPECT_EXIT(vec_and(a, a, b), ::testing::ExitedWithCode(1),
              "'vec_numbits\\(v1\\)==vec_numbits\\(v2\\) && vec_numbits\\(v1\\)==vec_numbits\\(v3\\)'");
  EXPECT_EXIT(vec_close(), ::testing::ExitedWithCode(1), "'vec_count == 0'");
  vec_delete(a);
  vec_delete(b);
}

// Takes ownership of an allocated name and releases it once copied, which keeps the count in
// TearDown at zero. Null becomes a printable text.
std::string take(char* s) {
  std::string out = s ? s : "(null)";
  mem_release(s);
  return out;
}

TEST_F(Toolkit, FileNames) {
  // Only a dot in the last path component starts an extension: "a.b\c" has none, "x." has an empty
  // one, and ".hidden" is nothing but extension.
  struct Case {
    const char* name;
    const char* ext;
    const char* forced;
  } cases[] = {
      {"prog", "obj", "prog.obj"},     {"prog.o", "obj", "prog.obj"},   {"prog.obj", "obj", "prog.obj"},
      {"a.b.c", "obj", "a.b.obj"},     {"..\\x", "obj", "..\\x.obj"},   {"x.", "obj", "x.obj"},
      {"a.b\\c", "c", "a.b\\c.c"},     {"d:x", "c", "d:x.c"},           {"dir/f.asm", "c", "dir/f.c"},
      {".hidden", "obj", ".obj"},
  };
  for (const Case& c : cases) EXPECT_EQ(take(fname_force_ext(c.name, c.ext)), c.forced) << c.name;
  EXPECT_EQ(take(fname_force_ext("a.b", nullptr)), "a.b");
  EXPECT_EQ(fname_force_ext(nullptr, "c"), nullptr);

  const char* abc = "a.b\\c";
  EXPECT_EQ(fname_ext(abc), abc + 5);  // the terminator
  const char* cd = "c.d";
  EXPECT_EQ(fname_ext(cd), cd + 1);
  EXPECT_EQ(take(fname_default_ext("x", "c")), "x.c");
  EXPECT_EQ(take(fname_default_ext("x.h", "c")), "x.h");
  EXPECT_EQ(take(fname_strip_ext("dir\\x.h")), "dir\\x");
  EXPECT_STREQ(fname_base("c:\\dir/x.h"), "x.h");
  EXPECT_STREQ(fname_base("x.h"), "x.h");
  // A directory ending in a colon or backslash is joined as it stands; "dir" and "dir/" both gain
  // a backslash, and an empty or null one gives the bare name.
  EXPECT_EQ(take(fname_join("C:", "f")), "C:f");
  EXPECT_EQ(take(fname_join("dir", "f")), "dir\\f");
  EXPECT_EQ(take(fname_join("dir\\", "f")), "dir\\f");
  EXPECT_EQ(take(fname_join("dir/", "f")), "dir/\\f");
  EXPECT_EQ(take(fname_join("", "f")), "f");
  EXPECT_EQ(take(fname_join(nullptr, "f")), "f");
}

}  // namespace
