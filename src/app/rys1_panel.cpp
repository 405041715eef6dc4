// The profile panel under the side panel's grid: gb_DataPanel on the data
// page (network type, entered values, pipe reference, parallel pipe, own
// comparison level and horizontal scale, flow direction) and
// gb_PreviewPanel on the preview page (sheet placement and the description
// templates of the drawing). Loading it from the current profile runs none
// of the handlers; every change the user makes is written at once and marks
// the project modified.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "files/utils.h"
#include "forms/opcje.h"
#include "forms/preview.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/named_bytes.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// This is null when current_profile lies past the list; every handler below returns on null.
odcinek* current_profile() {
    model_state& m = model();
    return m.current_profile < m.profiles.size() ? &m.profiles[m.current_profile] : nullptr;
}

// The value lists behind the description lists.
constexpr int node_description_list = 5;
// These are indexes into settings().data_lists, read by wypelnij_listy_opisow and handed to the
// settings dialog.
constexpr int section_description_list = 6;
constexpr int node_with_sump_description_list = 11;
// The page of value lists in the settings dialog's page tree.
constexpr int value_lists_node = 12;

// This entry is appended as each description list's last item. cb_NodeDescriptionChange takes the
// choice of that last item as a request to edit the list.
std::string customise_entry() {
    return lang_text("MostUsedValues", "muv_CustomizeList", "            dostosuj listę..."_cp);
}

// The edit's number: "-" and "" count as 0; any other text that does not
// convert raises the conversion error.
double edit_number(const TEdit* e) {
    const std::string& text = e->Text();
    return text.empty() || text == "-" ? 0.0 : StrToFloat(text);
}

}  // namespace

// Several controls share one handler, which tells them apart by the sender. Both distance groups
// use rg_ManuallyValueClick, and both direction buttons use rb_FlowDirectionLRClick, which reads
// only the left-to-right button.
void TForm1::connect_panel_handlers() {
    rg_ManuallyValue->OnClick = [this](TObject* s) { rg_ManuallyValueClick(s); };
    rg_ManuallyValueDistance->OnClick = [this](TObject* s) { rg_ManuallyValueClick(s); };
    cb_CalculateTerrainFromDepth->OnClick = [this](TObject* s) { cb_CalculateTerrainFromDepthClick(s); };
    rg_PipeOrdinateMode->OnClick = [this](TObject* s) { rg_PipeOrdinateModeClick(s); };
    cb_PipellTerrain->OnClick = [this](TObject* s) { cb_PipellTerrainClick(s); };
    cb_NetworkType->OnChange = [this](TObject* s) { cb_NetworkTypeChange(s); };
    rb_FlowDirectionLR->OnClick = [this](TObject* s) { rb_FlowDirectionLRClick(s); };
    rb_FlowDirectionRL->OnClick = [this](TObject* s) { rb_FlowDirectionLRClick(s); };
    cb_CompareLevel->OnClick = [this](TObject* s) { cb_CompareLevelClick(s); };
    cb_CustomXScale->OnClick = [this](TObject* s) { cb_CustomXScaleClick(s); };
    for (TEdit* e : {e_StartAngle, e_StartX, e_StartY, e_CompareLevel, e_ProfileXScale})
        e->OnChange = [this](TObject* s) { e_CompareLevelChange(s); };
    for (TEdit* e : {e_StartAngle, e_StartX, e_StartY, e_CompareLevel})
        e->OnKeyPress = [this](TObject* s, char& k) { e_CompareLevelKeyPress(s, k); };
    e_ProfileXScale->OnKeyPress = [this](TObject* s, char& k) { e_ProfileXScaleKeyPress(s, k); };
    e_CompareLevel->OnExit = [this](TObject* s) { e_CompareLevelExit(s); };
    e_ProfileXScale->OnExit = [this](TObject* s) { e_ProfileXScaleExit(s); };
    for (TEdit* e : {e_CompareLevel, e_ProfileXScale})
        e->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_CompareLevelKeyDown(s, k, sh); };
    for (TWinControl* c : std::initializer_list<TWinControl*>{e_StartX, e_StartY, e_StartAngle, cb_NodeDescription,
                                                              cb_NodeWithSumpDescription, cb_SectionDescription,
                                                              e_CrossingDescription, e_ProtectingPipeDescription})
        c->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_StartAngleKeyDown(s, k, sh); };
    for (TComboBox* c : {cb_NodeDescription, cb_NodeWithSumpDescription, cb_SectionDescription})
        c->OnChange = [this](TObject* s) { cb_NodeDescriptionChange(s); };
    cb_CrossingDescLikeInEditor->OnClick = [this](TObject* s) { cb_CrossingDescLikeInEditorClick(s); };
    cb_ProtectingPipeDescLikeInEditor->OnClick = [this](TObject* s) { cb_ProtectingPipeDescLikeInEditorClick(s); };
}

// --- loading ---------------------------------------------------------------------

void TForm1::przypisz_wartosci_z_odcinka_do_kontrolek() {
    // show_flow_direction detaches the direction buttons itself, so it runs before the detaching
    // below.
    odcinek* profile = current_profile();
    if (!profile) return;
    odcinek& p = *profile;
    const projekt& project = model().project;
    show_flow_direction(model().current_profile);

    // Nothing loaded here is a change of the user's: the recalculating
    // handlers and the value edits' handler stay detached meanwhile.
    const event_detached level_box(cb_CompareLevel->OnClick);
    const event_detached scale_box(cb_CustomXScale->OnClick);
    const event_detached level(e_CompareLevel->OnChange), scale(e_ProfileXScale->OnChange), x(e_StartX->OnChange),
        y(e_StartY->OnChange), angle(e_StartAngle->OnChange);

    cb_CompareLevel->SetChecked(p.poziom);
    e_CompareLevel->SetEnabled(p.poziom);
    // The own level, else the one the last drawing computed.
    e_CompareLevel->SetText(Format("%f", {p.poziom ? p.poziom_wart : p.datum}));

    cb_CustomXScale->SetChecked(p.pskala);
    e_ProfileXScale->SetEnabled(p.pskala);
    // The general scale comes from cell (1,1) of the settings' drawing grid, the same cell
    // e_ProfileXScaleExit writes to.
    e_ProfileXScale->SetText(p.pskala && p.pskalax != 0 ? Format("%d", {p.pskalax})
                                                        : topcje->sag_DrawingProperties->Cells(1, 1));

    {
        // These four handlers are attached again at the end of the block, before the terrain box
        // is enabled.
        const event_detached parallel(cb_PipellTerrain->OnClick);
        const event_detached reference(rg_PipeOrdinateMode->OnClick);
        const event_detached kept(rg_ManuallyValue->OnClick);
        const event_detached distance(rg_ManuallyValueDistance->OnClick);
        cb_PipellTerrain->SetChecked(p.rownol);
        rg_PipeOrdinateMode->SetItemIndex(p.rzedna);
        // The value group is disabled while the parallel box is checked, the same rule
        // cb_PipellTerrainClick keeps.
        rg_ManuallyValue->SetEnabled(!cb_PipellTerrain->Checked());
        rg_ManuallyValue->SetItemIndex(p.stala);
        rg_ManuallyValueDistance->SetItemIndex(p.stala_odleglosci);
    }
    // The terrain-from-depth box is usable only with the value group's item 1, as in
    // rg_ManuallyValueClick.
    cb_CalculateTerrainFromDepth->SetEnabled(rg_ManuallyValue->ItemIndex() == 1);

    // A profile with no network type is given 'i' here, so loading writes to the model in this one
    // case.
    if (p.networktype == 0) p.networktype = 'i';
    cb_NetworkType->SetItemIndex(getflowindex(p.networktype));

    // The start edits show what the preview's sheet places: the project's
    // profile-sheet or cross-section-sheet origin, or the profile's own
    // start on the scheme; before any sheet they are left as they are.
    switch (preview_sheet_mode) {
        case 1:
            e_StartX->SetText(Format("%g", {project.sheet_origins[0]}));
            e_StartY->SetText(Format("%g", {project.sheet_origins[1]}));
            break;
        case 2:
            e_StartX->SetText(Format("%g", {p.startX}));
            e_StartY->SetText(Format("%g", {p.startY}));
            break;
        case 3:
            e_StartX->SetText(Format("%g", {project.sheet_origins[2]}));
            e_StartY->SetText(Format("%g", {project.sheet_origins[3]}));
            break;
        default: break;
    }
    // The angle is shown only in sheet mode 2; every other mode shows "0".
    e_StartAngle->SetText(preview_sheet_mode == 2 ? Format("%g", {p.startAngle}) : std::string("0"));
}

void TForm1::show_flow_direction(uint16_t profile) {
    const model_state& m = model();
    // Profiles other than the current one are ignored. Both buttons are detached, so setting them
    // does not run rb_FlowDirectionLRClick.
    if (profile != m.current_profile || profile >= m.profiles.size()) return;
    const bool right = m.profiles[profile].pl2r_wart;
    const event_detached lr(rb_FlowDirectionLR->OnClick);
    const event_detached rl(rb_FlowDirectionRL->OnClick);
    rb_FlowDirectionLR->SetChecked(right);
    rb_FlowDirectionRL->SetChecked(!right);
}

// --- the data group: calculation choices ---------------------------------------------

void TForm1::rg_ManuallyValueClick(TObject* Sender) {
    project_edit changing;
    model_state& m = model();
    cb_CalculateTerrainFromDepth->SetEnabled(rg_ManuallyValue->ItemIndex() == 1);
    if (m.current_profile >= m.profiles.size()) return;
    przelicz(m.current_profile, true, all_columns);
    koloruj_kolumny();
    odcinek& p = m.profiles[m.current_profile];
    // An ItemIndex of -1, no item chosen, is stored as 0. The distance choice is stored only when
    // its own group sent the click.
    p.stala = static_cast<uint8_t>(std::max(rg_ManuallyValue->ItemIndex(), 0));
    if (Sender == rg_ManuallyValueDistance)
        p.stala_odleglosci = static_cast<uint8_t>(std::max(rg_ManuallyValueDistance->ItemIndex(), 0));
}

void TForm1::cb_CalculateTerrainFromDepthClick(TObject*) {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    // Nothing is stored here; the profile is only recalculated and its columns recoloured.
    przelicz(m.current_profile, true, all_columns);
    koloruj_kolumny();
}

void TForm1::rg_PipeOrdinateModeClick(TObject*) {
    project_edit changing;
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    przelicz(m.current_profile, true, all_columns);
    uint8_t& reference = m.profiles[m.current_profile].rzedna;
    // An ItemIndex of -1 is stored as 0.
    reference = static_cast<uint8_t>(std::max(rg_PipeOrdinateMode->ItemIndex(), 0));
}

void TForm1::cb_PipellTerrainClick(TObject* Sender) {
    project_edit changing;
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    odcinek& p = m.profiles[m.current_profile];
    if (cb_PipellTerrain->Checked()) {
        bool go_on = true;
        // Only a click asks: code that checks the box passes no sender.
        if (Sender) {
            const std::string q =
                format_language_text(msg("msg_PipeParallelTerrainQuestion",
                                         "Obecne wartości spadku oraz zagłębienia zostaną utracone.%sKontynuować?"_cp),
                                     {"\r"});
            go_on = MessageBox(q, MB_YESNO | MB_ICONQUESTION) == IDYES;
            if (!go_on) {
                // The box is unchecked with its handler detached, so this handler does not run
                // again. The lines after the block then read false and store rownol as false.
                const event_detached detached(cb_PipellTerrain->OnClick);
                cb_PipellTerrain->SetChecked(false);
            }
        }
        if (go_on) {
            p.rownol = true;
            rg_ManuallyValue->SetItemIndex(1);
            if (Visible() && PageControl1->ActivePage() == ts_Data && sg1->CanFocus()) sg1->SetFocus();
        }
    }
    // When the box is unchecked, the block above is skipped and the value group is enabled again.
    rg_ManuallyValue->SetEnabled(!cb_PipellTerrain->Checked());
    p.rownol = cb_PipellTerrain->Checked();
    koloruj_kolumny();
    przelicz(m.current_profile, true, all_columns);
}

// --- the data group: network type and flow direction -----------------------------

void TForm1::flows_again() {
    // A change of network type or of flow direction recomputes the flows, then refreshes the
    // current profile's data.
    przelicz_przeplywy();
    odswiez_dane(model().current_profile, true);
}

void TForm1::cb_NetworkTypeChange(TObject*) {
    project_edit changing;
    odcinek* p = current_profile();
    if (!p) return;
    const int item = cb_NetworkType->ItemIndex();
    // An index outside 0..5, including -1 for no item, gives 'i'.
    const char letter = item >= 0 && item <= 5 ? network_letters[item] : 'i';
    p->networktype = letter;
    flows_again();
}

void TForm1::rb_FlowDirectionLRClick(TObject*) {
    project_edit changing;
    odcinek* p = current_profile();
    if (!p) return;
    const bool right = rb_FlowDirectionLR->Checked();
    p->pl2r_wart = right;
    flows_again();
}

// --- the data group: own level and scale ------------------------------------------

void TForm1::cb_CompareLevelClick(TObject*) {
    project_edit changing;
    e_CompareLevel->SetEnabled(cb_CompareLevel->Checked());
    odcinek* p = current_profile();
    if (!p) return;
    // Unchecking keeps the stored level value, so checking again starts from what the edit then
    // shows.
    p->poziom = cb_CompareLevel->Checked();
    // The level shown becomes the profile's own.
    if (p->poziom) p->poziom_wart = edit_number(e_CompareLevel);
}

void TForm1::cb_CustomXScaleClick(TObject*) {
    project_edit changing;
    e_ProfileXScale->SetEnabled(cb_CustomXScale->Checked());
    odcinek* p = current_profile();
    if (!p) return;
    p->pskala = cb_CustomXScale->Checked();
    // The edit shows the profile's own scale, or the general one.
    przypisz_wartosci_z_odcinka_do_kontrolek();
}

void TForm1::e_CompareLevelChange(TObject* Sender) {
    project_edit changing;
    // Five edits share this handler, and the sender decides the field written. Text that does not
    // convert throws from edit_number, and nothing is stored.
    auto* edit = as<TEdit>(Sender);
    odcinek* p = current_profile();
    if (!edit || !p) return;
    const double value = edit_number(edit);
    if (edit == e_CompareLevel) {
        p->poziom_wart = value;
    } else if (edit == e_ProfileXScale) {
        // The scale is stored only while the profile has a scale of its own. It is rounded, then
        // clamped to the int32_t range; for example, 1e12 becomes 2147483647.
        if (p->pskala)
            p->pskalax = static_cast<int32_t>(std::clamp<int64_t>(Round(value), std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max()));
    } else {
        // The start edits set what the preview's sheet places.
        std::array<double, 4>& origins = model().project.sheet_origins;
        const bool is_x = edit == e_StartX, is_y = edit == e_StartY;
        // Modes 1 and 3 write the project's sheet origins. Any other mode, 0 included, writes the
        // profile's start, and the angle is written only in mode 2.
        switch (preview_sheet_mode) {
            case 1:
                if (is_x) origins[0] = value;
                if (is_y) origins[1] = value;
                break;
            case 3:
                if (is_x) origins[2] = value;
                if (is_y) origins[3] = value;
                break;
            default:
                if (is_x) p->startX = value;
                if (is_y) p->startY = value;
                if (edit == e_StartAngle && preview_sheet_mode == 2) p->startAngle = value;
                break;
        }
    }
}

void TForm1::e_CompareLevelExit(TObject*) {
    project_edit changing;
    model_state& m = model();
    // The question is asked only when there is another profile to copy to.
    if (m.profiles.size() <= 1 || m.current_profile >= m.profiles.size()) return;
    const std::string q = msg("msg_WriteCompareLevelToAllProfiles",
                              "Czy przypisać tą wartość poziomu porównawczego do pozostałych profili?"_cp);
    if (MessageBox(q, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const odcinek& current = m.profiles[m.current_profile];
    // Both the flag and the value are copied, so a profile without its own level receives the
    // current profile's choice too.
    for (odcinek& p : m.profiles) {
        if (&p == &current) continue;
        p.poziom = current.poziom;
        p.poziom_wart = current.poziom_wart;
    }
}

void TForm1::e_ProfileXScaleExit(TObject*) {
    project_edit changing;
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    const int32_t own = m.profiles[m.current_profile].pskalax;
    // A profile without a scale of its own leaves the general scale as it is.
    auto to_general = [own] {
        if (own == 0) return;
        TStringAlignGrid* scales = topcje->sag_DrawingProperties;
        scales->SetCell(1, 1, IntToStr(own));
    };
    // With one profile there is no question: the own scale becomes the general one and fit-to-page
    // is turned off.
    if (m.profiles.size() == 1) {
        to_general();
        topcje->cb_Fit2Page->SetChecked(false);
        cb_CustomXScale->SetChecked(false);
    } else {
        const std::string q =
            msg("msg_WriteXScaleToAllProfiles", "Czy przypisać tą wartość skali X do pozostałych profili?"_cp);
        if (MessageBox(q, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            to_general();
            cb_CustomXScale->SetChecked(false);
            // Every profile, the current one included, loses its own scale, so all of them follow
            // the general scale.
            for (odcinek& p : m.profiles) {
                p.pskala = false;
            }
        }
    }
    // The current profile is refreshed on every path, a No answer included.
    odswiez_dane(m.current_profile, true);
}

// --- keys ---------------------------------------------------------------------------------

void TForm1::e_CompareLevelKeyPress(TObject* Sender, char& key) { decimal_key_filter(Sender, key); }

void TForm1::e_ProfileXScaleKeyPress(TObject* Sender, char& key) {
    // A scale is a whole positive denominator.
    if (key == '-') {
        key = 0;
        services().beep();
        return;
    }
    integer_key_filter(Sender, key);
}

void TForm1::e_CompareLevelKeyDown(TObject*, Word& key, TShiftState) {
    if (key != VK_RETURN || !sg1->CanFocus()) return;
    sg1->SetFocus();
    // Leaving the scale may switch its own edit off, and the window then
    // hands the focus on to the next control: the table takes it again.
    if (!sg1->Focused() && sg1->CanFocus()) sg1->SetFocus();
}

void TForm1::e_StartAngleKeyDown(TObject*, Word& key, TShiftState) {
    // Enter changes no value here; it only redraws the preview.
    if (key == VK_RETURN) przerysuj_podglad();
}

// --- the preview group ------------------------------------------------------------------

void TForm1::przerysuj_podglad() {
    // The preview is redrawn only when the preview page is active on the visible form or the
    // preview window is shown.
    const bool shown = (Visible() && PageControl1->ActivePage() == ts_DrawingPreview) ||
                       (tPreview && tPreview->Visible());
    if (!shown) return;
    // The click of the first pressed button is run again. With none pressed, nothing is drawn.
    for (TToolButton* b : {tb_PreviewProfile, tb_PreviewScheme, tb_PreviewCrossSection, tb_PreviewSump})
        if (b->Down()) {
            tb_PreviewProfileClick(b);
            return;
        }
}

void TForm1::cb_CrossingDescLikeInEditorClick(TObject*) {
    project_edit changing;
    // The text edit is disabled while the box makes the description follow the editor.
    e_CrossingDescription->SetEnabled(!cb_CrossingDescLikeInEditor->Checked());
    przerysuj_podglad();
}

void TForm1::cb_ProtectingPipeDescLikeInEditorClick(TObject*) {
    project_edit changing;
    e_ProtectingPipeDescription->SetEnabled(!cb_ProtectingPipeDescLikeInEditor->Checked());
    przerysuj_podglad();
}

void TForm1::wypelnij_listy_opisow(bool first_values) {
    const std::string customise = customise_entry();
    const struct {
        TComboBox* combo;
        int list;
    } lists[] = {{cb_NodeDescription, node_description_list},
                 {cb_NodeWithSumpDescription, node_with_sump_description_list},
                 {cb_SectionDescription, section_description_list}};
    for (const auto& [combo, list] : lists) {
        // For example, a list ending in its separator after "a" and "b" gives a, b and an empty
        // value. The empty value is dropped, and the customise entry makes three items.
        std::vector<std::string> items = split_items(settings().data_lists[static_cast<std::size_t>(list)]);
        // A list ended by its separator has no empty last value.
        if (!items.empty() && items.back().empty()) items.pop_back();
        const std::string text = combo->Text();
        TStringList& shown = combo->Items();
        shown.Clear();
        for (const std::string& item : items) shown.Add(item);
        shown.Add(customise);
        // The text stays, an empty one too (a pattern the user cleared
        // describes nothing); a new project takes the first value (never
        // the customise entry).
        combo->SetText(first_values ? std::string() : text);
        // The test is Count > 1 because the customise entry is always present. A list with no real
        // value is left with empty text.
        if (first_values && shown.Count() > 1) combo->SetItemIndex(0);
    }
}

void TForm1::cb_NodeDescriptionChange(TObject* Sender) {
    project_edit changing;
    auto* combo = as<TComboBox>(Sender);
    if (!combo) return;
    const int count = combo->Items().Count();
    // Only the choice of the last item, the customise entry, does anything here.
    if (count == 0 || combo->ItemIndex() != count - 1) return;
    const int list = combo == cb_NodeWithSumpDescription ? node_with_sump_description_list
                     : combo == cb_SectionDescription    ? section_description_list
                                                         : node_description_list;
    // If this fires the change event again, index 0 is not the last index, so the handler returns
    // at once.
    if (count > 1) combo->SetItemIndex(0);
    else combo->SetText("");
    topcje->open_at(value_lists_node, list);
    // The lists show what the settings now hold.
    wypelnij_listy_opisow();
}

// --- the side panel ----------------------------------------------------------------------
// The grid of the kinds that stand beside the table (on the preview page all
// 26), one row each: row r stands for the column position r - RowCount + 26.

namespace {

constexpr TShiftState panel_modifiers = ssShift | ssAlt | ssCtrl;

// The kind a panel row stands for; false for the header and rows past the model.
bool panel_kind(const TForm1& f, int row, column_kind& kind) {
    const int position = f.panel_position(row);
    // Row 0 is the header; rows mapping outside the model's kinds give false.
    if (row < 1 || position < 0 || position >= column_kind_count) return false;
    kind = model().kind_at(static_cast<uint8_t>(position));
    return true;
}

}  // namespace

// An empty cell (0,1) means the panel holds no column rows.
bool TForm1::panel_has_columns() const { return !sag_Panel->Cells(0, 1).empty(); }

void TForm1::lay_out_side_panel() {
    // The page places them: the panel at its right edge, the bar to the
    // panel's left (at the edge while the panel is hidden), the table or
    // the preview in the rest.
    p_Side->SetAlign(TAlign::alRight);
    pan->SetAlign(TAlign::alRight);
    if (const TWinControl* page = pan->Parent()) {
        p_Side->SetLeft(page->ClientWidth());
        pan->SetLeft(page->ClientWidth() - p_Side->Width() - pan->Width());
    }
}

void TForm1::panClick(TObject* Sender) {
    TTabSheet* page = PageControl1->ActivePage();
    const bool data = page == ts_Data;
    // Only the data page and the preview page carry the panel.
    if (!data && page != ts_DrawingPreview) return;
    // The page places its children once, when everything has moved.
    page->DisableAlign();
    // Alignment is turned back on on both paths; on an exception it is turned on before the
    // exception is passed on.
    try {
        pan->SetParent(page);
        p_Side->SetParent(page);
        // A null sender does not toggle the panel; it only re-parents it and lays it out for the
        // active page.
        if (Sender) p_Side->SetVisible(!p_Side->Visible());
        const bool shown = p_Side->Visible();
        a_Panel->SetChecked(shown);
        gb_PreviewPanel->SetVisible(!data);
        gb_DataPanel->SetVisible(data);
        lay_out_side_panel();
        // The caption shows "»" while the panel is shown and "«" while it is hidden.
        pan->SetCaption(shown ? "»"_cp : "«"_cp);
        if (shown && sag_Panel->CanFocus()) sag_Panel->SetFocus();
        if (data) {
            przypisz_kolumny(false);
            // On the data page the table takes the focus after the panel, so the table keeps it.
            if (sg1->CanFocus()) sg1->SetFocus();
            odcinek_2_panel(sg1->Row() - 2);
        } else {
            przypisz_kolumny(true);
            koloruj_panel(sg1->Row());
            wypelnij_listy_opisow();
        }
    } catch (...) {
        page->EnableAlign();
        throw;
    }
    page->EnableAlign();
}

void TForm1::FormClick(TObject*) {
    const TTabSheet* page = PageControl1->ActivePage();
    // A click on the form on these two pages acts as a click of tb_panel.
    if (page == ts_Data || page == ts_DrawingPreview) tb_panel->Click();
}

void TForm1::sag_PanelDblClick(TObject*) {
    if (!panel_has_columns()) return;
    column_kind kind{};
    if (panel_kind(*this, sag_Panel->Row(), kind)) {
        // A crossings row opens the crossings editor and a casing row opens the casing-pipe
        // editor; other kinds open nothing.
        if (kind == column_kind::kol) open_annotation_editor(annotation_editor::crossings, true);
        else if (kind == column_kind::osl) open_annotation_editor(annotation_editor::casing_pipes, true);
    }
    // The panel is reloaded from the current node whichever row was clicked.
    odcinek_2_panel(sg1->Row() - 2);
}

void TForm1::sag_PanelKeyDown(TObject* Sender, Word& key, TShiftState shift) {
    const TShiftState mods = shift & panel_modifiers;
    const bool editing = sag_Panel->editing();
    const bool columns = panel_has_columns();
    // Enter does not consume the key, so the tests below still see it.
    if (key == VK_RETURN && mods == 0 && !editing && columns) sag_PanelDblClick(Sender);
    if (key == VK_F4 || (key == VK_ESCAPE && !editing)) {
        panClick(nullptr);
        key = 0;
        return;
    }
    // Left and Right move the table's current node, not the panel's column. Left stops at row 2,
    // the first node.
    if (!editing && mods == 0 && (key == VK_RIGHT || key == VK_LEFT)) {
        const int row = sg1->Row();
        if (key == VK_RIGHT && row < sg1->RowCount() - 1) sg1->SetRow(row + 1);
        if (key == VK_LEFT && row > 2) sg1->SetRow(row - 1);
        odcinek_2_panel(sg1->Row() - 2);
        koloruj_panel(sg1->Row());
        key = 0;
        return;
    }
    column_kind kind{};
    if (editing && columns && panel_kind(*this, sag_Panel->Row(), kind)) {
        const bool list_kind = kind == column_kind::mat || kind == column_kind::obiekt || kind == column_kind::kom ||
                               kind == column_kind::pipe || kind == column_kind::fi;
        if (list_kind && steer_value_list(kind == column_kind::obiekt, key)) return;
    }
    if (key == 'C' && mods == ssCtrl) {
        // Ctrl+C is consumed even when the panel has no columns.
        if (columns) cell_copy(sag_Panel);
        key = 0;
        return;
    }
    if (key == 'V' && mods == ssCtrl && !editing) {
        panel_paste();
        key = 0;
    }
}

void TForm1::panel_paste() {
    column_kind kind{};
    const int row = sag_Panel->Row();
    if (!panel_has_columns() || !panel_kind(*this, row, kind)) return;
    Services& s = services();
    std::string text = s.clipboard_text().value_or("");
    // For a number column, the decimal separator is fixed and the fixed text is also written back
    // to the clipboard.
    if (!is_text_column(kind)) {
        text = fix_decimal_separator(text);
        s.set_clipboard_text(text);
    }
    // From the current node down, one line a node, as the table pastes.
    paste_lines(static_cast<uint8_t>(panel_position(row)), sg1->Row() - 2, text, true);
}

void TForm1::sag_PanelBeforeEdit(TObject* Sender, int col, int row) {
    // The empty row stands for no column: its editor stays closed.
    if (!panel_has_columns()) {
        sag_Panel->end_edit(true);
        return;
    }
    sg1BeforeEdit(Sender, col, row);
}

void TForm1::sag_PanelAfterEdit(TObject*, int, int row) {
    if (!panel_has_columns()) return;
    // The panel row's column position is passed as the column, with the panel as the sender.
    sg1AfterEdit(sag_Panel, panel_position(row), row);
}

void TForm1::sag_PanelRowMoved(TObject*, int from, int to) {
    if (!panel_has_columns()) return;
    // The moved rows are translated into the table's column positions.
    sg1ColumnMoved(nullptr, panel_position(from), panel_position(to));
}

void TForm1::sag_PanelSelectCell(TObject*, int, int, bool& can_select) {
    can_select = true;
    // Selecting any panel cell hides the value list.
    if (lb_listy->Visible()) lb_listy->SetVisible(false);
}

void TForm1::sag_PanelShowHintCell(TObject*, int col, int row, std::string& hint, bool&, THintInfo&) {
    column_kind kind{};
    // A hint appears only on column 0 of a data row. A kind without language text shows its key.
    if (col != 0 || row < 1 || row >= sag_Panel->RowCount() || !panel_has_columns() || !panel_kind(*this, row, kind))
        return;
    const char* key = column_of(kind).language_key;
    hint = lang_text("Columns", key, key);
}

void TForm1::connect_side_panel_handlers() {
    // Both the action and the bar pass a sender, so both of them toggle the panel.
    a_Panel->OnExecute = [this](TObject* s) { panClick(s); };
    pan->OnClick = [this](TObject* s) { panClick(s); };
    OnClick = [this](TObject* s) { FormClick(s); };
    sag_Panel->OnDblClick = [this](TObject* s) { sag_PanelDblClick(s); };
    sag_Panel->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sag_PanelKeyDown(s, k, sh); };
    sag_Panel->OnRowMoved = [this](TObject* s, int from, int to) { sag_PanelRowMoved(s, from, to); };
    sag_Panel->OnSelectCell = [this](TObject* s, int c, int r, bool& ok) { sag_PanelSelectCell(s, c, r, ok); };
    sag_Panel->OnShowHintCell = [this](TObject* s, int c, int r, std::string& h, bool& show, THintInfo& info) {
        sag_PanelShowHintCell(s, c, r, h, show, info);
    };
}
