/*
 * Ties each node to a pipe series of the project and a row of that series' diameter list, and
 * works out a pipe's bore from that series or from the catalogue of shipped series. The indexes
 * refresh writes into each node are all that series_wall and pipe_bore_of read of the project
 * series, so they reflect the node as of the last odswiez_idx_w_odc call. The shipped catalogue
 * and its other-language texts sit in function-local statics that set_shipped_pipe_series replaces
 * together. The bore is the outer diameter less two walls where a series has a non-blank SDR, else
 * the diameter itself.
 */
#include "model/pipe_series.h"

#include <algorithm>
#include <cmath>

#include "model/records.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"

namespace {

// Passed as profile or node, this value stands for every one.
constexpr uint16_t all = 65535;

void refresh(const std::vector<mat_rura_typosz>& series, const odcinek& p, wezel& w) {
    // Both indexes are reset first, so a node whose series or diameter row is not found ends with
    // -1.
    w.series_index = -1;
    w.size_index = -1;
    // A tidx of -1 makes the node take the profile's main series.
    const int id = w.tidx != -1 ? w.tidx : p.main_typosz_id;
    for (std::size_t i = 0; i < series.size(); ++i)
        if (series[i].main.id == id) {
            w.series_index = static_cast<int32_t>(i);
            break;
        }
    if (w.series_index < 0) return;
    // One diameter is rounded as every whole number is (the rounding mode of
    // the settings); two are written as the table writes them.
    const std::string size = w.fi.s1 != w.fi.s2 || !std::isfinite(w.fi.s1) ? Format("%.0f/%.0f", {w.fi.s1, w.fi.s2})
                                                                           : IntToStr(Round(w.fi.s1));
    const std::vector<std::string>& rows = series[static_cast<std::size_t>(w.series_index)].diameter;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r] == size) {
            w.size_index = static_cast<int32_t>(r);
            break;
        }
}

}  // namespace

void odswiez_idx_w_odc(uint16_t profile, uint16_t node) {
    model_state& m = model();
    const std::vector<mat_rura_typosz>& series = m.project.pipe_series;
    for (std::size_t pi = 0; pi < m.profiles.size(); ++pi) {
        if (profile != all && pi != profile) continue;
        odcinek& p = m.profiles[pi];
        if (node != all) {
            // One node: a paste refreshes each node it writes.
            if (node < p.nodes.size()) refresh(series, p, p.nodes[node]);
            continue;
        }
        for (wezel& w : p.nodes) refresh(series, p, w);
    }
}

namespace {

const mat_rura_typosz* series_of(const wezel& w) {
    const auto& series = model().project.pipe_series;
    // The stored series index is checked against the list's current length.
    if (w.series_index < 0 || w.size_index < 0 || static_cast<std::size_t>(w.series_index) >= series.size())
        return nullptr;
    return &series[static_cast<std::size_t>(w.series_index)];
}

}  // namespace

double series_wall(const wezel& w) {
    const mat_rura_typosz* s = series_of(w);
    // Two diameters, a row past the thickness list, or a wall that is not a number above 0 all
    // give 0.
    if (!s || w.fi.s1 != w.fi.s2 || static_cast<std::size_t>(w.size_index) >= s->thickness.size()) return 0;
    double wall = 0;
    const std::string text = fix_decimal_separator(Trim(s->thickness[static_cast<std::size_t>(w.size_index)]));
    return TryStrToFloat(text, wall) && std::isfinite(wall) && wall > 0 ? wall : 0;
}

bool series_lists_outer_diameters(const wezel& w) {
    const mat_rura_typosz* s = series_of(w);
    return s && !Trim(s->sdr).empty();
}

namespace {

std::vector<mat_rura_typosz>& shipped() {
    static std::vector<mat_rura_typosz> series;
    return series;
}
std::vector<shipped_series_texts>& shipped_texts() {
    static std::vector<shipped_series_texts> texts;
    return texts;
}

// A number of a series' list (either decimal separator); false when the
// text is none.
bool series_number(const std::string& text, double& out) {
    return TryStrToFloat(fix_decimal_separator(Trim(text)), out) && std::isfinite(out);
}

// A material's letters and digits in capitals: "PVC-U" and "pvc u" are
// both "PVCU".
std::string material_key(const std::string& material) {
    std::string out;
    for (const char c : material) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')) out += c;
        else if (u >= 'a' && u <= 'z') out += static_cast<char>(u - 'a' + 'A');
    }
    return out;
}

// The wall a series gives a diameter (mm): the row whose diameter is the
// number; 0 when no row is or its wall is no number above 0.
double wall_for(const mat_rura_typosz& s, double diameter, bool& listed) {
    listed = false;
    for (std::size_t r = 0; r < s.diameter.size(); ++r) {
        double d = 0;
        // Diameters compare as numbers, so "110" and "110,0" both match 110; `listed` is set even
        // when the row's wall is unusable.
        if (!series_number(s.diameter[r], d) || d != diameter) continue;
        listed = true;
        double wall = 0;
        if (r < s.thickness.size() && series_number(s.thickness[r], wall) && wall > 0) return wall;
        return 0;
    }
    return 0;
}

double roughness_of(const mat_rura_typosz& s) {
    double k = 0;
    // -1 stands for no roughness: an empty, non-numeric or negative text.
    return series_number(s.roughness, k) && k >= 0 ? k : -1;
}

pipe_bore_found from_series(const mat_rura_typosz& s, double bore, bore_source source) {
    return {bore, source, &s, roughness_of(s)};
}

}  // namespace

const std::vector<mat_rura_typosz>& shipped_pipe_series() { return shipped(); }

void set_shipped_pipe_series(std::vector<mat_rura_typosz> series, std::vector<shipped_series_texts> other_texts) {
    shipped() = std::move(series);
    // Resized to the series count so that entry i of the texts belongs to series i; missing
    // entries are empty, extra ones cut.
    other_texts.resize(shipped().size());
    shipped_texts() = std::move(other_texts);
}

pipe_bore_found pipe_bore_of(const wezel& w, char networktype) {
    const double d = w.fi.s1;
    // Two diameters give the smaller one as the bore, with no series.
    if (w.fi.s1 != w.fi.s2) return {std::min(w.fi.s1, w.fi.s2), bore_source::carrier, nullptr, -1};
    if (const mat_rura_typosz* s = series_of(w)) {
        const double wall = series_lists_outer_diameters(w) ? series_wall(w) : 0;
        // A wall is taken off only when two walls are less than the diameter: 110 with a wall of
        // 4.2 gives 101.6, while a wall of 60 leaves 110.
        return from_series(*s, wall > 0 && 2 * wall < d ? d - 2 * wall : d, bore_source::project_series);
    }
    const std::string key = material_key(w.mat);
    if (key.empty()) return {d, bore_source::typed, nullptr, -1};
    // Whether one of a shipped series' texts (its own, or another
    // language's) passes the test.
    const auto any_text = [](std::size_t i, const std::string& own,
                             std::vector<std::string> shipped_series_texts::*others, const auto& test) {
        if (test(material_key(own))) return true;
        for (const std::string& t : shipped_texts()[i].*others)
            if (test(material_key(t))) return true;
        return false;
    };
    // The series named as the material, else those of the material.
    const mat_rura_typosz* named = nullptr;
    // The first series whose own or other-language name equals the key is then the only one tried,
    // and its material is not tested.
    for (std::size_t i = 0; i < shipped().size() && !named; ++i)
        if (any_text(i, shipped()[i].main.name, &shipped_series_texts::names,
                     [&key](const std::string& name) { return name == key; }))
            named = &shipped()[i];
    const mat_rura_typosz* thinnest = nullptr;
    const mat_rura_typosz* nominal = nullptr;
    double thinnest_wall = 0;
    for (std::size_t i = 0; i < shipped().size(); ++i) {
        const mat_rura_typosz& s = shipped()[i];
        if (named && &s != named) continue;
        // A network of type 'w' passes over series whose medium is "s".
        if (networktype == 'w' && Trim(s.medium) == "s") continue;
        const auto of_material = [&key](const std::string& material) {
            // A material matches when either key begins with the other: "PVC" matches the key
            // "PVCU", and "PVCU" matches the key "PVC".
            return !material.empty() && (material.rfind(key, 0) == 0 || key.rfind(material, 0) == 0);
        };
        if (!named && !any_text(i, s.adds.material, &shipped_series_texts::materials, of_material)) continue;
        bool listed = false;
        const double wall = wall_for(s, d, listed);
        if (!listed) continue;
        // A series with an SDR and a usable wall wins over a nominal one, and the thinnest wall
        // wins among those, giving the widest bore; among nominal series the first is kept. An SDR
        // series with an unusable wall counts as neither.
        if (Trim(s.sdr).empty()) {
            if (!nominal) nominal = &s;
        } else if (wall > 0 && 2 * wall < d && (!thinnest || wall < thinnest_wall)) {
            thinnest = &s;
            thinnest_wall = wall;
        }
    }
    if (thinnest) return from_series(*thinnest, d - 2 * thinnest_wall, bore_source::shipped_series);
    if (nominal) return from_series(*nominal, d, bore_source::shipped_series);
    return {d, bore_source::typed, nullptr, -1};
}

double pipe_bore(const wezel& w, char networktype) { return pipe_bore_of(w, networktype).bore; }

// Each row is a "|" list; items between 0 and 100 are read as metres and rewritten as whole
// millimetres, so "6|12000" becomes "6000|12000" and "6" joins the returned list, which puts ", "
// between converted texts. Rows with nothing converted keep their exact text.
std::string bar_lengths_to_millimetres(mat_rura_typosz& series) {
    std::string converted;
    for (std::string& row : series.length) {
        std::string out;
        std::size_t start = 0;
        bool changed = false;
        for (;;) {
            const std::size_t bar = row.find('|', start);
            std::string item = row.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            double v = 0;
            const std::string number = Trim(item);
            if (!number.empty() && TryStrToFloat(fix_decimal_separator(number), v) && v > 0 && v < 100) {
                converted += (converted.empty() ? "" : ", ") + number;
                item = IntToStr(static_cast<int64_t>(Round(v * 1000)));
                changed = true;
            }
            out += (start == 0 ? "" : "|") + item;
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (changed) row = out;
    }
    return converted;
}
