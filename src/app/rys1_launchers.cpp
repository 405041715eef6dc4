// Opening the annotation editors and the other windows of the tools menu.
#include <string>
#include <utility>

#include "forms/granica_dzialki.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/kosztorys.h"
#include "forms/nazwa_terenu.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "forms/studzienki.h"
#include "forms/typoszereg.h"
#include "model/messages.h"
#include "model/profiles.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// The editor's choosers are set to a node and the one after it, each only
// when the chooser lists something.
void preset(TAnnotationEditor& editor, int node) {
    if (node < 0) return;
    if (editor.cb_wez_1->Items().Count() > 0) editor.cb_wez_1->SetItemIndex(node);
    if (editor.cb_wez_2->Items().Count() > 0) editor.cb_wez_2->SetItemIndex(node + 1);
}

// A window launched from the main window takes its style (on top or not)
// and is shown modally.
void show_with_style(TForm1& main, TForm* window) {
    if (!window) return;
    window->SetFormStyle(main.FormStyle());
    window->ShowModal();
}

// The choosers filled (and set to the current node's segment for the side
// panel) before the refresh, so that the rows follow them. What the editor
// changes in one row (the row made, its values typed) is one undo step, as
// an edit of a cell of the node table is; a row deleted is one too.
template <class Editor, class Refresh>
void show_editor(TForm1& main, Editor* editor, bool preset_choosers, Refresh refresh) {
    if (!editor) return;
    editor->przygotuj_wezly();
    if (preset_choosers) preset(*editor, main.current_node());
    refresh(*editor);
    project_edit edit;
    const step_each_input steps([editor] { return std::pair<int, int>(editor->sag->Row(), editor->sag->RowCount()); });
    show_with_style(main, editor);
}

// The maker's page that tells whether a newer version exists; the query
// names the running version.
constexpr const char* version_page = "https://www.halvoren.pl/index.php";

}  // namespace

void TForm1::open_annotation_editor(annotation_editor which, bool preset_choosers) {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    const uint16_t profile = m.current_profile;
    if (which == annotation_editor::crossings || which == annotation_editor::cross_sections)
        przygotuj_linie_terenu(profile, line_design_terrain);
    else if (which == annotation_editor::plot_boundaries) przygotuj_linie_terenu(profile, line_terrain);
    kasowanie_pustych();
    switch (which) {
        case annotation_editor::crossings:
            show_editor(*this, tkolizje, preset_choosers, [&](Ttkolizje& e) { e.odswiez_kolizje(profile); });
            break;
        case annotation_editor::casing_pipes:
            show_editor(*this, toslonowe, preset_choosers, [&](Ttoslonowe& e) { e.odswiez_oslonowe(profile, true); });
            break;
        case annotation_editor::cross_sections:
            show_editor(*this, tprzekroje, preset_choosers, [&](Ttprzekroje& e) { e.odswiez_przekroje(profile); });
            break;
        case annotation_editor::terrain_descriptions:
            show_editor(*this, tTerrainDesc, preset_choosers, [&](TtTerrainDesc& e) { e.odswiez_wpisy(profile); });
            break;
        case annotation_editor::plot_boundaries:
            show_editor(*this, tBoundaryDesc, preset_choosers, [&](TtBoundaryDesc& e) { e.odswiez_wpisy(profile); });
            break;
        case annotation_editor::ordinates:
            show_editor(*this, tOrdinates, preset_choosers, [&](TtOrdinates& e) { e.odswiez_rzedne(profile); });
            break;
    }
}

// --- the tools menu -------------------------------------------------------------------

void TForm1::launch_annotation_editor(annotation_editor which) {
    if (PageControl1->ActivePage() != ts_Data) return;
    const model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    if (m.profiles[m.current_profile].nodes.size() < 2) {
        MessageBox(msg("msg_AddNodesFirst", "Najpierw należy w tabeli Dane dodać przynajmniej dwa węzły."_cp), MB_OK);
        return;
    }
    open_annotation_editor(which, false);
}

void TForm1::tb_kolizjeClick(TObject*) { launch_annotation_editor(annotation_editor::crossings); }
void TForm1::a_ProtectingTubesExecute(TObject*) { launch_annotation_editor(annotation_editor::casing_pipes); }
void TForm1::a_CrossSectionsExecute(TObject*) { launch_annotation_editor(annotation_editor::cross_sections); }
void TForm1::a_TerrainDescriptionExecute(TObject*) {
    launch_annotation_editor(annotation_editor::terrain_descriptions);
}
void TForm1::a_BoundaryDescriptionExecute(TObject*) { launch_annotation_editor(annotation_editor::plot_boundaries); }
void TForm1::a_OrdinatesExecute(TObject*) { launch_annotation_editor(annotation_editor::ordinates); }

void TForm1::a_SumpsExecute(TObject*) { show_with_style(*this, tSumps); }
void TForm1::a_PipeSystemExecute(TObject*) { show_with_style(*this, tPipeSystem); }
void TForm1::a_NodePasteFromExecute(TObject*) {
    if (!tcopy) return;
    object_context ctx;
    ctx.opener = object_opener::main_node;
    tcopy->show_for(ctx);
}
void TForm1::a_CalculationExecute(TObject*) { show_with_style(*this, tKosztorys); }

void TForm1::a_UpgradesExecute(TObject*) {
    services().shell_open(std::string(version_page) + "?tresc=vers&nr=" + HALVOREN_VERSION);
}

// --- the profile tabs -----------------------------------------------------------------

void TForm1::tab_profileMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    tab_pressed = tab_profile->tab_at_point(X, Y);
}

void TForm1::tab_profileMouseMove(TObject*, TShiftState, int X, int Y) {
    const int tab = tab_profile->tab_at_point(X, Y);
    const auto& profiles = model().profiles;
    if (tab < 0 || static_cast<std::size_t>(tab) >= profiles.size() ||
        profiles[static_cast<std::size_t>(tab)].nodes.empty()) {
        tab_profile->SetHint("");
        return;
    }
    const auto& nodes = profiles[static_cast<std::size_t>(tab)].nodes;
    tab_profile->SetHint(Format("[%s] %s - [%s] %s",
                                {nodes.front().wez, nodes.front().kom, nodes.back().wez, nodes.back().kom}));
}

void TForm1::tab_profileMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    // The strip has already moved a dragged tab; its profile follows. The
    // tab is the one found under the press, before the tabs moved.
    const int from = tab_pressed;
    tab_pressed = -1;
    if (Button != TMouseButton::mbLeft) return;
    const int to = tab_profile->TabIndex();
    const std::size_t count = model().profiles.size();
    if (from < 0 || to < 0 || from == to || static_cast<std::size_t>(from) >= count ||
        static_cast<std::size_t>(to) >= count)
        return;
    profil_przenies(static_cast<uint16_t>(from), static_cast<uint16_t>(to));
    tabs_odswiez_nazwy();
}

void TForm1::sb_LockTabShiftingClick(TObject*) { tab_profile->AllowTabShifting = !sb_LockTabShifting->Down(); }

void TForm1::connect_tool_handlers() {
    a_Crossing->OnExecute = [this](TObject* s) { tb_kolizjeClick(s); };
    a_ProtectingTubes->OnExecute = [this](TObject* s) { a_ProtectingTubesExecute(s); };
    a_CrossSections->OnExecute = [this](TObject* s) { a_CrossSectionsExecute(s); };
    a_TerrainDescription->OnExecute = [this](TObject* s) { a_TerrainDescriptionExecute(s); };
    a_BoundaryDescription->OnExecute = [this](TObject* s) { a_BoundaryDescriptionExecute(s); };
    a_Ordinates->OnExecute = [this](TObject* s) { a_OrdinatesExecute(s); };
    a_Sumps->OnExecute = [this](TObject* s) { a_SumpsExecute(s); };
    tb_PreviewSump->OnClick = [this](TObject* s) { a_SumpsExecute(s); };
    a_PipeSystem->OnExecute = [this](TObject* s) { a_PipeSystemExecute(s); };
    a_NodePasteFrom->OnExecute = [this](TObject* s) { a_NodePasteFromExecute(s); };
    a_Calculation->OnExecute = [this](TObject* s) { a_CalculationExecute(s); };
    a_Upgrades->OnExecute = [this](TObject* s) { a_UpgradesExecute(s); };
    tab_profile->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        tab_profileMouseDown(s, b, sh, x, y);
    };
    tab_profile->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { tab_profileMouseMove(s, sh, x, y); };
    tab_profile->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        tab_profileMouseUp(s, b, sh, x, y);
    };
}
