// The records of a project: profiles, nodes, line points, the attachments of
// a profile, the material and object records and the project record. All
// are plain values: copying a record copies its texts and arrays deeply.
// Fields stand in the order the project keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/sump_list.h"
#include "platform/bulk_memory.h"
#include "platform/types.h"

// A node quantity that may differ on the two sides of a node: "s1" the
// incoming side, "s2" the outgoing side.
struct value_pair {
    double s1 = 0;
    double s2 = 0;
    value_pair() = default;
    value_pair(double a, double b) : s1(a), s2(b) {}
    explicit value_pair(double v) : s1(v), s2(v) {}
    bool operator==(const value_pair&) const = default;
};

// One point of a prepared line (existing terrain, design terrain, line 1,
// line 2) or of the working line.
struct teren {
    double reserved = 0;
    double chainage = 0;
    value_pair entered;
    value_pair used;
    value_pair gap;
    uint8_t is_node = 0;
    std::string text;
    int32_t index = 0;
};

// A prepared line's points; a project's first recalculation makes them in a
// bulk scope (platform/bulk_memory.h).
using line_points = bulk_vector<teren>;

// --- attachments of a profile -----------------------------------------------
// Each is placed by a node id (0 = not attached), a copy of that node's
// chainage and a distance from the node; `row_map` is the annotation
// editor's working row map and is never stored.

// An additional ordinate on one of the profile's lines.
struct rzedne_npm {
    value_pair ordinate;
    std::string description;
    uint8_t line_code = 0;  // 0 existing terrain, 3 line 1, 4 line 2, 8 design terrain
    uint16_t node_id = 0;
    uint16_t row_map = 0;
    uint16_t node_index = 0;
    double chainage = 0;
    double distance = 0;
    bool operator==(const rzedne_npm&) const = default;
};

// A terrain-description range.
struct teren_opis {
    std::string abbreviation;
    std::string description;
    std::string hatching;  // "grunt", or "brak" for none
    uint16_t node_id = 0;
    uint16_t row_map = 0;
    double length = 0;
    double chainage = 0;
    double distance = 0;
    double drawn_x_from = 0;
    double drawn_x_to = 0;
    bool operator==(const teren_opis&) const = default;
};

// A plot-boundary mark.
struct granica_opis {
    std::string left_text;
    std::string right_text;
    uint16_t node_id = 0;
    uint16_t row_map = 0;
    double chainage = 0;
    double distance = 0;
    double angle = 90;
    bool automatic = false;
    bool operator==(const granica_opis&) const = default;
};

// A casing pipe.
struct oslonowa {
    std::string material;
    std::string description;
    std::string kind;
    uint16_t node_id = 0;
    uint16_t row_map = 0;
    double length = 0;  // negative: towards lower chainages
    double diameter = 0;
    double chainage = 0;
    double distance = 0;
    bool operator==(const oslonowa&) const = default;
};

// A crossing with another utility.
struct kolizja {
    std::string medium;
    std::string description;
    std::string node_label;  // built, not stored
    uint16_t node_id = 0;
    uint16_t row_map = 0;
    uint16_t twin_profile_id = 0;
    uint16_t twin_node_id = 0;
    double ordinate = 0;
    double diameter = 0;
    double diameter2 = 0;
    double height = 0;
    double chainage = 0;
    double distance = 0;
    double twin_distance = 0;
    double pipe_ordinate = 0;
    double depth = 0;
    double clearance = 0;  // the signed gap to the pipe: negative where the bodies overlap
    double angle = 90;
    // The clearance this crossing must keep from the pipe; negative: the
    // settings' default.
    double own_clearance = -1;
    bool projected = false;
    bool to_remove = false;
    bool constant_depth = false;
    bool automatic = false;
    // Given by its depth alone where the terrain over it was not known yet:
    // the depth stays until its ordinate can follow from it.
    bool awaiting_terrain = false;
    bool below = false;  // passes below the pipe (derived with the clearance)
    bool operator==(const kolizja&) const = default;
};

// A cross-section mark with its soil layers (each list item followed by the
// byte 0x1E).
struct przekroj {
    std::vector<std::string> layer_name_list;
    std::vector<std::string> layer_abbreviation_list;
    std::vector<std::string> layer_thickness_list;
    std::string name;
    std::string layer_names;
    std::string layer_abbreviations;
    std::string layer_thicknesses;
    uint16_t node_id = 0;
    uint16_t row_map = 0;
    double chainage = 0;
    double distance = 0;
    double ground_water = -111.0;  // -111.0 = none
    bool operator==(const przekroj&) const = default;
};

// --- material and object records --------------------------------------------

struct mat_main {
    std::string name;
    int32_t id = 0;
    int32_t unit = 0;  // unit code
    double quantity = 0;
    double quantity2 = 0;  // second amount

    bool operator==(const mat_main&) const = default;
};

struct mat_adds {
    std::string description;
    std::string producer;
    std::string type;
    std::string index;      // catalogue index
    std::string node_name;  // the node the object was put on
    std::string material;
    std::string date;
    uint16_t node_id = 0;
    bool hide = false;
    TColor color = clWhite;
    uint8_t cad_color = 0;

    bool operator==(const mat_adds&) const = default;
};

// One line of a bill of materials.
// Commercial bars a pipe line of the bill is bought in: the bar's length
// in millimetres and how many.
struct bar_tally {
    int64_t length = 0;
    int64_t count = 0;
    bool operator==(const bar_tally&) const = default;
};

struct mat_stat {
    mat_main main;
    mat_adds adds;
    // The bars of a pipe series a pipe line is bought in, by length: those
    // a line of bars counts (its quantity their count), or those of a pipe
    // taken whole, by the metre (its quantity their metres); none for any
    // other line.
    std::vector<bar_tally> bars;
};

// A pipe series (object kind "pipe"); the id of `main` is the series id.
// The four lists run parallel, one row per size.
struct mat_rura_typosz {
    mat_main main;
    mat_adds adds;
    std::vector<std::string> thickness;
    std::vector<std::string> indexes;
    std::vector<std::string> length;
    std::vector<std::string> diameter;  // whole millimetres, or two joined by "/"
    std::string pipe_class;             // "class"
    std::string sdr;
    std::string sn;
    std::string pn;
    std::string roughness;
    std::string medium;
    std::string mop;

    bool operator==(const mat_rura_typosz&) const = default;
};

// A sump of the project list. Sizes in whole millimetres.
struct mat_studzienka {
    mat_main main;
    mat_adds adds;  // node name = the node it serves
    bool anchor2ground = false;
    bool without_bottom = false;
    bool drop = false;
    int8_t max_extension_count = 0;  // negative: the body is always "height_all" high
    uint16_t height_all = 0;
    uint16_t diameter = 200;
    uint16_t cover_diameter = 0;
    uint16_t cover_height = 0;
    uint16_t cone_height = 0;
    uint16_t thickness = 0;
    uint16_t bottom_thickness = 0;
    uint16_t filter_diameter = 0;
    uint16_t filter_top_to_pipe_bottom_distance = 0;
    uint16_t drop_diameter = 0;
    int16_t drop_corr_y = 0;
    int16_t height_bottom2inlet = 0;
    int16_t cover_distance_from_border = 0;
    int16_t extension_height = 0;
    int16_t height_above_terrain = 0;
    int16_t drop_size = 0;      // computed drop-pipe diameter
    int16_t fittings_lift = 0;  // how far the fittings row stands above the pipe axis, mm
    int32_t height_ordinate = 0;
    int32_t bottom = 5000000;  // computed bottom ordinate; 5000000 = not connected
    std::string connections;   // "inlets": the links of the nodes it serves, each followed by 0x1E
    std::string inlet_nodes;   // computed inlet list
    std::string inlet_diameters;
    std::string inlet_angles;
    std::string inlet_ordinates;
    std::string fittings;
    std::string extra_inlet;
    char kind = '0';
    // Computed with the bottom, never stored.
    uint16_t total_height = 0;     // height of the body to draw and count
    uint8_t fittings_count = 0;    // items of the fittings text
    uint16_t extension_count = 0;  // extension rings of the last profile-sheet drawing
    bool volume_pending = false;   // not yet counted by the earthwork volumes of this pass
    bool drawing_pending = false;  // not yet drawn in this pass

    bool operator==(const mat_studzienka&) const = default;
};

// One of the three covers of a tank.
struct tank_cover {
    uint16_t width = 0;
    uint16_t length = 0;
    uint16_t distance_from_left = 0;
    uint16_t extension_height = 0;
    uint16_t height = 0;
    uint16_t filter_diameter = 0;
    uint16_t filter_top_to_pipe_bottom_distance = 0;
    int8_t max_extension_count = 0;

    bool operator==(const tank_cover&) const = default;
};

// A tank-like object of a profile (septic tank, separator, chamber).
struct mat_osadnik {
    mat_main main;
    mat_adds adds;
    std::array<int32_t, 2> r_top{};  // top corner radius of sides 1 and 2
    int16_t height_outlet_bottom = 0;
    int32_t volume = 0;
    uint16_t length = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t height_inlet_bottom = 0;
    uint16_t inlet_diameter = 0;
    uint16_t r_bottom = 0;
    uint16_t distance_to_next = 500;
    uint16_t partition1_left = 0;
    uint16_t partition2_left = 0;
    uint16_t base1_width = 0;
    uint16_t base1_height = 0;
    uint16_t base1_distance_from_left = 0;
    uint16_t base2_width = 0;
    uint16_t base2_distance_from_right = 0;
    uint16_t basement_width = 0;
    uint16_t basement_length = 0;
    uint16_t basement_height = 0;
    uint16_t thickness = 0;
    int16_t partition1_height = 0;
    int16_t partition2_height = 0;
    std::string file_next;  // object file of the next chamber
    std::array<tank_cover, 3> covers{};

    bool operator==(const mat_osadnik&) const = default;
};

// --- node and profile -------------------------------------------------------

// The earthwork quantities of a node (`wezel.volumes`, accumulated over the
// work attributed to it) and the totals of a profile (`odcinek.volume_totals`,
// the two widths unused there): areas in m2, volumes in m3, lengths in m.
// The excavation is also kept by what it is dug for: the pipe trench, the
// manholes' pits outside it and the treatment plant's works (tanks, the
// drainage field, the sand filter); the three add up to it.
enum volume_slot : int {
    vs_turf_area = 0,
    vs_walls_area = 1,
    vs_volume_excavation = 2,
    vs_volume_sidefill = 3,
    vs_volume_bedding = 4,
    vs_width_bedding_top = 5,
    vs_width_sidefill_top = 6,
    vs_drainage_beds_length = 7,
    vs_volume_cut = 8,
    vs_volume_trench = 9,
    vs_volume_pits = 10,
    vs_volume_embankment = 11,
    vs_volume_to_exchange = 12,
    vs_infrastructure_area = 13,
    vs_volume_plant = 14,
    // What takes room in the excavation besides the sand of the bedding and
    // the sidefill and the soil put back: the pipes, the tanks' bodies and
    // the drains' gravel and sand.
    vs_volume_filled = 15,
};

// What the drawings leave at a node, which most nodes never get and the
// project file does not hold: the scheme's node point, the direction of the
// segment leaving it in walking order and the symbol's half-width (drawing
// units, degrees, metres), the scheme's label values (the highest terrain,
// the lowest pipe ordinate and 1 when the node got its own label: see
// scheme_value) and label, and the centre of a node's arc in the plan.
struct node_drawn {
    double scheme_x = 0;
    double scheme_y = 0;
    double scheme_direction = 0;
    double half_width = 0;
    std::array<double, 3> scheme_block{};
    std::string scheme_label;
    double arc_center_x = 0;
    double arc_center_y = 0;
    // The scheme drew the segment after the node (in table order) shortened.
    bool scheme_shortened = false;
    bool operator==(const node_drawn&) const = default;
};

// A part of a record that few records have, held apart and made by the
// first access through a record that may change; read through one that may
// not, a part never made gives the defaults. A copy copies the part.
template <class T>
class rare_part {
public:
    rare_part() = default;
    rare_part(const rare_part& o) : part_(o.part_ ? std::make_unique<T>(*o.part_) : nullptr) {}
    rare_part(rare_part&&) noexcept = default;
    rare_part& operator=(const rare_part& o) {
        if (this != &o) part_ = o.part_ ? std::make_unique<T>(*o.part_) : nullptr;
        return *this;
    }
    rare_part& operator=(rare_part&&) noexcept = default;
    ~rare_part() = default;

    const T& get() const { return part_ ? *part_ : defaults(); }
    T& get() {
        if (!part_) part_ = std::make_unique<T>();
        return *part_;
    }
    const T* operator->() const { return &get(); }
    T* operator->() { return &get(); }
    // Whether the part was made.
    bool made() const { return part_ != nullptr; }
    // Lets the part go: it reads as its defaults again.
    void reset() { part_.reset(); }
    bool operator==(const rare_part& o) const { return get() == o.get(); }

private:
    static const T& defaults() {
        static const T none{};
        return none;
    }
    std::unique_ptr<T> part_;
};

// A text that few records have: while empty it is one pointer and holds no
// memory of its own; the characters stand apart from the first one set.
// An empty text assigned (or a clear) lets them go.
class rare_text {
public:
    const std::string& str() const { return part_.get(); }
    operator const std::string&() const { return str(); }
    // The text itself, to change in place (held apart from this call on).
    std::string& text() { return part_.get(); }
    rare_text& operator=(std::string s) {
        if (s.empty()) part_.reset();
        else part_.get() = std::move(s);
        return *this;
    }
    rare_text& operator+=(std::string_view s) {
        if (!s.empty()) part_.get() += s;
        return *this;
    }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }
    void clear() { part_.reset(); }
    // Whether the characters are held apart.
    bool made() const { return part_.made(); }
    bool operator==(const rare_text& o) const { return str() == o.str(); }
    bool operator==(std::string_view s) const { return str() == s; }

private:
    rare_part<std::string> part_;
};

// The earthwork quantities of a node by volume_slot, all 0 until the first
// is set (then held apart, as a rare_part).
class node_volumes {
public:
    static constexpr std::size_t count = 16;
    using values = std::array<double, count>;
    double operator[](std::size_t slot) const { return part_.made() ? part_.get()[slot] : 0.0; }
    double& operator[](std::size_t slot) { return part_.get()[slot]; }
    // Every slot set to `v` (0 lets the part go).
    void fill(double v) {
        if (v == 0 && !part_.made()) return;
        part_.get().fill(v);
    }
    const values& all() const { return part_.get(); }
    values::const_iterator begin() const { return all().begin(); }
    values::const_iterator end() const { return all().end(); }
    bool operator==(const node_volumes&) const = default;

private:
    rare_part<values> part_;
};

// One node of a profile: one row of the main table. What few nodes have
// (the drawings' marks, the earthwork quantities, an object's variables,
// the text of a user's formula) is held apart, and the small fields stand
// together, so that a record takes 552 bytes.
struct wezel {
    uint16_t id = 0;
    int16_t rings = 0;
    int32_t scale = 0;
    value_pair lin;
    value_pair lin2;
    value_pair ter;
    value_pair ter_used;
    value_pair terp;
    value_pair terp_used;
    value_pair dno;
    value_pair zag;
    value_pair depth_below_terrain;
    value_pair fi;
    value_pair lin_used;
    value_pair lin2_used;
    value_pair temp;
    value_pair szer;
    double flow = 0;
    double flow_in = 0;
    double dlug = 0;
    double spad = 0;
    double odl = 0;
    double kat = 0;
    double sflow = 0;
    double calc1 = 0;
    double rad = 0;
    std::string mat;
    std::string obiekt;
    std::string kom;
    std::string wez;
    rare_text result;  // the text of a user's formula at the node
    rare_text var;     // the object's variables, side 1 (or both)
    rare_text var2;    // the object's variables, side 2
    double dx = 0;
    double dy = 0;
    double direction = 0;
    double wsplx = 0;
    double wsply = 0;
    // What the last drawings left at the node (see node_drawn).
    rare_part<node_drawn> drawn;
    node_volumes volumes;
    // marks[0]: where the band rows' label of the node starts; the two below.
    std::array<uint8_t, 4> marks{};
    // 1 when the node's sump is a pump station, 0 when it is a sump that is
    // not (left by the bill of materials; the network exports read it).
    static constexpr std::size_t pump_station_mark = 2;
    // 1 once the tee at this node has been put into a bill line.
    static constexpr std::size_t tee_counted = 3;
    int16_t tidx = -1;
    int16_t object_index = -1;
    int32_t series_index = -1;
    int32_t size_index = -1;
    // The design terrain holds the existing terrain that the automatic fill
    // copied into it, not a value the user gave: it follows the existing
    // terrain. The project file keeps it ("terp_auto"); a file without it
    // gives design terrains that count as given by the user.
    bool terp_filled = false;
    // The trench width holds the width the automatic fill or the
    // recalculation formed for the node's pipe and depth, not one the user
    // gave: it follows them. The project file keeps it ("szer_auto"); a
    // file without it gives widths that count as given by the user.
    bool szer_filled = false;
    // The pipe ordinate holds a level the program formed where none was
    // given (an import's nodes, from the automatic slope down from a first
    // node without a level), not one the user typed or a file gave: it
    // counts as no level of the user's whatever the profile enters. The
    // project file keeps it ("dno_auto"); a file without it gives levels
    // that count as given by the user.
    bool dno_filled = false;
    // The plan arc of the segment that leaves the node, as a drawing gives
    // it: the tangent of a quarter of the arc's angle, positive where it
    // turns left (counter-clockwise); 0 for a straight segment. A float
    // (seven digits, far beyond a survey's) where the record had room.
    float bulge = 0;
    double draw_factor = 0;
    double draw_x = 0;
    bool operator==(const wezel&) const = default;
};

// A node spans several lines of memory: a pass over many nodes fetches the
// fields it reads of the node this many places ahead while it reads one.
inline constexpr std::size_t node_fetch_ahead = 4;

// The entries of node_drawn::scheme_block.
enum scheme_value : std::size_t {
    scheme_max_terrain = 0,  // the highest existing terrain at the node
    scheme_min_invert = 1,   // the lowest pipe ordinate at the node
    scheme_labelled = 2,     // 1.0: the node has a label of its own
};

// Extremes of one profile and the node index (as a real) of each.
struct profile_statistics {
    double depth_max = 0;
    double depth_min = 0;
    double slope_max = 0;
    double slope_min = 0;
    double sections_quantity = 0;
    double section_max = 0;
    double depth_max_node = 0;
    double depth_min_node = 0;
    double slope_max_node = 0;
    double slope_min_node = 0;
    double section_max_node = 0;
    double terrain_max = 0;
    double terrain_min = 0;
    double terrain_max_node = 0;
    double terrain_min_node = 0;
    double spare1 = 0;
    double spare2 = 0;
};

// A profile's nodes; a reader makes them in a bulk scope
// (platform/bulk_memory.h).
using node_list = bulk_vector<wezel>;

// The kinds of the four prepared lines of a profile.
enum class line_kind { terrain = 0, design_terrain = 1, line1 = 2, line2 = 3 };

// One profile: one pipeline run, one tab of the main window.
struct odcinek {
    std::string nazwa;
    std::string scheme_text;
    std::string paired_ids;
    double startX = 0;
    double startY = 0;
    double startAngle = 0;
    int32_t pskalax = 0;
    double drawing_block = 0;
    // The drawing units per metre the scheme placed the nodes at when it
    // last did (no file keeps it): their places there over it are metres.
    double scheme_factor = 0;
    double poziom_wart = 0;  // the own comparison level, used while `poziom` is on
    // The comparison level the last drawing used: the own one, or the one it
    // computed (no file keeps it).
    double datum = 0;
    double length = 0;
    double drawn_width = 0;
    double sheet_x = 0;
    std::array<double, 2> tank_volumes{};  // the tanks' volume and their excavation
    bool poziom = false;
    bool pskala = false;
    bool rysuj = false;
    bool rownol = false;
    bool pl2r_wart = false;
    bool pl2r = false;
    bool flows_done = false;
    bool sum_forward = false;
    uint8_t crossing_source = 0;
    bool terrain_edited = false;
    uint8_t stala = 0;             // kept value: 0 pipe ordinate, 1 depth, 2 slope, 3 all
    uint8_t stala_odleglosci = 0;  // 0 lengths entered, 1 chainages entered
    uint8_t rzedna = 0;            // pipe level referred to: 0 bottom, 1 axis, 2 top
    bool on_scheme = false;
    profile_statistics statistics;
    std::vector<rzedne_npm> ordinates;
    node_list nodes;
    std::vector<oslonowa> casings;
    std::vector<kolizja> crossings;
    std::vector<przekroj> sections;
    std::vector<mat_stat> bill;
    std::vector<mat_stat> added_materials;
    std::vector<mat_osadnik> tanks;
    std::vector<teren_opis> terrain_descriptions;
    uint8_t domysl_typ_kresk = 0;
    std::vector<granica_opis> boundaries;
    std::array<line_points, 4> terrain_lines;  // by line_kind
    uint16_t idp = 0;
    // +1: the scheme walked the profile from its first node, -1 backwards.
    int16_t scheme_mark = 0;
    int32_t main_typosz_id = -1;
    std::array<double, node_volumes::count> volume_totals{};
    char networktype = 'i';
};

// --- project ----------------------------------------------------------------

// Project and investor data, in the order of the keys of [dane_proj].
struct projekt_dane {
    std::string inwestor;
    std::string inor_miejscowosc;
    std::string inor_kod;
    std::string inor_poczta;
    std::string obiekt;
    std::string inwestycja;
    std::string miejscowosc;
    std::string kod;
    std::string poczta;
    std::string gmina;
    std::string dzialka;
    std::string branza;
    std::string nr_zlecenia;
    std::string data;
    std::string wlas1;
    std::string wlas2;
    std::string wlas3;
};

// The statistics of the whole project: the totals, extremes and counts of
// the profiles included in the drawing, with the node and profile of each
// extreme (indices held as reals).
struct project_statistics {
    double depth_max = 0;
    double depth_min = 0;
    double slope_max = 0;
    double slope_min = 0;
    double length = 0;
    double sections_quantity = 0;
    double section_max = 0;
    double depth_max_node = 0;
    double depth_min_node = 0;
    double slope_max_node = 0;
    double slope_min_node = 0;
    double section_max_node = 0;
    double depth_max_profile = 0;
    double depth_min_profile = 0;
    double slope_max_profile = 0;
    double slope_min_profile = 0;
    double section_max_profile = 0;
    double volume_excavation = 0;
    double volume_trench = 0;  // the excavation's parts: the pipe trench,
    double volume_pits = 0;    // the manholes' pits,
    double volume_plant = 0;   // the treatment plant's works
    double volume_sidefill = 0;
    double volume_bedding = 0;
    double volume_embankment = 0;
    double volume_cut = 0;
    double volume_to_exchange = 0;
    double turf_area = 0;
    double walls_area = 0;
    double infrastructure_area = 0;
    double drainage_beds_length = 0;
    double tanks_volume = 0;
    double tank_excavation_volume = 0;
    // The soil put back: the excavation less the bedding, the sidefill and
    // what else fills it (vs_volume_filled).
    double volume_backfill = 0;
    // The length of the pipes a leak test covers: the pipe segments in a
    // trench of every network but the land drainage; no drain of a
    // drainage field and no tank.
    double leak_test_length = 0;
    uint16_t crossings_count = 0;
    uint16_t joints_count = 0;
    uint16_t wall_passages_count = 0;
    uint16_t pumpstations_count = 0;
};

// The network type letters, in the order of the per-type bills.
inline constexpr char network_letters[] = "wkdgcmi";

// The one project record.
struct projekt {
    projekt_dane dane;
    std::vector<mat_stat> bill;
    std::array<std::vector<mat_stat>, 7> network_bills;  // by network_letters
    project_statistics statistics;
    // Changed only through a project_edit (model/sump_list.h).
    sump_list sumps;
    std::vector<mat_rura_typosz> pipe_series;  // at most 100
    // The object editor's working copies, one per object kind.
    mat_main main_copy;
    mat_adds adds_copy;
    mat_studzienka sump_copy;
    mat_rura_typosz series_copy;
    mat_osadnik tank_copy;
    int32_t next_typosz_id = 0;
    std::vector<uint64_t> counted_nodes;    // nodes already counted by the bill of materials
    std::array<double, 4> sheet_origins{};  // profile sheet x, y; cross-section sheet x, y
    int16_t main_profile = -1;
    std::string ConfigFile;
};

// One entry of the warnings list.
struct error_spec {
    char kind = 0;
    std::string title;
    std::string message;
    uint16_t first = 0;
    uint16_t second = 0;
    TColor color = clYellow;
    // What the warning's commands act on where the message names it in
    // other words (a missing library position named as the bill names it,
    // kept by the key it was sought by); empty: the message.
    std::string key;
    const std::string& subject() const { return key.empty() ? message : key; }
};
