// The bill of materials: per profile the passes over tanks and devices,
// pipes (whole or cut into bars), casing pipes, sumps and drops, added
// materials, fittings and sand, then the project's and the network types'
// bills with shared nodes counted once.
#include "costing/bill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/sheet_runs.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "platform/text_hash.h"
#include "widgets/aligrid.h"

namespace {

// --- the add routines' look-ups ------------------------------------------------------------------

// A hash of a text and a number.
uint64_t text_hash(std::string_view text, uint32_t number) noexcept {
    return quick_text_hash(text, uint64_t{number} << 32);
}

// The lines of one profile's bill by name and id: the first and the last
// of each, in a table of open addressing (a power of two places, at most
// half of them taken) whose places hold a hash of the name and id and the
// two lines; a name is compared with the bill's own first line of it, so no
// name is copied. Rebuilt when another profile is asked for or the bill
// changed size behind the routines' back.
class bill_index {
public:
    // The first and the last line of the name and id; nullptr when none.
    const std::size_t* first(std::string_view name, int32_t id) const {
        const std::size_t at = find(name, id, hash_of(name, id));
        return at != npos ? &places_[at].first : nullptr;
    }
    const std::size_t* last(std::string_view name, int32_t id) const {
        const std::size_t at = find(name, id, hash_of(name, id));
        return at != npos ? &places_[at].last : nullptr;
    }

    void note(const mat_stat& line, std::size_t i) {
        const uint64_t h = hash_of(line.main.name, line.main.id);
        if (const std::size_t at = find(line.main.name, line.main.id, h); at != npos) {
            places_[at].last = i;
        } else {
            if (2 * (used_ + 1) > places_.size()) grow();
            put(place{h, i, i});
            ++used_;
        }
        size_ = i + 1;
    }
    void follow(uint16_t p, const std::vector<mat_stat>& b) {
        if (profile_ == p && bill_ == &b && size_ == b.size()) return;
        profile_ = p;
        bill_ = &b;
        places_.clear();
        used_ = 0;
        for (std::size_t i = 0; i < b.size(); ++i) note(b[i], i);
        size_ = b.size();
    }
    void moved(const std::vector<mat_stat>& b) { bill_ = &b; }

private:
    struct place {
        uint64_t hash = 0;
        std::size_t first = npos;  // npos: an empty place
        std::size_t last = npos;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static uint64_t hash_of(std::string_view name, int32_t id) noexcept {
        return text_hash(name, static_cast<uint32_t>(id));
    }
    // The place of the name and id; npos when none.
    std::size_t find(std::string_view name, int32_t id, uint64_t h) const {
        if (places_.empty()) return npos;
        const std::size_t mask = places_.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const place& p = places_[at];
            if (p.first == npos) return npos;
            if (p.hash == h) {
                const mat_main& line = (*bill_)[p.first].main;
                if (line.id == id && line.name == name) return at;
            }
        }
    }
    void put(const place& p) {
        const std::size_t mask = places_.size() - 1;
        std::size_t at = p.hash & mask;
        while (places_[at].first != npos) at = (at + 1) & mask;
        places_[at] = p;
    }
    void grow() {
        std::vector<place> old(std::max<std::size_t>(64, 2 * places_.size()));
        old.swap(places_);
        for (const place& p : old)
            if (p.first != npos) put(p);
    }

    int profile_ = -1;
    std::size_t size_ = 0;
    const std::vector<mat_stat>* bill_ = nullptr;
    std::vector<place> places_;
    std::size_t used_ = 0;
};

bill_index& index_of(uint16_t profile) {
    static bill_index index;
    index.follow(profile, model().profiles.at(profile).bill);
    return index;
}

uint16_t append(uint16_t profile, mat_stat line) {
    std::vector<mat_stat>& bill = model().profiles[profile].bill;
    bill_index& index = index_of(profile);
    bill.push_back(std::move(line));
    index.moved(bill);
    index.note(bill.back(), bill.size() - 1);
    return static_cast<uint16_t>(bill.size() - 1);
}

// The line the first add routine adds into: unless the kind is "s", the
// last line of the same name and id, else a new line with cleared add-ons.
std::size_t line_for(uint16_t profile, std::string_view name, int unit, std::string_view kind, int32_t id) {
    if (kind != "s") {
        const bill_index& index = index_of(profile);
        if (const std::size_t* found = index.last(name, id)) return *found;
    }
    mat_stat line;
    line.main.name = name;
    line.main.id = id;
    line.main.unit = unit;
    czysc_Mat_adds(line.adds);
    line.adds.type = kind;
    return append(profile, std::move(line));
}

// The first add routine for a line of one node: its node names get a
// blank and the node's name, with no text made for them.
uint16_t add_line(uint16_t profile, std::string_view name, int unit, std::string_view kind, double quantity,
                  double quantity2, std::string_view node_name, int32_t id) {
    const std::size_t i = line_for(profile, name, unit, kind, id);
    mat_stat& line = model().profiles[profile].bill[i];
    line.main.quantity += quantity;
    line.main.quantity2 += quantity2;
    line.adds.node_name += ' ';
    line.adds.node_name += node_name;
    return static_cast<uint16_t>(i);
}

// What the second add routine does with a line that is already there: the
// quantity goes into the first line of the same name and id. Returns that
// line, or -1 when the routine would append (no such line, or kind "s"),
// so that a caller makes the whole line only then.
int add_to_line2(uint16_t profile, const std::string& name, int32_t id, const std::string& kind, double quantity) {
    if (kind == "s") return -1;
    const bill_index& index = index_of(profile);
    const std::size_t* found = index.first(name, id);
    if (!found) return -1;
    model().profiles[profile].bill[*found].main.quantity += quantity;
    return static_cast<int>(*found);
}

// --- texts -----------------------------------------------------------------------------------------

// The language texts of the bill, looked up once per call.
struct bill_texts {
    std::string pipe, concentric, series, bars, sleeve, casing, wm_manhole, manhole, begin_sump, end_sump, filter_sump,
        aeration_sump, sand, gravel, geotextile, soil, sand2, trench, pits, plant;
    bill_texts()
        : pipe(msg("msg_MatPipe", "Rura %s %g")),
          concentric(msg("msg_MatConcentricPipe", "Rura %s %g/%g")),
          series(msg("msg_MatPipeSystem", "Rura %s, %s, %gx%s mm")),
          bars(msg("msg_MatPipeSystemBars", "Rura %s, %s, %gx%s mm, l=%g m")),
          sleeve(msg("msg_MatSleeveProtTube", "%s %s %g")),
          casing(msg("msg_MatCasingPipe", "rura osłonowa %s"_cp)),
          wm_manhole(msg("msg_MatWMManhole", "Studzienka wodomierzowa śred. %g m, wys. %f m"_cp)),
          manhole(msg("msg_MatManhole", "Studzienka śred. %g m, wys. %f m"_cp)),
          begin_sump(msg("msg_MatBeginDrainSump", "Studzienka rozdzielcza śred. %g m"_cp)),
          end_sump(msg("msg_MatEndDrainSump", "Studzienka zamykająca śred. %g m"_cp)),
          filter_sump(msg("msg_MatEndSandFilterSump", "Studzienka zbierająca śred. %g m"_cp)),
          aeration_sump(msg("msg_MatAerationSump", "Studzienka napowietrzająca śred. %g m"_cp)),
          sand(msg("msg_Sand", "piasek")),
          gravel(msg("msg_Gravel", "żwir gran. 20-40 mm"_cp)),
          geotextile(msg("msg_Geotextile", "geowłóknina"_cp)),
          soil(msg("msg_Soil", "Ziemia")),
          sand2(msg("msg_Sand2", "Piasek - podsypka i obsypka")),
          trench(msg("msg_TrenchExcavation", "Wykop liniowy")),
          pits(msg("msg_PitsExcavation", "Wykopy pod studzienki")),
          plant(msg("msg_PlantExcavation", "Wykopy pod obiekty oczyszczalni")) {}
};

bool lowered_has(const std::string& lower, std::string_view part) { return lower.find(part) != std::string::npos; }

// --- bars ---------------------------------------------------------------------------------------------

std::vector<std::string> split_bar(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

// --- one profile's passes -----------------------------------------------------------------------

const std::vector<std::string> no_texts;

// What a name made from a language pattern is made from: a kind letter, a
// text (the material) and numbers, compared bit for bit.
struct name_source {
    char kind = 0;
    std::string_view text;
    double a = 0;
    double b = 0;
    int64_t c = 0;
    int64_t d = 0;
    int64_t e = 0;
    bool operator==(const name_source& o) const noexcept {
        // The numbers first: the text, mostly the same, is compared last.
        return kind == o.kind && std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(o.a) &&
               std::bit_cast<uint64_t>(b) == std::bit_cast<uint64_t>(o.b) && c == o.c && d == o.d && e == o.e &&
               text == o.text;
    }
};

// A name made from a language pattern, with the first line of that name
// and id 0 in the bill of `profile` once a pipe went into it: a bill only
// grows while its profile is billed, so that line stays the first, and the
// segments after it find it without hashing the name.
struct memo_name {
    std::string text;
    int profile = -1;
    std::size_t line = 0;
};

// Names made from a language pattern, kept for the call by what they are
// made from: most segments share their material and diameter with others,
// mostly with the segments just before them, which the few names asked for
// last answer without hashing.
class name_memo {
public:
    template <class Make>
    memo_name& get(const name_source& key, Make&& make) {
        for (const recent& r : recent_)
            if (r.name && r.key == key) return *r.name;
        auto it = names_.find(key);
        if (it == names_.end()) {
            name_source kept = key;
            kept.text = texts_.emplace_back(key.text);
            it = names_.emplace(kept, memo_name{make()}).first;
        }
        recent_[next_] = recent{it->first, &it->second};
        next_ = (next_ + 1) % recent_.size();
        return it->second;
    }

private:
    struct source_hash {
        std::size_t operator()(const name_source& k) const noexcept {
            uint64_t h = std::hash<std::string_view>{}(k.text) ^ static_cast<unsigned char>(k.kind);
            for (const uint64_t v :
                 {std::bit_cast<uint64_t>(k.a), std::bit_cast<uint64_t>(k.b), static_cast<uint64_t>(k.c),
                  static_cast<uint64_t>(k.d), static_cast<uint64_t>(k.e)})
                h = (h ^ v) * 0x9E3779B97F4A7C15u;
            return static_cast<std::size_t>(h ^ (h >> 32));
        }
    };
    struct recent {
        name_source key;
        memo_name* name = nullptr;
    };
    std::deque<std::string> texts_;  // what the kept sources' texts view
    std::unordered_map<name_source, memo_name, source_hash> names_;
    std::array<recent, 4> recent_{};
    std::size_t next_ = 0;
};

// A commercial length in millimetres with its catalogue index.
using bar_length = std::pair<int64_t, std::string>;
std::vector<bar_length> bar_lengths(const std::vector<std::string>& lengths, const std::vector<std::string>& indexes);
// A count of bars of the length at `at` of a row's list.
struct bar_cut {
    std::size_t at;
    int64_t count;
};
// The bars of one segment into `out`; `count` is room the cutting reuses.
void cut_bars(double segment_length, const std::vector<bar_length>& list, std::vector<int64_t>& count,
              std::vector<bar_cut>& out);

struct bill_run {
    bool split = false;
    // Whole by the metre, but bought in bars (the estimate's mode while
    // "SplitPipes" is on).
    bool bought_in_bars = false;
    bool drainage_totals_done = false;
    bill_texts texts;
    fittings_texts fittings;
    name_memo names;
    lowered_memo lowered;
    tee_ends tees;
    // The rows' lengths, read once per call: by series index (high 32 bits)
    // and row.
    std::unordered_map<uint64_t, std::vector<bar_length>> rows;
    std::vector<int64_t> bar_counts;  // room for cut_bars
    std::vector<bar_cut> bars;
    std::unordered_set<std::string> pump_names;  // the pump stations already counted, by node name
    std::vector<fitting_piece> pieces;           // the fittings of one piece, by line
};

mat_stat cleared_line(const std::string& name, int unit, const char* kind, double quantity, int32_t id = 0) {
    mat_stat l;
    l.main.name = name;
    l.main.unit = unit;
    l.main.quantity = quantity;
    l.main.id = id;
    czysc_Mat_adds(l.adds);
    l.adds.type = kind;
    return l;
}

// Pass b: tanks and devices; wall passages.
bool taken_as_device(const lowered_memo::facts& object) {
    const std::string& lower = object.lower;
    return lowered_has(lower, "epurbloc") || lowered_has(lower, "sl-sg") || lowered_has(lower, "sl-fe") || object.tank;
}

void devices(uint16_t profile, bill_run& run) {
    odcinek& p = model().profiles[profile];
    for (std::size_t j = 0; j < p.nodes.size(); ++j) {
        const wezel& w = p.nodes[j];
        if (w.obiekt == "budynek") ++model().project.statistics.wall_passages_count;
        const lowered_memo::facts& object = run.lowered.at(j);
        if (!taken_as_device(object)) continue;
        mat_stat line = cleared_line(w.obiekt, 90, "u", 1);
        if (object.tank) {
            const int t = znajdz_obiekt(profile, static_cast<int>(j));
            // A tank the library gave no element for, and one whose record
            // has no name, is billed under its kind's name, one piece.
            if (t < 0 || static_cast<std::size_t>(t) >= p.tanks.size()) {
                line.main.name = object_kind_title(w.obiekt);
            } else {
                const mat_osadnik& tank = p.tanks[static_cast<std::size_t>(t)];
                if (tank.adds.hide) continue;
                line.main.name = Trim(tank.main.name).empty() ? object_kind_title(w.obiekt) : tank.main.name;
                line.adds = tank.adds;
                line.adds.type = "u";
            }
        }
        line.main.quantity2 = w.rings;
        line.adds.node_name = w.wez;
        czy_juz_jest_w_zestawieniu_materialow2(line.main, line.adds, profile);
    }
}

// The metres of drain pipe of the drainage field whose drain segment
// starts at the node: every bed's A drains of the table's drain length, and
// the end bar where it is laid as a drain; the page shows the same total.
double drain_metres(uint16_t profile, std::size_t node) {
    const TForm1& f = *Form1;
    const int A = f.tb_DrainageTrenchAmount->Position();
    const double L = drain_length(profile, static_cast<int>(node));
    const bool as_drain = f.cb_IsEndBar->Checked() && f.cb_DrainageEndBar->Checked();
    return (A * L + (as_drain ? (A - 1) * settings().distance_between_pipes : 0.0)) * settings().drainage_beds;
}

// The drainage lines after the pipe of the drainage segment after `node`
// went into the bill (with the drain metres of the whole field): its
// distribution pipes and the layers of its drain trenches, in the bill of
// the profile whose segment the field is.
void drainage_lines(uint16_t profile, std::size_t node, bill_run& run) {
    TForm1& f = *Form1;
    const int A = f.tb_DrainageTrenchAmount->Position();
    const settings_state& s = settings();
    const double S = s.distance_between_pipes;
    const bool end_bar = f.cb_IsEndBar->Checked();
    const bool as_drain = end_bar && f.cb_DrainageEndBar->Checked();
    // The distribution pipes run from the box's drain to every other drain,
    // one spacing for each drain passed: T(A - box) + T(box - 1) spacings.
    const int box = distribution_box_drain(A);
    const auto T = [](int n) { return n > 0 ? n * (n + 1) / 2 : 0; };
    const int V = T(A - box) + T(box - 1);
    if (f.e_VentLength->Text().empty()) f.e_VentLength->SetText("0");
    // Each bed has its own distribution pipes; the vent is one.
    double distribution = V * S;
    if (end_bar && !as_drain) distribution += (A - 1) * S;
    const double vent_pipe = StrToFloat(fix_decimal_separator(f.e_VentLength->Text())) + distribution * s.drainage_beds;
    // None at all (one drain, no end bar of pipe, no ventilation): no line
    // of 0 m to order.
    if (vent_pipe > 0) {
        const mat_stat vent = cleared_line(Format(run.texts.pipe, {"PVC", 110.0}), 40, "r", vent_pipe);
        czy_juz_jest_w_zestawieniu_materialow2(vent.main, vent.adds, profile);
    }
    // The layers fill this field's drain trenches, as wide as its trench.
    const wezel& w = model().profiles[profile].nodes[node];
    const double layered = w.volumes[vs_drainage_beds_length] * drain_trench_width(w);
    const mat_stat sand = cleared_line(run.texts.sand, 60, "x", layered * s.sand_layer_height);
    czy_juz_jest_w_zestawieniu_materialow2(sand.main, sand.adds, profile);
    const mat_stat gravel = cleared_line(run.texts.gravel, 60, "x", layered * s.gravel_layer_height);
    czy_juz_jest_w_zestawieniu_materialow2(gravel.main, gravel.adds, profile);
    // The geotextile over the gravel covers the drain trenches' floor (m2).
    const mat_stat geotextile = cleared_line(run.texts.geotextile, 50, "x", layered);
    czy_juz_jest_w_zestawieniu_materialow2(geotextile.main, geotextile.adds, profile);
    // The soil is the project's: once per call.
    if (run.drainage_totals_done) return;
    run.drainage_totals_done = true;
    const project_statistics& st = model().project.statistics;
    if (st.volume_embankment > st.volume_to_exchange) {
        const mat_stat soil = cleared_line(run.texts.soil, 60, "x", st.volume_embankment - st.volume_to_exchange);
        czy_juz_jest_w_zestawieniu_materialow2(soil.main, soil.adds, profile);
    }
}

// What add_to_line2 does for a name of the memo (id 0), finding the line
// through the name once it is known for the profile.
int add_to_named_line(uint16_t profile, memo_name& name, const std::string& kind, double quantity) {
    if (kind == "s") return -1;
    if (name.profile == profile) {
        model().profiles[profile].bill[name.line].main.quantity += quantity;
        return static_cast<int>(name.line);
    }
    const int i = add_to_line2(profile, name.text, 0, kind, quantity);
    if (i >= 0) {
        name.profile = profile;
        name.line = static_cast<std::size_t>(i);
    }
    return i;
}

// Appends the line of a name of the memo that add_to_named_line did not
// find (the second add routine would append it); returns its index.
int append_named_line(uint16_t profile, memo_name& name, mat_stat line) {
    const uint16_t i = append(profile, std::move(line));
    if (model().profiles[profile].bill[i].adds.type != "s") {
        name.profile = profile;
        name.line = i;
    }
    return i;
}

// The commercial lengths of a series' row, read once per call; a length
// that is no number raises here and ends the call.
const std::vector<bar_length>& row_lengths(bill_run& run, int series_index, const mat_rura_typosz& series,
                                           std::size_t row) {
    const uint64_t row_key = uint64_t{static_cast<uint32_t>(series_index)} << 32 | row;
    auto [cut, fresh] = run.rows.try_emplace(row_key);
    if (fresh)
        cut->second = bar_lengths(row < series.length.size() ? split_bar(series.length[row]) : no_texts,
                                  row < series.indexes.size() ? split_bar(series.indexes[row]) : no_texts);
    return cut->second;
}

// Pass c: the pipe of the segment after node j; returns the line it went
// into (-1 none, or bars).
int pipe_line(uint16_t profile, std::size_t j, bool drainage, bill_run& run) {
    const odcinek& p = model().profiles[profile];
    const wezel& w = p.nodes[j];
    // A drainage run is the whole field's drains, of the table's one length;
    // any other pipe is its segment's length, whatever step its level takes
    // at the node.
    const double quantity = drainage ? drain_metres(profile, j) : w.dlug;
    static const std::string pipe_kind = "r";
    const projekt& pr = model().project;
    const bool series_row_set = w.series_index >= 0 &&
                                static_cast<std::size_t>(w.series_index) < pr.pipe_series.size() && w.size_index >= 0;
    name_source key{'p', w.mat, w.fi.s1};
    memo_name* name = nullptr;
    if (w.fi.s1 != w.fi.s2) {
        key.kind = 'c';
        key.b = w.fi.s2;
        name = &run.names.get(key, [&] { return Format(run.texts.concentric, {w.mat, w.fi.s1, w.fi.s2}); });
    } else if (series_row_set && run.bought_in_bars && !drainage) {
        // Whole by the metre, the metres those of the bars it is bought in.
        name = &run.names.get(key, [&] { return Format(run.texts.pipe, {w.mat, w.fi.s1}); });
        const mat_rura_typosz& series = pr.pipe_series[static_cast<std::size_t>(w.series_index)];
        const auto row = static_cast<std::size_t>(w.size_index);
        const std::vector<bar_length>& lengths = row_lengths(run, w.series_index, series, row);
        cut_bars(quantity, lengths, run.bar_counts, run.bars);
        if (!run.bars.empty()) {
            std::vector<bar_tally> bought;
            for (const bar_cut& b : run.bars) bought.push_back(bar_tally{lengths[b.at].first, b.count});
            const double metres = bars_metres(bought);
            int i = add_to_named_line(profile, *name, pipe_kind, metres);
            if (i < 0) i = append_named_line(profile, *name, cleared_line(name->text, 40, "r", metres));
            add_bars(model().profiles[profile].bill[static_cast<std::size_t>(i)].bars, bought);
            return i;
        }
    } else if (!series_row_set || !run.split || drainage) {
        name = &run.names.get(key, [&] { return Format(run.texts.pipe, {w.mat, w.fi.s1}); });
    } else {
        const mat_rura_typosz& series = pr.pipe_series[static_cast<std::size_t>(w.series_index)];
        const auto row = static_cast<std::size_t>(w.size_index);
        key.kind = 's';
        key.c = w.series_index;
        key.d = w.size_index;
        name = &run.names.get(key, [&] {
            const std::string thickness = row < series.thickness.size() ? series.thickness[row] : std::string();
            return without_empty_fields(Format(run.texts.series, {w.mat, series.adds.producer, w.fi.s1, thickness}));
        });
        const std::vector<bar_length>& lengths = row_lengths(run, w.series_index, series, row);
        // The bars cover the pipe the line counts.
        cut_bars(quantity, lengths, run.bar_counts, run.bars);
        if (!run.bars.empty()) {
            key.kind = 'b';
            for (const bar_cut& b : run.bars) {
                const auto& [length, index] = lengths[b.at];
                key.e = length;
                memo_name& bar_name = run.names.get(key, [&] {
                    const std::string thickness = row < series.thickness.size() ? series.thickness[row] : std::string();
                    return without_empty_fields(Format(run.texts.bars, {w.mat, series.adds.producer, w.fi.s1, thickness,
                                                                        length / 1000.0}));
                });
                // The line counts the bars and keeps them, so that it
                // shows the metres they hold.
                const bar_tally bought{length, b.count};
                if (const int i = add_to_named_line(profile, bar_name, series.adds.type, static_cast<double>(b.count));
                    i >= 0) {
                    add_bars(model().profiles[profile].bill[static_cast<std::size_t>(i)].bars, {bought});
                    continue;
                }
                mat_stat bar;
                bar.main.name = bar_name.text;
                bar.main.unit = 20;
                bar.main.quantity = static_cast<double>(b.count);
                bar.adds = series.adds;
                if (!index.empty()) bar.adds.index = index;
                bar.bars = {bought};
                append_named_line(profile, bar_name, std::move(bar));
            }
            return -1;
        }
    }
    if (quantity <= 0) return -1;
    if (const int i = add_to_named_line(profile, *name, pipe_kind, quantity); i >= 0) return i;
    return append_named_line(profile, *name, cleared_line(name->text, 40, "r", quantity));
}

void pipes(uint16_t profile, bill_run& run) {
    const odcinek& p = model().profiles[profile];
    for (std::size_t j = 0; j + 1 < p.nodes.size(); ++j) {
        const wezel& w = p.nodes[j];
        if (w.dlug == 0 || taken_as_device(run.lowered.at(j))) continue;
        const bool drainage = drainage_field_run(profile, static_cast<int>(j));
        pipe_line(profile, j, drainage, run);
        if (drainage) drainage_lines(profile, j, run);
    }
}

// Pass d: casing pipes.

// The kind letter of a casing pipe's line: the first letter of its kind,
// so that a cost template can take casings of a kind with the lines of
// that letter, priced by their own names. A kind without a letter, or one
// whose letter the bill gives to sumps ("s" sumps, "w" water-meter sumps,
// "p" pump stations, which the estimate prices as a manhole of the line's
// diameter, and the bill never merges), is "i", the casing pipes' own: a
// steel casing ("stal") is no manhole of diameter 0.
std::string casing_kind_letter(const std::string& lowered_kind) {
    if (lowered_kind.empty()) return "i";
    const char letter = lowered_kind[0];
    if (letter == 's' || letter == 'w' || letter == 'p') return "i";
    return std::string(1, letter);
}

void casings(uint16_t profile, const bill_run& run) {
    const auto& list = model().profiles[profile].casings;
    for (const oslonowa& c : list) {
        // A row of the editor left empty is no pipe.
        if (c.diameter == 0 && c.length == 0) continue;
        const std::string kind = LowerCase(c.kind);
        // Named as a casing pipe, its kind, material and diameter after it;
        // a field left empty leaves no blank behind.
        std::string parts;
        for (const char ch : Format(run.texts.sleeve, {c.kind, c.material, c.diameter}))
            if (ch != ' ' || (!parts.empty() && parts.back() != ' ')) parts += ch;
        if (!parts.empty() && parts.back() == ' ') parts.pop_back();
        czy_juz_jest_w_zestawieniu_materialow(profile, format_language_text(run.texts.casing, {parts}), 40,
                                              casing_kind_letter(kind), std::fabs(c.length), 0, {}, 0);
    }
}

// Whether the node's name is one already counted as a pump station; an
// unnamed node never is.
bool pump_counted(const std::string& name, const bill_run& run) { return !name.empty() && run.pump_names.count(name); }

// Pass e: sumps, drops, pump stations and treatment-plant sumps.
void sumps(uint16_t profile, bill_run& run) {
    model_state& m = model();
    odcinek& p = m.profiles[profile];
    for (std::size_t j = 0; j < p.nodes.size(); ++j) {
        wezel& w = p.nodes[j];
        const lowered_memo::facts& object = run.lowered.at(j);
        const std::string& lower = object.lower;
        const int node = static_cast<int>(j);
        // A treatment-plant sump by its object text.
        const bool begin = lowered_has(lower, "sl-rr"), closing_text = lowered_has(lower, "sl-rbou"),
                   filter = lowered_has(lower, "sl-rcolv"), aeration = lowered_has(lower, "sl-rap");
        const bool treatment = begin || closing_text || filter || aeration;
        // The drops this node's pipes need, as the profile sheet draws them:
        // one for each pipe that drops into the sump at this node, from its
        // level down to the bottom; a sump that another profile's pipe drops
        // into (its box "Przepad" ticked or not) gives this node no drop
        // where its own pipe meets the bottom.
        const auto drops = [&](const mat_studzienka& s) {
            for (const int16_t own : sump_drop_sizes(s, profile, node)) {
                const double height = (own < 0 ? w.dno.s1 : w.dno.s2) - s.bottom / 1000.0;
                add_line(profile,
                         Format(msg("msg_MatDrop", "Przepad fi %.0d mm, wys. %f m"),
                                {std::abs(static_cast<int>(own)), height}),
                         90, "a", 1, height, w.wez, 123);
            }
        };
        if (lower.empty()) {
            // A node bearing only the name of a sump another node bears (a
            // branch ending at a shared manhole): its pipe drops into that
            // sump as any other; the sump's own line is its bearer's.
            const int shared = sump_by_name_alone(profile, node);
            if (shared >= 0 && odswiez_studzienke(profile, node, shared, false) == shared)
                drops(m.project.sumps[static_cast<std::size_t>(shared)]);
            continue;
        }
        const bool chamber = object.sump && lower != "sump";
        if (!chamber && !treatment && lower != "sump") continue;  // no line: no size to read
        const std::string* text = nullptr;
        std::string made;  // a text made for this node alone
        const char* letter = "s";
        char kind = 0;
        double height = 0, diameter = 0, second = 0;
        int32_t id = 0;
        if (chamber) {
            height = std::max(wys_studz(profile, node), 0.5);
            diameter = std::floor(wyc_kol(w.kom, w.obiekt, "s1") * 1000 + 0.5);
            second = static_cast<double>(Round(height * 100)) / 100;
            kind = lower == "wodomierzowa" ? 'w' : 's';
        } else if (lower == "sump") {
            const int i = odswiez_studzienke(profile, node, -1, false);
            if (i >= 0) {
                const mat_studzienka& s = m.project.sumps[static_cast<std::size_t>(i)];
                drops(s);
                height = s.total_height / 1000.0;
                diameter = s.diameter;
                second = static_cast<double>(Round(height * 100)) / 100;
                kind = s.kind;
            }
        }
        if (kind != 0) {
            const bool meter = lower == "wodomierzowa" || kind == 'w';
            if (meter) letter = "w";
            const name_source key{meter ? 'w' : 'm', {}, diameter, height};
            text =
                &run.names
                     .get(
                         key,
                         [&] {
                             return Format(meter ? run.texts.wm_manhole : run.texts.manhole, {diameter / 1000, height});
                         })
                     .text;
            w.marks[wezel::pump_station_mark] = 0;
            if (pump_station(p, w, kind)) {
                letter = "p";
                w.marks[wezel::pump_station_mark] = 1;
                if (!pump_counted(w.wez, run)) {
                    if (!w.wez.empty()) run.pump_names.insert(w.wez);
                    m.project.counted_nodes.push_back(uint64_t{profile} << 32 | static_cast<uint32_t>(j));
                    ++m.project.statistics.pumpstations_count;
                }
            }
        } else {
            if (!treatment) continue;  // a sump with no record or kind: no line
            second = w.rings;
            // A treatment-plant sump known only by its object text: the size
            // after "@" in its comment.
            diameter = std::floor(wyc_kol(w.kom, w.obiekt, "s1") * 1000 + 0.5);
        }
        const auto treatment_text = [&](const std::string& pattern, int32_t treatment_id) {
            made = Format(pattern, {diameter / 1000});
            text = &made;
            id = treatment_id;
        };
        if (begin || kind == 'r') treatment_text(run.texts.begin_sump, 9009201);
        const bool closing = closing_text || kind == 'z';
        if (closing) treatment_text(run.texts.end_sump, 9009202);
        if (filter || kind == 'n') treatment_text(run.texts.filter_sump, 9009203);
        if (aeration || kind == 'a') treatment_text(run.texts.aeration_sump, 9009204);
        if (!text || text->empty()) continue;
        // Each box is its node of the table, with its level, name and
        // chainage: one line each.
        add_line(profile, *text, 90, letter, 1, second, w.wez, id != 0 ? id : static_cast<int32_t>(diameter));
    }
}

// Pass f: the materials the user added to the profile.
void added_materials(uint16_t profile) {
    // The add routine appends to the profile's bill, never to this list.
    for (const mat_stat& l : model().profiles[profile].added_materials)
        if (l.main.quantity > 0)
            add_line(profile, l.main.name, l.main.unit, "d", l.main.quantity, l.main.quantity2, l.adds.node_name, 0);
}

// --- the project's and the network types' bills --------------------------------------------------

// Whether `names` (a profile line's node names without leading blanks)
// stands in `in` as whole names: after a blank or at the start, before a
// blank or at the end.
bool names_occur(std::string_view names, std::string_view in) {
    if (names.empty()) return false;
    for (std::size_t at = in.find(names); at != std::string_view::npos; at = in.find(names, at + 1)) {
        const std::size_t end = at + names.size();
        if ((at == 0 || in[at - 1] == ' ') && (end == in.size() || in[end] == ' ')) return true;
    }
    return false;
}

// The node names a line of a merged bill holds, each once: a table of open
// addressing (a power of two places, at most half of them taken), each
// place a view of a name and its hash, small and in one piece for each line.
class name_set {
public:
    bool has(std::string_view name) const { return find(name, text_hash(name, 0)) != npos; }
    void add(std::string_view name) {
        const uint64_t h = text_hash(name, 0);
        if (find(name, h) != npos) return;
        if (2 * (used_ + 1) > places_.size()) grow();
        put(place{name, h});
        ++used_;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    struct place {
        std::string_view name;  // data() nullptr: an empty place
        uint64_t hash = 0;
    };
    std::size_t find(std::string_view name, uint64_t h) const {
        if (places_.empty()) return npos;
        const std::size_t mask = places_.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const place& p = places_[at];
            if (!p.name.data()) return npos;
            if (p.hash == h && p.name == name) return at;
        }
    }
    void put(const place& p) {
        const std::size_t mask = places_.size() - 1;
        std::size_t at = p.hash & mask;
        while (places_[at].name.data()) at = (at + 1) & mask;
        places_[at] = p;
    }
    void grow() {
        std::vector<place> old(std::max<std::size_t>(8, 2 * places_.size()));
        old.swap(places_);
        for (const place& p : old)
            if (p.name.data()) put(p);
    }
    std::vector<place> places_;
    std::size_t used_ = 0;
};

// A bill that gathers the profile bills line by line, by name.
class merged_bill {
public:
    explicit merged_bill(std::vector<mat_stat>& out) : out_(out) { out_.clear(); }

    // The line of a profile's bill. A line of fittings of one piece
    // (`by_pieces`) leaves out the `counted` of its pieces that an earlier
    // profile joined to it counted already and adds the rest, whatever the
    // node names say; any other line counts a node whose name it holds
    // already once (a sump that profiles share).
    void add(const mat_stat& line, bool by_pieces = false, double counted = 0) {
        const double quantity = line.main.quantity - counted;
        if (counted > 0 && quantity <= 0) return;
        const auto found = by_name_.find(line.main.name);
        if (found == by_name_.end()) {
            by_name_.emplace(line.main.name, out_.size());
            out_.push_back(line);
            out_.back().main.quantity = quantity;
            names_.emplace_back();
            note_names(names_.back(), line.adds.node_name);
            return;
        }
        mat_stat& target = out_[found->second];
        name_set& known = names_[found->second];
        std::string_view names = line.adds.node_name;
        while (!names.empty() && names.front() == ' ') names.remove_prefix(1);
        bool shared = false;
        if (!by_pieces && !names.empty()) {
            // Several names can only stand in the line when their first does.
            const std::size_t blank = names.find(' ');
            shared = known.has(names.substr(0, blank));
            if (shared && blank != std::string_view::npos) shared = names_occur(names, target.adds.node_name);
        }
        if (!shared) {
            target.main.quantity += quantity;
            target.main.quantity2 += line.main.quantity2;
            add_bars(target.bars, line.bars);
        }
        target.adds.node_name += line.adds.node_name;
        note_names(known, line.adds.node_name);
    }

private:
    // The node names, like the line names the lines are found by, are views
    // of the profile lines' texts, which stay while the bills are merged.
    static void note_names(name_set& known, const std::string& text) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) known.add(std::string_view(text).substr(start, end - start));
            start = end + 1;
        }
    }

    std::vector<mat_stat>& out_;
    struct name_hash {
        std::size_t operator()(std::string_view v) const noexcept { return text_hash(v, 0); }
    };
    std::unordered_map<std::string_view, std::size_t, name_hash> by_name_;
    std::vector<name_set> names_;
};

// The project's bill and each network type's: the included profiles' bills
// line by line. A fitting of one piece at a node that joined profiles share
// (the same name and network type) counts once, in the first included
// profile of the list that has it there, whatever its line says (the
// diameter of each profile's pipe); a drop, the drop of the profile's own
// pipe, always counts; any other line whose nodes a line of its name holds
// already (a sump that profiles share) adds nothing.
void project_bills(const std::vector<fitting_piece>& pieces) {
    model_state& m = model();
    merged_bill all(m.project.bill);
    std::vector<merged_bill> by_network;
    by_network.reserve(m.project.network_bills.size());
    for (auto& b : m.project.network_bills) by_network.emplace_back(b);
    const std::string_view letters = network_letters;
    std::unordered_set<std::string> held;  // network letter, node name, object
    std::vector<double> counted;
    std::vector<char> by_pieces;
    for (std::size_t q = 0; q < m.profiles.size(); ++q) {
        const odcinek& p = m.profiles[q];
        if (!p.rysuj) continue;
        counted.assign(p.bill.size(), 0);
        by_pieces.assign(p.bill.size(), 0);
        // A drop is the drop of this profile's own pipe: never another's.
        for (std::size_t i = 0; i < p.bill.size(); ++i)
            if (p.bill[i].main.id == 123) by_pieces[i] = 1;
        std::vector<std::string> own;
        for (const fitting_piece& f : pieces) {
            if (f.profile != q || f.line >= p.bill.size()) continue;
            by_pieces[f.line] = 1;
            std::string key(1, p.networktype);
            key += '\x01' + f.node + '\x01' + f.object;
            if (held.count(key)) counted[f.line] += 1;
            else own.push_back(std::move(key));
        }
        held.insert(own.begin(), own.end());
        const std::size_t k = letters.find(p.networktype);
        for (std::size_t i = 0; i < p.bill.size(); ++i) {
            const mat_stat& line = p.bill[i];
            all.add(line, by_pieces[i] != 0, counted[i]);
            if (k != std::string_view::npos && p.networktype != 0)
                by_network[k].add(line, by_pieces[i] != 0, counted[i]);
        }
    }
}

}  // namespace

std::size_t lowered_memo::view_hash::operator()(std::string_view v) const noexcept { return text_hash(v, 0); }

const lowered_memo::facts& lowered_memo::about(const std::string& text) {
    for (const table::value_type* r : recent_)
        if (r && r->first == text) return r->second;
    auto it = lowered_.find(std::string_view(text));
    if (it == lowered_.end()) {
        facts f;
        f.lower = LowerCase(text);
        f.fitting_or_other = jest_obiekt2(f.lower, "armatura") || jest_obiekt2(f.lower, "inne");
        f.tank = jest_obiekt2(text, "osadnikopodobne");
        f.sump = jest_obiekt2(text, "studzienki");
        it = lowered_.emplace(text, std::move(f)).first;
    }
    recent_[next_] = &*it;
    next_ = (next_ + 1) % recent_.size();
    return it->second;
}

void lowered_memo::take(const odcinek& profile) {
    nodes_.clear();
    for (const wezel& w : profile.nodes) nodes_.push_back(&about(w.obiekt));
}

// --- the add routines -------------------------------------------------------------------------------

uint16_t czy_juz_jest_w_zestawieniu_materialow(uint16_t profile, const std::string& name, int unit,
                                               const std::string& kind, double quantity, double quantity2,
                                               const std::string& node_names, int32_t id) {
    std::vector<mat_stat>& bill = model().profiles.at(profile).bill;
    const std::size_t i = line_for(profile, name, unit, kind, id);
    mat_stat& line = bill[i];
    line.main.quantity += quantity;
    line.main.quantity2 += quantity2;
    line.adds.node_name += node_names;
    return static_cast<uint16_t>(i);
}

uint16_t czy_juz_jest_w_zestawieniu_materialow2(const mat_main& head, const mat_adds& adds, uint16_t profile) {
    std::vector<mat_stat>& bill = model().profiles.at(profile).bill;
    if (adds.type != "s") {
        const bill_index& index = index_of(profile);
        if (const std::size_t* found = index.first(head.name, head.id)) {
            mat_main& m = bill[*found].main;
            m.quantity += head.quantity;
            m.quantity2 += head.quantity2;
            return static_cast<uint16_t>(*found);
        }
    }
    return append(profile, mat_stat{head, adds, {}});
}

// --- bars -------------------------------------------------------------------------------------------

namespace {

// A row's commercial lengths, ascending and without 0, each with its
// catalogue index: the index at position i belongs to the i-th shortest
// length.
std::vector<bar_length> bar_lengths(const std::vector<std::string>& lengths, const std::vector<std::string>& indexes) {
    std::vector<int64_t> sorted;
    sorted.reserve(lengths.size());
    for (const std::string& l : lengths) sorted.push_back(StrToInt(Trim(l)));
    std::sort(sorted.begin(), sorted.end());
    std::vector<bar_length> list;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != 0) list.emplace_back(sorted[i], i < indexes.size() ? indexes[i] : std::string());
    return list;
}

// The bars of one segment from a row's lengths as bar_lengths gives them.
void cut_bars(double segment_length, const std::vector<bar_length>& list, std::vector<int64_t>& count,
              std::vector<bar_cut>& out) {
    out.clear();
    if (list.empty()) return;
    const double total = segment_length * 1000;
    count.assign(list.size(), 0);
    double L = total;
    for (std::size_t k = list.size(); k-- > 0;) {
        const int64_t len = list[k].first;
        const int64_t r = Round(L);
        count[k] = r / len;
        L = static_cast<double>(r % len);
    }
    int64_t buy = 0;
    if (L != 0 && L != total) {
        bool any = false;
        int64_t sum = 0;
        for (std::size_t k = list.size(); k-- > 0;) {
            sum += list[k].first * count[k];
            const int64_t candidate = sum + list[k].first;
            if (!any || candidate < buy) buy = candidate;
            any = true;
        }
    } else {
        buy = Round(total);
    }
    int64_t left = buy;
    while (left > 0) {
        for (std::size_t k = list.size(); k-- > 0;) {
            const int64_t len = list[k].first;
            const bool shortest = k == 0;
            int64_t q = shortest ? (left + len - 1) / len : left / len;
            if ((q > 0 || shortest) && left > 0) {
                if (q == 0) q = 1;
                left = shortest ? 0 : left % len;
                out.push_back(bar_cut{k, q});
            }
        }
        left = 0;
    }
}

}  // namespace

std::vector<bar_count> bars_for(double segment_length, const std::vector<std::string>& lengths,
                                const std::vector<std::string>& indexes) {
    const std::vector<bar_length> list = bar_lengths(lengths, indexes);
    std::vector<int64_t> count;
    std::vector<bar_cut> cuts;
    cut_bars(segment_length, list, count, cuts);
    std::vector<bar_count> out;
    for (const bar_cut& c : cuts) out.push_back(bar_count{list[c.at].first, c.count, list[c.at].second});
    return out;
}

// --- the whole bill ------------------------------------------------------------------------------------

void zestawienie_materialow(int mode) {
    model_state& m = model();
    // The ring counts and the extensions' lines as the profile sheet leaves
    // them: those the drawing just left, else the sheet drawn without a file
    // over the project sumps computed at their nodes, as the drawing computes
    // them before its sheet. The bill agrees with the sheet, drawn or not.
    if (!std::exchange(drawing().sheet_materials_left, false)) {
        for (std::size_t i = 0; i < m.profiles.size(); ++i)
            for (std::size_t j = 0; j < m.profiles[i].nodes.size(); ++j)
                if (m.profiles[i].nodes[j].obiekt == "sump")
                    odswiez_studzienke(static_cast<int>(i), static_cast<int>(j), -1, false);
        count_sheet_materials(m).apply();
    }
    bill_run run;
    const bool split_pipes = topcje && topcje->cb_SplitPipes->Checked();
    run.split = mode != bill_mode_whole_pipes && split_pipes;
    run.bought_in_bars = mode == bill_mode_whole_pipes && split_pipes;
    project_statistics& st = m.project.statistics;
    st.pumpstations_count = 0;
    st.wall_passages_count = 0;
    st.joints_count = 0;
    m.project.counted_nodes.clear();
    for (odcinek& p : m.profiles)
        for (wezel& w : p.nodes) w.marks[wezel::tee_counted] = 0;
    for (std::size_t i = 0; i < m.profiles.size(); ++i) {
        const auto profile = static_cast<uint16_t>(i);
        odcinek& p = m.profiles[i];
        p.bill.clear();
        if (p.nodes.empty()) continue;
        if (p.nodes.front().obiekt != "budynek") ++st.joints_count;
        run.lowered.take(p);
        devices(profile, run);
        pipes(profile, run);
        casings(profile, run);
        sumps(profile, run);
        added_materials(profile);
        fittings_lines(profile, run.fittings, run.lowered, run.tees, run.pieces);
        const auto& v = m.profiles[i].volume_totals;
        czy_juz_jest_w_zestawieniu_materialow(profile, run.texts.sand2, 60, "x",
                                              v[vs_volume_sidefill] + v[vs_volume_bedding], 0, {}, 0);
        // The excavation by what it is dug for, so that the trench can be
        // checked apart from the pits: the trench's line always, as the
        // sand's, the pits' and the treatment plant's where there are some.
        czy_juz_jest_w_zestawieniu_materialow(profile, run.texts.trench, 60, "x", v[vs_volume_trench], 0, {}, 0);
        if (v[vs_volume_pits] != 0)
            czy_juz_jest_w_zestawieniu_materialow(profile, run.texts.pits, 60, "x", v[vs_volume_pits], 0, {}, 0);
        if (v[vs_volume_plant] != 0)
            czy_juz_jest_w_zestawieniu_materialow(profile, run.texts.plant, 60, "x", v[vs_volume_plant], 0, {}, 0);
    }
    project_bills(run.pieces);
}

std::string without_empty_fields(std::string name) {
    for (std::size_t at = name.find(", ,"); at != std::string::npos; at = name.find(", ,", at)) name.erase(at, 2);
    if (name.starts_with(", ")) name.erase(0, 2);
    return name;
}

std::string bars_in_words(const std::vector<bar_tally>& bars) {
    std::string out;
    for (const bar_tally& b : bars)
        out += (out.empty() ? "" : " + ") + Format("%d %s x %g m", {b.count, koszt_unit_shown(20), b.length / 1000.0});
    return out;
}

void add_bars(std::vector<bar_tally>& bars, const std::vector<bar_tally>& more) {
    for (const bar_tally& m : more) {
        const auto same =
            std::find_if(bars.begin(), bars.end(), [&](const bar_tally& b) { return b.length == m.length; });
        if (same != bars.end()) same->count += m.count;
        else bars.push_back(m);
    }
    // The longest bars first, as the bill lists them.
    std::sort(bars.begin(), bars.end(), [](const bar_tally& a, const bar_tally& b) { return a.length > b.length; });
}

std::vector<std::string> zestawienie_materialow_keys(int mode) {
    std::vector<mat_main> own;
    // Both builds take the ring counts the drawing just left, if it did.
    const bool sheet_left = drawing().sheet_materials_left;
    {
        // The built-in texts while the bills are built once more in them.
        struct own_language {
            std::string kept = std::exchange(language_file, std::string());
            ~own_language() { language_file = std::move(kept); }
        } guard;
        if (guard.kept.empty()) {
            zestawienie_materialow(mode);
            std::vector<std::string> keys;
            for (const mat_stat& line : model().project.bill) keys.push_back(line.main.name);
            return keys;
        }
        zestawienie_materialow(mode);
        for (const mat_stat& line : model().project.bill) own.push_back(line.main);
    }
    drawing().sheet_materials_left = sheet_left;
    zestawienie_materialow(mode);
    const std::vector<mat_stat>& shown = model().project.bill;
    std::vector<std::string> keys;
    keys.reserve(shown.size());
    const bool paired = own.size() == shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const mat_main& s = shown[i].main;
        const bool alike = paired && own[i].id == s.id && own[i].unit == s.unit && own[i].quantity == s.quantity &&
                           own[i].quantity2 == s.quantity2;
        keys.push_back(alike ? own[i].name : s.name);
    }
    return keys;
}

std::vector<std::string_view> bill_line_variables(const mat_stat& line) {
    if (line.adds.type != "x") return {};
    const bill_texts texts;
    const std::string& name = line.main.name;
    if (name == texts.sand2)
        return {"stat_aobjetosc_podsypki", "stat_avolume_bedding", "stat_aobjetosc_obsypki", "stat_avolume_sidefill",
                "stat_objetosc_podsypki",  "stat_volume_bedding",  "stat_objetosc_obsypki",  "stat_volume_sidefill"};
    if (name == texts.trench || name == texts.pits)
        return {"stat_aobjetosc_wykopow", "stat_avolume_excavation", "stat_objetosc_wykopow", "stat_volume_excavation"};
    if (name == texts.plant)
        return {"stat_aobjetosc_wykopow",
                "stat_avolume_excavation",
                "stat_objetosc_wykopow",
                "stat_volume_excavation",
                "stat_aobjetosc_wykopu_pod_osadniki",
                "stat_tank_excavation_volume"};
    if (name == texts.sand) return {"o_drenaz_objetosc_piasku", "o_sand_volume"};
    if (name == texts.gravel) return {"o_drenaz_objetosc_zwiru", "o_gravel_volume"};
    if (name == texts.geotextile) return {"o_geowloknina_dlugosc", "o_geotextile_length"};
    if (name == texts.soil)
        return {"stat_aobjetosc_nasypow",   "stat_avolume_embankment", "stat_aobjetosc_wymiany",
                "stat_avolume_to_exchange", "stat_objetosc_nasypow",   "stat_volume_embankment",
                "stat_objetosc_wymiany",    "stat_volume_to_exchange"};
    return {};
}
