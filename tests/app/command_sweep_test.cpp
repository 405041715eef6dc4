// The command sweep: every command a user can reach in the main window,
// run on one sample project from a fresh configuration folder, holds to
// one rule of the edit: after the command the project is marked modified
// exactly when what a save writes differs from before; one undo gives back
// exactly what a save wrote before, one redo what it wrote after; an
// autosave between commands changes neither. A command that changes the
// project outside its edit, or in two steps, fails here by its name.
//
// The menu is walked whole, every reachable item chosen with whatever it
// asks declined (the dialogs opened and cancelled, the questions answered
// No or Cancel); then a table of commands plays the user through the
// dialogs that change the project (inserting, deleting, pasting,
// importing in each mode, the editors, the bulk change, the settings).
// What the sweep cannot drive is named below with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "files/project_journal.h"
#include "files/project_writer.h"
#include "forms/dane.h"
#include "forms/import.h"
#include "forms/new_value.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/table_typing.h"
#include "support/command_sweep.h"
#include "support/text_import_play.h"
#include "widgets/aligrid.h"

namespace {

class CommandSweep : public SweepTest {};

// Items a sweep cannot choose, and why.
const std::set<std::string> not_driven = {
    "Plik > Zako\xc5\x84"
    "cz",  // ends the program: the closing question has its own tests
};

TEST_F(CommandSweep, EveryMenuItemChosenWithItsDialogsCancelled) {
    for (TMenuItem* m : menu_leaves(Form1->MainMenu1->Items())) {
        const std::string name = menu_path(m);
        if (not_driven.count(name) || !menu_reachable(m)) continue;
        check(name, [m] { user::choose_menu(m); });
    }
}

// The commands that change the project through their dialogs, played as
// a user plays them on the sewer profile of the sample ("Sieć
// kanalizacyjna": S1, S2, S3), each with the answers it asks for.
TEST_F(CommandSweep, CommandsThatChangeTheProject) {
    const uint16_t sewer = 2;
    auto show_sewer = [&] {
        if (model().current_profile != sewer) user::choose_tab(Form1->tab_profile, sewer);
    };
    auto cell = [](column_kind k, int node) {
        Form1->sg1->FocusCell(model().position_of(k), node + 2, true);
        user::focus(Form1->sg1);
    };
    auto type_into = [](column_kind k, int node, const std::string& text) { type_into_cell(k, node, text); };
    const std::string levels = home.file("levels.csv");
    write_file(levels, "S1;121,90;118,20\r\nS3;123,10;116,05\r\n");
    const std::string rows = home.file("rows.csv");
    write_file(rows, "P1;101,5\r\nP2;102,5\r\n");
    auto import_text = [&](const std::string& path, TRadioButton* TtImport::*mode, bool levels_too) {
        ui().choose_file(path);
        ui().on_modal("TtImport", [=](TForm&) {
            TtImport& d = *tImport;
            text_import_play::role(0, column_kind::wez);
            text_import_play::role(1, column_kind::ter);
            if (levels_too) text_import_play::role(2, column_kind::dno);
            user::click(d.*mode);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_Import);
    };

    const std::vector<std::pair<std::string, std::function<void()>>> commands = {
        {"a terrain typed",
         [&] {
             show_sewer();
             type_into(column_kind::ter, 1, "121.90");
         }},
        {"a comment typed",
         [&] {
             show_sewer();
             type_into(column_kind::kom, 0, "przy skrzyżowaniu"_cp);
         }},
        {"a diameter typed",
         [&] {
             show_sewer();
             type_into(column_kind::fi, 2, "250");
         }},
        {"a material pasted down the column",
         [&] {
             show_sewer();
             ui().clipboard = std::string("PE 100\r\nPE 100\r\n");
             cell(column_kind::mat, 0);
             user::key('V', ssCtrl);
         }},
        {"a diameter pasted over the values",
         [&] {
             show_sewer();
             ui().clipboard = std::string("315\r\n315\r\n");
             cell(column_kind::fi, 1);
             ui().answer(IDYES);
             user::key('V', ssCtrl);
         }},
        {"a node inserted (Ins)",
         [&] {
             show_sewer();
             cell(column_kind::ter, 1);
             user::key(VK_INSERT);
         }},
        {"a node deleted (Del)",
         [&] {
             show_sewer();
             cell(column_kind::ter, 1);
             ui().answer(IDYES);
             user::key(VK_DELETE);
         }},
        {"a value copied down (Shift+Down)",
         [&] {
             show_sewer();
             cell(column_kind::ter, 0);
             user::key(VK_DOWN, ssShift);
         }},
        {"a node copied down whole (Shift+Alt+Down)",
         [&] {
             show_sewer();
             cell(column_kind::ter, 1);
             user::key(VK_DOWN, ssShift | ssAlt);
         }},
        {"levels imported into the named nodes", [&] { import_text(levels, &TtImport::rb_UpdateNodes, true); }},
        {"rows imported into the current profile",
         [&] {
             show_sewer();
             ui().answer(IDOK);  // the profile's data are written over
             import_text(rows, &TtImport::rb_ToCurrentProfile, false);
         }},
        {"rows imported into a new profile", [&] { import_text(rows, &TtImport::rb_ToNewProfile, false); }},
        {"a casing pipe's diameter changed in its editor",
         [&] {
             show_sewer();
             ui().decline_unscripted = false;
             ui().on_modal("Ttoslonowe", [](TForm&) {
                 TStringAlignGrid* g = toslonowe->sag;
                 for (int c = 0; c < g->ColCount(); ++c)
                     if (g->Cells(c, 2) == "300.00" || g->Cells(c, 2) == "300") {
                         user::click_cell(g, c, 2);
                         user::type(g, "400");
                         user::key(VK_RETURN);
                     }
                 user::close(toslonowe);
             });
             Form1->a_ProtectingTubes->Execute();
             ui().decline_unscripted = true;
         }},
        {"a bulk change of the terrain",
         [&] {
             show_sewer();
             Form1->sg1->FocusCell(model().position_of(column_kind::ter), 2, true);
             Form1->sg1->SetSelection(TGridRect{model().position_of(column_kind::ter), 2,
                                                model().position_of(column_kind::ter), 4});
             ui().on_modal("TtNewValue", [](TForm&) {
                 TtNewValue& d = *tNewValue;
                 user::choose(d.rg_NewValue, 2);  // added
                 user::set_text(d.e_NewValue, "0.5");
                 user::click(d.b_OK);
             });
             Form1->pm_dane->PopupComponent = Form1->sg1;
             ui().pick_from_popup("Zmień wartość"_cp);
             Form1->pm_dane->Popup(0, 0);
         }},
        {"a drawing setting changed in the settings",
         [&] {
             ui().on_modal("Ttopcje", [](TForm&) {
                 user::set_text(topcje->e_obsypka, "0.3");
                 user::click(topcje->b_OK);
             });
             Form1->a_Configuration->Execute();
         }},
        {"the settings opened and left with OK unchanged",
         [&] {
             ui().on_modal("Ttopcje", [](TForm&) { user::click(topcje->b_OK); });
             Form1->a_Configuration->Execute();
         }},
        {"the project data changed",
         [&] {
             ui().on_modal("Ttdane", [](TForm&) {
                 user::click_cell(tdane->sag_MainData, 1, 1);
                 user::type(tdane->sag_MainData, "Gmina Lipno");
                 user::key(VK_RETURN);
                 user::close(tdane);
             });
             Form1->a_ProjectData->Execute();
         }},
        {"the project data opened and closed unchanged",
         [&] {
             ui().on_modal("Ttdane", [](TForm&) { user::close(tdane); });
             Form1->a_ProjectData->Execute();
         }},
    };
    for (const auto& [name, run] : commands) check(name, run);
}

}  // namespace
