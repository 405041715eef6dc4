// The project of the drawn annotations, made as a user makes it: a profile
// of three nodes, then one entry of each kind typed into the annotation
// editors opened from "Narzędzia" (a casing pipe "RO @d", a terrain
// description "asfalt|A" from the list, a cross-section "A-A" with a layer
// 0.30 m of sand, a plot boundary between "Kowalski" and "Nowak", an
// additional ordinate and a crossing with the gas main described "@m:
// @rd"). The headless drawing test and the drawing samples share it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/annotation_editor.h"
#include "forms/geo1.h"
#include "forms/granica_dzialki.h"
#include "forms/kolizje.h"
#include "forms/nazwa_terenu.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/sysutils.h"

namespace annotation_sample {

// The editor opened by its command in "Narzędzia"; `play` runs in it.
inline void in_editor(HeadlessServices& ui, TAction* command, const char* window_class,
                      const std::function<void(TAnnotationEditor&)>& play) {
    ui.on_modal(window_class, [&](TForm& f) { play(static_cast<TAnnotationEditor&>(f)); });
    user::choose_menu(Form1->mi_Tools);
    for (int i = 0; i < Form1->mi_Tools->Count(); ++i)
        if (Form1->mi_Tools->Items(i)->Action() == command) user::choose_menu(Form1->mi_Tools->Items(i));
}

// A cell typed into and left with Enter (and the next cell's editor, which
// the walk opens, left with Esc).
inline void type_cell(TAnnotationEditor& e, int col, int row, const std::string& text) {
    user::click_cell(e.sag, col, row);
    user::type(e.sag, text);
    user::key(VK_RETURN);
    for (int i = 0; i < 2 && e.sag->EditorMode(); ++i) user::key(VK_ESCAPE);
}

// The item of a cell's suggestion list taken.
inline void take_from_list(TAnnotationEditor& e, int col, int row, int item) {
    user::click_cell(e.sag, col, row);
    e.lb_listy->SetItemIndex(item);
    user::double_click(e.lb_listy);
}

// Makes the project and enters the annotations; returns the texts the
// profile sheet must carry.
inline std::vector<std::string> make(HeadlessServices& ui) {
    model_state& m = model();
    m.display_decimals = 2;
    odcinek p;
    p.nazwa = "P1";
    p.idp = 1;
    p.networktype = 'k';
    p.rysuj = true;
    p.stala = 3;
    for (int i = 0; i < 3; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = "W" + std::to_string(i + 1);
        w.odl = 50.0 * i;
        w.dlug = i < 2 ? 50 : 0;
        w.ter = w.ter_used = value_pair(101.5);
        w.dno = value_pair(100);
        w.zag = value_pair(1.5);
        w.fi = value_pair(200);
        p.nodes.push_back(w);
    }
    m.profiles = {p};
    Form1->tabs_odswiez(0);
    przygotuj_linie_terenu(0, line_terrain);
    settings().data_lists[9] = "asfalt|A\xA4trawnik\xA4";
    Form1->cb_CrossingDescLikeInEditor->SetChecked(true);

    in_editor(ui, Form1->a_ProtectingTubes, "Ttoslonowe", [](TAnnotationEditor& e) {
        type_cell(e, 1, 2, "160");
        type_cell(e, 2, 2, "10");
        type_cell(e, 4, 2, "RO @d");
        take_from_list(e, 5, 2, 1);
        type_cell(e, 6, 2, "5");
    });
    in_editor(ui, Form1->a_TerrainDescription, "TtTerrainDesc", [](TAnnotationEditor& e) {
        user::click_cell(e.sag, 1, 2);
        user::type(e.sag, "a");
        user::key(VK_RETURN);
        type_cell(e, 3, 2, "30");
        take_from_list(e, 4, 2, 0);
        type_cell(e, 5, 2, "10");
    });
    in_editor(ui, Form1->a_CrossSections, "Ttprzekroje", [&ui](TAnnotationEditor& e) {
        type_cell(e, 0, 2, "A-A");
        take_from_list(e, 1, 2, 1);
        type_cell(e, 2, 2, "5");
        ui.on_modal("TtGeo", [](TForm&) {
            user::choose(tGeo->lb_SoilType, tGeo->lb_SoilType->Items().IndexOf("piasek|P"));
            tGeo->a_LayerExchange->Execute();
            user::click_cell(tGeo->sag_SoilProfile, 1, 1);
            user::type(tGeo->sag_SoilProfile, "0.30");
            user::key(VK_RETURN);
            user::click(tGeo->b_OK);
        });
        e.sag->FocusCell(6, 2, true);
        user::key(VK_RETURN);
    });
    in_editor(ui, Form1->a_BoundaryDescription, "TtBoundaryDesc", [](TAnnotationEditor& e) {
        type_cell(e, 1, 2, "Kowalski");
        type_cell(e, 2, 2, "Nowak");
        take_from_list(e, 3, 2, 1);
        type_cell(e, 4, 2, "20");
    });
    in_editor(ui, Form1->a_Ordinates, "TtOrdinates", [](TAnnotationEditor& e) {
        type_cell(e, 1, 2, "101.8");
        type_cell(e, 2, 2, "R=@r");
        take_from_list(e, 3, 2, 0);
        take_from_list(e, 4, 2, 0);
        // The last cell left by a click (Enter there would append a row).
        user::click_cell(e.sag, 5, 2);
        user::type(e.sag, "25");
        user::click_cell(e.sag, 1, 2);
    });
    in_editor(ui, Form1->a_Crossing, "Ttkolizje", [](TAnnotationEditor& e) {
        type_cell(e, 0, 2, "gaz");
        type_cell(e, 1, 2, "100");
        type_cell(e, 2, 2, "100.55");
        type_cell(e, 3, 2, "@m: @rd");
        take_from_list(e, 4, 2, 0);
        type_cell(e, 5, 2, "60");
    });
    return {"RO 160", "gaz: " + Format("%f", {100.55}), "A", "Kowalski", "Nowak", "A-A", Format("%f P", {0.3})};
}

}  // namespace annotation_sample
