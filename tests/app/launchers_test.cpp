// The tools menu's launchers and the profile tabs, driven as a user drives
// them: the annotation editors by menu and key (the page and node-count
// checks), the other windows, the window style, the version page, the
// tab hint, the tab drag with its lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/granica_dzialki.h"
#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/kosztorys.h"
#include "forms/nazwa_terenu.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "forms/studzienki.h"
#include "forms/typoszereg.h"
#include "model/profiles.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

// Each test starts with the main window shown and no profiles, so the profiles it needs are built
// with add. The helpers below drive the menus and the profile tab strip the way input does.
class Launchers : public ProgramTest {
protected:
    Launchers() {
        keep_entered_values();
        prog->show_main_window();
        // The profiles are cleared after the window shows. The first add therefore always sees an
        // empty list.
        model().profiles.clear();
    }

    // A profile of `nodes` nodes 10 m apart, named "<name>1", ...; every
    // node but the last carries a length, so none counts as empty.
    static void add(const std::string& name, int nodes) {
        odcinek p;
        p.nazwa = name;
        // The id is the list size before the push, plus one. For example, add("A", 3) then
        // add("S", 2) gives ids 1 and 2.
        p.idp = static_cast<uint16_t>(model().profiles.size() + 1);
        p.rysuj = true;
        p.stala = 3;
        p.networktype = 'k';
        for (int i = 0; i < nodes; ++i) {
            // Node ids run from 1 to `nodes` and chainages run 0, 10, 20, and so on. With nodes 0
            // the loop never runs and the profile stays empty.
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * i);
            w.wez = name + std::to_string(i + 1);
            // The existing terrain is 100 + i and the design terrain is 200 + i. For a two-node
            // profile the editors' working lines are therefore 100, 101 and 200, 201, which the
            // two-node test expects.
            w.ter = value_pair(100 + i);
            w.terp = value_pair(200 + i);
            w.dno = value_pair(98);
            // The last node gets no length, so a profile of one node has no length at all.
            if (i + 1 < nodes) w.dlug = 10;
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
    }

    // The argument is a zero-based index into model().profiles, not an id.
    static void show(int profile) { Form1->tabs_odswiez(profile); }

    // Opens "&Narzędzia" (its state handlers run) and chooses the item of
    // the action.
    static void run(TMenuItem* menu, TAction* command) {
        // The menu itself is chosen first so its state handlers run before any item is picked. The
        // item is then found by its action, not by its position.
        user::choose_menu(menu);
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Action() == command) {
                user::choose_menu(menu->Items(i));
                return;
            }
        // FAIL() returns from run only. The calling test goes on, already marked failed.
        FAIL() << "no item of " << command->Name() << " in " << menu->Name();
    }

    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
        return out;
    }
    static std::vector<std::string> captions() {
        std::vector<std::string> out;
        // The captions come back in tab order, for comparison with tabs_name_create of each index.
        for (int i = 0; i < Form1->tab_profile->TabCount(); ++i) out.push_back(Form1->tab_profile->Tab(i).Text);
        return out;
    }
    static TPoint middle(int tab) {
        const TRect r = Form1->tab_profile->TabRect(tab);
        // The centre is found with integer division, so it always lies inside the tab's rectangle.
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // A press on one tab, the pointer moved onto another, the release there.
    static void drag(int from, int to, TMouseButton button = TMouseButton::mbLeft) {
        // The held state matches the pressed button. The release passes 0 because no button is
        // held any more.
        const TShiftState held = button == TMouseButton::mbLeft ? ssLeft : ssRight;
        const TPoint a = middle(from);
        const TPoint b = middle(to);
        user::mouse_down(Form1->tab_profile, button, held, a.x, a.y);
        // One move at the midpoint on the start tab's row comes before the move onto the target.
        // With from equal to to, every point is on one tab, so the drag is a plain click.
        user::mouse_move(Form1->tab_profile, held, (a.x + b.x) / 2, a.y);
        user::mouse_move(Form1->tab_profile, held, b.x, b.y);
        user::mouse_up(Form1->tab_profile, button, 0, b.x, b.y);
    }
};

// One annotation editor: its action, its key, its window's class and what
// its window is.
struct editor_case {
    // The name labels each SCOPED_TRACE. It is also compared at the two-node test to pick which
    // working terrain line is expected.
    const char* name;
    // Form1's action is read when the function is called, not when the list is built.
    std::function<TAction*()> action;
    char key;  // with Ctrl; 0 for none
    const char* window_class;
    // This returns the program's instance of the window, so the test can check that the form shown
    // is that very object.
    std::function<TForm*()> window;
};

// There are six editors, and only the first three have a Ctrl key: K, R and T.
std::vector<editor_case> editors() {
    return {
        {"crossings", [] { return Form1->a_Crossing; }, 'K', "Ttkolizje", [] { return static_cast<TForm*>(tkolizje); }},
        {"casing pipes", [] { return Form1->a_ProtectingTubes; }, 'R', "Ttoslonowe",
         [] { return static_cast<TForm*>(toslonowe); }},
        {"cross-sections", [] { return Form1->a_CrossSections; }, 'T', "Ttprzekroje",
         [] { return static_cast<TForm*>(tprzekroje); }},
        {"terrain descriptions", [] { return Form1->a_TerrainDescription; }, 0, "TtTerrainDesc",
         [] { return static_cast<TForm*>(tTerrainDesc); }},
        {"plot boundaries", [] { return Form1->a_BoundaryDescription; }, 0, "TtBoundaryDesc",
         [] { return static_cast<TForm*>(tBoundaryDesc); }},
        {"ordinates", [] { return Form1->a_Ordinates; }, 0, "TtOrdinates",
         [] { return static_cast<TForm*>(tOrdinates); }},
    };
}

TEST_F(Launchers, TheToolsMenuCarriesTheLaunchersWithTheirCaptionsAndKeys) {
    struct command {
        TAction* action;
        const char* caption;
        TShortCut key;
        TMenuItem* menu;
    };
    // Ctrl+K is the crossings editor and Alt+K is the estimate: the same letter, told apart only
    // by the modifier.
    const command commands[] = {
        {Form1->a_Crossing, "Edytor kolizji", ShortCut('K', ssCtrl), Form1->mi_Tools},
        {Form1->a_ProtectingTubes, "Edytor rur osłonowych"_cp, ShortCut('R', ssCtrl), Form1->mi_Tools},
        {Form1->a_CrossSections, "Edytor przekrojów"_cp, ShortCut('T', ssCtrl), Form1->mi_Tools},
        {Form1->a_TerrainDescription, "Opis terenu", 0, Form1->mi_Tools},
        {Form1->a_BoundaryDescription, "Granice działek"_cp, 0, Form1->mi_Tools},
        {Form1->a_Ordinates, "Dodatkowe rzędne"_cp, 0, Form1->mi_Tools},
        {Form1->a_Sumps, "Studzienki", 0, Form1->mi_Tools},
        {Form1->a_PipeSystem, "Typoszereg rur", 0, Form1->mi_Tools},
        {Form1->a_Calculation, "Kosztorys", ShortCut('K', ssAlt), Form1->mi_Tools},
        {Form1->a_NodePasteFrom, "Wklej z...", 0, Form1->mi_Node},
        {Form1->a_Upgrades, "Sprawdź aktualizacje"_cp, 0, Form1->mi_Help},
        {Form1->a_Help, "Pomo&c", ShortCut(VK_F1, 0), Form1->mi_Help},
    };
    for (const command& c : commands) {
        SCOPED_TRACE(c.action->Name());
        EXPECT_EQ(c.action->Caption(), c.caption);
        EXPECT_EQ(c.action->ShortCut(), c.key);
        bool listed = false;
        // The action only has to stand on some item of the menu. Its place among the items is not
        // checked.
        for (int i = 0; i < c.menu->Count(); ++i) listed = listed || c.menu->Items(i)->Action() == c.action;
        EXPECT_TRUE(listed);
    }
    EXPECT_EQ(Form1->a_NodePasteFrom->Hint(), "Wklej dane z wybranego węzła"_cp);
    // No style switch stands among the launchers: it is a setting.
    for (int i = 0; i < Form1->mi_Tools->Count(); ++i)
        EXPECT_NE(Form1->mi_Tools->Items(i)->Caption(), "Zawsze na wierzchu");
    // "Pomo&c" is a menu now: opening it runs no help.
    EXPECT_EQ(Form1->mi_Help->Action(), nullptr);
    EXPECT_EQ(Form1->mi_Help->Caption(), "Pomo&c");
    // Opening the Help menu must open nothing. ui().opened is the same list the version page test
    // finds its one address in.
    user::choose_menu(Form1->mi_Help);
    EXPECT_TRUE(ui().opened.empty());
}

TEST_F(Launchers, BelowTwoNodesEveryEditorRefusesWithTheBoxByMenuAndByKey) {
    for (int nodes : {0, 1}) {
        // The list is cleared before each add, so the profile under test is always the only one,
        // at index 0.
        model().profiles.clear();
        add("S", nodes);
        show(0);
        for (const editor_case& e : editors()) {
            for (bool by_key : {false, true}) {
                // Editors without a key are tried by menu only.
                if (by_key && e.key == 0) continue;
                SCOPED_TRACE(std::string(e.name) + (by_key ? " by key, " : " by menu, ") + std::to_string(nodes) +
                             " nodes");
                // The modified mark and the boxes are reset so each launch is judged on its own.
                set_project_modified(false);
                ui().boxes.clear();
                if (by_key) user::key(static_cast<Word>(e.key), ssCtrl);
                else run(Form1->mi_Tools, e.action());
                // Each refused launch shows exactly one box: OK only, no icon, and the project
                // still unmodified.
                ASSERT_EQ(ui().boxes.size(), 1u);
                EXPECT_EQ(ui().boxes[0].text, "Najpierw należy w tabeli Dane dodać przynajmniej dwa węzły."_cp);
                EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_OK));
                EXPECT_EQ(ui().boxes[0].icon(), 0u);
                EXPECT_FALSE(model().project_modified);
            }
        }
    }
    // No responder was scripted: an editor shown would have failed the test.
    EXPECT_TRUE(ui().modal_forms.empty());
}

TEST_F(Launchers, WithTwoNodesEachEditorOpensOnTheCurrentProfileAndMarksTheProjectOnlyWhenItChanges) {
    add("A", 3);
    // The second profile is shown while the first has more nodes. An editor that read profile 0
    // instead of the current one would show a different working line.
    add("S", 2);
    show(1);
    for (const editor_case& e : editors()) {
        for (bool by_key : {false, true}) {
            if (by_key && e.key == 0) continue;
            SCOPED_TRACE(std::string(e.name) + (by_key ? " by key" : " by menu"));
            set_project_modified(false);
            // The save action is disabled here, so a launch that marked a change would be seen
            // re-enabling it.
            Form1->a_ProjectSave->SetEnabled(false);
            // The working terrain is emptied so the handler sees only what this launch put there.
            model().terrain_work.clear();
            ui().modal_forms.clear();
            bool shown = false;
            // The working line as the launcher left it for the window (the
            // ordinates' window recalculates the profile when it closes).
            std::vector<double> line;
            // The handler runs while the window is modal. The line is recorded as the launcher
            // filled it, before anything that runs when the window closes.
            ui().on_modal(e.window_class, [&](TForm& f) {
                shown = &f == e.window();
                for (const teren& t : model().terrain_work) line.push_back(t.entered.s1);
            });
            if (by_key) user::key(static_cast<Word>(e.key), ssCtrl);
            else run(Form1->mi_Tools, e.action());
            EXPECT_TRUE(shown);
            // Exactly one modal window was shown, and it was of the editor's class.
            EXPECT_EQ(ui().modal_forms, std::vector<std::string>{e.window_class});
            EXPECT_TRUE(ui().boxes.empty());
            // Looked at, nothing changed: the project is as it was.
            EXPECT_FALSE(model().project_modified);
            EXPECT_FALSE(Form1->a_ProjectSave->Enabled());
            // The crossings and cross-sections work on the design terrain,
            // the plot boundaries on the existing terrain, the others on none.
            const std::string which = e.name;
            // For profile S, the design terrain is 200, 201 and the existing terrain is 100, 101,
            // as add set them.
            if (which == "crossings" || which == "cross-sections") EXPECT_EQ(line, (std::vector<double>{200, 201}));
            else if (which == "plot boundaries") EXPECT_EQ(line, (std::vector<double>{100, 101}));
            else EXPECT_TRUE(line.empty());
        }
        // The add button opens the blank row's first cell: left untyped, the
        // row adds nothing; a value typed there is an entry, a change to save.
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(e.name) + (typed ? ", an entry added" : ", the new row left untyped"));
            set_project_modified(false);
            Form1->a_ProjectSave->SetEnabled(false);
            ui().on_modal(e.window_class, [&](TForm& f) {
                // A dynamic_cast to a reference throws std::bad_cast if the window is no
                // TAnnotationEditor, which fails the test.
                auto& editor = dynamic_cast<TAnnotationEditor&>(f);
                user::click(editor.add_button);
                if (typed) user::type(editor.sag, "1");
            });
            run(Form1->mi_Tools, e.action());
            // An untyped new row leaves both the mark and the save action off. One typed value
            // turns both on.
            EXPECT_EQ(model().project_modified, typed);
            EXPECT_EQ(Form1->a_ProjectSave->Enabled(), typed);
        }
    }
    // After every launch the shown profile is still the second one.
    EXPECT_EQ(model().current_profile, 1);
}

TEST_F(Launchers, OnThePreviewPageTheEditorsDoNothing) {
    add("S", 3);
    show(0);
    user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
    // The editors are checked only once the preview page is really active.
    ASSERT_EQ(Form1->PageControl1->ActivePage(), Form1->ts_DrawingPreview);
    set_project_modified(false);
    for (const editor_case& e : editors()) {
        SCOPED_TRACE(e.name);
        // Each editor is tried both by its key, where it has one, and by running its action
        // directly. Neither path opens a window or a box.
        if (e.key != 0) user::key(static_cast<Word>(e.key), ssCtrl);
        e.action()->Execute();
    }
    EXPECT_TRUE(ui().modal_forms.empty());
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_FALSE(model().project_modified);
    // The profile keeps its three nodes, so nothing was added or removed.
    EXPECT_EQ(model().profiles[0].nodes.size(), 3u);
}

TEST_F(Launchers, TheOtherWindowsOpenWithoutAnyCheck) {
    // An empty profile: none of these asks for nodes.
    add("S", 0);
    show(0);
    struct other {
        const char* name;
        std::function<void()> launch;
        const char* window_class;
    };
    const other others[] = {
        {"sumps by menu", [] { run(Form1->mi_Tools, Form1->a_Sumps); }, "TtSumps"},
        {"sumps by the preview's button",
         [] {
             user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
             // The preview's sump button is enabled explicitly before it is clicked.
             Form1->tb_PreviewSump->SetEnabled(true);
             user::click(Form1->tb_PreviewSump);
             // The data page is chosen again, so the next launcher starts from it.
             user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex());
         },
         "TtSumps"},
        {"pipe series", [] { run(Form1->mi_Tools, Form1->a_PipeSystem); }, "TtPipeSystem"},
        {"node chooser", [] { run(Form1->mi_Node, Form1->a_NodePasteFrom); }, "Ttcopy"},
        {"estimate by menu", [] { run(Form1->mi_Tools, Form1->a_Calculation); }, "TtKosztorys"},
        {"estimate by Alt+K", [] { user::key('K', ssAlt); }, "TtKosztorys"},
    };
    for (const other& o : others) {
        SCOPED_TRACE(o.name);
        ui().modal_forms.clear();
        // The empty responder lets the window show and close. With no responder scripted, a shown
        // window fails the test.
        ui().on_modal(o.window_class, [](TForm&) {});
        o.launch();
        EXPECT_EQ(ui().modal_forms, std::vector<std::string>{o.window_class});
        EXPECT_TRUE(ui().boxes.empty());
    }
}

TEST_F(Launchers, StayOnTopIsTheMainWindowsStyleAndEveryLaunchedWindowTakesIt) {
    add("S", 2);
    show(0);
    // What each launched window's style was while it showed.
    auto style_of = [this](const char* window_class, const std::function<void()>& launch) {
        // fsMDIChild is none of the expected styles. A window that never showed leaves it behind
        // and fails every check.
        TFormStyle style = TFormStyle::fsMDIChild;
        ui().on_modal(window_class, [&style](TForm& f) { style = f.FormStyle(); });
        launch();
        return style;
    };
    auto crossings = [] { run(Form1->mi_Tools, Form1->a_Crossing); };
    auto sumps = [] { run(Form1->mi_Tools, Form1->a_Sumps); };
    auto estimate = [] { user::key('K', ssAlt); };
    // The setting "Okno programu zawsze na wierzchu" of the settings' "Inne"
    // page, clicked and confirmed with OK.
    auto stay_on_top = [this](bool on) {
        ui().on_modal("Ttopcje", [on](TForm&) {
            // The box is clicked only when its state differs from `on`, so one click always leaves
            // it equal to `on` before OK.
            if (topcje->cb_StayOnTop->Checked() != on) user::click(topcje->cb_StayOnTop);
            user::click(topcje->b_OK);
        });
        // Running the configuration action opens the settings window that the responder above
        // answers.
        Form1->a_Configuration->Execute();
    };
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsNormal);
    EXPECT_FALSE(topcje->cb_StayOnTop->Checked());
    // By default the main window is normal and a launched window takes the normal style too.
    EXPECT_EQ(style_of("Ttkolizje", crossings), TFormStyle::fsNormal);

    stay_on_top(true);
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsStayOnTop);
    // Three kinds of launch are checked (annotation editor, sumps and the estimate by key), and
    // each takes the main window's style.
    EXPECT_EQ(style_of("Ttkolizje", crossings), TFormStyle::fsStayOnTop);
    EXPECT_EQ(style_of("TtSumps", sumps), TFormStyle::fsStayOnTop);
    EXPECT_EQ(style_of("TtKosztorys", estimate), TFormStyle::fsStayOnTop);

    // Turning the setting off takes both the main window and the launched windows back to normal.
    stay_on_top(false);
    EXPECT_EQ(Form1->FormStyle(), TFormStyle::fsNormal);
    EXPECT_EQ(style_of("Ttkolizje", crossings), TFormStyle::fsNormal);
    EXPECT_EQ(style_of("TtSumps", sumps), TFormStyle::fsNormal);
}

TEST_F(Launchers, TheVersionPageNamesTheRunningVersion) {
    run(Form1->mi_Help, Form1->a_Upgrades);
    // Choosing the version item opens exactly one address, and that address names the running
    // version.
    ASSERT_EQ(ui().opened.size(), 1u);
    EXPECT_EQ(ui().opened[0], "https://www.halvoren.pl/index.php?tresc=vers&nr=4.11_testowa");
}

TEST_F(Launchers, TheTabHintNamesTheProfilesEndsAndNothingForAnEmptyProfile) {
    add("S", 5);
    add("E", 0);
    add("T", 1);
    // Comments are set on the first and last nodes of S only. The hint is built from each end's
    // name and comment.
    model().profiles[0].nodes.front().kom = "start";
    model().profiles[0].nodes.back().kom = "koniec";
    show(0);
    struct hover {
        int tab;
        const char* hint;
    };
    const hover cases[] = {
        {0, "[S1] start - [S5] koniec"}, {1, ""}, {2, "[T1]  - [T1] "}, {0, "[S1] start - [S5] koniec"}};
    for (const hover& h : cases) {
        SCOPED_TRACE(h.tab);
        const TPoint p = middle(h.tab);
        user::mouse_move(Form1->tab_profile, 0, p.x, p.y);
        EXPECT_EQ(Form1->tab_profile->Hint(), h.hint);
    }
    // Outside every tab the hint goes.
    const TRect last = Form1->tab_profile->TabRect(2);
    // A point 40 pixels right of the last tab lies outside every tab.
    user::mouse_move(Form1->tab_profile, 0, last.Right + 40, (last.Top + last.Bottom) / 2);
    EXPECT_EQ(Form1->tab_profile->Hint(), "");
    EXPECT_TRUE(Form1->tab_profile->ShowHint);
}

TEST_F(Launchers, DraggingTheThirdTabFirstMovesItsProfileWithTheMainMark) {
    add("a", 2);
    add("b", 2);
    add("c", 2);
    // The main mark is the index of profile c.
    model().project.main_profile = 2;
    show(0);
    set_project_modified(false);
    ASSERT_TRUE(Form1->tab_profile->AllowTabShifting);
    // Moving c in front shifts a and b right, giving c, a, b. The main mark and the current
    // profile follow c to index 0, and the project is marked changed.
    drag(2, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(model().project.main_profile, 0);
    EXPECT_EQ(model().current_profile, 0);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 0);
    EXPECT_TRUE(model().project_modified);
    std::vector<std::string> expected;
    for (uint16_t p = 0; p < 3; ++p) expected.push_back(tabs_name_create(p));
    EXPECT_EQ(captions(), expected);
    // The first tab dragged onto the last.
    drag(0, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(model().project.main_profile, 2);
    EXPECT_EQ(model().current_profile, 2);
}

TEST_F(Launchers, TheRightButtonTheLockAndAClickMoveNothing) {
    add("a", 2);
    add("b", 2);
    add("c", 2);
    show(0);
    const std::vector<std::string> order{"a", "b", "c"};
    // A drag with the right button reorders nothing.
    drag(2, 0, TMouseButton::mbRight);
    EXPECT_EQ(names(), order);
    // A click on a tab only selects it.
    drag(1, 1);
    EXPECT_EQ(names(), order);
    EXPECT_EQ(model().current_profile, 1);

    // The lock: enabled with more than one profile (as the profile
    // operations tell the window); down, no tab moves.
    view().profile_count_changed(model().profiles.size());
    ASSERT_TRUE(Form1->sb_LockTabShifting->Enabled());
    EXPECT_EQ(Form1->sb_LockTabShifting->Hint(), "Wciśnij by zablokować możliwość przenoszenia zakładek profili"_cp);
    // Each click toggles the button's Down state, and AllowTabShifting takes the opposite of it.
    user::click(Form1->sb_LockTabShifting);
    ASSERT_TRUE(Form1->sb_LockTabShifting->Down());
    EXPECT_FALSE(Form1->tab_profile->AllowTabShifting);
    drag(2, 0);
    EXPECT_EQ(names(), order);
    // A locked drag changes neither the order nor the captions.
    EXPECT_EQ(captions(), (std::vector<std::string>{tabs_name_create(0), tabs_name_create(1), tabs_name_create(2)}));
    // Up again, the drag works.
    user::click(Form1->sb_LockTabShifting);
    EXPECT_FALSE(Form1->sb_LockTabShifting->Down());
    EXPECT_TRUE(Form1->tab_profile->AllowTabShifting);
    drag(2, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(Launchers, TheLockKeptInTheSettingsAppliesToTheStripAtStart) {
    // The settings reader sets the button and runs its handler.
    Form1->sb_LockTabShifting->SetDown(true);
    // The setting is mimicked by setting Down first and then running the click handler with no
    // sender. The handler works from Down alone, not from a toggle.
    Form1->sb_LockTabShifting->OnClick(nullptr);
    EXPECT_FALSE(Form1->tab_profile->AllowTabShifting);
    Form1->sb_LockTabShifting->SetDown(false);
    Form1->sb_LockTabShifting->OnClick(nullptr);
    EXPECT_TRUE(Form1->tab_profile->AllowTabShifting);
}

TEST_F(Launchers, ATabChangeBringsTheTableAndTheValueListToTheFront) {
    add("a", 2);
    add("b", 2);
    show(0);
    TWinControl* page = Form1->sg1->Parent();
    ASSERT_EQ(Form1->lb_listy->Parent(), page);
    // Something laid over them since.
    auto* cover = new TPanel(Form1);
    cover->SetParent(page);
    ASSERT_EQ(page->children().back(), cover);
    user::choose_tab(Form1->tab_profile, 1);
    EXPECT_EQ(model().current_profile, 1);
    const auto& children = page->children();
    ASSERT_GE(children.size(), 2u);
    // A tab change brings the table forward and then the value list. The list ends on top, with
    // the table just below it.
    EXPECT_EQ(children[children.size() - 2], Form1->sg1);
    EXPECT_EQ(children.back(), Form1->lb_listy);
}

}  // namespace
