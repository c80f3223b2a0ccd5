/*
 * Holds the single global state of a conversion and derives lookup arrays from its finished
 * tables. The accessors take 1-based indices and answer null or "" for 0 or anything past the
 * table's end. objmod_index runs when reading is over: externals get an array, publics an array
 * sorted within each segment, line numbers a sorted copy, while the source tables keep file order.
 * The external and public arrays only borrow records that the lists own, so objmod_release frees
 * the arrays themselves and frees each record once, through its list.
 */
#include "unweave/objmod.h"

#include <algorithm>
#include <cstring>

#include "tk/mem.h"
#include "unweave/fixup.h"
#include "unweave/image.h"

objmod_t objmod;

// Frees nothing; whatever the old pointers held must be released beforehand.
void objmod_reset() { objmod = objmod_t{}; }

const char* name_text(unsigned nameidx) {
  if (nameidx == 0 || nameidx > static_cast<unsigned>(objmod.nametop)) return "";
  return objmod.names[nameidx - 1];
}

// The pointer leads into a table that may move when a SEGDEF makes it grow, so do not keep it
// across one.
seg_rec* seg_at(unsigned segidx) {
  if (segidx == 0 || segidx > static_cast<unsigned>(objmod.segmenttop)) return nullptr;
  return &objmod.segs[segidx - 1];
}

grp_rec* grp_at(unsigned grpidx) {
  if (grpidx == 0 || grpidx > static_cast<unsigned>(objmod.grouptop)) return nullptr;
  return &objmod.grps[grpidx - 1];
}

const char* seg_name(unsigned segidx) {
  seg_rec* s = seg_at(segidx);
  return s ? name_text(s->nameidx) : "";
}

const char* grp_name(unsigned grpidx) {
  grp_rec* g = grp_at(grpidx);
  return g ? name_text(g->nameidx) : "";
}

ext_rec* ext_at(unsigned n) {
  if (n == 0) return nullptr;
  if (objmod.ext_by_index)
    return n <= static_cast<unsigned>(objmod.extmax) ? objmod.ext_by_index[n - 1] : nullptr;
  // Until the index exists the list is walked: n = 3 steps twice, and a list that ends sooner
  // gives null.
  list_node* node = objmod.externs;
  while (node && --n) node = node->next;
  return node ? static_cast<ext_rec*>(node->data) : nullptr;
}

namespace {
void index_externals() {
  int n = list_count(objmod.externs);
  objmod.extmax = n;
  if (n == 0) return;
  objmod.ext_by_index = static_cast<ext_rec**>(mem_alloc(sizeof(ext_rec*) * n));
  int i = 0;
  for (list_node* p = objmod.externs; p; p = p->next)
    objmod.ext_by_index[i++] = static_cast<ext_rec*>(p->data);
}

// A counting sort by segment, with slot 0 for absolute symbols. Counts go one place up so that the
// running sum turns them into starts: publics in segments 1, 1 and 2 give 0,0,2,1, then 0,0,2,3,
// so segment 1 owns entries 0 and 1.
void index_publics() {
  std::uint32_t segs = static_cast<std::uint32_t>(objmod.segmenttop) + 1;
  objmod.pub_start = static_cast<std::uint32_t*>(mem_alloc_zero(sizeof(std::uint32_t) * (segs + 1)));
  std::uint32_t n = 0;
  for (list_node* p = objmod.publics; p; p = p->next) {
    auto* r = static_cast<pub_rec*>(p->data);
    if (r->segidx < segs) ++objmod.pub_start[r->segidx + 1];
    ++n;
  }
  for (std::uint32_t s = 1; s <= segs; ++s) objmod.pub_start[s] += objmod.pub_start[s - 1];
  // pub_start stays allocated and all zero, which makes each segment's range empty.
  if (n == 0) return;
  objmod.pub_sorted = static_cast<pub_rec**>(mem_alloc(sizeof(pub_rec*) * n));
  // Place by segment, then order each segment by offset and list order.
  std::uint32_t* fill = static_cast<std::uint32_t*>(mem_alloc(sizeof(std::uint32_t) * segs));
  // fill holds the next free slot of each segment; pub_start must not move, as it bounds the
  // ranges.
  std::memcpy(fill, objmod.pub_start, sizeof(std::uint32_t) * segs);
  for (list_node* p = objmod.publics; p; p = p->next) {
    auto* r = static_cast<pub_rec*>(p->data);
    if (r->segidx < segs) objmod.pub_sorted[fill[r->segidx]++] = r;
  }
  mem_release(fill);
  for (std::uint32_t s = 0; s < segs; ++s)
    std::sort(objmod.pub_sorted + objmod.pub_start[s], objmod.pub_sorted + objmod.pub_start[s + 1],
              [](const pub_rec* a, const pub_rec* b) {
                return a->offset != b->offset ? a->offset < b->offset : a->order < b->order;
              });
}

void index_lines() {
  if (objmod.linetop == 0) return;
  auto* sorted = static_cast<line_rec*>(mem_alloc(sizeof(line_rec) * objmod.linetop));
  std::memcpy(sorted, objmod.lines, sizeof(line_rec) * objmod.linetop);
  std::sort(sorted, sorted + objmod.linetop, [](const line_rec& a, const line_rec& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.line > b.line;
  });
  int u = 0;
  for (int i = 0; i < objmod.linetop; ++i)
    if (u == 0 || sorted[u - 1].offset != sorted[i].offset) sorted[u++] = sorted[i];
  objmod.line_sorted = sorted;
  objmod.line_unique = u;
}

void release_named(void* p) {
  // pub_rec and ext_rec both begin with their name.
  mem_release(*static_cast<char**>(p));
  mem_release(p);
}
}  // namespace

// Call it once per run, since a second call would overwrite the arrays without freeing them.
void objmod_index() {
  for (int i = 0; i < objmod.segmenttop; ++i) image_build(&objmod.segs[i]);
  index_externals();
  index_fixups();
  index_publics();
  index_lines();
}

void objmod_release() {
  objmod_t& m = objmod;
  mem_release(m.ext_by_index);
  release_fixup_index();
  mem_release(m.pub_sorted);
  mem_release(m.pub_start);
  mem_release(m.line_sorted);
  mem_release(m.rec);  // null after the read phase; a later pass over the records may hold one
  m.ext_by_index = nullptr;
  m.pub_sorted = nullptr;
  m.pub_start = nullptr;
  m.line_sorted = nullptr;
  m.rec = nullptr;

  for (int i = 0; i < m.nametop; ++i) mem_release(m.names[i]);
  mem_release(m.names);
  // Members are segment numbers stored in the pointers, not allocations, so there is nothing to
  // free behind them.
  for (int i = 0; i < m.grouptop; ++i) list_release(&m.grps[i].members, nullptr);
  mem_release(m.grps);
  list_release(&m.publics, release_named);
  list_release(&m.externs, release_named);
  list_release(&m.fixups, mem_release);
  list_close();
  for (int i = 0; i < m.segmenttop; ++i) {
    vec_delete(m.segs[i].codeaddr);
    vec_delete(m.segs[i].datalabel);
    image_release(&m.segs[i]);
  }
  vec_close();
  mem_release(m.segs);
  mem_release(m.lines);
  mem_release(m.objname);
  mem_release(m.srcname);
  mem_release(m.srctext);
  m.srctext = nullptr;
  m.srcopen = false;
  m.names = nullptr;
  m.grps = nullptr;
  m.segs = nullptr;
  m.lines = nullptr;
  m.objname = m.srcname = nullptr;
  m.nametop = m.grouptop = m.segmenttop = m.linetop = 0;
}
