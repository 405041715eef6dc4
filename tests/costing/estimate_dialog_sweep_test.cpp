// The estimate window's dialogs played through their own controls, on the
// sample project and two sample estimates opened from their files, from a
// fresh configuration folder, by the estimate's own rule: a change and OK
// marks exactly the estimates whose bytes a save writes changed, and one
// Ctrl+Z gives back the current estimate's bytes before, one Ctrl+Y those
// after; Cancel (or the close button) leaves every estimate's bytes, its
// mark and its history as they were, and the project too. Each dialog's
// inner commands are found in the dialog, and each is driven or named with
// its reason.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "costing/costing_state.h"
#include "costing/estimate_edit.h"
#include "files/project_journal.h"
#include "forms/dane.h"
#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/kosztprop.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "model/warnings.h"
#include "forms/kosztorys_alias.h"
#include "forms/warnings.h"
#include "forms/search.h"
#include "model/cost_state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/command_sweep.h"
#include "support/cost_builders.h"
#include "support/dialog_sweep.h"
#include "support/fixture.h"
#include "support/sample_project.h"
#include "widgets/aligrid.h"

namespace {

// A fixture shared by every sweep case. Its constructor writes the two sample estimate files once.
// Each case then reopens them through open_samples, inside changes or looks, so one case's edits
// never reach the next. The driven map gathers the command names those helpers record.
// expect_every_inner_command checks that map against the dialog's own commands at the end of each
// test.
class EstimateDialogSweep : public ProgramTest {
protected:
    // The order matters. The main window and the sample project come first, then the estimate
    // window is shown and the rates seeded. The warnings handler is registered before kosztorysuj,
    // because the generation raises that modal while kosztorysuj runs.
    EstimateDialogSweep() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        make_sample_project_with_mark_and_sump();
        w = tKosztorys;
        w->Show();
        seed_cost_rates();
        // The sample's branch ends at S2 by its name, 0.75 m above the
        // main's pipe there (180.35 against 179.60), and drops into the
        // sump: a bill line the template prices nowhere, which the
        // warnings list names.
        ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
        Form1->kosztorysuj();
        // The generated estimate sits at index 0 and is written as a.kst. After
        // seed_cost_estimates the list is cut to one estimate, which is written as b.kst over the
        // same index.
        save_as(0, "a.kst");
        seed_cost_estimates();
        cost_data().estimates.resize(1);
        save_as(0, "b.kst");
        allow_unused_script();
    }
    // Every estimate's mark is cleared after the window is hidden, so the fixture's teardown finds
    // no estimate marked modified, whatever the last case left.
    ~EstimateDialogSweep() override {
        w->Hide();
        for (kosztorys& estimate : cost_data().estimates) estimate.modified = false;
    }

    // The file name is set before the window writes the estimate, so the record carries the path
    // it was written to. at() throws when the index is out of range rather than writing past the
    // list.
    void save_as(int index, const std::string& name) {
        cost_data().estimates.at(static_cast<std::size_t>(index)).file_name = home.file(name);
        w->Koszt_zapisz(index, home.file(name));
    }
    // The two sample estimates as opened: unmodified, no history; A
    // current, its first position selected in the tree, which has the keys.
    void open_samples() {
        // Both files are opened after koszt_nowy. Each ASSERT_TRUE here returns only from
        // open_samples, so a caller goes on after a failed open and fails later on its own checks.
        w->koszt_nowy();
        ASSERT_TRUE(w->Koszt_otworz(home.file("a.kst")));
        ASSERT_TRUE(w->Koszt_otworz(home.file("b.kst")));
        // Tab 0 is made current, and the estimates are recalculated before the tree is rebuilt and
        // expanded. select walks the tree's nodes by position, so the tree must be complete first.
        w->tabs_odswiez(0);
        w->przelicz();
        w->utworz_drzewo();
        w->tv_koszt->FullExpand();
        select(0, 0);
        { estimate_edit serials; }
    }
    // The walk moves e siblings along from the first top node, then takes child p; p = -1 selects
    // the top node itself. For example, select(0, 0) picks the first child of the first top node,
    // and select(1) the second top node. Focus goes to the tree so that the Ctrl+Z and Ctrl+Y keys
    // sent later land there.
    void select(int e, int p = -1) {
        TTreeNode* n = w->tv_koszt->Items().GetFirstNode();
        for (int i = 0; n && i < e; ++i) n = n->getNextSibling();
        ASSERT_NE(n, nullptr);
        if (p >= 0) n = n->Item(p);
        w->tv_koszt->SetSelected(n);
        user::focus(w->tv_koszt);
    }
    // The whole list is scanned, so when several items match the key, the last one stays selected.
    // When none matches, the selection is left as it was. Items whose library_position is null are
    // skipped.
    void choose_library(const std::string& key, bool focused) {
        for (int i = 0; i < w->lb_knrs->Items().Count(); ++i)
            if (w->library_position(i) && w->library_position(i)->key == key) w->lb_knrs->SetItemIndex(i);
        if (focused) user::focus(w->lb_knrs);
    }
    // The dialog of class `cls` opened by `open`, `play` run while it
    // shows; fails when it did not show.
    void in_dialog(const std::string& cls, const std::function<void()>& open, const std::function<void(TForm&)>& play) {
        // The handler is registered before open() because the modal runs inside open(), and the
        // flag is read only after it returns. EXPECT rather than ASSERT lets the case go on to its
        // own checks.
        bool shown = false;
        ui().on_modal(cls, [&](TForm& f) {
            shown = true;
            play(f);
        });
        open();
        EXPECT_TRUE(shown) << cls << " did not show";
    }

    // One estimate's state as the rules compare it: its save bytes, its modified mark, and the
    // lengths of its undo and redo lists.
    struct kept {
        std::string bytes;
        bool modified = false;
        std::size_t undo = 0, redo = 0;
    };
    // The snapshot is keyed by serial, not by index, so an estimate that moves in the list is
    // still compared with itself.
    static std::map<uint32_t, kept> estimates_now() {
        std::map<uint32_t, kept> out;
        for (const kosztorys& k : cost_data().estimates) {
            const estimate_history& h = costing().edits.histories[k.serial];
            out[k.serial] = {estimate_save_bytes(k), k.modified, h.undo.size(), h.redo.size()};
        }
        return out;
    }
    // Yields an empty string when current_estimate is out of range, for example when no estimate
    // is open, instead of indexing past the list.
    static std::string current_bytes() {
        const kosztorysy& c = cost_data();
        return c.current_estimate < c.estimates.size() ? estimate_save_bytes(c.estimates[c.current_estimate])
                                                       : std::string();
    }

    // A command of a dialog that changes the current estimate: every
    // estimate is marked exactly when its bytes changed, and one Ctrl+Z
    // gives back the current one's bytes before, one Ctrl+Y those after.
    void changes(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
        // The part of the command name before the first ':' is what gets recorded. "b_OK: the
        // quantity typed" counts as b_OK, and a name without ':' is recorded whole.
        const std::string name = dialog + " > " + command;
        SCOPED_TRACE(name);
        driven[dialog].insert(command.substr(0, command.find(':')));
        open_samples();
        const std::map<uint32_t, kept> before = estimates_now();
        const std::string project = saved_project_text();
        run();
        // Every scripted answer must have been consumed by the command. forget_script then drops
        // the rest, so a leftover answer cannot be used by the Ctrl+Z below.
        EXPECT_TRUE(ui().script_used_up()) << name << ": " << ui().unused_script() << " left";
        ui().forget_script();
        const kosztorysy& k = cost_data();
        // Indexing the estimates below needs at least one, so an empty list stops the case here.
        ASSERT_FALSE(k.estimates.empty()) << name;
        for (const kosztorys& e : k.estimates) {
            const auto was = before.find(e.serial);
            // An estimate that the command itself opened has no earlier state, so the mark rule is
            // not applied to it.
            if (was == before.end()) continue;
            // An estimate already marked must stay marked; an unmarked one must be marked exactly
            // when its bytes changed. For example, with A unmarked and changed and B unmarked and
            // untouched, A must be marked and B must not.
            EXPECT_EQ(e.modified, was->second.modified || estimate_save_bytes(e) != was->second.bytes)
                << name << ": the mark of " << e.file_name;
        }
        EXPECT_TRUE(saved_project_text() == project)
            << name << ": changed the project, " << first_difference(project, saved_project_text());
        // The estimate that is current after the command must be one that existed before it. Only
        // that estimate is checked for undo and redo.
        const kosztorys& current = k.estimates[k.current_estimate];
        const auto was = before.find(current.serial);
        ASSERT_NE(was, before.end()) << name;
        const std::string after = current_bytes();
        // Without this check, a command that changed nothing would pass the Ctrl+Z comparison
        // trivially, since the bytes before would equal the bytes now.
        ASSERT_NE(after, was->second.bytes) << name << ": the change left the estimate's bytes as they were";
        // A single key press must undo the whole command. A command that left several undo steps
        // would stop short of the bytes before.
        user::key('Z', ssCtrl);
        EXPECT_EQ(current_bytes(), was->second.bytes)
            << name << ": Ctrl+Z, " << first_difference(was->second.bytes, current_bytes());
        user::key('Y', ssCtrl);
        EXPECT_EQ(current_bytes(), after) << name << ": Ctrl+Y, " << first_difference(after, current_bytes());
    }
    // A command that must change nothing: every estimate's bytes, mark and
    // history, and the project, as they were.
    void looks(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
        const std::string name = dialog + " > " + command;
        SCOPED_TRACE(name);
        driven[dialog].insert(command.substr(0, command.find(':')));
        open_samples();
        const std::map<uint32_t, kept> before = estimates_now();
        const std::string project = saved_project_text();
        run();
        EXPECT_TRUE(ui().script_used_up()) << name << ": " << ui().unused_script() << " left";
        ui().forget_script();
        const std::map<uint32_t, kept> after = estimates_now();
        // The loop walks only the estimates that existed before, so a lost estimate stops the
        // case. An added one is caught by the size check after the loop.
        for (const auto& [serial, k] : before) {
            const auto now = after.find(serial);
            ASSERT_NE(now, after.end()) << name << ": an estimate went";
            EXPECT_EQ(now->second.bytes, k.bytes) << name << ": " << first_difference(k.bytes, now->second.bytes);
            EXPECT_EQ(now->second.modified, k.modified) << name << ": the mark";
            EXPECT_EQ(now->second.undo, k.undo) << name << ": the undo list";
            EXPECT_EQ(now->second.redo, k.redo) << name << ": the redo list";
        }
        EXPECT_EQ(after.size(), before.size()) << name << ": an estimate came";
        EXPECT_TRUE(saved_project_text() == project)
            << name << ": changed the project, " << first_difference(project, saved_project_text());
    }
    // The driven map is keyed by the class name, so each test must pass its dialog's class name as
    // d to changes and looks. The second loop also fails any reason given for a command the dialog
    // no longer offers.
    void expect_every_inner_command(const TForm& dialog, const std::map<std::string, std::string>& not_driven) {
        const std::string cls = dialog.ClassName();
        for (const std::string& c : inner_commands(dialog))
            EXPECT_TRUE(driven[cls].count(c) || not_driven.count(c))
                << cls << " offers " << c << ", which is neither driven nor named with a reason";
        for (const auto& [c, reason] : not_driven)
            EXPECT_TRUE(inner_commands(dialog).count(c)) << cls << " does not offer " << c << " (" << reason << ")";
    }

    // The position editor of the current position ("Edytuj"), `play` run,
    // then closed by `close`.
    void position_editor(const std::function<void()>& play, const std::function<void()>& close) {
        // The first position of the first estimate is selected each time. The close step runs
        // inside the modal handler after play, while the editor is still showing.
        select(0, 0);
        in_dialog(
            "TtKosztorysPoz", [this] { w->a_ItemEdit->Execute(); },
            [&](TForm&) {
                play();
                close();
            });
    }
    static void type_position_cell(int row, const std::string& text) {
        TtKosztorysPoz& e = *tKosztorysPoz;
        // Column 1 of the given row is focused and clicked before typing, so the text goes into
        // that cell. Escape is sent only when Enter left the cell editor open, so later keys do
        // not land in the cell.
        e.sag_Position->FocusCell(1, row, true);
        user::click_cell(e.sag_Position, 1, row);
        user::type(e.sag_Position, text);
        user::key(VK_RETURN);
        if (e.sag_Position->EditorMode()) user::key(VK_ESCAPE);
    }

    // A menu item of the catalogue window as a user reaches it: its menu
    // opened, then chosen.
    static void run_item(TMenuItem* item) {
        // The loop climbs to the item whose parent is the menu's root. For File > Save, the parent
        // of Save is File, and File's parent has no parent, so File is opened and then Save is
        // chosen. A top-level item is chosen once.
        TMenuItem* top = item;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        if (top != item) user::choose_menu(top);
        user::choose_menu(item);
    }

    // Set in the constructor to the estimate window, which stays shown until the destructor hides
    // it.
    TtKosztorys* w = nullptr;
    // Command names per dialog class, filled by changes and looks. Since each TEST_F gets a new
    // fixture, the map covers only the current test.
    std::map<std::string, std::set<std::string>> driven;
};

TEST_F(EstimateDialogSweep, TtKosztorysPoz_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtKosztorysPoz";
    auto ok = [] { user::click(tKosztorysPoz->b_OK); };
    auto cancel = [] { user::click(tKosztorysPoz->b_Cancel); };
    // The quantity goes into column 1 of row 3, and the same edit is closed by OK, by Cancel and
    // by the close button.
    auto quantity = [] { type_position_cell(3, "7"); };
    changes(d, "b_OK: the quantity typed", [&] { position_editor(quantity, ok); });
    looks(d, "b_Cancel: the quantity typed", [&] { position_editor(quantity, cancel); });
    looks(d, "the close button: the quantity typed",
          [&] { position_editor(quantity, [] { user::close(tKosztorysPoz); }); });
    // Row 1 is the resource taken. The check asks for a row past row 0 before focusing it.
    auto resource_row = [] {
        TStringAlignGrid* g = tKosztorysPoz->sag_Details;
        ASSERT_GT(g->RowCount(), 1) << "the position has no resource";
        g->FocusCell(1, 1, true);
        user::focus(g);
    };
    // The case is named by the action, a_ItemDelete, while the toolbar button is what gets
    // clicked. inner_commands therefore has to list the action to match.
    changes(d, "a_ItemDelete: a resource taken away, OK", [&] {
        position_editor(
            [&] {
                resource_row();
                user::click(tKosztorysPoz->tb_ItemDelete);
            },
            ok);
    });
    looks(d, "a_ItemDelete: a resource taken away, Cancel", [&] {
        position_editor(
            [&] {
                resource_row();
                user::click(tKosztorysPoz->tb_ItemDelete);
            },
            cancel);
    });
    // The resource editor is opened by the position editor's tb_ItemEdit on the focused resource
    // row. The norm is typed, and the editor is closed as the caller says.
    auto resource_norm = [this](const std::function<void()>& close) {
        in_dialog(
            "TtMaterialProp", [] { user::click(tKosztorysPoz->tb_ItemEdit); },
            [&](TForm&) {
                user::set_text(tMaterialProp->e_Norm, "2.5");
                close();
            });
    };
    changes(d, "a_ItemEdit: a resource's norm typed, OK, OK", [&] {
        position_editor(
            [&] {
                resource_row();
                resource_norm([] { user::click(tMaterialProp->b_OK); });
            },
            ok);
    });
    // The resource editor is confirmed but the position editor cancelled. Its change must then
    // reach no estimate, since looks demands equal bytes and history.
    looks(d, "a_ItemEdit: a resource's norm typed, OK, the editor cancelled", [&] {
        position_editor(
            [&] {
                resource_row();
                resource_norm([] { user::click(tMaterialProp->b_OK); });
            },
            cancel);
    });
    // The first catalogue row is clicked and taken with OK, through whichever position editor
    // button opened the catalogue.
    auto from_catalogue = [this](TToolButton* button) {
        in_dialog(
            "TtMaterials", [button] { user::click(button); },
            [](TForm&) {
                TStringAlignGrid* g = tMaterials->sag_mats;
                ASSERT_GT(g->RowCount(), 1) << "the catalogue lists nothing";
                user::click_cell(g, 1, 1);
                user::click(tMaterials->b_OK);
            });
    };
    changes(d, "a_ItemInsert: a resource of the catalogue put in, OK",
            [&] { position_editor([&] { from_catalogue(tKosztorysPoz->tb_ItemInsert); }, ok); });
    looks(d, "a_ItemInsert: a resource of the catalogue put in, Cancel",
          [&] { position_editor([&] { from_catalogue(tKosztorysPoz->tb_ItemInsert); }, cancel); });
    changes(d, "a_ItemChange: a resource exchanged for one of the catalogue, OK", [&] {
        position_editor(
            [&] {
                resource_row();
                // Only while the exchange runs, any modal the script does not handle is declined.
                // The flag is reset before the position editor's OK.
                ui().decline_unscripted = true;
                from_catalogue(tKosztorysPoz->tb_ItemChange);
                ui().decline_unscripted = false;
            },
            ok);
    });
    expect_every_inner_command(*tKosztorysPoz, {});
}

TEST_F(EstimateDialogSweep, TtKosztorysProp_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtKosztorysProp";
    // The rate goes into column 1 of row 0 of the parameters grid. Escape is sent only when Enter
    // left the cell editor open.
    auto params = [&](const std::function<void()>& close) {
        in_dialog(
            d, [this] { w->a_CalcProp->Execute(); },
            [&](TForm&) {
                TStringAlignGrid* g = tKosztorysProp->sag_Params;
                g->FocusCell(1, 0, true);
                user::click_cell(g, 1, 0);
                user::type(g, "9");
                user::key(VK_RETURN);
                if (g->EditorMode()) user::key(VK_ESCAPE);
                close();
            });
    };
    changes(d, "b_OK: a rate typed", [&] { params([] { user::click(tKosztorysProp->b_OK); }); });
    // b_Save is held to the same rule as b_OK: the current estimate changes, it is marked, and one
    // Ctrl+Z undoes the change.
    changes(d, "b_Save: a rate typed, kept as the default",
            [&] { params([] { user::click(tKosztorysProp->b_Save); }); });
    looks(d, "b_Cancel: a rate typed", [&] { params([] { user::click(tKosztorysProp->b_Cancel); }); });
    looks(d, "the close button: a rate typed", [&] { params([] { user::close(tKosztorysProp); }); });
    // The close step here does the whole play. The kinds' list is opened and cancelled through its
    // scripted handler, then the parameters dialog is cancelled.
    looks(d, "b_ListCustomize: the kinds' list opened and cancelled", [&] {
        params([this] {
            ui().on_modal("Ttopcje", [](TForm&) { user::click(topcje->b_Cancel); });
            user::click(tKosztorysProp->b_ListCustomize);
            user::click(tKosztorysProp->b_Cancel);
        });
    });
    expect_every_inner_command(*tKosztorysProp, {});
}

TEST_F(EstimateDialogSweep, TtAdd_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtAdd";
    auto prompt = [&](const std::function<void()>& close) {
        // The library item is chosen without moving focus. The insert is started by the menu
        // item's Click, not through the list.
        choose_library("Obsypka piaskowa", false);
        in_dialog(
            d, [this] { w->mi_CalcItInsertFromCat->Click(); },
            [&](TForm&) {
                user::set_text(tAdd->e_ilosc, "2");
                close();
            });
    };
    changes(d, "b_OK: a quantity typed", [&] { prompt([] { user::click(tAdd->b_OK); }); });
    looks(d, "b_Cancel: a quantity typed", [&] { prompt([] { user::click(tAdd->b_Cancel); }); });
    looks(d, "the close button: a quantity typed", [&] { prompt([] { user::close(tAdd); }); });
    expect_every_inner_command(*tAdd, {});
}

// The estimate options: the program's options of the estimates, which no
// estimate file holds. OK applies a change, Cancel leaves them, and the
// estimates, as they were.
TEST_F(EstimateDialogSweep, TtKosztorysOptions_OkAppliesAndCancelChangesNothing) {
    const std::string d = "TtKosztorysOptions";
    // The options an OK applies (the ignored list is the memo itself,
    // whose edits stay whatever button closes the dialog).
    auto options = [] {
        const kosztorysy& c = cost_data();
        return Format("%d %d %d %d [%s] [%s] [%s]",
                      {static_cast<int>(c.IgnoredMessage), static_cast<int>(c.AmericanRounding),
                       static_cast<int>(c.print_OnlyActiveTab), static_cast<int>(c.ContinuousPosNumbering),
                       c.template_file, c.library_file, c.catalog_file});
    };
    auto dialog = [&](const std::function<void()>& play, const std::function<void()>& close) {
        in_dialog(
            d, [this] { w->a_CalcOptions->Execute(); },
            [&](TForm&) {
                play();
                close();
            });
    };
    // A template file with one section, which the scripted file chooser hands back to every file
    // button below.
    const std::string other_template = home.file("inny_szablon.ini");
    write_file(other_template, "[sekcja]\r\n");
    // Three edits in one play: an option box is toggled, the template is chosen through the
    // chooser, and a line is appended to the ignored list.
    auto changed = [&] {
        user::click(tKosztorysOptions->cb_ContinuousPosNumbering);
        ui().choose_file(other_template);
        user::click(tKosztorysOptions->sb_ChooseTemplateFile);
        user::focus(tKosztorysOptions->m_IgnoredList);
        user::set_text(tKosztorysOptions->m_IgnoredList,
                       tKosztorysOptions->m_IgnoredList->Text() + "KNR 2-01 0101\r\n");
    };
    // Recorded directly, because the cases that click it are named by their closing button, and
    // only that part before ':' is recorded.
    driven[d].insert("sb_ChooseTemplateFile");
    for (const auto& [name, close] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"b_Cancel", [] { user::click(tKosztorysOptions->b_Cancel); }},
             {"the close button", [] { user::close(tKosztorysOptions); }}}) {
        std::string before;
        // before is taken inside the run, after open_samples, so the options are compared with
        // their state just before the dialog opened.
        looks(d, name + ": an option, the template and the ignored list changed", [&] {
            before = options();
            dialog(changed, close);
        });
        // Checked after looks returns, so the options are compared once the whole case, dialog
        // included, is over.
        EXPECT_EQ(options(), before) << d << " > " << name << ": the options changed";
    }
    std::string before;
    // looks is used even for OK: OK must change the options and still leave every estimate, its
    // mark and its history as they were.
    looks(d, "b_OK: an option, the template and the ignored list changed", [&] {
        before = options();
        dialog(changed, [] { user::click(tKosztorysOptions->b_OK); });
    });
    EXPECT_NE(options(), before) << d << " > b_OK: the options stayed as they were";
    // The rounding box is not among the packed options, so this case checks only that saving
    // leaves the estimates and the project alone.
    looks(d, "b_Save: the options kept for the next starts", [&] {
        dialog([] { user::click(tKosztorysOptions->cb_RoundingCorrection); },
               [] { user::click(tKosztorysOptions->b_Save); });
    });
    for (TSpeedButton* b : {tKosztorysOptions->sb_ChooseLibraryFile, tKosztorysOptions->sb_ChooseCatalogFile})
        looks(d, inner_command(b) + ": a file chosen, Cancel", [&, b] {
            dialog(
                [&] {
                    ui().choose_file(other_template);
                    user::click(b);
                },
                [] { user::click(tKosztorysOptions->b_Cancel); });
        });
    for (TSpeedButton* b : {tKosztorysOptions->sb_EditTemplateFile, tKosztorysOptions->sb_EditLibraryFile})
        looks(d, inner_command(b) + ": the file opened in the text editor",
              [&, b] { dialog([b] { user::click(b); }, [] { user::click(tKosztorysOptions->b_Cancel); }); });
    expect_every_inner_command(*tKosztorysOptions, {});
}

// The catalogue window (the estimate window's "RMS" button): its prices
// copied into the estimates change them, one step each; its catalogue's own
// commands change the catalogue's file and no estimate. Closing it asks
// whether to keep a changed catalogue: the answer is No.
TEST_F(EstimateDialogSweep, TtMaterials_EachInnerCommandHoldsToTheEstimatesRule) {
    const std::string d = "TtMaterials";
    // The tab is switched only when it differs from the current one. When play already closed the
    // window, its ModalResult is set and the closing steps are skipped.
    auto catalogue = [&](int tab, const std::function<void()>& play) {
        // Each case starts from a catalogue with nothing to keep (an earlier
        // case's change was not saved).
        cost_data().rms_catalogue_changed = false;
        in_dialog(
            d, [this] { user::click(w->tb_RMS); },
            [&](TForm&) {
                if (tMaterials->tc_CatCal->TabIndex() != tab) user::choose_tab(tMaterials->tc_CatCal, tab);
                play();
                if (tMaterials->ModalResult() != mrNone) return;
                // A changed catalogue is not kept in its file.
                const kosztorysy& c = cost_data();
                // The No answer is scripted only when the window will ask, that is when the
                // catalogue changed and is not empty. Otherwise an unused answer would fail the
                // case.
                if (c.rms_catalogue_changed && !c.rms_catalogue.empty()) ui().answer(IDNO);
                user::click(tMaterials->b_OK);
            });
    };
    auto row = [] {
        TStringAlignGrid* g = tMaterials->sag_mats;
        ASSERT_GT(g->RowCount(), 1) << "the list is empty";
        user::click_cell(g, 1, 1);
        user::focus(g);
    };
    // The popup's tree is searched depth-first for an item bound to the action, and the main menu
    // is searched when the popup has none. A popup item is picked by its caption without '&':
    // "&Delete" becomes "Delete".
    auto run = [this](TAction* a) {
        TPopupMenu* pm = tMaterials->pm_mats;
        TMenuItem* item = nullptr;
        std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
            // The !item test stops the walk at the first match, in this submenu and in every
            // recursive call above it.
            for (int i = 0; i < m->Count() && !item; ++i) {
                if (m->Items(i)->Action() == a) item = m->Items(i);
                else walk(m->Items(i));
            }
        };
        walk(pm->Items());
        if (!item) walk(tMaterials->Menu->Items());
        ASSERT_NE(item, nullptr) << "no item of " << a->Name();
        if (item->menu() == pm) {
            pm->PopupComponent = tMaterials->sag_mats;
            ui().pick_from_popup(StringReplace(item->Caption(), "&", "", rfReplaceAll));
            pm->Popup(0, 0);
        } else {
            run_item(item);
        }
    };
    // B, whose resources the catalogue prices otherwise, current.
    auto b_current = [this] {
        // Tab 1 is made current and the tab change handler is called directly. Then the first
        // position of the first tree node is selected, as open_samples does for A.
        w->tabs_odswiez(1);
        w->tab_koss_Change(w->tab_koss);
        select(0, 0);
    };
    looks(d, "b_OK: opened and closed", [&] { catalogue(0, [] {}); });
    changes(d, "a_PricesCopyCat2Calc", [&] {
        b_current();
        catalogue(1, [&] { run(tMaterials->a_PricesCopyCat2Calc); });
    });
    changes(d, "a_PriceCopyCat2Calc", [&] {
        b_current();
        catalogue(0, [&] {
            // The row of a resource B holds at another price.
            const kosztorys& b = cost_data().estimates.at(cost_data().current_estimate);
            TStringAlignGrid* g = tMaterials->sag_mats;
            int found = -1;
            // found < 0 in the row loop stops the search after the first qualifying row. Rows with
            // no resource, no quantity or a zero price are skipped.
            for (int r = 1; r < g->RowCount() && found < 0; ++r) {
                const koszt_material* m = tMaterials->row_resource(r);
                if (!m || m->quantity <= 0 || m->price == 0) continue;
                for (const koszt_element& e : b.elements)
                    for (const koszt_pozycja& p : e.positions)
                        for (const koszt_material& x : p.resources)
                            if (x.id == m->id && x.price != m->price) found = r;
            }
            ASSERT_GE(found, 1) << "no resource of B is priced otherwise in the catalogue";
            user::click_cell(g, 1, found);
            user::focus(g);
            run(tMaterials->a_PriceCopyCat2Calc);
        });
    });
    // The copy goes from the estimate into the catalogue, so no estimate may change.
    looks(d, "a_PriceCopyCalc2Cat", [&] { catalogue(1, [&] { run(tMaterials->a_PriceCopyCalc2Cat); }); });
    looks(d, "a_MaterialAdd: a resource made, OK", [&] {
        catalogue(0, [&] {
            in_dialog(
                "TtMaterialProp", [&] { run(tMaterials->a_MaterialAdd); },
                [](TForm&) {
                    user::set_text(tMaterialProp->e_Name, "Nowy materiał"_cp);
                    user::set_text(tMaterialProp->e_Price, "12.5");
                    user::click(tMaterialProp->b_OK);
                });
        });
    });
    looks(d, "a_MaterialEdit: a resource's price typed, OK", [&] {
        catalogue(0, [&] {
            row();
            in_dialog(
                "TtMaterialProp", [&] { run(tMaterials->a_MaterialEdit); },
                [](TForm&) {
                    user::set_text(tMaterialProp->e_Price, "99");
                    user::click(tMaterialProp->b_OK);
                });
        });
    });
    looks(d, "a_MaterialDelete", [&] {
        catalogue(0, [&] {
            row();
            run(tMaterials->a_MaterialDelete);
        });
    });
    looks(d, "a_CreateCatalogFromCalcBase",
          [&] { catalogue(1, [&] { run(tMaterials->a_CreateCatalogFromCalcBase); }); });
    // The cases below depend on their order: Save As writes this file, and the load and add cases
    // read it.
    const std::string saved = home.file("katalog.rms");
    looks(d, "mi_CatalogSaveAs: the catalogue written", [&] {
        catalogue(0, [&] {
            ui().choose_file(saved);
            run_item(tMaterials->mi_CatalogSaveAs);
        });
    });
    // Checked after looks, since looks compares only the estimates and the project, not files of
    // the catalogue.
    EXPECT_TRUE(FileExists(saved)) << "mi_CatalogSaveAs wrote no file";
    looks(d, "mi_CatalogSave", [&] { catalogue(0, [&] { run_item(tMaterials->mi_CatalogSave); }); });
    looks(d, "mi_CatalogNew", [&] { catalogue(0, [&] { run_item(tMaterials->mi_CatalogNew); }); });
    looks(d, "mi_CatalogLoad: the catalogue read again", [&] {
        catalogue(0, [&] {
            ui().choose_file(saved);
            run_item(tMaterials->mi_CatalogLoad);
        });
    });
    looks(d, "mi_CatalogAdd: a catalogue added", [&] {
        catalogue(0, [&] {
            ui().choose_file(saved);
            run_item(tMaterials->mi_CatalogAdd);
        });
    });
    looks(d, "mi_CatalogClose", [&] { catalogue(0, [&] { run_item(tMaterials->mi_CatalogClose); }); });
    const std::string materials = home.file("cennik_m.txt");
    // A one-line price list in fixed columns, read by both import commands.
    write_file(materials, std::string("CEMENT PORTLANDZKI                          t     450.00    \r\n"));
    for (TMenuItem* item : {tMaterials->mi_CatImportM, tMaterials->mi_CatImportS})
        looks(d, inner_command(item) + ": a price list read", [&, item] {
            catalogue(0, [&] {
                ui().choose_file(materials);
                run_item(item);
            });
        });
    expect_every_inner_command(*tMaterials, {});
}

// The resource editor, from the position editor ("Edytuj" of a resource):
// what it takes reaches the estimate when the position editor is
// confirmed, and nothing when it or the position editor is cancelled.
TEST_F(EstimateDialogSweep, TtMaterialProp_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtMaterialProp";
    // The resource editor is opened from row 1 of the position editor. The position editor is then
    // closed by editor_close.
    auto resource = [&](const std::function<void()>& play, const std::function<void()>& editor_close) {
        position_editor(
            [&] {
                TStringAlignGrid* g = tKosztorysPoz->sag_Details;
                ASSERT_GT(g->RowCount(), 1) << "the position has no resource";
                g->FocusCell(1, 1, true);
                user::focus(g);
                in_dialog(
                    d, [] { user::click(tKosztorysPoz->tb_ItemEdit); }, [&](TForm&) { play(); });
            },
            editor_close);
    };
    auto editor_ok = [] { user::click(tKosztorysPoz->b_OK); };
    auto norm = [] { user::set_text(tMaterialProp->e_Norm, "3.25"); };
    changes(d, "b_OK: the norm typed", [&] {
        resource(
            [&] {
                norm();
                user::click(tMaterialProp->b_OK);
            },
            editor_ok);
    });
    // The position editor is still confirmed. A change cancelled in the resource editor must
    // therefore not reach the estimate through the position editor's OK.
    looks(d, "b_Cancel: the norm typed", [&] {
        resource(
            [&] {
                norm();
                user::click(tMaterialProp->b_Cancel);
            },
            editor_ok);
    });
    looks(d, "the close button: the norm typed", [&] {
        resource(
            [&] {
                norm();
                user::close(tMaterialProp);
            },
            editor_ok);
    });
    // The catalogue's price is taken first and the norm typed after it, all in one resource editor
    // session, confirmed by both dialogs.
    changes(d, "b_CopyPriceFromCatalogue: the catalogue's price and the norm taken", [&] {
        resource(
            [&] {
                user::click(tMaterialProp->b_CopyPriceFromCatalogue);
                norm();
                user::click(tMaterialProp->b_OK);
            },
            editor_ok);
    });
    expect_every_inner_command(*tMaterialProp, {});
}

// The warnings dialog over a position missing from the library, with the
// estimate window open: its commands serve the library, the list of
// ignored positions and the clipboard, and change no estimate.
class WarningsSweep : public EstimateDialogSweep {
protected:
    // A warning entry is added to every case of this fixture. The warnings dialog then has a line
    // naming the missing position, which the cases select.
    WarningsSweep() {
        error_spec missing;
        missing.kind = 'k';
        missing.title = "brak pozycji";
        missing.message = "KNR 9-99 9999";
        error_add(missing);
    }
    // The last line naming the missing position is chosen. OK is clicked only when play left the
    // dialog open.
    void warnings(const std::function<void()>& play) {
        in_dialog(
            // As the estimate's generation shows them.
            "TtWarnings", [] { view().show_warnings(); },
            [&](TForm&) {
                TListBox* l = tWarnings->lb_err;
                int line = -1;
                for (int i = 0; i < l->Items().Count(); ++i)
                    if (l->Items()[i].find("KNR 9-99 9999") != std::string::npos) line = i;
                ASSERT_GE(line, 0) << "the missing position is not listed";
                user::choose(l, line);
                // The estimate window must still be showing while the warnings dialog is up, so
                // commands that act on it find it open.
                ASSERT_TRUE(tKosztorys->Visible());
                play();
                if (tWarnings->ModalResult() == mrNone) user::click(tWarnings->b_OK);
            });
    }
    // The popup is opened over the list. The item is picked by its caption without '&', as the
    // scripted popup answer expects.
    void popup(TMenuItem* item) {
        tWarnings->pm_Warnings->PopupComponent = tWarnings->lb_err;
        ui().pick_from_popup(StringReplace(item->Caption(), "&", "", rfReplaceAll));
        tWarnings->pm_Warnings->Popup(0, 0);
    }
};

TEST_F(WarningsSweep, TtWarnings_ItsCommandsChangeNoEstimate) {
    const std::string d = "TtWarnings";
    looks(d, "b_OK", [&] { warnings([] {}); });
    looks(d, "mi_Copy2Clipboard", [&] { warnings([this] { popup(tWarnings->mi_Copy2Clipboard); }); });
    looks(d, "mi_AddToIgnored", [&] { warnings([this] { popup(tWarnings->mi_AddToIgnored); }); });
    looks(d, "sb_GoToNode", [&] {
        warnings([] {
            // Clicked only when enabled, yet the case still records sb_GoToNode as driven.
            if (tWarnings->sb_GoToNode->Enabled()) user::click(tWarnings->sb_GoToNode);
        });
    });
    looks(d, "a lb_err double click", [&] { warnings([] { user::double_click(tWarnings->lb_err); }); });
    // The position is made in the library through the position editor. The editor is scripted to
    // take a text in row 2 and confirm, so no estimate changes.
    looks(d, "a_AddPositionToRMS: the position made in the library", [&] {
        warnings([this] {
            ui().on_modal("TtKosztorysPoz", [](TForm&) {
                type_position_cell(2, "Nowa pozycja");
                user::click(tKosztorysPoz->b_OK);
            });
            popup(tWarnings->a_AddPositionToRMS);
        });
    });
    looks(d, "a_AddPositionToRMS: cancelled", [&] {
        warnings([this] {
            ui().on_modal("TtKosztorysPoz", [](TForm&) { user::click(tKosztorysPoz->b_Cancel); });
            popup(tWarnings->a_AddPositionToRMS);
        });
    });
    looks(d, "mi_UseExistingItem: a library position chosen as its alias", [&] {
        warnings([this] {
            ui().on_modal("TtKosztorysAlias", [](TForm&) {
                // The chooser must list at least one position before the first is chosen and
                // confirmed.
                ASSERT_GT(tKosztorysAlias->lb_knrs->Items().Count(), 0);
                user::choose(tKosztorysAlias->lb_knrs, 0);
                user::click(tKosztorysAlias->b_OK);
            });
            popup(tWarnings->mi_UseExistingItem);
        });
    });
    expect_every_inner_command(*tWarnings, {});
}

// The alias chooser of a missing position (the warnings' "Użyj istniejącej
// pozycji"): it writes the alias into the library file, no estimate.
TEST_F(WarningsSweep, TtKosztorysAlias_OkAndCancelChangeNoEstimate) {
    const std::string d = "TtKosztorysAlias";
    // The search text is emptied before the first listed position is chosen. The dialog is then
    // closed as the caller says.
    auto alias = [&](const std::function<void()>& close) {
        warnings([&] {
            in_dialog(
                d, [this] { popup(tWarnings->mi_UseExistingItem); },
                [&](TForm&) {
                    user::set_text(tKosztorysAlias->e_search, "");
                    ASSERT_GT(tKosztorysAlias->lb_knrs->Items().Count(), 0);
                    user::choose(tKosztorysAlias->lb_knrs, 0);
                    close();
                });
        });
    };
    looks(d, "b_OK: a position chosen", [&] { alias([] { user::click(tKosztorysAlias->b_OK); }); });
    // Recorded as "a double click", which names no inner command of the dialog. The name only
    // marks the case.
    looks(d, "a double click", [&] { alias([] { user::double_click(tKosztorysAlias->lb_knrs); }); });
    looks(d, "b_Cancel", [&] { alias([] { user::click(tKosztorysAlias->b_Cancel); }); });
    looks(d, "the close button", [&] { alias([] { user::close(tKosztorysAlias); }); });
    expect_every_inner_command(*tKosztorysAlias, {});
}

}  // namespace
