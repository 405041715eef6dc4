// The settings dialog's tables: look-ups, the choosers' item lists, the
// refill of the record tables, the painted cells and the routines that add
// and remove drawing elements, band rows and check rules.
#include "files/opcje_tables.h"

#include <algorithm>
#include <random>

#include "files/settings_tables.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/drawing_palette.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "platform/forms.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

// These one-character texts fill the tables' check columns. mark turns a flag into one of them.
const std::string on_mark(1, check_on);
const std::string off_mark(1, check_off);

std::string mark(bool on) { return on ? on_mark : off_mark; }

// The screen colour of a drawing colour number; a number outside the
// palette takes its nearest end.
TColor palette_colour(int n) { return drawing_palette_colour(std::clamp(n, 1, drawing_palette_size), clWhite); }

// Resets what a refill rebuilds: the cells' own records and the rows' colours.
void reset_table(TStringAlignGrid& g) {
    // Without this reset, a refill would keep the cell records and row colours of rows whose
    // content has changed.
    g.reset_all_properties();
    g.reset_row_colours();
}

// Asks whether to delete the named item; true on Yes.
bool delete_confirmed(const std::string& name) {
    const std::string q =
        format_language_text(msg("msg_ItemDeleteQuestion", "Czy napewno usunąć: %s\"%s\"?"_cp), {"\r", name});
    return Application()->MessageBox(q, program_title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

std::string valid_warstwa(const std::string& layer) {
    // A layer is accepted only if it appears in column 1 of the layers table, starting at row 1.
    // An empty name, or a dialog that has not been built, gives layer "0".
    if (layer.empty() || !topcje || !topcje->sag_Layers) return "0";
    const TStringGrid& g = *topcje->sag_Layers;
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(1, r) == layer) return layer;
    return "0";
}

std::string media2txt(const std::string& letters) {
    if (letters.empty()) return {};
    // "a" becomes the first word of the main form's "all" menu caption, in lower case.
    if (letters == "a") {
        const std::string all = Form1 && Form1->mi_All ? Form1->mi_All->Caption() : std::string();
        return AnsiLowerCase(all.substr(0, all.find(' ')));
    }
    std::string text;
    const TStringList* names = Form1 && Form1->cb_NetworkType ? &Form1->cb_NetworkType->Items() : nullptr;
    for (int i = 0; network_letters[i] != '\0'; ++i) {
        // A letter counts only when a comma follows it. For "w,k," the names of the two matching
        // indexes are joined with a comma.
        if (letters.find(std::string{network_letters[i], ','}) == std::string::npos) continue;
        // A type with no name in the chooser still adds its comma, so the positions of the other
        // names are kept.
        if (names && i < names->Count()) text += (*names)[i];
        text += ',';
    }
    // Drops the separator left after the last name.
    if (!text.empty()) text.pop_back();
    return text;
}

void zaladuj_warstwy() {
    if (!topcje || !topcje->cb_warstwy || !topcje->sag_Layers) return;
    TStringList& items = topcje->cb_warstwy->Items();
    items.BeginUpdate();
    items.Clear();
    // The chooser mirrors column 1 of the layers table and skips the header row.
    for (int r = 1; r < topcje->sag_Layers->RowCount(); ++r) items.Add(topcje->sag_Layers->Cells(1, r));
    items.EndUpdate();
}

void zaladuj_nazwy_linii() {
    if (!topcje || !topcje->cb_LineName) return;
    const std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    TStringList& items = topcje->cb_LineName->Items();
    items.BeginUpdate();
    items.Clear();
    // Row 0 is skipped. Only rows keyed "user" lend their titles.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].key == "user") items.Add(rows[i].title);
    items.EndUpdate();
}

void przenumeruj_grida(TStringGrid& grid, int col, int first_row) {
    // With first_row 1, rows 1, 2 and 3 get "1", "2" and "3".
    for (int r = first_row; r < grid.RowCount(); ++r) grid.SetCell(col, r, IntToStr(r));
}

TColor greyed_row_colour() {
    // Greyed rows take the colour of the main table's first fixed cell, and fall back to the
    // button face when that table does not exist.
    if (Form1 && Form1->sg1) return Form1->sg1->cell_colour(0, 1);
    return clBtnFace;
}

// --- refilling the record tables ------------------------------------------------

void RefreshSag_Lines() {
    if (!topcje || !topcje->sag_Lines) return;
    TStringAlignGrid& g = *topcje->sag_Lines;
    const std::vector<linia_def>& defs = settings().line_defs;
    g.BeginUpdate();
    reset_table(g);
    // Row 0 is the header, and each definition gets the row after it.
    g.SetRowCount(static_cast<int>(defs.size()) + 1);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const linia_def& d = defs[i];
        // Only definitions after the built-in ones get a name written in column 0.
        if (i >= builtin_line_count) g.SetCell(0, r, d.name);
        g.SetCell(1, r, mark(d.draw));
        // Rows that are not drawn are greyed, so they stand out as off.
        if (!d.draw) g.set_row_colour(r, greyed_row_colour());
        g.SetCell(2, r, IntToStr(d.color));
        g.SetCell(3, r, d.layer);
        g.SetCell(4, r, mark(d.like_pipe));
        g.SetCell(5, r, d.media);
        // The letters stay in the cell and the hint shows the network names, for example "w,k,"
        // becomes the names at those letters' indexes.
        g.set_cell_hint(5, r, media2txt(d.media));
    }
    g.EndUpdate();
}

void RefreshSag_Rules() {
    if (!topcje || !topcje->sag_Rules) return;
    TStringAlignGrid& g = *topcje->sag_Rules;
    const std::vector<rule_def>& rules = settings().check_rules;
    g.BeginUpdate();
    reset_table(g);
    // A table with no rules still keeps one greyed, unchecked placeholder row below the header.
    g.SetRowCount(std::max(static_cast<int>(rules.size()) + 1, 2));
    if (rules.empty()) {
        g.SetRow(1, {"", off_mark, "", "", "", ""});
        g.set_row_colour(1, greyed_row_colour());
        g.set_cell_hint(5, 1, "");
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const rule_def& rule = rules[i];
        g.SetRow(r, {"", mark(rule.enabled), "", rule.description, rule.formula, rule.media});
        if (!rule.enabled) g.set_row_colour(r, greyed_row_colour());
        g.set_cell_hint(5, r, media2txt(rule.media));
    }
    g.EndUpdate();
}

void RefreshSag_TableContent() {
    if (!topcje || !topcje->sag_TableContent) return;
    const std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    // With no rows the table is left as it was; it is not emptied.
    if (rows.empty()) return;
    TStringAlignGrid& g = *topcje->sag_TableContent;
    g.BeginUpdate();
    reset_table(g);
    g.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const dane_pod_profil& d = rows[i];
        // The join mark shows only for rows that are not shown at nodes and are not keyed
        // "dlugosc" or "dlug_spad".
        const bool join_shown = d.join && !d.at_nodes && d.key != "dlugosc" && d.key != "dlug_spad";
        const bool user = d.key == "user";
        g.SetRow(r, {IntToStr(r), mark(d.shown), d.title, d.unit, precision_text(d.precision), mark(d.at_nodes),
                     user ? d.formula : d.name, IntToStr(d.height) + "%", mark(join_shown)});
        if (!d.shown) g.set_row_colour(r, greyed_row_colour());
        g.cell_font(6, r).Color = user ? clBlack : static_cast<TColor>(0x808080);
    }
    g.EndUpdate();
}

// --- painting --------------------------------------------------------------------

void draw_media(const std::string& letters, TCanvas& canvas, const TRect& rect) {
    // "a" stands for every letter, so each network gets its bar.
    const std::string text = letters == "a" ? std::string("w,k,d,g,c,m,i,") : letters;
    for (int i = 0; network_letters[i] != '\0'; ++i) {
        if (text.find(std::string{network_letters[i], ','}) == std::string::npos) continue;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = palette_colour(network_colours[static_cast<std::size_t>(i)]);
        // Each network has a fixed slot: a 7-pixel bar every 10 pixels by index, so index 2 starts
        // at Left + 22.
        const int left = rect.Left + 2 + 10 * i;
        canvas.FillRect(TRect{left, rect.Top + 3, left + 7, rect.Bottom - 3});
    }
}

void przekoloruj(int row, TStringAlignGrid& grid, TCanvas& canvas, const TRect& rect) {
    const std::string& text = grid.Cells(2, row);
    if (text.empty()) return;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = grid.Color();
    canvas.FillRect(rect);
    int n = 0;
    // Text in column 2 that does not parse as a number is painted as colour 1. Numbers outside the
    // palette take its nearest end.
    canvas.Brush.Color = palette_colour(TryStrToInt(text, n) ? n : 1);
    canvas.Pen.Color = clBlack;
    canvas.Rectangle(rect.Left + 10, rect.Top + 3, rect.Left + 20, rect.Bottom - 3);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font = grid.effective_font(2, row);
    canvas.TextOut(rect.Left + 23, rect.Top + 2, text);
}

void draw_rule_colour(int row, TStringAlignGrid& grid, TCanvas& canvas, const TRect& rect) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = grid.Color();
    canvas.FillRect(rect);
    const std::vector<rule_def>& rules = settings().check_rules;
    // Row r shows rules[r - 1]. The placeholder row of an empty list gets only the background.
    if (row < 1 || row > static_cast<int>(rules.size())) return;
    // The 10-pixel swatch is centred: in a 40-pixel cell, left is Left + 15 and the swatch spans
    // Left + 15 to Left + 25.
    const int left = rect.Left + static_cast<int>(Round((rect.Right - rect.Left) / 2.0)) - 5;
    canvas.Brush.Color = rules[static_cast<std::size_t>(row - 1)].color;
    canvas.Pen.Color = clBlack;
    canvas.Rectangle(left, rect.Top + 3, left + 10, rect.Bottom - 3);
}

// --- the records behind the tables --------------------------------------------------

void title_add(int index, bool append) {
    std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    dane_pod_profil d;
    d.key = "user";
    d.precision = 2;
    d.shown = true;
    d.at_nodes = true;
    d.join = false;
    d.height = 100;
    d.reserved = false;
    // An index outside the list appends. Otherwise the new row goes in before the row at that
    // index.
    if (append || index < 0 || index >= static_cast<int>(rows.size())) rows.push_back(d);
    else rows.insert(rows.begin() + index, d);
    RefreshSag_TableContent();
}

void title_delete(int index) {
    std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    dane_pod_profil& d = rows[static_cast<std::size_t>(index)];
    // Rows not keyed "user" are never removed, only hidden. User rows are removed after a Yes.
    if (d.key != "user") d.shown = false;
    else if (delete_confirmed(d.title)) rows.erase(rows.begin() + index);
    RefreshSag_TableContent();
}

void rule_add(int index, bool append) {
    // The generator is seeded once and then shared by every later call.
    static std::minstd_rand light{std::random_device{}()};
    std::uniform_int_distribution<int> part(0, 134);
    rule_def rule;
    rule.enabled = true;
    // Each component lies between 120 and 254. They are packed with red in the low byte, then
    // green, then blue.
    const int red = 120 + part(light), green = 120 + part(light), blue = 120 + part(light);
    rule.color = static_cast<TColor>(red | (green << 8) | (blue << 16));
    // A new rule applies to all networks.
    rule.media = "a";
    std::vector<rule_def>& rules = settings().check_rules;
    if (append || index < 0 || index >= static_cast<int>(rules.size())) rules.push_back(rule);
    else rules.insert(rules.begin() + index, rule);
    RefreshSag_Rules();
}

void rule_delete(int index) {
    std::vector<rule_def>& rules = settings().check_rules;
    if (index < 0 || index >= static_cast<int>(rules.size())) return;
    if (delete_confirmed(rules[static_cast<std::size_t>(index)].description)) rules.erase(rules.begin() + index);
    RefreshSag_Rules();
}

linia_def new_user_line() {
    linia_def d;
    // Layer "0" is the same layer valid_warstwa falls back to.
    d.layer = "0";
    d.media = "a";
    d.color = 1;
    d.draw = true;
    d.like_pipe = false;
    return d;
}

void line_add(int index, bool append) {
    const linia_def d = new_user_line();
    std::vector<linia_def>& defs = settings().line_defs;
    // The built-in definitions keep their places at the front. An index among them appends instead
    // of inserting.
    if (append || index < static_cast<int>(builtin_line_count) || index >= static_cast<int>(defs.size()))
        defs.push_back(d);
    else defs.insert(defs.begin() + index, d);
    RefreshSag_Lines();
}

void line_delete(int index) {
    std::vector<linia_def>& defs = settings().line_defs;
    // Built-in definitions can never be deleted, and neither can an index past the end.
    if (index < static_cast<int>(builtin_line_count) || index >= static_cast<int>(defs.size())) return;
    if (delete_confirmed(defs[static_cast<std::size_t>(index)].name)) defs.erase(defs.begin() + index);
    RefreshSag_Lines();
}
