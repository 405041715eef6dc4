// Crossings with other utilities, without their window: the terrain their
// depth refers to, what the crossing editor's row shows of one crossing and
// what the crossing then holds (its clearance check included), the refresh
// of a profile's crossings with its conflict warnings, the clearances the
// drawing reads, and the link between twin crossings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/terrain.h"

// The columns of the crossing editor's table.
enum crossing_column : int {
    kc_medium = 0,
    kc_diameter = 1,
    kc_ordinate = 2,
    kc_description = 3,
    kc_node = 4,
    kc_distance = 5,
    kc_clearance = 6,
    kc_depth = 7,
    kc_pipe_ordinate = 8,
    kc_projected = 9,
    kc_to_remove = 10,
    kc_height = 11,
    kc_angle = 12,
    kc_own_clearance = 13,
    kc_count = 14,
};

// The background of the cells a linked crossing takes from its twin, and of
// those of a link whose profile is gone and stays.
inline constexpr TColor linked_cell_colour = 0xDCFFFF;  // RGB(255, 255, 220)
inline constexpr TColor lost_link_colour = clRed;

// The editor's mode of ordinates: 0 the crossing's bottom, 1 its axis (the
// crossing editor's radio group, 0 before the window exists).
int crossing_ordinate_mode();

// The terrain the crossing's depth refers to, at its chainage: the design
// terrain always, or for designed crossings only, by the settings; otherwise
// the existing terrain. no_ordinate outside the line and where that terrain
// is not known (empty).
double crossing_terrain(const kolizja& k, uint16_t profile);

// A crossing given by its depth alone, before the terrain over it was known
// (`kolizja::awaiting_terrain`): it keeps its depth whatever the settings
// say until the terrain is known, when its ordinate follows from both; until
// then it has no ordinate, no clearance and is not drawn.
bool awaits_terrain(const kolizja& k);

// The existing and design terrain lines of the profile built afresh from
// its nodes and ordinates, as the crossings read them: the recalculation
// rebuilds a line only where it fills it in between the entered values.
void prepare_crossing_terrain(uint16_t profile);

// The clearance a crossing must keep from the pipe by default (the
// settings'), and the one it must keep: its own where the user gave one.
double default_crossing_clearance();
double required_clearance(const kolizja& k);

// A gap as the editor and the sheet print it: with the display decimals,
// "+" before a free height, "-" before an overlap.
std::string signed_gap_text(double gap);

// Where a crossing stands against the profile's pipe at its chainage. The
// crossing's bottom is its ordinate, its top the bottom plus its height
// (a duct) or its diameter; the pipe's bottom is its invert, its top the
// invert plus its diameter. A casing counts as the outside of what it
// holds, centred on it: the pipe's is the widest of the casing pipes about
// it there and the outer pipe of a pipe in a pipe, the crossing's its
// second diameter; each reaches half the difference of the diameters below
// the bottom and above the top. `gap` is the free height between the two
// outsides (the crossing's bottom over the pipe's top when it passes above,
// the pipe's bottom over the crossing's top when below), negative where
// they overlap; `core_gap` the same between the two bodies within their
// casings, and `cased` whether either has one.
struct crossing_gap {
    bool known = false;  // the pipe runs at the chainage and the crossing's level is known
    double pipe_ordinate = no_ordinate;
    double gap = 0;
    double core_gap = 0;
    bool cased = false;
    bool below = false;
};
// How far the crossing's casing (its second diameter) reaches past its
// body on each side, m; 0 without one.
double crossing_casing_wall(const kolizja& k);
crossing_gap gap_of(uint16_t profile, const kolizja& k);

// One crossing as the editor's row shows it.
struct crossing_view {
    // The texts of the row's cells; a cell not given keeps what it shows
    // (the cells past the node of a crossing attached to no node).
    std::array<std::optional<std::string>, kc_count> cells;
    bool italic = false;         // made automatically
    bool linked = false;         // medium, diameter, ordinate, depth and height are the twin's: read-only
    bool twin_missing = false;   // the linked profile exists no more
    bool conflict = false;       // "H" in red bold: the crossing is nearer the pipe than its clearance
    std::string clearance_hint;  // the overlap or the gap against the clearance, for the hint of "H"
    double required = 0;         // the clearance the crossing must keep
    double deciding_gap = 0;     // the gap shown: between the outsides, past the casings
    int node = -1;               // the index of the crossing's node; -1 when none
    kolizja stored;              // the crossing with the values its row gives it
};

// The row of crossing `k` of the profile, in the ordinate mode, with the
// values the crossing takes from it: its node's chainage (renewed before the
// terrain is read), a linked crossing's medium, ordinate and diameters from
// the twin's pipe, the ordinate (constant depth) or depth (otherwise) and
// the clearance as the row shows them (with the display rounding), the pipe
// ordinate, the node label and the default description. A twin of an
// unknown network type gives the last medium of the network types.
crossing_view derive_crossing(uint16_t profile, const kolizja& k, int mode);

// The check of a profile: every crossing attached to a node takes the
// values its row gives it; the profile's conflict warnings (kind "l") are
// replaced by one per crossing in conflict that is not to be removed.
// `views` (when given) receives the row of every crossing (an empty one for
// a crossing not attached).
void derive_crossings(uint16_t profile, int mode, std::vector<crossing_view>* views = nullptr);
// The refresh of a profile's crossings: the all-zero crossings go, the
// terrain lines are prepared, the constant depth of each is set again from
// the settings (kept for a crossing with a depth or without an ordinate;
// always for one awaiting the terrain), then the check.
void refresh_crossings(uint16_t profile, int mode, std::vector<crossing_view>* views = nullptr);
// The conflict warnings of a profile's crossings (kind "l") as its check
// gives them, the crossings left as they are: what the drawing reports.
void crossing_warnings(uint16_t profile, int mode);
// The annotation records of a profile follow its nodes: the empty ones go,
// the others are anchored to their nodes again (a casing pipe, terrain
// description, boundary mark or ordinate whose node is gone is detached),
// and the crossings are refreshed (their twins' pipes, the terrain over
// them, their check). Every edit that changes a profile's nodes leaves its
// records so, and so does the open of a project (the journal of edits runs
// it where an edit or a load ends), so that what a save writes of them
// follows the nodes and a drawing finds nothing to change.
void anchor_annotations(uint16_t profile);
// The unrounded pipe ordinate and clearance of every crossing attached to an
// existing node (11111.0 outside the pipe and for one awaiting the terrain).
void przelicz_kolizje(uint16_t profile);
// The crossing is linked no more.
void usun_polaczenie_kolizji(uint16_t profile, int index);
