// Every command of the estimate window, each run on the same sample project
// and the same two sample estimates opened from their files, from a fresh
// configuration folder. After each: an estimate is marked modified if and
// only if the bytes a save of it writes differ from those before the
// command (an estimate the command made is marked unless it was read from
// a file), the tabs show the marks at once, one Ctrl+Z gives back the
// current estimate's bytes before the command and one Ctrl+Y its bytes
// after it. The dialogs are answered from the table; the commands the sweep
// does not drive are named with the reason. Every item of the window's
// menus, every action and every tool button is in one list or the other.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "costing/costing_state.h"
#include "costing/estimate_edit.h"
#include "forms/dane.h"
#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/kosztprop.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/cost_builders.h"
#include "support/fixture.h"
#include "support/sample_project.h"

namespace {

class EstimateCommandSweep : public ProgramTest {
protected:
    EstimateCommandSweep() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        make_sample_project_with_mark_and_sump();
        w = tKosztorys;
        w->Show();
        seed_cost_rates();
        // A: generated from the sample project, its positions from the
        // library; B: made by hand, with own surcharges and positions
        // without a library key.
        // The sample's branch ends at S2 by its name, 0.75 m above the
        // main's pipe there (180.35 against 179.60), and drops into the
        // sump: a bill line the template prices nowhere, which the
        // warnings list names.
        ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
        Form1->kosztorysuj();
        save_as(0, a_file);
        seed_cost_estimates();
        cost_data().estimates.resize(1);
        save_as(0, b_file);
        save_as(0, c_file);
    }
    ~EstimateCommandSweep() override { w->Hide(); }

    void save_as(int index, const std::string& name) {
        cost_data().estimates.at(static_cast<std::size_t>(index)).file_name = home.file(name);
        w->Koszt_zapisz(index, home.file(name));
    }

    // The two sample estimates, as opened: unmodified, no history; A
    // current, its first position selected in the tree, which has the keys.
    void open_samples() {
        w->koszt_nowy();
        ASSERT_TRUE(w->Koszt_otworz(home.file(a_file)));
        ASSERT_TRUE(w->Koszt_otworz(home.file(b_file)));
        w->tabs_odswiez(0);
        w->przelicz();
        w->utworz_drzewo();
        w->tv_koszt->FullExpand();
        costing().paste_available = false;
        costing().clipboard = koszt_pozycja{};
        select(0, 0);
        { estimate_edit serials; }  // gives each estimate its serial
    }

    // The tree's element `e` (its position `p`), selected, the tree focused.
    void select(int e, int p = -1) {
        TTreeNode* n = w->tv_koszt->Items().GetFirstNode();
        for (int i = 0; n && i < e; ++i) n = n->getNextSibling();
        ASSERT_NE(n, nullptr);
        if (p >= 0) n = n->Item(p);
        w->tv_koszt->SetSelected(n);
        user::focus(w->tv_koszt);
    }
    // The library entry of a key, selected in the list (focused or not).
    void choose_library(const std::string& key, bool focused) {
        for (int i = 0; i < w->lb_knrs->Items().Count(); ++i)
            if (w->library_position(i) && w->library_position(i)->key == key) w->lb_knrs->SetItemIndex(i);
        if (focused) user::focus(w->lb_knrs);
    }
    // A menu item as a user reaches it: its menu opened, then chosen.
    void menu(TMenuItem* item) {
        TMenuItem* top = item;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        if (top != item) top->Click();
        user::choose_menu(item);
    }
    TMenuItem* item_of(TAction* a) const {
        TMenuItem* found = nullptr;
        std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
            for (int i = 0; i < m->Count(); ++i) {
                if (m->Items(i)->Action() == a && !found) found = m->Items(i);
                walk(m->Items(i));
            }
        };
        walk(w->MainMenu1->Items());
        return found;
    }
    void run(TAction* a) { menu(item_of(a)); }
    void popup(TPopupMenu* pm, TMenuItem* item) {
        ui().pick_from_popup(StringReplace(item->Caption(), "&", "", rfReplaceAll));
        pm->Popup(0, 0);
    }
    // The position editor, played by `play`, then OK.
    void editor(std::function<void(TtKosztorysPoz&)> play) {
        ui().on_modal("TtKosztorysPoz", [play](TForm& f) {
            auto& e = static_cast<TtKosztorysPoz&>(f);
            play(e);
            user::click(e.b_OK);
        });
    }
    static void type_cell(TtKosztorysPoz& e, int row, const std::string& text) {
        e.sag_Position->SetCell(1, row, text);
        e.sag_DetailsAfterEdit(e.sag_Position, 1, row);
    }
    void quantity_prompt(const std::string& quantity) {
        ui().on_modal("TtAdd", [quantity](TForm& f) {
            auto& a = static_cast<TtAdd&>(f);
            a.e_ilosc->SetText(quantity);
            a.SetModalResult(mrOk);
        });
    }
    void closed(const char* form) {
        ui().on_modal(form, [](TForm& f) { f.SetModalResult(mrCancel); });
    }

    struct kept {
        std::string bytes;
        bool modified = false;
    };
    static std::map<uint32_t, kept> estimates_now() {
        std::map<uint32_t, kept> out;
        for (const kosztorys& k : cost_data().estimates) out[k.serial] = {estimate_save_bytes(k), k.modified};
        return out;
    }
    static std::string current_bytes() {
        const kosztorysy& c = cost_data();
        return c.current_estimate < c.estimates.size() ? estimate_save_bytes(c.estimates[c.current_estimate])
                                                       : std::string();
    }

    TtKosztorys* w = nullptr;
    const std::string a_file = "a.kst", b_file = "b.kst", c_file = "c.kst";
};

// Where two texts part: the first line that differs, both ways; empty
// when they are the same.
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()) && a[i] == b[i]; ++i)
        if (a[i] == '\n') ++line, start = i + 1;
    auto rest = [start](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return "line " + std::to_string(line) + ": '" + rest(a) + "' / '" + rest(b) + "'";
}

// What the command does to the current estimate: nothing a save writes,
// a change, a new estimate made or read, or every estimate closed.
enum class effect { none, change, made, closes };

struct command {
    const char* name;  // the action's, the menu item's or the control's
    effect does;
    std::function<void()> run;
    // Done before the bytes are taken: an edit for "Cofnij" to take back,
    // an edit taken back for "Ponów" to do again.
    std::function<void()> prepare = {};
    // What gives back the bytes before the command: Ctrl+Z, or for
    // "Cofnij" itself Ctrl+Y.
    bool undone_by_redo = false;
};

}  // namespace

TEST_F(EstimateCommandSweep, EveryCommandMarksExactlyWhatItChangesAndIsOneUndoStep) {
    auto* e = w;
    const std::vector<command> commands = {
        // "Kosztorys"
        {"a_CalcNew", effect::closes, [this, e] { run(e->a_CalcNew); }},
        {"a_CalcOpen", effect::made,
         [this, e] {
             ui().choose_files({home.file(c_file)});
             run(e->a_CalcOpen);
         }},
        {"a_CalcSave", effect::none,
         [this, e] {
             run(e->a_CalcSave);
             EXPECT_EQ(read_file(home.file(a_file)), current_bytes()) << "the save writes what is compared";
         }},
        {"a_CalcSaveAs", effect::none,
         [this, e] {
             ui().choose_file(home.file("a2.kst"));
             run(e->a_CalcSaveAs);
             EXPECT_EQ(read_file(home.file("a2.kst")), current_bytes());
         }},
        {"a_CalcSaveAll", effect::none, [this, e] { run(e->a_CalcSaveAll); }},
        {"a_CalcClose", effect::none, [this, e] { run(e->a_CalcClose); }},
        {"a_CalcUndo", effect::change, [this, e] { run(e->a_CalcUndo); }, [e] { e->a_ElemAdd->Execute(); }, true},
        {"a_CalcRedo", effect::change, [this, e] { run(e->a_CalcRedo); },
         [e] {
             e->a_ElemAdd->Execute();
             e->a_CalcUndo->Execute();
         }},
        {"a_CalcMake", effect::made,
         [this, e] {
             // The branch's drop into S2, which no position prices, is listed.
             ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
             run(e->a_CalcMake);
         }},
        {"a_CalcMakeDifferential", effect::made, [this, e] { run(e->a_CalcMakeDifferential); }},
        {"a_NegativeValueCalc", effect::change, [this, e] { run(e->a_NegativeValueCalc); }},
        {"a_CalcZero", effect::change,
         [this, e] {
             ui().answer(IDYES);
             run(e->a_CalcZero);
         }},
        {"a_CalcRecalc", effect::none, [this, e] { run(e->a_CalcRecalc); }},
        {"a_CalcPreview", effect::none,
         [this, e] {
             closed("Ttskojarzone");
             run(e->a_CalcPreview);
         }},
        {"a_CalcPrintAll", effect::none,
         [this, e] {
             // The print dialog confirmed: the priced estimate goes to the printer.
             ui().printer_.documents.clear();
             ui().confirm_printer_setup(true);
             run(e->a_CalcPrintAll);
             EXPECT_EQ(ui().printer_.documents.size(), 1u) << "the estimate is printed";
         }},
        {"a_SearchCalc", effect::none,
         [this, e] {
             closed("TtSearch");
             run(e->a_SearchCalc);
         }},
        {"a_CalcProp", effect::change,
         [this, e] {
             ui().on_modal("TtKosztorysProp", [](TForm& f) {
                 auto& d = static_cast<TtKosztorysProp&>(f);
                 d.sag_Params->SetCell(1, 0, "8");
                 d.sag_Params->SetCell(1, 1, "70");
                 user::click(d.b_OK);
             });
             run(e->a_CalcProp);
         }},
        {"a_CalcOptions", effect::none,
         [this, e] {
             ui().on_modal("TtKosztorysOptions",
                           [](TForm& f) { user::click(static_cast<TtKosztorysOptions&>(f).b_OK); });
             run(e->a_CalcOptions);
         }},
        // "Element"
        {"a_ElemAdd", effect::change, [this, e] { run(e->a_ElemAdd); }},
        {"mi_ElemDelete", effect::change,
         [this, e] {
             select(1);
             ui().answer(IDYES);
             menu(e->mi_ElemDelete);
         }},
        {"mi_CalcElEdit", effect::change,
         [this, e] {
             select(1, 0);
             editor([](TtKosztorysPoz& d) { type_cell(d, 2, "Rury PVC"); });
             menu(e->mi_CalcElEdit);
         }},
        // "Pozycja"
        {"mi_CalcItInsertFromCat", effect::change,
         [this, e] {
             choose_library("Obsypka piaskowa", false);
             quantity_prompt("2");
             menu(e->mi_CalcItInsertFromCat);
         }},
        {"a_ItemAdd", effect::change,
         [this, e] {
             editor([](TtKosztorysPoz& d) { type_cell(d, 2, "Nowa pozycja"); });
             run(e->a_ItemAdd);
         }},
        {"a_ItemDuplicate", effect::none,
         [this, e] {
             choose_library("Obsypka piaskowa", true);
             editor([](TtKosztorysPoz&) {});
             run(e->a_ItemDuplicate);
         }},
        {"a_ItemEdit", effect::change,
         [this, e] {
             editor([](TtKosztorysPoz& d) { type_cell(d, 3, "7"); });
             run(e->a_ItemEdit);
         }},
        {"a_ItemDelete", effect::change,
         [this, e] {
             ui().answer(IDYES);
             run(e->a_ItemDelete);
         }},
        {"a_ItemCopy", effect::none, [this, e] { run(e->a_ItemCopy); }},
        {"a_ItemCut", effect::change,
         [this, e] {
             ui().answer(IDYES);
             run(e->a_ItemCut);
         }},
        {"a_ItemPaste", effect::change,
         [this, e] {
             e->a_ItemCopy->Execute();
             select(1, 0);
             run(e->a_ItemPaste);
         }},
        // The tree's popup menu (its other items run the actions above).
        {"mi_tvElemAdd", effect::change, [this, e] { popup(e->pm_tvCalcPopup, e->mi_tvElemAdd); }},
        {"mi_tvItemDelete", effect::change,
         [this, e] {
             ui().answer(IDYES);
             popup(e->pm_tvCalcPopup, e->mi_tvItemDelete);
         }},
        {"mi_tvItemPaste", effect::change,
         [this, e] {
             e->a_ItemCopy->Execute();
             select(0, 1);
             popup(e->pm_tvCalcPopup, e->mi_tvItemPaste);
         }},
        {"mi_ItemsCollapseAll", effect::none, [this, e] { popup(e->pm_tvCalcPopup, e->mi_ItemsCollapseAll); }},
        {"mi_ItemsExpandAll", effect::none, [this, e] { popup(e->pm_tvCalcPopup, e->mi_ItemsExpandAll); }},
        // The library list's popup menu.
        {"mi_CalcItemInsert", effect::change,
         [this, e] {
             choose_library("Zasypanie wykopu", false);
             quantity_prompt("3");
             popup(e->pm_Calc, e->mi_CalcItemInsert);
         }},
        {"mi_ShowAliases", effect::none, [this, e] { popup(e->pm_Calc, e->mi_ShowAliases); }},
        // The tool buttons without an action.
        {"tb_CalculationData", effect::change,
         [this, e] {
             ui().on_modal("Ttdane", [this](TForm& f) {
                 ui().clipboard = "Gmina Nowa";
                 user::click_cell(static_cast<Ttdane&>(f).sag_MainData, 1, 1);
                 user::key('V', ssCtrl);
             });
             user::click(e->tb_CalculationData);
         }},
        {"tb_RMS", effect::change,
         [this, e] {
             // The catalogue's prices copied into the estimates.
             ui().on_modal("TtMaterials", [](TForm& f) {
                 auto& m = static_cast<TtMaterials&>(f);
                 m.a_PricesCopyCat2Calc->Execute();
                 user::click(m.b_OK);
             });
             user::click(e->tb_RMS);
         },
         // B, whose resources the catalogue prices otherwise, current.
         [this, e] {
             e->tabs_odswiez(1);
             e->tab_koss_Change(e->tab_koss);
             select(0, 0);
         }},
        // Keys and the mouse.
        {"tv_koszt Enter", effect::change,
         [this] {
             editor([](TtKosztorysPoz& d) { type_cell(d, 3, "0,5"); });
             user::key(VK_RETURN);
         }},
        {"tv_koszt drag and drop", effect::change,
         [this, e] {
             select(0, 0);
             TTreeNode* target = e->tv_koszt->Items().GetFirstNode()->getNextSibling();
             const TRect r = target->DisplayRect();
             user::drag(e->tv_koszt, e->tv_koszt, 4, (r.Top + r.Bottom) / 2);
         }},
        {"lb_knrs Enter", effect::change,
         [this] {
             select(2, 0);
             quantity_prompt("1");
             ui().answer(IDNO);  // not at the end: before the last position
             choose_library("Zasypanie wykopu", true);
             user::key(VK_RETURN);
         }},
        {"tv_koszt Del", effect::change,
         [this] {
             ui().answer(IDYES);
             user::key(VK_DELETE);
         }},
    };
    // Commands of this window the sweep does not drive, and why.
    const std::map<std::string, std::string> not_driven = {
        {"a_CatalogSave", "the catalogue window's menu command: it writes the catalogue, which no estimate holds"},
        {"a_CatalogLoad", "the catalogue window's menu command: it reads a catalogue, which no estimate holds"},
        {"a_CatalogSaveAs", "the catalogue window's menu command: it writes the catalogue, which no estimate holds"},
        {"a_CatalogNew", "the catalogue window's menu command: it empties the catalogue, which no estimate holds"},
        {"a_CatalogClose", "the catalogue window's menu command: it closes that window"},
        {"a_CatalogAdd", "the catalogue window's menu command: it adds to the catalogue, which no estimate holds"},
        {"a_ElemDelete",
         "no menu item, button or key shows this action; the menu item mi_ElemDelete (driven) runs its "
         "handler"},
    };

    // Every menu item, action and tool button is in one list or the other.
    std::set<std::string> driven;
    for (const command& c : commands) driven.insert(c.name);
    std::set<std::string> reachable;
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
        for (int i = 0; i < m->Count(); ++i) {
            TMenuItem* item = m->Items(i);
            if (item->Count() > 0) walk(item);
            else if (!item->IsLine()) reachable.insert(item->Action() ? item->Action()->Name() : item->Name());
        }
    };
    for (TMenu* m : std::initializer_list<TMenu*>{w->MainMenu1, w->pm_tvCalcPopup, w->pm_Calc}) walk(m->Items());
    for (int i = 0; i < w->al_Calc->ActionCount(); ++i) reachable.insert(w->al_Calc->Actions(i)->Name());
    for (int i = 0; i < w->ToolBar1->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(w->ToolBar1->Controls(i)))
            reachable.insert(b->Action() ? b->Action()->Name() : b->Name());
    for (const std::string& name : reachable)
        EXPECT_TRUE(driven.count(name) || not_driven.count(name)) << name << " is neither driven nor named";

    for (const command& c : commands) {
        SCOPED_TRACE(c.name);
        open_samples();
        if (c.prepare) c.prepare();
        const std::map<uint32_t, kept> before = estimates_now();
        c.run();
        ASSERT_TRUE(ui().script_used_up()) << ui().unused_script();
        const kosztorysy& k = cost_data();
        for (std::size_t i = 0; i < k.estimates.size(); ++i) {
            const kosztorys& now = k.estimates[i];
            const auto was = before.find(now.serial);
            const std::string bytes = estimate_save_bytes(now);
            // (An estimate the preparation marked stays so.)
            if (was != before.end())
                EXPECT_EQ(now.modified, was->second.modified || bytes != was->second.bytes)
                    << "estimate " << i << " " << first_difference(was->second.bytes, bytes);
            else EXPECT_EQ(now.modified, now.file_name.empty()) << "new estimate " << i;
            EXPECT_EQ(w->tab_koss->Tabs.Strings(static_cast<int>(i)), w->tab_caption(i)) << "its tab " << i;
        }
        EXPECT_EQ(k.estimates.empty(), c.does == effect::closes);
        if (k.estimates.empty()) continue;
        const kosztorys& current = k.estimates[k.current_estimate];
        const std::string after = current_bytes();
        const auto was = before.find(current.serial);
        if (was == before.end()) EXPECT_EQ(c.does, effect::made);
        else EXPECT_EQ(c.does, after != was->second.bytes ? effect::change : effect::none);
        // What one Ctrl+Z gives back: the bytes before, or those of an
        // empty estimate for one the command made (one read from a file is
        // no step).
        std::string back = after;
        if (was != before.end()) back = was->second.bytes;
        else if (current.file_name.empty()) back = estimate_save_bytes(kosztorys{});
        if (c.undone_by_redo) {
            user::key('Y', ssCtrl);
            EXPECT_EQ(first_difference(current_bytes(), back), "") << "Ctrl+Y";
            user::key('Z', ssCtrl);
            EXPECT_EQ(first_difference(current_bytes(), after), "") << "Ctrl+Z";
            continue;
        }
        user::key('Z', ssCtrl);
        EXPECT_EQ(first_difference(current_bytes(), back), "") << "Ctrl+Z";
        user::key('Y', ssCtrl);
        EXPECT_EQ(first_difference(current_bytes(), after), "") << "Ctrl+Y";
    }
    // The window closes without a question left.
    for (kosztorys& estimate : cost_data().estimates) estimate.modified = false;
}
