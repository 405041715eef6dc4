// The estimate window's position library list: loading the library file,
// the refill with the search text and the alias filter, the list's drawing,
// keys and hint, the library delete; and the quantity prompt shown before a
// library position is inserted.
#include <algorithm>
#include <cstdlib>

#include "costing/positions.h"
#include "costing/search_keys.h"
#include "files/utils.h"
#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

// An exact, case-sensitive comparison with "alias"; RefreshKnrList instead compares the lowercased
// description.
bool is_alias(const koszt_pozycja& p) { return p.opis == "alias"; }

}  // namespace

void TtKosztorys::LoadKnrFile(const std::string& file) {
    // An empty name or a missing file returns with the list and the library left as they were.
    if (file.empty() || !FileExists(file)) return;
    const TCursor cursor = Screen::Cursor();
    Screen::SetCursor(TCursor::crHourGlass);
    lb_knrs->Items().Clear();
    const IniFile ini(file);
    std::vector<std::string> sections = ini.ReadSections();
    // The sort ignores case, and being stable it keeps the file order of names that differ only in
    // case.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    std::vector<koszt_pozycja>& library = cost_data().position_library;
    library.clear();
    library.reserve(sections.size());
    for (const std::string& section : sections) {
        koszt_pozycja p;
        // A section with an empty name is not read: it keeps the default position and an empty
        // key.
        if (!section.empty()) p = koszt_czytaj_poz_from_ini(ini, section, p);
        p.key = section;
        library.push_back(std::move(p));
    }
    // List rows refer to the library by index, so the rebuilt library needs the list refilled.
    RefreshKnrList();
    Screen::SetCursor(cursor);
}

void TtKosztorys::RefreshKnrList() {
    TStringList& items = lb_knrs->Items();
    lb_knrs->BeginUpdate();
    // Each row's text is "i=", where i is the library index that library_position parses back.
    items.Clear();
    const std::string search = AnsiLowerCase(e_search->Text());
    const std::vector<koszt_pozycja>& library = cost_data().position_library;
    for (std::size_t i = 0; i < library.size(); ++i) {
        const koszt_pozycja& p = library[i];
        // Aliases are left out unless the menu item is checked.
        if (AnsiLowerCase(p.opis) == "alias" && !mi_ShowAliases->Checked()) continue;
        // The search ignores case and matches either the description or the knr text, so a row is
        // dropped only when neither contains it.
        if (!search.empty() && AnsiLowerCase(p.opis).find(search) == std::string::npos) {
            std::string knr;
            koszt_zwroc_knr(p, knr);
            if (AnsiLowerCase(knr).find(search) == std::string::npos) continue;
        }
        items.Add(IntToStr(static_cast<int>(i)) + "=");
    }
    lb_knrs->EndUpdate();
    if (items.Count() > 0) lb_knrs->SetItemIndex(0);
}

koszt_pozycja* TtKosztorys::library_position(int item) {
    const TStringList& items = lb_knrs->Items();
    if (item < 0 || item >= items.Count()) return nullptr;
    const std::string text = items.Strings(item);
    // Text up to '=' that is not a number gives -1, and so a null result.
    const int index = StrToIntDef(text.substr(0, text.find('=')), -1);
    std::vector<koszt_pozycja>& library = cost_data().position_library;
    if (index < 0 || static_cast<std::size_t>(index) >= library.size()) return nullptr;
    return &library[static_cast<std::size_t>(index)];
}

void TtKosztorys::lb_knrsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lb_knrs->Canvas();
    const koszt_pozycja* p = library_position(Index);
    if (!canvas || !p) return;
    const bool selected = (State & odSelected) != 0;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    // The row's background is the position's own colour unless the row is selected.
    canvas->Brush.Color = selected ? clHighlight : p->kolor;
    canvas->Font.Style = is_alias(*p) ? TFontStyles{fsItalic} : TFontStyles{0};
    canvas->FillRect(Rect);
    canvas->Font.Color = selected ? clWhite : clWindowText;
    std::string text;
    if (is_alias(*p)) {
        text = "[Alias] " + p->key;
    } else {
        const std::string index_text = lb_knrs->Items().Strings(Index);
        text = tskojarzone->wypelnij_linie("[@_ko_position_catalog] @_ko_position_description [@_ko_position_unit_txt]",
                                           "txt", 65535, 0, StrToIntDef(index_text.substr(0, index_text.find('=')), 0),
                                           0);
    }
    canvas->TextOut(Rect.Left + 2, Rect.Top, text);
}

void TtKosztorys::lb_knrsMouseMove(TObject*, TShiftState, int, int) {
    // The hint shows the selected row's description, not that of the row under the mouse.
    if (const koszt_pozycja* p = library_position(lb_knrs->ItemIndex())) lb_knrs->SetHint(p->opis);
}

void TtKosztorys::lb_knrsKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key != VK_RETURN) return;
    // Ctrl+Enter edits the library position.
    if (Shift & ssCtrl) a_ItemEditExecute(lb_knrs);
    else lb_knrsDblClick(lb_knrs);
}

void TtKosztorys::e_searchChange(TObject*) { RefreshKnrList(); }

void TtKosztorys::e_searchKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    // Arrow keys move through the list first; Enter reaches the list's handler only when
    // walk_list_by_arrow did not take the key.
    if (!walk_list_by_arrow(*lb_knrs, Key) && Key == VK_RETURN) lb_knrsKeyDown(Sender, Key, Shift);
}

void TtKosztorys::mi_ShowAliasesClick(TObject*) {
    mi_ShowAliases->SetChecked(!mi_ShowAliases->Checked());
    RefreshKnrList();
}

void TtKosztorys::library_delete() {
    const koszt_pozycja* p = library_position(lb_knrs->ItemIndex());
    if (!p) return;
    // The row to reselect is clamped to the last row after deletion: with 5 rows, deleting row 4
    // gives min(4, 3) = 3.
    const int keep = std::min(lb_knrs->ItemIndex(), std::max(lb_knrs->Items().Count() - 2, 0));
    const std::string question =
        Format(msg("msg_ItemDeleteQuestion", "Czy napewno usunąć: %s\"%s\"?"_cp), {"\r", p->opis});
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::string file = cost_data().library_file;
    {
        // The scope closes the file after UpdateFile has written it, before LoadKnrFile reads it
        // again.
        IniFile ini(file);
        ini.EraseSection(p->key);
        ini.UpdateFile();
    }
    LoadKnrFile(file);
    if (lb_knrs->Items().Count() > 0) lb_knrs->SetItemIndex(keep);
}

// --- the quantity prompt -------------------------------------------------------------------------

void TtAdd::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    e_ilosc->OnKeyPress = [](TObject* s, char& key) { decimal_key_filter(s, key); };
    e_par1->OnKeyPress = [](TObject* s, char& key) { decimal_key_filter(s, key); };
}

void TtAdd::FormShow(TObject*) {
    const koszt_pozycja* selected = tKosztorys->library_position(tKosztorys->lb_knrs->ItemIndex());
    koszt_pozycja p;
    // The position is reread from the library file by its key, so the prompt shows the file's
    // current contents; with no selection it shows a default position.
    if (selected) p = koszt_czytaj_poz_from_ini(cost_data().library_file, selected->key, p);
    std::string knr;
    koszt_zwroc_knr(p, knr);
    l_KnrName->SetCaption(knr);
    l_KnrDescription->SetCaption(p.opis);
    l_Quantity->SetCaption(Format("%s [%s]:",
                                  {lang_text("tAdd", "msg_Quantity", "Obmiar"), koszt_unit_shown(p.kat_jedn)}));
    // The parameter label and field are shown only when the position names a parameter.
    const bool parameter = !p.par1.empty();
    l_Parameter->SetCaption(p.par1);
    l_Parameter->SetVisible(parameter);
    e_par1->SetVisible(parameter);
    e_par1->SetText("0");
    e_ilosc->SetText("1");
    // The quantity starts at 1 and is selected, so typing replaces it.
    e_ilosc->SelectAll();
    SetActiveControl(e_ilosc);
}
