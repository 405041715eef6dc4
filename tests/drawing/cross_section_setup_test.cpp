// The cross-section and sump sheet's set-up: the node, the section values
// and the layer and pipe lists it leaves for the drawing of the section,
// read from the writer after build_cross_section; and the main window
// showing the sump's profile after the sump sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/sheet_entities.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/stdctrls.h"
#include "support/sheet_defaults.h"
#include "support/sump_edits.h"

namespace section_setup_test {

using sheet_test::entities_of;
using sheet_test::entity;
using sheet_test::of;

// What a list entry should hold.
struct entry {
    std::string label;
    double thickness;
    double bottom;
    int element;
    bool labelled;
    bool ground;
};

void expect_layers(const std::vector<dim>& got, const std::vector<entry>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(i) + " " + expected[i].label);
        EXPECT_EQ(got[i].label, expected[i].label);
        EXPECT_NEAR(got[i].thickness, expected[i].thickness, 1e-9);
        EXPECT_NEAR(got[i].bottom, expected[i].bottom, 1e-9);
        EXPECT_EQ(got[i].element, expected[i].element);
        EXPECT_EQ(got[i].labelled, expected[i].labelled ? 1 : 0);
        EXPECT_EQ(got[i].ground, expected[i].ground ? 1 : 0);
        EXPECT_EQ(got[i].offset, 0);
    }
}

struct pipe_entry {
    std::string label;
    double y;
    double diameter;
    double outer = 0;  // the outer pipe of a pipe in a pipe
};

void expect_pipes(const std::vector<dim>& got, const std::vector<pipe_entry>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("pipe " + std::to_string(i));
        EXPECT_EQ(got[i].label, expected[i].label);
        EXPECT_NEAR(got[i].thickness, expected[i].y, 1e-9);
        EXPECT_NEAR(got[i].offset, expected[i].diameter, 1e-9);
        EXPECT_NEAR(got[i].outer, expected[i].outer, 1e-9);
        EXPECT_EQ(got[i].element, 1);
    }
}

const std::string existing = "teren istniejący"_cp;
const std::string design = "teren projektowany";

// The layout: unit "m" with U = 1 and Fy = 1, so the section's axis stands
// at xc = -7 and, with no title-block boxes (max_b 0, min_t 400) and no
// sheet offset, its base line at y0 = (0 - 400) / 25 + 3 = -13. Profile
// "P1" (id 1) has nodes W1, W2, W3 at 0, 10 and 20 m, inverts 98, 97.5 and
// 97, pipes of 160 mm, depths 2.0/2.1, the terrain 100 at every node and
// the horizontal factor f = 2.
class SectionSetup : public sheet_test::SheetTest {
protected:
    SectionSetup() {
        Form1->tb_PreviewProfile->SetDown(false);
        Form1->tb_PreviewScheme->SetDown(false);
        Form1->tb_PreviewSump->SetDown(false);
        Form1->tb_PreviewCrossSection->SetDown(true);
        writer.choose();
        Form1->tb_bezmetryki->SetDown(true);
        topcje->cb_MarkInlets->SetChecked(false);
        topcje->e_podsypka->SetText("0");
        drawing().units_per_metre = 1;
        drawing().y_factor = 1;
        drawing().x_factor = 2;
        settings_state& s = settings();
        s.sidefill_height = 0;
        s.sand_layer_height = 0.4;
        s.gravel_layer_height = 0.3;
        model().project.sheet_origins = {};
        p = profile({0, 10, 20}, {98, 97.5, 97}, 160, 2, 95);
        for (wezel& w : nodes()) {
            w.ter = w.ter_used = value_pair(100);
            w.zag = value_pair(2.0, 2.1);
            w.szer = value_pair(0.8);
        }
        lines_from_nodes();
    }

    node_list& nodes() { return model().profiles[p].nodes; }

    // The terrain and design-terrain lines through the nodes' values, as
    // the recalculation prepares them.
    void lines_from_nodes() {
        odcinek& o = model().profiles[p];
        for (auto& line : o.terrain_lines) line.clear();
        for (const wezel& w : o.nodes) {
            teren t;
            t.chainage = w.odl;
            t.used = w.ter_used;
            o.terrain_lines[static_cast<int>(line_kind::terrain)].push_back(t);
            t.used = w.terp_used;
            o.terrain_lines[static_cast<int>(line_kind::design_terrain)].push_back(t);
        }
    }

    // A cross-section mark at a node (index) and a distance from it,
    // chosen in the preview's list.
    void mark(int node, double distance) {
        odcinek& o = model().profiles[p];
        przekroj x;
        x.name = "X" + std::to_string(o.sections.size() + 1);
        x.node_id = o.nodes[static_cast<std::size_t>(node)].id;
        x.chainage = o.nodes[static_cast<std::size_t>(node)].odl;
        x.distance = distance;
        o.sections.push_back(x);
        Form1->cb_CrossSections->Items().Add(x.name);
        Form1->cb_CrossSections->SetItemIndex(static_cast<int>(o.sections.size()) - 1);
    }
    void only_mark(int node, double distance) {
        model().profiles[p].sections.clear();
        Form1->cb_CrossSections->Items().Clear();
        mark(node, distance);
    }

    // A project sump of node `node`, `diameter` mm inside.
    mat_studzienka& sump_at(int node, uint16_t diameter) {
        nodes()[static_cast<std::size_t>(node)].obiekt = "sump";
        mat_studzienka s;
        s.adds.node_name = nodes()[static_cast<std::size_t>(node)].wez;
        s.kind = 's';
        s.diameter = diameter;
        s.thickness = 800;
        s.bottom = 96800;
        s.total_height = 3400;
        return stored_sump(s);
    }

    const section_values& build() {
        writer.section = section_values{};
        writer.out().take();
        writer.build_cross_section();
        return writer.section;
    }

    std::vector<entity> kolizja() const {
        std::vector<entity> r;
        for (const entity& e : of(entities_of(writer), "INSERT", "E12"))
            if (e.value(2) == "KOLIZJA") r.push_back(e);
        return r;
    }

    uint16_t p = 0;
};

TEST_F(SectionSetup, TheBaseLineAxisAndTitleBlockPointFollowTheBoxesAndTheSheetOffset) {
    mark(1, 2);
    const section_values& v = build();
    EXPECT_DOUBLE_EQ(v.xc, -7);
    EXPECT_DOUBLE_EQ(v.xt, -4);
    EXPECT_DOUBLE_EQ(v.y0, -13);
    EXPECT_EQ(drawing().drawn_profile, p);
    // U = 10 (unit dm): every term scales; the offset 20 adds 20 / 10 U.
    drawing().units_per_metre = 10;
    model().project.sheet_origins[3] = 20;
    const section_values& w = build();
    EXPECT_DOUBLE_EQ(w.xc, -70);
    EXPECT_DOUBLE_EQ(w.xt, -40);
    EXPECT_DOUBLE_EQ(w.y0, -160 + 30 + 20);
    // The section's head is the encoder's; the set-up moves the progress on.
    for (const entity& e : entities_of(writer)) EXPECT_NE(e.type, "SECTION");
    EXPECT_EQ(Form1->progres->Position(), 70);
}

// Sumps of 1000 mm at W1 and W2 (segment 0 to 10 m): a mark at chainage
// c is X = c - 0 - 0.5 from W1's wall and W = 10 - c - 0.5 from W2's.
TEST_F(SectionSetup, TheNearerSumpIsChosenAndAMarkInsideItsWallCutsTheChamber) {
    sump_at(0, 1000);
    sump_at(1, 1000);
    struct sump_case {
        int node;
        double distance;
        int n;
        int n0;
        bool chamber;
        int sump;
    };
    const std::vector<sump_case> cases = {
        {0, 4.7, 0, 0, false, -1},  // X 4.2 < W 4.8: W1 stays, outside its wall
        {0, 5.0, 0, 0, false, -1},  // X = W = 4.5: the tie keeps W1
        {0, 5.3, 1, 0, false, -1},  // W 4.2 < X 4.8: W2, still outside
        {0, 0.3, 0, 0, true, 0},    // X = -0.2: inside W1's wall
        {1, -0.3, 1, 0, true, 1},   // c = 9.7, W = -0.2: inside W2's wall
        {0, 0.5, 0, 0, false, -1},  // X = 0: on the wall, not inside
    };
    for (const sump_case& c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.node) + " distance " + std::to_string(c.distance));
        only_mark(c.node, c.distance);
        const section_values& v = build();
        EXPECT_TRUE(v.built);
        EXPECT_EQ(v.node, c.n);
        EXPECT_EQ(v.start_node, c.n0);
        EXPECT_EQ(v.chamber, c.chamber);
        EXPECT_EQ(v.sump, c.sump);
        EXPECT_DOUBLE_EQ(v.distance, c.distance);
    }
}

TEST_F(SectionSetup, AnInspectionChamberIsCutWithinHalfItsSize) {
    nodes()[0].obiekt = "rewizyjna";
    struct chamber_case {
        std::string comment;
        double distance;
        bool chamber;
    };
    // Without a size the chamber is 0.2 wide; "@1,0/96,5" makes it 1.0
    // wide with its bottom at 96.5.
    const std::vector<chamber_case> cases = {
        {"", 0.1, true}, {"", 0.15, false}, {"", 0, true}, {"@1,0/96,5", 0.5, true}, {"@1,0/96,5", 0.6, false},
    };
    for (const chamber_case& c : cases) {
        SCOPED_TRACE(c.comment + " at " + std::to_string(c.distance));
        nodes()[0].kom = c.comment;
        only_mark(0, c.distance);
        const section_values& v = build();
        EXPECT_EQ(v.chamber, c.chamber);
        EXPECT_EQ(v.sump, -1);
        EXPECT_EQ(v.node, 0);
    }

    // The chamber's section: its bottom from the comment, else the lower
    // invert; one layer from that bottom up to the higher terrain; its
    // pipes (W1 has no pipe before it: only the first segment's, which
    // flows out of it).
    nodes()[0].kom = "@1,0/96,5";
    only_mark(0, 0.2);
    const section_values& v = build();
    EXPECT_DOUBLE_EQ(v.chamber_bottom, 96.5);
    expect_layers(v.layers, {{"", 100 - 96.5, 96.5, 1, true, false}, {existing, 0, 100, 0, true, true}});
    // y = (98 - 96.5) x Fy + y0
    expect_pipes(v.pipes, {{"sp", 1.5 - 13, 160}});
    EXPECT_DOUBLE_EQ(v.depth, 0);

    nodes()[0].kom = "";
    only_mark(0, 0);
    const section_values& w = build();
    EXPECT_DOUBLE_EQ(w.chamber_bottom, 98);
    expect_layers(w.layers, {{"", 2, 98, 1, true, false}, {existing, 0, 100, 0, true, true}});
}

// A chamber holds a mark whose chainage c lies within half its size of its
// node's chainage, before the node or after it, whichever node the mark is
// pinned to; the chamber drawn is that node's. W1 (0 m) and W2 (10 m) are
// inspection chambers 1.0 m across ("@1,0": half 0.5, no bottom given, so
// a chamber's bottom is its node's lower invert: W1 98, W2 97.5); W3
// (20 m) a water-meter chamber of the default 0.2 m (half 0.1).
TEST_F(SectionSetup, AMarkIsInTheChamberWhoseNodeLiesWithinHalfItsSizeEitherSide) {
    nodes()[0].obiekt = nodes()[1].obiekt = "rewizyjna";
    nodes()[0].kom = nodes()[1].kom = "@1,0";
    nodes()[2].obiekt = "wodomierzowa";
    struct chamber_case {
        const char* why;
        int node;  // the node the mark is pinned to
        double distance;
        bool chamber;
        int n;          // the node whose chamber (or trench values) the section shows
        int n0;         // the node the mark's segment starts at
        double bottom;  // the chamber's bottom, where one is cut
    };
    const std::vector<chamber_case> cases = {
        {"c = 10.3: |10.3 - 10| = 0.3 <= 0.5, in W2's chamber", 1, 0.3, true, 1, 1, 97.5},
        {"c = 9.7: |9.7 - 10| = 0.3 <= 0.5, in W2's chamber, though the segment starts at W1", 1, -0.3, true, 1, 0,
         97.5},
        {"c = 7: 3 from W2 and 7 from W1, both more than 0.5: the trench", 1, -3, false, 0, 0, 0},
        {"c = 0 + 9.7 pinned to W1: 0.3 before W2 at the segment's end, in W2's chamber", 0, 9.7, true, 1, 0, 97.5},
        {"c = 0.3: |0.3 - 0| = 0.3 <= 0.5, in W1's chamber", 0, 0.3, true, 0, 0, 98},
        {"c = -0.3, before the first node: 0.3 <= 0.5, in W1's chamber", 0, -0.3, true, 0, 0, 98},
        {"c = 19.9: |19.9 - 20| = 0.1 <= 0.1, in W3's chamber", 2, -0.1, true, 2, 1, 97},
        {"c = 19.85: 0.15 > 0.1 from W3 and 9.85 > 0.5 from W2: the trench", 2, -0.15, false, 1, 1, 0},
    };
    for (const chamber_case& c : cases) {
        SCOPED_TRACE(c.why);
        only_mark(c.node, c.distance);
        const section_values& v = build();
        ASSERT_TRUE(v.built);
        EXPECT_EQ(v.chamber, c.chamber);
        EXPECT_EQ(v.node, c.n);
        EXPECT_EQ(v.start_node, c.n0);
        EXPECT_EQ(v.sump, -1);
        if (c.chamber) EXPECT_DOUBLE_EQ(v.chamber_bottom, c.bottom);
        else EXPECT_FALSE(v.pipes.empty());  // the trench's own pipe
    }

    // 3 m before W1, the first node: outside its chamber (3 > 0.5) and on no
    // pipe, so no section at all.
    only_mark(0, -3);
    const section_values& v = build();
    EXPECT_FALSE(v.built);
    EXPECT_FALSE(v.chamber);
    EXPECT_TRUE(v.layers.empty());
}

// A mark before the first node lies inside that node's sump only within
// its radius: W1's sump of 1000 mm (radius 0.5) holds a mark 0.3 m before
// it (0.3 - 0.5 = -0.2), not one 3 m before it (3 - 0.5 = 2.5, and no pipe
// there: no section). Where both ends hold the mark, a sump and a chamber,
// the nearer node's wins: a chamber 25 m across at W1 (half 12.5) and the
// sump at W2 both hold c = 9.7, 9.7 from W1 and 0.3 from W2.
TEST_F(SectionSetup, AMarkBeforeTheFirstNodeIsInItsSumpOnlyWithinItsWall) {
    sump_at(0, 1000);
    only_mark(0, -0.3);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_TRUE(v.chamber);
    EXPECT_EQ(v.sump, 0);
    EXPECT_EQ(v.node, 0);
    only_mark(0, -3);
    const section_values& w = build();
    EXPECT_FALSE(w.built);
    EXPECT_FALSE(w.chamber);

    nodes()[0].obiekt = "rewizyjna";
    nodes()[0].kom = "@25";
    sump_at(1, 1000);
    only_mark(1, -0.3);
    const section_values& x = build();
    EXPECT_TRUE(x.chamber);
    EXPECT_EQ(x.node, 1);
    EXPECT_EQ(x.sump, 1);
    // c = 0.3: 0.3 from W1's chamber, 9.7 - 0.5 = 9.2 outside W2's wall.
    only_mark(0, 0.3);
    const section_values& y = build();
    EXPECT_TRUE(y.chamber);
    EXPECT_EQ(y.node, 0);
    EXPECT_EQ(y.sump, -1);
}

// A mark 0.3 m after W2's sump of 1000 mm: X = 0.3 - 0.5 < 0, the chamber
// section through that sump, its bottom the sump's (96.80) and its height
// the sump's needed height (3.40).
TEST_F(SectionSetup, AChamberSectionTakesTheSumpsBottomAndHeightAndItsPipesPairs) {
    mat_studzienka& s = sump_at(1, 1000);
    nodes()[0].fi = value_pair(200, 250);  // the incoming pipe changes size
    nodes()[1].fi = value_pair(160, 300);  // and so does the outgoing one
    nodes()[1].dno = value_pair(97.5, 97.3);
    nodes()[1].ter_used = value_pair(100, 100.2);
    lines_from_nodes();
    mark(1, 0.3);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_TRUE(v.chamber);
    EXPECT_EQ(v.sump, 0);
    EXPECT_EQ(v.node, 1);
    EXPECT_DOUBLE_EQ(v.chamber_bottom, 96.8);
    // A mark section: the existing terrain at c = 10.3 on the line from
    // 100.2 (W2's outgoing side) to 100 (W3).
    const double z = 100 + 9.7 * 0.2 / 10;
    EXPECT_NEAR(v.terrain, z, 1e-9);
    expect_layers(v.layers, {{"", 3.4, 96.8, 1, true, false}, {existing, 0, z, 0, true, true}});
    // "sl" (97.5 - 96.8) + y0, the carrier 200 mm in its outer pipe of
    // 250; "sp" (97.3 - 96.8) + y0, 160 mm in 300: each pair a pipe entry,
    // the outer pipe drawn round the carrier, no crossing mark.
    expect_pipes(v.pipes, {{"sl", 0.7 - 13, 200, 250}, {"sp", 0.5 - 13, 160, 300}});
    EXPECT_TRUE(kolizja().empty());
    // The sump itself is drawn in section.
    EXPECT_FALSE(of(entities_of(writer), "LINE", "E11").empty());

    // Same sizes through the node and one invert: still two pipes, the
    // incoming and the outgoing one, at one level.
    nodes()[0].fi = value_pair(160);
    nodes()[1].fi = value_pair(160);
    nodes()[1].dno = value_pair(97.5);
    s.total_height = 3000;
    const section_values& w = build();
    expect_pipes(w.pipes, {{"sl", 0.7 - 13, 160}, {"sp", 0.7 - 13, 160}});
    EXPECT_TRUE(kolizja().empty());
}

// Bedding 0 and sidefill 0 with a 160 mm pipe: no bedding layer, a sidefill
// of the pipe's 0.16 m, the pipe on the base line. The mark 2 m after W2:
// B = 97.5 - 2 x 0.05 = 97.4, Z = 100.
TEST_F(SectionSetup, APlainTrenchWithoutBeddingAndSidefill) {
    mark(1, 2);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_FALSE(v.chamber);
    EXPECT_FALSE(v.drain);
    EXPECT_EQ(v.node, 1);
    EXPECT_EQ(v.start_node, 1);
    EXPECT_NEAR(v.bottom, 97.4, 1e-9);
    EXPECT_DOUBLE_EQ(v.terrain, 100);
    EXPECT_DOUBLE_EQ(v.depth, 2.1);
    expect_layers(v.layers, {{"obsypka", 0.16, 97.4, 1, true, false},
                             {"grunt rodzimy", 100 - 97.4 - 0.16, 97.56, 0, true, false},
                             {existing, 0, 100, 0, true, true}});
    expect_pipes(v.pipes, {{"160", -13, 160}});
    EXPECT_TRUE(kolizja().empty());
}

// A trench section nearer the sump at the segment's end than the one at its
// start still cuts the segment's own trench. W2 is a distribution box of
// 1000 mm, 3.0 m deep, with a 400 mm drain leaving it; W1 (no sump) has the
// 160 mm pipe to W2. The mark 8 m after W1 (c = 8, W = 10 - 8 - 0.5 = 1.5 m
// from W2's wall) picks W2 as the node, outside its wall; the trench is
// W1's: its 160 mm pipe at B = 98 - 8 x 0.05 = 97.60, its depth 2.1 m, no
// drain layers (the drains after W2 are another segment) and a sidefill of
// that pipe's 0.16 m.
TEST_F(SectionSetup, ATrenchNearTheNextSumpIsTheSegmentsOwn) {
    sump_at(1, 1000).kind = 'r';  // a distribution box, the drains after it
    nodes()[1].fi = value_pair(400);
    nodes()[1].zag = value_pair(3.0);
    nodes()[2].obiekt = "sl-rbou";
    mark(0, 8);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_EQ(v.node, 1);
    EXPECT_EQ(v.start_node, 0);
    EXPECT_FALSE(v.chamber);
    EXPECT_FALSE(v.drain);
    EXPECT_NEAR(v.bottom, 97.6, 1e-9);
    EXPECT_DOUBLE_EQ(v.depth, 2.1);
    expect_pipes(v.pipes, {{"160", -13, 160}});
    expect_layers(v.layers, {{"obsypka", 0.16, 97.6, 1, true, false},
                             {"grunt rodzimy", 100 - 97.6 - 0.16, 97.76, 0, true, false},
                             {existing, 0, 100, 0, true, true}});
}

// A casing pipe of 400 mm from 12 to 18 m about the 160 mm pipe: at a
// section within it the pipe lies centred in the casing, as the profile
// draws it, and the trench's layers lie about the casing; past it, the pipe
// alone. At 15 m the invert is 97.50 - 5 x 0.05 = 97.25, the casing's
// bottom (400 - 160) / 2000 = 0.12 lower, 97.13.
TEST_F(SectionSetup, WithinACasingPipeThePipeLiesCentredAndTheTrenchIsLaidForTheCasing) {
    oslonowa casing;
    casing.node_id = nodes()[1].id;
    casing.chainage = 10;
    casing.distance = 2;
    casing.length = 6;
    casing.diameter = 400;
    casing.kind = "PE";
    casing.description = "@t @d";
    model().profiles[p].casings.push_back(casing);
    Form1->cb_ProtectingPipeDescLikeInEditor->SetChecked(true);
    mark(1, 5);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_NEAR(v.bottom, 97.25, 1e-9);
    EXPECT_DOUBLE_EQ(v.casing.diameter, 400);
    EXPECT_NEAR(v.casing.y, -13, 1e-9);
    EXPECT_DOUBLE_EQ(v.casing.pipe, 160);
    EXPECT_EQ(v.casing.description, "PE 400");
    // The trench to the casing's bottom: the deeper depth 2.1 and 0.12.
    EXPECT_NEAR(v.depth, 2.1 + 0.12, 1e-9);
    expect_layers(v.layers, {{"obsypka", 0.4, 97.13, 1, true, false},
                             {"grunt rodzimy", 100 - 97.13 - 0.4, 97.53, 0, true, false},
                             {existing, 0, 100, 0, true, true}});
    // The pipe 0.12 above the casing's bottom at the base line.
    expect_pipes(v.pipes, {{"160", -13 + 0.12, 160}});

    only_mark(1, 9);
    const section_values& past = build();
    EXPECT_DOUBLE_EQ(past.casing.diameter, 0);
    expect_pipes(past.pipes, {{"160", -13, 160}});
}

// Bedding "0.25" (typed with a point, the system's separator being ","),
// sidefill 0.3, a pipe in a pipe at W2: a carrier of 160 mm in an outer
// pipe of 200 mm, the carrier's invert 97.4 the pipe's.
TEST_F(SectionSetup, ATrenchWithBeddingSidefillAndAPipeInAPipe) {
    topcje->e_podsypka->SetText("0.25");
    settings().sidefill_height = 0.3;
    nodes()[1].fi = value_pair(160, 200);
    mark(1, 2);
    const section_values& v = build();
    // The outer pipe's bottom (200 - 160) / 2 = 20 mm below the invert,
    // 97.38; the trench down to it and its bedding: 2.1 + 0.02 + 0.25.
    EXPECT_NEAR(v.depth, 2.1 + 0.02 + 0.25, 1e-9);
    // The bedding under the outer pipe, 97.38 - 0.25 = 97.13; the sidefill
    // round it and 0.3 over it, 0.20 + 0.3 from 97.38; the subsoil, set
    // at the outer pipe's top 97.58, up to the terrain less the 0.3 over
    // the pipe: 100 - 97.58 - 0.3 = 2.12.
    expect_layers(v.layers, {{"podsypka", 0.25, 97.38 - 0.25, 2, true, false},
                             {"obsypka", 0.20 + 0.3, 97.38, 1, true, false},
                             {"grunt rodzimy", 100 - 97.38 - 0.20 - 0.3, 97.58, 0, true, false},
                             {existing, 0, 100, 0, true, true}});
    // The carrier on the bedding's top and the 20 mm below it: -13 + 0.25
    // + 0.02; named as the bill names the pair; the outer pipe round it,
    // no crossing mark.
    expect_pipes(v.pipes, {{"160/200", -13 + 0.25 + 0.02, 160, 200}});
    EXPECT_TRUE(kolizja().empty());

    // A pipe of no size: no pipe, and with no sidefill no sidefill layer.
    settings().sidefill_height = 0;
    topcje->e_podsypka->SetText("0");
    nodes()[1].fi = value_pair(0);
    const section_values& w = build();
    EXPECT_TRUE(w.pipes.empty());
    expect_layers(w.layers, {{"grunt rodzimy", 100 - 97.4, 97.4, 0, true, false}, {existing, 0, 100, 0, true, true}});
}

// The pipe ordinate query has no answer at or past the last node: at the
// last node itself the trench stands on the incoming invert; past it, or
// before the first node, there is no pipe and no section.
TEST_F(SectionSetup, AtTheLastNodeTheTrenchStandsOnTheIncomingInvertAndPastItNothingIsBuilt) {
    nodes()[2].dno = value_pair(97, 96.5);
    mark(2, 0);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_EQ(v.node, 2);
    EXPECT_DOUBLE_EQ(v.bottom, 97);
    expect_layers(v.layers, {{"obsypka", 0.16, 97, 1, true, false},
                             {"grunt rodzimy", 100 - 97 - 0.16, 97.16, 0, true, false},
                             {existing, 0, 100, 0, true, true}});
    for (const double distance : {0.5, -20.5}) {
        only_mark(2, distance);
        const section_values& w = build();
        EXPECT_FALSE(w.built) << distance;
        EXPECT_TRUE(w.layers.empty()) << distance;
        EXPECT_TRUE(w.pipes.empty()) << distance;
    }
}

TEST_F(SectionSetup, BeddingThatIsNoNumberStopsATrenchSectionOnly) {
    topcje->e_podsypka->SetText("abc");
    mark(1, 2);
    EXPECT_THROW(build(), EConvertError);
    // A chamber section does not read it.
    sump_at(1, 1000);
    only_mark(1, 0.3);
    EXPECT_NO_THROW(build());
    EXPECT_TRUE(writer.section.chamber);
}

// The dimension chain of the layers runs without a restart: a layer
// without thickness stands where the layers below it end, and the chain
// ends at the terrain.
void expect_continuous_chain(const std::vector<dim>& layers, double terrain) {
    ASSERT_FALSE(layers.empty());
    const double b0 = layers.front().bottom;
    double height = 0;
    for (const dim& d : layers) {
        if (d.thickness == 0 && d.labelled && !d.ground) {
            EXPECT_NEAR(d.bottom - b0, height, 1e-9) << d.label << " restarts the chain";
        }
        height += d.thickness;
    }
    EXPECT_NEAR(b0 + height, terrain, 1e-9) << "the chain ends at the terrain";
}

// The drainage run: W2 a distribution sump of the project list (kind "r"),
// W3 the treatment plant's closing or collecting element; gravel 0.3,
// sand 0.4, sidefill 0.1, pipes of 110 mm. The mark 2 m after W2:
// B = 97.4.
TEST_F(SectionSetup, ADrainageRunHasSandAndGravelAndBeforeACollectingSumpTheSandIs07) {
    mat_studzienka& s = sump_at(1, 400);
    s.kind = 'r';
    settings().sidefill_height = 0.1;
    topcje->e_podsypka->SetText("0,5");
    for (wezel& w : nodes()) w.fi = value_pair(110);
    struct drain_case {
        std::string next;
        double sand_setting;
        double sand;  // 0: no sand layer
    };
    const std::vector<drain_case> cases = {
        {"sl-rcolv", 0.4, 0.7},
        {"SL-RCOLV 2", 0, 0.7},
        {"sl-rbou", 0.4, 0.4},
        {"sl-rbou", 0, 0},
    };
    for (const drain_case& c : cases) {
        SCOPED_TRACE(c.next + " sand " + std::to_string(c.sand_setting));
        nodes()[2].obiekt = c.next;
        settings().sand_layer_height = c.sand_setting;
        only_mark(1, 2);
        const section_values& v = build();
        ASSERT_TRUE(v.drain);
        EXPECT_FALSE(v.chamber);
        EXPECT_DOUBLE_EQ(v.depth, 2.1 + 0.5);
        std::vector<entry> layers;
        if (c.sand > 0) layers.push_back({"piasek", c.sand, 0.11 + 97.4 - 0.3 - c.sand, 2, true, false});
        layers.push_back({"żwir gran. 20-40 mm"_cp, 0.3, 0.11 + 97.4 - 0.3, 1, true, false});
        // No sidefill in the chain of a drain: the subsoil from the
        // geotextile up to the terrain.
        layers.push_back({"geowłóknina"_cp, 0, 97.51, 1, true, false});
        layers.push_back({"grunt rodzimy", 100 - 97.4 - 0.11, 97.51, 0, true, false});
        layers.push_back({existing, 0, 100, 0, true, true});
        expect_layers(v.layers, layers);
        expect_continuous_chain(v.layers, 100);
        // The pipe on the sand and into the gravel, its top at the gravel's.
        expect_pipes(v.pipes, {{"110", -13 + c.sand + 0.3 - 0.11, 110}});
        // The sand setting is the user's.
        EXPECT_DOUBLE_EQ(settings().sand_layer_height, c.sand_setting);
    }
}

// A filter bed: W2 a distribution element, W3 a collecting one. Its foil,
// 0.15 m of gravel and geotextile lie under the drain's sand (computed
// with the sand setting), with its own pipe on the base line; the drain's
// layers follow, its sand 0.7 before the collecting element.
TEST_F(SectionSetup, AFilterBedPutsFoilGravelAndGeotextileUnderTheDrain) {
    nodes()[1].obiekt = "SL-RR";
    nodes()[2].obiekt = "sl-rcolv";
    for (wezel& w : nodes()) w.fi = value_pair(110);
    mark(1, 2);
    const section_values& v = build();
    ASSERT_TRUE(v.drain);
    // The bed under the sand that stands there (0.7 m).
    const double base = 0.11 + 97.4 - 0.3 - 0.7;
    expect_layers(v.layers, {{"folia", 0, base - 0.15, 1, true, false},
                             {"żwir gran. 20-40 mm"_cp, 0.15, base - 0.15, 1, true, false},
                             {"geowłóknina"_cp, 0, base, 1, true, false},
                             {"piasek", 0.7, 0.11 + 97.4 - 0.3 - 0.7, 2, true, false},
                             {"żwir gran. 20-40 mm"_cp, 0.3, 0.11 + 97.4 - 0.3, 1, true, false},
                             {"geowłóknina"_cp, 0, 97.51, 1, true, false},
                             {"grunt rodzimy", 100 - 97.51, 97.51, 0, true, false},
                             {existing, 0, 100, 0, true, true}});
    expect_pipes(v.pipes, {{"110", -13, 110}, {"110", -13 + 0.15 + 0.7 + 0.3 - 0.11, 110}});
    expect_continuous_chain(v.layers, 100);
}

// The terrain entries: at the node (distance 0) both sides of a node pair,
// away from it the lines' ordinates at the section; the design terrain only
// where it differs from the existing.
TEST_F(SectionSetup, TerrainEntriesAtTheNodeAndAwayFromIt) {
    nodes()[1].ter_used = value_pair(100, 100.4);
    lines_from_nodes();

    // At W2 itself: both sides; no design terrain (its pair and its line
    // hold the empty value 0).
    mark(1, 0);
    {
        const section_values& v = build();
        ASSERT_GE(v.layers.size(), 2u);
        const std::vector<dim> ground(v.layers.end() - 2, v.layers.end());
        expect_layers(ground, {{existing, 0, 100, 0, true, true}, {existing, 0, 100.4, 0, true, true}});
    }
    // 2 m on: one line, at the interpolated terrain 100.4 - 0.4 x 2 / 10.
    only_mark(1, 2);
    {
        const section_values& v = build();
        EXPECT_NEAR(v.terrain, 100.32, 1e-9);
        EXPECT_EQ(v.layers.back().label, existing);
        EXPECT_NEAR(v.layers.back().bottom, 100.32, 1e-9);
        EXPECT_EQ(v.layers.back().ground, 1);
        EXPECT_NE(v.layers[v.layers.size() - 2].ground, 1);
    }

    // A design terrain equal to the existing one everywhere: omitted.
    for (wezel& w : nodes()) w.terp_used = w.ter_used;
    lines_from_nodes();
    for (double distance : {0.0, 2.0}) {
        only_mark(1, distance);
        const section_values& v = build();
        for (const dim& d : v.layers) EXPECT_NE(d.label, design) << distance;
    }

    // The design terrain 1 m above: at the node its two sides (the second
    // where it differs from the first), 2 m on its line's ordinate.
    for (wezel& w : nodes()) w.terp_used = value_pair(w.ter_used.s1 + 1, w.ter_used.s2 + 1);
    lines_from_nodes();
    only_mark(1, 0);
    {
        const section_values& v = build();
        const std::vector<dim> ground(v.layers.end() - 4, v.layers.end());
        expect_layers(ground, {{existing, 0, 100, 0, true, true},
                               {existing, 0, 100.4, 0, true, true},
                               {design, 0, 101, 8, true, true},
                               {design, 0, 101.4, 8, true, true}});
    }
    only_mark(1, 2);
    {
        const section_values& v = build();
        EXPECT_NEAR(v.design_terrain, 101.32, 1e-9);
        const std::vector<dim> ground(v.layers.end() - 3, v.layers.end());
        // The node's second side still gives its entry.
        expect_layers(ground, {{existing, 0, 100.32, 0, true, true},
                               {design, 0, 101.32, 8, true, true},
                               {design, 0, 101.4, 8, true, true}});
    }
}

// Outside the terrain lines (here: no lines at all) the section leaves out
// what depends on them: the subsoil, the existing terrain at the mark and
// the design terrain at the mark; the node's own pairs still count.
TEST_F(SectionSetup, MissingTerrainLeavesItsEntriesOut) {
    for (wezel& w : nodes()) w.terp_used = value_pair(101);
    for (auto& line : model().profiles[p].terrain_lines) line.clear();
    mark(1, 2);
    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_EQ(v.terrain, no_ordinate);
    EXPECT_EQ(v.design_terrain, no_ordinate);
    expect_layers(v.layers, {{"obsypka", 0.16, 97.4, 1, true, false}});

    // At the node the node's values give the entries.
    only_mark(1, 0);
    const section_values& w = build();
    const std::vector<dim> ground(w.layers.end() - 2, w.layers.end());
    expect_layers(ground, {{existing, 0, 100, 0, true, true}, {design, 0, 101, 8, true, true}});
    for (const dim& d : w.layers) EXPECT_NE(d.label, "grunt rodzimy");

    // A design line that does not reach the mark while the existing one
    // does: no design entry at the mark.
    lines_from_nodes();
    model().profiles[p].terrain_lines[static_cast<int>(line_kind::design_terrain)].clear();
    for (wezel& w2 : nodes()) w2.terp_used = value_pair(0);
    only_mark(1, 2);
    const section_values& x = build();
    EXPECT_EQ(x.layers.back().label, existing);
    for (const dim& d : x.layers) EXPECT_NE(d.label, design);
}

TEST_F(SectionSetup, ATankLikeNodeDrawsItsTankAndNoLists) {
    nodes()[1].obiekt = "osadnik";
    mark(1, 0);
    const section_values& v = build();
    EXPECT_FALSE(v.built);
    EXPECT_TRUE(v.after_tank);
    EXPECT_TRUE(v.layers.empty());
    EXPECT_TRUE(v.pipes.empty());
    EXPECT_EQ(v.node, 1);
}

TEST_F(SectionSetup, ChoicesThatNameNothingBuildNoSection) {
    mark(1, 2);
    sump_at(1, 1000);
    change_sump(0, [&](mat_studzienka& s) {
        s.inlet_nodes =
            "\x1E"
            "1|2\x1E";
    });
    struct nothing_case {
        std::string what;
        bool sump_button;
        int tag;
        std::string inlets;
        int combo_index;
    };
    const std::vector<nothing_case> cases = {
        {"no mark, sump button up", false, 0, "", -2},
        {"mark index past the profile's marks", false, 0, "", 1},
        {"no mark chosen", false, 0, "", -1},
        {"tag below 100", true, 99,
         "\x1E"
         "1|2\x1E",
         0},
        {"tag past the sumps", true, 101,
         "\x1E"
         "1|2\x1E",
         0},
        {"empty inlet list", true, 100, "\x1E", 0},
        {"inlet of a missing profile", true, 100,
         "\x1E"
         "7|2\x1E",
         0},
        {"inlet of a missing node", true, 100,
         "\x1E"
         "1|9\x1E",
         0},
        {"inlet that is no link", true, 100,
         "\x1E"
         "1\x1E",
         0},
    };
    for (const nothing_case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1->tb_PreviewCrossSection->SetDown(!c.sump_button);
        Form1->tb_PreviewSump->SetDown(c.sump_button);
        writer.choose();
        Form1->tb_PreviewSump->Tag = c.tag;
        change_sump(0, [&](mat_studzienka& s) { s.inlet_nodes = c.inlets; });
        odcinek& o = model().profiles[p];
        Form1->cb_CrossSections->Items().Clear();
        if (c.combo_index == -2) {
            o.sections.clear();
        } else {
            if (o.sections.empty()) mark(1, 2);
            Form1->cb_CrossSections->Items().Add("X1");
            Form1->cb_CrossSections->Items().Add("X2");  // another profile's
            Form1->cb_CrossSections->SetItemIndex(c.combo_index);
        }
        model().current_profile = p;
        const section_values& v = build();
        EXPECT_FALSE(v.built);
        EXPECT_FALSE(v.after_tank);
        EXPECT_TRUE(v.layers.empty());
        EXPECT_TRUE(v.pipes.empty());
        EXPECT_EQ(model().current_profile, p);
        // Nothing drawn (the section's head is the encoder's).
        EXPECT_TRUE(entities_of(writer).empty());
    }

    // The whole sheet then holds the title block alone, here without boxes
    // (the section's head and end are the encoder's).
    Form1->tb_bezmetryki->SetDown(false);
    writer.out().take();
    writer.draw_cross_section();
    const auto all = entities_of(writer);
    for (const entity& e : all) EXPECT_TRUE(e.type != "SECTION" && e.type != "ENDSEC") << e.type;
}

// The sump sheet: the sump of the Tag, through its first inlet's profile
// and node, which become the current and the drawn profile.
TEST_F(SectionSetup, TheSumpSheetCutsTheSumpOfItsFirstInletAndMakesItsProfileCurrent) {
    const uint16_t q = profile({0, 30}, {99, 98}, 200, 2, 95);
    model().profiles[q].nodes[1].wez = "S";
    model().profiles[q].nodes[1].obiekt = "sump";
    model().profiles[q].nodes[1].ter_used = value_pair(101, 101.5);
    model().profiles[q].nodes[1].terp_used = value_pair(0);
    model().profiles[q].nodes[1].dno = value_pair(98, 97.9);
    mat_studzienka s;
    s.adds.node_name = "S";
    s.kind = 's';
    s.diameter = 1200;
    s.thickness = 1000;
    s.bottom = 97700;
    s.total_height = 3800;
    s.inlet_nodes =
        "\x1E"
        "2|2\x1E"
        "1|1\x1E";
    set_sumps({mat_studzienka{}, s});
    Form1->tb_PreviewCrossSection->SetDown(false);
    Form1->tb_PreviewSump->SetDown(true);
    writer.choose();
    Form1->tb_PreviewSump->Tag = 101;
    model().profiles[p].sections.clear();  // the current profile needs no mark
    model().current_profile = p;

    const section_values& v = build();
    ASSERT_TRUE(v.built);
    EXPECT_EQ(model().current_profile, q);
    EXPECT_EQ(drawing().drawn_profile, q);
    EXPECT_TRUE(v.chamber);
    EXPECT_EQ(v.sump, 1);
    EXPECT_EQ(v.node, 1);
    EXPECT_EQ(v.start_node, 1);
    EXPECT_DOUBLE_EQ(v.distance, 0);
    EXPECT_DOUBLE_EQ(v.terrain, 101.5);
    EXPECT_DOUBLE_EQ(v.design_terrain, 0);
    EXPECT_DOUBLE_EQ(v.bottom, 97.9);
    EXPECT_DOUBLE_EQ(v.chamber_bottom, 97.7);
    // Both terrain sides (the sump mode shows the node); no design terrain.
    expect_layers(v.layers, {{"", 3.8, 97.7, 1, true, false},
                             {existing, 0, 101, 0, true, true},
                             {existing, 0, 101.5, 0, true, true}});
    // S ends its profile: the pipe before it, flowing in; none after it.
    expect_pipes(v.pipes, {{"sl", 0.3 - 13, 200}});
}

// The heading names the mark: "Przekrój" and its name, unless the user's
// name already begins with that word; a mark without a name is numbered.
TEST_F(SectionSetup, TheHeadingNamesTheMarkWithoutRepeatingItsWord) {
    const struct {
        std::string name;
        std::string heading;
    } cases[] = {
        {"1-1", "Przekrój 1-1"_cp},
        {"Przekrój 1-1"_cp, "Przekrój 1-1"_cp},
        {"PRZEKRÓJ A-A"_cp, "PRZEKRÓJ A-A"_cp},
        {"Przekrój"_cp, "Przekrój"_cp},
        {"Przekroje 2"_cp, "Przekrój Przekroje 2"_cp},
        {"", "Przekrój 1-1"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cp1250_to_utf8(c.name));
        only_mark(1, 2);
        model().profiles[p].sections[0].name = c.name;
        EXPECT_EQ(build().title, c.heading);
    }
    // The sump sheet's pattern alike.
    EXPECT_EQ(sheet_heading("Studnia %s", "S8"), "Studnia S8");
    EXPECT_EQ(sheet_heading("Studnia %s", "studnia 3"), "studnia 3");
    EXPECT_EQ(sheet_heading("%s", "S8"), "S8");
}

// The drawing command with the sump sheet chosen: the main window then
// shows the sump's profile, its tab selected, the table and the panel
// filled from it.
class SumpSheetTab : public SectionSetup {
protected:
    SumpSheetTab() { default_drawing_settings(home.file("none.ini")); }
};

TEST_F(SumpSheetTab, TheDrawingCommandSelectsTheSumpsProfileTab) {
    const uint16_t q = profile({0, 30}, {99, 98}, 200, 2, 95);
    odcinek& second = model().profiles[q];
    second.nazwa = "Druga";
    second.nodes[1].wez = "S";
    second.nodes[1].obiekt = "sump";
    for (wezel& w : second.nodes) w.ter = w.ter_used = value_pair(101);
    second.nodes[0].ter = second.nodes[0].ter_used = value_pair(102.25);
    mat_studzienka s;
    s.adds.node_name = "S";
    s.kind = 's';
    s.diameter = 1000;
    set_sumps({s});
    Form1->tabs_odswiez(0);
    ASSERT_EQ(Form1->tab_profile->TabIndex(), 0);
    ASSERT_EQ(model().current_profile, 0);

    Form1->tb_PreviewCrossSection->SetDown(false);
    Form1->tb_PreviewSump->SetDown(true);
    writer.choose();
    Form1->tb_PreviewSump->Tag = 100;
    Form1->draw_make("in");
    EXPECT_EQ(model().current_profile, q);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), q);
    // The table shows the second profile: its first node's terrain.
    bool found = false;
    for (int c = 0; c < Form1->sg1->ColCount(); ++c) found = found || Form1->sg1->Cells(c, 2).find("102") == 0;
    EXPECT_TRUE(found);

    // Another drawing of the same sheet leaves the tab where it is.
    Form1->draw_make("in");
    EXPECT_EQ(Form1->tab_profile->TabIndex(), q);

    // The profile sheet changes nothing.
    Form1->tab_profile->SetTabIndex(0);
    Form1->tab_profileChange(Form1->tab_profile);
    Form1->tb_PreviewSump->SetDown(false);
    Form1->tb_PreviewProfile->SetDown(true);
    writer.choose();
    Form1->draw_make("in");
    EXPECT_EQ(model().current_profile, 0);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 0);
}

}  // namespace section_setup_test
