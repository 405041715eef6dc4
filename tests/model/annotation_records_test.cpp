// The annotation records without their windows: a clean entry of each kind,
// the test that drops an empty one, the refresh that drops and anchors,
// the node labels, the crossing templates of the clearance example and the
// removal of one profile's warnings of a kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "model/state.h"
#include "model/terrain.h"
#include "model/warnings.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class AnnotationRecords : public ProgramTest {
protected:
    AnnotationRecords() {
        decimal_separator = '.';
        euro_rounding = true;
        model().display_decimals = 2;
        model().empty_value = 0;
        model().slope_sign = 1;
        model().profiles.clear();
    }
};

TEST_F(AnnotationRecords, CleanEntriesAndWhatCountsAsEmpty) {
    przekroj s;
    s.ground_water = 4;
    czysty_wpis(s);
    EXPECT_EQ(s.ground_water, -111.0);
    granica_opis g;
    g.angle = 0;
    czysty_wpis(g);
    EXPECT_EQ(g.angle, 90);
    rzedne_npm r;
    czysty_wpis(r);
    EXPECT_EQ(r.line_code, 111);
    kolizja k;
    k.angle = 0;
    k.medium = "x";
    czysty_wpis(k);
    EXPECT_EQ(k.angle, 90);
    EXPECT_EQ(k.medium, "");

    // The node plays no part; one value keeps an entry.
    oslonowa o;
    o.node_id = 3;
    EXPECT_TRUE(pusty_wpis(o));
    o.kind = "PE";
    EXPECT_FALSE(pusty_wpis(o));
    teren_opis t;
    EXPECT_TRUE(pusty_wpis(t));
    t.hatching = "brak";  // as read from a file: kept
    EXPECT_FALSE(pusty_wpis(t));
    s.layer_names = "piasek";
    s.node_id = 2;
    EXPECT_TRUE(pusty_wpis(s));
    s.distance = 1;
    EXPECT_FALSE(pusty_wpis(s));
    g.automatic = true;
    g.node_id = 1;
    EXPECT_TRUE(pusty_wpis(g));
    g.right_text = "B";
    EXPECT_FALSE(pusty_wpis(g));
    r.line_code = 0;
    r.node_id = 1;
    EXPECT_TRUE(pusty_wpis(r));
    model().empty_value = 5;
    EXPECT_FALSE(pusty_wpis(r));
    r.ordinate = value_pair(5);
    EXPECT_TRUE(pusty_wpis(r));
    // An all-zero crossing with an angle is empty; one given its node, or
    // linked to another profile, or with a blank medium, is not.
    k.angle = 45;
    k.projected = true;
    EXPECT_TRUE(pusty_wpis(k));
    k.node_id = 1;
    EXPECT_FALSE(pusty_wpis(k));
    k.node_id = 0;
    k.twin_profile_id = 2;
    EXPECT_FALSE(pusty_wpis(k));
    k.twin_profile_id = 0;
    k.medium = " ";
    EXPECT_FALSE(pusty_wpis(k));
}

TEST_F(AnnotationRecords, TheRefreshDropsTheEmptyOnesAndAnchorsTheRestToTheirNodes) {
    add_profile("P1", 1, {0, 10, 20});
    odcinek& p = model().profiles[0];
    oslonowa kept;
    kept.node_id = 2;
    kept.chainage = 3;
    kept.diameter = 110;
    oslonowa gone = kept;
    gone.node_id = 9;
    oslonowa empty;
    empty.node_id = 2;
    p.casings = {kept, empty, gone};
    odswiez_adnotacje(annotation_kind::casing, 0, false);
    ASSERT_EQ(p.casings.size(), 3u);
    EXPECT_EQ(p.casings[0].chainage, 10);
    EXPECT_EQ(p.casings[2].node_id, 0);  // detached, its copy kept
    EXPECT_EQ(p.casings[2].chainage, 3);
    odswiez_adnotacje(annotation_kind::casing, 0, true);
    EXPECT_EQ(p.casings.size(), 2u);

    // Cross-sections and crossings keep the id of a node that is gone.
    przekroj s;
    czysty_wpis(s);
    s.name = "A";
    s.node_id = 9;
    p.sections = {s};
    odswiez_adnotacje(annotation_kind::section, 0, true);
    EXPECT_EQ(p.sections[0].node_id, 9);
    // A crossing given only its node stays while the node does, and takes
    // its chainage; one whose node is gone and that holds no value goes; a
    // linked one without values of its own (its twin gives them) stays.
    kolizja at_node;
    czysty_wpis(at_node);
    at_node.node_id = 3;
    kolizja at_gone = at_node;
    at_gone.node_id = 9;
    kolizja linked;
    czysty_wpis(linked);
    linked.twin_profile_id = 7;
    linked.twin_node_id = 1;
    kolizja blank;
    czysty_wpis(blank);
    p.crossings = {at_node, at_gone, linked, blank};
    odswiez_adnotacje(annotation_kind::crossing, 0, true);
    ASSERT_EQ(p.crossings.size(), 2u);
    EXPECT_EQ(p.crossings[0].node_id, 3);
    EXPECT_EQ(p.crossings[0].chainage, 20);
    EXPECT_EQ(p.crossings[1].twin_profile_id, 7);
    rzedne_npm r;
    czysty_wpis(r);
    r.node_id = 3;
    r.description = "x";
    p.ordinates = {r};
    odswiez_adnotacje(annotation_kind::ordinate, 0, true);
    EXPECT_EQ(p.ordinates[0].node_index, 2);
    EXPECT_EQ(p.ordinates[0].chainage, 20);
}

TEST_F(AnnotationRecords, NodeLabelsAndTheNodesFoundById) {
    add_profile("P1", 1, {0, 10, 20, 30});
    odcinek& p = model().profiles[0];
    p.nodes[0].wez = "A*1";
    p.nodes[1].wez = "*";
    p.nodes[2].wez = "**B";
    p.nodes[3].id = 7;
    EXPECT_EQ(node_label(p, 0), "A1");
    EXPECT_EQ(node_label(p, 1), "nr 2");
    EXPECT_EQ(node_label(p, 2), "*B");
    EXPECT_EQ(node_label(p, 3), "nr 4");
    const node_ids ids(p);
    EXPECT_EQ(ids.find(7), 3);
    EXPECT_EQ(ids.find(4), -1);
    EXPECT_EQ(ids.find(60000), -1);
    EXPECT_EQ(node_label_of_id(p, 0), "");
    EXPECT_EQ(node_label_of_id(p, 7), "nr 4");
}

TEST_F(AnnotationRecords, TheCrossingTemplatesOfTheClearanceExample) {
    // "P1": nodes at 0 and 100 m, bottoms 100.00, diameter 200; the
    // crossing on node 1 at 50 m, "gaz", its bottom 100.55.
    add_profile("P1", 1, {0, 100});
    odcinek& p = model().profiles[0];
    for (wezel& w : p.nodes) {
        w.dno = value_pair(100);
        w.fi = value_pair(200);
        w.ter = w.ter_used = value_pair(101.5);
    }
    p.nodes[0].dlug = 100;
    kolizja k;
    czysty_wpis(k);
    k.medium = "gaz";
    k.node_id = 1;
    k.distance = 50;
    k.ordinate = 100.55;
    k.diameter = 100;
    p.crossings = {k};
    auto expand = [](const std::string& pattern) {
        std::string out;
        kolizje_uzupelnij_opis(pattern, 0, 0, 0, out);
        return out;
    };
    EXPECT_EQ(expand("@m: @rd/@pd/@po"), "gaz: 100.55/100.00/100.10");
    topcje->cb_AlwaysShowBottomPipe->SetChecked(false);
    Form1->rg_PipeOrdinateMode->SetItemIndex(2);  // the pipe's top
    EXPECT_EQ(expand("@p"), "100.20");
    topcje->cb_AlwaysShowBottomPipe->SetChecked(true);
    EXPECT_EQ(expand("@p"), "100.00");
    EXPECT_EQ(expand("@m@m"), "gaz@m");
}

TEST_F(AnnotationRecords, OneProfilesWarningsOfAKindGoAndTheOthersKeepTheirOrder) {
    auto warn = [](char kind, uint16_t profile, const char* text) {
        error_spec e;
        e.kind = kind;
        e.first = profile;
        e.message = text;
        error_add(e);
    };
    warn('l', 0, "a");
    warn('l', 1, "b");
    warn('r', 1, "c");
    warn('l', 1, "d");
    error_del('l', 1);
    std::vector<std::string> left;
    for (const error_spec& e : model().warnings) left.push_back(e.message);
    EXPECT_EQ(left, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
