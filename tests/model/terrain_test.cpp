/*
 * Tests how a profile's ordinate lines are assembled, filled and queried. przygotuj_linie_terenu
 * builds model().terrain_work for one line from the nodes and the additional ordinates, ordered by
 * chainage. interpolacja_rzednych_2 then fills empty values along that list, and queries such as
 * rzedna_terenu and rzedna_dna answer at any chainage. The Terrain fixture switches interpolation
 * and extrapolation on for both terrains on the global options form and keeps the design terrain
 * apart from the existing one; tests flip single switches before preparing a line. Bottom adds a
 * three-node pipe with a drop at its middle node for invert queries, and further tests cover arcs,
 * circle centres, node lookup, drawing positions and per-node counts of crossings and casings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/opcje.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/panel_values.h"

namespace {

// Sets the option switches and model values the tests rely on; topcje and model() are global, so
// within a test each setting holds until changed again.
class Terrain : public ProgramTest {
protected:
    Terrain() {
        panel_choices_as_values();
        // With empty_value 0 a zero pair counts as not entered, which the none cases below rely
        // on.
        model().empty_value = 0;
        // The Bottom cases change this sign per case; 1 is the starting value here.
        model().slope_sign = 1;
        topcje->cb_InterpolationGroundExists->SetChecked(true);
        topcje->cb_ExtrapolationGroundExists->SetChecked(true);
        topcje->cb_InterpolationGroundProj->SetChecked(true);
        topcje->cb_ExtrapolationGroundProj->SetChecked(true);
        // Off, the design terrain is not derived from the existing one and keeps only its own
        // points.
        topcje->cb_TerrainProj->SetChecked(false);
    }
    static wezel& node(uint16_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
    // Prepares and fills the existing terrain of the whole profile.
    static void fill_terrain(uint16_t p) {
        // The line must be prepared first: interpolation walks model().terrain_work, and its last
        // index, size - 1, is the end passed here.
        przygotuj_linie_terenu(p, line_terrain);
        interpolacja_rzednych_2(model().position_of(column_kind::ter), p, 0,
                                static_cast<int>(model().terrain_work.size()) - 1, false);
    }
};

// Both halves are compared separately within 1e-9, so a failure names the half that differs.
void expect_pair(const value_pair& got, const value_pair& want, const std::string& where) {
    EXPECT_NEAR(got.s1, want.s1, 1e-9) << where << " s1";
    EXPECT_NEAR(got.s2, want.s2, 1e-9) << where << " s2";
}

TEST_F(Terrain, EmptyTerrainPointsAreInterpolatedAndExtrapolated) {
    const value_pair none(0, 0);
    const struct {
        const char* name;
        bool extrapolate;
        std::vector<value_pair> entered;  // at chainages 0, 10, 20, ...
        std::vector<value_pair> want;
    } cases[] = {
        {"between two values",
         true,
         {{100, 100}, none, none, {103, 103}},
         {{100, 100}, {101, 101}, {102, 102}, {103, 103}}},
        {"one value, level", true, {none, none, {100, 100}, none}, {{100, 100}, {100, 100}, {100, 100}, {100, 100}}},
        {"one value, no extrapolation", false, {none, none, {100, 100}, none}, {none, none, {100, 100}, none}},
        {"drop at a node",
         true,
         {{102, 102}, none, {100, 99}, none, {97, 97}},
         {{102, 102}, {101, 101}, {100, 99}, {98, 98}, {97, 97}}},
        {"on the slope of the nearest two",
         true,
         {none, {100, 100}, {102, 102}, none},
         {{98, 98}, {100, 100}, {102, 102}, {104, 104}}},
        {"nothing entered", true, {none, none, none}, {none, none, none}},
    };
    // Each case gets its own profile with a fresh id, and earlier cases stay in the model
    // untouched.
    uint16_t id = 1;
    for (const auto& c : cases) {
        // Extrapolation of the existing terrain is switched per case, while the fixture leaves it
        // on.
        topcje->cb_ExtrapolationGroundExists->SetChecked(c.extrapolate);
        const uint16_t p = add_profile(c.name, id++);
        for (std::size_t i = 0; i < c.entered.size(); ++i) {
            // Node ids start at 1, and chainages step by 10 m.
            model().profiles[p].nodes.push_back(node_at(static_cast<uint16_t>(i + 1), 10.0 * static_cast<double>(i)));
            node(p, i).ter = c.entered[i];
            node(p, i).ter_used = value_pair(55);  // stale
        }
        fill_terrain(p);
        // Worked: "drop at a node" fills node 1 from 102 to node 2's incoming 100, giving 101, and
        // node 3 from its outgoing 99 to 97, giving 98; "on the slope of the nearest two" carries
        // 2 per 10 m outward, to 98 at 0 and 104 at 30.
        for (std::size_t i = 0; i < c.want.size(); ++i)
            expect_pair(node(p, i).ter_used, c.want[i], std::string(c.name) + " node " + std::to_string(i));
        // The prepared line is kept per profile, one point per node when there are no additional
        // ordinates.
        EXPECT_EQ(model().profiles[p].terrain_lines[0].size(), c.entered.size()) << c.name;
    }
}

TEST_F(Terrain, DesignTerrainExtrapolationHasItsOwnSwitch) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20});
    // Only the middle node has a design value; with ExtrapolationGroundProj off the ends stay zero
    // although the existing terrain's switch is on.
    node(p, 1).terp = value_pair(50);
    topcje->cb_ExtrapolationGroundExists->SetChecked(true);
    topcje->cb_ExtrapolationGroundProj->SetChecked(false);
    przygotuj_linie_terenu(p, line_design_terrain);
    interpolacja_rzednych_2(model().position_of(column_kind::terp), p, 0, 2, false);
    expect_pair(node(p, 0).terp_used, {0, 0}, "before");
    expect_pair(node(p, 1).terp_used, {50, 50}, "entered");
    expect_pair(node(p, 2).terp_used, {0, 0}, "after");
    // The design terrain's line is stored as the profile's second terrain line.
    EXPECT_EQ(model().profiles[p].terrain_lines[1].size(), 3u);
}

TEST_F(Terrain, LinesAndPipeOrdinatesAreOnlyInterpolatedBetweenValues) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20, 30});
    // Seeds the in-use values so the test can see which nodes the fill leaves alone.
    for (std::size_t i = 0; i < 4; ++i) node(p, i).lin_used = value_pair(7);
    node(p, 1).lin = value_pair(10);
    node(p, 3).lin = value_pair(13);
    przygotuj_linie_terenu(p, line_1);
    interpolacja_rzednych_2(model().position_of(column_kind::lin), p, 0, 3, false);
    expect_pair(node(p, 0).lin_used, {7, 7}, "outside keeps its value");
    // Node 2 lies halfway between 10 at 10 m and 13 at 30 m: 10 + 3 x 10 / 20 = 11.5.
    expect_pair(node(p, 2).lin_used, {11.5, 11.5}, "between");

    node(p, 0).dno = value_pair(100);
    node(p, 3).dno = {97, 96};
    // For the pipe the fill writes into dno itself, between node 0 (100) and node 3's incoming 97,
    // one metre per node.
    przygotuj_linie_terenu(p, line_pipe);
    interpolacja_rzednych_2(model().position_of(column_kind::dno), p, 0, 3, false);
    expect_pair(node(p, 1).dno, {99, 99}, "pipe 1");
    expect_pair(node(p, 2).dno, {98, 98}, "pipe 2");
    expect_pair(node(p, 3).dno, {97, 96}, "entered drop kept");
    // The levels filled in lie on the pipe the query gives between them:
    // 15 m from 100 towards 97 at 30 m, 100 - 3 x 15 / 30 = 98.5.
    bottom_ordinate between;
    rzedna_dna(p, between, 15);
    EXPECT_NEAR(between.ordinate, 98.5, 1e-9);
}

TEST_F(Terrain, OnePointLineTakesItsEnteredPairOrZero) {
    // A single node at chainage 0, whose stale 55 must not survive either fill.
    const uint16_t p = add_profile("a", 1, {0});
    node(p, 0).ter_used = value_pair(55);
    fill_terrain(p);
    // With nothing entered to take from, the result is zero rather than the old value.
    expect_pair(node(p, 0).ter_used, {0, 0}, "empty");
    node(p, 0).ter = {101, 100};
    fill_terrain(p);
    expect_pair(node(p, 0).ter_used, {101, 100}, "entered");
}

TEST_F(Terrain, AdditionalOrdinatesAreInsertedByChainage) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20});
    // Every record belongs to node id 1 at chainage 0, and a point's place is its own chainage
    // plus its distance (20 - 15 = 5 for "back"); line_code picks the line, 0 for the terrain and
    // 8 for the design terrain as used below.
    auto ordinate = [&](uint8_t code, double chainage, double distance, double value, const char* text) {
        rzedne_npm r;
        r.line_code = code;
        r.node_id = 1;
        r.chainage = chainage;
        r.distance = distance;
        r.ordinate = value_pair(value);
        r.description = text;
        model().profiles[p].ordinates.push_back(r);
    };
    ordinate(0, 10, 0, 1, "on node 1");  // 0: lies on its node, skipped
    ordinate(0, 0, 10, 2, "at node 1");  // 1: after node 1, which came before it
    ordinate(0, 0, 5, 90, "five");       // 2
    ordinate(3, 0, 7, 3, "line 1");      // 3: another line
    ordinate(8, 10, 5, 4, "design");     // 4
    ordinate(0, 20, -15, 6, "back");     // 5: at 5, after "five"
    node(p, 0).ter = value_pair(100);
    node(p, 2).ter = value_pair(100);

    fill_terrain(p);
    // terrain_lines[0] holds the terrain line as prepared and filled.
    const auto& line = model().profiles[p].terrain_lines[0];
    const struct {
        double chainage;
        uint8_t is_node;
        int index;
    } want[] = {{0, 1, 0}, {5, 0, 2}, {5, 0, 5}, {10, 1, 1}, {10, 0, 1}, {20, 1, 2}};
    ASSERT_EQ(line.size(), std::size(want));
    for (std::size_t k = 0; k < line.size(); ++k) {
        EXPECT_EQ(line[k].chainage, want[k].chainage) << k;
        EXPECT_EQ(line[k].is_node, want[k].is_node) << k;
        EXPECT_EQ(line[k].index, want[k].index) << k;
    }
    EXPECT_EQ(line[1].text, "five");
    // The additional ordinates are values of the line: node 1 is filled
    // between the point at 5 (6) and the one after it at its own chainage (2).
    expect_pair(node(p, 1).ter_used, value_pair(2), "node 1");
    // Queries answer along the inserted points.
    EXPECT_NEAR(rzedna_terenu(p, 2.5), 95, 1e-9);
    EXPECT_NEAR(rzedna_terenu(p, 15), 51, 1e-9);

    // The design terrain takes code 8 while it is not filled from the
    // terrain, and the terrain's points ("^*") while it always is.
    przygotuj_linie_terenu(p, line_design_terrain);
    // Three nodes plus the one code-8 record, which at 15 sits third.
    ASSERT_EQ(model().terrain_work.size(), 4u);
    EXPECT_EQ(model().terrain_work[2].text, "design");
    topcje->cb_TerrainProj->SetChecked(true);
    // Item 0 adds no terrain points, leaving the three nodes; item 1 copies the three terrain
    // points with their text prefixed.
    topcje->cb_AutoTerrainProjLikeTerrainExist->SetItemIndex(0);
    przygotuj_linie_terenu(p, line_design_terrain);
    EXPECT_EQ(model().terrain_work.size(), 3u);
    topcje->cb_AutoTerrainProjLikeTerrainExist->SetItemIndex(1);
    przygotuj_linie_terenu(p, line_design_terrain);
    ASSERT_EQ(model().terrain_work.size(), 6u);
    EXPECT_EQ(model().terrain_work[1].text, "^*five");

    // The volume line takes both: terrain points as existing only, design
    // points as design only.
    przygotuj_linie_terenu(p, line_volumes);
    ASSERT_EQ(model().terrain_work.size(), 7u);
    const teren& five = model().terrain_work[1];
    // The terrain point at 5 brings 90 as entered and zero in use; the design point at 15 below
    // has the reverse.
    expect_pair(five.entered, {90, 90}, "volume terrain entered");
    expect_pair(five.used, {0, 0}, "volume terrain in use");
    const teren& design = model().terrain_work[5];
    EXPECT_EQ(design.chainage, 15);
    expect_pair(design.entered, {0, 0}, "volume design entered");
    expect_pair(design.used, {4, 4}, "volume design in use");
    // The pipe line takes no additional ordinate.
    przygotuj_linie_terenu(p, line_pipe);
    EXPECT_EQ(model().terrain_work.size(), 3u);
}

TEST_F(Terrain, LinePointsAreOrderedByChainageWhateverTheNodesOrder) {
    struct point {
        double chainage;
        uint8_t is_node;
        int index;
        // Defaulted equality lets a whole expected list be compared in one check.
        bool operator==(const point&) const = default;
    };
    const struct {
        const char* name;
        std::vector<double> nodes;
        std::vector<double> distances;  // of additional points from chainage 0
        std::vector<point> want;
    } cases[] = {
        {"nodes in order",
         {0, 10, 20},
         {15, 5, 10, 20},
         {{0, 1, 0}, {5, 0, 1}, {10, 1, 1}, {10, 0, 2}, {15, 0, 0}, {20, 1, 2}, {20, 0, 3}}},
        {"nodes out of order",
         {0, 20, 10},
         {15, 5, 10, 20},
         {{0, 1, 0}, {5, 0, 1}, {10, 1, 2}, {10, 0, 2}, {15, 0, 0}, {20, 1, 1}, {20, 0, 3}}},
        {"before the first node", {5, 10}, {3, 1, 3}, {{1, 0, 1}, {3, 0, 0}, {3, 0, 2}, {5, 1, 0}, {10, 1, 1}}},
        {"no additional points", {0, 7, 7, 3}, {}, {{0, 1, 0}, {3, 1, 3}, {7, 1, 1}, {7, 1, 2}}},
    };
    uint16_t id = 1;
    for (const auto& c : cases) {
        const uint16_t p = add_profile(c.name, id++);
        for (std::size_t i = 0; i < c.nodes.size(); ++i)
            model().profiles[p].nodes.push_back(node_at(static_cast<uint16_t>(i + 1), c.nodes[i]));
        for (double d : c.distances) {
            rzedne_npm r;
            r.node_id = 1;
            r.distance = d;
            model().profiles[p].ordinates.push_back(r);
        }
        // Records keep line code 0 and chainage 0, so each lies at its distance; with nodes out of
        // order, node index 2 at 10 still precedes the record at 10, and the two nodes at 7 keep
        // node order.
        przygotuj_linie_terenu(p, line_terrain);
        std::vector<point> got;
        for (const teren& t : model().terrain_work) got.push_back({t.chainage, t.is_node, t.index});
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST_F(Terrain, EnteredHalvesReplaceThePairInUseAndNodeFieldsAreCopied) {
    const uint16_t p = add_profile("a", 1, {0, 12});
    node(p, 0).ter = {0, 101};
    node(p, 0).ter_used = {77, 77};
    przygotuj_linie_terenu(p, line_terrain);
    const teren& t = model().terrain_work[0];
    EXPECT_EQ(t.is_node, 1);
    EXPECT_EQ(t.chainage, 0);
    expect_pair(t.entered, {0, 101}, "entered");
    // A zero half counts as not entered, so the in-use first half 77 stays and only the second
    // becomes 101.
    expect_pair(t.used, {77, 101}, "in use");
    EXPECT_EQ(model().terrain_work[1].index, 1);
}

TEST_F(Terrain, ProfileWithoutNodesGivesAnEmptyLine) {
    const uint16_t full = add_profile("full", 1, {0, 10});
    const uint16_t empty = add_profile("empty", 2);
    przygotuj_linie_terenu(full, line_terrain);
    ASSERT_EQ(model().terrain_work.size(), 2u);
    // Seeds the empty profile's stored line with the full profile's points to show they get
    // cleared.
    model().profiles[empty].terrain_lines[0] = model().terrain_work;
    przygotuj_linie_terenu(empty, line_terrain);
    // terrain_work is shared, so preparing an empty profile also clears what the full one left
    // there.
    EXPECT_TRUE(model().terrain_work.empty());
    EXPECT_TRUE(model().profiles[empty].terrain_lines[0].empty());
}

TEST_F(Terrain, InterpolationCommandEntersTheValuesBetweenTwoNodes) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20, 30});
    node(p, 0).ter = value_pair(100);
    node(p, 1).ter = value_pair(50);  // overwritten: the command ignores values between
    node(p, 2).ter = value_pair(0);
    node(p, 3).ter = value_pair(103);
    rzedne_npm r;
    r.line_code = 0;
    r.node_id = 1;
    r.distance = 15;
    r.ordinate = value_pair(7);
    model().profiles[p].ordinates.push_back(r);
    przygotuj_linie_terenu(p, line_terrain);
    // The end index 4 counts terrain_work points (four nodes plus the record at 15), and true
    // writes the results into the entered values; only the two end nodes' values are kept.
    interpolacja_rzednych_2(model().position_of(column_kind::ter), p, 0, 4, true);
    expect_pair(node(p, 1).ter, {101, 101}, "entered 1");
    expect_pair(node(p, 2).ter, {102, 102}, "entered 2");
    expect_pair(node(p, 2).ter_used, {102, 102}, "in use 2");
    // The record's own 7 is replaced too, by the straight line's value at 15: 100 + 3 x 15 / 30 =
    // 101.5.
    expect_pair(model().profiles[p].ordinates[0].ordinate, {101.5, 101.5}, "additional ordinate");
}

// Records the table refreshes the recalculation asks for.
struct RefreshView : model_view {
    std::vector<std::pair<uint16_t, bool>> refreshed;
    // Appends each request in order, so the test can count the refreshes.
    void odswiez_dane(uint16_t profile, bool flag) override { refreshed.emplace_back(profile, flag); }
};

TEST_F(Terrain, PipeInterpolationCommandKeepsTheReferenceLevelStraight) {
    RefreshView rec;
    scoped_view use(rec);
    Form1->rg_ManuallyValue->SetItemIndex(2);
    const struct {
        int mode;
        value_pair want;
    } cases[] = {{0, {99, 99}}, {1, {99.05, 98.95}}, {2, {99.1, 98.9}}};
    for (const auto& c : cases) {
        // Profiles are cleared each round, so each mode starts from one new profile.
        model().profiles.clear();
        const uint16_t p = add_profile("a", 1, {0, 10, 20});
        model().current_profile = p;
        model().profiles[p].stala = 3;  // nothing derived afterwards
        Form1->rg_PipeOrdinateMode->SetItemIndex(c.mode);
        // Node 1 is where the 200 mm pipe meets a 400 mm one.
        node(p, 0).fi = value_pair(200);
        node(p, 1).fi = value_pair(400);
        // Node 1's 50 lies far off the line and is replaced by the command.
        node(p, 1).dno = value_pair(50);
        node(p, 0).dno = value_pair(100);
        node(p, 2).dno = value_pair(98);
        przygotuj_linie_terenu(p, line_pipe);
        rec.refreshed.clear();
        interpolacja_rzednych_2(model().position_of(column_kind::dno), p, 0, 2, true);
        expect_pair(node(p, 1).dno, c.want, "mode " + std::to_string(c.mode));
        // The end nodes' inverts stay as entered.
        EXPECT_EQ(node(p, 0).dno, value_pair(100));
        EXPECT_EQ(node(p, 2).dno, value_pair(98));
        ASSERT_EQ(rec.refreshed.size(), 1u);  // recalculated, and the table refreshed
        EXPECT_EQ(rec.refreshed[0].first, p);
    }
}

TEST_F(Terrain, TerrainOrdinateAtAChainage) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20});
    node(p, 0).ter = value_pair(100);
    node(p, 1).ter = {102, 101};
    node(p, 2).ter = value_pair(103);
    fill_terrain(p);
    // At 5 the line runs to node 1's incoming 102, giving 101, and from node 1 on from its
    // outgoing 101, giving 102 at 15; at 10 the incoming 102 is given, and outside the nodes there
    // is no ordinate.
    const std::pair<double, double> cases[] = {
        {0, 100}, {5, 101}, {10, 102}, {15, 102}, {20, 103}, {-0.5, no_ordinate}, {20.5, no_ordinate},
    };
    for (const auto& [x, want] : cases) EXPECT_NEAR(rzedna_terenu(p, x), want, 1e-9) << x;

    const uint16_t one = add_profile("one", 2, {0});
    node(one, 0).ter = value_pair(100);
    fill_terrain(one);
    // A single node gives no ordinate, even at its own chainage.
    EXPECT_EQ(rzedna_terenu(one, 0), no_ordinate);

    // The design terrain answers from its own line.
    node(p, 0).terp = value_pair(90);
    node(p, 2).terp = value_pair(94);
    przygotuj_linie_terenu(p, line_design_terrain);
    interpolacja_rzednych_2(model().position_of(column_kind::terp), p, 0, 2, false);
    EXPECT_NEAR(rzedna_terenu_proj(p, 5), 91, 1e-9);
    // The existing terrain is unchanged by the design line and still gives 101 at 5, while the
    // design gives 90 + 4 x 5 / 20 = 91.
    EXPECT_NEAR(rzedna_terenu(p, 5), 101, 1e-9);
}

class Bottom : public Terrain {
protected:
    uint16_t p = 0;
    // Three nodes 50 m apart whose slopes agree with the inverts (100 to 99 is 2 %, 98.5 to 98 is
    // 1 %); node 1 drops from 99 in to 98.5 out.
    Bottom() {
        p = add_profile("a", 1, {0, 50, 100});
        node(p, 0).dno = value_pair(100);
        node(p, 0).spad = 2;
        node(p, 0).dlug = 50;
        node(p, 1).dno = {99, 98.5};
        node(p, 1).spad = 1;
        node(p, 1).dlug = 50;
        node(p, 2).dno = value_pair(98);
    }
};

TEST_F(Bottom, PipeBottomAtAChainage) {
    const struct {
        int8_t sign;
        double x;
        double ordinate, segment, slope;
    } cases[] = {
        // With the other slope sign the level still follows the inverts
        // (100 - 1 x 25 / 50 = 99.5); only the slope reported turns.
        {1, 0, 100, 0, 2},          {1, 25, 99.5, 0, 2},         {1, 50, 98.5, 1, 1},
        {1, 75, 98.25, 1, 1},       {1, 100, no_ordinate, 2, 1}, {1, 150, no_ordinate, 2, 1},
        {1, -1, no_ordinate, 0, 2}, {-1, 25, 99.5, 0, -2},       {-1, 100, no_ordinate, 2, -1},
    };
    for (const auto& c : cases) {
        model().slope_sign = c.sign;
        bottom_ordinate r;
        // The preset 5 shows that a miss overwrites the ordinate with no_ordinate instead of
        // leaving it.
        r.ordinate = 5;
        rzedna_dna(p, r, c.x);
        EXPECT_NEAR(r.ordinate, c.ordinate, 1e-9) << c.x << " sign " << int(c.sign);
        // segment is the start node's index, 0 before the first node and 2, the last node, at and
        // past the end.
        EXPECT_EQ(r.segment, c.segment) << c.x;
        EXPECT_EQ(r.slope, c.slope) << c.x << " sign " << int(c.sign);
    }
    bottom_ordinate none;
    // A profile without nodes gives no ordinate.
    rzedna_dna(add_profile("empty", 2), none, 0);
    EXPECT_EQ(none.ordinate, no_ordinate);
}

// The invert at a chainage, by one rule for every reach: a segment runs
// straight from its start node's outgoing invert to its end node's
// incoming one whatever slope the table holds (the slope kept with the
// others, or read with the other slope sign); on an inner node the pipe
// that leaves it; at the last node the pipe's end; past the ends the first
// segment's line back, and the last node's own section (here 98 / 97.9,
// 2 % over its length) on.
TEST_F(Bottom, TheInvertAtAChainageRunsFromTheOutgoingToTheIncomingInvert) {
    // The last node gets its own drop and a 2 % slope for the cases that run past it.
    node(p, 2).dno = {98, 97.9};
    node(p, 2).spad = 2;
    // A rising profile, 97 to 97.6 over 40 m, which the typed -1.5 % matches.
    const uint16_t rising = add_profile("rising", 2, {0, 40});
    node(rising, 0).dno = value_pair(97);
    node(rising, 0).spad = -1.5;
    node(rising, 1).dno = value_pair(97.6);
    // inside stops at the last node, to_last also answers at it, and past_ends goes on beyond both
    // ends.
    const pipe_reach inside = pipe_reach::inside, to_last = pipe_reach::to_last_node, past = pipe_reach::past_ends;
    const struct {
        const char* what;
        uint16_t profile;
        int8_t sign;
        double typed_slope;  // node 0's slope in the table
        double x;
        pipe_reach reach;
        double want;
    } cases[] = {
        {"plain segment", p, 1, 2, 25, inside, 99.5},                 // 100 - (100 - 99) x 25 / 50
        {"up to a drop", p, 1, 2, 49.9, inside, 99.002},              // 100 - 1 x 49.9 / 50
        {"on the node with a drop", p, 1, 2, 50, inside, 98.5},       // its outgoing invert
        {"after the drop", p, 1, 2, 75, inside, 98.25},               // 98.5 - 0.5 x 25 / 50
        {"a typed slope that disagrees", p, 1, 5, 25, inside, 99.5},  // not 100 - 5 % x 25 = 98.75
        {"the other slope sign", p, -1, -2, 25, inside, 99.5},
        {"a rising pipe", rising, 1, -1.5, 10, inside, 97.15},              // 97 + 0.6 x 10 / 40
        {"a rising pipe, other sign", rising, -1, 1.5, 30, inside, 97.45},  // 97 + 0.6 x 30 / 40
        {"at the last node", p, 1, 2, 100, inside, no_ordinate},
        {"at the last node, its end", p, 1, 2, 100, to_last, 98},  // its incoming invert
        {"past the last node", p, 1, 2, 100.5, to_last, no_ordinate},
        {"at the last node, going on", p, 1, 2, 100, past, 97.9},    // its outgoing invert
        {"past the last node, going on", p, 1, 2, 110, past, 97.7},  // 97.9 - 2 % x 10
        {"past it, the other sign", p, -1, 2, 110, past, 98.1},      // 97.9 + 2 % x 10
        {"before the first node", p, 1, 2, -10, inside, no_ordinate},
        {"before the first node, going on", p, 1, 2, -10, past, 100.2},  // 100 + 1 x 10 / 50
        {"before it, a typed slope", p, 1, 5, -10, past, 100.2},
    };
    for (const auto& c : cases) {
        model().slope_sign = c.sign;
        // Node 0's slope is rewritten for each case and not restored, so each case sets its own.
        node(c.profile, 0).spad = c.typed_slope;
        bottom_ordinate r;
        rzedna_dna(c.profile, r, c.x, c.reach);
        EXPECT_NEAR(r.ordinate, c.want, 1e-9) << c.what;
    }
    // Along a segment from its start node, past its end too.
    model().slope_sign = 1;
    // Takes the start node's index and the distance from it, and keeps that segment's line beyond
    // its end node.
    EXPECT_NEAR(segment_invert(p, 1, 0), 98.5, 1e-12);
    EXPECT_NEAR(segment_invert(p, 1, 50), 98, 1e-12);    // the end node's incoming invert
    EXPECT_NEAR(segment_invert(p, 1, 60), 97.9, 1e-12);  // 98.5 - 0.5 x 60 / 50
    EXPECT_NEAR(segment_invert(p, 2, 5), 97.8, 1e-12);   // the last node's own section: 97.9 - 2 % x 5
}

TEST_F(Bottom, PipeBottomAlongABendArc) {
    // A sag of radius 200 m between (0, 100) and (50, 99).
    wezel& w = node(p, 0);
    w.rad = 200;
    plan_point centre;
    // The centre comes from the chord ends and the radius; the query reads it from the node's
    // drawn data, so it is stored there.
    ASSERT_TRUE(circle_center({0, 100}, {50, 99}, w.rad, centre));
    w.drawn->arc_center_x = centre.x;
    w.drawn->arc_center_y = centre.y;
    EXPECT_GT(centre.y, 100);  // a sag: the centre lies above the chord
    // Each point must lie on the circle and below the chord 100 - 0.02 x.
    for (double x : {0.0, 10.0, 25.0, 49.0}) {
        bottom_ordinate r;
        rzedna_dna(p, r, x);
        EXPECT_NEAR(std::hypot(x - centre.x, r.ordinate - centre.y), 200, 1e-6) << x;
        EXPECT_LT(r.ordinate, 100 - 0.02 * x + 1e-9) << x;  // below the straight chord
    }
    bottom_ordinate start;
    rzedna_dna(p, start, 0);
    EXPECT_NEAR(start.ordinate, 100, 1e-6);

    // A radius too small for the segment, or a chord the circle cannot
    // span, leaves the segment straight (the drawing warns of it).
    for (double radius : {25.0, -20.0, 10.0}) {
        w.rad = radius;
        w.drawn->arc_center_x = 25;
        w.drawn->arc_center_y = 0;
        bottom_ordinate r;
        rzedna_dna(p, r, 25);
        // At 25 the straight line gives 100 - 1 x 25 / 50 = 99.5, whatever centre is stored.
        EXPECT_NEAR(r.ordinate, 99.5, 1e-9) << radius;
    }
    w.rad = 25.001;  // 2 r exceeds the length, yet the sloped chord is longer
    node(p, 1).dno.s1 = 90;
    bottom_ordinate r;
    rzedna_dna(p, r, 25);
    EXPECT_NEAR(r.ordinate, 95, 1e-9);  // straight from 100 to 90: 100 - 10 x 25 / 50
    EXPECT_FALSE(std::isnan(r.ordinate));
}

TEST_F(Terrain, CircleCentreSidesAndChordsThatDoNotFit) {
    plan_point c;
    // A positive radius puts the centre on one side of the chord, here above, at 5 along it and
    // sqrt(13 x 13 - 5 x 5) = 12 off it; a negative radius puts it on the other side.
    ASSERT_TRUE(circle_center({0, 0}, {10, 0}, 13, c));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 12, 1e-12);
    ASSERT_TRUE(circle_center({0, 0}, {10, 0}, -13, c));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, -12, 1e-12);
    ASSERT_TRUE(circle_center({0, 0}, {10, 0}, 5, c));  // exactly half the chord
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    // A radius under half the chord, or two equal points, gives no circle; the call fails and
    // zeroes the output.
    for (const auto& [b, r] : {std::pair<plan_point, double>{{10, 0}, 4.9}, {{0, 0}, 3}}) {
        c = {7, 7};
        EXPECT_FALSE(circle_center({0, 0}, b, r, c));
        EXPECT_EQ(c.x, 0);
        EXPECT_EQ(c.y, 0);
    }
}

TEST_F(Terrain, NodeAtAChainageAndDrawingPosition) {
    // Two nodes share chainage 10.
    const uint16_t p = add_profile("a", 1, {0, 10, 10, 25});
    const std::pair<double, uint16_t> cases[] = {
        {0, 0}, {10, 1}, {25, 3}, {5, no_node}, {-1, no_node}, {25.5, no_node}, {10.000001, no_node},
    };
    for (const auto& [x, want] : cases) EXPECT_EQ(is_node(p, x), want) << x;
    EXPECT_EQ(is_node(add_profile("empty", 2), 0), no_node);

    const double draw_x[] = {100, 200, 200, 350};
    const double factor[] = {10, 1, 10, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        node(p, i).draw_x = draw_x[i];
        node(p, i).draw_factor = factor[i];
    }
    // Between nodes the position runs straight on draw_x (200 + 150 x 10 / 15 = 300 at 20);
    // outside, the end node's factor scales the distance: 100 - 2 x 10 = 80 and 350 + 5 x 2 = 360.
    const std::pair<double, double> positions[] = {
        {0, 100}, {5, 150}, {10, 200}, {20, 300}, {25, 350}, {-2, 80}, {30, 360},
    };
    for (const auto& [x, want] : positions) EXPECT_NEAR(godl_bs(p, x), want, 1e-9) << x;
}

TEST_F(Terrain, CrossingsAndCasingPipesAtANode) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20});
    model().current_profile = p;
    // A crossing lies at its chainage plus its distance.
    auto crossing = [&](uint16_t id, double chainage, double distance) {
        kolizja k;
        k.node_id = id;
        k.chainage = chainage;
        k.distance = distance;
        model().profiles[p].crossings.push_back(k);
    };
    crossing(1, 0, 0);   // at node 0
    crossing(1, 0, 10);  // at node 1: counted for both segments
    crossing(2, 10, 4);  // in segment 1
    crossing(0, 10, 4);  // not attached
    crossing(3, 20, 0);  // at the last node
    crossing(3, 20, 3);  // beyond the last node
    // Node i counts crossings from its chainage through the next node's, so the one at 10 counts
    // for nodes 0 and 1; the last node counts those at and beyond it (20 and 23), and index 3,
    // past the nodes, counts none.
    EXPECT_EQ(zlicz_kolizje_w_wezle(0), 2);
    EXPECT_EQ(zlicz_kolizje_w_wezle(1), 3);
    EXPECT_EQ(zlicz_kolizje_w_wezle(2), 2);
    EXPECT_EQ(zlicz_kolizje_w_wezle(3), 0);

    auto casing = [&](uint16_t id, double chainage, double distance, double length) {
        oslonowa o;
        o.node_id = id;
        o.chainage = chainage;
        o.distance = distance;
        o.length = length;
        model().profiles[p].casings.push_back(o);
    };
    casing(1, 0, 2, 5);    // starts at 2
    casing(1, 0, 12, -4);  // runs back: starts at 8
    casing(1, 0, -3, 2);   // starts before node 0
    casing(2, 10, 0, 3);   // starts at node 1
    casing(3, 20, 0, 1);   // starts at the last node
    casing(0, 10, 2, 1);   // not attached
    // A casing counts for the segment where it starts, after a negative length moves the start
    // back (12 - 4 = 8); one starting before node 0 counts for node 0, and one starting at node 1
    // counts only for node 1, unlike a crossing there.
    EXPECT_EQ(zlicz_oslonowe_w_wezle(0), 3);
    EXPECT_EQ(zlicz_oslonowe_w_wezle(1), 1);
    EXPECT_EQ(zlicz_oslonowe_w_wezle(2), 1);
}

}  // namespace
