// Opening the annotation editors and the other windows of the tools menu.
#include "forms/granica_dzialki.h"
#include "forms/kolizje.h"
#include "forms/nazwa_terenu.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "model/state.h"
#include "model/terrain.h"

namespace {

// The editor's choosers are set to a node and the one after it, each only
// when the chooser lists something.
template <class Editor>
void preset(Editor* editor, int node) {
    if (node < 0) return;
    if (editor->cb_wez_1->Items().Count() > 0) editor->cb_wez_1->SetItemIndex(node);
    if (editor->cb_wez_2->Items().Count() > 0) editor->cb_wez_2->SetItemIndex(node + 1);
}

template <class Editor, class Refresh>
void show_editor(TForm1& main, Editor* editor, bool preset_choosers, Refresh refresh) {
    if (!editor) return;
    editor->przygotuj_wezly();
    refresh(*editor);
    if (preset_choosers) preset(editor, main.current_node());
    editor->SetFormStyle(main.FormStyle());
    editor->ShowModal();
}

}  // namespace

void TForm1::open_annotation_editor(annotation_editor which, bool preset_choosers) {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    const uint16_t profile = m.current_profile;
    set_project_modified(true);
    if (which == annotation_editor::crossings || which == annotation_editor::cross_sections)
        przygotuj_linie_terenu(profile, line_design_terrain);
    else if (which == annotation_editor::plot_boundaries)
        przygotuj_linie_terenu(profile, line_terrain);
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

void TForm1::connect_tool_handlers() {}
