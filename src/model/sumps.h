// Project sumps: a sump that several profiles meet in is one record of the
// project. Its bottom, inlet lists, drop pipe, height and fittings count are
// computed from every node it serves and never stored. Beside it: the link
// lists that bind sumps to nodes, the questions about a node's sump height,
// drop and cascade, and the object size written after "@" in a node text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "model/records.h"
#include "platform/named_bytes.h"

// Ends every link of a link list.
inline constexpr char link_end = list_separator;
// The bottom of a sump not computed in this pass (also: not connected).
inline constexpr int32_t bottom_not_computed = 5000000;

// The link text of a node: its profile's id, "|" and its node id.
std::string link_text(uint16_t profile, int node);
// Whether `f` holds for one of the links of a list, read in place: the
// items between 0x1E, the last one without its 0x1E too; an empty item is
// no link. The links are given in order until `f` holds.
template <class F>
bool any_link(std::string_view list, F&& f) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(link_end, start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start && f(list.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}
// The links of a list, split at 0x1E; a last link without its 0x1E counts
// (the node chooser writes one so); empty items are skipped.
std::vector<std::string> split_links(std::string_view list);
// Whether the list holds the link as a whole link ("1|2" is not in "11|23").
bool has_link(std::string_view list, std::string_view link);
// The links joined again, each followed by 0x1E.
std::string join_links(const std::vector<std::string>& links);
// The codes of a fittings text, each followed by ";" ("r;zas;z;" holds 3),
// at most 255.
uint8_t count_fittings(const std::string& text);

// Recomputes the sump at a node. With `sump` -1 the node's own sump;
// otherwise that sump, at the given node when it serves it, else at the
// first node of an included profile that it serves. Returns the sump index,
// -1 when there is none.
int odswiez_studzienke(int profile, int node, int sump, bool reset);
// The computed part of a sump record not (or not yet) in the project's list,
// as the recomputation makes it: at the given node when the record's links
// name it or name no node of a drawn profile, else at the first node of a
// drawn profile they name. False, the record unchanged, for no such node.
bool sump_results_at(mat_studzienka& sump, int profile, int node);
// The nodes of the profiles that take part, by name (in profile and node
// order), for a run that recomputes many sumps: a named sump's inlets are
// then found without a pass over the project for each. Built at its first
// use, ordered by a hash of the name (no comparison of the texts), eight
// bytes a node; nothing may rename, add or remove nodes while it is in use.
class sump_node_index {
public:
    struct entry {
        std::string_view name;
        std::size_t profile;
        std::size_t node;
    };
    // Valid until the next call.
    std::span<const entry> nodes_named(std::string_view name);

private:
    bool built_ = false;
    // Each profile that takes part with the place of its first node: the
    // nodes of those profiles are numbered in profile and node order.
    std::vector<std::pair<uint32_t, std::size_t>> first_place_;
    // Each named node's place below 32 bits of its name's hash, in order.
    std::vector<uint64_t> by_hash_;
    // Where in by_hash_ the hashes of each value of their top 16 bits start
    // (and, one place on, end).
    std::vector<uint32_t> bucket_starts_;
    std::vector<entry> found_;
};
// As above, the inlets of a named sump found through the index.
int odswiez_studzienke(int profile, int node, int sump, bool reset, sump_node_index* index);
// Every project sump computed afresh from the nodes it serves as they stand
// now (its bottom, inlet lists, drop pipe and height): all reset, then the
// sump of each "sump" node of every profile of two nodes or more, in
// profile and node order, a named sump's inlets found through one index of
// the nodes by name. The profiles' own values are taken as last
// recalculated. The sump list, the statistics and the network files take
// their sumps so.
void recompute_project_sumps();
// A node a sump serves whose pipe runs below the sump's bottom: the body
// stands on nothing there (a fixed bottom ordinate, a fixed-height body hung
// from the terrain). `invert` is the lowest invert of the node's pipes.
struct sump_above_pipe {
    uint16_t profile = 0;
    int node = 0;
    double bottom = 0;  // metres
    double invert = 0;  // metres
};
// Every such node of the sumps computed in this pass, in the order of the
// sump list and of each sump's inlets, each node once.
std::vector<sump_above_pipe> sumps_above_pipes();
// The drop pipes a computed sump needs at one of the nodes it serves: for
// each pipe that enters the sump at its lower end (the segment before the
// node falling towards it, the node's own segment rising away from it; a
// level one where the profile flows into the node) higher over the bottom
// than the drop threshold, in a sump of a kind that takes a drop pipe, or
// above the bottom at all where the sump's drop is ticked: the diameter
// (mm) of the pipe that drops into it, negative for the pipe before the
// node, positive for the node's own segment. The sump's own drop diameter
// replaces the pipe's. A node between two pipes that both fall into it may
// need two; the one before the node comes first.
std::vector<int16_t> sump_drop_sizes(const mat_studzienka& sump, uint16_t profile, int node);
// The first of them; 0 for none.
int16_t sump_drop_size(const mat_studzienka& sump, uint16_t profile, int node);
// Whether a node's sump of the kind letter `kind` is a pump station: one of
// kind "p", or any but a water-meter one (the object "wodomierzowa" or kind
// "w") whose pipe leaves it higher than the pipe that reaches it, in the
// profile's flow direction, however the table is ordered and the slopes
// are signed. The bill of materials marks pump stations by it, and the
// network files write a pump where it marked one.
bool pump_station(const odcinek& profile, const wezel& w, char kind);
// Whether the drop threshold gives a sump of the kind (its kind letter) a
// drop pipe: a pump station's wet well takes its inflow falling free.
bool sump_kind_takes_drop(char kind);
// The nodes (profile and node index) of a computed sump's inlet list, in its
// order, each once; links that name nothing left out.
std::vector<std::pair<uint16_t, int>> sump_inlet_nodes(const mat_studzienka& sump);
// The pipe ordinates (metres) of the pipes that flow into a computed sump,
// by its inlet list: a pipe falling towards the node, or a level one whose
// profile flows towards it; the pipe that leaves the sump is none of them.
std::vector<double> sump_inflow_ordinates(const mat_studzienka& sump);
// The project sump a node without an object of its own serves by its name
// alone: the sump a node of the same name bears (a branch whose end node
// bears only the shared manhole's name). -1 for a node with an object or
// without a name, and where no node of its name bears a sump.
int sump_by_name_alone(uint16_t profile, int node);
// Resets the computed fields of one sump (all sumps).
void zeruj_studzienke(int sump);
void zeruj_studzienki();
// Clears the sump's node name and links and resets it; an index past the
// list does nothing. Each edit of the sump list is a project_edit of its own
// or joins the caller's.
void odlacz_studzienke(int sump);
// Deletes the node's sump (`sump` -1) or the given one, asking first unless
// forced when any node is connected to it; true when deleted.
bool usun_studzienke(int profile, int node, bool force, int sump);
// Height of the sump at a node, in metres, at least 0.
double wys_studz(uint16_t profile, int node);
// The drop from the pipe down to a sump bottom given in millimetres: pipe
// diameter (mm), drop (m) and a third value left 0; all 0 for a node whose
// object is not "sump".
void przepad(uint16_t profile, int node, int32_t bottom, std::array<double, 3>& out);
// Whether the incoming and the outgoing pipe ordinates at the node differ
// at four decimals, both taken at the profile's pipe-ordinate reference.
bool jest_kaskada(uint16_t profile, int node);
// Clears a material add-on record; its hide flag stays.
void czysc_Mat_adds(mat_adds& adds);

// The size written after "@" in a node text on side "s1" or "s2", with the
// built-in sizes of some object kinds when none is written (a chamber 0.2 m
// across, a treatment plant's box typed by its code 0.425 m).
double wyc_kol(const std::string& text, const std::string& kind, const std::string& side);
