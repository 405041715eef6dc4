// The annotation editors driven as a user drives them: a profile whose
// values the recalculation keeps, the editors opened by their menu commands
// with the user's part played inside the modal window, and the keys,
// clicks and typing of the table.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/annotation_editor.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/input.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

class EditorTest : public ProgramTest {
protected:
    EditorTest() {
        keep_entered_values();
        prog->show_main_window();
        model().display_decimals = 2;
        model().profiles.clear();
    }

    // A profile included in the drawing with nodes at the chainages (ids 1,
    // 2, ..., named "W1", "W2", ...), the pipe bottom `bottom` falling by
    // `slope` percent, diameter 200, terrain `terrain`; the existing-terrain
    // line prepared. Returns its index.
    static uint16_t profile(const std::string& name, uint16_t id, std::vector<double> chainages, double bottom = 100,
                            double terrain = 101.5, double slope = 0) {
        odcinek p;
        p.nazwa = name;
        p.idp = id;
        p.rysuj = true;
        p.stala = 3;
        p.networktype = 'k';
        for (std::size_t i = 0; i < chainages.size(); ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), chainages[i]);
            w.wez = "W" + std::to_string(i + 1);
            const double level = bottom - (chainages[i] - chainages[0]) * slope / 100;
            w.dno = value_pair(level);
            w.fi = value_pair(200);
            w.ter = w.ter_used = value_pair(terrain);
            if (i + 1 < chainages.size()) {
                w.dlug = chainages[i + 1] - chainages[i];
                w.spad = slope;
            }
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        const auto index = static_cast<uint16_t>(model().profiles.size() - 1);
        przygotuj_linie_terenu(index, line_terrain);
        return index;
    }

    static void show(int profile) { Form1->tabs_odswiez(profile); }

    // Opens an editor by its command in "Narzędzia", as a user does; `play`
    // runs while the window shows, then the window closes (unless play closed it).
    void open(TAction* command, const char* window_class, const std::function<void()>& play) {
        bool shown = false;
        ui().on_modal(window_class, [&](TForm&) {
            shown = true;
            play();
        });
        user::choose_menu(Form1->mi_Tools);
        for (int i = 0; i < Form1->mi_Tools->Count(); ++i)
            if (Form1->mi_Tools->Items(i)->Action() == command) {
                user::choose_menu(Form1->mi_Tools->Items(i));
                break;
            }
        ASSERT_TRUE(shown) << window_class << " did not show";
    }

    // A cell clicked, text typed into it and Enter pressed; the editor that
    // then opens on the next cell is left with Esc.
    static void enter_text(TAnnotationEditor& e, int col, int row, const std::string& text) {
        user::click_cell(e.sag, col, row);
        user::type(e.sag, text);
        user::key(VK_RETURN);
        leave_editor(e);
    }
    // An editor left open is closed with Esc (a suggestion list over it
    // takes the first).
    static void leave_editor(TAnnotationEditor& e) {
        for (int i = 0; i < 2 && e.sag->EditorMode(); ++i) user::key(VK_ESCAPE);
    }
    static void key(Word k, TShiftState shift = 0) { user::key(k, shift); }
    static std::string cell(const TAnnotationEditor& e, int col, int row) { return e.sag->Cells(col, row); }
    static std::vector<std::string> column(const TAnnotationEditor& e, int col) {
        std::vector<std::string> out;
        for (int r = 2; r < e.sag->RowCount(); ++r) out.push_back(e.sag->Cells(col, r));
        return out;
    }
    static odcinek& current() { return model().profiles[model().current_profile]; }
};
