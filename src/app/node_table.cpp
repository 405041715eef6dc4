#include "app/node_table.h"

#include <algorithm>
#include <cmath>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/tanks.h"
#include "platform/sysutils.h"

void pair_text(std::string& out, int decimals, const value_pair& p) {
    zlacz(static_cast<uint8_t>(std::clamp(decimals, 0, 255)), out, p.s1, p.s2);
}

int node_scale(uint16_t profile, int node) {
    const odcinek& p = model().profiles.at(profile);
    const wezel& w = p.nodes.at(static_cast<std::size_t>(node));
    if (w.scale != 0) return w.scale;
    if (p.pskala && p.pskalax != 0) return p.pskalax;
    int general = 0;
    if (topcje && TryStrToInt(topcje->sag_DrawingProperties->Cells(1, 1), general)) return general;
    return 0;
}

void node_text(std::string& out, uint16_t profile, int node, column_kind k, grid_side side, const cell_display& d) {
    const model_state& m = model();
    const odcinek& p = m.profiles.at(profile);
    const wezel& w = p.nodes.at(static_cast<std::size_t>(node));
    const int dec = m.column_decimals[static_cast<std::size_t>(index_of(k))];
    const double empty = m.empty_value;
    const column_node& held = column_of(k).node;
    out.clear();
    switch (held.value) {
        case column_value::entered_pair: {
            // An empty entered pair shows the pair in use (interpolated).
            const value_pair& entered = w.*held.pair;
            pair_text(out, dec, entered.s1 != empty || entered.s2 != empty ? entered : w.*held.used);
            break;
        }
        case column_value::pair: {
            // Pipe ordinates and depths are shown at the pipe-ordinate reference.
            const bool levels = k == column_kind::dno || k == column_kind::zag;
            const double d1 = levels ? fi(profile, node, "s1") : 0;
            const double d2 = levels ? fi(profile, node, "s2") : 0;
            pair_text(out, dec, shown_value(k, w.*held.pair, d1, d2, d));
            break;
        }
        case column_value::number: fixed_text(out, dec, shown_value(k, value_pair(w.*held.number), 0, 0, d).s1); break;
        // The scale the drawing uses: the node's own, else the profile's or the general one.
        case column_value::scale: out = IntToStr(node_scale(profile, node)); break;
        case column_value::text:
            // An object shows its name in the language in use, in the table and the panel.
            out = k == column_kind::obiekt ? obiekt2nazwa(w.obiekt, false) : w.*held.text;
            break;
        case column_value::none:
            if (k == column_kind::pipe) {
                if (side == grid_side::table && (w.series_index < 0 || m.project.pipe_series.empty())) out = "D";
            } else if (k == column_kind::kol || k == column_kind::osl) {
                const bool crossings = k == column_kind::kol;
                int at_node = 0;
                int all = 0;
                if (crossings) {
                    all = static_cast<int>(p.crossings.size());
                    for (const kolizja& c : p.crossings) at_node += c.node_id == w.id;
                } else {
                    all = static_cast<int>(p.casings.size());
                    for (const oslonowa& c : p.casings) at_node += c.node_id == w.id;
                }
                out = IntToStr(at_node) + "/" + IntToStr(all);
            }
            break;  // the formula column is the window's
    }
    // A slope belongs to the section after the node: none where there is
    // no section, nor along a tank's run.
    if (k == column_kind::spad && !slope_shown(p, static_cast<std::size_t>(node))) out.clear();
}
