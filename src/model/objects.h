// Node object kinds: the object keys, their classes, their display names
// (the captions of the main window's insert-object menu), the treatment-plant
// codes and the queries over object texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct wezel;
struct node_place;

// One item of the insert-object menu "Wstaw &obiekt", in menu order. The
// menu of the main window is built from this table; the look-ups below read
// the items' captions (which the language may replace) through the view.
struct object_menu_item {
    const char* name;     // "mi_Sump"
    const char* caption;  // built-in caption
    const char* key;      // object key it puts on a node; "" none
    const char* parent;   // "" for the menu itself, or the submenu's name
    bool visible;
    bool pick_list;    // an entry of the object pick list (help context 1)
    bool puts_object;  // its click puts the object on the current node
};
const std::vector<object_menu_item>& object_menu_items();
// The item of that name; nullptr when none.
const object_menu_item* object_menu_item_named(const std::string& name);
// The caption of a menu item (the window's, which the language may have replaced).
std::string object_caption(const std::string& item_name);

// Whether the ASCII-lower-cased text is a key of the class ("osadnikopodobne",
// "studzienki", "budynkopodobne", "inne", "armatura", "vars", "all").
bool jest_obiekt2(std::string_view object, std::string_view class_name);
// The display name of an object key, lower-cased; with `grouped` the
// fittings and other objects give their group's name.
void obiekt2nazwa(const std::string& key, bool grouped, std::string& out);
std::string obiekt2nazwa(const std::string& key, bool grouped);
// The key of a display name; a name without an entry comes back unchanged.
void nazwa2obiekt(const std::string& name, std::string& out);
std::string nazwa2obiekt(const std::string& name);
// The name of an object's kind as a document gives it: the caption of its
// item of the insert menu in the language file in use (the built-in one
// while the program speaks its own language, as the estimate's keys are
// made), the key itself for a kind without an item.
std::string object_kind_title(const std::string& key);
// The object key of an object text read from a project file. A node's
// kind is its key, whatever the language; the English insert menu once
// stored its gate valve under the item's caption, "gate valve", which
// comes back as the gate valve's key. Any other text stays as stored.
std::string stored_object_key(std::string_view text);
// The code of a treatment-plant element's short name; other names leave
// `out` as it was.
void treatment_block_name(const std::string& short_name, std::string& out);
std::string treatment_block_name(const std::string& short_name);
// Index of the first node whose object text contains the text (ASCII case
// ignored); 0 when none.
uint16_t obiekt_szuk(const std::string& text, uint16_t profile);
// Index of the node's tank record or project sump, -1 when none; also
// stored in the node's object index.
int znajdz_obiekt(uint16_t profile, int node);
// Where an object put on node `node` of profile `profile` stands: that
// node and, where it has a name, the nodes of that name in the other
// profiles included in the drawing (a manhole serves them all); in the
// profiles' order, so that the same nodes come in the same order whichever
// profile the object was put on from.
std::vector<node_place> object_places(uint16_t profile, int node);
// Gives node `to` its own copy of the object node `from` of the same
// profile has, once the object key was copied: a copy of the source's
// project sump, which serves the target alone (a target that shares its
// name with another node shares that node's manhole and keeps it), a copy
// of its tank record bound to the target, and its object variables. What
// the target had of its own (its sump, its tank record) takes the copy's
// values.
void copy_node_object(uint16_t profile, int from, int to);
// Whether the segment beginning at the node is a drainage run of the
// treatment plant.
bool czy_jest_drenaz(uint16_t profile, int node);
// The width of the pipe trench of the segment beginning at the node, as
// every quantity counts it: the mean of its top and bottom widths.
double trench_mean_width(const wezel& w);
// The width of the drain trenches of the drainage run beginning at the
// node: the node's mean trench width, 0.5 m at least. Every quantity of
// the field (excavation, gravel, sand, soil exchanged, areas) takes it.
double drain_trench_width(const wezel& w);
// The number of end sumps of the treatment plant: the rows among the first
// "tb_DrainageTrenchAmount" rows of the end-sump grid marked green.
uint8_t ile_koncowych_studz();
