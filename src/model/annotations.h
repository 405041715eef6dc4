// The annotations of a profile (casing pipes, terrain descriptions,
// cross-section marks, plot-boundary marks, additional ordinates and
// crossings) without their windows: a clean entry of each kind and the test
// that drops an empty one, the refresh that drops the empty entries and
// anchors the others to their nodes again, the label a node has in the
// editors, and the description templates expanded for one entry, which the
// drawing and the document templates print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/profiles.h"
#include "model/records.h"

// The nodes of a profile found by id: the index of the first node of each
// id, -1 for an id no node has.
class node_ids {
public:
    explicit node_ids(const odcinek& p);
    int find(uint16_t id) const { return id < index_.size() ? index_[id] : -1; }

private:
    std::vector<int32_t> index_;
};

// A node as the annotation editors name it: its name without its first "*",
// or "nr " and its position counted from 1 when the name is empty or is a
// single "*".
std::string node_label(const odcinek& p, int node);
// The label of the node of an id; empty for 0 or an id no node has.
std::string node_label_of_id(const odcinek& p, uint16_t id);

// A new entry of each kind: texts empty, numbers 0, not attached; a
// cross-section without ground water, a boundary mark and a crossing at
// 90 degrees, an ordinate on no line (111).
void czysty_wpis(oslonowa& e);
void czysty_wpis(teren_opis& e);
void czysty_wpis(przekroj& e);
void czysty_wpis(granica_opis& e);
void czysty_wpis(rzedne_npm& e);
void czysty_wpis(kolizja& e);

// Whether the refresh drops the entry: a casing pipe without diameter,
// length, distance and texts; a terrain description without length,
// distance and texts (hatching included); a cross-section without name
// and distance; a boundary mark without texts and distance; an ordinate
// whose two sides are the empty value, without description and distance; a
// crossing without medium, description,
// diameters, height, ordinate and distance that is given no node and no
// link (the refresh also drops one whose node is gone). But for the
// crossing, the node, and what else the entry holds, play no part.
bool pusty_wpis(const oslonowa& e);
bool pusty_wpis(const teren_opis& e);
bool pusty_wpis(const przekroj& e);
bool pusty_wpis(const granica_opis& e);
bool pusty_wpis(const rzedne_npm& e);
bool pusty_wpis(const kolizja& e);

// The refresh of one kind of a profile's annotations: with `purge` the empty
// entries go (from the last to the first), then every entry anchored to a
// node takes the node's chainage as its copy (an ordinate also the node's
// position). A casing pipe, terrain description, boundary mark or ordinate
// whose node is gone is detached (node id 0); a cross-section or crossing
// keeps its id. Dropping empty entries does not mark the project modified.
void odswiez_adnotacje(annotation_kind kind, uint16_t profile, bool purge);

// The casing pipes about a profile's pipe, each anchored to a node: from
// its chainage copy plus its distance over its length (either way), ends
// included; one bound to no node covers nothing. The widest at a chainage
// (its diameter, mm; 0 for none); the widest that covers a stretch of the
// segment beginning at node k (0 for none and for the last node); and the
// chainages strictly between `from` and `to` where one begins or ends,
// ascending. The trench is dug for the widest casing wherever one lies.
double casing_diameter_at(const odcinek& p, double chainage);
double casing_diameter_in_segment(const odcinek& p, std::size_t k);
std::vector<double> casing_ends_within(const odcinek& p, double from, double to);
// The widest casing pipe on one side of a chainage: side 1 the one that
// covers the stretch just before it (one ending there included), side 2
// just after it (one starting there included); 0 for none.
double casing_diameter_beside(const odcinek& p, double chainage, int side);

// How far under the carrier's invert the pipe's outside reaches where the
// trench is dug for it (m): the outer pipe of a pipe in a pipe (the
// diameter pair of its segment's node, the carrier the smaller) or a casing
// pipe of the diameter given (mm, 0 for none), whichever is the wider, each
// centred on the carrier. The trench's bottom lies that far and the bedding
// under the invert, the sidefill's top the bedding over the outside's top.
double outside_below_invert(const value_pair& diameters, double casing);

// "@d" diameter, "@l" absolute length, "@m" material, "@t" kind of casing
// pipe `entry` of the profile; each code's first occurrence.
void oslonowe_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
// "@l" length, "@s" abbreviation of terrain description `entry`.
void teren_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
// "@r" the first side of additional ordinate `entry`, two decimals.
void rzedne_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
// The crossing editor's codes for crossing `entry` ("@m", the "@p" family
// of the profile's pipe at the crossing, "@l", "@k", "@d", "@o", "@w", the
// "@r" family, "@t", "@h", the "@z" family); `ordinate_mode` is the
// crossing editor's ordinate mode (0 the crossing's bottom, 1 its axis),
// which "@r" and "@z" follow. A family whose level is missing (the pipe or
// the terrain outside its line) stays in the text.
void kolizje_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, int ordinate_mode,
                            std::string& out);
