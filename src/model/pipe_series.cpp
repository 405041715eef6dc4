#include "model/pipe_series.h"

#include <algorithm>
#include <cmath>

#include "model/records.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"

namespace {

constexpr uint16_t all = 65535;

void refresh(const std::vector<mat_rura_typosz>& series, const odcinek& p, wezel& w) {
    w.series_index = -1;
    w.size_index = -1;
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
    if (w.series_index < 0 || w.size_index < 0 || static_cast<std::size_t>(w.series_index) >= series.size())
        return nullptr;
    return &series[static_cast<std::size_t>(w.series_index)];
}

}  // namespace

double series_wall(const wezel& w) {
    const mat_rura_typosz* s = series_of(w);
    if (!s || w.fi.s1 != w.fi.s2 || static_cast<std::size_t>(w.size_index) >= s->thickness.size()) return 0;
    double wall = 0;
    const std::string text = fix_decimal_separator(Trim(s->thickness[static_cast<std::size_t>(w.size_index)]));
    return TryStrToFloat(text, wall) && std::isfinite(wall) && wall > 0 ? wall : 0;
}

bool series_lists_outer_diameters(const wezel& w) {
    const mat_rura_typosz* s = series_of(w);
    return s && !Trim(s->sdr).empty();
}

double pipe_bore(const wezel& w) {
    if (w.fi.s1 != w.fi.s2) return std::min(w.fi.s1, w.fi.s2);
    const double wall = series_lists_outer_diameters(w) ? series_wall(w) : 0;
    return wall > 0 && 2 * wall < w.fi.s1 ? w.fi.s1 - 2 * wall : w.fi.s1;
}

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
