/*
 * Keeps singly linked lists whose nodes come from a shared free chain or, when that is empty, from
 * the allocator. list_remove puts nodes on the chain for reuse, while list_release returns them to
 * the allocator. nlist counts both linked and chained nodes, so the check in list_close holds only
 * once every list has been released.
 */
#include "unweave/list.h"

#include "tk/check.h"
#include "tk/mem.h"

namespace {
constexpr const char* kModule = "list";

bool started = false;
std::int32_t nlist = 0;
list_node* free_chain = nullptr;

list_node* fresh(void* data) {
  list_node* n = list_node_get();
  if (!n) return nullptr;
  n->next = nullptr;
  n->count = 1;
  n->data = data;
  return n;
}
}  // namespace

void list_open() {
  if (started) return;
  nlist = 0;
  free_chain = nullptr;
  started = true;
}

void list_close() {
  if (!started) return;
  while (free_chain) {
    list_node* n = free_chain;
    free_chain = n->next;
    mem_release(n);
    --nlist;
  }
  started = false;
  TK_CHECK(nlist == 0, "nlist == 0");
}

void list_abandon() {
  started = false;
  nlist = 0;
  free_chain = nullptr;
}

std::int32_t list_nodes_live() { return nlist; }

list_node* list_node_get() {
  if (free_chain) {
    list_node* n = free_chain;
    free_chain = n->next;
    return n;
  }
  ++nlist;
  return static_cast<list_node*>(mem_alloc(sizeof(list_node)));
}

list_node* list_append(list* l, void* data) {
  // Walking the links rather than the nodes lets an empty list take the same path.
  list_node** at = l;
  while (*at) at = &(*at)->next;
  list_node* n = fresh(data);
  if (n) *at = n;
  return n;
}

list_node* list_prepend(list* l, void* data) {
  list_node* n = fresh(data);
  if (!n) return nullptr;
  n->next = *l;
  *l = n;
  return n;
}

list_node* list_push_back(list* l, list_node** tail, void* data) {
  list_node* n = fresh(data);
  if (!n) return nullptr;
  if (*tail)
    (*tail)->next = n;
  else
    *l = n;
  *tail = n;
  return n;
}

// With counts 1, 2, 1 the first node is freed, the second drops to 1 and the third is untouched,
// as it still belongs to the other holder.
void list_release(list* l, void (*fn)(void*)) {
  list_node* n = *l;
  *l = nullptr;
  while (n && --n->count == 0) {
    list_node* next = n->next;
    if (fn) fn(n->data);
    mem_release(n);
    --nlist;
    n = next;
  }
}

void* list_remove(list* l, void* data) {
  for (list_node** at = l; *at; at = &(*at)->next) {
    list_node* n = *at;
    if (n->data != data) continue;
    // A node still shared loses one reference but stays linked, and its data is returned all the
    // same.
    if (--n->count == 0) {
      *at = n->next;
      n->next = free_chain;
      free_chain = n;
    }
    return data;
  }
  return nullptr;
}

int list_count(list l) {
  int n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

// In a list of three, n = 3 gives null and n = 4 fails the check.
list_node* list_at(list l, int n) {
  while (n-- > 0) {
    TK_CHECK(l, "list");
    l = l->next;
  }
  return l;
}

list_node* list_tail(list l) {
  if (!l) return nullptr;
  while (l->next) l = l->next;
  return l;
}

// A null node yields the last node; one not in the list fails the check.
list_node* list_before(list_node* start, list_node* node) {
  if (!start || start == node) return nullptr;
  while (start->next != node) {
    start = start->next;
    TK_CHECK(start, "start");
  }
  return start;
}

list list_clone(list l) {
  list out = nullptr;
  list_node* tail = nullptr;
  for (; l; l = l->next) list_push_back(&out, &tail, l->data);
  return out;
}

// Reaching a common node ends the walk early, since the rest is then the same.
int list_same(list l1, list l2) {
  while (l1 && l2 && l1 != l2 && l1->data == l2->data) {
    l1 = l1->next;
    l2 = l2->next;
  }
  return l1 == l2;
}

// The first nonzero result of fn decides; otherwise the shorter list sorts first.
int list_compare(list l1, list l2, int (*fn)(void*, void*)) {
  for (; l1; l1 = l1->next, l2 = l2->next) {
    if (!l2) return 1;
    if (int r = fn(l1->data, l2->data)) return r;
  }
  return l2 ? -1 : 0;
}

list_node* list_find(list l, void* data) {
  for (; l; l = l->next)
    if (l->data == data) return l;
  return nullptr;
}
