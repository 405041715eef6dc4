// The geotechnical section: the soil layers and the ground-water depth of
// the cross-section mark on the cross-section editor's current row.
#include <algorithm>
#include <string>
#include <vector>

#include "editors/annotation_frame.h"
#include "files/utils.h"
#include "forms/geo1.h"
#include "forms/opcje.h"
#include "forms/przekroje.h"
#include "model/messages.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// Columns of the soil-profile grid. Row 0 is the heading, so layer i sits on row i + 1, as
// FormShow and SpeedButton2Click both assume.
constexpr int name_col = 0;
constexpr int thickness_col = 1;
constexpr int abbreviation_col = 2;
// Name cells longer than this many characters are cut by cut_name, after a pick from the list and
// after a hand edit.
constexpr std::size_t longest_name = 64;

// The mark the dialog works on: the one on the cross-section editor's
// current row, nullptr when the row shows none.
przekroj* current_mark() {
    // The cross-section form or its frame may be missing, so both are checked before frame_of
    // dereferences them.
    if (!tprzekroje || !tprzekroje->frame) return nullptr;
    auto& frame = frame_of<przekroj>(*tprzekroje);
    const int entry = frame.entry_of_row(tprzekroje->sag->Row());
    std::vector<przekroj>* list = frame.entries();
    // entry_of_row gives a negative entry for a row without a mark, and the list pointer may be
    // null, so both are checked before indexing.
    return entry >= 0 && list ? &(*list)[static_cast<std::size_t>(entry)] : nullptr;
}

// The soil list of the chosen language in the configuration folder.
std::string soil_list_file() {
    // When the options form exists, its language box is read; otherwise the language in the stored
    // settings is used. For example, language "EN" gives config_folder + "lang/geo_EN.txt".
    const std::string language = topcje ? topcje->cb_Language->Text() : settings().language;
    return folders().config_folder + "lang/geo_" + language + ".txt";
}

// Each item is followed by list_separator, the last one too, and an empty vector gives an empty
// string. For example, {"a", "b"} gives "a", separator, "b", separator.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += item + list_separator;
    return out;
}

// Only a name above longest_name characters is touched; it keeps its first longest_name
// characters.
void cut_name(TStringAlignGrid& g, int row) {
    if (g.Cells(name_col, row).size() > longest_name)
        g.SetCell(name_col, row, g.Cells(name_col, row).substr(0, longest_name));
}

}  // namespace

void TtGeo::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    b_OK->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    lb_SoilType->OnDblClick = [this](TObject* s) { lb_SoilTypeDblClick(s); };
    lb_SoilType->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_SoilTypeKeyDown(s, k, sh); };
    for (TAction* a : {a_LayerAdd, a_AddToCurrent, a_LayerExchange})
        a->OnExecute = [this](TObject* s) { a_LayerAddExecute(s); };
    sag_SoilProfile->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sag_SoilProfileKeyDown(s, k, sh); };
    sag_SoilProfile->OnKeyPress = [this](TObject* s, char& k) { sag_SoilProfileKeyPress(s, k); };
    sag_SoilProfile->OnAfterEdit = [this](TObject* s, int c, int r) { sag_SoilProfileAfterEdit(s, c, r); };
    e_WaterAOD->OnKeyPress = [this](TObject* s, char& k) { e_WaterAODKeyPress(s, k); };
    b_EditList->OnClick = [this](TObject* s) { b_EditListClick(s); };
}

void TtGeo::FormShow(TObject*) {
    TStringAlignGrid& g = *sag_SoilProfile;
    // The grid is first reset to the heading plus one blank row, so a missing mark or a mark
    // without layers still shows one empty layer row.
    g.SetRowCount(2);
    for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, 1, "");
    const std::string list = soil_list_file();
    // A missing list file leaves the list box with whatever items it already holds.
    if (FileExists(list)) {
        try {
            const std::vector<std::string> lines = read_lines(list);
            // The box is cleared only after read_lines has returned, so a read that throws keeps
            // the previous items.
            lb_SoilType->Clear();
            for (const std::string& line : lines) lb_SoilType->Items().Add(line);
        } catch (const EInOutError&) {
            // The built-in list stays.
        }
    }
    const przekroj* mark = current_mark();
    const model_state& m = model();
    // Without a mark, or without a current profile that has at least one section, only the blank
    // row and an empty water field are shown.
    if (!mark || m.current_profile >= m.profiles.size() || m.profiles[m.current_profile].sections.empty()) {
        e_WaterAOD->SetText("");
        return;
    }
    // The three lists may differ in length. The longest decides the row count, with at least one
    // row, and a shorter list leaves its cells blank. For example, 3 names and 2 thicknesses give
    // 3 rows, the third with no thickness.
    const std::size_t rows = std::max({mark->layer_name_list.size(), mark->layer_thickness_list.size(),
                                       mark->layer_abbreviation_list.size(), std::size_t{1}});
    g.SetRowCount(static_cast<int>(rows) + 1);
    for (std::size_t i = 0; i < rows; ++i) {
        const int row = static_cast<int>(i) + 1;
        g.SetCell(name_col, row, i < mark->layer_name_list.size() ? mark->layer_name_list[i] : "");
        g.SetCell(thickness_col, row,
                  i < mark->layer_thickness_list.size() ? fix_decimal_separator(mark->layer_thickness_list[i]) : "");
        g.SetCell(abbreviation_col, row,
                  i < mark->layer_abbreviation_list.size() ? mark->layer_abbreviation_list[i] : "");
    }
    // -111.0 is the value SpeedButton2Click stores for an empty water field, so here it shows as
    // empty text again.
    e_WaterAOD->SetText(mark->ground_water == -111.0 ? std::string() : FloatToStr(mark->ground_water));
}

void TtGeo::FormClose(TObject*, TCloseAction&) {
    TStringAlignGrid& g = *sag_SoilProfile;
    // Any open cell edit is ended before the cells are blanked.
    if (g.editing()) g.end_edit(true);
    // Every layer row is blanked, but the row count stays; FormShow sets the count again on the
    // next show.
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, r, "");
}

// Writes the selected soil into the grid. add_row first appends a blank row and focuses it. append
// adds the soil after a comma to a named current row; otherwise the row's name and abbreviation
// are replaced.
void TtGeo::add_layer(bool add_row, bool append) {
    TListBox& list = *lb_SoilType;
    // An empty list does nothing. With no selection, ItemIndex -1 is raised to 0, so the first
    // item is used.
    if (list.Items().Count() == 0) return;
    const std::string item = list.Items()[std::max(0, list.ItemIndex())];
    // A list line is name|abbreviation. For example, "Sand|Sa" gives name "Sand" and abbreviation
    // "Sa". A line without a bar is all name, with an empty abbreviation.
    const std::size_t bar = item.find('|');
    const std::string name = item.substr(0, bar);
    const std::string abbreviation = bar == std::string::npos ? std::string() : item.substr(bar + 1);
    TStringAlignGrid& g = *sag_SoilProfile;
    // An open cell edit is ended before the cells are written below.
    if (g.editing()) g.end_edit(false);
    if (add_row) {
        g.SetRowCount(g.RowCount() + 1);
        for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, g.RowCount() - 1, "");
        g.FocusCell(g.Col(), g.RowCount() - 1, true);
    }
    // The focus may be on heading row 0, which falls to layer row 1.
    const int row = std::max(1, g.Row());
    // Appending to an empty name would start the cell with ", ", so an empty row is filled plainly
    // instead.
    if (append && !g.Cells(name_col, row).empty()) {
        g.SetCell(name_col, row, g.Cells(name_col, row) + ", " + name);
        g.SetCell(abbreviation_col, row, g.Cells(abbreviation_col, row) + ", " + abbreviation);
    } else {
        g.SetCell(name_col, row, name);
        g.SetCell(abbreviation_col, row, abbreviation);
    }
    // A new layer gets thickness "0"; a thickness already typed is kept.
    if (g.Cells(thickness_col, row).empty()) g.SetCell(thickness_col, row, "0");
    cut_name(g, row);
}

void TtGeo::pick_soil(bool shift, bool ctrl) {
    // A plain pick is the next layer down: it fills a blank current row and
    // otherwise adds a row, so a layer picked before is never replaced.
    const TStringAlignGrid& g = *sag_SoilProfile;
    // Shift always adds a row. Ctrl alone appends to the current row. With neither key held, a row
    // is added only when the current row already has a name.
    const bool named = !g.Cells(name_col, std::max(1, g.Row())).empty();
    add_layer(shift || (!ctrl && named), ctrl);
}

void TtGeo::lb_SoilTypeDblClick(TObject*) {
    Services& s = services();
    // A double click carries no key state, so the held keys are asked of the platform services.
    pick_soil(s.key_held(VK_SHIFT), s.key_held(VK_CONTROL));
}

void TtGeo::lb_SoilTypeKeyDown(TObject*, Word& key, TShiftState shift) {
    if (key != VK_RETURN) return;
    // Zeroing the key marks Enter as handled before the pick.
    key = 0;
    pick_soil((shift & ssShift) != 0, (shift & ssCtrl) != 0);
}

void TtGeo::a_LayerAddExecute(TObject* Sender) {
    // Three actions share this handler and are told apart by Sender. a_LayerAdd adds a row,
    // a_AddToCurrent appends to the current row, and a_LayerExchange (or any other sender)
    // replaces the current row.
    if (Sender == a_LayerAdd) add_layer(true, false);
    else if (Sender == a_AddToCurrent) add_layer(false, true);
    else add_layer(false, false);
}

void TtGeo::sag_SoilProfileKeyDown(TObject*, Word& key, TShiftState shift) {
    TStringAlignGrid& g = *sag_SoilProfile;
    // Any modifier key leaves the key to the grid's own handling.
    if (shift & (ssShift | ssAlt | ssCtrl)) return;
    const int row = g.Row();
    // Down on the last row grows the grid by one blank row, even while a cell is being edited.
    if (key == VK_DOWN && row == g.RowCount() - 1) {
        g.SetRowCount(g.RowCount() + 1);
        for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, g.RowCount() - 1, "");
        return;
    }
    // Insert and Delete act on rows only outside a cell edit.
    if (g.editing()) return;
    if (key == VK_INSERT) {
        g.insert_row(row);
        g.FocusCell(g.Col(), row, true);
        key = 0;
    } else if (key == VK_DELETE) {
        // The heading and one layer row always remain: the last layer row is blanked instead of
        // removed.
        if (g.RowCount() > 2) g.remove_row(row);
        else
            for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, row, "");
        key = 0;
    }
}

void TtGeo::sag_SoilProfileKeyPress(TObject* Sender, char& key) {
    // Only the thickness column is limited to decimal input; names and abbreviations take any key.
    if (sag_SoilProfile->Col() == thickness_col) decimal_key_filter(Sender, key);
}

// Names typed by hand are cut to longest_name just like picked ones.
void TtGeo::sag_SoilProfileAfterEdit(TObject*, int, int row) { cut_name(*sag_SoilProfile, row); }

void TtGeo::e_WaterAODKeyPress(TObject* Sender, char& key) { decimal_key_filter(Sender, key); }

void TtGeo::b_EditListClick(TObject*) {
    const std::string list = soil_list_file();
    // The file is only opened in an editor here; FormShow reads it again on the next show.
    if (FileExists(list)) services().open_in_editor(list);
}

void TtGeo::SpeedButton2Click(TObject*) {
    project_edit edit;
    // The ground water is checked first: a text that is no number keeps the
    // dialog open with nothing stored.
    const std::string water = e_WaterAOD->Text();
    // -111.0 is kept for an empty field, and FormShow shows it back as empty.
    double depth = -111.0;
    if (!water.empty() && !TryStrToFloat(fix_decimal_separator(water), depth)) {
        MessageBox(wrong_format_message(water), MB_OK | MB_ICONERROR);
        return;
    }
    TStringAlignGrid& g = *sag_SoilProfile;
    if (g.editing()) g.end_edit(false);
    // Walking upward keeps the indices of rows not yet visited valid while rows are removed. A row
    // with neither name nor thickness goes, even if it has an abbreviation.
    for (int r = g.RowCount() - 1; r >= 1; --r)
        if (g.Cells(name_col, r).empty() && g.Cells(thickness_col, r).empty()) g.remove_row(r);
    przekroj* mark = current_mark();
    if (mark) {
        const int rows = g.RowCount() - 1;
        // A lone row counts as a layer only when both its name and its thickness are filled; two
        // or more rows are all stored. Without layers the lists and their joined texts end up
        // empty.
        const bool layers = rows > 1 ||
                            (rows == 1 && !g.Cells(name_col, 1).empty() && !g.Cells(thickness_col, 1).empty());
        mark->layer_name_list.clear();
        mark->layer_abbreviation_list.clear();
        mark->layer_thickness_list.clear();
        if (layers)
            for (int r = 1; r <= rows; ++r) {
                mark->layer_name_list.push_back(g.Cells(name_col, r));
                mark->layer_abbreviation_list.push_back(g.Cells(abbreviation_col, r));
                mark->layer_thickness_list.push_back(g.Cells(thickness_col, r));
            }
        // The joined texts are rebuilt from the lists just filled, so both forms of each layer
        // field agree.
        mark->layer_names = joined(mark->layer_name_list);
        mark->layer_abbreviations = joined(mark->layer_abbreviation_list);
        mark->layer_thicknesses = joined(mark->layer_thickness_list);
        mark->ground_water = depth;
        const model_state& m = model();
        auto& frame = frame_of<przekroj>(*tprzekroje);
        const int row = tprzekroje->sag->Row();
        const int entry = frame.entry_of_row(row);
        // The cross-section editor's current row is redrawn so it shows the new layers.
        if (entry >= 0) frame.refresh_row(static_cast<uint16_t>(entry), row, m.current_profile);
    }
    // When there is no mark, nothing is stored, yet the dialog still closes with OK.
    SetModalResult(mrOk);
}
