// The edit of a command as its undo step and its modified mark: whatever
// one command changes, in any profile, in the sumps or the settings, is
// taken back and done again whole, exactly as a save writes it; a command
// that changed nothing a save writes leaves no step and no mark; the mark
// follows the steps back to the state last saved; a save changes nothing.
#include <gtest/gtest.h>

#include "files/project_journal.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "platform/bulk_memory.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/command_sweep.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/sump_edits.h"

namespace {

class UndoSteps : public ProgramTest {
protected:
    UndoSteps() {
        prog->show_main_window();
        model().profiles.clear();
        add_profile("a", 1, {0, 10, 20});
        add_profile("b", 2, {0, 10});
        Form1->tabs_odswiez(0);
        // What the test set up is the project as read.
        { project_edit fresh(project_edit::kind::load); }
    }
    static wezel& node(std::size_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
    static bool modified() { return model().project_modified; }
};

TEST_F(UndoSteps, OneEditIsOneStepTakenBackAndDoneAgainWhole) {
    {
        project_edit edit;
        node(0, 1).kom = "x";
        node(0, 1).kom = "y";  // the same value twice: undo ends on the first
        node(0, 2).ter = value_pair(101.5, 101.25);
        {
            project_edit nested;  // an inner edit joins the outer one
            node(1, 0).kom = "w";
            model().profiles[1].casings.push_back({});
        }
        // As a command recalculates what it changed.
        for (uint16_t p : {0, 1}) przelicz(p, false, all_columns);
    }
    const std::string after = saved_project_text();
    ASSERT_EQ(model().undo_list.size(), 1u);
    EXPECT_TRUE(modified());

    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 1).kom, "");
    EXPECT_EQ(node(0, 2).ter, value_pair(0, 0));
    EXPECT_EQ(node(1, 0).kom, "");
    EXPECT_TRUE(model().profiles[1].casings.empty());
    EXPECT_EQ(model().current_profile, 0) << "the profile of the step's first change is shown";
    EXPECT_FALSE(modified()) << "back where the project was read";
    EXPECT_TRUE(Form1->a_Redo->Enabled());
    EXPECT_FALSE(Form1->a_Undo->Enabled());

    user::key('Y', ssCtrl);
    EXPECT_EQ(saved_project_text(), after);
    EXPECT_TRUE(modified());
}

// A step is shown where the person made it: in the current profile when
// the command changed that one (its network type alone, say, while the
// flows it set going changed a node of the first profile), else where the
// first node it changed is. The person looks at another profile before
// Ctrl+Z.
TEST_F(UndoSteps, AStepIsShownInTheProfileItWasMadeInWhenItChangedThatOne) {
    add_profile("c", 3, {0, 10});
    Form1->tabs_odswiez(2);
    { project_edit fresh(project_edit::kind::load); }
    struct shown_case {
        const char* what;
        bool header;    // the third profile's network type changed
        bool own_node;  // a node of the third profile changed
        uint16_t shown;
    };
    const shown_case cases[] = {
        {"its header and a node of the first", true, false, 2},
        {"a node of its own and one of the first", false, true, 2},
        {"a node of the first alone", false, false, 0},
    };
    for (const shown_case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1->tabs_odswiez(2);
        ASSERT_EQ(model().current_profile, 2);
        {
            project_edit edit;
            odcinek& third = model().profiles[2];
            if (c.header) third.networktype = third.networktype == 'w' ? 'k' : 'w';
            if (c.own_node) node(2, 0).kom += "x";
            node(0, 1).kom += "y";
        }
        Form1->tabs_odswiez(1);
        user::key('Z', ssCtrl);
        EXPECT_EQ(model().current_profile, c.shown);
    }
}

// A command that changed a list of a profile but none of its nodes (a
// casing added to profile "b", whose two nodes stay) keeps that list in its
// step and no copy of the nodes; undo and redo take the list back and again,
// the nodes untouched.
TEST_F(UndoSteps, AStepOfAProfilesListHoldsNoCopyOfItsNodes) {
    {
        project_edit edit;
        model().profiles[1].casings.push_back({});
    }
    ASSERT_EQ(model().undo_list.size(), 1u);
    const undo_step& step = model().undo_list.front();
    ASSERT_EQ(step.parts.size(), 1u);
    EXPECT_EQ(step.parts[0].parts, static_cast<uint32_t>(part_casings));
    EXPECT_TRUE(step.parts[0].values.casings.empty()) << "the list as it was";
    EXPECT_EQ(step.parts[0].values.nodes.capacity(), 0u) << "no room kept for nodes the step does not hold";
    EXPECT_TRUE(step.nodes.empty());

    user::key('Z', ssCtrl);
    EXPECT_TRUE(model().profiles[1].casings.empty());
    ASSERT_EQ(model().profiles[1].nodes.size(), 2u);
    EXPECT_EQ(node(1, 0).id, 1) << "the nodes as they were";
    EXPECT_EQ(node(1, 1).id, 2);
    user::key('Y', ssCtrl);
    EXPECT_EQ(model().profiles[1].casings.size(), 1u);
    ASSERT_EQ(model().profiles[1].nodes.size(), 2u);
    EXPECT_EQ(node(1, 1).id, 2);
}

// A large project opened: the journal's image of it (a copy of every node
// array and prepared line) is made in the bulk arena's large pages, as the
// project's own arrays are, and the first edit after the open still goes
// back to the project as it was read.
TEST_F(UndoSteps, TheImageOfALargeProjectOpenedIsInTheArenaAndItsFirstEditGoesBack) {
    // 5,000 nodes: their array alone is more than one large page (2 MiB).
    constexpr uint16_t count = 5000;
    static_assert(count * sizeof(wezel) > std::size_t{2} << 20);
    model().profiles.clear();
    const uint16_t p = add_profile("long", 1);
    for (uint16_t i = 0; i < count; ++i) {
        wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * i);
        w.wez = "S" + std::to_string(i + 1);
        w.ter = value_pair(150 - 0.01 * i);
        w.dno = value_pair(148 - 0.01 * i);
        model().profiles[p].nodes.push_back(w);
    }
    const std::string file = home.file("long.hlv");
    write_project_file(file);
    Form1->otworz(file, false);
    ASSERT_EQ(model().profiles.size(), 1u);
    ASSERT_EQ(model().profiles[0].nodes.size(), count);
    EXPECT_FALSE(modified());

    // The arrays of the project the arena holds, counted one by one; the
    // image holds a copy of the node array (and none of the prepared lines,
    // which the calculation makes from the nodes), so the arena holds one
    // more.
    const bulk_arena& arena = bulk_memory::arena();
    const odcinek& opened = model().profiles[0];
    std::size_t arrays = arena.holds(opened.nodes.data()) ? 1 : 0;
    for (const line_points& line : opened.terrain_lines)
        if (!line.empty() && arena.holds(line.data())) ++arrays;
    ASSERT_GE(arrays, 1u) << "the nodes read into the arena";
    EXPECT_GE(arena.current_usage().arrays, arrays + 1);

    const std::string read = saved_project_text();
    {
        project_edit edit;
        node(0, 2500).kom = "moved";
        node(0, 4999).ter = value_pair(99.5);
    }
    ASSERT_EQ(model().undo_list.size(), 1u);
    EXPECT_TRUE(modified());
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 2500).kom, "");
    EXPECT_EQ(saved_project_text(), read);
    EXPECT_FALSE(modified()) << "back where the project was read";
}

TEST_F(UndoSteps, AnEditThatChangesNothingASaveWritesLeavesNoStep) {
    { project_edit nothing; }
    {
        project_edit marks_only;
        // What the drawing leaves at a node no file keeps.
        node(0, 0).marks[0] = 7;
        node(0, 0).draw_x = 12.5;
    }
    {
        project_edit there_and_back;
        node(0, 0).kom = "chwilowo";
        node(0, 0).kom.clear();
    }
    EXPECT_TRUE(model().undo_list.empty());
    EXPECT_FALSE(modified());
}

TEST_F(UndoSteps, TheListKeepsTheNewestHundredSteps) {
    for (int i = 0; i < 101; ++i) {
        project_edit edit;
        node(0, 0).kom = "a" + std::to_string(i);
        node(0, 1).kom = "b" + std::to_string(i);
    }
    ASSERT_EQ(model().undo_list.size(), 100u);
    for (int i = 0; i < 100; ++i) user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 0).kom, "a0") << "the first step is gone";
    EXPECT_EQ(node(0, 1).kom, "b0");
    EXPECT_TRUE(modified()) << "the project as read can no longer be reached";
}

TEST_F(UndoSteps, ProfilesSumpsAndNodesMadeOrDeletedComeBack) {
    const std::string before = saved_project_text();
    {
        project_edit edit;
        add_sump(mat_studzienka{});
        model().profiles[0].nodes.erase(model().profiles[0].nodes.begin() + 1);
        ASSERT_TRUE(profile_delete(1, true, false));
    }
    const std::string after = saved_project_text();
    ASSERT_EQ(model().profiles.size(), 1u);
    user::key('Z', ssCtrl);
    EXPECT_EQ(saved_project_text(), before);
    ASSERT_EQ(model().profiles.size(), 2u);
    EXPECT_EQ(model().profiles[1].nazwa, "b");
    EXPECT_EQ(model().profiles[0].nodes.size(), 3u);
    EXPECT_TRUE(model().project.sumps.empty());
    user::key('Y', ssCtrl);
    EXPECT_EQ(saved_project_text(), after);
}

// A profile a command deleted comes back by Ctrl+Z with its prepared
// terrain line made again from its nodes (a step keeps the profiles it holds
// without their lines), so what reads the line reads it as before.
TEST_F(UndoSteps, ADeletedProfileComesBackWithItsTerrainLine) {
    {
        project_edit edit;
        // Lengths entered: the second node stands 10 m on.
        for (wezel& w : model().profiles[1].nodes) w.dlug = 10;
        node(1, 0).ter = value_pair(100);
        node(1, 1).ter = value_pair(101);
        przelicz(1, false, all_columns);
    }
    // Half way between 100 m at chainage 0 and 101 m at 10: 100 + 5/10 = 100.5.
    ASSERT_DOUBLE_EQ(rzedna_terenu(1, 5.0), 100.5);
    {
        project_edit edit;
        ASSERT_TRUE(profile_delete(1, true, false));
    }
    ASSERT_EQ(model().profiles.size(), 1u);
    user::key('Z', ssCtrl);
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(model().profiles[1].nazwa, "b");
    EXPECT_EQ(model().profiles[1].terrain_lines[static_cast<int>(line_kind::terrain)].size(), 2u);
    EXPECT_DOUBLE_EQ(rzedna_terenu(1, 5.0), 100.5);
}

// An open right after edits: the project before and its steps go, and an
// edit made at once after the open is the one step that Ctrl+Z takes back,
// to the project as the file holds it.
TEST_F(UndoSteps, AnEditRightAfterAnOpenIsTheOnlyStepAndGoesBackToTheFile) {
    const std::string file = home.file("plik.hlv");
    write_project_file(file);
    for (int i = 0; i < 3; ++i) {
        project_edit edit;
        node(0, 0).kom = "przed " + std::to_string(i);
    }
    ASSERT_EQ(model().undo_list.size(), 3u);
    Form1->otworz(file, false);
    EXPECT_TRUE(model().undo_list.empty());
    EXPECT_EQ(node(0, 0).kom, "") << "as the file holds it";
    const std::string in_file = saved_project_text();
    {
        project_edit edit;
        node(0, 1).kom = "po otwarciu";
    }
    ASSERT_EQ(model().undo_list.size(), 1u);
    user::key('Z', ssCtrl);
    EXPECT_EQ(saved_project_text(), in_file);
    EXPECT_FALSE(modified());
    EXPECT_FALSE(Form1->a_Undo->Enabled());
}

TEST_F(UndoSteps, ASaveMarksTheStepItWroteAndChangesNothing) {
    {
        project_edit edit;
        node(0, 0).kom = "zapisane";
    }
    const std::string path = home.file("undo.hlv");
    model().project_path = path;
    ASSERT_TRUE(zapisz_projekt());
    EXPECT_FALSE(modified());
    EXPECT_EQ(model().undo_list.size(), 1u) << "a save is no step";
    user::key('Z', ssCtrl);
    EXPECT_TRUE(modified()) << "the file holds the comment";
    user::key('Y', ssCtrl);
    EXPECT_FALSE(modified());
}

TEST_F(UndoSteps, AChangeOutsideAnyEditIsTakenWithoutAStepAndCounted) {
    const std::size_t outside = changes_outside_edits();
    node(0, 0).kom = "bez edycji";  // a command that forgot its edit
    {
        project_edit next;
        node(0, 1).kom = "druga";
    }
    EXPECT_EQ(changes_outside_edits(), outside + 1);
    ASSERT_EQ(model().undo_list.size(), 1u);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 1).kom, "");
    EXPECT_EQ(node(0, 0).kom, "bez edycji") << "only the edit's own change is its step";
}

TEST_F(UndoSteps, AJoinedStepGoesWholeAndAJoinOverAnotherStepsChangeIsRefused) {
    uint64_t first = 0;
    {
        project_edit edit;
        node(0, 0).wez = "S1";
        first = project_edit::step_serial();
    }
    {
        project_edit other;
        node(0, 2).kom = "obok";  // another node: the join goes over it
    }
    {
        project_edit completes;
        completes.join_with(first);
        node(0, 0).ter = value_pair(99);
    }
    ASSERT_EQ(model().undo_list.size(), 2u);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 0).wez, "");
    EXPECT_EQ(node(0, 0).ter, value_pair(0));
    EXPECT_EQ(node(0, 2).kom, "obok");

    user::key('Z', ssCtrl);
    {
        project_edit edit;
        node(0, 1).kom = "1";
        first = project_edit::step_serial();
    }
    {
        project_edit between;
        node(0, 1).kom = "2";  // the same value: the earlier step no longer holds what it did
    }
    {
        project_edit late;
        late.join_with(first);
        node(0, 1).ter = value_pair(50);
    }
    EXPECT_EQ(model().undo_list.size(), 3u) << "refused: three steps";
}

// A join's undo puts the source profile back beside the target as it was
// before any profile is calculated again: the first node of the source,
// named "S1", keeps the start angle it had, not one taken against the
// target that still held the joined nodes ("S1" inner there). Profile "b"
// is joined into "a", whose node H stands apart in plan.
class JoinUndo : public ProgramTest {
protected:
    JoinUndo() {
        prog->show_main_window();
        model().profiles.clear();
        add_profile("a", 1, {0});
        add_profile("b", 2, {0, 10, 20});
        node(0, 0).wez = "H";
        node(0, 0).wsplx = 100, node(0, 0).wsply = 100;
        // b runs north-east through (0,0), (10,10), (20,10); its start angle
        // was typed: no other profile holds "S1" inside.
        const double xy[3][2] = {{0, 0}, {10, 10}, {20, 10}};
        for (std::size_t i = 0; i < 3; ++i) {
            node(1, i).wez = "S" + std::to_string(i + 1);
            node(1, i).wsplx = xy[i][0];
            node(1, i).wsply = xy[i][1];
        }
        node(1, 0).kat = 7;
        // As read: every profile calculated.
        for (uint16_t p : {0, 1}) przelicz(p, false, all_columns);
        Form1->tabs_odswiez(1);
        { project_edit fresh(project_edit::kind::load); }
    }
    static wezel& node(std::size_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
};

TEST_F(JoinUndo, TheSourceComesBackAsItWasBeforeAnyProfileIsCalculated) {
    ASSERT_EQ(node(1, 0).kat, 7) << "the typed start angle stands while no other profile holds S1 inside";
    const std::string before = saved_project_text();
    {
        project_edit join;
        ASSERT_TRUE(profil_polacz(0, 1, true, true));
    }
    ASSERT_EQ(model().profiles.size(), 1u);
    const std::string after = saved_project_text();
    user::key('Z', ssCtrl);
    ASSERT_EQ(model().profiles.size(), 2u);
    EXPECT_EQ(node(1, 0).kat, 7);
    EXPECT_TRUE(saved_project_text() == before) << first_difference(before, saved_project_text());
    user::key('Y', ssCtrl);
    EXPECT_TRUE(saved_project_text() == after) << first_difference(after, saved_project_text());
}

// Moving a table column into the side panel changes the column count the
// project file keeps; its undo puts the column back into the table, and its
// redo moves it again (on the same two calculated profiles).
TEST_F(JoinUndo, AColumnMovedIntoThePanelComesBackByUndo) {
    const std::array<uint8_t, column_kind_count> order = model().column_order;
    const int columns = Form1->sg1->ColCount();
    const std::string before = saved_project_text();
    Form1->sg1->FocusCell(2, 2, true);
    user::focus(Form1->sg1);
    Form1->pm_dane->PopupComponent = Form1->sg1;
    Form1->pm_dane->OnPopup(Form1->pm_dane);
    ui().pick_from_popup(StringReplace(Form1->mi_col2panel->Caption(), "&", "", rfReplaceAll));
    Form1->pm_dane->Popup(0, 0);
    ASSERT_EQ(Form1->sg1->ColCount(), columns - 1);
    const std::string after = saved_project_text();
    ASSERT_NE(after, before);
    user::key('Z', ssCtrl);
    EXPECT_EQ(Form1->sg1->ColCount(), columns);
    EXPECT_EQ(model().column_order, order);
    EXPECT_TRUE(saved_project_text() == before) << first_difference(before, saved_project_text());
    user::key('Y', ssCtrl);
    EXPECT_EQ(Form1->sg1->ColCount(), columns - 1);
    EXPECT_TRUE(saved_project_text() == after) << first_difference(after, saved_project_text());
}

}  // namespace
