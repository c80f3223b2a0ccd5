// Singly linked lists of untyped data, with node recycling and reference
// counts. A list is the pointer to its first node; null is the empty list.
// Functions that change a list take the address of the variable holding it.
#pragma once

#include <cstdint>

struct list_node {
  list_node* next;     // following node, null at the end
  std::uint16_t count; // references to this node; 1 when created
  void* data;          // the datum (may be a small integer)
};
using list = list_node*;

void list_open();   // first call zeroes the node count
void list_close();  // frees the free chain; checks "nlist == 0"
// Forgets every node after a trapped run whose memory was freed wholesale.
void list_abandon();

list_node* list_node_get();  // from the free chain, or newly allocated (count raised first)
std::int32_t list_nodes_live();  // nlist: nodes had from the allocator and not returned

list_node* list_append(list* l, void* data);   // null when no node could be had
list_node* list_prepend(list* l, void* data);
// Appends after *tail, the last node of *l (null when *l is empty), and moves
// *tail on: the same list as list_append builds, without walking it.
list_node* list_push_back(list* l, list_node** tail, void* data);
void list_release(list* l, void (*fn)(void*));  // stops at a node still shared
void* list_remove(list* l, void* data);         // data when found, else null
int list_count(list l);
list_node* list_at(list l, int n);   // n = 0 is the head; checks "list" per step
list_node* list_tail(list l);
list_node* list_before(list_node* start, list_node* node);
list list_clone(list l);
int list_same(list l1, list l2);
int list_compare(list l1, list l2, int (*fn)(void*, void*));
list_node* list_find(list l, void* data);
