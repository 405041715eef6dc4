// Earthwork quantities of small profiles, each computed by hand from the
// trench, ground-line, tank and manhole terms: the pipe trench with plumb
// and sloped walls, embankment and cut against a design terrain, a cover
// thinner than the sidefill zone, an additional ordinate, tanks, chambers,
// a project sump shared by two profiles and a single node.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>

#include "costing/statistics.h"
#include "costing/volumes.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/comctrls.h"
#include "platform/stdctrls.h"
#include "support/profile_fixture.h"
#include "support/sump_edits.h"

namespace volumes_test {

constexpr double eps = 1e-4;

class Volumes : public ProfileTest {
protected:
    Volumes() {
        settings_state& s = settings();
        s.bedding_height = 0.10;
        s.sidefill_height = 0.30;
        s.embankment_slope = 1.0;
        s.embankment_width_addition = 0;
        s.sump_wall_thickness = 0.05;
        s.sump_hollow = 0.20;
    }

    // A profile of nodes at the chainages: terrain 102, pipe 100 (depth 2),
    // diameter 200 mm, trench 1.0/1.0, no design terrain.
    uint16_t trench(std::initializer_list<double> chainages, const std::string& name = "p") {
        const auto p = add_profile(name, static_cast<uint16_t>(model().profiles.size() + 1), chainages);
        auto& nodes = model().profiles[p].nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            wezel& w = nodes[i];
            w.ter_used = value_pair(102);
            w.dno = value_pair(100);
            w.depth_below_terrain = value_pair(2);
            w.zag = value_pair(2);
            w.fi = value_pair(200);
            w.szer = value_pair(1.0);
            if (i + 1 < nodes.size()) w.dlug = nodes[i + 1].odl - w.odl;
        }
        model().profiles[p].rysuj = true;
        return p;
    }
    static wezel& node(uint16_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
    // A tank of 3 m3 at node i: 2.0 x 1.2 m in plan (or round, 1.2 m
    // across), 1.8 m high, its inlet 1.2 m over its bottom.
    static void put_tank(uint16_t p, std::size_t i, bool circular) {
        wezel& w = node(p, i);
        w.obiekt = "osadnik";
        mat_osadnik t;
        t.adds.node_id = w.id;
        t.length = circular ? 0 : 2000;
        t.width = 1200;
        t.height = 1800;
        t.height_inlet_bottom = 1200;
        t.volume = 3000;
        model().profiles[p].tanks.push_back(t);
    }
    static double total(uint16_t p, int slot) {
        return model().profiles[p].volume_totals[static_cast<std::size_t>(slot)];
    }
    static double at(uint16_t p, std::size_t i, int slot) { return node(p, i).volumes[static_cast<std::size_t>(slot)]; }
    // Profiles a and b sharing the sump S1 at a's last node and b's first:
    // 1.0 m across, walls of 0.1 m, its bottom at 99.8, 2.2 m high, not yet
    // counted by the volumes.
    static void shared_sump(uint16_t a, uint16_t b) {
        node(a, 1).obiekt = "sump";
        node(a, 1).wez = "S1";
        node(b, 0).obiekt = "sump";
        node(b, 0).wez = "S1";
        mat_studzienka s;
        s.adds.node_name = "S1";
        s.diameter = 1000;
        s.thickness = 1000;  // 0.1 m
        add_sump(s);
        zeruj_studzienki();
        model().project.sumps.update_results(0, [](mat_studzienka& r) {
            r.bottom = 99800;
            r.total_height = 2200;
        });
    }
};

TEST_F(Volumes, PlumbTrenchOfTwoNodes) {
    const auto p = trench({0, 10});
    objetosc(p);
    EXPECT_NEAR(total(p, vs_volume_excavation), 21.0, eps);  // 10 x 2.1 x 1
    EXPECT_NEAR(total(p, vs_volume_sidefill), 4.6858, eps);  // 10 x (0.5 x 1 - pi 0.1^2)
    EXPECT_NEAR(total(p, vs_volume_bedding), 1.0, eps);
    EXPECT_NEAR(total(p, vs_turf_area), 10.0, eps);
    EXPECT_NEAR(total(p, vs_walls_area), 42.0, eps);  // 2 x 10 x 2.1
    EXPECT_NEAR(total(p, vs_infrastructure_area), 2.0, eps);
    EXPECT_NEAR(total(p, vs_volume_to_exchange), 6.0, eps);
    EXPECT_NEAR(at(p, 0, vs_width_bedding_top), 1.0, eps);
    EXPECT_NEAR(at(p, 0, vs_width_sidefill_top), 1.0, eps);
    EXPECT_EQ(at(p, 1, vs_volume_excavation), 0);
}

// A pipe in a pipe, a carrier of 50 mm in a casing of 140 mm: the casing
// decides the room (the sidefill around it, what it fills, the plan area)
// and the depth, its bottom (0.140 - 0.050) / 2 = 0.045 m below the
// carrier's invert, which the levels give.
TEST_F(Volumes, TheOuterPipeOfADiameterPairTakesTheTrenchsRoom) {
    const auto p = trench({0, 10});
    for (std::size_t i : {0u, 1u}) node(p, i).fi = value_pair(50, 140);
    objetosc(p);
    // Down to the casing's bottom: 2 + 0.045 = 2.045, with the bedding
    // 2.145; 10 x 2.145 x 1 = 21.45.
    EXPECT_NEAR(total(p, vs_volume_excavation), 21.45, eps);
    // The zone: the casing and 0.30 over it, 0.44; 10 x (0.44 x 1 - pi x
    // 0.07^2) = 10 x (0.44 - 0.015394) = 4.246062.
    EXPECT_NEAR(total(p, vs_volume_sidefill), 4.246062, eps);
    EXPECT_NEAR(total(p, vs_volume_filled), 0.153938, eps);  // 10 x pi x 0.07^2
    EXPECT_NEAR(total(p, vs_volume_bedding), 1.0, eps);
    EXPECT_NEAR(total(p, vs_infrastructure_area), 1.4, eps);  // 10 x 0.14
    EXPECT_NEAR(total(p, vs_walls_area), 42.9, eps);          // 2 x 10 x 2.145
    EXPECT_NEAR(at(p, 0, vs_width_sidefill_top), 1.0, eps);
}

TEST_F(Volumes, SlopedWallsWidenTheZones) {
    const auto p = trench({0, 10});
    node(p, 0).szer = value_pair(1.6, 1.0);
    objetosc(p);
    EXPECT_NEAR(at(p, 0, vs_width_bedding_top), 1.0143, eps);   // 0.1 x 0.142857 + 1
    EXPECT_NEAR(at(p, 0, vs_width_sidefill_top), 1.0857, eps);  // 0.6 x 0.142857 + 1
    EXPECT_NEAR(total(p, vs_volume_excavation), 27.3, eps);
    EXPECT_NEAR(total(p, vs_volume_sidefill), 5.1144, eps);
    EXPECT_NEAR(total(p, vs_walls_area), 42.4264, eps);
    EXPECT_NEAR(total(p, vs_volume_to_exchange), 6.4429, eps);
    EXPECT_NEAR(total(p, vs_turf_area), 16.0, eps);
}

// The design terrain against the existing terrain 102 (depths stay to the
// existing terrain): {outgoing side at node 0, incoming at node 1}.
struct ground_case {
    const char* what;
    double p0, p1;
    double cut, embankment;
};

TEST_F(Volumes, GroundLineGivesEmbankmentAndCut) {
    const ground_case cases[] = {
        {"wholly above: F 5, h 0.5", 102.5, 102.5, 0, 7.5},
        {"wholly below: C 5, positive", 101.5, 101.5, 5.0, 0},
        {"crossing: C 1.8, F 0.8, h 0.2", 102.4, 101.4, 1.8, (1 + 0.2) * 0.8},
        {"equal to the terrain", 102, 102, 0, 0},
        {"empty at one end", 102.5, 0, 0, 0},
    };
    for (const ground_case& c : cases) {
        model().profiles.clear();
        const auto p = trench({0, 10});
        node(p, 0).terp_used = value_pair(c.p0);
        node(p, 1).terp_used = value_pair(c.p1);
        objetosc(p);
        EXPECT_NEAR(total(p, vs_volume_cut), c.cut, eps) << c.what;
        EXPECT_NEAR(total(p, vs_volume_embankment), c.embankment, eps) << c.what;
        EXPECT_NEAR(total(p, vs_volume_excavation), 21.0, eps) << c.what;
    }
}

TEST_F(Volumes, CutOfBothKindsOfSegmentAddsUp) {
    const auto p = trench({0, 10, 20});
    node(p, 0).terp_used = value_pair(101.5);
    node(p, 1).terp_used = value_pair(101.5, 102.4);
    node(p, 2).terp_used = value_pair(101.4);
    objetosc(p);
    EXPECT_NEAR(total(p, vs_volume_cut), 6.8, eps);
}

TEST_F(Volumes, ThinCoverAndNegativeSidefill) {
    const auto p = trench({0, 10, 20});
    // Segment 0: cover 0.2 < hs; segment 1: the crown 0.2 above the terrain.
    for (std::size_t i : {0u, 1u}) node(p, i).depth_below_terrain = value_pair(0.4);
    node(p, 1).depth_below_terrain = value_pair(0.4, 0.0);
    node(p, 2).depth_below_terrain = value_pair(0.0);
    objetosc(p);
    const double pipe = std::numbers::pi * 0.01;
    EXPECT_NEAR(at(p, 0, vs_volume_sidefill), 10 * (0.4 - pipe), eps);
    EXPECT_NEAR(at(p, 1, vs_volume_sidefill), -10 * pipe, eps);  // kept in the node
    EXPECT_NEAR(total(p, vs_volume_sidefill), 10 * (0.4 - pipe), eps);
}

TEST_F(Volumes, AdditionalOrdinateSplitsTheSegment) {
    const auto p = trench({0, 10});
    rzedne_npm r;
    r.ordinate = value_pair(103);
    r.line_code = 0;
    r.node_id = node(p, 0).id;
    r.chainage = 0;
    r.distance = 5;
    model().profiles[p].ordinates.push_back(r);
    objetosc(p);
    // Depth 3 at chainage 5: two segments of 5 m at a mean depth of 2.5.
    EXPECT_NEAR(total(p, vs_volume_excavation), 2 * 5 * 2.6, eps);
    EXPECT_NEAR(total(p, vs_turf_area), 10.0, eps);
}

TEST_F(Volumes, TanksAtTheLastNodeGoToTheNodeBefore) {
    for (const bool circular : {false, true}) {
        model().profiles.clear();
        const auto p = trench({0, 10});
        put_tank(p, 1, circular);
        objetosc(p);
        // Hdep = 102 - 100 + 1.2 = 3.2.
        if (circular) {
            const double plan = std::numbers::pi / 4 * 1.6 * 1.6;
            EXPECT_NEAR(at(p, 0, vs_volume_excavation), 21 + plan * 3.3, eps);
            EXPECT_NEAR(at(p, 0, vs_walls_area), 42 + std::numbers::pi * 1.6 * 3.3, eps);  // with hb
            EXPECT_NEAR(at(p, 0, vs_volume_sidefill), 4.6858 + std::numbers::pi * 0.2 * 2.1 * 1.4, eps);
            EXPECT_NEAR(model().profiles[p].tank_volumes[1], plan * 3.3, eps);
        } else {
            EXPECT_NEAR(at(p, 0, vs_volume_excavation), 21 + 12.672, eps);  // 3.3 x 1.6 x 2.4
            EXPECT_NEAR(at(p, 0, vs_walls_area), 42 + 25.6, eps);           // without hb
            // The sand round the body: 2.1 x 1.6 x 2.4 = 8.064 of the pit less
            // the body 2.0 x 1.2 x 1.8 = 4.32 (it holds 3 m3): 3.744.
            EXPECT_NEAR(at(p, 0, vs_volume_sidefill), 4.6858 + 3.744, eps);
            EXPECT_NEAR(at(p, 0, vs_volume_filled), 10 * std::numbers::pi * 0.01 + 4.32, eps);
            EXPECT_NEAR(at(p, 0, vs_volume_bedding), 1 + 0.384, eps);
            EXPECT_NEAR(at(p, 0, vs_infrastructure_area), 2 + 2.4, eps);
            // The trench's zone 6 and the tank's whole pit 12.672, not the
            // trench's excavation 21 as well.
            EXPECT_NEAR(at(p, 0, vs_volume_to_exchange), 6 + 12.672, eps);
            EXPECT_NEAR(model().profiles[p].tank_volumes[1], 12.672, eps);
        }
        EXPECT_NEAR(model().profiles[p].tank_volumes[0], 3.0, eps);
        EXPECT_EQ(at(p, 1, vs_volume_excavation), 0);
    }
}

TEST_F(Volumes, ChamberWithItsBottomGiven) {
    const auto p = trench({0, 10});
    node(p, 1).obiekt = "rewizyjna";
    node(p, 1).kom = "@1.0/98.5";
    objetosc(p);
    // Dx 1.5 (r 0.75), bottom 98.5, depth 3.5, the trench 1.0 wide (c 0.5)
    // ending at the chamber's centre. Outside the trench: the half circle
    // beyond the end, pi x 0.5625 / 2 = 0.883573, and on the trench's side
    // the circular segment beyond its walls (half of each of the two):
    // r^2 acos(c / r) - c sqrt(r^2 - c^2) = 0.5625 x 0.841069 - 0.5 x
    // 0.559017 = 0.193593; A = 1.077166.
    EXPECT_NEAR(at(p, 0, vs_volume_excavation) - 21, 3.6 * 1.077166, eps);  // 3.877798
    EXPECT_NEAR(at(p, 0, vs_volume_bedding) - 1, 0.1 * 1.077166, eps);
    // The sand ring from 1.1 to 1.5 across, (2.25 - 1.21) x pi / 4 x 3.5 =
    // 2.858849, on the part of the circle beside no trench: the half
    // beyond the end and acos(0.5 / 0.75) = 48.189685 degrees on either
    // side, (180 + 96.379370) / 360 = 0.767720: 2.194797.
    EXPECT_NEAR(at(p, 0, vs_volume_sidefill) - 4.6858, 2.194797, eps);
    EXPECT_NEAR(at(p, 0, vs_turf_area) - 10, 1.077166, eps);
    EXPECT_NEAR(at(p, 0, vs_infrastructure_area) - 2, 0.840332, eps);
    // The pit's wall round the circle less the trench's opening, 2 x
    // asin(0.5 / 0.75) = 2 x 0.7297277 = 1.4594553 rad: 0.75 x (6.2831853 -
    // 1.4594553) = 0.75 x 4.8237300 = 3.6177975, 3.5 high: 12.6622913.
    EXPECT_NEAR(at(p, 0, vs_walls_area) - 42, 12.662291, eps);
    // The whole circle 1.767146 x 3.6 less what the trench counted, (0.2 +
    // 0.3 + 0.1) x (1.767146 - 1.077166): 6.361725 - 0.413988 = 5.947737.
    EXPECT_NEAR(at(p, 0, vs_volume_to_exchange) - 6, 5.947737, eps);
}

// A chamber whose body rises above the existing ground: the design ground
// over it 102.375, 0.375 above the existing 102. Hs reaches the design
// ground, 102.375 - 98.5 = 3.875, as the chamber's bill line does; the pit
// (as above, A = 1.077166) is dug 3.875 + 0.1 deep, 3.975 x 1.077166 =
// 4.281735; its wall stands on the existing ground, 0.75 x 4.8237300 x 3.5
// = 12.662291, and the body above it takes its whole round, 0.375 x 2 x pi
// x 0.75 = 1.767146 more; the body in the backfill stays below the existing
// ground, pi / 4 x 1.1² x 3.5 = 3.326161. The program took Hs to the
// existing ground: no wall above it, the pit 3.6 x 1.077166 = 3.877798.
TEST_F(Volumes, AChamberRisingAboveTheExistingGroundTakesItsWallAboveIt) {
    const auto p = trench({0, 10});
    node(p, 1).obiekt = "rewizyjna";
    node(p, 1).kom = "@1.0/98.5";
    node(p, 1).terp_used = value_pair(102.375);
    objetosc(p);
    EXPECT_NEAR(at(p, 0, vs_volume_pits), 4.281735, eps);
    EXPECT_NEAR(at(p, 0, vs_walls_area) - 42, 12.662291 + 1.767146, eps);
    // 10 x pi x 0.1² of the pipe less its 0.55 in the body, and the body.
    EXPECT_NEAR(total(p, vs_volume_filled), 0.314159 - 0.017279 + 3.326161, eps);
}

TEST_F(Volumes, ChamberWithoutSizeInANarrowTrench) {
    const auto p = trench({0, 10});
    for (std::size_t i : {0u, 1u}) node(p, i).szer = value_pair(0.5);
    node(p, 1).obiekt = "rewizyjna";
    objetosc(p);
    // Dx = 0.2 + 0.4 + 0.1 = 0.7; bottom 100 (the lowest pipe); depth 2.
    // r 0.35, c 0.25: the half circle 0.192423 and the segment 0.1225 x
    // acos(0.714286) - 0.25 x sqrt(0.06) = 0.1225 x 0.775193 - 0.061237 =
    // 0.033724; 2.1 x 0.226146 = 0.474908.
    EXPECT_NEAR(at(p, 0, vs_volume_excavation) - 10 * 2.1 * 0.5, 0.474908, eps);
}

// The pit outside the trench against the area measured another way: the
// circle cut in thin strips across the trench's axis, each strip's chord
// less the trench's width within it, summed. At an end the trench reaches
// from the centre one way; between two segments it passes through.
TEST_F(Volumes, ThePitOutsideTheTrenchIsTheCircleLessTheTrenchsPart) {
    struct Case {
        double width;
        bool between;
    };
    for (const Case c : {Case{0.8, false}, Case{0.8, true}, Case{1.2, false}, Case{0.4, true}, Case{1.4, true}}) {
        model().profiles.clear();
        const auto p = trench({0, 10, 20});
        for (std::size_t i : {0u, 1u, 2u}) node(p, i).szer = value_pair(c.width);
        const std::size_t at_node = c.between ? 1 : 2;
        node(p, at_node).obiekt = "rewizyjna";
        node(p, at_node).kom = "@1.0/99.0";  // Dx 1.5, the bottom 1.0 under the pipe
        objetosc(p);
        const double r = 0.75, half = c.width / 2;
        double outside = 0;
        constexpr int strips = 200000;
        for (int k = 0; k < strips; ++k) {
            const double x = -r + (k + 0.5) * 2 * r / strips;  // along the trench's axis
            const double chord = 2 * std::sqrt(r * r - x * x);
            const bool trench_here = c.between || x > 0;
            const double in_trench = trench_here ? std::min(chord, 2 * half) : 0;
            outside += (chord - in_trench) * 2 * r / strips;
        }
        // The trench of 20 m (or 10 m and 10 m) is 20 x 2.1 x width.
        const double trench = 20 * 2.1 * c.width;
        // 3.0 deep and the 0.1 bedding under it.
        EXPECT_NEAR(total(p, vs_volume_excavation) - trench, 3.1 * outside, 1e-4)
            << c.width << (c.between ? " between" : " at an end");
    }
}

TEST_F(Volumes, SharedSumpIsCountedByTheFirstProfileOnly) {
    const auto a = trench({0, 10}, "a");
    const auto b = trench({0, 10}, "b");
    shared_sump(a, b);
    ASSERT_TRUE(model().project.sumps[0].volume_pending);
    objetosc(a);
    objetosc(b);
    EXPECT_FALSE(model().project.sumps[0].volume_pending);
    EXPECT_GT(at(a, 0, vs_volume_excavation), 21.0 + 1);  // Dx = 2 x 0.3 + 1.0
    EXPECT_NEAR(at(b, 0, vs_volume_excavation), 21.0, eps);
    EXPECT_NEAR(at(b, 0, vs_infrastructure_area), 2.0, eps);
    // The pit's wall once: Dx 1.6, r 0.8, the trench 1.0 wide takes 2 x
    // asin(0.5 / 0.8) = 2 x 0.6751315 = 1.3502631 rad of the circle; 0.8 x
    // (6.2831853 - 1.3502631) = 0.8 x 4.9329222 = 3.9463378, from the bottom
    // 99.8 to the ground 102, 2.2 high: 8.6819431. Beside it the trench's
    // 2 x 10 x 2.1 = 42.
    EXPECT_NEAR(at(a, 0, vs_walls_area), 42 + 8.681943, eps);
    EXPECT_NEAR(at(b, 0, vs_walls_area), 42.0, eps);
}

// Within its share of a manhole's pit each trench has counted the soil to
// replace of its own pipe: the pipe, hs = 0.30 over it and hb = 0.10 under
// it, across the strip between its walls from the centre out. A chamber
// 1.00 across (walls 0.05, room 0.20: Dx = 1.50, r = 0.75), its bottom at
// 99.00 under the ground at 102.00 (Hs = 3.00), between a DN 300 flowing in
// and a DN 400 flowing out, both in trenches 1.00 wide. The strip of a
// trench 1.00 wide: s = r² asin(w / 2r) + w / 2 sqrt(r² - w² / 4) = 0.5625 x
// 0.7297277 + 0.5 x 0.5590170 = 0.4104718 + 0.2795085 = 0.6899803.
//   pit: pi x 0.75² x (3.00 + 0.10) = 5.4781522, less (0.30 + 0.30 + 0.10)
//     x 0.6899803 = 0.4829862 and (0.40 + 0.30 + 0.10) x 0.6899803 =
//     0.5519842: 4.4431817;
//   trenches, 10 m each, 2.00 deep: 10 x (0.30 + 0.30 + 0.10) x 1.00 = 7.00
//     and 10 x (0.40 + 0.30 + 0.10) x 1.00 = 8.00;
//   together 19.4431817 m3.
TEST_F(Volumes, APitsSoilToReplaceLeavesEachTrenchItsOwnPipe) {
    const auto p = trench({0, 10, 20});
    node(p, 0).fi = value_pair(300);
    node(p, 1).fi = node(p, 2).fi = value_pair(400);
    node(p, 1).obiekt = "rewizyjna";
    node(p, 1).kom = "@1.0/99.0";
    objetosc(p);
    EXPECT_NEAR(total(p, vs_volume_to_exchange), 19.4431817, eps);
    EXPECT_NEAR(at(p, 1, vs_volume_to_exchange), 8.0 + 4.4431817, eps);
}

// A sump that two profiles share, "a" ending in it (DN 200), "b" leaving it
// (DN 300), counted by "a": 1.00 across, walls 0.10 (Db = 1.20), room 0.20
// (Dx = 1.60, r = 0.80), its bottom at the pipes' 100.00 under the ground at
// 102.00 (Hs = 2.00); the trenches 1.00 wide, 10 m long, 2.00 deep.
//   The plan the pipes and the body take, as the shapes lie: the body pi /
//     4 x 1.20² = 1.1309734, and of each pipe what lies outside it, (10 -
//     0.60) x 0.20 = 1.88 and (10 - 0.60) x 0.30 = 2.82: 5.8309734 m2.
//   Soil to replace: the trenches 10 x (0.20 + 0.30 + 0.10) = 6.00 and 10 x
//     (0.30 + 0.30 + 0.10) = 7.00; the pit pi x 0.80² x (2.00 + 0.10) =
//     4.2223005 less each trench's strip, s = 0.64 x asin(0.625) + 0.5 x
//     sqrt(0.39) = 0.4320842 + 0.3122499 = 0.7443341, times its pipe, hs
//     and hb: (0.20 + 0.40) x 0.7443341 = 0.4466005 and (0.30 + 0.40) x
//     0.7443341 = 0.5210339; 6.00 + 7.00 + 3.2546661 = 16.2546661 m3.
TEST_F(Volumes, ASharedSumpTakesOffThePipesOfEveryProfileThatMeetsInIt) {
    const auto a = trench({0, 10}, "a");
    const auto b = trench({0, 10}, "b");
    for (const auto& [q, i, name] :
         {std::tuple{a, 0u, "A1"}, std::tuple{a, 1u, "S1"}, std::tuple{b, 0u, "S1"}, std::tuple{b, 1u, "B2"}}) {
        wezel& w = node(q, i);
        w.wez = name;
        w.terp_used = w.ter_used;
        if (w.wez == "S1") w.obiekt = "sump";
        if (q == b) w.fi = value_pair(300);
    }
    mat_studzienka s;
    s.adds.node_name = "S1";
    s.diameter = 1000;
    s.thickness = 1000;  // 0.1 m
    add_sump(s);
    pro_stat();
    const project_statistics& st = model().project.statistics;
    EXPECT_NEAR(st.infrastructure_area, 5.8309734, eps);
    EXPECT_NEAR(st.volume_to_exchange, 16.2546661, eps);
    // The pit and the pipes it takes off are the counting profile's.
    EXPECT_NEAR(total(b, vs_infrastructure_area), 10 * 0.3, eps);
    EXPECT_NEAR(total(b, vs_volume_to_exchange), 7.0, eps);
}

// A pit's wall is the circle's arc outside the trenches that reach its
// centre, each as wide as its own trench, from the bottom up to the ground.
// The chamber 1.00 inside, walls 0.05, 0.30 of room round it: Dx = 1.00 + 2
// x 0.05 + 2 x 0.30 = 1.70, r = 0.85, the circle 2pi x 0.85 = 5.3407075 m
// round; its bottom 100.00, the ground 102.00: 2.00 high. A trench w wide
// takes 2 x asin(w / 2 / 0.85) x 0.85 of it, one as wide as the pit or
// wider the half circle, pi x 0.85 = 2.6703538:
//   0.80: asin(0.4705882) = 0.4899573, 2 x 0.4899573 x 0.85 = 0.8329275;
//   1.20: asin(0.7058824) = 0.7836681, 2 x 0.7836681 x 0.85 = 1.3322357.
// Beside the pit the trench of 10 m each side, 2 x 10 x 2.1 = 42 a segment,
// the segment after the node (or before the last) counted with the pit.
TEST_F(Volumes, ThePitsWallIsTheArcOutsideTheTrenches) {
    struct Case {
        const char* what;
        std::size_t at_node;
        double before, after;  // the trenches' widths
        double walls;
    };
    const Case cases[] = {
        // 5.3407075 - 2 x 0.8329275 = 3.6748525, x 2.00 = 7.3497050.
        {"between two 0.80 trenches", 1, 0.8, 0.8, 7.349705},
        // 5.3407075 - 0.8329275 = 4.5077800, x 2.00 = 9.0155600.
        {"at the end of a 0.80 trench", 2, 0.8, 0.8, 9.015560},
        // 5.3407075 - 0.8329275 - 1.3322357 = 3.1755443, x 2.00 = 6.3510886.
        {"between a 0.80 and a 1.20 trench", 1, 0.8, 1.2, 6.351089},
        // 5.3407075 - 0.8329275 - 2.6703538 = 1.8374262, x 2.00 = 3.6748524.
        {"between a 0.80 and a 2.00 trench", 1, 0.8, 2.0, 3.674852},
    };
    settings().sump_hollow = 0.30;
    for (const Case& c : cases) {
        model().profiles.clear();
        const auto p = trench({0, 10, 20});
        node(p, 0).szer = value_pair(c.before);
        node(p, 1).szer = value_pair(c.after);
        node(p, 2).szer = value_pair(c.after);
        node(p, c.at_node).obiekt = "rewizyjna";
        node(p, c.at_node).kom = "@1.0/100.0";
        objetosc(p);
        EXPECT_NEAR(at(p, 1, vs_walls_area) - 42, c.walls, eps) << c.what;
        EXPECT_NEAR(total(p, vs_walls_area) - 84, c.walls, eps) << c.what;
    }
}

TEST_F(Volumes, MiddleSumpSharesItsPlanArea) {
    const auto p = trench({0, 10, 20});
    node(p, 1).obiekt = "rewizyjna";
    node(p, 1).kom = "@1.0";
    objetosc(p);
    // Inner plan area q = pi/4 x 1.1^2, half to node 0, half to node 1,
    // each less its pipe's width over half of 1.1.
    const double q = std::numbers::pi / 4 * 1.1 * 1.1;
    EXPECT_NEAR(at(p, 0, vs_infrastructure_area), 2 + q / 2 - 0.2 * 0.55, eps);
    EXPECT_NEAR(at(p, 1, vs_infrastructure_area), 2 + q / 2 - 0.2 * 0.55, eps);
}

TEST_F(Volumes, DrainageField) {
    const auto p = trench({0, 16});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    // The drains are the table's segment of 16 m, whatever the bar says.
    Form1->tb_DrainageTrenchLength->SetPosition(20);
    Form1->e_VentLength->SetText("2");
    settings().distance_between_pipes = 1.5;
    settings().sand_layer_height = 0.4;
    settings().gravel_layer_height = 0.3;
    settings().drainage_beds = 1;
    for (const bool end_bar : {false, true}) {
        Form1->cb_DrainageEndBar->SetChecked(end_bar);
        objetosc(p);
        const double E = end_bar ? 1 : 0;
        // Wd 1, Ld 0.7 - 0.2 = 0.5, Hm 2; each drain's trench as long as
        // the drain, 16 m, as its gravel and sand.
        const double exc = 1 * 3 * 16 * 2.5 + 2 * 0.5 * 1.5 * 2 + 1 * 2 * 1.5 * (0.5 * E + 2) + 2 * 0.25;
        EXPECT_NEAR(at(p, 0, vs_volume_excavation), exc, eps) << end_bar;
        // All of it is the treatment plant's: no trench is dug for the drains.
        EXPECT_NEAR(at(p, 0, vs_volume_plant), exc, eps) << end_bar;
        EXPECT_EQ(at(p, 0, vs_volume_trench), 0) << end_bar;
        EXPECT_NEAR(at(p, 0, vs_drainage_beds_length), E * 2 * 1.5 + 48, eps) << end_bar;
        EXPECT_NEAR(at(p, 0, vs_walls_area), 2 * 3 * 16 * 2.5 + 2 * 2 * 2 * 1.5 + 2 * E * 2 * 1.5 * 0.5 + 2, eps);
        EXPECT_NEAR(at(p, 0, vs_turf_area), 2 * 1.5 * 2 + 3 * 16, eps);
        EXPECT_NEAR(at(p, 0, vs_volume_to_exchange), (E * 3 + 48) * 0.7, eps);
        // The drains' gravel and sand, 0.7 m deep and as wide as the drain
        // trench (Wd 1), take room the soil does not go back into; the
        // drains are no trench pipe: 48 x 0.7 x 1 = 33.6 (51 x 0.7 = 35.7).
        EXPECT_NEAR(at(p, 0, vs_volume_filled), (E * 3 + 48) * 0.7 * 1, eps);
    }
}

// A sewer A -25 m- B -35 m- C, DN 250, ground 102, A 1.60 m deep, B 1.65,
// C 1.80, an inspection chamber of 1.0 m at B: each section keeps its
// trench when the profile is described from C, its width typed or formed.
// Formed (allowance 0.5: 0.25 + 0.50 = 0.75, the same room for the size, so
// 0.8 shallower than 1.75 m and 0.9 beyond): A-B dug to 1.65 at B, 0.8;
// B-C to 1.80 at C, 0.9 (taken by B's own 1.65 it would be 0.8). Typed: 1.0
// and 0.8. The pipe trench, H = the mean depth + 0.10:
//   A-B 25 x (1.625 + 0.10) = 43.125 a metre of width, B-C 35 x (1.725 +
//   0.10) = 63.875;
//   formed 43.125 x 0.8 + 63.875 x 0.9 = 34.5 + 57.4875 = 91.9875;
//   typed 43.125 x 1.0 + 63.875 x 0.8 = 43.125 + 51.1 = 94.225.
TEST_F(Volumes, AReversedSewerKeepsTheTrenchOfEverySection) {
    Ttopcje& o = *topcje;
    o.cb_TrenchWidth->SetChecked(true);
    o.rg_AutoTrenchWidth->SetItemIndex(2);
    o.e_AutoAdd2Diameter->SetText("0.5");
    o.cb_AutoTrenchSlope->SetChecked(false);
    const struct {
        const char* what;
        bool formed;
        double widths[3];  // A, B, C: the sections A-B and B-C, C ends the profile
        double trench;
    } cases[] = {
        {"formed", true, {0.8, 0.9, 0.9}, 91.9875},
        {"typed", false, {1.0, 0.8, 0.6}, 94.225},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles.clear();
        const auto p = trench({0, 25, 60});
        model().profiles[p].stala = 3;  // the depths stay as given
        const double depths[] = {1.60, 1.65, 1.80};
        for (std::size_t i = 0; i < 3; ++i) {
            wezel& w = node(p, i);
            w.fi = value_pair(250);
            w.ter = value_pair(102);
            w.dno = value_pair(102 - depths[i]);
            w.zag = w.depth_below_terrain = value_pair(depths[i]);
            w.szer = value_pair(c.formed ? 0 : c.widths[i]);
        }
        node(p, 1).obiekt = "rewizyjna";
        node(p, 1).kom = "@1.0";
        przelicz(p, false, all_columns);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(node(p, i).szer.s2, c.widths[i], eps) << i;

        const auto totals = [&] {
            objetosc(p);
            return model().profiles[p].volume_totals;
        };
        const auto before = totals();
        odwroc_kolejnosc(p);
        // C -35 m- B -25 m- A: B-C's width now at C, A-B's at B.
        EXPECT_NEAR(node(p, 0).szer.s2, c.widths[1], eps);
        EXPECT_NEAR(node(p, 1).szer.s2, c.widths[0], eps);
        const auto after = totals();
        EXPECT_NEAR(before[vs_volume_trench], c.trench, eps);
        EXPECT_NEAR(after[vs_volume_trench], c.trench, eps);
        for (std::size_t slot = 0; slot < before.size(); ++slot) EXPECT_NEAR(after[slot], before[slot], eps) << slot;
        // And back: every section as it began.
        odwroc_kolejnosc(p);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(node(p, i).szer.s2, c.widths[i], eps) << i;
    }
}

// A plant described from its other end is the same plant: building B, the
// tank T (2.0 x 1.2 m, its run 10 -> 12 m), its outlet O, the distribution
// box DB and a 16 m drain to the closing box CB, three drains. The tank's
// inlet lies at T's outflow, 100.00; the outlet 0.10 lower. Its pit:
// Hdep = 102 - 100.00 + 1.2 = 3.2, dug (3.2 + 0.1) x (2.0 + 0.4) x
// (1.2 + 0.4) = 3.3 x 2.4 x 1.6 = 12.672 (read at the outlet's 99.90 it
// would be 3.4 x 3.84 = 13.056). The field: 3 x 16 = 48 m of drains. After
// the reversal every quantity is the one before.
TEST_F(Volumes, AReversedPlantKeepsItsTankPitAndItsField) {
    const auto p = trench({0, 10, 12, 15, 31});
    odcinek& q = model().profiles[p];
    q.pl2r_wart = true;
    q.networktype = 'd';
    const double levels[][2] = {{100.2, 100.2}, {100.05, 100.0}, {99.9, 99.9}, {99.8, 99.8}, {99.7, 99.7}};
    for (std::size_t i = 0; i < q.nodes.size(); ++i) {
        wezel& w = node(p, i);
        w.ter = value_pair(102);
        w.dno = {levels[i][0], levels[i][1]};
        w.zag = w.depth_below_terrain = {102 - levels[i][0], 102 - levels[i][1]};
    }
    put_tank(p, 1, false);
    node(p, 1).wez = "T";
    node(p, 3).obiekt = "sl-rr";
    node(p, 4).obiekt = "sl-rbou";
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    Form1->e_VentLength->SetText("2");
    Form1->cb_DrainageEndBar->SetChecked(false);
    settings().distance_between_pipes = 1.5;
    settings().drainage_beds = 1;

    const auto totals = [&] {
        pro_stat();
        double drains = 0;
        for (const wezel& w : model().profiles[p].nodes) drains += w.volumes[vs_drainage_beds_length];
        return std::tuple{model().profiles[p].volume_totals, model().profiles[p].tank_volumes, drains};
    };
    const auto before = totals();
    odwroc_kolejnosc(p);
    const auto after = totals();

    EXPECT_NEAR(std::get<1>(before)[1], 12.672, eps);
    EXPECT_NEAR(std::get<1>(after)[1], 12.672, eps);
    EXPECT_NEAR(std::get<2>(before), 48, eps);
    EXPECT_NEAR(std::get<2>(after), 48, eps);
    for (std::size_t slot = 0; slot < std::get<0>(before).size(); ++slot)
        EXPECT_NEAR(std::get<0>(after)[slot], std::get<0>(before)[slot], eps) << slot;
}

// Where the page has its sand filter (its "filtr" page chosen), the plant's
// run from the distribution box to the closing box is the filter, 4 x 8 m:
// dug W x F x (mean depth + 1.0 m) = 4 x 8 x (2 + 1) = 96 m3, its area 4 x 8
// = 32 m2 of turf and of the area taken, its walls (2 + 1) x 2 x (4 + 8) =
// 72 m2; no drains. Back on the drainage page the run is the drains again.
TEST_F(Volumes, TheSandFilterCountsWhereThePageHasIt) {
    const auto p = trench({0, 16});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    Form1->tb_SandFilterWidth->SetPosition(4);
    Form1->tb_SandFilterLength->SetPosition(8);
    Form1->e_VentLength->SetText("0");
    Form1->PageControl2->SetActivePage(Form1->ts_SandFilter);
    objetosc(p);
    EXPECT_NEAR(at(p, 0, vs_volume_excavation), 96, eps);
    EXPECT_NEAR(at(p, 0, vs_volume_plant), 96, eps);
    EXPECT_NEAR(at(p, 0, vs_turf_area), 32, eps);
    EXPECT_NEAR(at(p, 0, vs_infrastructure_area), 32, eps);
    EXPECT_NEAR(at(p, 0, vs_walls_area), 72, eps);
    EXPECT_EQ(at(p, 0, vs_drainage_beds_length), 0);
    EXPECT_EQ(at(p, 0, vs_volume_trench), 0);
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
    objetosc(p);
    EXPECT_GT(at(p, 0, vs_drainage_beds_length), 0);
}

// A segment ending at a collecting box ("sl-rcolv") is the sand filter,
// whichever page the panel shows: the filter's pit alone, W x F x (mean
// depth + 1.0 m) = 4 x 8 x (2 + 1) = 96 m3, and no pipe trench beside it.
// The program used to dig the segment as a trench too: 16 x 2.1 x 1.0 =
// 33.6 m3 more, with its bedding 16 x 0.1 x 1.0 = 1.6 m3 and its walls
// 2 x 16 x 2.1 = 67.2 m2.
TEST_F(Volumes, ASegmentEndingAtACollectingBoxIsTheFilterOnly) {
    const auto p = trench({0, 16});
    node(p, 1).obiekt = "sl-rcolv";
    Form1->tb_SandFilterWidth->SetPosition(4);
    Form1->tb_SandFilterLength->SetPosition(8);
    Form1->e_VentLength->SetText("0");
    Form1->PageControl2->SetActivePage(Form1->ts_Drainage);
    objetosc(p);
    EXPECT_NEAR(total(p, vs_volume_excavation), 96, eps);
    EXPECT_NEAR(total(p, vs_volume_plant), 96, eps);
    EXPECT_EQ(total(p, vs_volume_trench), 0);
    EXPECT_EQ(total(p, vs_volume_bedding), 0);
    EXPECT_EQ(total(p, vs_volume_sidefill), 0);
    // (2 + 1) x 2 x (4 + 8) = 72 m2 of walls, 4 x 8 = 32 m2 of turf.
    EXPECT_NEAR(total(p, vs_walls_area), 72, eps);
    EXPECT_NEAR(total(p, vs_turf_area), 32, eps);
    // A sewer's filter segment is no pipe in a trench: no leak test.
    model().profiles[p].networktype = 'd';
    EXPECT_FALSE(pipe_segment_in_trench(p, 0));
}

// Two beds are two fields: every quantity of the field doubles but the
// vent's trench, and the drain trench's one width (0.70 m here, not the
// 0.5 m floor) goes into the excavation, the areas and the soil exchanged.
TEST_F(Volumes, TheBedsMultiplyTheFieldInOneTrenchWidth) {
    const auto p = trench({0, 16});
    node(p, 0).obiekt = "sl-rr";
    node(p, 1).obiekt = "sl-rbou";
    node(p, 0).szer = value_pair(0.7);
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    Form1->tb_DrainageTrenchLength->SetPosition(16);
    Form1->cb_IsEndBar->SetChecked(true);
    Form1->cb_DrainageEndBar->SetChecked(false);
    Form1->e_VentLength->SetText("2");
    settings().distance_between_pipes = 1.5;
    settings().sand_layer_height = 0.4;
    settings().gravel_layer_height = 0.3;
    settings().drainage_beds = 2;
    objetosc(p);
    // Wd 0.70, Ld 0.7 - 0.2 = 0.5, Hm 2; one bed:
    // 0.70 x 3 x 16 x 2.5 + 2 x 0.5 x 1.5 x 2 + 0.70 x 2 x 1.5 x 2 = 84 + 3 + 4.2 = 91.2;
    // two beds and the vent: 2 x 91.2 + 2 x 0.25 = 182.90.
    EXPECT_NEAR(at(p, 0, vs_volume_excavation), 182.90, eps);
    // 0.70 x (2 x 1.5 x 2 + 3 x 16) x 2 = 0.70 x 54 x 2 = 75.60
    EXPECT_NEAR(at(p, 0, vs_turf_area), 75.60, eps);
    EXPECT_NEAR(at(p, 0, vs_infrastructure_area), 75.60, eps);
    // (2 x 3 x 16 x 2.5 + 2 x 2 x 2 x 1.5) x 2 + 2 x 0.5 x 2 = 252 x 2 + 2 = 506
    EXPECT_NEAR(at(p, 0, vs_walls_area), 506, eps);
    // 3 x 16 x 2 = 96 m of drains; 0.70 x 96 x 0.7 = 47.04
    EXPECT_NEAR(at(p, 0, vs_drainage_beds_length), 96, eps);
    EXPECT_NEAR(at(p, 0, vs_volume_to_exchange), 47.04, eps);
}

// What goes back into the excavation as soil: the excavation less the
// bedding, the sidefill, the pipes and the tanks' bodies; and the pipes a
// leak test covers: the pipe segments in a trench, not the inside of a
// tank, of the networks that carry pressure or sewage.
TEST_F(Volumes, BackfillAndTheLeakTestedLength) {
    // A sewer: 10 m of trench to a tank at 10 m whose outlet is 2.3 m on.
    const auto a = trench({0, 10, 12.3}, "a");
    model().profiles[a].networktype = 'd';
    put_tank(a, 1, false);
    // A land drain of 20 m in a trench of the same section.
    const auto b = trench({0, 20}, "b");
    model().profiles[b].networktype = 'm';
    for (const auto p : {a, b})
        for (wezel& n : model().profiles[p].nodes) n.ter = value_pair(102);
    pro_stat();
    const project_statistics& st = model().project.statistics;
    // The trench, a metre of it: excavation 2.1 x 1 = 2.1, bedding 0.1 x 1
    // = 0.1, the sidefill zone with its pipe 0.5 x 1 = 0.5: 1.5 of soil.
    // The tank (Hdep 102 - 100 + 1.2 = 3.2): excavation 3.3 x 1.6 x 2.4 =
    // 12.672, bedding 0.1 x 1.6 x 2.4 = 0.384, sidefill 2.1 x 1.6 x 2.4 -
    // 4.32 = 3.744 round its body 2.0 x 1.2 x 1.8 = 4.32: 12.672 - 0.384 -
    // 3.744 - 4.32 = 4.224.
    // a: 10 x 1.5 + 4.224 = 19.224; b: 20 x 1.5 = 30; together 49.224.
    EXPECT_NEAR(st.volume_backfill, 49.224, eps);
    // Only a's 10 m before the tank: not the 2.3 m through it, not b.
    EXPECT_NEAR(st.leak_test_length, 10, eps);
    EXPECT_NEAR(st.length, 32.3, eps);
}

// The leak test, network by network: a 12 m pipe in a trench of each of
// the seven kinds. The water main, the gas main and the district heating
// carry pressure, the sewer sewage, and the network of the kind "other"
// may carry either: 5 x 12 = 60 m tested; the storm drain and the land
// drain none.
TEST_F(Volumes, OnlyThePipesThatCarryPressureOrSewageAreLeakTested) {
    for (const char network : std::string("wkdgcmi")) {
        const auto p = trench({0, 12}, std::string(1, network));
        model().profiles[p].networktype = network;
        for (wezel& n : model().profiles[p].nodes) n.ter = value_pair(102);
    }
    pro_stat();
    EXPECT_NEAR(model().project.statistics.leak_test_length, 60, eps);
    EXPECT_NEAR(model().project.statistics.length, 7 * 12, eps);
    // A storm-water project alone has no leak test.
    model().profiles.clear();
    const auto storm = trench({0, 25, 40}, "k");
    model().profiles[storm].networktype = 'k';
    pro_stat();
    EXPECT_EQ(model().project.statistics.leak_test_length, 0);
}

// A manhole's body takes room that no soil goes back into, as far down as
// it stands below the ground, less the pipes' stretches inside it (already
// counted with the pipes); a sump two profiles share counts its body once.
TEST_F(Volumes, TheManholesBodiesBelowTheGroundAreNoBackfill) {
    {
        SCOPED_TRACE("a chamber at the end");
        const auto p = trench({0, 10});
        node(p, 1).obiekt = "rewizyjna";
        node(p, 1).kom = "@1.0/98.5";
        pro_stat();
        // The body: 1.0 inside and two walls of 0.05, 1.1 across, from the
        // terrain 102 down to its bottom 98.5: pi / 4 x 1.1² x 3.5 =
        // 0.950332 x 3.5 = 3.326161; the pipe DN 200 reaches 0.55 into it:
        // pi x 0.1² x 0.55 = 0.017279; with the pipe's 10 x pi x 0.1² =
        // 0.314159: 0.314159 + 3.326161 - 0.017279 = 3.623042.
        EXPECT_NEAR(total(p, vs_volume_filled), 3.623042, eps);
        // The trench 10 x 2.1 x 1 = 21 and the pit outside it 3.877798
        // (Dx 1.5 cut by the trench 1.0 wide, 3.6 deep, as above); the
        // bedding 1 + 0.107717; the sidefill 10 x (0.5 - pi x 0.1²) =
        // 4.685841 and the ring round the chamber 2.194797: 24.877798 -
        // 1.107717 - 6.880638 - 3.623042 = 13.266401.
        EXPECT_NEAR(model().project.statistics.volume_backfill, 13.266401, eps);
    }
    {
        SCOPED_TRACE("a shared sump");
        model().profiles.clear();
        clear_sumps();
        const auto a = trench({0, 10}, "a");
        const auto b = trench({0, 10}, "b");
        shared_sump(a, b);
        // The nodes the sump serves, as the statistics' pass lists them.
        model().project.sumps.update_results(0, [&](mat_studzienka& r) {
            r.inlet_nodes = join_links({link_text(a, 1), link_text(b, 0)});
        });
        objetosc(a);
        objetosc(b);
        // 1.0 + 2 x 0.1 = 1.2 across, 2.2 high, the terrain 102 its top:
        // pi / 4 x 1.2² x 2.2 = 2.488141, counted by a alone; each
        // profile's pipe reaches 0.6 into it: pi x 0.1² x 0.6 = 0.018850,
        // both taken off where the body is counted. a: 0.314159 + 2.488141
        // - 2 x 0.018850 = 2.764601; b: its pipe alone, 0.314159; together
        // 3.078760, as when each took off its own.
        EXPECT_NEAR(total(a, vs_volume_filled), 2.764601, eps);
        EXPECT_NEAR(total(b, vs_volume_filled), 0.314159, eps);
        EXPECT_NEAR(total(a, vs_volume_filled) + total(b, vs_volume_filled), 3.078760, eps);
    }
}

// A main "a" passing through the sump S1 (A1 -10 m- S1 -10 m- A3, DN 200)
// and a branch "b" ending there (B1 -10 m- S1), its node bearing the sump
// or, as a user types a branch, only its name. The sump 1.0 m across with
// walls of 0.1 m (Db = 1.2), its bottom at the pipes' 100.00 under the
// ground at 102.00 (Hs = 2.00), counted by a, the first profile. What fills
// the trench besides the soil: each pipe, pi / 4 x d² a metre, and the
// body below the ground, pi / 4 x 1.2² x 2.00 = 2.261947, less the part of
// every pipe reaching into it, pi / 4 x d² x min(0.6, 10) (its trench
// counted it already), the branch's too:
//   a's pipes 20 x pi x 0.1² = 0.628319 and their parts 2 x pi x 0.1² x 0.6
//     = 0.037699;
//   the branch DN 200: pipe 10 x pi x 0.1² = 0.314159, part pi x 0.1² x 0.6
//     = 0.018850; a 0.628319 + 2.261947 - 0.037699 - 0.018850 = 2.833717;
//   the branch DN 300: pipe 10 x pi x 0.15² = 0.706858, part pi x 0.15² x
//     0.6 = 0.042412; a 0.628319 + 2.261947 - 0.037699 - 0.042412 = 2.810155.
// The branch's node without the sump took nothing of its pipe off, so the
// backfill was short of it.
TEST_F(Volumes, ABranchEndingAtASharedSumpTakesItsPipeOutOfTheBody) {
    const struct {
        const char* what;
        const char* branch_object;
        double branch_fi;
        double a_filled, b_filled;
    } cases[] = {
        {"the branch names the sump", "", 200, 2.833717, 0.314159},
        {"the branch's node bears the sump", "sump", 200, 2.833717, 0.314159},
        {"a branch of another diameter names the sump", "", 300, 2.810155, 0.706858},
        {"a branch of another diameter bears the sump", "sump", 300, 2.810155, 0.706858},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles.clear();
        clear_sumps();
        const auto a = trench({0, 10, 20}, "a");
        const auto b = trench({0, 10}, "b");
        for (const auto& [q, i, name] : {std::tuple{a, 0u, "A1"}, std::tuple{a, 1u, "S1"}, std::tuple{a, 2u, "A3"},
                                         std::tuple{b, 0u, "B1"}, std::tuple{b, 1u, "S1"}}) {
            wezel& w = node(q, i);
            w.wez = name;
            w.terp_used = w.ter_used;
            if (q == b) w.fi = value_pair(c.branch_fi);
        }
        node(a, 1).obiekt = "sump";
        node(b, 1).obiekt = c.branch_object;
        mat_studzienka s;
        s.adds.node_name = "S1";
        s.diameter = 1000;
        s.thickness = 1000;  // 0.1 m
        add_sump(s);
        pro_stat();
        EXPECT_NEAR(total(a, vs_volume_filled), c.a_filled, eps);
        EXPECT_NEAR(total(b, vs_volume_filled), c.b_filled, eps);
    }
}

// Over the stretch a casing pipe covers the trench is dug for the casing:
// 0.4 m across about the DN 200 pipe, its bottom (0.4 - 0.2) / 2 = 0.1
// under the pipe's. The 10 m trench, 1.0 wide, the pipe 2.0 deep, bedding
// 0.1, sidefill 0.3 over the crown:
//   uncased, a metre: excavation 2.1, sidefill (0.2 + 0.3) - pi x 0.1² =
//     0.468584, the pipe pi x 0.1² = 0.031416, walls 2 x 2.1 = 4.2, area
//     taken 0.2;
//   cased, a metre: excavation 2.2, sidefill (0.4 + 0.3) - pi x 0.2² =
//     0.574336, the casing pi x 0.2² = 0.125664, walls 4.4, area taken 0.4;
//   the bedding 0.1 either way.
// 4 m cased: 6 x 2.1 + 4 x 2.2 = 21.4; sidefill 6 x 0.468584 + 4 x
// 0.574336 = 5.108849; filled 6 x 0.031416 + 4 x 0.125664 = 0.691150;
// walls 6 x 4.2 + 4 x 4.4 = 42.8; area taken 1.2 + 1.6 = 2.8. The whole
// 10 m cased (a casing reaching beyond both nodes): 22.0, 5.743363,
// 1.256637, 44.0, 4.0. A casing bound to no node: the plain trench.
TEST_F(Volumes, TheTrenchIsDugForACasingPipeWhereItLies) {
    const struct {
        const char* what;
        uint16_t node;  // 0: bound to none
        double distance, length;
        double excavation, sidefill, filled, walls, taken;
    } cases[] = {
        {"4 m", 1, 2, 4, 21.4, 5.108849, 0.691150, 42.8, 2.8},
        {"4 m laid back", 1, 6, -4, 21.4, 5.108849, 0.691150, 42.8, 2.8},
        {"beyond both nodes", 1, -1, 13, 22.0, 5.743363, 1.256637, 44.0, 4.0},
        {"bound to no node", 0, 2, 4, 21.0, 4.685841, 0.314159, 42.0, 2.0},
    };
    for (const auto& c : cases) {
        model().profiles.clear();
        const auto p = trench({0, 10});
        oslonowa casing;
        casing.node_id = c.node == 0 ? 0 : node(p, 0).id;
        casing.chainage = 0;
        casing.distance = c.distance;
        casing.length = c.length;
        casing.diameter = 400;
        model().profiles[p].casings.push_back(casing);
        objetosc(p);
        EXPECT_NEAR(total(p, vs_volume_excavation), c.excavation, eps) << c.what;
        EXPECT_NEAR(total(p, vs_volume_trench), c.excavation, eps) << c.what;
        EXPECT_NEAR(total(p, vs_volume_sidefill), c.sidefill, eps) << c.what;
        EXPECT_NEAR(total(p, vs_volume_filled), c.filled, eps) << c.what;
        EXPECT_NEAR(total(p, vs_walls_area), c.walls, eps) << c.what;
        EXPECT_NEAR(total(p, vs_infrastructure_area), c.taken, eps) << c.what;
        EXPECT_NEAR(total(p, vs_volume_bedding), 1.0, eps) << c.what;
        EXPECT_NEAR(total(p, vs_turf_area), 10.0, eps) << c.what;
    }
}

TEST_F(Volumes, SingleNodeGivesZeros) {
    const auto p = trench({0});
    node(p, 0).obiekt = "rewizyjna";
    objetosc(p);
    for (double v : model().profiles[p].volume_totals) EXPECT_EQ(v, 0);
    for (double v : node(p, 0).volumes) EXPECT_EQ(v, 0);
}

TEST(VolumesAngle, TheArcBesideTheTrenchIsClamped) {
    // cos 60 degrees = 0.5; a trench as wide as the circle leaves no arc.
    EXPECT_NEAR(arc_beside_trench(1, 0.5), 60, 1e-9);
    EXPECT_NEAR(arc_beside_trench(1, 2), 0, 1e-9);
    EXPECT_NEAR(arc_beside_trench(1, -2), 180, 1e-9);
}

}  // namespace volumes_test
