// The annotations as the drawing and the editors keep them across the
// project: an edit that moves a node takes its entries along and the
// drawing then changes nothing, each
// conflict of every profile listed once, a filter left from before nodes
// went, the chainage renewed before a constant depth reads the terrain, a
// medium with a depth saved and read back, cross-section rows that start
// blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "files/project_writer.h"
#include "forms/opcje.h"
#include "forms/kolizje.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "platform/cp1250.h"
#include "files/project_journal.h"
#include "model/project_edit.h"
#include "support/table_typing.h"

namespace {

class Decisions : public EditorTest {
protected:
    static kolizja conflict(uint16_t node_id, double chainage, double distance) {
        kolizja k;
        czysty_wpis(k);
        k.medium = "gaz";
        k.node_id = node_id;
        k.chainage = chainage;
        k.distance = distance;
        k.ordinate = 100.1;  // overlapping the pipe
        k.diameter = 100;
        return k;
    }
    static std::vector<std::string> conflicts() {
        std::vector<std::string> out;
        for (const error_spec& w : model().warnings)
            if (w.kind == 'l') out.push_back(w.message);
        return out;
    }
};

TEST_F(Decisions, AnEditThatMovesANodeTakesEveryAnnotationAlongAndTheDrawingChangesNothing) {
    profile("P1", 1, {0, 100});
    const uint16_t p2 = profile("P2", 2, {0, 40, 80});
    {
        // Entries of every kind anchored to the second node (id 2, at 40),
        // put in as the editors' commands put them.
        project_edit edit;
        odcinek& p = model().profiles[p2];
        oslonowa o;
        o.node_id = 2;
        o.chainage = 40;
        o.diameter = 110;
        teren_opis t;
        t.node_id = 2;
        t.chainage = 40;
        t.hatching = "brak";
        przekroj s;
        czysty_wpis(s);
        s.node_id = 2;
        s.chainage = 40;
        s.name = "A-A";
        granica_opis g;
        g.node_id = 2;
        g.chainage = 40;
        g.left_text = "x";
        rzedne_npm r;
        czysty_wpis(r);
        r.node_id = 2;
        r.chainage = 40;
        r.ordinate = value_pair(101);
        p.casings = {o};
        p.terrain_descriptions = {t};
        p.sections = {s};
        p.boundaries = {g};
        p.ordinates = {r};
        p.crossings = {conflict(2, 40, 1)};
    }
    // The first segment typed 45 m long: the second node stands at
    // 0 + 45 = 45, and every entry anchored to it takes 45 within that
    // edit, its one step.
    show(p2);
    const std::size_t steps = model().undo_list.size();
    type_node_value(column_kind::dlug, 0, "45");
    const odcinek& q = model().profiles[p2];
    ASSERT_EQ(q.nodes[1].odl, 45);
    EXPECT_EQ(q.casings[0].chainage, 45);
    EXPECT_EQ(q.terrain_descriptions[0].chainage, 45);
    EXPECT_EQ(q.sections[0].chainage, 45);
    EXPECT_EQ(q.boundaries[0].chainage, 45);
    EXPECT_EQ(q.ordinates[0].chainage, 45);
    EXPECT_EQ(q.ordinates[0].node_index, 1);
    EXPECT_EQ(q.crossings[0].chainage, 45);
    EXPECT_EQ(model().undo_list.size(), steps + 1);
    // Drawing, another profile shown, changes nothing a save writes and
    // does not mark the project changed.
    show(0);
    project_saved();
    const std::string saved = saved_project_text();
    Form1->draw_make("in");
    EXPECT_TRUE(saved_project_text() == saved);
    EXPECT_FALSE(model().project_modified);
}

TEST_F(Decisions, EachConflictOfEveryProfileIsListedOnceAndGoesWhenMended) {
    profile("P1", 1, {0, 50, 100});
    profile("P2", 2, {0, 100});
    show(0);
    model().profiles[1].crossings = {conflict(1, 0, 30)};
    set_project_modified(false);
    // The editor never opened, the profile not shown: the drawing lists it.
    // The gas pipe's bottom 100.10 lies under the sewer's top, 100.00 +
    // 0.200 = 100.20: a gap of 100.10 - 100.20 = -0.10 m, the default
    // clearance 0.20 m.
    Form1->draw_make("in");
    // It lies 30 m past W1, which stands at chainage 0: 0 + 30 = 30.
    const std::string in_p2 = "[P2] W1 + 30.00 m (kilometraż 30.00 m), (gaz): odstęp -0.10 m, wymagany 0.20 m"_cp;
    EXPECT_EQ(conflicts(), std::vector<std::string>{in_p2});
    Form1->draw_make("in");
    EXPECT_EQ(conflicts().size(), 1u);
    // Opened twice on that profile: still once.
    show(1);
    for (int i = 0; i < 2; ++i) open(Form1->a_Crossing, "Ttkolizje", [] {});
    EXPECT_EQ(conflicts().size(), 1u);
    // A second conflict in the first profile is listed beside it: 10 m
    // past W2, which stands at chainage 50, so at chainage 50 + 10 = 60;
    // the warning gives both, each named for what it is.
    model().profiles[0].crossings = {conflict(2, 50, 10)};
    const std::string in_p1 = "[P1] W2 + 10.00 m (kilometraż 60.00 m), (gaz): odstęp -0.10 m, wymagany 0.20 m"_cp;
    Form1->draw_make("in");
    EXPECT_EQ(conflicts(), (std::vector<std::string>{in_p1, in_p2}));
    // Mended in the editor: the row's check takes the warning away.
    open(Form1->a_Crossing, "Ttkolizje", [&] {
        enter_text(*tkolizje, kc_ordinate, 2, "100.55");
        EXPECT_EQ(conflicts(), std::vector<std::string>{in_p1});
    });
}

TEST_F(Decisions, AFilterPastTheProfilesNodesIsNoFilter) {
    profile("P1", 1, {0, 10, 20, 30});
    show(0);
    oslonowa o;
    o.node_id = 1;
    o.diameter = 110;
    current().casings = {o};
    toslonowe->przygotuj_wezly();
    toslonowe->cb_wez_2->SetItemIndex(3);
    current().nodes.resize(2);
    toslonowe->odswiez_oslonowe(0, true);
    EXPECT_EQ(toslonowe->sag->RowCount(), 3);
    EXPECT_EQ(toslonowe->sag->Cells(1, 2), "");
    EXPECT_FALSE(toslonowe->sag->Editable);
    EXPECT_FALSE(toslonowe->tb_ProtectingTubesAdd->Enabled());
}

TEST_F(Decisions, AConstantDepthReadsTheTerrainWhereTheNodeNowIs) {
    const uint16_t p = profile("P1", 1, {0, 50, 100});
    current().nodes[1].ter = current().nodes[1].ter_used = value_pair(103);
    przygotuj_linie_terenu(p, line_terrain);
    show(0);
    kolizja k = conflict(2, 0, 0);  // the copy of its node's chainage is stale
    k.ordinate = 0;
    k.depth = 1;
    current().crossings = {k};
    topcje->cb_CrossingDepthLikeConst->SetChecked(true);  // a crossing with a depth keeps it
    refresh_crossings(p, 0);
    EXPECT_TRUE(current().crossings[0].constant_depth);
    EXPECT_EQ(current().crossings[0].chainage, 50);
    EXPECT_NEAR(current().crossings[0].ordinate, 102, 1e-9);
}

TEST_F(Decisions, AMediumWithADepthSurvivesSavingAndReading) {
    settings().data_lists[2] = "gaz|1,2\xA4";
    profile("P1", 1, {0, 100});
    show(0);
    open(Form1->a_Crossing, "Ttkolizje", [&] {
        user::click_cell(tkolizje->sag, kc_node, 2);
        ASSERT_TRUE(tkolizje->lb_listy->Visible());
        user::double_click(tkolizje->lb_listy);
        user::click_cell(tkolizje->sag, kc_distance, 2);
        user::type(tkolizje->sag, "50");
        key(VK_RETURN);
        leave_editor(*tkolizje);
        user::click_cell(tkolizje->sag, kc_medium, 2);
        user::type(tkolizje->sag, "g");
        key(VK_RETURN);
        EXPECT_EQ(cell(*tkolizje, kc_ordinate, 2), "100.30");
    });
    const std::string path = home.file("gaz.hlv");
    write_project_file(path);
    Form1->otworz(path, false);
    open(Form1->a_Crossing, "Ttkolizje", [&] {
        EXPECT_EQ(cell(*tkolizje, kc_ordinate, 2), "100.30");
        EXPECT_EQ(cell(*tkolizje, kc_depth, 2), "1.20");
    });
    ASSERT_EQ(current().crossings.size(), 1u);
    EXPECT_EQ(current().crossings[0].medium, "gaz");
    EXPECT_NEAR(current().crossings[0].ordinate, 100.3, 1e-9);
}

TEST_F(Decisions, CrossSectionRowsStartBlank) {
    profile("P1", 1, {0, 10, 20, 30});
    show(0);
    przekroj a;
    czysty_wpis(a);
    a.node_id = 2;
    a.chainage = 10;
    a.name = "A-A";
    current().sections = {a};
    open(Form1->a_CrossSections, "Ttprzekroje", [&] {
        EXPECT_EQ(cell(*tprzekroje, 4, 2), "100.00");
        // Its node gone, the mark keeps its id and its row shows no ordinates.
        current().sections[0].node_id = 77;
        tprzekroje->odswiez_1_przekroj(0, 2, 0);
        for (int c = 3; c <= 6; ++c) EXPECT_EQ(cell(*tprzekroje, c, 2), "") << c;
    });
    EXPECT_EQ(current().sections[0].node_id, 77);
}

}  // namespace
