// The command sweep: every command a user can reach in the main window,
// run on one sample project from a fresh configuration folder, holds to
// the rules of the sweep (support/command_sweep.h): a change is one step
// that Ctrl+Z pressed where the command left the focus takes back and Ctrl+Y
// does again, marked exactly when what a save writes differs; a command that
// only looks changes nothing; a load replaces the project; a save keeps it;
// no timer changes it.
//
// What the sweep drives is found in the window itself: every action of its
// action list, every item of its main menu and of every popup menu it owns,
// every tool and speed button, every control of the side panel and of the
// treatment-plant page. Each is driven (by a command of that name, or of
// that name and " / " and the situation or answer it is played in), or only
// looks, or opens a dialog whose own controls the dialog sweep drives, or
// stands in the one list of what is not driven, with its reason. A command
// that only asks (a question, a dialog, a file) is driven again with each
// answer that changes something; one that changes nothing on the sample is
// driven where it has something to change. A new action, item, button or
// control in none of these fails here, named.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/project_journal.h"
#include "files/project_writer.h"
#include "files/settings_groups.h"
#include "files/utils.h"
#include "forms/cols.h"
#include "forms/dane.h"
#include "forms/import.h"
#include "forms/kopiuj.h"
#include "forms/new_value.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "forms/wstaw_tab.h"
#include "halvoren_build_paths.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "support/command_sweep.h"
#include "support/dialog_sweep.h"
#include "support/looking_commands.h"
#include "support/table_typing.h"
#include "support/text_import_play.h"
#include "widgets/aligrid.h"

namespace {

// The sweep's names are UTF-8, as gtest prints them; the source writes the
// Polish ones as the program's own texts.
std::string u8(const char* text) { return cp1250_to_utf8(text); }

// --- what the window holds ----------------------------------------------------------------

// One thing of the main window a user reaches, named as the sweep names it.
struct reached {
    std::string name;
    TAction* action = nullptr;    // an action, or the action a menu item or button shows
    TMenuItem* item = nullptr;    // a menu item
    TControl* control = nullptr;  // a button or a control of a panel
};

// The names of a popup menu's items: "popup <menu> > <item's name>", or
// its caption path where it has no name (the items that show an action):
// the menus fill several captions as they open.
std::string popup_name(const TPopupMenu* pm, const TMenuItem* m) {
    return "popup " + pm->Name() + " > " + (m->Name().empty() ? menu_path(m) : m->Name());
}

std::string button_name(const TControl* b) {
    return "button " + (b->Name().empty() && b->Action() ? b->Action()->Name() : b->Name());
}

bool under(const TControl* c, const TWinControl* root) {
    for (const TControl* p = c; p; p = p->Parent())
        if (p == root) return true;
    return false;
}

// Everything of the main window the sweep answers for, found by walking its
// components: the actions, the main menu's items, the popup menus' items
// (a menu filled as it opens is opened first, and closed), the tool and
// speed buttons (not the separators of a tool bar), and the controls of
// the side panel ("panel <name>") and of the treatment-plant page ("plant
// <name>").
std::vector<reached> main_window_commands(HeadlessServices& ui) {
    std::vector<reached> out;
    for (int i = 0; i < Form1->ActionList1->ActionCount(); ++i) {
        TAction* a = Form1->ActionList1->Actions(i);
        out.push_back({"action " + a->Name(), a});
    }
    for (TMenuItem* m : menu_leaves(Form1->MainMenu1->Items())) out.push_back({menu_path(m), m->Action(), m});
    for (int i = 0; i < Form1->ComponentCount(); ++i) {
        auto* pm = dynamic_cast<TPopupMenu*>(Form1->Components(i));
        if (!pm) continue;
        if (pm->Items()->Count() == 0) {
            ui.dismiss_popup();
            pm->Popup(0, 0);
        }
        for (TMenuItem* m : menu_leaves(pm->Items())) out.push_back({popup_name(pm, m), m->Action(), m});
    }
    for (int i = 0; i < Form1->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Form1->Components(i));
        if (!c) continue;
        if (auto* b = dynamic_cast<TToolButton*>(c)) {
            if (b->Style != TToolButtonStyle::tbsSeparator && b->Style != TToolButtonStyle::tbsDivider)
                out.push_back({button_name(b), b->Action(), nullptr, b});
        } else if (dynamic_cast<TSpeedButton*>(c)) {
            out.push_back({button_name(c), c->Action(), nullptr, c});
        } else if (under(c, Form1->p_Side)) {
            out.push_back({"panel " + c->Name(), c->Action(), nullptr, c});
        } else if (under(c, Form1->ts_SewageTreatment)) {
            out.push_back({"plant " + c->Name(), c->Action(), nullptr, c});
        }
    }
    return out;
}

// --- how each is covered, besides being driven here ---------------------------------------

// What the sweep does not drive, and why: the one list.
const char* const shows_only = "shows a text or a sketch, takes no input";
const char* const holds_controls = "holds the controls named here, takes no input of its own";
const std::map<std::string, std::string> not_driven = {
    {"action a_Exit", "ends the program (Alt+F4, no menu item): the closing question has its own tests"},
    {"action a_Objects",
     "no menu item, button or key shows it, so no user reaches it (reported); the library browser "
     "it opens, TtObjects, is the dialog sweep's"},
    {"Wstaw obiekt > Zbiornik",
     "never shown in the menu: the object pick list's group entry, which the value-list "
     "tests drive"},
    {"Wstaw obiekt > Inne", "never shown in the menu (the second \"Inne\"): the object pick list's group entry"},
    {"Wstaw obiekt > Armatura",
     "never shown in the menu (the second \"Armatura\"): the object pick list's group "
     "entry"},
    {u8("Węzeł > Interpoluj rzędną terenu"_cp), "hidden: its key Ctrl+I is driven as \"action a_NodeInterpolation\""},
    {"button PJLinkedMenuSpeedButton2",
     "the body of a drop-down button runs nothing: its arrow opens "
     "pm_rec_metryka, whose items are driven"},
    {"button PJLinkedMenuSpeedButton3",
     "the body of a drop-down button runs nothing: its arrow opens "
     "pm_rec_skojarzone, whose items are driven"},
    {"button tb_TableContent",
     "the body of a drop-down button runs nothing: its arrow opens pm_TableContent, whose "
     "items are driven"},
    {"button sb_ObjectParameters",
     "the object cell's button: it runs a_ObjectEdit, the object editor, which the "
     "dialog sweep drives (TtObjectProp)"},
    {"panel p_Side", holds_controls},
    {"panel gb_DataPanel", holds_controls},
    {"panel gb_PreviewPanel", holds_controls},
    {"panel st_ProfileName", shows_only},
    {"panel l_NodeNo", shows_only},
    {"panel l_cb_NetworkType", shows_only},
    {"panel l_rb_FlowDirectionLR", shows_only},
    {"panel l_e_StartX", shows_only},
    {"panel l_e_StartY", shows_only},
    {"panel l_e_StartAngle", shows_only},
    {"panel l_cb_NodeDescription", shows_only},
    {"panel l_cb_NodeWithSumpDescription", shows_only},
    {"panel l_cb_SectionDescription", shows_only},
    {"panel l_e_CrossingDescription", shows_only},
    {"panel l_e_ProtectingPipeDescription", shows_only},
    {"plant ts_SewageTreatment", u8("the page itself: \"Narzędzia > Oczyszczalnia ścieków\" shows it (driven)"_cp)},
    {"plant gb_Layout", holds_controls},
    {"plant gb_HighVentilation", holds_controls},
    {"plant gb_VentOutlet", holds_controls},
    {"plant gb_EndBar", holds_controls},
    {"plant gb_DrainageLayers", holds_controls},
    {"plant PageControl2", "its two pages are driven by name (plant ts_Drainage, plant ts_SandFilter)"},
    {"plant l_e_ElectrLength", shows_only},
    {"plant l_e_VentLength", shows_only},
    {"plant l_DrainageDimensions", shows_only},
    {"plant l_DrainageRealLength", shows_only},
    {"plant l_DrainageTrenchWidth", shows_only},
    {"plant l_se_DrainageBedsAmount", shows_only},
    {"plant l_se_DrainageMinLength", shows_only},
    {"plant l_e_DistanceBetweenPipes", shows_only},
    {"plant l_e_SandLayerHeight", shows_only},
    {"plant l_e_GravelLayerHeight", shows_only},
    {"plant l_SandFilterDimensions", shows_only},
    {"plant l_SandFilterRealArea", shows_only},
    {"plant l_se_SandFilterMinArea", shows_only},
    {"plant Shape1", shows_only},
    {"plant Shape2", shows_only},
};

// The commands that open a dialog whose own controls the dialog sweep
// drives (a change and OK, and Cancel), by the dialog's class.
const std::map<std::string, std::string> opens_dialog = {
    {"Plik > Konfiguracja", "Ttopcje"},
    {"button SpeedButton8", "Ttopcje"},
    {"Plik > Importuj...", "TtImport"},
    {u8("Profil > Import współrzędnych z pliku DXF..."_cp), "TtDXFImport"},
    {"Profil > Import kolizji z pliku DXF...", "TtDXFImport"},
    {u8("Profil > Import granic działek z pliku DXF..."_cp), "TtDXFImport"},
    {u8("Węzeł > Edytuj obiekt"_cp), "TtObjectProp"},
    {"popup pm_dane > mi_ObjectEdit", "TtObjectProp"},
    {u8("Narzędzia > Edytor kolizji"_cp), "Ttkolizje"},
    {u8("Narzędzia > Edytor rur osłonowych"_cp), "Ttoslonowe"},
    {u8("Narzędzia > Edytor przekrojów"_cp), "Ttprzekroje"},
    {u8("Narzędzia > Opis terenu"_cp), "TtTerrainDesc"},
    {u8("Narzędzia > Granice działek"_cp), "TtBoundaryDesc"},
    {u8("Narzędzia > Dodatkowe rzędne"_cp), "TtOrdinates"},
    {u8("Narzędzia > Studzienki"_cp), "TtSumps"},
    {u8("Narzędzia > Typoszereg rur"_cp), "TtPipeSystem"},
    // "Tak" to its question opens the library's browser, "Nie" the node
    // chooser (Ttcopy, swept too).
    {"Wstaw obiekt > Studzienka", "TtObjects"},
    {"Wstaw obiekt > Osadnik", "TtObjects"},
    {"Wstaw obiekt > Oczyszczalnia", "TtObjects"},
    {u8("Wstaw obiekt > Separator tłuszczu"_cp), "TtObjects"},
    {u8("Wstaw obiekt > Separator węglowodorów"_cp), "TtObjects"},
    {u8("Wstaw obiekt > Zbiornik na gaz płynny"_cp), "TtObjects"},
    {u8("Wstaw obiekt > Zbiornik na deszczówkę"_cp), "TtObjects"},
};

// The commands that only look or write elsewhere, as this sweep plays
// them: each checked by the rule of looking.
const std::set<std::string> looking = {
    "Plik > Drukuj...",
    "Plik > Ustawienia drukarki...",
    "Plik > Kopiuj dane",
    "Plik > Eksportuj...",
    "Profil > Szukaj ",
    "Pomoc > Pomoc",
    u8("Pomoc > Sprawdź aktualizacje"_cp),
    u8("Węzeł > Kopiuj"_cp),
    u8("Węzeł > Przekrój studni"_cp),
    u8("popup pm_dane > Przekrój studni"_cp),
    u8("Narzędzia > Dokumenty skojarzone"_cp),
    u8("Narzędzia > Ostrzeżenia i błędy"_cp),
    u8("Narzędzia > Sprawdzenie"_cp),
    u8("Narzędzia > Kosztorys"_cp),
    "panel cb_CalculateTerrainFromDepth",
    "Metryka > Zapisz",
    "Metryka > Zapisz / a file chosen",
    u8("Metryka > Zmień położenie"_cp),
    u8("Metryka > Zmień rozmiar"_cp),
    "button a_it_TemplateSave",
    "button a_it_TemplateSave / a file chosen",
    "button tb_mprzesun",
    "button tb_mrozmiar",
    "button tb_m10",
    "button SpeedButton6",
    "button SpeedButton9",
    "button SpeedButton10",
    "button sb_print",
    "button tb_panel",
    "button pan",
    "button sb_LockTabShifting",
    "button tb_PreviewProfile",
    "button tb_PreviewCrossSection",
    "button tb_PreviewScheme",
    "button tb_PreviewSump",
    "button tb_zoom_in",
    "button tb_zoom_out",
    "button tb_zoom_previous",
    "button tb_zoom_reset",
    "button tb_PreviewOnOff",
    "button tb_HideCrossing",
    "button tb_HideProtectingPipes",
    "button tb_HideCrossSections",
    "button tb_HideBoundaryDesc",
    "button tb_HidePageBorders",
    "action a_Zprevious",
    "popup pm_dane > Kopiuj",
    "popup pm_dane > sb_CopyToClipboard",
    u8("popup pm_dane > Dopasuj szerokość kolumn"_cp),
};

bool looks(const std::string& name) {
    if (looking.count(name)) return true;
    // A recent document template makes its document from the project: it
    // only looks.
    if (name.rfind("popup pm_rec_skojarzone > ", 0) == 0) return true;
    for (const sweep_command& c : looking_commands(""))
        if (c.name == name) return true;
    return false;
}

// What other tests of this sweep drive, by the test's name: the name of an
// enumerated thing (or of its variant) stands here when another case of
// this file plays it.
const std::map<std::string, std::string> driven_elsewhere = {
    {"Plik > Zapisz", "Saves"},
    {"Plik > Zapisz jako...", "Saves"},
    {"button sb_zapisz", "Saves"},
    {"action a_ProjectSave", "Saves"},
    {"Edycja > Cofnij", "UndoAndRedo"},
    {u8("Edycja > Ponów"_cp), "UndoAndRedo"},
    {"action a_Zprevious", "PreviewPage"},
    {"action a_NodeInterpolation", "EveryActionIsReached"},
};

// --- the sweep's fixture ----------------------------------------------------------------

// One way a user plays a command: its name (an enumerated name, or that
// name, " / " and the situation), what is done first outside the command
// (a page shown, another sample opened; the sample is opened again
// afterwards), and the play.
struct play {
    std::string name;
    std::function<void()> run;
    std::function<void()> prepare = {};
};

class CommandSweep : public SweepTest {
protected:
    static constexpr uint16_t sewer = 2;  // "Sieć kanalizacyjna": S1, S2, S3

    // Where every command starts: the data page, the sewer profile, S2's
    // terrain cell focused.
    void at_start() {
        if (Application()->ActiveForm() != Form1) Application()->set_active_form(Form1);
        if (Form1->PageControl1->ActivePage() != Form1->ts_Data)
            user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex());
        if (model().current_profile != sewer) user::choose_tab(Form1->tab_profile, sewer);
        cell(column_kind::ter, 1);
    }
    static void cell(column_kind k, int node) {
        Form1->sg1->FocusCell(model().position_of(k), node + 2, true);
        user::focus(Form1->sg1);
    }
    // The page shown by a user's choice of its tab.
    static void show_page(TTabSheet* page) {
        if (Form1->PageControl1->ActivePage() != page) user::choose_page(Form1->PageControl1, page->PageIndex());
    }
    static void show_plant_page() {
        if (!Form1->a_SewageTreatmentPlant->Checked()) Form1->a_SewageTreatmentPlant->Execute();
    }

    // A menu item as a user chooses it: its top menu opened, then the item.
    static void choose(TMenuItem* m) {
        TMenuItem* top = m;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        if (top != m) user::choose_menu(top);
        user::choose_menu(m);
    }
    // A popup menu opened over a control, the item picked.
    void pick(TPopupMenu* pm, TComponent* over, TMenuItem* item) {
        pm->PopupComponent = over;
        if (pm->OnPopup) pm->OnPopup(pm);
        ui().pick_from_popup(StringReplace(item->Caption(), "&", "", rfReplaceAll));
        pm->Popup(0, 0);
    }

    TMenuItem* main_item(const std::string& path) {
        for (TMenuItem* m : menu_leaves(Form1->MainMenu1->Items()))
            if (menu_path(m) == path) return m;
        ADD_FAILURE() << "no menu item " << path;
        return nullptr;
    }

    // The second sample: the golden project with the branch "Przyłącze nr 2"
    // drawn in plan across the sewer between S1 and S2, so that the search
    // for linked crossings finds where they cross. Made by the program from
    // the golden project, written as a project file.
    std::string crossing_sample() {
        const std::string path = home.file("crossing.hlv");
        if (FileExists(path)) return path;
        {
            project_edit edit;
            odcinek& branch = model().profiles.at(1);
            wezel first = branch.nodes.at(0);
            first.wsplx = 5512345.125;
            first.wsply = 4623455.5;
            wezel second = first;
            second.id = 40;
            second.wez = "H2";
            second.wsplx = 5512346.125;
            second.wsply = 4623456.5;
            branch.nodes = {first, second};
            branch.nodes[0].dlug = 0;
            branch.nodes[1].dlug = 1.4142135623731;
        }
        write_project_file(path);
        return path;
    }

    // Where the commands of the case start (at_start unless the case says).
    std::function<void()> start = [this] { at_start(); };

    // Plays one command by its rule: looking, or changing (a load, a
    // change, or nothing).
    void drive(const play& p) {
        start();
        if (p.prepare) p.prepare();
        if (looks(p.name)) {
            // A look that changed the project leaves it changed: the sample
            // comes back for the next command.
            if (!check_looks(p.name, p.run)) reopen_sample();
        } else {
            check(p.name, p.run);
        }
        if (p.prepare) reopen_sample();
    }

    // Whether an enumerated thing is covered: driven here (by its name, or by
    // a variant of it that changed something or only looked), only looking,
    // opening a swept dialog, driven by another case, or not driven with a
    // reason. What it did when driven plainly says what is missing.
    std::string uncovered(const reached& r) {
        const std::string& n = r.name;
        if (not_driven.count(n) || driven_elsewhere.count(n)) return {};
        if (looks(n) && driven.count(n)) return {};
        for (const sweep_command& c : looking_commands(""))
            if (c.name == n) return {};
        if (const auto d = opens_dialog.find(n); d != opens_dialog.end()) {
            const std::vector<std::string>& swept = swept_dialogs();
            if (swept.empty()) {
                awaiting_dialogs.insert(n + " (" + d->second + ")");
                return {};
            }
            if (std::find(swept.begin(), swept.end(), d->second) != swept.end()) return {};
            return "opens " + d->second + ", which the dialog sweep does not drive";
        }
        const std::string prefix = n + " / ";
        for (const auto& [name, outcome] : outcomes)
            if ((name == n || name.rfind(prefix, 0) == 0) && outcome.effect != sweep_effect::none) return {};
        for (const std::string& name : driven)
            if (name.rfind(prefix, 0) == 0 && looks(name)) return {};
        const auto o = outcomes.find(n);
        if (o == outcomes.end()) return "not driven (not reachable where the sweep starts, and no situation given)";
        std::string why = "changed nothing";
        for (const std::string& d : o->second.declined) why += "; only declined " + d;
        return why;
    }

    // Every enumerated thing whose name `belongs` says is this case's is
    // covered; the things awaiting the dialog sweep are told.
    void expect_covered(const std::function<bool(const reached&)>& belongs) {
        for (const reached& r : main_window_commands(ui())) {
            if (!belongs(r)) continue;
            const std::string why = uncovered(r);
            EXPECT_TRUE(why.empty()) << r.name << " is neither driven to a change, looking, a swept dialog, nor named "
                                     << "in the list of what is not driven: " << why;
        }
    }

    // What the case met of the lists that do not fail, told once at its end.
    void TearDown() override {
        for (const std::string& a : awaiting_dialogs)
            std::cout << "[ sweep    ] awaiting the dialog sweep: " << a << "\n";
        for (const std::string& n : redone_otherwise)
            std::cout << "[ sweep    ] redone otherwise than done (reported): " << n << "\n";
        for (const auto& [name, window] : windows_left)
            std::cout << "[ sweep    ] " << name << " left " << window << " active: Ctrl+Z pressed in the main "
                      << "window\n";
        SweepTest::TearDown();
    }

    // Each name of `driven_elsewhere` given to this case was driven here.
    void expect_driven_here(const std::string& test) {
        for (const auto& [name, where] : driven_elsewhere)
            if (where == test) EXPECT_TRUE(driven.count(name)) << name << " is said to be driven by " << test;
    }

    // The walk of the main menu's items under the top menus: each item a
    // user can reach where every command starts, chosen with whatever it
    // asks declined; then the plays given for the items; then every item of
    // those menus is covered.
    void walk_menu(const std::vector<std::string>& tops, const std::vector<play>& plays);

    std::set<std::string> awaiting_dialogs;
};

bool in_menu(const reached& r, const std::vector<std::string>& tops) {
    if (!r.item || r.item->menu() != Form1->MainMenu1) return false;
    for (const std::string& t : tops)
        if (r.name.rfind(t + " > ", 0) == 0) return true;
    return false;
}

void CommandSweep::walk_menu(const std::vector<std::string>& tops, const std::vector<play>& plays) {
    for (TMenuItem* m : menu_leaves(Form1->MainMenu1->Items())) {
        const std::string name = menu_path(m);
        if (!in_menu({name, nullptr, m}, tops) || not_driven.count(name) || driven_elsewhere.count(name)) continue;
        start();
        TMenuItem* top = m;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        user::choose_menu(top);
        if (menu_reachable(m)) drive({name, [m] { choose(m); }});
    }
    for (const play& p : plays) drive(p);
    expect_covered([&tops](const reached& r) { return in_menu(r, tops); });
}

TEST_F(CommandSweep, FileAndHelpMenus) {
    auto item = [this](const std::string& path) { return main_item(path); };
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
        choose(item("Plik > Importuj..."));
    };
    const std::string other = home.file("other.hlv");
    write_file(other, read_file(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/sewer.hlv"));
    walk_menu({"Plik", "Pomoc"}, {
                                     {u8("Plik > Otwórz / a project chosen"_cp),
                                      [&] {
                                          ui().choose_file(other);
                                          choose(item(u8("Plik > Otwórz"_cp)));
                                      }},
                                     {"Plik > Ustawienia drukarki... / OK",
                                      [&] {
                                          ui().confirm_printer_setup(true);
                                          choose(item("Plik > Ustawienia drukarki..."));
                                      }},
                                     {"Plik > O projekcie... / a value typed",
                                      [&] {
                                          ui().on_modal("Ttdane", [](TForm&) {
                                              user::click_cell(tdane->sag_MainData, 1, 1);
                                              user::type(tdane->sag_MainData, "Gmina Lipno");
                                              user::key(VK_RETURN);
                                              user::close(tdane);
                                          });
                                          choose(item("Plik > O projekcie..."));
                                      }},
                                     {"Plik > Wklej / another project's data on the clipboard",
                                      [&] {
                                          ui().clipboard = std::string("inwestor=Gmina Lipno\r\ngmina=Lipno\r\n");
                                          choose(item("Plik > Wklej"));
                                      }},
                                     {"Plik > Importuj... / levels into the named nodes",
                                      [&] { import_text(levels, &TtImport::rb_UpdateNodes, true); }},
                                     {"Plik > Importuj... / rows into the current profile",
                                      [&] { import_text(rows, &TtImport::rb_ToCurrentProfile, false); }},
                                     {"Plik > Importuj... / rows into a new profile",
                                      [&] { import_text(rows, &TtImport::rb_ToNewProfile, false); }},
                                     {"Plik > Konfiguracja / a drawing setting changed",
                                      [&] {
                                          ui().on_modal("Ttopcje", [](TForm&) {
                                              user::set_text(topcje->e_obsypka, "0.3");
                                              user::click(topcje->b_OK);
                                          });
                                          choose(item("Plik > Konfiguracja"));
                                      }},
                                     {"Plik > Konfiguracja / OK unchanged",
                                      [&] {
                                          ui().on_modal("Ttopcje", [](TForm&) { user::click(topcje->b_OK); });
                                          choose(item("Plik > Konfiguracja"));
                                      }},
                                 });
}

TEST_F(CommandSweep, ProfileMenu) {
    auto item = [this](const std::string& path) { return main_item(path); };
    auto answered = [&](const std::string& path, int answer) {
        return play{path + (answer == IDYES ? " / Tak" : " / Nie"), [this, item, path, answer] {
                        ui().answer(answer);
                        choose(item(path));
                    }};
    };
    walk_menu({"Profil"},
              {
                  {"Profil > Wstaw profil / a name typed, OK",
                   [&] {
                       ui().on_modal("Ttwstaw_tab", [](TForm&) {
                           user::set_text(twstaw_tab->e_tab_nazwa, "Nowy profil");
                           user::click(twstaw_tab->sb_ok);
                       });
                       choose(item("Profil > Wstaw profil"));
                   }},
                  answered(u8("Profil > Usuń profil"_cp), IDYES),
                  {u8("Profil > Zmień nazwę / a name typed, OK"_cp),
                   [&] {
                       ui().on_modal("Ttwstaw_tab", [](TForm&) {
                           user::set_text(twstaw_tab->e_tab_nazwa, "Kanał główny"_cp);
                           user::click(twstaw_tab->sb_ok);
                       });
                       choose(item(u8("Profil > Zmień nazwę"_cp)));
                   }},
                  {u8("Profil > Dołącz do profilu... / a profile chosen, Tak"_cp),
                   [&] {
                       ui().on_modal("TtSearch", [](TForm& f) {
                           Form1->tab_profile->SetTabIndex(1);
                           f.SetModalResult(mrOk);
                       });
                       ui().answer(IDYES);
                       choose(item(u8("Profil > Dołącz do profilu..."_cp)));
                   }},
                  {u8("Profil > Wyszukaj i dodaj kolizje \"powiązane\" / on routes that cross"_cp),
                   [&] { choose(item(u8("Profil > Wyszukaj i dodaj kolizje \"powiązane\""_cp))); },
                   [&] {
                       Form1->otworz(crossing_sample(), false);
                       at_start();
                   }},
                  answered(u8("Profil > Usuń automatycznie dodane kolizje... > z bieżącego profilu"_cp), IDYES),
                  answered(u8("Profil > Usuń automatycznie dodane kolizje... > z całego projektu"_cp), IDYES),
                  answered(u8("Profil > Usuń automatycznie dodane granice działek... > z bieżącego profilu"_cp), IDYES),
                  answered(u8("Profil > Usuń automatycznie dodane granice działek... > z całego projektu"_cp), IDYES),
              });
}

TEST_F(CommandSweep, ObjectMenu) {
    walk_menu({"Wstaw obiekt"}, {{"Wstaw obiekt > Studzienka / Tak", [this] {
                                      ui().answer(IDYES);
                                      choose(main_item("Wstaw obiekt > Studzienka"));
                                  }}});
}

TEST_F(CommandSweep, NodeAndToolsMenus) {
    auto item = [this](const std::string& path) { return main_item(path); };
    walk_menu({u8("Węzeł"_cp), u8("Narzędzia"_cp)},
              {
                  {u8("Węzeł > Usuń / Tak"_cp),
                   [&] {
                       ui().answer(IDYES);
                       choose(item(u8("Węzeł > Usuń"_cp)));
                   }},
                  {u8("Węzeł > Wytnij / Tak"_cp),
                   [&] {
                       ui().answer(IDYES);
                       choose(item(u8("Węzeł > Wytnij"_cp)));
                   }},
                  {u8("Węzeł > Wklej / S1 copied, pasted at S2"_cp), [&] { choose(item(u8("Węzeł > Wklej"_cp))); },
                   [&] {
                       cell(column_kind::ter, 0);
                       choose(item(u8("Węzeł > Kopiuj"_cp)));
                       cell(column_kind::ter, 1);
                   }},
                  {u8("Węzeł > Wklej z... / S1 chosen, OK"_cp),
                   [&] {
                       ui().on_modal("Ttcopy", [](TForm&) {
                           user::choose(tcopy->lb_NodeList, 0);
                           user::click(tcopy->sb_OK);
                       });
                       choose(item(u8("Węzeł > Wklej z..."_cp)));
                   }},
                  {u8("Narzędzia > Ostrzeżenia i błędy / after a drawing gave warnings"_cp),
                   [&] { choose(item(u8("Narzędzia > Ostrzeżenia i błędy"_cp))); },
                   [&] { Form1->a_DrawMake->Execute(); }},
              });
    // Whether the treatment plant's page shows is kept in the project file
    // ("oczyszczalnia" of "inne"), and opening the project shows it again:
    // showing it is a change, one step, the mark on as the saved bytes
    // differ (the rule of a change checked it above).
    const std::string plant = u8("Narzędzia > Oczyszczalnia ścieków"_cp);
    EXPECT_TRUE(driven.count(plant)) << plant;
    EXPECT_EQ(outcomes[plant].effect, sweep_effect::change) << plant;
}

// "Edycja > Cofnij" and "Edycja > Ponów" chosen after a change: the undo
// gives back what a save wrote before the change, unmarked, and Ctrl+Y what
// it wrote after; the redo gives back what it wrote after, and Ctrl+Z what it
// wrote before.
TEST_F(CommandSweep, UndoAndRedo) {
    at_start();
    const std::string before = saved_project_text();
    type_into_cell(column_kind::ter, 1, "121.90");
    const std::string after = saved_project_text();
    ASSERT_NE(before, after);
    ASSERT_TRUE(modified());
    const std::vector<std::pair<std::string, bool>> items = {{"Edycja > Cofnij", true},
                                                             {u8("Edycja > Ponów"_cp), false}};
    for (const auto& [name, backwards] : items) {
        SCOPED_TRACE(name);
        driven.insert(name);
        const std::string from = backwards ? after : before, to = backwards ? before : after;
        ASSERT_EQ(saved_project_text(), from);
        choose(main_item(name));
        EXPECT_TRUE(saved_project_text() == to) << name << ", " << first_difference(to, saved_project_text());
        EXPECT_EQ(modified(), !backwards) << name << ": marked exactly when the state is not the file's";
        check_timers(name);
        backwards ? redo_key() : undo_key();
        EXPECT_TRUE(saved_project_text() == from)
            << name << (backwards ? ": Ctrl+Y, " : ": Ctrl+Z, ") << first_difference(from, saved_project_text());
        if (backwards) undo_key();
    }
    expect_driven_here("UndoAndRedo");
    expect_covered([](const reached& r) { return in_menu(r, {"Edycja"}); });
}

// A save played as a user plays it on a modified project that holds an
// undo step and a redo step: Ctrl+S in the main window, the menu's items,
// the tool button, "Zapisz jako" with a file chosen.
TEST_F(CommandSweep, Saves) {
    auto modified_project = [this] {
        reopen_sample();
        at_start();
        type_into_cell(column_kind::ter, 1, "121.90");
        type_into_cell(column_kind::ter, 2, "122.90");
        undo_key();
        ASSERT_TRUE(modified());
        ASSERT_EQ(model().undo_list.size(), 1u);
        ASSERT_EQ(model().redo_list.size(), 1u);
        cell(column_kind::ter, 1);
    };
    const std::vector<sweep_command> saves = {
        {"action a_ProjectSave", [] { user::key('S', ssCtrl); }},
        {"Plik > Zapisz", [this] { choose(main_item("Plik > Zapisz")); }},
        {"button sb_zapisz", [] { user::click(static_cast<TControl*>(Form1->FindComponent("sb_zapisz"))); }},
        {"Plik > Zapisz jako...",
         [this] {
             ui().choose_file(home.file("saved as.hlv"));
             choose(main_item("Plik > Zapisz jako..."));
         }},
    };
    for (const sweep_command& c : saves) {
        modified_project();
        check_save(c.name, c.run);
    }
    EXPECT_EQ(model().project_path, home.file("saved as.hlv")) << "Zapisz jako: the project's file is the one chosen";
    expect_driven_here("Saves");
}

// The title-block page ("Metryka"): its menu and its tool bar, with the
// first box of the title block selected.
TEST_F(CommandSweep, TitleBlockPage) {
    start = [this] {
        if (Application()->ActiveForm() != Form1) Application()->set_active_form(Form1);
        if (Form1->PageControl1->ActivePage() != Form1->ts_InfoTable || model().current_profile != sewer) {
            at_start();
            show_page(Form1->ts_InfoTable);
        }
        if (auto* box = dynamic_cast<TWinControl*>(Form1->FindComponent("tabs1"))) user::focus(box);
    };
    const std::string chosen = home.file("chosen.hlm");
    write_file(chosen, read_file(std::string(HALVOREN_TEST_DATA) + "/project/title_block.hlm"));
    auto item = [this](const std::string& path) { return main_item(path); };
    auto button = [](TAction* a) {
        for (TControl* c : Form1->tb_InfoTable->children())
            if (c->Action() == a) return c;
        return static_cast<TControl*>(nullptr);
    };
    // The deletions first, each of the first box.
    for (const play& p : {play{u8("Metryka > Usuń pole / the first box chosen"_cp),
                               [&] { choose(item(u8("Metryka > Usuń pole"_cp))); }},
                          play{"button a_it_TextboxDelete / the first box chosen",
                               [&] { user::click(button(Form1->a_it_TextboxDelete)); }}})
        drive(p);
    std::vector<play> plays = {
        {"Metryka > Nowa / Nie",
         [&] {
             ui().answer(IDNO);
             choose(item("Metryka > Nowa"));
         }},
        {"Metryka > Nowa / Tak, kept as a template",
         [&] {
             ui().answer(IDYES);
             ui().choose_file(home.file("kept.hlm"));
             choose(item("Metryka > Nowa"));
         }},
        {u8("Metryka > Otwórz / Nie, a template chosen"_cp),
         [&] {
             ui().answer(IDNO);
             ui().choose_file(chosen);
             choose(item(u8("Metryka > Otwórz"_cp)));
         }},
        {u8("Metryka > Otwórz / Tak, kept as a template, a template chosen"_cp),
         [&] {
             ui().answer(IDYES);
             ui().choose_file(home.file("kept.hlm"));
             ui().choose_file(chosen);
             choose(item(u8("Metryka > Otwórz"_cp)));
         }},
        {"Metryka > Zapisz / a file chosen",
         [&] {
             ui().choose_file(home.file("saved.hlm"));
             choose(item("Metryka > Zapisz"));
         }},
        {"button a_it_TemplateNew / Nie",
         [&] {
             ui().answer(IDNO);
             user::click(button(Form1->a_it_TemplateNew));
         }},
        {"button a_it_TemplateOpen / Nie, a template chosen",
         [&] {
             ui().answer(IDNO);
             ui().choose_file(chosen);
             user::click(button(Form1->a_it_TemplateOpen));
         }},
        {"button a_it_TemplateSave / a file chosen",
         [&] {
             ui().choose_file(home.file("saved.hlm"));
             user::click(button(Form1->a_it_TemplateSave));
         }},
    };
    // The buttons of the page's tool bar, each clicked.
    for (TControl* c : Form1->tb_InfoTable->children()) {
        auto* b = dynamic_cast<TToolButton*>(c);
        if (!b || b->Style == TToolButtonStyle::tbsSeparator || b->Style == TToolButtonStyle::tbsDivider) continue;
        plays.push_back({button_name(b), [b] { user::click(b); }});
    }
    walk_menu({"Metryka"}, plays);
    expect_covered([](const reached& r) { return r.control && r.control->Parent() == Form1->tb_InfoTable; });
}

// The popup menu of the profile tabs, opened over the tabs on the sewer
// profile.
TEST_F(CommandSweep, TabsPopup) {
    std::vector<play> plays;
    auto pick_by = [this](TMenuItem* m) { return [this, m] { pick(Form1->pm_tabs, Form1->tab_profile, m); }; };
    for (TMenuItem* m : menu_leaves(Form1->pm_tabs->Items())) {
        const std::string name = popup_name(Form1->pm_tabs, m);
        plays.push_back({name, pick_by(m)});
    }
    auto answered = [&](const std::string& caption, const char* situation, std::function<void()> script) {
        for (TMenuItem* m : menu_leaves(Form1->pm_tabs->Items()))
            if (menu_path(m) == caption)
                plays.push_back({popup_name(Form1->pm_tabs, m) + " / " + situation, [this, m, script] {
                                     script();
                                     pick(Form1->pm_tabs, Form1->tab_profile, m);
                                 }});
    };
    answered("Wstaw profil", "a name typed, OK", [this] {
        ui().on_modal("Ttwstaw_tab", [](TForm&) {
            user::set_text(twstaw_tab->e_tab_nazwa, "Nowy profil");
            user::click(twstaw_tab->sb_ok);
        });
    });
    answered(u8("Usuń profil"_cp), "Tak", [this] { ui().answer(IDYES); });
    answered(u8("Zmień nazwę"_cp), "a name typed, OK", [this] {
        ui().on_modal("Ttwstaw_tab", [](TForm&) {
            user::set_text(twstaw_tab->e_tab_nazwa, "Kanał główny"_cp);
            user::click(twstaw_tab->sb_ok);
        });
    });
    for (const play& p : plays) drive(p);
    expect_covered([](const reached& r) { return r.item && r.item->menu() == Form1->pm_tabs; });
}

// The popup menu of the node table (and of the side panel's grid), opened
// over the cell or the block each item works on.
TEST_F(CommandSweep, TablePopup) {
    TPopupMenu* pm = Form1->pm_dane;
    auto over_table = [this, pm](TMenuItem* m) { return [this, pm, m] { pick(pm, Form1->sg1, m); }; };
    auto block = [](column_kind k) {
        const int c = model().position_of(k);
        Form1->sg1->FocusCell(c, 2, true);
        Form1->sg1->SetSelection(TGridRect{c, 2, c, 4});
        user::focus(Form1->sg1);
    };
    std::vector<play> plays;
    for (TMenuItem* m : menu_leaves(pm->Items())) {
        const std::string name = popup_name(pm, m);
        if (m == Form1->mi_col2data) {
            plays.push_back({name, [this, pm, m] {
                                 Form1->sag_Panel->FocusCell(2, Form1->sag_Panel->RowCount() - 1, true);
                                 user::focus(Form1->sag_Panel);
                                 pick(pm, Form1->sag_Panel, m);
                             }});
        } else if (m == Form1->mi_InterpolationBetweenNodes) {
            plays.push_back({name, [this, pm, m, block] {
                                 block(column_kind::ter);
                                 pick(pm, Form1->sg1, m);
                             }});
        } else if (m == Form1->mi_SlopeInterpolation) {
            // The sample's sewer falls evenly from S1 to S3: a pipe ordinate
            // typed at S2 makes slopes that the interpolation evens out.
            plays.push_back({name + " / after S2's pipe ordinate was typed",
                             [this, pm, m, block] {
                                 block(column_kind::spad);
                                 pick(pm, Form1->sg1, m);
                             },
                             [] { type_into_cell(column_kind::dno, 1, "117.5"); }});
        } else if (m == Form1->mi_ChangeValue) {
            plays.push_back({name + " / a block of terrains raised by 0,5", [this, pm, m, block] {
                                 block(column_kind::ter);
                                 ui().on_modal("TtNewValue", [](TForm&) {
                                     TtNewValue& d = *tNewValue;
                                     user::choose(d.rg_NewValue, 2);  // added
                                     user::set_text(d.e_NewValue, "0.5");
                                     user::click(d.b_OK);
                                 });
                                 pick(pm, Form1->sg1, m);
                             }});
        } else if (m == Form1->mi_ColExchange) {
            plays.push_back({name + " / a target chosen, OK", [this, pm, m] {
                                 ui().on_modal("Ttcols", [](TForm&) {
                                     user::choose(tcols->lb_ColumnList, 0);
                                     user::click(tcols->sb_Ok);
                                 });
                                 pick(pm, Form1->sg1, m);
                             }});
        } else if (m->Action() == Form1->a_CellPaste) {
            plays.push_back({name + " / a terrain on the clipboard, Tak", [this, pm, m] {
                                 ui().clipboard = std::string("121.9");
                                 ui().answer(IDYES);  // the value there is replaced
                                 pick(pm, Form1->sg1, m);
                             }});
        }
        if (!opens_dialog.count(name) && m != Form1->mi_col2data && m != Form1->mi_InterpolationBetweenNodes &&
            m != Form1->mi_SlopeInterpolation)
            plays.push_back({name, over_table(m)});
    }
    // "Spadek" stores the slopes without a recalculation, as the command is
    // specified; the recalculation that follows its redo makes them follow
    // the pipe ordinates again (reported, not mended).
    const std::string slope = popup_name(pm, Form1->mi_SlopeInterpolation) + " / after S2's pipe ordinate was typed";
    known_redo_differences[slope] = "the slopes stored without a recalculation";
    for (const play& p : plays) drive(p);
    expect_covered([pm](const reached& r) { return r.item && r.item->menu() == pm; });
    for (const auto& [name, why] : known_redo_differences)
        EXPECT_TRUE(std::any_of(redone_otherwise.begin(), redone_otherwise.end(),
                                [&](const std::string& n) { return n.rfind(name, 0) == 0; }))
            << name << " is redone as it was done now: take it off the known differences (" << why << ")";
}

// The three recent-files menus of the file tool bar, each with four
// entries in the user's settings: the projects (each a load), the
// title-block templates (the title block replaced), the document templates
// (a document written from the project).
TEST_F(CommandSweep, RecentFilesPopups) {
    const std::string ini = user_settings_file();
    for (int n = 4; n >= 1; --n) {
        const std::string project = home.file("recent" + std::to_string(n) + ".hlv");
        write_file(project, read_file(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/" +
                                      (n % 2 ? "sewer.hlv" : "small.hlv")));
        add_recent_file(project, "pliki", ini);
        const std::string block = home.file("recent" + std::to_string(n) + ".hlm");
        write_file(block, read_file(std::string(HALVOREN_TEST_DATA) + "/project/title_block.hlm"));
        add_recent_file(block, "pliki_metryka", ini);
        const std::string document = home.file("recent" + std::to_string(n) + ".wzr");
        write_file(document, read_file(std::string(HALVOREN_RESOURCE_DIR) + "/templates/dane_projektu.wzr"));
        add_recent_file(document, "pliki_skojarzone", ini);
    }
    std::vector<play> plays;
    for (TPopupMenu* pm : {Form1->pm_rec, Form1->pm_rec_metryka, Form1->pm_rec_skojarzone})
        for (TMenuItem* m : menu_leaves(pm->Items())) {
            const std::string name = popup_name(pm, m);
            plays.push_back({name, [this, pm, m] { pick(pm, nullptr, m); }});
            if (pm == Form1->pm_rec_metryka) {
                plays.push_back({name + " / Nie", [this, pm, m] {
                                     ui().answer(IDNO);
                                     pick(pm, nullptr, m);
                                 }});
                plays.push_back({name + " / Tak, kept as a template", [this, pm, m] {
                                     ui().answer(IDYES);
                                     ui().choose_file(home.file("kept.hlm"));
                                     pick(pm, nullptr, m);
                                 }});
            }
        }
    for (const play& p : plays) drive(p);
    expect_covered([](const reached& r) {
        return r.item && (r.item->menu() == Form1->pm_rec || r.item->menu() == Form1->pm_rec_metryka ||
                          r.item->menu() == Form1->pm_rec_skojarzone);
    });
}

// The tool and speed buttons of the main window but those of the preview
// and title-block pages (their cases drive them there), each clicked where
// every command starts.
TEST_F(CommandSweep, ToolButtons) {
    auto elsewhere = [](const TControl* c) { return under(c, Form1->tb_podglad1) || under(c, Form1->tb_InfoTable); };
    std::vector<play> plays;
    for (const reached& r : main_window_commands(ui())) {
        if (!r.control || r.name.rfind("button ", 0) != 0 || elsewhere(r.control) || not_driven.count(r.name) ||
            driven_elsewhere.count(r.name))
            continue;
        TControl* b = r.control;
        plays.push_back({r.name, [b] { user::click(b); }});
    }
    const std::string other = home.file("other.hlv");
    write_file(other, read_file(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/sewer.hlv"));
    plays.push_back({"button PJSB_otworz / a project chosen", [this, other] {
                         ui().choose_file(other);
                         user::click(Form1->PJSB_otworz);
                     }});
    plays.push_back({"button SpeedButton8 / a drawing setting changed", [this] {
                         ui().on_modal("Ttopcje", [](TForm&) {
                             user::set_text(topcje->e_obsypka, "0.3");
                             user::click(topcje->b_OK);
                         });
                         user::click(Form1->SpeedButton8);
                     }});
    for (const play& p : plays) drive(p);
    expect_covered([&elsewhere](const reached& r) {
        return r.control && r.name.rfind("button ", 0) == 0 && !elsewhere(r.control);
    });
}

// The preview page: its sheet, hide and zoom buttons, the menu of the rows
// of the table under the profile, the side panel's group of the sheet's
// placement and descriptions, and Ctrl+Z there (the previous view).
TEST_F(CommandSweep, PreviewPage) {
    // The preview stays shown between its commands (showing it draws).
    start = [this] {
        if (Application()->ActiveForm() != Form1) Application()->set_active_form(Form1);
        if (Form1->PageControl1->ActivePage() == Form1->ts_DrawingPreview && model().current_profile == sewer) return;
        at_start();
        show_page(Form1->ts_DrawingPreview);
    };
    auto scheme = [] { user::click(Form1->tb_PreviewScheme); };
    std::vector<play> plays;
    for (TControl* c : Form1->tb_podglad1->children()) {
        auto* b = dynamic_cast<TToolButton*>(c);
        if (!b || not_driven.count(button_name(b))) continue;
        plays.push_back({button_name(b), [b] { user::click(b); }});
    }
    // The menu is filled as it opens.
    ui().dismiss_popup();
    Form1->pm_TableContent->Popup(0, 0);
    for (TMenuItem* m : menu_leaves(Form1->pm_TableContent->Items())) {
        const std::string caption = m->Caption();
        plays.push_back({popup_name(Form1->pm_TableContent, m), [this, caption] {
                             Form1->pm_TableContent->PopupComponent = Form1->tb_TableContent;
                             ui().pick_from_popup(caption);
                             Form1->pm_TableContent->Popup(0, 0);
                         }});
    }
    auto typed = [](TEdit* e, const char* text) {
        return [e, text] {
            user::focus(e);
            user::set_text(e, text);
            user::key(VK_RETURN);
        };
    };
    plays.push_back({"action a_Zprevious", [] {
                         user::click(Form1->tb_zoom_in);
                         user::key(VK_LEFT, ssAlt);
                     }});
    plays.push_back({"panel e_StartX", typed(Form1->e_StartX, "10")});
    plays.push_back({"panel e_StartY", typed(Form1->e_StartY, "-20")});
    plays.push_back({"panel e_StartAngle", typed(Form1->e_StartAngle, "30"), scheme});
    for (TComboBox* c : {Form1->cb_NodeDescription, Form1->cb_NodeWithSumpDescription, Form1->cb_SectionDescription}) {
        plays.push_back({"panel " + c->Name(),
                         [c] {
                             user::focus(c);
                             user::set_text(c, "@_wez @_ter");
                             user::key(VK_RETURN);
                         },
                         scheme});
    }
    for (auto [box, edit] : {std::pair{Form1->cb_CrossingDescLikeInEditor, Form1->e_CrossingDescription},
                             std::pair{Form1->cb_ProtectingPipeDescLikeInEditor, Form1->e_ProtectingPipeDescription}}) {
        plays.push_back({"panel " + box->Name(), [box] { user::click(box); }});
        plays.push_back({"panel " + edit->Name(), typed(edit, "opis"), [box] { user::click(box); }});
    }
    for (const play& p : plays) drive(p);
    expect_driven_here("PreviewPage");
    expect_covered([](const reached& r) {
        return (r.control && (under(r.control, Form1->tb_podglad1) || under(r.control, Form1->gb_PreviewPanel))) ||
               (r.item && r.item->menu() == Form1->pm_TableContent);
    });
}

// The side panel on the data page: the grid of the kinds beside the table
// and the current profile's settings, each changed as a user changes it on
// the sewer profile.
TEST_F(CommandSweep, SidePanel) {
    auto click = [](TControl* c) { return [c] { user::click(c); }; };
    auto other_item = [](TRadioGroup* g) { return [g] { user::choose(g, g->ItemIndex() == 1 ? 2 : 1); }; };
    auto typed = [](TEdit* e, const char* text) {
        return [e, text] {
            user::focus(e);
            user::set_text(e, text);
            user::focus(Form1->sg1);
        };
    };
    TForm1& f = *Form1;
    const std::vector<play> plays = {
        {"panel sag_Panel",
         [&f] {
             user::click_cell(f.sag_Panel, 2, 1);
             user::type(f.sag_Panel, "5");
             user::key(VK_RETURN);
         }},
        {"panel cb_NetworkType", [&f] { user::choose(f.cb_NetworkType, f.cb_NetworkType->ItemIndex() == 2 ? 3 : 2); }},
        {"panel rg_ManuallyValue", other_item(f.rg_ManuallyValue)},
        {"panel cb_CalculateTerrainFromDepth", click(f.cb_CalculateTerrainFromDepth),
         [&f] { user::choose(f.rg_ManuallyValue, 1); }},
        {"panel rg_ManuallyValueDistance", other_item(f.rg_ManuallyValueDistance)},
        {"panel rg_PipeOrdinateMode", other_item(f.rg_PipeOrdinateMode)},
        {"panel cb_PipellTerrain", click(f.cb_PipellTerrain)},
        {"panel cb_PipellTerrain / Tak",
         [&f, this] {
             ui().answer(IDYES);  // the slopes and depths are given up
             user::click(f.cb_PipellTerrain);
         }},
        {"panel cb_CompareLevel", click(f.cb_CompareLevel)},
        {"panel e_CompareLevel", typed(f.e_CompareLevel, "99.5"), click(f.cb_CompareLevel)},
        // Leaving the edit offers the value to the other profiles: a command
        // of its own after the typing.
        {"panel e_CompareLevel / left, offered to the other profiles, Tak",
         [&f, this] {
             ui().answer(IDYES);
             user::focus(f.sg1);
         },
         [&f] {
             user::click(f.cb_CompareLevel);
             user::focus(f.e_CompareLevel);
             user::set_text(f.e_CompareLevel, "99.5");
         }},
        {"panel cb_CustomXScale", click(f.cb_CustomXScale)},
        {"panel e_ProfileXScale", typed(f.e_ProfileXScale, "250"), click(f.cb_CustomXScale)},
        {"panel e_ProfileXScale / left, offered to the other profiles, Tak",
         [&f, this] {
             ui().answer(IDYES);
             user::focus(f.sg1);
         },
         [&f] {
             user::click(f.cb_CustomXScale);
             user::focus(f.e_ProfileXScale);
             user::set_text(f.e_ProfileXScale, "250");
         }},
        {"panel rb_FlowDirectionRL", click(f.rb_FlowDirectionRL)},
        {"panel rb_FlowDirectionLR", click(f.rb_FlowDirectionLR), click(f.rb_FlowDirectionRL)},
    };
    for (const play& p : plays) drive(p);
    expect_covered([](const reached& r) {
        return r.name.rfind("panel ", 0) == 0 && !under(r.control, Form1->gb_PreviewPanel);
    });
}

// The treatment-plant page, shown from its menu item: the drainage field's
// and the sand filter's sizes, the connection and the ventilation.
TEST_F(CommandSweep, TreatmentPlantPage) {
    TForm1& f = *Form1;
    start = [this, &f] {
        if (Application()->ActiveForm() != Form1) Application()->set_active_form(Form1);
        if (f.PageControl1->ActivePage() != f.ts_SewageTreatment || model().current_profile != sewer) {
            at_start();
            show_plant_page();
        }
        if (f.PageControl2->ActivePage() != f.ts_Drainage)
            user::choose_page(f.PageControl2, f.ts_Drainage->PageIndex());
    };
    auto filter_page = [&f] { user::choose_page(f.PageControl2, f.ts_SandFilter->PageIndex()); };
    auto click = [](TControl* c) { return [c] { user::click(c); }; };
    auto typed = [](TEdit* e, const char* text, TWinControl* next) {
        return [e, text, next] {
            user::focus(e);
            user::set_text(e, text);
            user::focus(next);
        };
    };
    const std::vector<play> plays = {
        {"plant e_ElectrLength", typed(f.e_ElectrLength, "12", f.e_VentLength)},
        {"plant e_VentLength", typed(f.e_VentLength, "3.5", f.e_ElectrLength)},
        {"plant rb_VentWallOutside", click(f.rb_VentWallOutside)},
        {"plant rb_VentWallInside", click(f.rb_VentWallInside), click(f.rb_VentWallOutside)},
        {"plant cb_VentMast", click(f.cb_VentMast)},
        {"plant tb_DrainageTrenchAmount", [&f] { user::set_position(f.tb_DrainageTrenchAmount, 4); }},
        {"plant tb_DrainageTrenchLength", [&f] { user::set_position(f.tb_DrainageTrenchLength, 20); }},
        {"plant sg_FirstSump", [&f] { user::click_cell(f.sg_FirstSump, 0, 1); }},
        {"plant sg_LastSump", [&f] { user::click_cell(f.sg_LastSump, 0, 1); }},
        {"plant se_DrainageBedsAmount", [&f] { user::set_value(f.se_DrainageBedsAmount, 2); }},
        {"plant se_DrainageMinLength", [&f] { user::set_value(f.se_DrainageMinLength, 100); }},
        {"plant e_DistanceBetweenPipes", typed(f.e_DistanceBetweenPipes, "2.0", f.e_SandLayerHeight)},
        {"plant cb_IsEndBar", click(f.cb_IsEndBar)},
        {"plant cb_DrainageEndBar", click(f.cb_DrainageEndBar)},
        {"plant e_SandLayerHeight", typed(f.e_SandLayerHeight, "0.5", f.e_GravelLayerHeight)},
        {"plant e_GravelLayerHeight", typed(f.e_GravelLayerHeight, "0.2", f.e_SandLayerHeight)},
        // Each layer's height is taken as its edit is left, here for the
        // spacing's edit (which, left in turn unchanged, changes nothing).
        {"plant e_SandLayerHeight / left for the spacing",
         [&f] {
             user::focus(f.e_DistanceBetweenPipes);
             user::focus(f.e_ElectrLength);
         },
         [&f] {
             user::focus(f.e_SandLayerHeight);
             user::set_text(f.e_SandLayerHeight, "0.5");
         }},
        {"plant e_GravelLayerHeight / left for the spacing",
         [&f] {
             user::focus(f.e_DistanceBetweenPipes);
             user::focus(f.e_ElectrLength);
         },
         [&f] {
             user::focus(f.e_GravelLayerHeight);
             user::set_text(f.e_GravelLayerHeight, "0.2");
         }},
        {"plant cb_MarkDrainageLayersOnDrawing", click(f.cb_MarkDrainageLayersOnDrawing)},
        {"plant cb_DrainagePiezometer", click(f.cb_DrainagePiezometer)},
        {"plant ts_SandFilter", filter_page},
        {"plant ts_Drainage", [&f] { user::choose_page(f.PageControl2, f.ts_Drainage->PageIndex()); }, filter_page},
        {"plant tb_SandFilterWidth", [&f] { user::set_position(f.tb_SandFilterWidth, 4); }, filter_page},
        {"plant tb_SandFilterLength", [&f] { user::set_position(f.tb_SandFilterLength, 10); }, filter_page},
        {"plant se_SandFilterMinArea", [&f] { user::set_value(f.se_SandFilterMinArea, 30); }, filter_page},
        {"plant cb_SandFilterAutoCorrect", click(f.cb_SandFilterAutoCorrect), filter_page},
    };
    for (const play& p : plays) drive(p);
    expect_covered([](const reached& r) { return r.name.rfind("plant ", 0) == 0; });
}

// Every action of the main window's action list is reached: by a menu
// item, popup item or button that shows it (their cases cover those), by
// its own key where it has nothing else, or stands in a list.
TEST_F(CommandSweep, EveryActionIsReached) {
    drive({"action a_NodeInterpolation", [] { user::key('I', ssCtrl); }});
    const std::vector<reached> all = main_window_commands(ui());
    for (const reached& r : all) {
        if (r.name.rfind("action ", 0) != 0) continue;
        bool client = false;
        for (const reached& c : all)
            client = client || (c.action == r.action && (c.item || c.control) && !not_driven.count(c.name));
        const std::string why = client ? std::string() : uncovered(r);
        EXPECT_TRUE(why.empty()) << r.name << " has no menu item, popup item or button driven, and is neither "
                                 << "driven by its key, looking, nor named in the list of what is not driven: " << why;
    }
    expect_driven_here("EveryActionIsReached");
}

// Typing, pasting and the keys of the node table on the sewer profile.
TEST_F(CommandSweep, KeysAndCells) {
    const std::vector<sweep_command> commands = {
        {"a terrain typed", [] { type_into_cell(column_kind::ter, 1, "121.90"); }},
        {"a comment typed", [] { type_into_cell(column_kind::kom, 0, "przy skrzyżowaniu"_cp); }},
        {"a diameter typed", [] { type_into_cell(column_kind::fi, 2, "250"); }},
        {"a material pasted down the column (Ctrl+V)",
         [this] {
             ui().clipboard = std::string("PE 100\r\nPE 100\r\n");
             cell(column_kind::mat, 0);
             user::key('V', ssCtrl);
         }},
        {"a diameter pasted over the values (Ctrl+V)",
         [this] {
             ui().clipboard = std::string("315\r\n315\r\n");
             cell(column_kind::fi, 1);
             ui().answer(IDYES);
             user::key('V', ssCtrl);
         }},
        {"a node inserted (Ins)", [] { user::key(VK_INSERT); }},
        {"a node deleted (Del)",
         [this] {
             ui().answer(IDYES);
             user::key(VK_DELETE);
         }},
        {"a value copied down (Shift+Down)",
         [] {
             cell(column_kind::ter, 0);
             user::key(VK_DOWN, ssShift);
         }},
        {"a node copied down whole (Shift+Alt+Down)", [] { user::key(VK_DOWN, ssShift | ssAlt); }},
        {"a casing pipe's diameter changed in its editor",
         [this] {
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
    };
    for (const sweep_command& c : commands) drive({c.name, c.run});
}

}  // namespace
