// The node table's and the side panel's colours (computed columns, entered
// and interpolated values, a design terrain off the existing one or filled
// in from it, pipe series), the newly selected cell and the double click
// that switches the hand-entered value.
#include <algorithm>
#include <cmath>

#include "app/node_table.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace {

// Colours are given as 0x00BBGGRR values, so the blue byte is the highest of the three.
constexpr TColor light_green = 0x00C8FFD2;  // red 210, green 255, blue 200
constexpr TColor header_grey = 0x00C8D0D4;  // red 212, green 208, blue 200
constexpr TColor note_yellow = 0x0000FFFF;  // red 255, green 255, blue 0

// False while topcje does not exist. auto_colour and the helpers below read topcje with no check,
// so every colouring path tests this first.
bool colouring_on() { return topcje && topcje->cb_AutoCalculatedCellColor->Checked(); }
TColor auto_colour() { return topcje->p_AutoColor->Color(); }
int item(const TRadioGroup* g) { return g->ItemIndex(); }

// Which table columns (kinds) are computed as a whole, by the hand-entered
// choices and the settings; with the cell of the first or last node that is
// entered after all.
struct computed_kinds {
    // Indexed by index_of(kind). True marks the whole column for the automatic colour.
    std::array<bool, column_kind_count> kind{};
    std::array<int, column_kind_count> white_node{};  // -1 none, else 0 first, 1 last
};

// Builds the set fresh on every call from the current radio groups and check boxes. For example,
// item 1 of rg_ManuallyValue with cb_PipellTerrain checked gives zag coloured except the first
// node's cell, spad coloured in full, and dno coloured only while cb_CalculateTerrainFromDepth is
// unchecked.
computed_kinds computed() {
    computed_kinds c;
    c.white_node.fill(-1);
    // A second call for the same kind would overwrite its white node. Each branch below sets any
    // kind at most once, so no such overwrite happens.
    auto set = [&c](column_kind k, int white = -1) {
        c.kind[static_cast<std::size_t>(index_of(k))] = true;
        c.white_node[static_cast<std::size_t>(index_of(k))] = white;
    };
    const TForm1& f = *Form1;
    const Ttopcje& o = *topcje;
    // Item 0 makes odl computed except at the first node. Any other item makes dlug computed
    // except at the last node.
    if (item(f.rg_ManuallyValueDistance) == 0) set(column_kind::odl, 0);
    else set(column_kind::dlug, 1);
    for (column_kind k : {column_kind::sflow, column_kind::kol, column_kind::osl, column_kind::user1}) set(k);
    // szer counts as computed only with the trench width on and either its automatic choice at
    // item 2 or the automatic slope checked.
    if (o.cb_TrenchWidth->Checked() && (o.rg_AutoTrenchWidth->ItemIndex() == 2 || o.cb_AutoTrenchSlope->Checked()))
        set(column_kind::szer);
    // Same test as design_terrain_automatic(). koloruj_komorki and koloruj_panel use that test to
    // leave the terp column alone.
    if (o.cb_TerrainProj->Checked() && o.cb_AutoTerrainProjLikeTerrainExist->ItemIndex() == 1) set(column_kind::terp);
    // Item 0 computes zag and spad, item 1 computes spad with zag and dno by their options, and
    // item 2 computes dno (its first node excepted) and zag. Any other index adds nothing.
    switch (item(f.rg_ManuallyValue)) {
        case 0:
            set(column_kind::zag);
            set(column_kind::spad);
            break;
        case 1:
            if (f.cb_PipellTerrain->Checked()) set(column_kind::zag, 0);
            if (!f.cb_CalculateTerrainFromDepth->Checked()) set(column_kind::dno);
            set(column_kind::spad);
            break;
        case 2:
            set(column_kind::dno, 0);
            set(column_kind::zag);
            break;
        default: break;
    }
    return c;
}

// Every kind other than ter, terp and lin answers with the lin2 setting. The callers pass only
// these four kinds.
bool interpolated(column_kind k) {
    switch (k) {
        case column_kind::ter: return topcje->cb_InterpolationGroundExists->Checked();
        case column_kind::terp: return topcje->cb_InterpolationGroundProj->Checked();
        case column_kind::lin: return topcje->cb_InterpolationLine1->Checked();
        default: return topcje->cb_InterpolationLine2->Checked();
    }
}

// Reads the hand-entered pair through the member pointer that the column description holds for the
// kind.
const value_pair& entered_of(const wezel& w, column_kind k) { return w.*column_of(k).node.pair; }

bool design_terrain_automatic() {
    return topcje->cb_TerrainProj->Checked() && topcje->cb_AutoTerrainProjLikeTerrainExist->ItemIndex() == 1;
}

// Compares both halves exactly, with no tolerance, so any difference at all between the used ter
// and terp values counts.
bool design_differs(const wezel& w) { return w.ter_used.s1 != w.terp_used.s1 || w.ter_used.s2 != w.terp_used.s2; }

// A depth below 0 as the grid shows it (a pipe above the terrain, which can
// be real) is stored, and written in the red of the warnings list: either
// half shows a negative number at the column's decimals.
constexpr TColor warning_red = clRed;

// Neither the profile index nor the node index is checked here. Every caller passes a current
// profile and a node within its range.
bool depth_shows_negative(uint16_t profile, int node, const cell_display& display) {
    const model_state& m = model();
    const wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    const value_pair shown =
        shown_value(column_kind::zag, w.zag, fi(profile, node, "s1"), fi(profile, node, "s2"), display);
    // The zag column's decimals set the rounding step. Two decimals give unit 100.
    const double unit = std::pow(10.0, m.column_decimals[static_cast<std::size_t>(index_of(column_kind::zag))]);
    // With unit 100, a half of -0.004 gives -0.4 and is not marked, while -0.005 gives -0.5 and is
    // marked. A value is marked only when it would not round to zero at the column's decimals.
    return shown.s1 * unit <= -0.5 || shown.s2 * unit <= -0.5;
}

// The depth cells of the table: red for a negative depth, else the
// window's text colour, whatever the colour settings say. Every node: a
// recalculation after one edit may change the depths of the others.
void mark_depths(TForm1& f) {
    const model_state& m = model();
    const int pos = m.position_of(column_kind::zag);
    // Returns when there is no current profile or when zag's position is not among the table's
    // columns.
    if (m.current_profile >= m.profiles.size() || pos >= f.sg1->ColCount()) return;
    const int count = static_cast<int>(m.profiles[m.current_profile].nodes.size());
    const cell_display display = display_of(grid_side::table);
    // Grid rows run two ahead of node indexes, so node 0 is on row 2.
    for (int i = 0; i < count; ++i) {
        // Only a font that is already red goes back to the window text colour. Any other font
        // colour on the cell stays.
        if (depth_shows_negative(m.current_profile, i, display)) f.sg1->cell_font(pos, i + 2).Color = warning_red;
        else if (f.sg1->effective_font(pos, i + 2).Color == warning_red)
            f.sg1->cell_font(pos, i + 2).Color = clWindowText;
    }
}

}  // namespace

// Colours the side panel first. Then it clears every column, cell and font colour of the table, so
// each call rebuilds the table's colouring from nothing.
void TForm1::koloruj_kolumny() {
    model_state& m = model();
    if (p_Side->Visible() && sg1->ColCount() > 0) koloruj_panel(sg1->Row());
    sg1->BeginUpdate();
    sg1->reset_col_colours();
    sg1->reset_cell_colours();
    sg1->reset_cell_fonts();
    if (colouring_on()) {
        const computed_kinds c = computed();
        // Both a missing profile and a profile with no nodes give -1, which skips the white cells
        // and the per-cell pass.
        const int last = m.current_profile < m.profiles.size()
                             ? static_cast<int>(m.profiles[m.current_profile].nodes.size()) - 1
                             : -1;
        for (int k = 0; k < column_kind_count; ++k) {
            if (!c.kind[static_cast<std::size_t>(k)]) continue;
            // column_map turns a kind index into a grid position. Positions at or past ColCount
            // are not table columns and are skipped.
            const int pos = m.column_map[static_cast<std::size_t>(k)];
            if (pos >= sg1->ColCount()) continue;
            sg1->set_col_colour(pos, auto_colour());
            const int white = c.white_node[static_cast<std::size_t>(k)];
            // With five nodes, last is 4: a first-node exception whitens row 2 and a last-node
            // exception whitens row 6.
            if (white == 0 && last >= 0) sg1->set_cell_colour(pos, 2, clWhite);
            if (white == 1 && last >= 0) sg1->set_cell_colour(pos, last + 2, clWhite);
        }
        // The per-cell pass is painted over the column colours just set, and it marks the depths
        // itself.
        if (last >= 0) koloruj_komorki(0, last);
    } else {
        // With colouring off, the red depth marks are the only colouring left after the resets.
        mark_depths(*this);
    }
    sg1->EndUpdate();
}

void TForm1::koloruj_komorki(int first, int last) {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    const odcinek& p = m.profiles[m.current_profile];
    const int count = static_cast<int>(p.nodes.size());
    if (count == 0) return;
    // Brings the range inside the nodes. With 5 nodes, first -3 and last 10 become 0 and 4, and
    // first 7 becomes 4 with last pulled to 4.
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    // Runs before the colouring test and over every node, not just first..last, so depth marks
    // follow each recalculation even with colouring off.
    mark_depths(*this);
    if (!colouring_on()) return;
    const int columns = sg1->ColCount();
    auto pos = [&m](column_kind k) { return static_cast<int>(m.position_of(k)); };
    auto shown = [columns](int position) { return position < columns; };
    sg1->BeginUpdate();
    for (int i = first; i <= last; ++i) {
        const wezel& w = p.nodes[static_cast<std::size_t>(i)];
        const int row = i + 2;
        if (shown(pos(column_kind::scale)))
            sg1->cell_font(pos(column_kind::scale), row).Style = w.scale != 0 ? TFontStyles{fsBold} : 0u;
        // A node has its own series only when series_index is a valid index into the project's
        // pipe series.
        const bool own_series = w.series_index >= 0 && !m.project.pipe_series.empty() &&
                                static_cast<std::size_t>(w.series_index) < m.project.pipe_series.size();
        const TColor series_colour =
            own_series ? m.project.pipe_series[static_cast<std::size_t>(w.series_index)].adds.color : clWindowText;
        if (shown(pos(column_kind::pipe)))
            sg1->set_cell_colour(pos(column_kind::pipe), row, w.tidx == -1 || !own_series ? clWhite : series_colour);
        if (shown(pos(column_kind::fi))) {
            TFont& font = sg1->cell_font(pos(column_kind::fi), row);
            // The fi font is bold and in the series colour only when the node has a series and a
            // size index of 0 or more.
            const bool in_series = own_series && w.size_index >= 0;
            font.Style = in_series ? TFontStyles{fsBold} : 0u;
            font.Color = in_series ? series_colour : clWindowText;
        }
        for (column_kind k : {column_kind::ter, column_kind::terp, column_kind::lin, column_kind::lin2}) {
            if (!shown(pos(k))) continue;
            const value_pair& entered = entered_of(w, k);
            TFont& font = sg1->cell_font(pos(k), row);
            // A cell stays plain when either half was entered or when interpolation is off for the
            // kind. Only a cell with both halves empty while interpolation is on gets the
            // automatic colour and grey text.
            if (entered.s1 != m.empty_value || entered.s2 != m.empty_value || !interpolated(k)) {
                sg1->reset_cell_colour(pos(k), row);
                font.Color = clWindowText;
            } else {
                sg1->set_cell_colour(pos(k), row, auto_colour());
                font.Color = clGray;
            }
        }
        if (shown(pos(column_kind::sflow))) {
            // The excepted node is the last one when pl2r is set and the first one otherwise; its
            // flow_in never makes the cell bold.
            const bool excepted = p.pl2r ? i == last : i == first;
            sg1->cell_font(pos(column_kind::sflow), row).Style = w.flow_in != 0 && !excepted ? TFontStyles{fsBold} : 0u;
        }
    }
    // Lengths and angles computed from the plan coordinates.
    if (item(rg_ManuallyValueDistance) == 0 && topcje->CalcLengthAngleFromCoords->Checked()) {
        // Starts one node earlier because an angle also depends on the node before it. The end
        // stops at count - 2, so the last node's row is not touched here. For example, count 5 and
        // range 0..4 visit nodes 0..3.
        const int from = std::max(0, first - 1);
        const int to = std::max(0, std::min(last, count - 2));
        for (int i = from; i <= to; ++i) {
            // Only where both ends (and, for an inner angle, the node
            // before) have coordinates: elsewhere the typed values stand.
            const auto node = static_cast<std::size_t>(i);
            // With a single node, the loop still visits node 0, but count >= 2 fails, so its cells
            // are reset.
            const bool length = count >= 2 && length_from_coordinates(p, node);
            // The test i == 0 short-circuits before nodes[node - 1] is read, so node 0 needs only
            // its length.
            const bool angle = length && (i == 0 || has_plan_point(p.nodes[node - 1]));
            for (column_kind k : {column_kind::dlug, column_kind::kat}) {
                if (!shown(pos(k))) continue;
                if (k == column_kind::dlug ? length : angle) sg1->set_cell_colour(pos(k), i + 2, auto_colour());
                else sg1->reset_cell_colour(pos(k), i + 2);
            }
        }
    }
    // Covers every node, whatever the range. It also overrides the background that the
    // interpolation rule gave terp cells above, though the grey font set there stays.
    if (!design_terrain_automatic() && shown(pos(column_kind::terp)))
        for (int i = 0; i < count; ++i) {
            const wezel& w = p.nodes[static_cast<std::size_t>(i)];
            if (design_differs(w)) sg1->set_cell_colour(pos(column_kind::terp), i + 2, light_green);
            else if (w.terp_filled) sg1->set_cell_colour(pos(column_kind::terp), i + 2, auto_colour());
            else sg1->reset_cell_colour(pos(column_kind::terp), i + 2);
        }
    sg1->EndUpdate();
}

void TForm1::koloruj_panel(int row) {
    model_state& m = model();
    // Clears the table's row colours too. sg1SelectCell therefore sets the active-row colour only
    // after this call.
    sg1->reset_row_colours();
    sag_Panel->BeginUpdate();
    sag_Panel->reset_row_colours();
    sag_Panel->reset_cell_colours();
    sag_Panel->set_cell_colour(0, 0, header_grey);
    sag_Panel->set_cell_colour(1, 0, header_grey);
    // A negative depth in the panel, as in the table.
    if (m.current_profile < m.profiles.size()) {
        const int node = row - 2;
        const bool has_node = node >= 0 && node < static_cast<int>(m.profiles[m.current_profile].nodes.size());
        // Row 0 is the header. Only rows whose position maps to zag get a font colour, and they
        // get it whether or not colouring is on.
        for (int r = 1; r < sag_Panel->RowCount(); ++r) {
            const int position = panel_position(r);
            if (position < 0 || position >= column_kind_count ||
                m.kind_at(static_cast<uint8_t>(position)) != column_kind::zag)
                continue;
            sag_Panel->cell_font(2, r).Color =
                has_node && depth_shows_negative(m.current_profile, node, display_of(grid_side::panel)) ? warning_red
                                                                                                        : clWindowText;
        }
    }
    if (colouring_on() && m.current_profile < m.profiles.size()) {
        const odcinek& p = m.profiles[m.current_profile];
        const int node = row - 2;
        const int count = static_cast<int>(p.nodes.size());
        const bool has_node = node >= 0 && node < count;
        const computed_kinds c = computed();
        for (int r = 1; r < sag_Panel->RowCount(); ++r) {
            const int position = panel_position(r);
            if (position < 0 || position >= column_kind_count) continue;
            const column_kind k = m.kind_at(static_cast<uint8_t>(position));
            const auto ki = static_cast<std::size_t>(index_of(k));
            // The four interpolable kinds follow the table's rule on the whole row. When the
            // design terrain is not automatic, terp then takes the differs, filled or white colour
            // instead. Either way the computed rule below is skipped.
            if (k == column_kind::ter || k == column_kind::terp || k == column_kind::lin || k == column_kind::lin2) {
                // Without a node the row keeps the colour from the reset.
                if (!has_node) continue;
                const value_pair& entered = entered_of(p.nodes[static_cast<std::size_t>(node)], k);
                const bool plain = entered.s1 != m.empty_value || entered.s2 != m.empty_value || !interpolated(k);
                sag_Panel->set_row_colour(r, plain ? clWhite : auto_colour());
                sag_Panel->cell_font(2, r).Color = plain ? clWindowText : clGray;
                if (k == column_kind::terp && !design_terrain_automatic()) {
                    const wezel& w = p.nodes[static_cast<std::size_t>(node)];
                    sag_Panel->set_row_colour(r, design_differs(w) ? light_green
                                                 : w.terp_filled   ? auto_colour()
                                                                   : clWhite);
                }
                continue;
            }
            bool computed_kind = c.kind[ki];
            // In the panel the depth kept at the first node and the pipe
            // level with depths entered follow their own rules.
            if (k == column_kind::dno && item(rg_ManuallyValue) == 1) computed_kind = true;
            if (!computed_kind) continue;
            const int white = c.white_node[ki];
            // For example, a last-node exception with five nodes whitens the row only while node 4
            // is shown.
            const bool white_here = (white == 0 && node == 0) || (white == 1 && node == count - 1);
            sag_Panel->set_row_colour(r, white_here ? clWhite : auto_colour());
        }
    }
    sag_Panel->EndUpdate();
}

void TForm1::follow_node_object(int col, int row) {
    const model_state& m = model();
    // The position is checked against column_kind_count before kind_at is called.
    const bool object_column = col < column_kind_count && m.kind_at(static_cast<uint8_t>(col)) == column_kind::obiekt;
    // The row of a node (not the empty row after the last, nor a row of an
    // empty profile).
    const bool node_row = m.current_profile < m.profiles.size() && row >= 2 &&
                          row - 2 < static_cast<int>(m.profiles[m.current_profile].nodes.size());
    const bool object_shown = object_column && node_row;
    if (object_shown) {
        // Sets the button inside the object cell's right edge, 1 pixel in from the right and top.
        const TRect r = sg1->CellRect(col, row);
        sb_ObjectParameters->SetBounds(r.Right - sb_ObjectParameters->Width() - 1, r.Top + 1,
                                       sb_ObjectParameters->Width(), sb_ObjectParameters->Height());
    }
    if (m.current_profile < m.profiles.size() && !m.profiles[m.current_profile].nodes.empty()) {
        const auto& nodes = m.profiles[m.current_profile].nodes;
        // A row past the last node, such as the empty row, is clamped to the last node for
        // enabling the action.
        const int node = std::clamp(row - 2, 0, static_cast<int>(nodes.size()) - 1);
        a_ObjectEdit->SetEnabled(jest_obiekt2(LowerCase(nodes[static_cast<std::size_t>(node)].obiekt), "all"));
        // The button stands in the object cell it was put at: on a row
        // without a node it does not show.
        sb_ObjectParameters->SetVisible(object_shown && a_ObjectEdit->Enabled());
    } else {
        // A profile without nodes: nothing to edit, no button left behind.
        a_ObjectEdit->SetEnabled(false);
        sb_ObjectParameters->SetVisible(false);
    }
}

void TForm1::sg1SelectCell(TObject*, int col, int row, bool& can_select) {
    // Every cell can be selected; the handler only updates the dependent controls.
    can_select = true;
    model_state& m = model();
    odcinek_2_panel(row - 2);
    // For example, row 2 with RowCount 7 gives the node title followed by [1/5].
    l_NodeNo->SetCaption(Format("%s [%d/%d]:", {m.column_titles[static_cast<std::size_t>(index_of(column_kind::wez))],
                                                row - 1, sg1->RowCount() - 2}));
    // Uses the grid's current Col and Row, not the col and row passed in, so the yellow note is
    // cleared from the cell that Col and Row name.
    if (sg1->cell_colour(sg1->Col(), sg1->Row()) == note_yellow) sg1->reset_cell_colour(sg1->Col(), sg1->Row());
    if (lb_listy->Visible()) lb_listy->SetVisible(false);
    follow_node_object(col, row);
    if (p_Side->Visible() && sg1->ColCount() > 0) koloruj_panel(row);
    // Without topcje, or with an active-row colour of 0, the table rows keep the colours
    // koloruj_panel left.
    const TColor active_row = topcje ? topcje->p_ActiveRowColor->Color() : 0;
    if (active_row != 0 && topcje->cb_ActiveRowColor->Checked()) {
        sg1->reset_row_colours();
        sg1->set_row_colour(row, active_row);
    }
}

void TForm1::sg1DblClick(TObject*) {
    model_state& m = model();
    const TGridRect s = sg1->Selection();
    const int col = sg1->Col();
    if (col >= column_kind_count) return;
    const column_kind k = m.kind_at(static_cast<uint8_t>(col));
    // A selection reaching from row 2 or above down to the last row auto-sizes the column. Any
    // other selection switches the entered value instead.
    if (s.Top <= 2 && s.Bottom >= sg1->RowCount() - 1) {
        sg1->auto_size_col(col);
    } else {
        int wanted = -1;
        // Each kind picks the item under which computed() leaves it uncoloured. dno picks item 0,
        // where only zag and spad are computed, and spad picks item 2.
        if (k == column_kind::dno) wanted = 0;
        if (k == column_kind::zag) wanted = 1;
        if (k == column_kind::spad) wanted = 2;
        if (wanted >= 0 && rg_ManuallyValue->ItemIndex() != wanted) rg_ManuallyValue->SetItemIndex(wanted);
    }
    // Runs after both branches. A double click on dlug picks item 0, which makes odl the computed
    // distance, and a double click on odl does the reverse.
    int distance = -1;
    if (k == column_kind::dlug) distance = 0;
    if (k == column_kind::odl) distance = 1;
    if (distance >= 0 && rg_ManuallyValueDistance->ItemIndex() != distance)
        rg_ManuallyValueDistance->SetItemIndex(distance);
}
