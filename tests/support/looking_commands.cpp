#include "support/looking_commands.h"

#include "forms/epanet_export.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/studzienki.h"
#include "forms/ustawienia_wydruku.h"
#include "platform/comctrls.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/services.h"

namespace {

HeadlessServices& ui() { return dynamic_cast<HeadlessServices&>(services()); }

// The item of the main menu that runs the action; nullptr when none does.
TMenuItem* menu_item_of(const TAction* a) {
    for (TMenuItem* m : menu_leaves(Form1->MainMenu1->Items()))
        if (m->Action() == a) return m;
    return nullptr;
}

// The action as a user reaches it: its menu item where it has one, else
// the action itself (a tool button's).
std::string name_of(TAction* a) {
    const TMenuItem* m = menu_item_of(a);
    return m ? menu_path(m) : "action " + a->Name();
}

void play(TAction* a) {
    if (TMenuItem* m = menu_item_of(a); m && menu_reachable(m)) user::choose_menu(m);
    else a->Execute();
}

void show_preview() { user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex()); }
void show_data() { user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex()); }

// A sheet of the preview, chosen by its button on the preview's page.
sweep_command sheet(TToolButton* TForm1::*button) {
    TToolButton* b = Form1->*button;
    return {"button " + b->Name(), [button] {
                show_preview();
                TToolButton* pressed = Form1->*button;
                if (pressed->Enabled()) user::click(pressed);
                user::click(Form1->tb_PreviewProfile);
                show_data();
            }};
}

// One file of the export dialog's types (1 EPANET, 2 SWMM, 3 HTML, 4 CSV, 5 TAB-separated
// text).
sweep_command export_to(const std::string& folder, int type, const std::string& what, const std::string& file) {
    return {name_of_menu_export() + " > " + what, [folder, type, file] {
                const std::string path = path_join(folder, file);
                ui().choose_file(path, type);
                if (type == 1) ui().on_modal("TtEpanetExport", [](TForm&) { user::click(tEpanetExport->b_OK); });
                user::choose_menu(Form1->mi_Export);
            }};
}

}  // namespace

std::string name_of_menu_export() { return menu_path(Form1->mi_Export); }

std::vector<sweep_command> looking_commands(const std::string& folder) {
    ForceDirectories(folder);
    std::vector<sweep_command> commands = {
        {"tab Podgl\xc4\x85"
         "d",
         [] {
             show_preview();
             show_data();
         }},
        {"action a_DrawMake", [] { Form1->a_DrawMake->Execute(); }},
        sheet(&TForm1::tb_PreviewProfile),
        sheet(&TForm1::tb_PreviewScheme),
        sheet(&TForm1::tb_PreviewCrossSection),
        // The manhole sheet: the preview's sump button opens the sump list,
        // whose "Edytuj" shows the sump chosen.
        {"button tb_PreviewSump",
         [] {
             show_preview();
             ui().on_modal("TtSumps", [](TForm& f) {
                 // The first sump that serves a node (another is refused with a
                 // note).
                 for (int i = 0; i < tSumps->lb_sumps->Items().Count() && f.ModalResult() == 0; ++i) {
                     user::choose(tSumps->lb_sumps, i);
                     user::click(tSumps->tb_Edit);
                 }
                 if (f.ModalResult() == 0) f.Close();
             });
             user::click(Form1->tb_PreviewSump);
             user::click(Form1->tb_PreviewProfile);
             show_data();
         }},
        {name_of(Form1->a_Print) + " > Anuluj",
         [] {
             ui().on_modal("Ttustawienia_wydruku", [](TForm&) { user::click(tustawienia_wydruku->b_Cancel); });
             play(Form1->a_Print);
         }},
        {name_of(Form1->a_Print) + " > Drukuj do pliku",
         [] {
             ui().on_modal("Ttustawienia_wydruku", [](TForm&) {
                 if (!tustawienia_wydruku->cb_PrintToFile->Checked()) user::click(tustawienia_wydruku->cb_PrintToFile);
                 user::click(tustawienia_wydruku->b_Print);
             });
             play(Form1->a_Print);
         }},
        {name_of(Form1->a_Statistic),
         [] {
             ui().on_modal("Ttraport", [](TForm&) { user::click(traport->b_OK); });
             play(Form1->a_Statistic);
         }},
        {name_of(Form1->a_Statistic) + " > Zestawienie materia\xc5\x82"
                                       "\xc3\xb3w",
         [] {
             ui().on_modal("Ttraport", [](TForm&) {
                 user::choose_page(traport->PageControl1, traport->ts_Materials->PageIndex());
                 user::click(traport->sb_CopyToClipboard);
                 user::click(traport->b_OK);
             });
             play(Form1->a_Statistic);
         }},
        export_to(folder, 1, "EPANET", "looking_epanet.inp"),
        export_to(folder, 2, "SWMM", "looking_swmm.inp"),
        export_to(folder, 3, "HTML", "looking_table.htm"),
        export_to(folder, 4, "CSV", "looking_table.csv"),
        export_to(folder, 5, "TAB-separated text", "looking_table.txt"),
        {name_of(Form1->a_DrawOpenCad), [] { play(Form1->a_DrawOpenCad); }},
        // Opened and closed with its title bar's button.
        {name_of(Form1->a_ProjectData), [] { play(Form1->a_ProjectData); }},
        {name_of(Form1->a_SearchNodeProfil), [] { play(Form1->a_SearchNodeProfil); }},
        {name_of(Form1->a_Warnings),
         [] {
             // The drawing's warnings, so that the window has lines to show.
             if (!Form1->a_Warnings->Enabled()) Form1->a_DrawMake->Execute();
             play(Form1->a_Warnings);
         }},
    };
    return commands;
}
