// The position editor: an element or a position of the current estimate,
// or a position of the position library, edited as the editor's own record
// (the working record), made afresh at every opening. While the editor
// shows over an item of the current estimate the calculation prices the
// working record in the item's place, so that every edit shows its amounts
// at once; OK puts it into the estimate or into the library file, and
// nothing reaches the estimate before.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "costing/catalogue.h"
#include "costing/costing_state.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_edit.h"
#include "costing/positions.h"
#include "files/utils.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/utils.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

// Rows of the position grid, always read and written in column 1; FormShow makes the catalogue,
// VAT-rate and VAT rows read-only, and sag_DetailsAfterEdit tells by the row which value was
// typed.
constexpr int row_catalogue = 0, row_key = 1, row_description = 2, row_quantity = 3, row_unit = 4, row_spec = 5,
              row_net = 6, row_vat_rate = 7, row_vat = 8, row_gross = 9;

// The name (library key) of an estimate's position. The estimate file keeps
// none: a position read from it is named after the library position of the
// same catalogue reference and description, or the same reference alone
// when it has one; else it has no name.
std::string library_name(const koszt_pozycja& b) {
    // A key the record already carries (a library position, or an estimate position that has one)
    // is returned as it stands, without any lookup.
    if (!b.key.empty()) return b.key;
    // Compares the six catalogue fields only, so that both passes below can use it, one with the
    // description added and one without.
    const auto same_reference = [&b](const koszt_pozycja& l) {
        return l.kat_nazwa == b.kat_nazwa && l.kat_nr == b.kat_nr && l.knr_nr == b.knr_nr && l.kat_tab == b.kat_tab &&
               l.kat_kol == b.kat_kol && l.kat_wer == b.kat_wer;
    };
    const std::vector<koszt_pozycja>& library = cost_data().position_library;
    // First pass: the first keyed library entry, in library order, whose reference and description
    // both match; entries without a key are skipped.
    for (const koszt_pozycja& l : library)
        if (!l.key.empty() && same_reference(l) && l.opis == b.opis) return l.key;
    // With neither kat_nr nor knr_nr the reference alone is not used, so such a position is named
    // only by the first pass.
    if (b.kat_nr.empty() && b.knr_nr.empty()) return {};
    // Second pass: the first keyed entry with the same reference, whatever its description.
    for (const koszt_pozycja& l : library)
        if (!l.key.empty() && same_reference(l)) return l.key;
    return {};
}

// The separator of the fields of a library resource key.
constexpr char field_separator = '\xA4';

// Null when current_estimate is not a valid index, e.g. when the estimate list is empty.
kosztorys* shown_estimate() {
    kosztorysy& c = cost_data();
    return c.current_estimate < c.estimates.size() ? &c.estimates[c.current_estimate] : nullptr;
}

// Tree nodes with a parent are positions, top-level nodes are elements; a null node counts as no
// position.
bool is_position(const TTreeNode* n) { return n && n->Parent(); }

TTreeNode* selected_node() { return tKosztorys->tv_koszt->Selected(); }

// The element of the shown estimate the tree's selected item belongs to.
koszt_element* selected_element() {
    kosztorys* k = shown_estimate();
    TTreeNode* node = selected_node();
    if (!k || !node) return nullptr;
    // For a position the element is its parent's index. The index is checked against the estimate,
    // so a tree out of step with it yields null rather than a bad reference.
    const int e = is_position(node) ? node->Parent()->Index() : node->Index();
    return e >= 0 && static_cast<std::size_t>(e) < k->elements.size() ? &k->elements[static_cast<std::size_t>(e)]
                                                                      : nullptr;
}

koszt_pozycja* selected_position() {
    koszt_element* e = selected_element();
    TTreeNode* node = selected_node();
    if (!e || !is_position(node)) return nullptr;
    // A position node's index within its parent is its index in the element's positions.
    const auto p = static_cast<std::size_t>(node->Index());
    return p < e->positions.size() ? &e->positions[p] : nullptr;
}

// Amounts are kept in hundredths: 12345 gives "123.45".
std::string money(int64_t hundredths) { return Format("%.2f", {static_cast<double>(hundredths) / 100}); }

// Returns the share with one decimal and puts it, rounded to a whole number, into gauge: part 1234
// of 5000 gives "24.7" and gauge 25. A whole of zero gives "0" and gauge 0 instead of dividing by
// zero.
std::string percent(int64_t part, int64_t whole, int& gauge) {
    if (whole == 0) {
        gauge = 0;
        return "0";
    }
    const double share = static_cast<double>(part) * 100 / static_cast<double>(whole);
    gauge = static_cast<int>(std::lround(share));
    return Format("%.1f", {share});
}

// A norm as the library and the resource grid give it: a text with "@" is
// a formula (the norm then 0), an empty one 0, anything else a number
// (EConvertError when it is none).
void read_norm(const std::string& text, koszt_material& r) {
    // A formula keeps its text in norm_text with norm 0; MatRefresh shows such a resource in blue
    // rather than the red of a zero norm.
    if (text.find('@') != std::string::npos) {
        r.norm = 0;
        r.norm_text = text;
        return;
    }
    // A numeric norm clears norm_text, so typing a number over a formula drops the formula.
    r.norm = StrToFloat(fix_decimal_separator(text.empty() ? "0" : text));
    r.norm_text.clear();
}

// The family letter and the power of ten of a unit code; codes without a
// family count as one family of exponent 0.
struct unit_family {
    // The family letter; 0 for codes family_of does not list.
    char family = 0;
    // The power of ten within the family, used by MatInsert to scale a norm between units.
    int exponent = 0;
};

// Codes not listed return family 0 with exponent 0, so two unlisted codes count as one family and
// convert with a factor of 1.
unit_family family_of(int code) {
    switch (code) {
        case 20:
        case 21:
        case 90:
        case 101:
        case 107:
        case 108:
        case 110:
        case 123:
        case 125:
        case 148:
        case 149:
        case 172:
        case 178:
        case 190: return {'i', 0};
        case 33: return {'c', 0};
        case 34: return {'c', 3};
        case 40: return {'d', 0};
        case 43: return {'d', 3};
        case 45: return {'d', -1};
        case 46: return {'d', -2};
        case 50: return {'p', 0};
        case 52: return {'p', 4};
        case 60: return {'o', 0};
        case 66: return {'o', -3};
        default: return {};
    }
}

// Splits on field_separator. The result holds at least one field: an empty value gives one empty
// field, and adjacent separators give empty fields between them.
std::vector<std::string> fields_of(const std::string& value) {
    std::vector<std::string> out(1);
    for (char ch : value) {
        if (ch == field_separator) out.emplace_back();
        else out.back() += ch;
    }
    return out;
}

// An empty key is not all digits; only the numbered resource keys of a library section pass.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text of one resource key of the library.
std::string resource_value(const koszt_material& r) {
    // Kind, norm and id, joined by the separator. For 'm' the unit follows the id as three
    // zero-padded digits (id 57 with unit 40 gives "57040"), which read_library_position strips
    // off again. Only 'm' writes a formula norm as its text; the other kinds write the numeric
    // norm.
    const std::string kind(1, r.kind);
    const std::string sep(1, field_separator);
    if (r.kind != 'm') return Format("%s" + sep + "%.5f" + sep + "%d", {kind, r.norm, r.id});
    if (!r.norm_text.empty()) return Format("%s" + sep + "%s" + sep + "%d%.3d", {kind, r.norm_text, r.id, r.unit});
    return Format("%s" + sep + "%.5f" + sep + "%d%.3d", {kind, r.norm, r.id, r.unit});
}

void set_colour(TStringAlignGrid* g, int col, int row, TColor colour) { g->cell_font(col, row).Color = colour; }

}  // namespace

// --- opening ---------------------------------------------------------------------------------

koszt_pozycja& TtKosztorysPoz::working() {
    // The record is made on first use; every later call returns that same one, which FormShow
    // resets at each opening.
    if (!edited_) edited_ = std::make_shared<koszt_pozycja>();
    return *edited_;
}

void TtKosztorysPoz::FormShow(TObject*) {
    // Clears the values shown by an earlier opening; the catalogue row is written again by
    // PozRefresh.
    for (int row = row_key; row <= row_gross; ++row) sag_Position->SetCell(1, row, "");
    // Nothing of an item edited before, nor of a position copied, comes
    // into this one.
    koszt_pozycja& b = working();
    b = koszt_pozycja{};
    b.kolor = clWhite;
    pColor->SetColor(clWhite);
    // passed_key applies to this opening only and is cleared; without one the key is "?".
    b.key = passed_key.empty() ? "?" : passed_key;
    passed_key.clear();

    // A position the warnings hand over as missing is made in the library,
    // wherever the focus was; otherwise the focus decides.
    editing_estimate = pColor->Tag != 1 && tKosztorys->tree_focused();
    TTreeNode* node = selected_node();
    // In the library a position is always edited. In the estimate a position is edited only when
    // the selected node is one; otherwise the element is.
    editing_position = !editing_estimate || (shown_estimate() && is_position(node));
    // The key can be edited only in the library and the quantity only in the estimate; grey marks
    // the cell that cannot be edited.
    sag_Position->set_cell_editable(1, row_key, !editing_estimate);
    set_colour(sag_Position, 1, row_key, editing_estimate ? clGray : clBlack);
    sag_Position->set_cell_editable(1, row_quantity, editing_estimate);
    set_colour(sag_Position, 1, row_quantity, editing_estimate ? clBlack : clGray);
    for (int row : {row_catalogue, row_vat_rate, row_vat}) sag_Position->set_cell_editable(1, row, false);
    // The flag makes store_library_position ask before overwriting an existing section and reload
    // the whole library after saving.
    costing().new_library_key = pColor->Tag == 1;
    p_Percentage->SetVisible(editing_estimate);
    ts_Other->SetTabVisible(!editing_estimate);

    if (editing_estimate) {
        // The selected position is copied into the working record, so edits reach the estimate
        // only through b_OKClick.
        if (const koszt_pozycja* p = editing_position ? selected_position() : nullptr) {
            b = *p;
        } else if (const koszt_element* e = selected_element(); e && !editing_position) {
            b.opis = e->opis;
            b.ilosc = e->ilosc;
            b.spec = e->spec;
        }
    } else if (!costing().new_library_key) {
        read_library_position();
    }
    // overlay offers the working record only while showing_ is set, and it is set before the
    // recalculation in PozRefresh.
    showing_ = true;
    PageControl1->SetActivePage(ts_Main);
    PozRefresh();
}

void TtKosztorysPoz::read_library_position() {
    kosztorysy& c = cost_data();
    koszt_pozycja& b = working();
    // Without a selected library entry, or with a keyless one, the blank record stays.
    const koszt_pozycja* entry = tKosztorys->library_position(tKosztorys->lb_knrs->ItemIndex());
    if (!entry || entry->key.empty()) return;
    const std::string key = entry->key;
    b = koszt_czytaj_poz_from_ini(c.library_file, key, b);
    b.key = key;
    pColor->SetColor(b.kolor);
    // Library positions are shown with quantity 0.
    b.ilosc = 0;
    const IniFile ini(c.library_file);
    if (ini.SectionExists(key)) {
        // Resources are rebuilt from keys "1", "2", ...; reading stops at the first number that
        // has no key, which is why store_library_position writes them from 1 without gaps and
        // deletes higher numbers.
        b.resources.clear();
        for (int i = 1; ini.ValueExists(key, IntToStr(i)); ++i) {
            const std::string value = ini.ReadString(key, IntToStr(i), "");
            // An empty value is skipped, but the numbering goes on past it.
            if (value.empty()) continue;
            const std::vector<std::string> fields = fields_of(value);
            // A value with an empty kind field is read as 'm'.
            const char kind = fields[0].empty() ? 'm' : fields[0][0];
            std::string index = fields.size() > 2 ? fields[2] : std::string();
            // For 'm' the last three digits are the unit (see resource_value): "57040" gives "57";
            // an index of three digits or fewer gives an empty id, which converts to 0.
            if (kind == 'm') index = index.size() > 3 ? index.substr(0, index.size() - 3) : std::string();
            koszt_material r;
            koszt_wyszukaj_rms(kind, static_cast<uint32_t>(StrToInt64Def(index, 0)), r);
            // The norm from the library key replaces whatever the lookup gave; read_norm throws on
            // text that is neither a number nor a formula.
            read_norm(fields.size() > 1 ? fields[1] : std::string(), r);
            b.resources.push_back(std::move(r));
        }
    }
    // A duplicate takes the first free numbered suffix: for key "A" with sections A1 and A2 it
    // becomes "A3", and it counts as a new key.
    if (costing().duplicate_request) {
        int n = 1;
        while (ini.SectionExists(key + IntToStr(n))) ++n;
        b.key = key + IntToStr(n);
        costing().new_library_key = true;
    }
}

// --- showing the working record ------------------------------------------------------------------------

int TtKosztorysPoz::vat_rate() const {
    // An element's own rate applies when editing in the estimate, or when a position node is
    // selected; otherwise the global rate does.
    if (const koszt_element* e = selected_element(); e && (editing_estimate || is_position(selected_node())))
        return e->params.vat;
    return cost_data().params.vat;
}

bool TtKosztorysPoz::overlay(editor_overlay& out) {
    // No overlay once the dialog is cancelled or closed (FormClose clears showing_), in library
    // mode, or without a shown estimate.
    if (!showing_ || !editing_estimate || ModalResult() == mrCancel || !shown_estimate()) return false;
    TTreeNode* node = selected_node();
    if (!node) return false;
    // A position overlay needs the selected position to exist still; an element overlay is refused
    // once the selection has moved to a position. A position of -1 marks an element.
    if (editing_position) {
        if (!selected_position()) return false;
        out.element = node->Parent()->Index();
        out.position = node->Index();
    } else {
        if (is_position(node)) return false;
        out.element = node->Index();
        out.position = -1;
    }
    // The caller prices this record in the item's place instead of the stored one.
    out.buffer = &working();
    return true;
}

void TtKosztorysPoz::PozRefresh() {
    kosztorysy& c = cost_data();
    const bool position = editing_position;
    ts_Details->SetTabVisible(position);
    for (TEdit* box : {e_KnrName, e_KnrNr, e_KnrTab, e_KnrCol, e_KnrRow}) box->SetVisible(position);
    l_PercentElementValue->SetVisible(position);
    g_e->SetVisible(position);
    // The recalculation runs before any amount of the record is read below.
    tKosztorys->przelicz();
    koszt_pozycja& b = working();
    const kosztorys* k = shown_estimate();
    TStringAlignGrid* g = sag_Position;
    int gauge = 0;
    if (position) {
        e_KnrName->SetText(b.kat_nazwa);
        e_KnrNr->SetText(b.kat_nr);
        e_KnrTab->SetText(IntToStr(b.kat_tab));
        e_KnrCol->SetText(IntToStr(b.kat_kol));
        e_KnrRow->SetText(IntToStr(b.kat_wer));
        std::string knr;
        koszt_zwroc_knr(b, knr);
        g->SetCell(1, row_catalogue, knr);
        // In the estimate the key cell shows the library name found by library_name and cannot be
        // edited; in the library it shows the record's own key.
        g->SetCell(1, row_key, editing_estimate ? library_name(b) : b.key);
        g->SetCell(1, row_description, b.opis);
        g->SetCell(1, row_quantity, Format("%.2f", {b.ilosc}));
        g->SetCell(1, row_unit, koszt_unit_shown(b.kat_jedn));
        g->SetCell(1, row_spec, b.spec);
        g->SetCell(1, row_net, money(b.values.netto));
        g->SetCell(1, row_vat_rate, Format("%d", {vat_rate()}));
        g->SetCell(1, row_vat, money(b.values.brutto - b.values.netto));
        g->SetCell(1, row_gross, money(b.values.brutto));
        // Net and gross can be typed only in calculation mode 0; there navy marks an amount fixed
        // by wart_netto and black a computed one.
        const bool simple = c.CalculationMode == 0;
        g->set_cell_editable(1, row_net, simple);
        g->set_cell_editable(1, row_gross, simple);
        const TColor amount = !simple ? clGray : b.values.wart_netto != 0 ? clNavy : clBlack;
        set_colour(g, 1, row_net, amount);
        set_colour(g, 1, row_gross, amount);
        // Surcharges are kept as hundredths: 1250 shows as 12.5; surcharge_change does the
        // reverse.
        e_rp->SetText(Format("%f", {b.pomR / 100.0}));
        e_mp->SetText(Format("%f", {b.pomM / 100.0}));
        e_sp->SetText(Format("%f", {b.pomS / 100.0}));
        e_ExtraParameterDescription->SetText(b.par1);
        MatRefresh();
        // The shares of the estimate and of the element are shown only when editing in the
        // estimate.
        if (editing_estimate && k) {
            l_PercentCalcValue->SetCaption(percent(b.values.netto, k->totals.netto, gauge));
            g_c->SetPosition(gauge);
            const koszt_element* e = selected_element();
            l_PercentElementValue->SetCaption(percent(b.values.netto, e ? e->values.netto : 0, gauge));
            g_e->SetPosition(gauge);
        }
        // Returning here keeps the element layout below from overwriting the position's cells.
        return;
    }
    // An element has no catalogue reference or unit; its amounts come from the element itself, not
    // from the working record, and cannot be typed.
    g->SetCell(1, row_catalogue, " - ");
    g->SetCell(1, row_unit, " - ");
    g->SetCell(1, row_description, b.opis);
    g->SetCell(1, row_quantity, Format("%.2f", {b.ilosc}));
    g->SetCell(1, row_spec, b.spec);
    g->set_cell_editable(1, row_net, false);
    g->set_cell_editable(1, row_gross, false);
    if (const koszt_element* e = selected_element(); e && k) {
        g->SetCell(1, row_net, money(e->values.netto));
        g->SetCell(1, row_vat_rate, Format("%d", {static_cast<int>(e->params.vat)}));
        g->SetCell(1, row_vat, money(e->values.vat));
        g->SetCell(1, row_gross, money(e->values.brutto));
        l_PercentCalcValue->SetCaption(percent(e->values.netto, k->totals.netto, gauge));
        g_c->SetPosition(gauge);
    }
}

void TtKosztorysPoz::MatRefresh() {
    const kosztorysy& c = cost_data();
    const koszt_pozycja& b = working();
    TStringAlignGrid* g = sag_Details;
    g->BeginUpdate();
    // One header row plus one row per resource, and at least one data row, which is cleared so an
    // empty list shows a blank row.
    g->SetRowCount(std::max<int>(static_cast<int>(b.resources.size()), 1) + 1);
    for (int col = 0; col < g->ColCount(); ++col) g->SetCell(col, 1, "");
    g->reset_cell_fonts();
    for (std::size_t i = 0; i < b.resources.size(); ++i) {
        const koszt_material& r = b.resources[i];
        const int row = static_cast<int>(i) + 1;
        // limit is norm times quantity. The value is price in hundredths / 100 × norm × quantity:
        // price 2500, norm 0.5 and quantity 4 give 50.00 for 'r'. 'm' and 's' are scaled by CorM
        // and CorS; any other kind shows no value.
        const double limit = r.norm * b.ilosc;
        std::string value;
        const double amount = static_cast<double>(r.price) / 100 * r.norm * b.ilosc;
        if (r.kind == 'r') value = Format("%.2f", {amount});
        if (r.kind == 'm') value = Format("%.2f", {amount * c.CorM});
        if (r.kind == 's') value = Format("%.2f", {amount * c.CorS});
        g->SetRow(row, {std::string(1, r.kind), IntToStr(r.id), r.name, koszt_unit_shown(r.unit),
                        r.norm_text.empty() ? Format("%.5f", {r.norm}) : r.norm_text, Format("%.4f", {limit}), value});
        // Black for a numeric norm, blue for a formula, red for a zero norm without a formula.
        const TColor colour = r.norm != 0 ? clBlack : !r.norm_text.empty() ? clBlue : clRed;
        for (int col = 0; col < g->ColCount(); ++col) set_colour(g, col, row, colour);
    }
    g->EndUpdate();
    // Focus moves to the grid only while the details tab is the one shown.
    if (Visible() && PageControl1->ActivePage() == ts_Details && g->CanFocus()) g->SetFocus();
}

// --- editing -------------------------------------------------------------------------------------

void TtKosztorysPoz::sag_DetailsAfterEdit(TObject* Sender, int, int ARow) {
    koszt_pozycja& b = working();
    TStringAlignGrid* g = sag_Position;
    // Both grids route here. An edit in the details grid gets row -1, so the net and gross
    // handling is skipped, but all fields are still read again.
    const int row = Sender == sag_Position ? ARow : -1;
    // Empty quantity and net cells become "0" so the conversions below get a number.
    if (g->Cells(1, row_quantity).empty()) g->SetCell(1, row_quantity, "0");
    if (g->Cells(1, row_net).empty()) g->SetCell(1, row_net, "0");
    // Compared before b.key is overwritten on the next line; only an edit of the key row that
    // changes it marks a new key.
    if (row == row_key) costing().new_library_key = g->Cells(1, row_key) != b.key;
    b.key = g->Cells(1, row_key);
    b.opis = g->Cells(1, row_description);
    const double quantity_before = b.ilosc;
    const uint16_t unit_before = b.kat_jedn;
    b.ilosc = StrToFloat(fix_decimal_separator(g->Cells(1, row_quantity)));
    // Only a position has a unit to read.
    if (editing_position) b.kat_jedn = koszt_txt2jedn(g->Cells(1, row_unit));
    // What the quantity was made up of no longer holds for another one.
    if (b.ilosc != quantity_before || b.kat_jedn != unit_before) b.measure.clear();
    b.spec = g->Cells(1, row_spec);

    const int vat = vat_rate();
    // A typed net or gross fixes the value only for a position; a typed figure that equals the
    // shown one and is not zero changes nothing here.
    if (editing_position && (row == row_net || row == row_gross)) {
        double typed = 0;
        const bool number = TryStrToFloat(fix_decimal_separator(g->Cells(1, row)), typed);
        const int64_t shown = row == row_net ? b.values.netto : b.values.brutto;
        const int64_t hundredths = number ? round_amount(static_cast<long double>(typed) * 100) : 0;
        if (!number || hundredths != shown || typed == 0) {
            // Typing 0 clears the cell and falls through to dropping the fixed value.
            if (number && typed == 0) g->SetCell(1, row, "");
            if (number && typed != 0) {
                // A gross figure is turned into net: gross 12300 at VAT 23 gives 12300 / 1.23 =
                // 10000.
                b.values.wart_netto = row == row_net
                                          ? hundredths
                                          : round_amount(static_cast<long double>(hundredths) / (vat / 100.0L + 1));
                // The unit price is kept to the grosz: a value that is not
                // the quantity times such a price becomes the nearest one.
                const int64_t unit = fixed_unit_price(b.values.wart_netto, b.ilosc);
                const int64_t net = fixed_net(b.values.wart_netto, b.ilosc);
                // What the fixed unit price reproduces, as net or as gross depending on the typed
                // row, is compared with what was typed; the user is told only when they differ.
                const int64_t kept = row == row_net ? net : net + tax_of(net, vat);
                if (kept != hundredths)
                    MessageBox(Format(msg("msg_CalcFixedValueRounded",
                                          "Wpisanej wartości %s zł nie da się zachować dokładnie: cena jednostkowa "_cp
                                          "jest w pełnych groszach. Przyjęto cenę jednostkową %s zł, wartość netto "_cp
                                          "%s x %s = %s zł."_cp),
                                      {money(hundredths), money(unit), Format("%.2f", {b.ilosc}), money(unit),
                                       money(net)}),
                               MB_OK | MB_ICONINFORMATION);
            } else {
                // No fixed price: the computed amounts come back (the
                // calculation prices the working record in the item's
                // place; the estimate takes it at OK).
                b.values.wart_netto = 0;
                tKosztorys->przelicz();
            }
        }
    }
    // A fixed value decides net, VAT and gross, over whatever the calculation gave.
    if (b.values.wart_netto != 0) {
        b.values.netto = fixed_net(b.values.wart_netto, b.ilosc);
        b.values.vat = tax_of(b.values.netto, vat);
        b.values.brutto = b.values.netto + b.values.vat;
    }
    // Norms and names are read back from the details grid's columns 4 and 2; resources past the
    // grid's last row keep theirs. A norm that is not a number makes read_norm throw.
    for (std::size_t i = 0; i < b.resources.size(); ++i) {
        const int grid_row = static_cast<int>(i) + 1;
        if (grid_row >= sag_Details->RowCount()) break;
        koszt_material& r = b.resources[i];
        read_norm(sag_Details->Cells(4, grid_row), r);
        set_colour(sag_Details, 4, grid_row, r.norm != 0 ? clBlack : clRed);
        r.name = sag_Details->Cells(2, grid_row);
    }
    PozRefresh();
}

void TtKosztorysPoz::sag_PositionKeyPress(TObject* Sender, char& Key) {
    const int row = sag_Position->Row();
    // Only the numeric rows filter keys; the text rows take any key.
    if (row == row_quantity || row == row_net || row == row_gross) decimal_key_filter(Sender, Key);
}

// --- resources -----------------------------------------------------------------------------------

void TtKosztorysPoz::MatInsert(const koszt_material& resource, bool insert) {
    std::vector<koszt_material>& list = working().resources;
    if (insert) {
        // The resource comes with the norm it carries (one typed in the new
        // resource's dialog; a catalogue entry's is 0).
        list.push_back(resource);
    } else {
        // Grid row 1 is resource 0, because row 0 is the header; a selection outside the list
        // replaces nothing.
        const int row = sag_Details->Row() - 1;
        if (row < 0 || static_cast<std::size_t>(row) >= list.size()) return;
        koszt_material& old = list[static_cast<std::size_t>(row)];
        koszt_material r = resource;
        // A replacing resource keeps the old one's norm or formula.
        r.norm = old.norm;
        r.norm_text = old.norm_text;
        // Units are converted only when both codes lie in 20..190 and differ. Within one family
        // the norm is multiplied by 10^(from − to) on a yes: from 43 to 40 (exponents 3 and 0) a
        // norm of 0.2 becomes 200. Across families the user is only warned.
        const bool both = old.unit >= 20 && old.unit <= 190 && r.unit >= 20 && r.unit <= 190;
        if (both && old.unit != r.unit) {
            const unit_family from = family_of(old.unit);
            const unit_family to = family_of(r.unit);
            if (from.family == to.family) {
                const std::string question =
                    msg("msg_Recalculate",
                        "Wybrany składnik posiada inną jednostkę niż zastępowany. Przeliczyć nakład?"_cp);
                if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
                    r.norm *= std::pow(10.0, from.exponent - to.exponent);
            } else {
                const std::string warning = msg(
                    "msg_RecalculateInfo",
                    "Wybrany składnik posiada inną jednostkę niż zastępowany. Proszę wykonać ew. korektę nakładu."_cp);
                MessageBox(warning, MB_OK | MB_ICONWARNING);
            }
        }
        old = std::move(r);
    }
    MatRefresh();
}

void TtKosztorysPoz::mat_delete(int32_t index) {
    std::vector<koszt_material>& list = working().resources;
    // An index outside the list is ignored; the caller refreshes the grid.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    list.erase(list.begin() + index);
}

// The catalogue window on its catalogue tab: the resource chosen there comes
// back through MatInsert, appended (insert) or in place of the selected one.
void TtKosztorysPoz::choose_from_catalogue(bool insert) {
    // catalogue_insert tells the catalogue window whether its choice is appended or replaces the
    // selected resource.
    costing().catalogue_insert = insert;
    tMaterials->tc_CatCal->SetTabIndex(0);
    tMaterials->ShowModal();
}

void TtKosztorysPoz::a_ItemInsertExecute(TObject*) { choose_from_catalogue(true); }

void TtKosztorysPoz::a_ItemChangeExecute(TObject*) { choose_from_catalogue(false); }

void TtKosztorysPoz::a_ItemEditExecute(TObject*) {
    const std::vector<koszt_material>& list = working().resources;
    if (list.empty()) return;
    // The grid row is clamped into the list, so a header or past-the-end selection edits the
    // nearest resource.
    const auto row = static_cast<std::size_t>(std::clamp(sag_Details->Row() - 1, 0, static_cast<int>(list.size()) - 1));
    int element = 0, position = 0;
    // Element and position indexes are passed only when editing in the estimate; otherwise they
    // are 0, as is the estimate.
    if (TTreeNode* node = editing_estimate ? selected_node() : nullptr) {
        element = is_position(node) ? node->Parent()->Index() : node->Index();
        position = is_position(node) ? node->Index() : 0;
    }
    const int estimate = editing_estimate ? cost_data().current_estimate : 0;
    tMaterialProp->PrepareToShow(list[row], static_cast<int16_t>(estimate), editing_estimate,
                                 static_cast<int16_t>(position), element);
    tMaterialProp->ShowModal();
}

void TtKosztorysPoz::a_ItemDeleteExecute(TObject*) {
    mat_delete(sag_Details->Row() - 1);
    MatRefresh();
}

void TtKosztorysPoz::sag_DetailsKeyDown(TObject* Sender, Word& Key, TShiftState) {
    // Key is cleared only for the three keys handled here; Delete is left to the cell editor while
    // a cell is being edited.
    if (Key == VK_INSERT) {
        a_ItemInsertExecute(Sender);
    } else if (Key == VK_DELETE && !sag_Details->EditorMode()) {
        a_ItemDeleteExecute(Sender);
    } else if (Key == VK_RETURN) {
        a_ItemEditExecute(Sender);
    } else {
        return;
    }
    Key = 0;
}

void TtKosztorysPoz::sag_DetailsRowMoved(TObject*, int FromIndex, int ToIndex) {
    std::vector<koszt_material>& list = working().resources;
    // Grid rows are one above list indexes: a move from row 3 to row 1 moves resource 2 to index
    // 0. Moves out of range, or to the same place, are ignored.
    const int from = FromIndex - 1;
    const int to = ToIndex - 1;
    const int count = static_cast<int>(list.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    koszt_material moved = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moved));
    MatRefresh();
}

// --- the other boxes -----------------------------------------------------------------------------

void TtKosztorysPoz::e_KnrNameExit(TObject*) {
    koszt_pozycja& b = working();
    // All three numbers are converted before any field is set, so a conversion that throws leaves
    // the record unchanged. The five catalogue boxes share this handler.
    const int table = StrToInt(e_KnrTab->Text());
    const int column = StrToInt(e_KnrCol->Text());
    const int variant = StrToInt(e_KnrRow->Text());
    b.kat_nazwa = e_KnrName->Text();
    b.kat_nr = e_KnrNr->Text();
    b.kat_tab = static_cast<uint16_t>(table);
    b.kat_kol = static_cast<uint8_t>(column);
    b.kat_wer = static_cast<uint8_t>(variant);
    std::string knr;
    koszt_zwroc_knr(b, knr);
    sag_Position->SetCell(1, row_catalogue, knr);
}

void TtKosztorysPoz::surcharge_change(TEdit* box, uint16_t& field) {
    const double value = StrToFloatDef(fix_decimal_separator(box->Text()), 0);
    // Rounded to hundredths and clamped into 0..65535: "12.5" gives 1250, a negative value 0, and
    // text that is no number 0.
    field = static_cast<uint16_t>(std::clamp<long long>(std::llround(value * 100), 0, 65535));
}

void TtKosztorysPoz::e_rpChange(TObject*) { surcharge_change(e_rp, working().pomR); }
void TtKosztorysPoz::e_mpChange(TObject*) { surcharge_change(e_mp, working().pomM); }
void TtKosztorysPoz::e_spChange(TObject*) { surcharge_change(e_sp, working().pomS); }

void TtKosztorysPoz::e_rpExit(TObject* Sender) {
    // Leaving any of the three surcharge boxes recalculates and shows the new amounts.
    tKosztorys->a_CalcRecalcExecute(Sender);
    PozRefresh();
}

void TtKosztorysPoz::e_ExtraParameterDescriptionExit(TObject*) { working().par1 = e_ExtraParameterDescription->Text(); }

void TtKosztorysPoz::pColorClick(TObject*) {
    ColorDialog1->Color = pColor->Color();
    if (!ColorDialog1->Execute()) return;
    pColor->SetColor(ColorDialog1->Color);
    // The panel and the record's kolor are kept alike; store_library_position writes the panel's
    // colour.
    working().kolor = ColorDialog1->Color;
}

// --- OK and Cancel -------------------------------------------------------------------------------

void TtKosztorysPoz::b_OKClick(TObject*) {
    const koszt_pozycja& b = working();
    if (editing_estimate) {
        // The edit marks the estimate when it changed what a save writes.
        estimate_edit edit;
        kosztorys* k = shown_estimate();
        // A position is replaced whole and the estimate recalculated; an element takes only its
        // three edited fields.
        if (koszt_pozycja* p = editing_position ? selected_position() : nullptr) {
            *p = b;
            tKosztorys->a_CalcRecalcExecute(this);
        } else if (koszt_element* e = editing_position ? nullptr : selected_element()) {
            e->opis = b.opis;
            e->ilosc = b.ilosc;
            e->spec = b.spec;
        }
        // The tree is redrawn only when an estimate is shown.
        if (k) tKosztorys->odswiez_drzewo();
        SetModalResult(mrOk);
        return;
    }
    // Cancel to the question keeps the dialog open with its edits.
    if (!b.key.empty() && !store_library_position()) {
        SetModalResult(mrNone);
        return;
    }
    SetModalResult(mrOk);
}

bool TtKosztorysPoz::store_library_position() {
    kosztorysy& c = cost_data();
    const koszt_pozycja& b = working();
    const bool new_key = costing().new_library_key;
    {
        IniFile ini(c.library_file);
        // The question comes only when a new key meets an existing section: No closes without
        // writing, Cancel keeps the dialog open, and Yes overwrites the section.
        if (ini.SectionExists(b.key) && new_key) {
            const int answer = MessageBox(
                Format(msg("msg_ItemExistsQuestion",
                           "Pozycja o nazwie: \"%s\" już istnieje.%sCzy obecną zapisać zamiast istniejącej?"_cp),
                       {b.key, "\r"}),
                MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL) return false;
            if (answer == IDNO) return true;
        }
        const std::string& s = b.key;
        ini.WriteString(s, "opis", b.opis);
        ini.WriteString(s, "spec", b.spec);
        ini.WriteString(s, "par1", b.par1);
        // A knr_nr is written only when the record has one, so an empty one leaves the stored
        // value in place.
        if (!b.knr_nr.empty()) ini.WriteString(s, "knr_nr", b.knr_nr);
        ini.WriteString(s, "kat_nr", b.kat_nr);
        ini.WriteInteger(s, "kat_jedn", b.kat_jedn);
        ini.WriteString(s, "kat_nazwa", b.kat_nazwa);
        ini.WriteInteger(s, "kat_tab", b.kat_tab);
        ini.WriteInteger(s, "kat_kol", b.kat_kol);
        ini.WriteInteger(s, "kat_wer", b.kat_wer);
        ini.WriteString(s, "kolor", ColorToString(pColor->Color()));
        ini.WriteInteger(s, "pomR", b.pomR);
        ini.WriteInteger(s, "pomM", b.pomM);
        ini.WriteInteger(s, "pomS", b.pomS);
        const int count = static_cast<int>(b.resources.size());
        for (int i = 0; i < count; ++i)
            ini.WriteString(s, IntToStr(i + 1), resource_value(b.resources[static_cast<std::size_t>(i)]));
        // Resources removed from the end of the list leave no key behind,
        // or the next read would bring them back.
        for (const std::string& key : ini.ReadSection(s))
            if (all_digits(key) && StrToInt64Def(key, 0) > count) ini.DeleteKey(s, key);
        ini.UpdateFile();
    }
    // A new key means a new section, so the whole library is loaded again; otherwise only the
    // entries of this key are read back in place and the list is redrawn.
    if (new_key) {
        tKosztorys->LoadKnrFile(c.library_file);
    } else {
        std::vector<koszt_pozycja>& library = c.position_library;
        for (koszt_pozycja& entry : library)
            if (entry.key == b.key) {
                entry = koszt_czytaj_poz_from_ini(c.library_file, b.key, koszt_pozycja{});
                entry.key = b.key;
            }
        tKosztorys->RefreshKnrList();
    }
    return true;
}

void TtKosztorysPoz::b_CancelClick(TObject*) { SetModalResult(mrCancel); }

// However the dialog closes, without OK the amounts return to the stored
// ones.
void TtKosztorysPoz::FormClose(TObject*, TCloseAction&) {
    // Clearing showing_ ends the overlay, so the recalculation below prices the stored item again.
    showing_ = false;
    pColor->Tag = 0;
    if (ModalResult() != mrOk) tKosztorys->przelicz();
}

// Both grids share one after-edit handler, the five catalogue boxes share one exit handler, and
// the three surcharge boxes share one exit handler, each with its own change handler.
void TtKosztorysPoz::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    b_Cancel->OnClick = [this](TObject* s) { b_CancelClick(s); };
    for (TStringAlignGrid* g : {sag_Position, sag_Details})
        g->OnAfterEdit = [this](TObject* s, int col, int row) { sag_DetailsAfterEdit(s, col, row); };
    sag_Position->OnKeyPress = [this](TObject* s, char& k) { sag_PositionKeyPress(s, k); };
    sag_Details->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sag_DetailsKeyDown(s, k, sh); };
    sag_Details->OnRowMoved = [this](TObject* s, int from, int to) { sag_DetailsRowMoved(s, from, to); };
    sag_Details->OnDblClick = [this](TObject* s) { a_ItemEditExecute(s); };
    a_ItemInsert->OnExecute = [this](TObject* s) { a_ItemInsertExecute(s); };
    a_ItemEdit->OnExecute = [this](TObject* s) { a_ItemEditExecute(s); };
    a_ItemDelete->OnExecute = [this](TObject* s) { a_ItemDeleteExecute(s); };
    a_ItemChange->OnExecute = [this](TObject* s) { a_ItemChangeExecute(s); };
    for (TEdit* box : {e_KnrName, e_KnrNr, e_KnrTab, e_KnrCol, e_KnrRow})
        box->OnExit = [this](TObject* s) { e_KnrNameExit(s); };
    for (TEdit* box : {e_KnrTab, e_KnrCol, e_KnrRow}) box->OnKeyPress = integer_key_filter;
    e_rp->OnChange = [this](TObject* s) { e_rpChange(s); };
    e_mp->OnChange = [this](TObject* s) { e_mpChange(s); };
    e_sp->OnChange = [this](TObject* s) { e_spChange(s); };
    for (TEdit* box : {e_rp, e_mp, e_sp}) {
        box->OnKeyPress = decimal_key_filter;
        box->OnExit = [this](TObject* s) { e_rpExit(s); };
    }
    e_ExtraParameterDescription->OnExit = [this](TObject* s) { e_ExtraParameterDescriptionExit(s); };
    pColor->OnClick = [this](TObject* s) { pColorClick(s); };
}
