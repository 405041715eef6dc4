// The bill of materials: one bill per profile (`odcinek.bill`), one for the
// project and one per network type, with the counts of pump stations, wall
// passages and network joins and the pump-station marks of the nodes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/records.h"

// The estimate's mode: pipes of a pipe series are never cut into bar
// lines. While the setting "SplitPipes" is on, such a pipe is still bought
// in its series' bars: its line, by the metre, holds the bars' metres and
// the bars (`mat_stat.bars`), so that the estimate prices the pipe the bill
// buys.
inline constexpr int bill_mode_whole_pipes = 11111;

// The name of a pipe series' line (the bill's patterns "msg_MatPipeSystem"
// and "msg_MatPipeSystemBars" formatted): an empty field (a series without
// a producer) leaves no empty place between two commas.
std::string without_empty_fields(std::string name);

// The bars of a line in words, in the unit the bill shows: "78 szt. x 12 m",
// several joined by " + ".
std::string bars_in_words(const std::vector<bar_tally>& bars);

// Adds `more` into `bars`, length by length.
void add_bars(std::vector<bar_tally>& bars, const std::vector<bar_tally>& more);

// The template variables that give the quantity of a bill line of earth
// or aggregate (kind "x": the excavations, the sand of the bedding and the
// sidefill, the drains' sand and gravel, the soil brought in), in both
// languages' names; none for any other line.
std::vector<std::string_view> bill_line_variables(const mat_stat& line);

// Rebuilds every bill and count. The ring counts (`wezel.rings`,
// `extension_count`) and the extensions' lines of each drawn profile
// (`odcinek.added_materials`) are those the profile sheet leaves: as a
// drawing of it has just left them (`drawing().sheet_materials_left`, which
// the bill clears), else counted without a file (count_sheet_materials).
// With any mode but 11111 the pipes of a pipe series are cut into its
// commercial lengths while the setting "SplitPipes" is on. A text that
// must be a number and is not (a series length, the vent length, a riser's
// or branch's diameter) raises the conversion error; the bills then stay as
// far as they were built.
void zestawienie_materialow(int mode);

// Rebuilds every bill as zestawienie_materialow does and gives, line by
// line of the project's bill, the line's name in the program's own
// language (the built-in texts): the key of its position in the position
// library, the same whatever language the program shows. The bills are
// built in that language first, then in the one shown, and are left in the
// one shown. A line the two builds do not give alike (a translation that
// makes two names one) keeps the name it is shown by.
std::vector<std::string> zestawienie_materialow_keys(int mode);

// Adds into the profile's bill: unless the kind letter is "s", into the
// last line of the same name and id, else into a new line with cleared
// add-ons; the quantities are added and the node names appended. Returns
// the line's index.
uint16_t czy_juz_jest_w_zestawieniu_materialow(uint16_t profile, const std::string& name, int unit,
                                               const std::string& kind, double quantity, double quantity2,
                                               const std::string& node_names, int32_t id);
// Adds a prepared line into the profile's bill: unless its kind letter is
// "s", the quantities go into the first line of the same name and id (its
// node names stay), else the line is appended as it is. Returns the line's
// index.
uint16_t czy_juz_jest_w_zestawieniu_materialow2(const mat_main& head, const mat_adds& adds, uint16_t profile);

// The bars of one segment cut into commercial lengths (millimetres, as the
// pipe series' row holds them, any order) with the row's catalogue indexes:
// each entry a length in mm, its count and its catalogue index. Empty when
// no length is left (the pipe then goes in by the metre). Raises the
// conversion error for a length that is not a whole number.
struct bar_count {
    int64_t length = 0;
    int64_t count = 0;
    std::string index;
};
std::vector<bar_count> bars_for(double segment_length, const std::vector<std::string>& lengths,
                                const std::vector<std::string>& indexes);

// The language texts of the fittings lines, looked up once per bill.
struct fittings_texts {
    std::string gas_box, gutter, water_meter, damper, valve, non_return_valve, meter_set, branch, clamp_saddle, elbow,
        elbow_plain, vent_cowl, roof, tee, stack, transition, reducer, transition_diameters, street_pump, deaerator,
        drain_valve, branch_hydrant, ground_hydrant, underground_hydrant;
    fittings_texts();
};

// Pass g of one profile: the fittings lines (bill_fittings.cpp).
// The lower-case form of the nodes' object texts and their object classes,
// made once per text for a bill: most nodes share theirs with many others,
// and a node mostly has the text of one of the few texts asked for last,
// which answer without hashing.
class lowered_memo {
public:
    struct facts {
        std::string lower;
        bool fitting_or_other = false;  // of the lower-case text
        bool tank = false;              // of the text as it stands
        bool sump = false;              // of the text as it stands
    };
    const facts& about(const std::string& text);
    const std::string& of(const std::string& text) { return about(text).lower; }
    // The facts of each node of a profile, looked up once for all the passes
    // over it; `at` answers for the profile taken last.
    void take(const odcinek& profile);
    const facts& at(std::size_t node) const { return *nodes_[node]; }

private:
    struct view_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view v) const noexcept;  // eight characters at a time
    };
    using table = std::unordered_map<std::string, facts, view_hash, std::equal_to<>>;
    table lowered_;
    std::array<const table::value_type*, 4> recent_{};
    std::size_t next_ = 0;
    std::vector<const facts*> nodes_;
};
// The profiles' end nodes that are tees, by node name, in profile order
// and the first end before the last: gathered once per bill, when a tee
// first asks for the ends it joins.
class tee_ends {
public:
    struct end {
        uint16_t profile;
        std::size_t node;
    };
    const std::vector<end>& named(const std::string& name, lowered_memo& lowered);

private:
    bool gathered_ = false;
    std::unordered_map<std::string, std::vector<end>> by_name_;
};
// A piece of a fitting of one piece a node (a gate valve, a hydrant, an air
// or a drain valve, a valve, a street water pump, a gas box, a gutter, a
// water-meter set, an elbow, a tapping saddle, a branch) on a line of a
// profile's bill: a node that joined profiles share holds it once.
struct fitting_piece {
    uint16_t profile = 0;
    std::size_t line = 0;
    std::string node;    // the node's name
    std::string object;  // the node's object, lower-cased
};
void fittings_lines(uint16_t profile, const fittings_texts& texts, lowered_memo& lowered, tee_ends& tees,
                    std::vector<fitting_piece>& pieces);
