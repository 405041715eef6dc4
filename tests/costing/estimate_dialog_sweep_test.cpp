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

class EstimateDialogSweep : public ProgramTest {
protected:
    EstimateDialogSweep() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        make_sample_project_with_mark_and_sump();
        w = tKosztorys;
        w->Show();
        seed_cost_rates();
        Form1->kosztorysuj();
        save_as(0, "a.kst");
        seed_cost_estimates();
        cost_data().estimates.resize(1);
        save_as(0, "b.kst");
        allow_unused_script();
    }
    ~EstimateDialogSweep() override {
        w->Hide();
        for (kosztorys& estimate : cost_data().estimates) estimate.modified = false;
    }

    void save_as(int index, const std::string& name) {
        cost_data().estimates.at(static_cast<std::size_t>(index)).file_name = home.file(name);
        w->Koszt_zapisz(index, home.file(name));
    }
    // The two sample estimates as opened: unmodified, no history; A
    // current, its first position selected in the tree, which has the keys.
    void open_samples() {
        w->koszt_nowy();
        ASSERT_TRUE(w->Koszt_otworz(home.file("a.kst")));
        ASSERT_TRUE(w->Koszt_otworz(home.file("b.kst")));
        w->tabs_odswiez(0);
        w->przelicz();
        w->utworz_drzewo();
        w->tv_koszt->FullExpand();
        select(0, 0);
        { estimate_edit serials; }
    }
    void select(int e, int p = -1) {
        TTreeNode* n = w->tv_koszt->Items().GetFirstNode();
        for (int i = 0; n && i < e; ++i) n = n->getNextSibling();
        ASSERT_NE(n, nullptr);
        if (p >= 0) n = n->Item(p);
        w->tv_koszt->SetSelected(n);
        user::focus(w->tv_koszt);
    }
    void choose_library(const std::string& key, bool focused) {
        for (int i = 0; i < w->lb_knrs->Items().Count(); ++i)
            if (w->library_position(i) && w->library_position(i)->key == key) w->lb_knrs->SetItemIndex(i);
        if (focused) user::focus(w->lb_knrs);
    }
    // The dialog of class `cls` opened by `open`, `play` run while it
    // shows; fails when it did not show.
    void in_dialog(const std::string& cls, const std::function<void()>& open, const std::function<void(TForm&)>& play) {
        bool shown = false;
        ui().on_modal(cls, [&](TForm& f) {
            shown = true;
            play(f);
        });
        open();
        EXPECT_TRUE(shown) << cls << " did not show";
    }

    struct kept {
        std::string bytes;
        bool modified = false;
        std::size_t undo = 0, redo = 0;
    };
    static std::map<uint32_t, kept> estimates_now() {
        std::map<uint32_t, kept> out;
        for (const kosztorys& k : cost_data().estimates) {
            const estimate_history& h = costing().edits.histories[k.serial];
            out[k.serial] = {estimate_save_bytes(k), k.modified, h.undo.size(), h.redo.size()};
        }
        return out;
    }
    static std::string current_bytes() {
        const kosztorysy& c = cost_data();
        return c.current_estimate < c.estimates.size() ? estimate_save_bytes(c.estimates[c.current_estimate])
                                                       : std::string();
    }

    // A command of a dialog that changes the current estimate: every
    // estimate is marked exactly when its bytes changed, and one Ctrl+Z
    // gives back the current one's bytes before, one Ctrl+Y those after.
    void changes(const std::string& dialog, const std::string& command, const std::function<void()>& run) {
        const std::string name = dialog + " > " + command;
        SCOPED_TRACE(name);
        driven[dialog].insert(command.substr(0, command.find(':')));
        open_samples();
        const std::map<uint32_t, kept> before = estimates_now();
        const std::string project = saved_project_text();
        run();
        EXPECT_TRUE(ui().script_used_up()) << name << ": " << ui().unused_script() << " left";
        ui().forget_script();
        const kosztorysy& k = cost_data();
        ASSERT_FALSE(k.estimates.empty()) << name;
        for (const kosztorys& e : k.estimates) {
            const auto was = before.find(e.serial);
            if (was == before.end()) continue;
            EXPECT_EQ(e.modified, was->second.modified || estimate_save_bytes(e) != was->second.bytes)
                << name << ": the mark of " << e.file_name;
        }
        EXPECT_TRUE(saved_project_text() == project)
            << name << ": changed the project, " << first_difference(project, saved_project_text());
        const kosztorys& current = k.estimates[k.current_estimate];
        const auto was = before.find(current.serial);
        ASSERT_NE(was, before.end()) << name;
        const std::string after = current_bytes();
        ASSERT_NE(after, was->second.bytes) << name << ": the change left the estimate's bytes as they were";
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
        e.sag_Position->FocusCell(1, row, true);
        user::click_cell(e.sag_Position, 1, row);
        user::type(e.sag_Position, text);
        user::key(VK_RETURN);
        if (e.sag_Position->EditorMode()) user::key(VK_ESCAPE);
    }

    TtKosztorys* w = nullptr;
    std::map<std::string, std::set<std::string>> driven;
};

TEST_F(EstimateDialogSweep, TtKosztorysPoz_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtKosztorysPoz";
    auto ok = [] { user::click(tKosztorysPoz->b_OK); };
    auto cancel = [] { user::click(tKosztorysPoz->b_Cancel); };
    auto quantity = [] { type_position_cell(3, "7"); };
    changes(d, "b_OK: the quantity typed", [&] { position_editor(quantity, ok); });
    looks(d, "b_Cancel: the quantity typed", [&] { position_editor(quantity, cancel); });
    looks(d, "the close button: the quantity typed",
          [&] { position_editor(quantity, [] { user::close(tKosztorysPoz); }); });
    auto resource_row = [] {
        TStringAlignGrid* g = tKosztorysPoz->sag_Details;
        ASSERT_GT(g->RowCount(), 1) << "the position has no resource";
        g->FocusCell(1, 1, true);
        user::focus(g);
    };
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
    looks(d, "a_ItemEdit: a resource's norm typed, OK, the editor cancelled", [&] {
        position_editor(
            [&] {
                resource_row();
                resource_norm([] { user::click(tMaterialProp->b_OK); });
            },
            cancel);
    });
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
    changes(d, "b_Save: a rate typed, kept as the default",
            [&] { params([] { user::click(tKosztorysProp->b_Save); }); });
    looks(d, "b_Cancel: a rate typed", [&] { params([] { user::click(tKosztorysProp->b_Cancel); }); });
    looks(d, "the close button: a rate typed", [&] { params([] { user::close(tKosztorysProp); }); });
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

}  // namespace
