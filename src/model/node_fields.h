// The fields of a node one by one, as the undo of a command sees them: the
// fields two states of a node differ in, and the exchange of chosen fields
// between the node and a kept copy. Every field of a node is here but what
// the drawings and the bill of materials leave at it (`drawn`, `volumes`,
// `marks`, `draw_factor`, `draw_x`), which the next drawing or bill makes
// again; and the id, which names the node.
#pragma once

#include <cstdint>

#include "model/records.h"

// A set of node fields, one bit each.
using node_field_set = uint64_t;

// The fields in which `a` and `b` differ (a real compared by its bits).
node_field_set differing_node_fields(const wezel& a, const wezel& b);
// Exchanges the fields of the set between the node and the copy.
void exchange_node_fields(wezel& node, wezel& copy, node_field_set fields);
// Copies the fields of the set from `from` into `to`.
void copy_node_fields(wezel& to, const wezel& from, node_field_set fields);
