// The table's block commands: changing many values at once, interpolating
// between two nodes, one slope over several sections, and the node's
// terrain-interpolation mark.
#include <algorithm>
#include <string>
#include <vector>

#include "app/node_table.h"
#include "app/undo.h"
#include "forms/new_value.h"
#include "forms/rys1.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/pipe_series.h"
#include "model/recalculation.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// The rows of the main table's selection as nodes of the current profile:
// false when the profile has no node there.
bool selected_nodes(int& first, int& last) {
    const model_state& m = model();
    if (!Form1 || m.current_profile >= m.profiles.size()) return false;
    const int count = static_cast<int>(m.profiles[m.current_profile].nodes.size());
    const TGridRect s = Form1->sg1->Selection();
    first = std::max(s.Top, 2) - 2;
    last = std::min(s.Bottom - 2, count - 1);
    return first <= last;
}

// The kind of the main table's current column; false past the kinds.
bool current_kind(column_kind& kind, uint8_t& position) {
    if (!Form1) return false;
    const int col = Form1->sg1->Col();
    if (col < 0 || col >= column_kind_count) return false;
    position = static_cast<uint8_t>(col);
    kind = model().kind_at(position);
    return true;
}

// What the node table shows of a numeric kind at a node, unrounded, with
// the diameters the shown pipe levels and depths take.
value_pair shown_pair(uint16_t profile, int node, column_kind k, const cell_display& d, double& d1, double& d2) {
    const model_state& m = model();
    const wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    const column_node& held = column_of(k).node;
    d1 = d2 = 0;
    switch (held.value) {
        case column_value::entered_pair: {
            // An empty entered pair shows the pair in use (interpolated).
            const value_pair& entered = w.*held.pair;
            const double e = m.empty_value;
            return entered.s1 != e || entered.s2 != e ? entered : w.*held.used;
        }
        case column_value::pair:
            if (k == column_kind::dno || k == column_kind::zag) {
                d1 = fi(profile, node, "s1");
                d2 = fi(profile, node, "s2");
            }
            return shown_value(k, w.*held.pair, d1, d2, d);
        case column_value::number: return shown_value(k, value_pair(w.*held.number), 0, 0, d);
        case column_value::scale: return value_pair(static_cast<double>(node_scale(profile, node)));
        case column_value::text:
        case column_value::none: break;
    }
    return {};
}

// A shown pair stored into the node as a typed one would be.
void store_shown(uint16_t profile, int node, column_kind k, const value_pair& shown, double d1, double d2,
                 const cell_display& d) {
    wezel& w = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    const column_node& held = column_of(k).node;
    value_pair stored = stored_value(k, shown, d1, d2, d);
    if (k == column_kind::flow) {
        if (d.flow_factor == 0) return;
        w.flow = stored.s1;
        return;
    }
    if (held.value == column_value::scale) stored = value_pair(static_cast<double>(Round(stored.s1)));
    put_column_value(w, k, stored);
    if (held.value == column_value::entered_pair) w.*held.used = stored;
    if (k == column_kind::fi) odswiez_idx_w_odc(profile, static_cast<uint16_t>(node));
}

// The text a text kind shows at a node.
std::string shown_text(const wezel& w, column_kind k) {
    if (k == column_kind::obiekt) return obiekt2nazwa(w.obiekt, false);
    return w.*column_of(k).node.text;
}

// The typed text stored into the node; false when nothing is stored.
bool store_text(uint16_t profile, int node, column_kind k, const std::string& typed) {
    wezel& w = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    std::string stored;
    switch (k) {
        case column_kind::obiekt:
            // An object is removed by its own commands, never by an empty name.
            if (typed.empty()) return false;
            stored = nazwa2obiekt(typed);
            break;
        case column_kind::kom: stored = replace_all("\r\n", "\\P", typed); break;
        default: stored = typed; break;
    }
    w.*column_of(k).node.text = stored;
    return true;
}

bool number_of(const std::string& text, double& out) {
    return !text.empty() && TryStrToFloat(fix_decimal_separator(text), out);
}

// The line kind of the working line of an ordinate column; false for the
// other kinds.
bool line_of(column_kind k, uint8_t& line) {
    switch (k) {
        case column_kind::ter: line = line_terrain; return true;
        case column_kind::terp: line = line_design_terrain; return true;
        case column_kind::lin: line = line_1; return true;
        case column_kind::lin2: line = line_2; return true;
        case column_kind::dno: line = line_pipe; return true;
        default: return false;
    }
}

}  // namespace

void TForm1::connect_bulk_handlers() {
    mi_ChangeValue->OnClick = [this](TObject* s) { mi_ChangeValueClick(s); };
    mi_InterpolationBetweenNodes->OnClick = [this](TObject* s) { mi_InterpolationBetweenNodesClick(s); };
    mi_SlopeInterpolation->OnClick = [this](TObject* s) { mi_SlopeInterpolationClick(s); };
    a_NodeInterpolation->OnExecute = [this](TObject* s) { a_NodeInterpolationExecute(s); };
}

// --- the bulk change --------------------------------------------------------------

void TForm1::mi_ChangeValueClick(TObject*) {
    // What is being typed is stored first: the dialog starts from it.
    if (sg1->editing()) sg1->end_edit(false);
    const TGridRect s = sg1->Selection();
    if (s.Left != s.Right) return;
    // One cell or a block: the dialog changes the selected cells.
    column_kind kind;
    uint8_t position;
    if (!current_kind(kind, position)) return;
    TtNewValue& d = *tNewValue;
    if (is_text_column(kind)) {
        d.rg_NewValue->SetItemIndex(0);
        d.rg_NewValue->SetEnabled(false);
    } else {
        d.rg_NewValue->SetEnabled(true);
    }
    d.e_NewValue->SetText(sg1->Cells(s.Left, s.Top));
    d.e_NewValue->SelectAll();
    d.SetFormStyle(FormStyle());
    d.ShowModal();
}

void TtNewValue::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    e_NewValue->OnKeyPress = [this](TObject* s, char& k) { e_NewValueKeyPress(s, k); };
    e_CurrentValue->OnKeyPress = [this](TObject* s, char& k) { e_NewValueKeyPress(s, k); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
}

void TtNewValue::FormShow(TObject*) {
    column_kind kind;
    uint8_t position;
    const bool text = current_kind(kind, position) && is_text_column(kind);
    if (text) {
        rg_NewValue->SetItemIndex(0);
        rg_NewValue->SetEnabled(false);
        cb_CondLowerThan->SetChecked(false);
        cb_CondBiggerThan->SetChecked(false);
    } else {
        rg_NewValue->SetEnabled(true);
    }
    cb_CondLowerThan->SetEnabled(!text);
    cb_CondBiggerThan->SetEnabled(!text);
    if (e_NewValue->CanFocus()) e_NewValue->SetFocus();
}

void TtNewValue::e_NewValueKeyPress(TObject*, char& key) {
    column_kind kind;
    uint8_t position;
    if (!current_kind(kind, position) || is_text_column(kind)) return;
    if (key == '.' || key == ',') key = decimal_separator;
}

void TtNewValue::b_OKClick(TObject*) {
    model_state& m = model();
    column_kind kind;
    uint8_t position;
    int first = 0, last = -1;
    if (!current_kind(kind, position) || !selected_nodes(first, last)) return;
    const uint16_t profile = m.current_profile;
    const bool text = is_text_column(kind);

    // The new value; a number that does not convert changes nothing.
    double value = 0;
    if (!text && !number_of(e_NewValue->Text(), value)) return;
    // The condition: a compare value that is no number counts as none.
    double compare = 0;
    const std::string& compare_text = e_CurrentValue->Text();
    const bool condition = !compare_text.empty() && (text || number_of(compare_text, compare));
    const bool lower = cb_CondLowerThan->Checked();
    const bool equal = cb_CondEqual->Checked();
    const bool bigger = cb_CondBiggerThan->Checked();
    const int how = rg_NewValue->ItemIndex();

    const cell_display display = display_of(grid_side::table);
    const bool typed = column_of(kind).node.typed;
    bool changed = false;
    {
        // The block and what the recalculation fills in with it are one undo
        // step.
        project_edit edit;
        for (int node = first; node <= last; ++node) {
            wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
            if (text) {
                if (condition && !(equal && shown_text(w, kind) == compare_text)) continue;
                const wezel before = w;
                if (store_text(profile, node, kind, e_NewValue->Text()) && !(w == before)) changed = true;
                continue;
            }
            if (!typed) break;
            double d1 = 0, d2 = 0;
            const value_pair shown = shown_pair(profile, node, kind, display, d1, d2);
            const double v = shown.s1;
            if (condition &&
                !((lower && v < compare) || (equal && round_to(6, v) == compare) || (bigger && v > compare)))
                continue;
            value_pair result;
            switch (how) {
                case 1: result = {shown.s1 * value, shown.s2 * value}; break;
                case 2: result = {shown.s1 + value, shown.s2 + value}; break;
                default: result = value_pair(value); break;
            }
            const wezel before = w;
            store_shown(profile, node, kind, result, d1, d2, display);
            if (!(m.profiles[profile].nodes[static_cast<std::size_t>(node)] == before)) changed = true;
        }
        if (kind == column_kind::flow || kind == column_kind::wez) przelicz_przeplywy();
        przelicz(profile, true, position);
    }
    Form1->koloruj_komorki(first, last);
    if (changed) view().redraw_preview();
}

// --- interpolation and the common slope --------------------------------------------

void TForm1::mi_InterpolationBetweenNodesClick(TObject*) {
    model_state& m = model();
    column_kind kind;
    uint8_t position;
    uint8_t line = 0;
    int first = 0, last = -1;
    if (!current_kind(kind, position) || !line_of(kind, line) || !selected_nodes(first, last)) return;
    const uint16_t profile = m.current_profile;
    przygotuj_linie_terenu(profile, line);
    line_points& points = m.terrain_work;
    int from = -1, to = -1;
    if (points.size() >= 3) {
        if (line == line_pipe) {
            from = first;
            to = last;
        } else {
            const auto& nodes = m.profiles[profile].nodes;
            const double top = nodes[static_cast<std::size_t>(first)].odl;
            const double bottom = nodes[static_cast<std::size_t>(last)].odl;
            for (int i = 0; i < static_cast<int>(points.size()); ++i) {
                const double c = points[static_cast<std::size_t>(i)].chainage;
                if (from < 0 && c == top) from = i;
                if (to < 0 && c == bottom) to = i;
            }
        }
    }
    if (from < 0 || to < 0 || from >= to) {
        odswiez_dane(profile, true);
        koloruj_komorki(first, last);
        return;
    }
    // One undo step takes back the values the interpolation wrote (the
    // nodes' and the additional ordinates') and what the recalculation
    // changed after them.
    project_edit edit;
    odcinek& p = m.profiles[profile];
    const column_node& held = column_of(kind).node;
    std::vector<value_pair> values_before;
    values_before.reserve(p.nodes.size());
    for (const wezel& w : p.nodes) values_before.push_back(column_value_of(w, kind));

    if (line != line_pipe) {
        // An end without an entered value keeps the value it shows.
        const double e = m.empty_value;
        for (teren* end : {&points[static_cast<std::size_t>(from)], &points[static_cast<std::size_t>(to)]})
            if (end->entered.s1 == e && end->entered.s2 == e) end->entered = end->used;
    }
    // The pipe levels are recalculated by the interpolation itself.
    interpolacja_rzednych_2(position, profile, from, to, true);

    // An interpolated value is given, not filled in.
    for (std::size_t i = 0; i < p.nodes.size() && i < values_before.size(); ++i) {
        wezel& w = p.nodes[i];
        if (column_value_of(w, kind) == values_before[i]) continue;
        if (held.filled) w.*held.filled = false;
    }
    // The depths and every value computed from the line, at once.
    if (line != line_pipe) przelicz(profile, true, position);
    koloruj_komorki(first, last);
}

void TForm1::mi_SlopeInterpolationClick(TObject*) {
    model_state& m = model();
    int first = 0, last = -1;
    if (!selected_nodes(first, last) || first >= last) return;
    const uint16_t profile = m.current_profile;
    auto& nodes = m.profiles[profile].nodes;
    const wezel& top = nodes[static_cast<std::size_t>(first)];
    const wezel& bottom = nodes[static_cast<std::size_t>(last)];
    if (bottom.odl == top.odl) {
        show_hint(msg("msg_SlopeSameChainage",
                      "Węzły końcowe mają ten sam kilometraż; spadek nie został zmieniony."_cp));
        return;
    }
    const double slope = slope_between(top.dno.s2, bottom.dno.s1, bottom.odl - top.odl, m.slope_sign);
    project_edit edit;
    for (int i = first; i < last; ++i) nodes[static_cast<std::size_t>(i)].spad = slope;
    odswiez_dane(profile, true);
}

// --- the terrain-interpolation mark -------------------------------------------------

void TForm1::a_NodeInterpolationExecute(TObject*) {
    model_state& m = model();
    project_edit edit;
    sg1BeforeEdit(sg1, sg1->Col(), sg1->Row());
    if (m.current_profile >= m.profiles.size()) return;
    const uint16_t profile = m.current_profile;
    auto& nodes = m.profiles[profile].nodes;
    if (nodes.empty()) return;
    const int node = std::clamp(sg1->Row() - 2, 0, static_cast<int>(nodes.size()) - 1);
    std::string& name = nodes[static_cast<std::size_t>(node)].wez;
    const std::size_t star = name.find('*');
    if (star == std::string::npos) name += '*';
    else name.erase(star, 1);
    przelicz(profile, true, all_columns);
    koloruj_komorki(node, node);
}
