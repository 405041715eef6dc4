// Tank records of a profile and the built-in treatment-plant elements. A
// tank-like node object keeps its dimensions in a `mat_osadnik` record of
// its profile, bound by the node's id; the elements of a household
// treatment plant (codes "epurbloc", "sl-sg", "sl-fe" in the object text)
// take theirs from the built-in table here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"

// Removes the tank record `index` of the profile, or with -1 the record of
// the node; nothing when there is none. The records behind it move forward.
void usun_osadnik(uint16_t profile, int node, int index);
// Whether a save keeps the tank record with its profile: not when its node
// now carries an object that is not tank-like (the record stays in the
// project, so that an undo of the object's change finds its sizes again);
// a record bound to an id that no node has is kept.
bool tank_record_in_use(const odcinek& p, const mat_osadnik& tank);

// Whether the object text contains a treatment-plant code ("epurbloc",
// "sl-fe" or "sl-sg", ASCII case ignored).
bool has_treatment_code(const std::string& object);
// Whether the segment after the node is a tank's run, not a pipe: the
// node's object is a treatment-plant tank, separator or filter bed, or is
// tank-like. The sheet draws the tank there and no pipe, and the bill
// bills the tank; the segment's slope is the tank's fall from its inlet to
// its outlet, not a pipe's.
bool tank_run(const wezel& w);
// The pipe level where the water enters the tank of the segment after the
// node: the higher of the node's outflow level and the next node's inflow
// level (a tank falls from its inlet to its outlet; after a reversal the
// inlet is the next node's).
double tank_inlet_level(const odcinek& p, std::size_t node);
// The sizes of the tank whose run begins at the node: the record the
// profile keeps for a tank-like object, else the built-in element its
// treatment code names. False when it has neither (a tank the library gave
// no element for keeps a record without sizes: true, and 0 sizes).
bool tank_sizes_of(const odcinek& p, std::size_t node, mat_osadnik& out);
// Fills the record with the element the lower-cased object text names (the
// table is keyed by the trimmed text); true when the table holds it. The
// record is blank afterwards when it does not.
bool osadnik_dane2(mat_osadnik& record, const std::string& lowered_text);
// The element names the table knows, in table order.
std::vector<std::string> treatment_element_names();
// The message for an object text that names no element of the table: the
// text and the names the table knows.
std::string unknown_treatment_element_message(const std::string& text);

// The object file that a path names: the path itself when that file
// exists, else a file of the same folder whose name differs from it only in
// letter case (object files come from systems that ignore case); empty when
// there is neither. Either separator may divide the path.
std::string find_object_file(const std::string& path);
