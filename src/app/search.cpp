// The search dialog: what it can find (the profiles and their nodes, or the
// open cost estimates while the estimate window shows), the filter by the
// typed text, the keys that walk the results, and the way to the chosen one.
#include <algorithm>
#include <string>

#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "model/cost_state.h"
#include "model/names.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"

namespace {

// What a result line leads to: "i|j=text" with j -2 for estimate i, -1 for
// profile i, else node j of profile i.
struct result_key {
    int index = -1;
    int node = -1;
};

// The key is the text before the first '|' and the first '=', so "3|7=P3 n7" gives profile 3, node
// 7, and the text after '=' may hold any characters; a line with '|' after '=' or without either
// mark fails.
bool parse_key(const std::string& line, result_key& key) {
    const std::size_t eq = line.find('=');
    const std::size_t bar = line.find('|');
    if (eq == std::string::npos || bar == std::string::npos || bar > eq) return false;
    return TryStrToInt(line.substr(0, bar), key.index) && TryStrToInt(line.substr(bar + 1, eq - bar - 1), key.node);
}

// The first letter of a menu caption without its accelerator mark.
std::string caption_letter(const TMenuItem* item) {
    // Removes every '&' and keeps the first character: "&Profile" gives "P", an empty caption
    // gives an empty string.
    if (!item) return {};
    const std::string caption = string_replace_all("&", "", item->Caption());
    return caption.substr(0, std::min<std::size_t>(1, caption.size()));
}

// The caption of estimate tab i without the mark of a modified estimate.
std::string estimate_caption(int i) {
    TTab95Control* tabs = tKosztorys->tab_koss;
    // A tab index out of range gives an empty caption; every " *" in the tab text is removed.
    if (i < 0 || i >= tabs->Tabs.Count()) return {};
    return string_replace_all(" *", "", tabs->Tabs.Strings(i));
}

std::string key_line(int index, int node, const std::string& text) {
    // key_line(3, -1, "Main") gives "3|-1=Main", the form parse_key reads back.
    std::string line = std::to_string(index);
    line += '|';
    line += std::to_string(node);
    line += '=';
    line += text;
    return line;
}

// The lines the result list shows at once.
int lines_shown(const TListBox* list) { return std::max(1, list->Height() / std::max(1, list->ItemHeight)); }

}  // namespace

void TtSearch::connect_handlers() {
    // The edit box and the result list share the key handling: e_SearchKeyDown ends in
    // l_ResultsKeyDown.
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    e_Search->OnChange = [this](TObject* s) { e_SearchChange(s); };
    e_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_SearchKeyDown(s, k, sh); };
    l_Results->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        l_ResultsDrawItem(c, i, r, st);
    };
    l_Results->OnClick = [this](TObject* s) { l_ResultsClick(s); };
    l_Results->OnDblClick = [this](TObject* s) { l_ResultsDblClick(s); };
    l_Results->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { l_ResultsKeyDown(s, k, sh); };
    b_GoTo->OnClick = [this](TObject* s) { b_GoToClick(s); };
}

void TtSearch::make_candidates() {
    candidates_.clear();
    // While the estimate window shows, only estimates are listed; otherwise profiles, and with Tag
    // 0 each profile's nodes after it.
    cost_mode_ = tKosztorys && tKosztorys->Visible();
    const auto add = [this](found_kind kind, int index, int node, const std::string& text) {
        std::string line = key_line(index, node, text);
        // The offset of the text within the line, 5 for "3|-1=Main"; e_SearchChange searches from
        // there so the key digits never match.
        const std::size_t start = line.size() - text.size();
        candidates_.push_back(candidate{kind, index, node, std::move(line), start});
    };
    if (cost_mode_) {
        const auto& estimates = cost_data().estimates;
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            const int index = static_cast<int>(i);
            // An estimate's line is its tab caption and its title's town, so either can be
            // searched for.
            add(found_kind::estimate, index, -2, estimate_caption(index) + " " + estimates[i].title.miejscowosc);
        }
        return;
    }
    const auto& profiles = model().profiles;
    std::size_t count = profiles.size();
    // Tag 0 reserves room for the nodes too; with any other Tag only profiles are added.
    if (Tag == 0)
        for (const odcinek& p : profiles) count += p.nodes.size();
    candidates_.reserve(count);
    std::string name;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const int index = static_cast<int>(i);
        add(found_kind::profile, index, -1, profiles[i].nazwa);
        if (Tag != 0) continue;
        for (std::size_t j = 0; j < profiles[i].nodes.size(); ++j) {
            // tworz_nazwe_wezla fills name for node j of profile i; the same string is reused for
            // each node.
            tworz_nazwe_wezla(static_cast<uint16_t>(i), static_cast<int>(j), name);
            add(found_kind::node, index, static_cast<int>(j), name);
        }
    }
}

void TtSearch::FormShow(TObject*) {
    // Choosing the profile to join onto, the window is titled by the
    // command and its button joins ("Join to profile", "Join").
    if (Tag == 1 && Form1) {
        // Saved only the first time, so later Tag 1 showings keep the dialog's own caption and
        // button text; the else branch restores and clears them.
        if (own_caption_.empty()) {
            own_caption_ = Caption();
            own_button_ = b_GoTo->Caption();
        }
        // Accelerator marks and trailing dots are stripped, and the button takes the command's
        // first word with a new accelerator mark.
        std::string command = Trim(string_replace_all("&", "", Form1->a_ProfileJoin->Caption()));
        while (!command.empty() && command.back() == '.') command.pop_back();
        SetCaption(Trim(command));
        b_GoTo->SetCaption("&" + command.substr(0, command.find(' ')));
    } else if (!own_caption_.empty()) {
        SetCaption(own_caption_);
        b_GoTo->SetCaption(own_button_);
        own_caption_.clear();
        own_button_.clear();
    }
    // Candidates are rebuilt on each showing, since profiles, nodes and estimates can change
    // between showings.
    make_candidates();
    e_SearchChange(e_Search);
    if (e_Search->CanFocus()) {
        e_Search->SetFocus();
        e_Search->SelectAll();
    }
}

void TtSearch::e_SearchChange(TObject*) {
    const std::string& search = e_Search->Text();
    TStringList& items = l_Results->Items();
    l_Results->BeginUpdate();
    items.BeginUpdate();
    l_Results->Clear();
    for (const candidate& c : candidates_) {
        // A non-empty search lists each candidate whose text contains it, case-sensitive; an empty
        // search lists all estimates in cost mode, or only the profiles.
        const bool listed = !search.empty() ? c.line.find(search, c.text) != std::string::npos
                                            : cost_mode_ || c.kind == found_kind::profile;
        if (listed) items.Add(c.line);
    }
    items.EndUpdate();
    l_Results->TopIndex = 0;
    l_Results->EndUpdate();
    const bool any = items.Count() > 0;
    b_GoTo->SetEnabled(any);
    // With no results, select_result(-1) sets no selection and l_ResultsClick returns early on the
    // empty list.
    select_result(any ? 0 : -1);
}

void TtSearch::select_result(int line) {
    const int count = l_Results->Items().Count();
    if (count > 0) l_Results->SetItemIndex(std::clamp(line, 0, count - 1));
    l_ResultsClick(l_Results);
}

void TtSearch::l_ResultsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = l_Results->Canvas();
    if (!canvas || Index < 0 || Index >= l_Results->Items().Count()) return;
    const std::string& line = l_Results->Items()[Index];
    result_key key;
    if (!parse_key(line, key)) return;
    // The bracketed letter comes from the estimate, profile or node menu caption, so a line draws
    // as "[P] Main".
    const TMenuItem* menu = key.node == -2 ? tKosztorys->mi_Calc : key.node == -1 ? Form1->mi_Profile : Form1->mi_Node;
    // The selected line is drawn in white text on a filled dark background, the others in black on
    // white.
    const bool selected = (State & odSelected) != 0;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? TColor(0x800000) : clWhite;
    canvas->FillRect(Rect);
    canvas->Font.Color = selected ? clWhite : clBlack;
    canvas->TextOut(Rect.Left + 3, Rect.Top + 1,
                    Format("[%s] %s", {caption_letter(menu), line.substr(line.find('=') + 1)}));
}

void TtSearch::l_ResultsClick(TObject*) {
    const int line = l_Results->ItemIndex();
    if (l_Results->Items().Count() == 0 || line < 0 || line >= l_Results->Items().Count()) return;
    // The list scrolls as far as it must to show the selected line.
    const int shown = lines_shown(l_Results);
    if (line < l_Results->TopIndex) l_Results->TopIndex = line;
    else if (line >= l_Results->TopIndex + shown) l_Results->TopIndex = line - shown + 1;
    result_key key;
    if (!parse_key(l_Results->Items()[line], key)) return;
    // The status bar shows the estimate's caption or the profile's name; node lines show their
    // profile's name.
    if (key.node == -2) {
        sb->SetSimpleText(estimate_caption(key.index));
    } else if (key.index >= 0 && static_cast<std::size_t>(key.index) < model().profiles.size()) {
        sb->SetSimpleText(model().profiles[static_cast<std::size_t>(key.index)].nazwa);
    }
}

void TtSearch::l_ResultsDblClick(TObject* Sender) {
    if (l_Results->ItemIndex() >= 0) b_GoToClick(Sender);
}

void TtSearch::b_GoToClick(TObject*) {
    const int line = l_Results->ItemIndex();
    result_key key;
    if (line < 0 || line >= l_Results->Items().Count() || !parse_key(l_Results->Items()[line], key)) return;
    if (key.node == -2) {
        TTab95Control* tabs = tKosztorys->tab_koss;
        // Switching tabs by code does not run OnChange, so it is fired here to show the estimate.
        if (key.index >= 0 && key.index < tabs->TabCount()) {
            tabs->SetTabIndex(key.index);
            fire(tabs, tabs->OnChange, tabs);
        }
    } else if (key.index >= 0 && key.index < Form1->tab_profile->TabCount()) {
        Form1->tab_profile->SetTabIndex(key.index);
        if (Tag == 0) {
            Form1->tab_profileChange(nullptr);
            if (key.node >= 0) {
                const model_state& m = model();
                const uint8_t name = m.position_of(column_kind::wez);
                // The node's row is focused in the column of the wez kind when that column is in
                // the table (column_order below 100 and within ColCount), else in column 0.
                const bool in_table = m.column_order[name] < 100 && name < Form1->sg1->ColCount();
                TStringAlignGrid* grid = Form1->sg1;
                // Node j sits at row j + 2, as node rows start at row 2.
                const int row = key.node + 2;
                if (row < grid->RowCount()) grid->FocusCell(in_table ? name : 0, row, true);
            }
        }
    }
    // mrOk is set whenever the line parsed, even if its index no longer had a tab.
    SetModalResult(mrOk);
}

void TtSearch::e_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    const int count = l_Results->Items().Count();
    if (count > 0) {
        // Up and Right step back, Down and Left step forward, wrapping at both ends; with Ctrl
        // they jump to the first or last line.
        const bool back = Key == VK_UP || Key == VK_RIGHT;
        const bool forward = Key == VK_DOWN || Key == VK_LEFT;
        const int current = l_Results->ItemIndex();
        if ((back || forward) && (Shift & ssCtrl)) select_result(back ? 0 : count - 1);
        else if (back) select_result(current <= 0 ? count - 1 : current - 1);
        else if (forward) select_result(current >= count - 1 ? 0 : current + 1);
    }
    // Every key then reaches l_ResultsKeyDown, which handles Return, Home, End and the page keys.
    l_ResultsKeyDown(Sender, Key, Shift);
}

void TtSearch::l_ResultsKeyDown(TObject* Sender, Word& Key, TShiftState) {
    const int count = l_Results->Items().Count();
    switch (Key) {
        case VK_RETURN:
            if (l_Results->ItemIndex() >= 0) b_GoToClick(Sender);
            break;
        case VK_END:
            if (count > 0) select_result(count - 1);
            break;
        case VK_HOME:
            if (count > 0) select_result(0);
            break;
        case VK_NEXT:
        case VK_PRIOR: {
            if (count == 0) break;
            // A page is the rounded number of lines the height holds, minus 1: Height 192 and
            // ItemHeight 16 give 11.
            const int page = std::max(0, static_cast<int>(Round(static_cast<double>(l_Results->Height()) /
                                                                std::max(1, l_Results->ItemHeight))) -
                                             1);
            // The list scrolls no further than its last line at the bottom.
            const int last_top = std::max(0, count - lines_shown(l_Results));
            const int top = Key == VK_NEXT ? l_Results->TopIndex + page : l_Results->TopIndex - page;
            l_Results->TopIndex = std::clamp(top, 0, last_top);
            select_result(l_Results->TopIndex);
            break;
        }
        default: break;
    }
}

void TtSearch::FormKeyDown(TObject*, Word& Key, TShiftState) {
    // Escape closes the dialog from any control, the key reaching the form first.
    if (Key == VK_ESCAPE) Close();
}
