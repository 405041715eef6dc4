// The network scheme sheet: where each profile is placed and joined, the
// walk's points and directions, the segments with their breaks, the node
// circles and dots, the pipe colours, the values the walk stores on nodes
// and profiles, the node labels and the title block, read back from the
// written groups. Unit "m" and factor 1 unless a test says otherwise, so
// a metre of the route is one drawing unit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/dxf_sections.h"
#include "drawing/sheet_entities.h"
#include "files/title_block.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/objects.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"
#include "widgets/comctrls95.h"

namespace scheme_test {

using sheet_test::entity;
using sheet_test::entities_of;
using sheet_test::of;

// Element k draws on layer "E<k>" in colour 20 + k; the scheme's text
// style "t_sch" is 0.15 high with an offset of 0.18 and a width of 70 %.
class Scheme : public sheet_test::SheetTest {
protected:
    Scheme() {
        Form1->tb_PreviewProfile->SetDown(false);
        Form1->tb_PreviewCrossSection->SetDown(false);
        Form1->tb_PreviewSump->SetDown(false);
        Form1->tb_PreviewScheme->SetDown(true);
        writer.choose();
        for (TToolButton* b : {Form1->tb_HideCrossing, Form1->tb_HideProtectingPipes, Form1->tb_HideCrossSections,
                               Form1->tb_HideBoundaryDesc})
            b->SetDown(true);
        Form1->tb_bezmetryki->SetDown(true);
        Form1->cb_NodeDescription->SetText("");
        Form1->cb_NodeWithSumpDescription->SetText("");
        Form1->cb_SectionDescription->SetText("");
        topcje->cb_MarkFlowDirect->SetChecked(false);
        topcje->cb_MarkFlowDirectOnEverySectionOnScheme->SetChecked(true);
        topcje->cb_ProfilesNamesOnScheme->SetChecked(false);
        topcje->rg_PipeLineColor->SetItemIndex(0);
        drawing().unit_factor = 1000;
        drawing().units_per_metre = 1;
        drawing().x_factor = 1;
        drawing().profile_gap = 15;
        settings().trim_length = 20;
        model().project.main_profile = -1;
        model().project.pipe_series.clear();
        model().column_decimals[static_cast<std::size_t>(column_kind::dno)] = 2;
        model().current_profile = 0;
    }

    // A profile of network `letter` whose nodes bear the names, `lengths`
    // metres apart, pipe ordinates 97 on both sides, drawn at factor `f`.
    uint16_t route(const std::string& name, char letter, const std::vector<std::string>& names,
                   const std::vector<double>& lengths, double f = 1) {
        odcinek p;
        p.nazwa = name;
        p.idp = static_cast<uint16_t>(model().profiles.size() + 1);
        p.rysuj = true;
        p.networktype = letter;
        p.drawing_block = f;
        p.pl2r_wart = true;
        double chainage = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), chainage);
            w.wez = names[i];
            w.dno = value_pair(97);
            if (i < lengths.size()) {
                w.dlug = lengths[i];
                chainage += lengths[i];
            }
            p.nodes.push_back(w);
        }
        p.length = chainage;
        model().profiles.push_back(p);
        return static_cast<uint16_t>(model().profiles.size() - 1);
    }

    odcinek& profile_at(uint16_t p) { return model().profiles[p]; }
    wezel& node(uint16_t p, int n) { return model().profiles[p].nodes[static_cast<std::size_t>(n)]; }
    point3 scheme_point(uint16_t p, int n) { return {node(p, n).drawn->scheme_x, node(p, n).drawn->scheme_y, 0}; }

    // The scheme drawn with a state of its own, as every drawing has.
    std::vector<entity> draw() {
        writer.scheme = scheme_sheet_state{};
        writer.draw_scheme();
        return entities_of(writer);
    }
};

// The entities written between the ENTITIES header and ENDSEC.
std::vector<entity> drawn(const std::vector<entity>& all) {
    std::vector<entity> r;
    for (const entity& e : all)
        if (e.type != "SECTION" && e.type != "ENDSEC") r.push_back(e);
    return r;
}

#define EXPECT_POINT(p, ex, ey)         \
    do {                                \
        EXPECT_NEAR((p).x, (ex), 1e-8); \
        EXPECT_NEAR((p).y, (ey), 1e-8); \
    } while (false)

// ---------------------------------------------------------------------------
// Placement

// The first profile starts at the start point; every other unjoined one
// 1.5 (15 mm of gap) right of the largest x reached, in array order.
TEST_F(Scheme, FirstProfileIsTheMainOneElseTheOneWithMostNodesAndTheOthersFollowToTheRight) {
    struct row {
        int main;                   // main_profile
        bool main_drawn;            // the main profile's rysuj
        std::vector<double> start;  // node 0's x of A, B, C
    };
    // A: 2 nodes 10 m; B and C: 3 nodes 10 + 10 m.
    const row rows[] = {
        {-1, true, {21.5, 0, 33}},  // B: most nodes, first of the tie
        {2, true, {21.5, 33, 0}},   // C: the main one
        {0, true, {0, 11.5, 33}},   // A: the main one, though it has fewer nodes
        {2, false, {21.5, 0, 0}},   // the main one is left out: B; C is not drawn
    };
    for (const row& r : rows) {
        model().profiles.clear();
        const uint16_t a = route("A", 'w', {"", ""}, {10});
        const uint16_t b = route("B", 'w', {"", "", ""}, {10, 10});
        const uint16_t c = route("C", 'w', {"", "", ""}, {10, 10});
        model().project.main_profile = static_cast<int16_t>(r.main);
        profile_at(c).rysuj = r.main_drawn;
        for (wezel& w : profile_at(c).nodes) w.drawn->scheme_x = 0;
        writer.out().clear();
        draw();
        const std::string which = "main " + std::to_string(r.main);
        EXPECT_NEAR(node(a, 0).drawn->scheme_x, r.start[0], 1e-9) << which;
        EXPECT_NEAR(node(b, 0).drawn->scheme_x, r.start[1], 1e-9) << which;
        EXPECT_NEAR(node(c, 0).drawn->scheme_x, r.start[2], 1e-9) << which;
        for (uint16_t p : {a, b, c}) EXPECT_TRUE(profile_at(p).on_scheme) << which;
    }
}

TEST_F(Scheme, AProfileStartsAtItsCoordinatesOrItsStartPointAndAngle) {
    // Node 0's plan point differs from node 1's: it starts there, times f.
    const uint16_t a = route("A", 'w', {"", ""}, {10}, 2);
    node(a, 0).wsplx = 3;
    node(a, 0).wsply = 4;
    node(a, 1).wsplx = 3;
    node(a, 1).wsply = 14;
    profile_at(a).startAngle = 90;
    // No plan points (both cells empty, 0): the start point (tenths of a
    // metre) to the right of what is drawn.
    const uint16_t b = route("B", 'w', {"", ""}, {10});
    profile_at(b).startX = 20;
    profile_at(b).startY = -30;
    profile_at(b).startAngle = 45;
    draw();
    EXPECT_POINT(scheme_point(a, 0), 6, 8);
    // Direction 90: x rounded to 8 decimals stays, y goes up 10 f.
    EXPECT_POINT(scheme_point(a, 1), 6, 28);
    EXPECT_EQ(node(a, 1).drawn->scheme_x, 6.0);
    // maxX is 6; B at 1.5 + 6 + 2 = 9.5, -3.
    EXPECT_POINT(scheme_point(b, 0), 9.5, -3);
    EXPECT_NEAR(node(b, 1).drawn->scheme_x, 9.5 + 10 * std::cos(M_PI / 4), 1e-8);
    EXPECT_NEAR(node(b, 1).drawn->scheme_y, -3 + 10 * std::sin(M_PI / 4), 1e-9);
    EXPECT_EQ(node(b, 0).drawn->scheme_direction, 45);
}

// Where nodes have coordinates the scheme puts them there (times f), the
// trim length aside: a main SD5 (1000, 500), SD6 (1240, 500), SD7 (1480,
// 500), 240 m apart, and a branch from SD6 going north to B1 (1240, 530)
// and B2 (1240, 560); the branch's own SD6 has no coordinates and stands at
// the main's. Nothing is shortened, so no break tick is drawn.
TEST_F(Scheme, NodesWithCoordinatesStandAtThemAndABranchHangsOffItsNode) {
    struct place {
        int profile, node;
        double x, y;
    };
    const place places[] = {{0, 0, 1000, 500}, {0, 1, 1240, 500}, {0, 2, 1480, 500},
                            {1, 0, 1240, 500}, {1, 1, 1240, 530}, {1, 2, 1240, 560}};
    for (const double f : {1.0, 2.0}) {
        model().profiles.clear();
        const uint16_t main = route("SD", 'd', {"SD5", "SD6", "SD7"}, {240, 240}, f);
        const uint16_t branch = route("B", 'd', {"SD6", "B1", "B2"}, {30, 30}, f);
        for (const place& at : places) {
            if (at.profile == 1 && at.node == 0) continue;  // the branch's SD6: none
            node(at.profile == 0 ? main : branch, at.node).wsplx = at.x;
            node(at.profile == 0 ? main : branch, at.node).wsply = at.y;
        }
        const std::vector<entity> all = draw();
        for (const place& at : places) {
            const point3 drawn = scheme_point(static_cast<uint16_t>(at.profile), at.node);
            const std::string which =
                "f " + std::to_string(f) + " " + node(static_cast<uint16_t>(at.profile), at.node).wez;
            EXPECT_NEAR(drawn.x, at.x * f, 1e-8) << which;
            EXPECT_NEAR(drawn.y, at.y * f, 1e-8) << which;
        }
        EXPECT_TRUE(of(all, "LINE", "E7").empty()) << "f " << f;
        EXPECT_FALSE(model().scheme_off_scale) << "f " << f;
        // The branch's SD6 is the main's: labelled there.
        EXPECT_EQ(node(branch, 0).drawn->scheme_block[scheme_labelled], 0) << "f " << f;
    }
}

// Without a trim length (a fresh configuration's) a long segment is drawn
// whole; with one it is drawn shortened, with its ticks, its length along
// it where the description does not give it ("L=35.00 m", the length
// column's two decimals), and the scheme keeps no scale: the title block's
// scale reads "bez skali".
TEST_F(Scheme, OnlyATrimLengthShortensASegmentAndThenItsLengthIsWritten) {
    struct row {
        double trim;
        std::vector<std::string> pipe;
        bool ticks;
        bool length_written;
        std::string scale;
    };
    const row rows[] = {
        {0, {"(0, 0)-(35, 0)"}, false, false, "100"},
        {20, {"(0, 0)-(9.8, 0)", "(10.2, 0)-(20, 0)"}, true, true, "bez skali"},
        {40, {"(0, 0)-(35, 0)"}, false, false, "100"},
    };
    model().column_decimals[static_cast<std::size_t>(column_kind::dlug)] = 2;
    topcje->sag_DrawingProperties->SetCell(3, 1, "100");
    for (const row& r : rows) {
        model().profiles.clear();
        route("A", 'w', {"", ""}, {35});
        settings().trim_length = r.trim;
        writer.out().clear();
        const std::vector<entity> all = draw();
        EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E1")), r.pipe) << r.trim;
        EXPECT_EQ(!of(all, "LINE", "E7").empty(), r.ticks) << r.trim;
        bool written = false;
        for (const entity& t : all)
            if (t.type == "TEXT" && t.value(1) == "L=35" + std::string(1, decimal_separator) + "00 m") written = true;
        EXPECT_EQ(written, r.length_written) << r.trim;
        EXPECT_EQ(tskojarzone->wypelnij_linie("@_skala_x", "txt", 0, 0, 0, 0), r.scale) << r.trim;
    }
}

// A segment that follows an arc in plan is drawn along its arc, as long as
// the table's length, and the scheme keeps its scale. K4 (0, 0) and K5
// (50, 0) with a bulge of 0.2: the arc's radius is 50 (1 + 0.04) / 0.8 =
// 65 and its chord 50, so its centre stands sqrt(65² - 25²) = 60 off the
// chord's middle, on the left of a walk that turns left: (25, 60). Its
// ends stand 25 and 60 from the centre, at 180 + atan(60 / 25) = 247.38
// and 360 - 67.38 = 292.62 degrees (-112.62 and -67.38); its middle 65 -
// 60 = 5 off the chord, at (25, -5). Its length, 65 x the angle 45.24
// degrees, is 51.32 m, which the table holds.
TEST_F(Scheme, ASegmentAlongAnArcIsDrawnAlongItsArc) {
    model().column_decimals[static_cast<std::size_t>(column_kind::dlug)] = 2;
    topcje->sag_DrawingProperties->SetCell(3, 1, "100");
    settings().trim_length = 0;
    const double length = 65 * 2 * std::asin(25.0 / 65);  // the angle from the half chord and the radius
    // The bulge is kept as the project file's single precision holds it.
    for (const bool typed : {true, false}) {
        model().profiles.clear();
        const uint16_t p = route("K", 'k', {"K4", "K5"}, {length});
        node(p, 0).bulge = 0.2f;
        if (typed) {
            node(p, 1).wsplx = 50;
            node(p, 0).wsply = node(p, 1).wsply = 1e-9;  // a plan point: not 0, 0
            node(p, 0).wsplx = 1e-9;
        }
        profile_at(p).startAngle = 0;
        writer.out().clear();
        const std::vector<entity> all = draw();
        const std::string which = typed ? "coordinates" : "walked";
        // The next node at the chord's end, whether typed or walked.
        EXPECT_NEAR(scheme_point(p, 1).x, 50, 1e-5) << which;
        EXPECT_NEAR(scheme_point(p, 1).y, 0, 1e-5) << which;
        EXPECT_TRUE(of(all, "LINE", "E1").empty()) << which << ": no chord";
        const std::vector<entity> arcs = of(all, "ARC", "E1");
        ASSERT_EQ(arcs.size(), 1u) << which;
        EXPECT_NEAR(arcs[0].number(10), 25, 1e-5) << which;
        EXPECT_NEAR(arcs[0].number(20), 60, 1e-5) << which;
        EXPECT_NEAR(arcs[0].number(40), 65, 1e-5) << which;
        EXPECT_NEAR(std::fmod(arcs[0].number(50) + 360, 360), 247.3801, 1e-4) << which;
        EXPECT_NEAR(std::fmod(arcs[0].number(51) + 360, 360), 292.6199, 1e-4) << which;
        EXPECT_FALSE(model().scheme_off_scale) << which;
        EXPECT_EQ(tskojarzone->wypelnij_linie("@_skala_x", "txt", 0, 0, 0, 0), "100") << which;
        // The sheet reaches down to the arc's middle, 5 under the chord.
        EXPECT_NEAR(writer.scheme.extents.min_y, -5, 1e-5) << which;
    }
}

// A: S1 (0, 0), S2 (10, 0), S3 (20, 0), direction 0; B's start angle 90.
class Joints : public Scheme {
protected:
    Joints() {
        a = route("A", 'w', {"S1", "S2", "S3"}, {10, 10});
        profile_at(a).startAngle = 0;
    }
    uint16_t a = 0;
};

TEST_F(Joints, AProfileWhoseFirstNodeNamesAPlacedNodeStartsThereTurnedByItsStartAngle) {
    const uint16_t b = route("B", 'w', {"S2", "B2"}, {5});
    profile_at(b).startAngle = 90;
    draw();
    EXPECT_POINT(scheme_point(b, 0), 10, 0);
    EXPECT_POINT(scheme_point(b, 1), 10, 5);
    EXPECT_EQ(node(b, 0).drawn->scheme_direction, 90);
    EXPECT_EQ(profile_at(b).scheme_mark, 1);
    EXPECT_EQ(profile_at(b).scheme_text,
              "S2\xA4"
              "B2\xA4");
}

// Joined by its last node, B is walked from its last node backwards; the
// step after its node 0 is T long; its arrow still points the way its flow
// runs (first to last node: towards the joint).
TEST_F(Joints, AProfileJoinedByItsLastNodeIsWalkedBackwardsWithItsArrowAlongItsFlow) {
    const uint16_t b = route("B", 'w', {"B1", "S2"}, {5});
    profile_at(b).startAngle = 90;
    topcje->cb_MarkFlowDirect->SetChecked(true);
    topcje->cb_MarkFlowDirectOnEverySectionOnScheme->SetChecked(false);
    const std::vector<entity> all = draw();
    EXPECT_EQ(profile_at(b).scheme_mark, -1);
    EXPECT_POINT(scheme_point(b, 1), 10, 0);
    EXPECT_POINT(scheme_point(b, 0), 10, 5);
    EXPECT_EQ(profile_at(b).scheme_text,
              "S2\xA4"
              "B1\xA4");
    EXPECT_NEAR(writer.scheme.extents.max_x, 20, 1e-9);
    EXPECT_NEAR(writer.scheme.extents.min_y, 0, 1e-9);

    // B's only arrow: from the joint up, P1 = (9.9, 0.1), P2 = (9.9, 0.4);
    // the head at P1, where the shaft and both strokes meet.
    auto touches = [&](double x, double y) {
        int n = 0;
        for (const entity& l : of(all, "LINE", "E7"))
            if ((std::fabs(l.x(10) - x) < 1e-9 && std::fabs(l.y(10) - y) < 1e-9) ||
                (std::fabs(l.x(11) - x) < 1e-9 && std::fabs(l.y(11) - y) < 1e-9))
                ++n;
        return n;
    };
    EXPECT_EQ(touches(9.9, 0.1), 3);
    EXPECT_EQ(touches(9.9, 0.4), 1);
    // A's own arrow, on its first segment only: head at (0.4, 0.1).
    EXPECT_EQ(touches(0.4, 0.1), 3);
    EXPECT_EQ(touches(10.4, 0.1), 0);
}

// Three water profiles share J3 and J5, none with coordinates: A J1 - J3 -
// J5 (40 m, 30 m, east from the origin), B J3 - J7 - J5 (5 m, 15 m), C J5
// - J8 (10 m, start angle 90). J5 is one point: B ends at A's J5 (70, 0)
// and its J7 stands on the line J3 - J5 at 5 / (5 + 15) of it, 40 + 0.25
// x 30 = 47.5; C starts at J5 and turns 90 to (70, 10). J5 is labelled
// once, with the ordinates of the three profiles that meet there.
TEST_F(Scheme, ANodeProfilesShareIsOnePointWhereTheyMeet) {
    settings().trim_length = 0;
    const uint16_t a = route("A", 'w', {"J1", "J3", "J5"}, {40, 30});
    const uint16_t b = route("B", 'w', {"J3", "J7", "J5"}, {5, 15});
    const uint16_t c = route("C", 'w', {"J5", "J8"}, {10});
    profile_at(b).startAngle = 90;
    profile_at(c).startAngle = 90;
    draw();
    EXPECT_POINT(scheme_point(a, 2), 70, 0);
    EXPECT_POINT(scheme_point(b, 0), 40, 0);
    EXPECT_POINT(scheme_point(b, 1), 47.5, 0);
    EXPECT_POINT(scheme_point(b, 2), 70, 0);
    EXPECT_POINT(scheme_point(c, 0), 70, 0);
    EXPECT_POINT(scheme_point(c, 1), 70, 10);
    EXPECT_EQ(node(a, 2).drawn->scheme_block[scheme_labelled], 1);
    EXPECT_EQ(node(b, 2).drawn->scheme_block[scheme_labelled], 0);
    EXPECT_EQ(node(c, 0).drawn->scheme_block[scheme_labelled], 0);
    const std::string o = "97" + std::string(1, decimal_separator) + "00";
    EXPECT_EQ(node(a, 2).drawn->scheme_label, o + "_" + o + "_" + o);
    // B's J5 is no new point: drawn 20 m of typed length as 22.5, the
    // scheme keeps no scale.
    EXPECT_TRUE(model().scheme_off_scale);
}

TEST_F(Joints, OnlyAWholeEntryOfTheSameNetworkWrittenAlikeGivesAJoint) {
    struct row {
        std::vector<std::string> placed;  // A's names
        std::string name;                 // B's first node
        char letter;                      // B's network
        double x, y;                      // where B starts
    };
    // Unjoined, B starts at 1.5 + 20 = 21.5 on the x axis.
    const row rows[] = {
        {{"S1", "S2", "S3"}, "S2", 'w', 10, 0},
        {{"S1", "S2", "S3"}, "S2", 'k', 21.5, 0},   // another network
        {{"S1", "XS2", "S3"}, "S2", 'w', 21.5, 0},  // only inside a longer entry
        {{"S1", "s2", "S3"}, "S2", 'w', 21.5, 0},   // written otherwise: no containment
        {{"", "", ""}, "", 'w', 21.5, 0},           // no names
        // "S2" stands in "XS2"; the whole entry in any case is A's node 2.
        {{"S1", "XS2", "s2"}, "S2", 'w', 20, 0},
    };
    for (const row& r : rows) {
        for (std::size_t i = 0; i < 3; ++i) node(a, static_cast<int>(i)).wez = r.placed[i];
        model().profiles.resize(1);
        const uint16_t b = route("B", r.letter, {r.name, "B2"}, {5});
        writer.out().clear();
        draw();
        EXPECT_POINT(scheme_point(b, 0), r.x, r.y);
        // Joined at A's middle node (x 10), where A runs on, B (without a
        // start angle or plan coordinates of its own) turns 90 degrees off
        // it; at A's last node, or unjoined, it keeps 0.
        EXPECT_EQ(node(b, 0).drawn->scheme_direction, r.x == 10 ? 90 : 0);
    }
}

// Two placed profiles hold the name: the longer name list wins, the first
// in array order on a tie. A is the main profile (3 nodes); B joins A at
// S2 going up; C's first node "S1" stands in both A and B.
TEST_F(Joints, TheLongestNameListWinsAndTheFirstOnATie) {
    model().project.main_profile = 0;
    for (const bool longer : {true, false}) {
        model().profiles.resize(1);
        const uint16_t b = longer ? route("B", 'w', {"S2", "S1", "B3", "B4"}, {5, 5, 5})
                                  : route("B", 'w', {"S2", "S1", "B3"}, {5, 5});
        profile_at(b).startAngle = 90;
        const uint16_t c = route("C", 'w', {"S1", "C2"}, {5});
        writer.out().clear();
        draw();
        // C joins where its profile runs on (B's second node, A's first),
        // so it turns 90 degrees off that profile's direction there. B's
        // S1 is A's S1, one node at (0, 0): B runs to it from S2 (10, 0)
        // westward (180), so off B C turns to 270; off A (0) to 90.
        if (longer) {
            EXPECT_POINT(scheme_point(c, 0), 0, 0);
            EXPECT_EQ(node(c, 0).drawn->scheme_direction, 270);
        } else {
            EXPECT_POINT(scheme_point(c, 0), 0, 0);
            EXPECT_EQ(node(c, 0).drawn->scheme_direction, 90);
        }
    }
}

// "No stale joints": the names an earlier drawing left on a profile now of
// length 0 offer nothing.
TEST_F(Joints, NamesLeftByAnEarlierDrawingOfferNoJoint) {
    profile_at(a).nodes.resize(1);
    profile_at(a).length = 0;
    profile_at(a).scheme_text =
        "S1\xA4"
        "S2\xA4"
        "S3\xA4";
    profile_at(a).on_scheme = true;
    const uint16_t d = route("D", 'w', {"D1", "D2", "D3"}, {10, 10});
    const uint16_t b = route("B", 'w', {"S2", "B2"}, {5});
    profile_at(b).startX = 10;
    draw();
    // D is drawn first; B to its right, at 1.5 + 20 + 1.
    EXPECT_POINT(scheme_point(d, 0), 0, 0);
    EXPECT_POINT(scheme_point(b, 0), 22.5, 0);
    EXPECT_EQ(profile_at(a).scheme_text, "");
}

// Nothing placed: the title block stands from the origin's extents, never
// from +-1e10.
TEST_F(Scheme, WithNothingPlacedTheTitleBlockStandsFromZero) {
    const uint16_t a = route("A", 'w', {"", ""}, {10});
    profile_at(a).rysuj = false;
    profile_at(a).startX = 10;
    profile_at(a).startY = 20;
    Form1->tb_bezmetryki->SetDown(false);
    Form1->make_text_box(1, 40, 50, 250, 75)->Lines().Add("Rysunek");
    const std::vector<entity> got = drawn(draw());
    EXPECT_FALSE(writer.scheme.extents.any);
    // The same title block written at (0 - W / 25 - 1, 0 - 1 - 2).
    const double width = last_busy("max_r") - last_busy("min_l");
    written::test_painter expected{"other.dxf"};
    expected.write_title_block({-width / 25 - 1, -1 - 2, 0});
    const std::vector<entity> want = entities_of(expected);
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].groups.size(), want[i].groups.size()) << i;
        for (std::size_t k = 0; k < got[i].groups.size(); ++k)
            EXPECT_EQ(got[i].groups[k].value, want[i].groups[k].value) << i << " " << k;
    }
}

// The title block is placed from the figure's extents and the current
// profile's start; the current profile then follows the selected tab.
TEST_F(Scheme, TheTitleBlockStandsBelowTheFigureAndTheCurrentProfileFollowsTheTab) {
    const uint16_t a = route("A", 'w', {"", "", ""}, {10, 10});
    profile_at(a).startAngle = -90;
    profile_at(a).startX = 30;
    Form1->tb_bezmetryki->SetDown(false);
    Form1->make_text_box(1, 40, 50, 250, 75)->Lines().Add("Rysunek");
    const std::vector<entity> got = drawn(draw());
    // maxX 3 (the start), minY -20.
    const double width = last_busy("max_r") - last_busy("min_l");
    written::test_painter expected{"other.dxf"};
    expected.write_title_block({3 - width / 25 - 3, -20 - 1, 0});
    const std::vector<entity> want = entities_of(expected);
    ASSERT_FALSE(want.empty());
    ASSERT_GE(got.size(), want.size());
    const std::vector<entity> tail(got.end() - static_cast<std::ptrdiff_t>(want.size()), got.end());
    for (std::size_t i = 0; i < want.size(); ++i)
        for (std::size_t k = 0; k < want[i].groups.size() && k < tail[i].groups.size(); ++k)
            EXPECT_EQ(tail[i].groups[k].value, want[i].groups[k].value) << i << " " << k;

    // With the bar up no title block at all.
    writer.out().clear();
    Form1->tb_bezmetryki->SetDown(true);
    EXPECT_EQ(drawn(draw()).size(), got.size() - want.size());
}

// A node's label beyond the figure's right end (the walk runs to the left
// from N1, whose label stands right of it) stays inside the title block's
// right edge, a unit clear of it. N1 at (0, 0), N2 at (-10, 0); direction
// 180 turns N1's offset by 180 + 180: its label starts ob = 0.18 + 1.2 x
// 0.15 = 0.36 right of N1, and "N1" at 0.15 high and 70 % wide is at most
// 2 x 0.15 long, so the edge stands between 0.36 + 1 = 1.36 and 0.36 + 0.30
// + 1 = 1.66, where the figure alone would put it at 0.
TEST_F(Scheme, TheTitleBlockReachesAUnitPastALabelBeyondTheFigure) {
    const uint16_t a = route("A", 'k', {"N1", "N2"}, {10});
    profile_at(a).startAngle = 180;
    Form1->cb_NodeDescription->SetText("@_td_wezel");
    Form1->make_text_box(1, 40, 50, 250, 75)->Lines().Add("Rysunek");
    const std::size_t without = drawn(draw()).size();
    writer.out().clear();
    Form1->tb_bezmetryki->SetDown(false);
    const std::vector<entity> all = drawn(draw());
    ASSERT_GT(all.size(), without);
    double right = -1e9;
    for (std::size_t i = without; i < all.size(); ++i)
        if (all[i].type == "LINE") right = std::max({right, all[i].x(10), all[i].x(11)});
    double label = -1e9;
    for (const entity& t : of(all, "TEXT"))
        if (t.value(1) == "N1") label = t.x();
    EXPECT_NEAR(label, 0.36, 1e-9);
    EXPECT_GT(right, 1.36);
    EXPECT_LE(right, 1.66);
}

// ---------------------------------------------------------------------------
// The walk

TEST_F(Scheme, DeflectionsTurnTheWalkAndAStraightOrNearlyStraightDirectionAddsNoY) {
    const uint16_t a = route("A", 'w', {"", "", "", ""}, {10, 10, 10});
    node(a, 1).kat = 30;
    node(a, 2).kat = 400;
    draw();
    EXPECT_EQ(node(a, 0).drawn->scheme_direction, 0);
    EXPECT_EQ(node(a, 1).drawn->scheme_direction, -30);
    EXPECT_EQ(node(a, 2).drawn->scheme_direction, -430);  // not normalised
    EXPECT_EQ(node(a, 3).drawn->scheme_direction, -430);
    const double c30 = 10 * std::cos(M_PI / 6);
    EXPECT_POINT(scheme_point(a, 2), 10 + c30, -5);
    EXPECT_NEAR(node(a, 3).drawn->scheme_x, 10 + c30 + 10 * std::cos(-430 * M_PI / 180), 1e-8);
    EXPECT_NEAR(node(a, 3).drawn->scheme_y, -5 + 10 * std::sin(-430 * M_PI / 180), 1e-9);

    // 180 and 0.4 (0 when rounded) add nothing to y, not even a rounding
    // error; 0.6 does.
    for (const double angle : {180.0, 0.4, -180.0, 0.6}) {
        model().profiles.clear();
        const uint16_t b = route("B", 'w', {"", ""}, {10});
        profile_at(b).startAngle = angle;
        writer.out().clear();
        draw();
        if (angle == 0.6) EXPECT_NEAR(node(b, 1).drawn->scheme_y, 10 * std::sin(0.6 * M_PI / 180), 1e-12);
        else EXPECT_EQ(node(b, 1).drawn->scheme_y, 0.0) << angle;
        EXPECT_NEAR(node(b, 1).drawn->scheme_x, 10 * std::cos(angle * M_PI / 180), 1e-8) << angle;
    }
}

// The scheme is a plan at one scale both ways, the horizontal scale of its
// column of the settings: at 1:200 in metres (1 000 mm a unit) a metre is
// 1e5 / (200 x 1000) = 0.5 unit along x and along y alike, whatever its
// vertical scale (1:50 here, which would make 2 units a metre): a 10 m
// segment east, then, turned 90 degrees, 10 m south, ends at (5, -5). The
// title block's horizontal scale reads 1:200.
TEST_F(Scheme, ThePlanIsDrawnAtItsHorizontalScaleBothWays) {
    const int unit = topcje->cb_jedn->ItemIndex();
    topcje->cb_jedn->SetItemIndex(3);
    topcje->sag_DrawingProperties->SetCell(3, 1, "200");
    topcje->sag_DrawingProperties->SetCell(3, 2, "50");
    const uint16_t a = route("A", 'w', {"", "", ""}, {10, 10});
    node(a, 1).kat = 90;
    point3 low, high;
    prepare_sheet_state(sheet_kind::scheme, low, high);
    draw();
    EXPECT_POINT(scheme_point(a, 1), 5, 0);
    EXPECT_POINT(scheme_point(a, 2), 5, -5);
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_skala_x", "txt", 0, 0, 0, 0), "200");
    topcje->sag_DrawingProperties->SetCell(3, 1, "100");
    topcje->sag_DrawingProperties->SetCell(3, 2, "100");
    topcje->cb_jedn->SetItemIndex(unit);
}

// A 35 m segment is drawn T = 20 long with a gap of 0.4 f in its middle and
// ticks 0.28 f long at the gap; one of exactly 20 m is drawn whole.
TEST_F(Scheme, ASegmentLongerThanTheTrimLengthIsDrawnWithABreak) {
    struct row {
        double length;
        double f;
        std::vector<std::string> pipe;   // E1
        std::vector<std::string> ticks;  // E7 lines
    };
    const row rows[] = {
        {35, 1, {"(0, 0)-(9.8, 0)", "(10.2, 0)-(20, 0)"}, {"(9.8, -0.14)-(9.8, 0.14)", "(10.2, -0.14)-(10.2, 0.14)"}},
        {35,
         2,
         {"(0, 0)-(19.6, 0)", "(20.4, 0)-(40, 0)"},
         {"(19.6, -0.28)-(19.6, 0.28)", "(20.4, -0.28)-(20.4, 0.28)"}},
        {20, 1, {"(0, 0)-(20, 0)"}, {}},
        {12.5, 1, {"(0, 0)-(12.5, 0)"}, {}},
    };
    for (const row& r : rows) {
        model().profiles.clear();
        route("A", 'w', {"", ""}, {r.length}, r.f);
        writer.out().clear();
        const std::vector<entity> all = draw();
        EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E1")), r.pipe) << r.length << " f " << r.f;
        EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E7")), r.ticks) << r.length << " f " << r.f;
    }
}

// The break's pieces moved sideways (as the drainage trenches and the vent
// use it), and each half alone.
TEST_F(Scheme, SegmentLineMovesTheBreakSidewaysAndDrawsTheHalvesAsked) {
    const uint16_t a = route("A", 'w', {"", ""}, {35});
    drawing().drawn_profile = a;
    node(a, 0).drawn->scheme_shortened = true;  // as the walk leaves a 35 m segment at T = 20
    const point3 s1{0, 0, 0}, s2{20, 0, 0};
    writer.segment_line({1, 0.5, 0}, {19, 0.5, 0}, s1, s2, 0.5, element_rura, 0, true, false);
    writer.segment_line({1, -0.5, 0}, {19, -0.5, 0}, s1, s2, -0.5, element_rura, 0, false, true);
    const std::vector<entity> all = entities_of(writer);
    EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E1")),
              (std::vector<std::string>{"(1, 0.5)-(9.8, 0.5)", "(10.2, -0.5)-(19, -0.5)"}));
    EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E7")),
              (std::vector<std::string>{"(9.8, 0.36)-(9.8, 0.64)", "(10.2, -0.64)-(10.2, -0.36)"}));
}

// A segment text stands centred on the segment's middle, the style's
// offset to the left or the offset below to the right, and never upside
// down.
TEST_F(Scheme, SegmentTextIsCentredAndReadsUpright) {
    const uint16_t a = route("A", 'w', {"", ""}, {10}, 2);
    drawing().drawn_profile = a;
    tekst style;
    writer.apply_text_style(tekst{}, "t_sch", style);
    style.text = "DN 110";
    const double half = text_width_at("arial", style.height * 100, style.text) / 2 * 0.7 / 100;
    struct row {
        point3 p1, p2;
        int side;
        int rotation;
    };
    const row rows[] = {
        {{0, 0, 0}, {8, 6, 0}, 1, 37},
        {{8, 6, 0}, {0, 0, 0}, 0, 37},  // drawn from the other end: still upright
        {{0, 0, 0}, {-8, 6, 0}, 1, -37},
        {{3, 0, 0}, {3, -10, 0}, 0, 90},  // vertical
    };
    for (const row& r : rows) {
        writer.out().clear();
        writer.segment_text(r.p1, r.p2, r.side, style);
        const std::vector<entity> texts = of(entities_of(writer), "TEXT");
        ASSERT_EQ(texts.size(), 1u);
        const entity& t = texts[0];
        EXPECT_EQ(t.value(1), "DN 110");
        EXPECT_EQ(t.value(50), std::to_string(r.rotation));
        EXPECT_NEAR(t.number(40), 0.15, 1e-12);
        // Back along the text's direction to its centre, then across to the
        // segment: the middle, at the side's offset times f.
        const double dx = r.p2.x - r.p1.x;
        const double a = dx != 0 ? std::atan((r.p2.y - r.p1.y) / dx) : M_PI / 2;
        const double offset = (r.side == 1 ? 0.18 : 0.18 + 1.2 * 0.15) * 2;
        const double turn = r.side == 1 ? a + M_PI / 2 : a - M_PI / 2;
        const double cx = t.x() + half * std::cos(a) - offset * std::cos(turn);
        const double cy = t.y() + half * std::sin(a) - offset * std::sin(turn);
        EXPECT_NEAR(cx, (r.p1.x + r.p2.x) / 2, 1e-9) << r.rotation;
        EXPECT_NEAR(cy, (r.p1.y + r.p2.y) / 2, 1e-9) << r.rotation;
    }
}

// A node of half-width 0 starting a segment gets a circle of radius 0; every
// such node a dot of 0.02 f. Sumps, chambers, "vars" objects and drainage
// runs get no node circle.
TEST_F(Scheme, NodeCirclesAndDots) {
    const uint16_t a = route("A", 'w', {"", "", ""}, {10, 10}, 2);
    std::vector<entity> all = draw();
    std::vector<std::string> circles;
    for (const entity& c : of(all, "CIRCLE"))
        circles.push_back(c.layer() + " " + c.value(10) + " " + c.value(20) + " r" + c.value(40));
    EXPECT_EQ(circles,
              (std::vector<std::string>{"E1 0 0 r0", "E7 0 0 r0.04", "E1 20 0 r0", "E7 20 0 r0.04", "E7 40 0 r0.04"}));
    EXPECT_EQ(node(a, 0).drawn->half_width, 0);

    // A cabinet's half-width on the scheme is 0.125: the circle is 0.25
    // (f 2) and the pipe starts there; no dot. (An object text naming no
    // object kind of its own: the exact "szafka" is a "vars" object.)
    node(a, 1).obiekt = "szafka G1";
    writer.out().clear();
    all = draw();
    EXPECT_EQ(node(a, 1).drawn->half_width, 0.125);
    bool circle = false;
    for (const entity& c : of(all, "CIRCLE", "E1"))
        if (c.x() == 20 && c.number(40) == 0.25) circle = true;
    EXPECT_TRUE(circle);
    for (const entity& c : of(all, "CIRCLE", "E7")) EXPECT_NE(c.x(), 20);
    EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E1"))[1], "(20.25, 0)-(40, 0)");

    for (const char* object : {"sump", "rewizyjna", "wodomierzowa", "Rewizyjna", "szafka", "zawor"}) {
        node(a, 1).obiekt = object;
        writer.out().clear();
        all = draw();
        for (const entity& c : of(all, "CIRCLE", "E1"))
            EXPECT_FALSE(c.x() == 20 && std::fabs(c.number(40) - node(a, 1).drawn->half_width * 2) < 1e-12) << object;
    }
    model().warnings.clear();
}

// Each fitting of the object menu on the scheme, at the middle node of a
// water main 10 + 10 m long: the gate valve and the tapping saddle (as a
// gate valve), the valve, both hydrants, the street water pump, the air
// valve, the drain valve and the transition draw their symbol there; the
// tee, the pipeline and the elbow none, and no node dot either (they are
// fittings): the pipe runs on through the node. What the symbol is made of
// is the symbols' own tests' matter; here only whether anything beyond the
// pipe's line along y = 0 and the node dots stands at the node.
TEST_F(Scheme, EachFittingOfTheMenuHasItsSymbolOrNoneAtItsNode) {
    struct Case {
        std::string object;
        bool symbol;
    };
    const Case cases[] = {
        {"zasuwa", true},    {"hydrant nadz.", true}, {"hydrant podz.", true}, {"trójnik"_cp, false},
        {"nawiertka", true}, {"rurociąg"_cp, false},  {"kolano", false},       {"zawor", true},
        {"przejscie", true}, {"zdroj", true},         {"odpowietrznik", true}, {"spust", true},
    };
    const uint16_t a = route("A", 'w', {"", "", ""}, {10, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        node(a, 1).obiekt = c.object;
        node(a, 1).var.clear();
        writer.out().clear();
        const std::vector<entity> all = drawn(draw());
        bool dot = false, symbol = false;
        for (const entity& e : all) {
            if (e.value(10).empty()) continue;
            if (e.type == "CIRCLE" && e.layer() == "E7" && e.x() == 10) dot = true;
            // The pipe's own pieces: lines along y = 0 and the zero circles
            // where a segment starts.
            const bool along = e.type == "LINE" && e.y() == 0 && e.number(21) == 0;
            const bool start = e.type == "CIRCLE" && e.number(40) == 0;
            if (e.layer() == "E7" || along || start) continue;
            if (std::fabs(e.x() - 10) < 2) symbol = true;
        }
        EXPECT_EQ(symbol, c.symbol);
        EXPECT_FALSE(dot);
    }
    model().warnings.clear();
}

// A project sump breaks the pipe at its wall where the pipe meets the body
// below the top of the body (the cone's foot), and at the edge of its cover
// opening where the pipe meets the cone: then the gap is the opening, 0.4
// before the node and 0.2 after it for a sump of 1 m with a cover opening
// of 0.6 m 0.1 m from its wall. Each end goes by its own pipe ordinate.
TEST_F(Scheme, AProjectSumpBreaksThePipeAtItsWallOrAtItsCoverOpening) {
    const uint16_t a = route("A", 'k', {"", "S1", ""}, {10, 10});
    node(a, 1).obiekt = "sump";
    add_sump(sump_with_cover_opening("S1"));  // the body's top: 98 + 3 - 0.1 - 0.5 = 100.4
    struct row {
        double incoming, outgoing;
        std::vector<std::string> pipe;  // E1
    };
    const row rows[] = {
        {97, 97, {"(0, 0)-(9.5, 0)", "(10.5, 0)-(20, 0)"}},        // into the body: the wall
        {100.4, 100.4, {"(0, 0)-(9.6, 0)", "(10.2, 0)-(20, 0)"}},  // at the top: the opening
        {100, 101, {"(0, 0)-(9.5, 0)", "(10.2, 0)-(20, 0)"}},      // in at the wall, out at the opening
    };
    for (const row& r : rows) {
        node(a, 1).dno = value_pair(r.incoming, r.outgoing);
        writer.out().clear();
        const std::vector<entity> all = draw();
        EXPECT_EQ(sheet_test::ends_of(of(all, "LINE", "E1")), r.pipe) << r.incoming << "/" << r.outgoing;
    }
    model().warnings.clear();
}

// ---------------------------------------------------------------------------
// Pipe colours

TEST_F(Scheme, EachNodeDrawsInItsPipeColourAndTheSettingsKeepTheirs) {
    mat_rura_typosz series;
    series.adds.cad_color = 77;
    series.diameter = {"110", "160"};
    model().project.pipe_series.push_back(series);
    const uint16_t a = route("A", 'w', {"", "", "", "", ""}, {10, 10, 10, 10});
    node(a, 0).series_index = 0;
    node(a, 0).size_index = 1;
    node(a, 1).series_index = 1;  // past the list: none
    node(a, 1).size_index = 0;
    node(a, 2).series_index = 0;
    node(a, 2).size_index = 2;  // past the sizes: none
    node(a, 3).series_index = 0;
    node(a, 3).size_index = -1;
    node(a, 3).obiekt = "szafka";  // the symbol draws on "rura"
    node(a, 0).obiekt = "szafka";
    struct row {
        int mode;
        std::vector<int> pipes;  // the colour of each node's pipe line
        int cabinet0;            // node 0's cabinet
        int cabinet3;
    };
    const row rows[] = {
        {0, {21, 21, 21, 21}, 21, 21}, {1, {77, 21, 21, 21}, 77, 21}, {2, {5, 5, 5, 5}, 5, 5},  // "w"
    };
    for (const row& r : rows) {
        topcje->rg_PipeLineColor->SetItemIndex(r.mode);
        writer.out().clear();
        const std::vector<entity> all = draw();
        std::vector<int> pipes;
        int cabinet0 = -1, cabinet3 = -1;
        for (const entity& l : of(all, "LINE", "E1")) {
            const int colour = std::stoi(l.value(62));
            if (l.y(10) == 0 && l.y(11) == 0) pipes.push_back(colour);
            else if (l.x(10) < 1) cabinet0 = colour;
            else cabinet3 = colour;
        }
        EXPECT_EQ(pipes, r.pipes) << r.mode;
        EXPECT_EQ(cabinet0, r.cabinet0) << r.mode;
        EXPECT_EQ(cabinet3, r.cabinet3) << r.mode;
        EXPECT_EQ(settings().line_defs[element_rura].color, 21);
    }
}

// ---------------------------------------------------------------------------
// Stored values

// A: S1, S2 (a cabinet), S3 at 10 m steps; B joins A at S2 with its first
// node and goes up 5 m; X is left out of the drawing and keeps its values.
class Stored : public Scheme {
protected:
    Stored() {
        a = route("A", 'w', {"S1", "S2", "S3"}, {10, 10});
        b = route("B", 'w', {"S2", "B2"}, {5});
        x = route("X", 'w', {"X1", "X2"}, {5});
        profile_at(b).startAngle = 90;
        profile_at(x).rysuj = false;
        node(a, 0).dno = {97.5, 97.5};
        node(a, 0).ter_used = {100, 100.5};
        node(a, 1).dno = {97.2, 97.0};
        node(a, 1).ter_used = {99.5, 99.5};
        node(a, 1).obiekt = "szafka";
        node(a, 2).dno = {96.8, 96.8};
        node(a, 2).ter_used = {99, 99};
        node(b, 0).dno = {96.9, 96.6};
        node(b, 0).ter_used = {101, 99};
        node(b, 1).dno = {96.5, 96.5};
        node(b, 1).ter_used = {98, 98};
        for (uint16_t p : {a, b, x})
            for (wezel& w : profile_at(p).nodes) {
                w.drawn->scheme_label = "old";
                w.drawn->scheme_block = {1, 2, 3};
                w.drawn->scheme_x = w.drawn->scheme_y = w.drawn->scheme_direction = w.drawn->half_width = -7;
            }
        profile_at(x).scheme_text = "X1\xA4";
        profile_at(x).scheme_mark = -1;
    }
    uint16_t a = 0, b = 0, x = 0;
};

TEST_F(Stored, TheWalkLeavesEveryNodesPointDirectionAndLabelValues) {
    draw();
    struct expect {
        uint16_t p;
        int n;
        double x, y, direction, half_width;
        std::string label;
        std::array<double, 3> block;
    };
    const expect rows[] = {
        {a, 0, 0, 0, 0, 0, "97,50", {100.5, 97.5, 1}},
        // inner: both ordinates, then B's outgoing one at the joint; the
        // highest terrain and lowest ordinate of both
        {a, 1, 10, 0, 0, 0.125, "97,20_97,00_96,60", {101, 96.6, 1}},
        {a, 2, 20, 0, 0, 0, "96,80", {99, 96.8, 1}},
        // the joint node itself: unlabelled, its values left to A's S2
        {b, 0, 10, 0, 90, 0, "old", {1, 2, 0}},
        {b, 1, 10, 5, 90, 0, "96,50", {98, 96.5, 1}},
        // left out: as an earlier drawing left it
        {x, 0, -7, -7, -7, -7, "old", {1, 2, 3}},
    };
    for (const expect& e : rows) {
        const wezel& w = node(e.p, e.n);
        const std::string which = profile_at(e.p).nazwa + " " + std::to_string(e.n);
        EXPECT_NEAR(w.drawn->scheme_x, e.x, 1e-9) << which;
        EXPECT_NEAR(w.drawn->scheme_y, e.y, 1e-9) << which;
        EXPECT_EQ(w.drawn->scheme_direction, e.direction) << which;
        EXPECT_EQ(w.drawn->half_width, e.half_width) << which;
        EXPECT_EQ(w.drawn->scheme_label, e.label) << which;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(w.drawn->scheme_block[k], e.block[k], 1e-12) << which << " " << k;
    }
    EXPECT_EQ(profile_at(a).scheme_text,
              "S1\xA4"
              "S2\xA4"
              "S3\xA4");
    EXPECT_EQ(profile_at(b).scheme_text,
              "S2\xA4"
              "B2\xA4");
    EXPECT_EQ(profile_at(x).scheme_text, "");
    EXPECT_EQ(profile_at(a).scheme_mark, 1);
    EXPECT_EQ(profile_at(b).scheme_mark, 1);
    EXPECT_EQ(profile_at(x).scheme_mark, -1);
    for (uint16_t p : {a, b, x}) EXPECT_TRUE(profile_at(p).on_scheme);

    // The document variables show them.
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_rzedne_dna", "txt", a, 1, 0, 0), "97,20_97,00_96,60");
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_rzedna_dna", "txt", a, 1, 0, 0), "96,60");
}

// An end node with two ordinates shows both; a chamber's bottom from its
// comment lowers the minimum; a "sump" node keeps the minimum the sump
// refresh left.
TEST_F(Stored, ChambersAndSumpsGiveTheirOwnMinimum) {
    node(a, 2).dno = {96.8, 96.7};
    node(a, 0).obiekt = "rewizyjna";
    node(a, 0).kom = "@0,6/96,25";
    node(b, 1).obiekt = "sump";
    node(b, 1).drawn->scheme_block[scheme_min_invert] = 95.55;
    draw();
    model().warnings.clear();
    EXPECT_EQ(node(a, 2).drawn->scheme_label, "96,80_96,70");
    EXPECT_NEAR(node(a, 0).drawn->scheme_block[scheme_min_invert], 96.25, 1e-12);
    EXPECT_EQ(node(a, 0).drawn->half_width, 0.3);
    EXPECT_NEAR(node(b, 1).drawn->scheme_block[scheme_min_invert], 95.55, 1e-12);
    EXPECT_EQ(node(b, 1).drawn->scheme_block[scheme_labelled], 1);
}

// A manhole whose name a node without it placed first, as a branch typed to
// end at a manhole bears its name alone: here A's S2 (walked first, the
// profile of most nodes) bears the name alone and B's S2 the manhole. The
// node is labelled once, as the manhole, with A's two ordinates and B's
// outgoing one; S1, S3 and B2 as plain nodes.
TEST_F(Stored, AManholeNamedFirstByANodeWithoutItIsLabelledAsTheManhole) {
    Form1->cb_NodeDescription->SetText("N");
    Form1->cb_NodeWithSumpDescription->SetText("SUMP");
    node(a, 1).obiekt.clear();
    node(b, 0).obiekt = "sump";
    const std::vector<entity> all = draw();
    model().warnings.clear();
    std::vector<std::string> texts;
    for (const entity& t : of(all, "TEXT")) texts.push_back(t.value(1));
    EXPECT_EQ(texts, (std::vector<std::string>{"N", "N", "SUMP", "N"}));
    EXPECT_EQ(node(a, 1).drawn->scheme_block[scheme_labelled], 0);
    EXPECT_EQ(node(b, 0).drawn->scheme_block[scheme_labelled], 1);
    EXPECT_EQ(node(b, 0).drawn->scheme_label, "97,20_97,00_96,60");
}

// The two ordinates of a label, each rounded as every printed number is:
// with the settings' rounding on (its default) half away from zero, the
// exact halves among them too; with it off an exact half to the even
// hundredth (9612.5 to 9612, 9662.5 to 9662, 9537.5 to 9538, -12.5 to -12).
TEST_F(Stored, BothOrdinatesOfALabelRoundAsTheTextFormat) {
    const struct {
        double s1, s2;
        const char* label;
        const char* without_euro;
    } cases[] = {
        {96.8, 96.7, "96,80_96,70", "96,80_96,70"},
        {96.125, 96.7, "96,13_96,70", "96,12_96,70"},    // an exact half first
        {96.8, 95.375, "96,80_95,38", "96,80_95,38"},    // an exact half second
        {96.625, 95.375, "96,63_95,38", "96,62_95,38"},  // both
        {-0.125, 1234.5678, "-0,13_1234,57", "-0,12_1234,57"},
    };
    for (const bool euro : {true, false}) {
        euro_rounding = euro;
        for (const auto& c : cases) {
            node(a, 2).dno = {c.s1, c.s2};
            draw();
            EXPECT_EQ(node(a, 2).drawn->scheme_label, euro ? c.label : c.without_euro) << c.s1 << " " << c.s2;
        }
    }
}

// A drawing of another sheet afterwards leaves the scheme values alone.
TEST_F(Stored, AnotherSheetLeavesTheSchemeValues) {
    draw();
    const std::vector<odcinek> after = model().profiles;
    Form1->tb_PreviewScheme->SetDown(false);
    Form1->tb_PreviewCrossSection->SetDown(true);
    writer.choose();
    written::test_painter other{"other.dxf"};
    other.draw_cross_section();
    for (std::size_t p = 0; p < after.size(); ++p) {
        EXPECT_EQ(model().profiles[p].scheme_text, after[p].scheme_text);
        EXPECT_EQ(model().profiles[p].scheme_mark, after[p].scheme_mark);
        EXPECT_EQ(model().profiles[p].on_scheme, after[p].on_scheme);
        for (std::size_t n = 0; n < after[p].nodes.size(); ++n) {
            const wezel& w = model().profiles[p].nodes[n];
            const wezel& was = after[p].nodes[n];
            EXPECT_EQ(w.drawn->scheme_x, was.drawn->scheme_x);
            EXPECT_EQ(w.drawn->scheme_y, was.drawn->scheme_y);
            EXPECT_EQ(w.drawn->scheme_direction, was.drawn->scheme_direction);
            EXPECT_EQ(w.drawn->half_width, was.drawn->half_width);
            EXPECT_EQ(w.drawn->scheme_label, was.drawn->scheme_label);
            EXPECT_EQ(w.drawn->scheme_block, was.drawn->scheme_block);
        }
    }
}

// ---------------------------------------------------------------------------
// Labels

// The label's lines stack upwards from P (the node point's offset turned
// by the direction less half the angle, plus 180), the first on top, each
// (ob - h) above the next, a short rule between them; h 0.15, ob 0.18 +
// 1.2 h.
TEST_F(Stored, LabelsAreSplitIntoLinesWithARuleBetween) {
    Form1->cb_NodeDescription->SetText("@_td_rzedne_dna\\PN");
    Form1->cb_NodeWithSumpDescription->SetText("SUMP");
    node(b, 1).obiekt = "sump";
    node(b, 1).kat = 20;  // half of it turns B2's label: 90 - 10 + 180
    const std::vector<entity> all = draw();
    model().warnings.clear();
    std::vector<std::string> texts;
    for (const entity& t : of(all, "TEXT")) texts.push_back(t.value(1));
    // B's S2 is the joint: no label of its own.
    EXPECT_EQ(texts, (std::vector<std::string>{"97,50", "N", "97,20_97,00_96,60", "N", "96,80", "N", "SUMP"}));

    const double h = 0.15, ob = 0.18 + 1.2 * 0.15;
    const std::vector<entity> t = of(all, "TEXT");
    // S1 at (0, 0), direction 0: turned by 180.
    EXPECT_NEAR(t[0].x(), -ob, 1e-9);
    EXPECT_NEAR(t[0].y(), -3 * h + (ob - h), 1e-9);
    EXPECT_NEAR(t[1].x(), -ob, 1e-9);
    EXPECT_NEAR(t[1].y(), -3 * h, 1e-9);
    EXPECT_GT(t[0].y(), t[1].y()) << "the first line on top";
    EXPECT_NEAR(t[0].number(40), h, 1e-12);
    EXPECT_EQ(t[0].layer(), "0");
    // B2 at (10, 5), direction 90 - 20 = 70, turned by 70 - 10 + 180 = 240.
    const double turn = 240 * M_PI / 180;
    EXPECT_NEAR(t[6].x(), 10 + std::cos(turn) * ob - std::sin(turn) * 3 * h, 1e-9);
    EXPECT_NEAR(t[6].y(), 5 + std::sin(turn) * ob + std::cos(turn) * 3 * h, 1e-9);

    // The rules: 0.7 long, 0.5 ob above each lower line.
    std::vector<entity> rules;
    for (const entity& l : of(all, "LINE", "E7"))
        if (std::fabs(l.x(11) - l.x(10) - 0.7) < 1e-9 && l.y(10) == l.y(11)) rules.push_back(l);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_NEAR(rules[0].x(10), -ob, 1e-9);
    EXPECT_NEAR(rules[0].y(10), -3 * h + 0.5 * ob, 1e-9);
}

// Whichever side the texts' offsets stand on, a label reads from the top
// down in its pattern's order, with one rule between two lines and none
// over a line the node leaves empty (a sump's name and bottom where the
// node has no project sump).
TEST_F(Scheme, ALabelReadsDownInItsOrderEitherSideAndSkipsItsEmptyLines) {
    route("A", 'k', {"N1", "N2"}, {10});
    Form1->cb_NodeDescription->SetText("@_td_wezel\\P\\PX");
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "descriptions on the left" : "mirrored");
        topcje->cb_DescriptionOnLeft->SetChecked(left);
        writer.out().clear();
        const std::vector<entity> all = draw();
        const std::vector<entity> t = of(all, "TEXT");
        ASSERT_EQ(t.size(), 4u);
        std::vector<entity> rules;
        for (const entity& l : of(all, "LINE", "E7"))
            if (std::fabs(l.x(11) - l.x(10) - 0.7) < 1e-9 && l.y(10) == l.y(11)) rules.push_back(l);
        ASSERT_EQ(rules.size(), 2u);
        for (std::size_t n = 0; n < 2; ++n) {
            const entity& name = t[2 * n];
            const entity& x = t[2 * n + 1];
            EXPECT_EQ(name.value(1), n == 0 ? "N1" : "N2");
            EXPECT_EQ(x.value(1), "X");
            EXPECT_GT(name.y(), x.y()) << "the first line on top";
            // The rule between them: above the lower line's top, below the upper line.
            EXPECT_GT(rules[n].y(10), x.y() + 0.15 - 1e-9);
            EXPECT_LT(rules[n].y(10), name.y());
        }
    }
}

// ---------------------------------------------------------------------------
// Segment texts along the walk

TEST_F(Scheme, SegmentDescriptionsProfileNamesAndTankNames) {
    route("A", 'w', {"W1", "W2", "W3"}, {10, 10});
    Form1->cb_SectionDescription->SetText("L=@_td_dlugosc");
    topcje->cb_ProfilesNamesOnScheme->SetChecked(true);
    const std::vector<entity> all = draw();
    std::vector<std::string> texts;
    for (const entity& t : of(all, "TEXT")) texts.push_back(t.value(1));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "A");  // the profile's name on its first segment
    EXPECT_EQ(texts[1].substr(0, 2), "L=");
    EXPECT_EQ(texts[2].substr(0, 2), "L=");
}

// The profile's name and the first segment's description stand on
// opposite sides of the pipe, not one over the other; without a
// description the name takes the description's side.
TEST_F(Scheme, TheProfilesNameStandsOppositeTheSegmentsDescription) {
    route("A", 'w', {"W1", "W2"}, {10});
    topcje->cb_ProfilesNamesOnScheme->SetChecked(true);
    double description_y = 0;
    for (const bool described : {true, false}) {
        SCOPED_TRACE(described ? "described" : "no description");
        Form1->cb_SectionDescription->SetText(described ? "L=@_td_dlugosc" : "");
        writer.out().clear();
        const std::vector<entity> t = of(draw(), "TEXT");
        ASSERT_EQ(t.size(), described ? 2u : 1u);
        EXPECT_EQ(t[0].value(1), "A");
        // The pipe runs along y = 0.
        if (described) {
            description_y = t[1].y();
            EXPECT_LT(t[0].y() * description_y, 0) << t[0].y() << " " << description_y;
        } else {
            EXPECT_DOUBLE_EQ(t[0].y(), description_y);
        }
    }
}

// A septic tank's segment is the tank with its comment along it, in place
// of the node circle and the pipe; walking backwards the tank is the next
// node's. No pipe's description stands along it: no pipe runs through the
// tank.
TEST_F(Scheme, ATanksSegmentIsTheTankWithItsName) {
    Form1->cb_SectionDescription->SetText("opis");
    for (const bool forward : {true, false}) {
        model().profiles.clear();
        const uint16_t a = route("A", 'w', {"S1", "S2"}, {10});
        const uint16_t b = forward ? route("B", 'k', {"B1", "T", "B3"}, {10, 10})
                                   : route("B", 'w', {"B1", "T", "S2"}, {10, 10});
        model().project.main_profile = static_cast<int16_t>(a);
        const int tank = 1;
        node(b, tank).obiekt = "osadnik";
        node(b, tank).kom = "OS-1";
        writer.out().clear();
        const std::vector<entity> all = draw();
        EXPECT_EQ(profile_at(b).scheme_mark, forward ? 1 : -1);
        // A's description, then B's in walking order: the tank's segment
        // (forward the tank node's own, backwards the one from the joint
        // to the tank) carries the tank's name alone, the other segment of
        // B its description.
        std::vector<std::string> texts;
        for (const entity& t : of(all, "TEXT")) texts.push_back(t.value(1));
        const std::vector<std::string> expected = forward ? std::vector<std::string>{"opis", "opis", "OS-1"}
                                                          : std::vector<std::string>{"opis", "OS-1", "opis"};
        EXPECT_EQ(texts, expected) << forward;
        // A's pipe and B's pipe outside the tank: one each.
        EXPECT_EQ(of(all, "LINE", "E1").size(), 2u) << forward;
        // The tank's name on the left of its segment.
        const std::vector<entity> t = of(all, "TEXT");
        const std::size_t name = forward ? 2 : 1;
        const point3 from = scheme_point(b, forward ? tank : 2);
        const point3 to = scheme_point(b, forward ? 2 : tank);
        auto side = [&](const entity& e) {
            return (to.x - from.x) * (e.y() - from.y) - (to.y - from.y) * (e.x() - from.x);
        };
        EXPECT_GT(side(t[name]), 0) << forward;
    }
}

// A drainage run (from a distribution sump to a closing one) is the
// drainage field's: no node circle, pipe or arrow of its own; its
// description stands once on the route: on the field's trench there, or,
// where that trench is left unlabelled (its first-sump row marked), where
// the walk writes it.
TEST_F(Scheme, ADrainageRunLeavesItsSegmentToTheDrainageField) {
    const uint16_t a = route("A", 'w', {"D", "Z", "E"}, {10, 10});
    node(a, 0).obiekt = treatment_block_name("rozdz");
    node(a, 1).obiekt = treatment_block_name("zamyk");
    Form1->cb_SectionDescription->SetText("opis");
    topcje->cb_MarkFlowDirect->SetChecked(true);
    // Three trenches 1.5 apart: with no row marked (X = 2) at k = 1, 0, -1
    // (y = -1.5, 0, 1.5), the one on the route labelled; with row 0 marked
    // (X = 1) at k = 2, 1, 0, the one on the route being row 0's, unlabelled.
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    Form1->e_DistanceBetweenPipes->SetText("1.50");
    Form1->cb_DrainageEndBar->SetChecked(false);
    for (TStringAlignGrid* g : {Form1->sg_FirstSump, Form1->sg_LastSump})
        for (int r = 0; r < g->RowCount(); ++r) g->set_cell_colour(0, r, clWhite);
    struct Case {
        bool row0_marked;
        std::size_t texts;  // every description drawn
    };
    // No row marked: the three trenches' labels and the second segment's.
    // Row 0 marked: two trenches' labels, the walk's on the route and the
    // second segment's.
    for (const Case c : {Case{false, 4}, Case{true, 4}}) {
        Form1->sg_FirstSump->set_cell_colour(0, 0, c.row0_marked ? clGreen : clWhite);
        writer.out().clear();
        const std::vector<entity> all = draw();
        ASSERT_TRUE(czy_jest_drenaz(a, 0));
        ASSERT_FALSE(czy_jest_drenaz(a, 1));
        const std::vector<entity> texts = of(all, "TEXT");
        EXPECT_EQ(texts.size(), c.texts) << c.row0_marked;
        // On the route (y = 0, x from 0 to 10; a text stands 0.18 off its
        // line, the next trench 1.5 away): one description.
        std::size_t on_route = 0;
        for (const entity& t : texts)
            on_route += t.value(1) == "opis" && std::fabs(t.y()) < 0.75 && t.x() > 0 && t.x() < 10 ? 1 : 0;
        EXPECT_EQ(on_route, 1u) << c.row0_marked;
    }
    Form1->sg_FirstSump->set_cell_colour(0, 0, clWhite);
    writer.out().clear();
    const std::vector<entity> all = draw();
    // Only the second segment's arrow: three strokes.
    EXPECT_EQ(of(all, "LINE", "E7").size(), 3u);
    for (const entity& l : of(all, "LINE", "E7")) EXPECT_GE(l.x(10), 10);
    // At the distribution sump only the field's circle, none of the walk.
    std::size_t at_start = 0;
    for (const entity& c : of(all, "CIRCLE", "E1")) at_start += c.x() == 0 ? 1 : 0;
    EXPECT_EQ(at_start, 1u);
}

// Waits for the drainage routines (draw_high_vent): a building followed by
// a septic tank gets the high ventilation, one followed by anything else
// does not.
TEST_F(Scheme, ABuildingBeforeASepticTankGetsTheHighVentilation) {
    Form1->e_VentLength->SetText("2");
    for (const bool tank : {true, false}) {
        model().profiles.clear();
        const uint16_t a = route("A", 'k', {"B", "O", "Z"}, {10, 10});
        node(a, 0).obiekt = "budynek";
        node(a, 1).obiekt = tank ? "osadnik" : "szafka";
        writer.out().clear();
        int vents = 0;
        for (const entity& t : of(draw(), "TEXT"))
            if (t.value(1) == "went. wysoka PCV110") ++vents;
        EXPECT_EQ(vents, tank ? 1 : 0);
    }
}

// Waits for the scheme's annotation passes (scheme_casing_pipes,
// scheme_cross_section_marks, scheme_plot_boundaries): each hide button
// leaves out its pass alone.
TEST_F(Scheme, EachHideButtonLeavesOutItsAnnotations) {
    const uint16_t a = route("A", 'k', {"W1", "W2"}, {10});
    odcinek& p = profile_at(a);
    oslonowa casing;
    casing.node_id = node(a, 0).id;
    casing.distance = 2;
    casing.length = 4;
    casing.diameter = 300;
    p.casings.push_back(casing);
    przekroj section;
    section.node_id = node(a, 0).id;
    section.distance = 5;
    section.name = "A-A";
    p.sections.push_back(section);
    granica_opis boundary;
    boundary.node_id = node(a, 0).id;
    boundary.distance = 7;
    boundary.left_text = "12/3";
    boundary.right_text = "12/4";
    p.boundaries.push_back(boundary);
    const std::size_t none = draw().size();
    for (TToolButton* b : {Form1->tb_HideProtectingPipes, Form1->tb_HideCrossSections, Form1->tb_HideBoundaryDesc}) {
        b->SetDown(false);
        writer.out().clear();
        EXPECT_GT(draw().size(), none) << b->Name();
        b->SetDown(true);
    }
}

}  // namespace scheme_test
