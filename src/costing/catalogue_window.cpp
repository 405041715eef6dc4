// The catalogue window and the resource dialog: the grid's refill from the
// catalogue or the estimates' resource summaries with its search, filters
// and order; the catalogue commands; the price copies between the
// catalogue and the estimates; choosing a resource for the position
// editor; and the dialog that edits one resource.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "costing/catalogue.h"
#include "costing/costing_state.h"
#include "costing/estimate_edit.h"
#include "files/utils.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/utils.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// Grid columns in cell order; the quantity column exists only on the summaries tab, and
// cb_SortBy's item index is read as one of these.
enum { col_kind, col_index, col_name, col_unit, col_price, col_quantity };

// The kind's price factor from the settings: CorM for materials, CorS for equipment, 1 for labour
// and any other kind.
double price_factor(char kind) {
    const kosztorysy& c = cost_data();
    return kind == 'm' ? c.CorM : kind == 's' ? c.CorS : 1.0;
}

// A factor a price is divided by: one not above 0 (say from a settings
// file) counts as 1.
double divisor_of(char kind) {
    // typed() divides by it to undo the multiplication amount_text applies.
    const double f = price_factor(kind);
    return f > 0 ? f : 1.0;
}

std::string amount_text(uint32_t hundredths, char kind) {
    return Format("%f", {static_cast<double>(hundredths) / 100 * price_factor(kind)});
}

// What a search looks for and where.
struct search_rule {
    std::string text;  // folded to lower case by the code page
    // When set, the search matches the decimal id instead of the lower-cased name.
    bool in_index = false;
    bool at_start = false;

    // Example: text "12" in ids with at_start lets 1203 pass and 5120 fail; without at_start both
    // pass.
    bool passes(const koszt_material& r) const {
        if (text.empty()) return true;
        const std::string where = in_index ? IntToStr(static_cast<int64_t>(r.id)) : AnsiLowerCase(r.name);
        const std::size_t at = where.find(text);
        return at_start ? at == 0 : at != std::string::npos;
    }
};

// One listed entry: where it came from and its cells.
struct listed_row {
    char kind = 'm';
    // The entry's index in its source list (catalogue or one summary), later written as the row's
    // hint.
    std::size_t index = 0;
    // Points into cost_data()'s vectors and is used only within one refill, before anything
    // changes them.
    const koszt_material* entry = nullptr;
    // The price cell text, which is a "lowest-highest" range on summaries whose prices differ.
    std::string price;
};

kosztorys* estimate_at(std::size_t i) {
    kosztorysy& c = cost_data();
    // Null for an index past the estimates.
    return i < c.estimates.size() ? &c.estimates[i] : nullptr;
}

// Recalculates the estimates after their prices changed: totals, tab
// captions and tree.
void estimates_repriced() {
    tKosztorys->przelicz();
    // A tab index of -1 is raised to 0 before the narrowing cast.
    tKosztorys->tabs_odswiez(static_cast<uint16_t>(std::max(tKosztorys->tab_koss->tab_index(), 0)));
    tKosztorys->odswiez_drzewo();
    // On the catalogue tab the total label is hidden, so only the summaries tab copies the
    // estimate window's total.
    if (tMaterials->catalogue_tab()) return;
    tMaterials->l_SumAll->SetCaption(tKosztorys->l_SumAll->Caption());
}

// The open dialog for a catalogue or a price list.
bool choose_file(const char* filter_key, const char* filter, const char* title_key, const char* title,
                 const std::string& folder, std::string& chosen) {
    // Form1's open dialog is shared, so filter, title, folder, name and options are set on each
    // call.
    TOpenDialog* dialog = Form1->OD1;
    dialog->Filter = lang_text("dialogs", filter_key, filter);
    dialog->Title = lang_text("dialogs", title_key, title);
    dialog->InitialDir = folder;
    dialog->FileName.clear();
    dialog->Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    // On cancel or an empty name, chosen is left untouched.
    if (!dialog->Execute() || dialog->FileName.empty()) return false;
    chosen = dialog->FileName;
    return true;
}

// Catalogues open from the config folder, while price lists come from the documents folder.
std::string calculations_folder() { return folders().config_folder + "calculations/"; }

// "New": after the save question, an empty catalogue without a file.
bool new_catalogue() {
    // Only Cancel stops; No goes on, and Yes goes on after a save that was done.
    if (czy_zapis_katalog_rms() == IDCANCEL) return false;
    kosztorysy& c = cost_data();
    c.rms_catalogue.clear();
    c.rms_catalogue_file.clear();
    // An empty catalogue without a file counts as saved, so the next question is not asked.
    c.rms_catalogue_changed = false;
    return true;
}

// Sizes are designed for 96 pixels per inch and scaled: 260 at 144 becomes 390.
int scaled(int pixels) { return static_cast<int>(std::lround(pixels * Screen::PixelsPerInch() / 96.0)); }

}  // namespace

// --- the catalogue window --------------------------------------------------------------------

bool TtMaterials::catalogue_tab() const { return tc_CatCal->TabIndex() != 1; }

// The catalogue tab shows the menu caption and the file name, with "*" while there are unsaved
// changes.
void TtMaterials::show_catalogue_caption() {
    const kosztorysy& c = cost_data();
    std::string caption = Format("%s [%s]", {mi_Catalog->Caption(), ExtractFileName(c.rms_catalogue_file)});
    if (c.rms_catalogue_changed) caption += "*";
    tc_CatCal->SetTabText(0, caption);
}

// Every catalogue edit goes through here, so the flag the save question reads and the caption's
// "*" agree.
void TtMaterials::catalogue_changed() {
    cost_data().rms_catalogue_changed = true;
    show_catalogue_caption();
}

koszt_material* TtMaterials::row_resource(int row) {
    // Row 0 is the header; while the list is empty, row 1 is a blank placeholder.
    if (empty_list || row < 1 || row >= sag_mats->RowCount()) return nullptr;
    // The hint in the kind column holds the source-list index written by the refill; the
    // placeholder row's hint is cleared.
    const std::string hint = sag_mats->cell_hint(col_kind, row);
    if (hint.empty()) return nullptr;
    // An unreadable hint gives -1, which as size_t is too large and fails the bound check below.
    const auto index = static_cast<std::size_t>(StrToInt64Def(hint, -1));
    kosztorysy& c = cost_data();
    std::vector<koszt_material>* list = &c.rms_catalogue;
    // On the summaries tab the kind cell names the list: "r" labour, "s" equipment, anything else
    // materials.
    if (!catalogue_tab()) {
        const std::string kind = sag_mats->Cells(col_kind, row);
        list = kind == "r" ? &c.summary_r : kind == "s" ? &c.summary_s : &c.summary_m;
    }
    // The pointer stays valid only until the list is resized or rebuilt, as each refill's
    // koszt_zestawienie_rms does for the summaries.
    return index < list->size() ? &(*list)[index] : nullptr;
}

// Rebuilds the grid from scratch and also serves as the handler of every filter, the search box
// and the tab change. The cursor and the grid's update lock come back through the guard even if a
// step throws.
void TtMaterials::FormShow(TObject*) {
    kosztorysy& c = cost_data();
    const bool catalogue = catalogue_tab();
    TStringAlignGrid* g = sag_mats;
    const TCursor cursor = Screen::Cursor();
    Screen::SetCursor(TCursor::crHourGlass);
    g->BeginUpdate();
    const at_scope_end restore([g, cursor] {
        g->EndUpdate();
        Screen::SetCursor(cursor);
    });
    show_catalogue_caption();
    // The quantity title is saved while that column exists, since the catalogue tab's five columns
    // drop it and the summaries branch below restores it.
    if (g->ColCount() > col_quantity) quantity_title_ = g->Cells(col_quantity, 0);
    g->SetColCount(catalogue ? 5 : 6);
    if (!catalogue) {
        g->SetColWidth(col_quantity, 80);
        g->SetCell(col_quantity, 0, quantity_title_);
    }
    // Usage is zeroed before koszt_zestawienie_rms adds it again, so each refill counts the
    // current estimates once; the used-only filter, the bold rows and the copy command's enabling
    // read it.
    for (koszt_material& entry : c.rms_catalogue) entry.quantity = 0;
    koszt_zestawienie_rms();

    search_rule rule;
    const std::string typed = e_search->Text();
    rule.text = AnsiLowerCase(typed);
    const int mode = rg_SearchIn->ItemIndex();
    // Search in: item 1 ids, item 2 names, otherwise ids when the typed text starts with a digit,
    // e.g. "12" looks in ids and "cem" in names.
    rule.in_index = mode == 1 || (mode != 2 && !typed.empty() && typed[0] >= '0' && typed[0] <= '9');
    // Only the catalogue tab can match at the start of the text; summaries always match anywhere.
    rule.at_start = catalogue && rg_SearchWide->ItemIndex() == 0;
    const bool zero_only = cb_ZeroPrice->Checked();
    const bool used_only = cb_OnlyUsed->Checked();
    auto wanted = [&](const koszt_material& r) {
        // Zero-only keeps price 0, used-only keeps quantity above 0, and both combine with the
        // search.
        return !(zero_only && r.price != 0) && !(used_only && r.quantity <= 0) && rule.passes(r);
    };

    // Stays true until a row is written, so an empty result leaves row_resource returning null.
    empty_list = true;
    // A refill forgets the taken row, so OK may take the new selection.
    taken_row_ = -1;
    std::vector<listed_row> rows;
    if (catalogue) {
        for (std::size_t i = 0; i < c.rms_catalogue.size(); ++i) {
            const koszt_material& r = c.rms_catalogue[i];
            // Entries of any kind other than r, m or s never appear on the catalogue tab.
            const bool kind_shown = (r.kind == 'r' && cb_ShowR->Checked()) || (r.kind == 'm' && cb_ShowM->Checked()) ||
                                    (r.kind == 's' && cb_ShowS->Checked());
            // Kind 'r' passes factor 1, so the catalogue shows its stored prices unscaled, while
            // summaries use their own kind's factor.
            if (kind_shown && wanted(r)) rows.push_back({r.kind, i, &r, amount_text(r.price, 'r')});
        }
    } else {
        const std::pair<TCheckBox*, std::vector<koszt_material>*> summaries[] = {{cb_ShowR, &c.summary_r},
                                                                                 {cb_ShowM, &c.summary_m},
                                                                                 {cb_ShowS, &c.summary_s}};
        // Each list's kind follows from its position, matching the order of summaries above.
        const char kinds[] = {'r', 'm', 's'};
        for (std::size_t s = 0; s < 3; ++s) {
            if (!summaries[s].first->Checked()) continue;
            const std::vector<koszt_material>& list = *summaries[s].second;
            const char kind = kinds[s];
            for (std::size_t i = 0; i < list.size(); ++i) {
                const koszt_material& r = list[i];
                if (!wanted(r)) continue;
                std::string price = amount_text(r.price, kind);
                // Different lowest and highest prices show as a range: 400 and 500 with factor 1
                // read "4.000000-5.000000".
                if (r.price != r.price_min) price = amount_text(r.price_min, kind) + "-" + price;
                rows.push_back({kind, i, &r, std::move(price)});
            }
        }
    }

    // The chosen column's order; entries that compare equal keep the
    // order they were listed in.
    const int sort_column = cb_SortBy->ItemIndex();
    // The combo index is a column: ids compare numerically, names and units case-insensitively
    // (units by shown name), and anything else by kind character, so 'm' sorts before 'r' and 's'.
    auto key_less = [sort_column](const listed_row& a, const listed_row& b) {
        switch (sort_column) {
            case col_index: return a.entry->id < b.entry->id;
            case col_name: return AnsiCompareText(a.entry->name, b.entry->name) < 0;
            case col_unit: return AnsiCompareText(koszt_unit_shown(a.entry->unit), koszt_unit_shown(b.entry->unit)) < 0;
            default: return a.kind < b.kind;
        }
    };
    std::stable_sort(rows.begin(), rows.end(), key_less);

    const int count = static_cast<int>(rows.size());
    const int old_rows = g->RowCount();
    // At least one data row is kept, so an empty list shows a blank row under the header.
    g->SetRowCount(std::max(count, 1) + 1);
    g->reset_cell_fonts();
    // The condition reduces to the new row count, so every data row of the new grid gets its
    // default font.
    for (int row = 1; row < std::max(old_rows, g->RowCount()) && row < g->RowCount(); ++row) g->reset_row_font(row);
    for (int col = 0; col < g->ColCount(); ++col) {
        // Row 1 is cleared first; with no entries it stays blank and without a hint.
        g->SetCell(col, 1, "");
        g->set_cell_hint(col, 1, "");
    }
    for (int i = 0; i < count; ++i) {
        const listed_row& l = rows[static_cast<std::size_t>(i)];
        const koszt_material& r = *l.entry;
        const int row = i + 1;
        std::vector<std::string> cells = {std::string(1, l.kind), IntToStr(static_cast<int64_t>(r.id)), r.name,
                                          koszt_unit_shown(r.unit), l.price};
        if (!catalogue) cells.push_back(Format("%.4f", {r.quantity}));
        g->SetRow(row, cells);
        // The hint links the row to its entry's index, because sorting makes row order differ from
        // list order.
        g->set_cell_hint(col_kind, row, IntToStr(static_cast<int64_t>(l.index)));
        // Bold marks resources used in the estimates; red marks a catalogue price of 0.
        if (r.quantity > 0) g->row_font(row).Style = TFontStyles{fsBold};
        if (catalogue && r.price == 0) g->cell_font(col_price, row).Color = clRed;
        empty_list = false;
    }
    l_Found->SetCaption(format_language_text(msg("msg_MaterialsFound", "Znaleziono: %d"), {count}));
    l_SumAll->SetVisible(!catalogue);
    if (!catalogue) l_SumAll->SetCaption(tKosztorys->l_SumAll->Caption());
    // The first row is selected across all columns.
    g->SetRow(1);
    g->SetSelection({0, 1, g->ColCount() - 1, 1});
    // The commands as the menu would offer them now.
    mi_MaterialClick(this);
}

void TtMaterials::RefreshList(bool keep_row) {
    // The row is read before the refill, which moves the selection to row 1.
    const int row = sag_mats->Row();
    FormShow(this);
    const int last = sag_mats->RowCount() - 1;
    // Example: with row 10 selected and two rows deleted, the last row is 8, so row 8 is chosen;
    // without keep_row the last row always is.
    const int chosen = keep_row && row >= 1 && row <= last ? row : last;
    sag_mats->SetRow(chosen);
    sag_mats->SetSelection({0, chosen, sag_mats->ColCount() - 1, chosen});
}

// Returns the first entry of the id whatever its kind; a price of 0 is returned as found.
uint32_t TtMaterials::Znajdz_cene_w_Katalogu(uint32_t index, uint32_t fallback) {
    for (const koszt_material& entry : cost_data().rms_catalogue)
        if (entry.id == index) return entry.price;
    return fallback;
}

void TtMaterials::Kopiuj_cene_z_Katalogu(std::size_t entry) {
    kosztorysy& c = cost_data();
    if (entry >= c.rms_catalogue.size()) return;
    // A copy is taken, so the loop below reads no reference into the catalogue.
    const koszt_material source = c.rms_catalogue[entry];
    for (kosztorys& k : c.estimates)
        for (koszt_element& e : k.elements)
            for (koszt_pozycja& p : e.positions)
                for (koszt_material& r : p.resources) {
                    if (r.id != source.id) continue;
                    // A catalogue price of 0 leaves the estimates' prices; otherwise price and
                    // lowest price become equal, so the summaries show no range for it.
                    if (source.price != 0) r.price = r.price_min = source.price;
                    // A use's own name is kept unless it is empty.
                    if (r.name.empty()) r.name = source.name;
                }
}

void TtMaterials::Kopiuj_cene_Koszt2Kat() {
    // Only a summaries row gives a line; its price is the highest met in the estimates.
    const koszt_material* line = catalogue_tab() ? nullptr : row_resource(sag_mats->Row());
    if (!line) return;
    const uint32_t id = line->id;
    const uint32_t price = line->price;
    // Every catalogue entry with the id takes it, not just the first.
    for (koszt_material& entry : cost_data().rms_catalogue)
        if (entry.id == id) entry.price = entry.price_min = price;
}

// Closing is refused only on Cancel.
void TtMaterials::FormCloseQuery(TObject*, bool& CanClose) { CanClose = czy_zapis_katalog_rms() != IDCANCEL; }

// OK while the window serves the position editor takes the selected row,
// as a double click does, unless that row was just taken.
void TtMaterials::b_OKClick(TObject*) {
    // Double click and Enter already take the row and set taken_row_, so OK after them does not
    // insert the same resource twice.
    if (serves_position_editor() && sag_mats->Row() != taken_row_) take_for_position(false);
    SetModalResult(mrOk);
}

void TtMaterials::tc_CatCalChange(TObject*) { FormShow(this); }

void TtMaterials::e_searchKeyDown(TObject*, Word& Key, TShiftState Shift) {
    TStringAlignGrid* g = sag_mats;
    const int last = g->RowCount() - 1;
    // Whole-row selection follows the moved row while the search box keeps focus.
    auto select = [g](int row) {
        g->SetRow(row);
        g->SetSelection({0, row, g->ColCount() - 1, row});
    };
    if (Key == VK_UP) {
        // Up stops at row 1 and Down at the last row.
        select(std::max(g->Row() - 1, 1));
    } else if (Key == VK_DOWN) {
        select(std::min(g->Row() + 1, last));
    } else if (Key == VK_RETURN) {
        // Enter edits the row, or takes it for the position editor.
        a_MaterialEditExecute(this);
    } else if (Key == 'A' && (Shift & ssCtrl)) {
        // Ctrl+A selects every data row, for instance before a deletion.
        g->SetSelection({0, 1, g->ColCount() - 1, last});
    } else if (Key == VK_TAB && (Shift & ssCtrl)) {
        // Ctrl+Tab flips between the two tabs and refills for the new one.
        tc_CatCal->SetTabIndex(catalogue_tab() ? 1 : 0);
        FormShow(this);
    } else {
        // Other keys reach the search box unchanged.
        return;
    }
    // A handled key is cleared so the edit does not act on it too.
    Key = 0;
}

void TtMaterials::sag_matsKeyDown(TObject*, Word& Key, TShiftState) {
    // Enter edits or takes, Insert adds and Delete removes, through the same actions as the menu.
    if (Key == VK_RETURN) a_MaterialEditExecute(this);
    else if (Key == VK_INSERT) a_MaterialAddExecute(this);
    else if (Key == VK_DELETE) a_MaterialDeleteExecute(this);
    else return;
    Key = 0;
}

void TtMaterials::sag_matsDblClick(TObject*) { a_MaterialEditExecute(this); }

void TtMaterials::rg_SearchWideClick(TObject*) {
    // The search width matters only with text to search.
    if (!e_search->Text().empty()) FormShow(this);
}

void TtMaterials::mi_MaterialClick(TObject*) {
    const bool catalogue = catalogue_tab();
    const koszt_material* r = row_resource(sag_mats->Row());
    // Copying a price from the estimates, and all catalogue prices to them, is offered on the
    // summaries tab; one entry's copy is offered only on the catalogue tab, for a row whose
    // resource is used.
    a_PriceCopyCalc2Cat->SetEnabled(!catalogue);
    a_PricesCopyCat2Calc->SetEnabled(!catalogue);
    a_PriceCopyCat2Calc->SetEnabled(catalogue && r && r->quantity > 0);
    // Adding and deleting change the catalogue and so are offered only on its tab; editing needs a
    // row.
    a_MaterialAdd->SetEnabled(catalogue);
    a_MaterialDelete->SetEnabled(catalogue && r);
    a_MaterialEdit->SetEnabled(r != nullptr);
}

void TtMaterials::import_price_list(char kind) {
    // Price lists are looked for under the documents folder.
    const std::string folder = folders().documents_folder + "calculations/";
    std::string file;
    const bool chosen = kind == 's'
                            ? choose_file("d_CatalogImportSFilter", "zestawienie sprzętu (.txt)|*.txt"_cp,
                                          "d_CatalogImportS", "Importuj zestawienie sprzętu"_cp, folder, file)
                            : choose_file("d_CatalogImportMFilter", "zestawienie materiałów (.txt)|*.txt"_cp,
                                          "d_CatalogImportM", "Importuj zestawienie materiałów"_cp, folder, file);
    if (!chosen) return;
    const bool imported = koszt_import_sekocenbud(kind, file);
    // The grid is refilled even when the import failed.
    FormShow(this);
    // A true answer, also given for a missing file, marks the catalogue changed.
    if (imported) catalogue_changed();
}

void TtMaterials::mi_CatImportSClick(TObject*) { import_price_list('s'); }
void TtMaterials::mi_CatImportMClick(TObject*) { import_price_list('m'); }

void TtMaterials::a_MaterialAddExecute(TObject*) {
    if (!catalogue_tab()) return;
    koszt_material fresh;
    // Unit 0 tells the dialog and its OK that the resource is new.
    fresh.unit = 0;
    tMaterialProp->PrepareToShow(fresh, 0, false, 0, 0);
    tMaterialProp->ShowModal();
}

bool TtMaterials::serves_position_editor() const {
    // Holding Ctrl opens the edit dialog instead of taking the row.
    return tKosztorysPoz->Visible() && !services().key_held(VK_CONTROL);
}

void TtMaterials::a_MaterialEditExecute(TObject*) {
    if (serves_position_editor()) {
        take_for_position(true);
        return;
    }
    const koszt_material* listed = row_resource(sag_mats->Row());
    if (!listed) return;
    koszt_material r = *listed;
    // Unit 0 would make the dialog treat the entry as new, so it is shown as unit 20.
    if (r.unit == 0) r.unit = 20;
    tMaterialProp->PrepareToShow(r, 0, false, 0, 0);
    tMaterialProp->ShowModal();
}

void TtMaterials::take_for_position(bool tell) {
    const int row = sag_mats->Row();
    const koszt_material* listed = row_resource(row);
    if (!listed) return;
    koszt_material r = *listed;
    // As in editing, unit 0 becomes 20 before the resource leaves.
    if (r.unit == 0) r.unit = 20;
    // The resource goes to the position editor, with the norm a catalogue
    // entry was made with (a summary line's belongs to another position).
    r.price_min = r.price;
    if (!catalogue_tab()) {
        r.norm = 0;
        r.norm_text.clear();
    }
    // With the insert setting the window stays open for more inserts, and each is confirmed when
    // tell is set; without it the window closes with mrOk after the first.
    const bool insert = costing().catalogue_insert;
    tKosztorysPoz->MatInsert(r, insert);
    // b_OKClick compares against this row to avoid a second insert.
    taken_row_ = row;
    if (!insert) {
        SetModalResult(mrOk);
        return;
    }
    if (tell) MessageBox(msg("msg_MaterialAdded", "Pozycja została dodana."_cp), MB_OK | MB_ICONINFORMATION);
}

void TtMaterials::a_MaterialDeleteExecute(TObject*) {
    // Nothing is deleted on the summaries tab, while the search box has focus, or with an empty
    // list.
    if (!catalogue_tab() || e_search->Focused() || empty_list) return;
    const TGridRect s = sag_mats->Selection();
    std::vector<int> doomed;
    // The selection top is raised past the header and the bottom limited to existing rows.
    for (int row = std::max(s.Top, 1); row <= s.Bottom && row < sag_mats->RowCount(); ++row) {
        const std::string hint = sag_mats->cell_hint(col_kind, row);
        // Rows without a hint, like the blank placeholder, are passed over; an unreadable hint
        // gives -1, which the removal ignores.
        if (!hint.empty()) doomed.push_back(static_cast<int>(StrToInt64Def(hint, -1)));
    }
    if (doomed.empty()) return;
    // From the highest index down, so that each index still names its entry.
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    // Unique after sorting drops repeated indices: hints 3, 7, 3, 5 become 7, 5, 3.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (int index : doomed) koszt_usun_material_z_katalogu(index);
    // The catalogue counts as changed even if every index fell outside it.
    catalogue_changed();
    RefreshList(true);
}

void TtMaterials::a_PriceCopyCat2CalcExecute(TObject*) {
    estimate_edit edit;
    if (!catalogue_tab()) return;
    const koszt_material* r = row_resource(sag_mats->Row());
    // Only a resource used in the estimates is copied.
    if (!r || r->quantity <= 0) return;
    // The hint is the catalogue index of the selected row.
    const int64_t entry = StrToInt64Def(sag_mats->cell_hint(col_kind, sag_mats->Row()), -1);
    if (entry >= 0) Kopiuj_cene_z_Katalogu(static_cast<std::size_t>(entry));
    estimates_repriced();
}

void TtMaterials::a_PricesCopyCat2CalcExecute(TObject*) {
    estimate_edit edit;
    if (catalogue_tab()) return;
    const std::vector<koszt_material>& catalogue = cost_data().rms_catalogue;
    // Each entry used in the estimates passes its price to every use of its id.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].quantity > 0) Kopiuj_cene_z_Katalogu(i);
    estimates_repriced();
    // The refill keeps the selected row.
    RefreshList(true);
    l_SumAll->SetCaption(tKosztorys->l_SumAll->Caption());
}

void TtMaterials::a_PriceCopyCalc2CatExecute(TObject*) {
    if (catalogue_tab() || empty_list) return;
    Kopiuj_cene_Koszt2Kat();
    // The copied prices must reach the file: the catalogue counts as
    // changed and the grid shows them.
    catalogue_changed();
    RefreshList(true);
}

void TtMaterials::a_CreateCatalogFromCalcBaseExecute(TObject*) {
    kosztorysy& c = cost_data();
    // Fresh summaries of the estimates become the new catalogue's lines.
    koszt_zestawienie_rms();
    // Copies of the three summaries in labour, material and equipment order, so an id met in an
    // earlier list keeps that entry and later lines only reprice it.
    const std::vector<koszt_material> summaries[] = {c.summary_r, c.summary_m, c.summary_s};
    new_catalogue();
    // A catalogue holds prices, not the norms of the positions the
    // summaries took their lines from.
    for (const std::vector<koszt_material>& list : summaries)
        for (koszt_material r : list) {
            r.norm = 0;
            r.norm_text.clear();
            koszt_dodaj_material_do_katalogu(r);
        }
    FormShow(this);
    catalogue_changed();
}

// --- the catalogue commands of the estimate window's action list ----------------------------

void TtKosztorys::a_CatalogNewExecute(TObject*) {
    estimate_edit edit;
    // Cancel keeps the catalogue and the grid as they were.
    if (!new_catalogue()) return;
    tMaterials->FormShow(this);
}

void TtKosztorys::a_CatalogLoadExecute(TObject*) {
    estimate_edit edit;
    std::string file;
    // The load happens only after the save question passes and a file is chosen; the grid refills
    // either way.
    if (czy_zapis_katalog_rms() != IDCANCEL &&
        choose_file("d_CalcOpenCatalogFilter", "katalog RMS halvoren (.rms)|*.rms", "d_CalcOpenCatalog",
                    "Otwórz katalog RMS"_cp, calculations_folder(), file))
        koszt_czytaj_katalog_rms(file, false);
    tMaterials->FormShow(this);
}

void TtKosztorys::a_CatalogAddExecute(TObject*) {
    estimate_edit edit;
    std::string file;
    const std::size_t before = cost_data().rms_catalogue.size();
    // Both the dialog and the appended read must succeed to count as added.
    const bool added = choose_file("d_CalcOpenCatalogFilter", "katalog RMS halvoren (.rms)|*.rms", "d_CalcOpenCatalog",
                                   "Otwórz katalog RMS"_cp, calculations_folder(), file) &&
                       koszt_czytaj_katalog_rms(file, true);
    tMaterials->FormShow(this);
    // Entries added from another file are a change of this catalogue.
    if (added && (cost_data().rms_catalogue.size() != before || before != 0)) tMaterials->catalogue_changed();
}

void TtKosztorys::a_CatalogSaveExecute(TObject*) {
    estimate_edit edit;
    // The caption then shows the new file name or drops the "*".
    koszt_katalog_zapisz();
    tMaterials->show_catalogue_caption();
}

void TtKosztorys::a_CatalogSaveAsExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    // The file name is cleared so koszt_katalog_zapisz opens its dialog; a cancelled dialog brings
    // the old name back below, while a failed write keeps the new one.
    const std::string remembered = c.rms_catalogue_file;
    c.rms_catalogue_file.clear();
    koszt_katalog_zapisz();
    if (c.rms_catalogue_file.empty()) c.rms_catalogue_file = remembered;
    tMaterials->show_catalogue_caption();
}

void TtKosztorys::a_CatalogCloseExecute(TObject*) {
    estimate_edit edit;
    // Closing goes through FormCloseQuery's save question.
    tMaterials->Close();
}

void TtKosztorys::tb_RMSClick(TObject*) {
    estimate_edit edit;
    // With items in the estimate tree the window opens on the summaries tab, otherwise on the
    // catalogue.
    tMaterials->tc_CatCal->SetTabIndex(tv_koszt->Items().Count() > 0 ? 1 : 0);
    tMaterials->ShowModal();
}

void TtMaterials::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    tc_CatCal->OnChange = [this](TObject* s) { tc_CatCalChange(s); };
    // Each change of the search text refills the grid.
    e_search->OnChange = [this](TObject* s) { FormShow(s); };
    e_search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_searchKeyDown(s, k, sh); };
    for (TCheckBox* box : {cb_ShowR, cb_ShowM, cb_ShowS, cb_OnlyUsed, cb_ZeroPrice})
        box->OnClick = [this](TObject* s) { FormShow(s); };
    cb_SortBy->OnChange = [this](TObject* s) { FormShow(s); };
    // The search place matters only with text, as the width does.
    rg_SearchIn->OnClick = [this](TObject* s) {
        if (!e_search->Text().empty()) FormShow(s);
    };
    rg_SearchWide->OnClick = [this](TObject* s) { rg_SearchWideClick(s); };
    sag_mats->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sag_matsKeyDown(s, k, sh); };
    sag_mats->OnDblClick = [this](TObject* s) { sag_matsDblClick(s); };
    mi_Material->OnClick = [this](TObject* s) { mi_MaterialClick(s); };
    // The popup menu works out the commands' enabling as the main menu does.
    pm_mats->OnPopup = [this](TObject* s) { mi_MaterialClick(s); };
    mi_CatImportS->OnClick = [this](TObject* s) { mi_CatImportSClick(s); };
    mi_CatImportM->OnClick = [this](TObject* s) { mi_CatImportMClick(s); };
    const std::pair<TMenuItem*, void (TtKosztorys::*)(TObject*)> catalogue_commands[] = {
        {mi_CatalogNew, &TtKosztorys::a_CatalogNewExecute},
        {mi_CatalogLoad, &TtKosztorys::a_CatalogLoadExecute},
        {mi_CatalogAdd, &TtKosztorys::a_CatalogAddExecute},
        {mi_CatalogSave, &TtKosztorys::a_CatalogSaveExecute},
        {mi_CatalogSaveAs, &TtKosztorys::a_CatalogSaveAsExecute},
        {mi_CatalogClose, &TtKosztorys::a_CatalogCloseExecute}};
    // Each catalogue menu item runs its command on the estimate window through a member pointer.
    for (const auto& [item, command] : catalogue_commands)
        item->OnClick = [command](TObject* s) { (tKosztorys->*command)(s); };
    a_MaterialAdd->OnExecute = [this](TObject* s) { a_MaterialAddExecute(s); };
    a_MaterialEdit->OnExecute = [this](TObject* s) { a_MaterialEditExecute(s); };
    a_MaterialDelete->OnExecute = [this](TObject* s) { a_MaterialDeleteExecute(s); };
    a_PriceCopyCat2Calc->OnExecute = [this](TObject* s) { a_PriceCopyCat2CalcExecute(s); };
    a_PricesCopyCat2Calc->OnExecute = [this](TObject* s) { a_PricesCopyCat2CalcExecute(s); };
    a_PriceCopyCalc2Cat->OnExecute = [this](TObject* s) { a_PriceCopyCalc2CatExecute(s); };
    a_CreateCatalogFromCalcBase->OnExecute = [this](TObject* s) { a_CreateCatalogFromCalcBaseExecute(s); };
}

// --- the resource dialog ----------------------------------------------------------------------

koszt_material TtMaterialProp::typed() const {
    // Starts from the resource given to PrepareToShow, so fields the dialog lacks, such as
    // quantity, carry over.
    koszt_material r = costing().edited_resource;
    const char kinds[] = {'r', 'm', 's'};
    // A radio index of -1 reads as labour.
    r.kind = kinds[std::clamp(rg_Type->ItemIndex(), 0, 2)];
    // An unreadable index gives 0, and a negative one is clamped to 0.
    r.id = static_cast<uint32_t>(std::clamp<int64_t>(StrToInt64Def(e_Index->Text(), 0), 0, UINT32_MAX));
    r.name = e_Name->Text();
    r.unit = koszt_txt2jedn(cb_Unit->Text());
    // An empty price box keeps the resource's price.
    if (!e_Price->Text().empty()) {
        // A price as a person types or pastes it; one the dialog cannot
        // take raises the conversion error with what is wrong.
        const double divisor = divisor_of(r.kind);
        // The highest typed hundredths that still fit in a uint32_t after division, capped at
        // 1e15: divisor 2 allows 8589934590.
        const auto most = static_cast<int64_t>(std::min(std::floor(UINT32_MAX * divisor), 1e15));
        const auto hundredths = static_cast<double>(typed_hundredths(e_Price->Text(), most));
        // Undoes amount_text: "11.00" with factor 1.1 is 1100 hundredths, stored as 1000, which
        // shows again as 11.
        r.price = static_cast<uint32_t>(std::clamp<double>(std::round(hundredths / divisor), 0, UINT32_MAX));
    }
    // A summary line with varied prices keeps its lowest price.
    if (!varied_) r.price_min = r.price;
    r.norm = 0;
    r.norm_text.clear();
    // A norm that is not a number after the decimal separator is fixed is kept as text, with norm
    // 0.
    if (const std::string norm = e_Norm->Text(); !norm.empty() && !TryStrToFloat(fix_decimal_separator(norm), r.norm)) {
        r.norm = 0;
        r.norm_text = norm;
    }
    return r;
}

bool TtMaterialProp::varied_price() const { return varied_; }

void TtMaterialProp::PrepareToShow(const koszt_material& resource, int16_t estimate, bool of_position, int16_t position,
                                   int32_t element) {
    (void)position;
    // The units by the names of the language in use.
    cb_Unit->Items().Clear();
    // The units are the codes 20 to 190 that koszt_unit_of knows, each item carrying its code.
    for (int code = 20; code <= 190; ++code)
        if (koszt_unit_of(code)) cb_Unit->Items().AddObject(koszt_unit_shown(code), code);
    // Kept in costing() for typed(), the OK button and the copy button.
    costing().edited_resource = resource;
    of_position_ = of_position;
    const bool materials = tMaterials->Visible();
    // The copy-from-catalogue button is hidden on the catalogue tab.
    b_CopyPriceFromCatalogue->SetVisible(!(materials && tMaterials->catalogue_tab()));
    // The calculation group makes the dialog taller; the buttons sit 33 pixels above the client
    // bottom.
    SetHeight(scaled(of_position ? 370 : 260));
    gb_Calculation->SetVisible(of_position);
    b_Cancel->SetTop(ClientHeight() - 33);
    b_OK->SetTop(ClientHeight() - 33);
    varied_ = false;
    // Outside a position the limit label carries the quantity, which OK reads back as the entry's
    // quantity.
    if (!of_position) l_LimitValue->SetCaption(Format("%.4f", {resource.quantity}));
    // A new resource gets materials, no index or name, unit 20 and zero values.
    if (resource.unit == 0) {
        rg_Type->SetItemIndex(1);
        e_Index->SetText("");
        e_Name->SetText("");
        cb_Unit->SetItemIndex(cb_Unit->Items().IndexOf(koszt_unit_shown(20)));
        e_Price->SetText(Format("%f", {0.0}));
        e_Norm->SetText(Format("%.5f", {0.0}));
        l_LimitValue->SetCaption(Format("%.4f", {0.0}));
        l_TotalValue->SetCaption(Format("%.2f", {0.0}));
        for (TLabel* l : {l_PercentCalcValue, l_PercentElementValue, l_PercentPositionValue}) l->SetCaption("0");
        for (TProgressBar* g : {g_c, g_e, g_p}) g->SetPosition(0);
        TFont font = l_Price->Font();
        font.Color = clBlack;
        l_Price->SetFont(font);
        return;
    }
    rg_Type->SetItemIndex(resource.kind == 'r' ? 0 : resource.kind == 's' ? 2 : 1);
    e_Index->SetText(IntToStr(static_cast<int64_t>(resource.id)));
    e_Name->SetText(resource.name);
    cb_Unit->SetItemIndex(cb_Unit->Items().IndexOf(koszt_unit_shown(resource.unit)));
    e_Price->SetText(amount_text(resource.price, resource.kind));
    // Only a summary line whose prices differ counts as varied, and its price label turns blue.
    varied_ = materials && !tMaterials->catalogue_tab() && resource.price != resource.price_min;
    TFont font = l_Price->Font();
    font.Color = varied_ ? clBlue : clBlack;
    l_Price->SetFont(font);
    // A norm kept as text is shown as it was typed.
    e_Norm->SetText(!resource.norm_text.empty() ? resource.norm_text : Format("%.5f", {resource.norm}));
    if (!of_position) return;
    const koszt_pozycja& edited = tKosztorysPoz->working();
    const double quantity = edited.ilosc;
    // Example: price 1250, norm 2 and quantity 3 give 7500 hundredths, shown as 75.00 with a limit
    // of 6.0000.
    const double value = static_cast<double>(resource.price) * resource.norm * quantity;  // hundredths
    l_LimitValue->SetCaption(Format("%.4f", {resource.norm * quantity}));
    l_TotalValue->SetCaption(Format("%.2f", {value / 100}));
    int64_t element_net = 0, estimate_net = 0;
    // A negative estimate index reads as the first estimate.
    if (const kosztorys* k = estimate_at(static_cast<std::size_t>(std::max<int16_t>(estimate, 0)))) {
        estimate_net = k->totals.netto;
        if (element >= 0 && static_cast<std::size_t>(element) < k->elements.size())
            element_net = k->elements[static_cast<std::size_t>(element)].values.netto;
    }
    const std::pair<TLabel*, TProgressBar*> shares[] = {{l_PercentCalcValue, g_c},
                                                        {l_PercentElementValue, g_e},
                                                        {l_PercentPositionValue, g_p}};
    // Shares are taken of the estimate's, the element's and the edited position's net value.
    const int64_t wholes[] = {estimate_net, element_net, edited.values.netto};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [label, gauge] = shares[i];
        // A zero whole leaves the share blank instead of dividing by zero.
        if (wholes[i] == 0) {
            label->SetCaption("");
            gauge->SetPosition(0);
            continue;
        }
        const double share = value * 100 / static_cast<double>(wholes[i]);
        label->SetCaption(Format("%.1f", {share}));
        // The gauge is held between 0 and 100, while the label shows the share unclamped.
        gauge->SetPosition(static_cast<int>(std::clamp<long>(std::lround(share), 0, 100)));
    }
}

void TtMaterialProp::FormShow(TObject*) {
    // Focus goes to the price with its text selected, ready to overwrite.
    if (e_Price->CanFocus()) e_Price->SetFocus();
    e_Price->SelectAll();
}

void TtMaterialProp::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    // Enter is consumed and acts as OK.
    Key = 0;
    b_OKClick(this);
}

void TtMaterialProp::b_OKClick(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    koszt_material r;
    try {
        // typed() raises EConvertError on a bad price, and nothing is saved then.
        r = typed();
    } catch (const EConvertError& e) {
        // The price box keeps the text, selected, for the user to mend.
        MessageBox(e.Message(), MB_OK | MB_ICONWARNING);
        if (e_Price->CanFocus()) e_Price->SetFocus();
        e_Price->SelectAll();
        return;
    }
    // New resources arrive with unit 0; edits never do, since the window replaces unit 0 by 20.
    const bool existing = costing().edited_resource.unit != 0;
    const bool materials = tMaterials->Visible();
    const bool catalogue = materials && tMaterials->catalogue_tab();
    const bool editor = tKosztorysPoz->Visible();
    // The limit label's number becomes the quantity of a catalogue entry.
    const double limit = StrToFloatDef(fix_decimal_separator(l_LimitValue->Caption()), 0);
    // A catalogue row is replaced whole, with its norm cleared and its quantity taken from the
    // limit label.
    if (existing && catalogue) {
        // A row without an entry changes nothing, though the dialog still closes with OK.
        if (koszt_material* entry = tMaterials->row_resource(tMaterials->sag_mats->Row())) {
            r.norm = 0;
            r.norm_text.clear();
            r.quantity = limit;
            *entry = r;
            tMaterials->catalogue_changed();
        }
    } else if (existing && editor && !materials) {
        // With only the position editor open, its selected detail row (grid row minus the header)
        // takes the values.
        std::vector<koszt_material>& list = tKosztorysPoz->working().resources;
        const int row = tKosztorysPoz->sag_Details->Row() - 1;
        // A row outside the list replaces nothing, but the estimates are still recalculated.
        if (row >= 0 && static_cast<std::size_t>(row) < list.size()) list[static_cast<std::size_t>(row)] = r;
        tKosztorys->przelicz();
        tKosztorysPoz->PozRefresh();
    } else if (existing) {
        // A resource of the estimates (the summary's line): every use of
        // its index takes the new values and keeps its own norm.
        const bool change =
            !varied_ ||
            MessageBox(
                msg("msg_CalcVariesPrice",
                    "W kosztorysie dla wybranego materiału przypisane są różne ceny. Czy zmienić je na podaną?"_cp),
                MB_YESNO | MB_ICONQUESTION) == IDYES;
        // Uses are found by the id the dialog opened with, so an id changed in the dialog moves
        // every use to the new id.
        if (change) {
            auto take = [&r](koszt_material& use) {
                if (use.id != costing().edited_resource.id) return;
                koszt_material taken = r;
                taken.norm = use.norm;
                taken.norm_text = use.norm_text;
                taken.quantity = use.quantity;
                // The lowest price equals the price, so the summary shows no range afterwards.
                taken.price_min = taken.price;
                use = std::move(taken);
            };
            for (kosztorys& k : c.estimates)
                for (koszt_element& e : k.elements)
                    for (koszt_pozycja& p : e.positions)
                        for (koszt_material& use : p.resources) take(use);
            // The position under edit is a working copy, so it is updated too before being
            // redrawn.
            if (editor)
                for (koszt_material& use : tKosztorysPoz->working().resources) take(use);
            estimates_repriced();
            if (editor) tKosztorysPoz->PozRefresh();
        }
    } else {
        // A new entry whose id is already in the catalogue under any kind is refused, and the
        // index box is selected.
        const bool taken = std::any_of(c.rms_catalogue.begin(), c.rms_catalogue.end(),
                                       [&r](const koszt_material& e) { return e.id == r.id; });
        if (taken) {
            MessageBox(Format(msg("msg_MaterialIndexExists",
                                  "Pozycja o wybranym indeksie już istnieje w katalogu.%sProszę wybrać inny."_cp),
                              {"\r"}),
                       MB_OK | MB_ICONWARNING);
            if (e_Index->CanFocus()) e_Index->SetFocus();
            e_Index->SelectAll();
            return;
        }
        // The limit label carries the quantity set in PrepareToShow.
        r.quantity = limit;
        koszt_dodaj_material_do_katalogu(r);
        tMaterials->catalogue_changed();
    }
    // The grid is refilled only while the catalogue window is visible, keeping its row.
    if (materials) tMaterials->RefreshList(true);
    SetModalResult(mrOk);
}

void TtMaterialProp::b_CancelClick(TObject*) { SetModalResult(mrCancel); }

void TtMaterialProp::b_CopyPriceFromCatalogueClick(TObject*) {
    // The catalogue price of the id, else the resource's own price, is shown as currency with six
    // decimals and without the kind's factor.
    const uint32_t price =
        tMaterials->Znajdz_cene_w_Katalogu(costing().edited_resource.id, costing().edited_resource.price);
    e_Price->SetText(Format("%f", {static_cast<double>(price) / 100}));
}

void TtMaterialProp::cb_UnitDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* canvas = cb_Unit->Canvas();
    if (!canvas || Index < 0 || Index >= cb_Unit->Items().Count()) return;
    canvas->FillRect(Rect);
    canvas->Font.Color = clBlack;
    canvas->TextOut(Rect.Left + 3, Rect.Top, cb_Unit->Items()[Index]);
    canvas->Font.Color = clGray;
    // The code follows the unit name in gray, padded to three digits: code 20 shows "020".
    canvas->TextOut(Rect.Left + 62, Rect.Top, Format("%.3d", {static_cast<int>(cb_Unit->Items().Objects(Index))}));
}

void TtMaterialProp::e_PriceKeyPress(TObject*, char& Key) {
    // Both '.' and ',' become the locale's decimal separator; the norm box shares this handler.
    if (Key == ',' || Key == '.') Key = decimal_separator;
}

void TtMaterialProp::e_IndexKeyPress(TObject*, char& Key) {
    // With Ctrl held every key passes; otherwise only digits, '-', backspace and Enter do.
    if (services().key_held(VK_CONTROL)) return;
    if ((Key >= '0' && Key <= '9') || Key == '-' || Key == '\b' || Key == '\r') return;
    Key = 0;
}

void TtMaterialProp::connect_handlers() {
    // The list is filled once and kept sorted, so IndexOf by shown name finds a unit whatever its
    // code order; PrepareToShow fills it anew on each show.
    for (int code = 20; code <= 190; ++code)
        if (koszt_unit_of(code)) cb_Unit->Items().AddObject(koszt_unit_shown(code), code);
    cb_Unit->SetSorted(true);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    b_Cancel->OnClick = [this](TObject* s) { b_CancelClick(s); };
    b_CopyPriceFromCatalogue->OnClick = [this](TObject* s) { b_CopyPriceFromCatalogueClick(s); };
    cb_Unit->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) { cb_UnitDrawItem(c, i, r, st); };
    for (TEdit* box : {e_Price, e_Norm}) box->OnKeyPress = [this](TObject* s, char& k) { e_PriceKeyPress(s, k); };
    e_Index->OnKeyPress = [this](TObject* s, char& k) { e_IndexKeyPress(s, k); };
}
