// The annotations along a profile of the network scheme, read back from the
// groups they write: cross-section marks, crossings, plot boundaries and
// casing pipes on the scheme points the walk leaves on the nodes, with
// segments longer than the trim length drawn shortened.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_writer.h"
#include "drawing/written_entities.h"
#include "forms/kolizje.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/graphics.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace scheme_marks_test {

using written::entities_of;
using written::entity;
using written::of_type;

struct xy {
    double x, y;
};

struct segment_xy {
    double x1, y1, x2, y2;
};

// One node as the walk leaves it: chainage, scheme point (drawing units)
// and symbol half-width (metres).
struct node_spec {
    double chainage;
    double x, y;
    double half_width = 0;
};

// The sheet: U = 1000 (millimetres), f = 100 drawing units a metre (the
// scheme at 1:1000), trim length T = 20, so T' = 9.8 and a shortened
// segment is drawn 2000 units long with its middle from 980 to 1020 out.
// Element 7 ("koment") is colour 3 on layer "Komentarze"; the scheme texts
// ("t_sch") are colour 7 on layer "Schemat"; crossing texts colour 84
// (row 4) and 12 when projected (row 5); casing texts colour 130 (row 6).
class SchemeMarks : public ProgramTest {
protected:
    SchemeMarks() {
        decimal_separator = ',';
        euro_rounding = false;
        const char* const rows[8][5] = {
            {"19", "7", "4", "90%", "0"},   {"19", "7", "4", "100%", "0"},       {"19", "8", "4", "70%", "0"},
            {"15", "84", "4", "70%", "0"},  {"17", "12", "4", "70%", "0"},       {"16", "130", "4", "70%", "0"},
            {"14", "112", "4", "70%", "0"}, {"20", "7", "10", "80%", "Schemat"},
        };
        written::set_font_table(rows);
        topcje->cb_fonts->SetText("");
        topcje->cb_DescriptionOnLeft->SetChecked(false);
        TStringGrid& layers = *topcje->sag_Layers;
        layers.SetRowCount(4);
        layers.SetCell(1, 2, "Komentarze");
        layers.SetCell(1, 3, "Schemat");
        std::vector<linia_def>& defs = settings().line_defs;
        if (defs.size() < builtin_element_count) defs.resize(builtin_element_count);
        linia_def& koment = defs[element_koment];
        koment.layer = "Komentarze";
        koment.color = 3;
        settings().trim_length = 20;
        drawing_state& d = drawing();
        d.unit_factor = 1;
        d.units_per_metre = 1000;
        d.drawn_profile = 0;

        topcje->cb_CrossingsColorByMediumType->SetChecked(false);
        Form1->cb_CrossingDescLikeInEditor->SetChecked(true);
        Form1->cb_ProtectingPipeDescLikeInEditor->SetChecked(true);
        tkolizje->rg_PipeOrdinateMode->SetItemIndex(0);

        model().profiles.clear();
        // Up 10 m, right 30 m (shortened to 20), up 10 m.
        make_profile({{0, 0, 0}, {10, 0, 1000}, {40, 2000, 1000}, {50, 2000, 2000}});
    }

    static odcinek& profile() { return model().profiles[0]; }

    // Profile 0 ("P1", id 1) with its nodes where the walk would have left
    // them; each node's length reaches the next node's chainage.
    static void make_profile(const std::vector<node_spec>& nodes) {
        model().profiles.clear();
        add_profile("P1", 1);
        odcinek& p = profile();
        p.rysuj = true;
        p.networktype = 'k';
        p.drawing_block = 100;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), nodes[i].chainage);
            w.drawn->scheme_x = nodes[i].x;
            w.drawn->scheme_y = nodes[i].y;
            w.drawn->half_width = nodes[i].half_width;
            w.dlug = i + 1 < nodes.size() ? nodes[i + 1].chainage - nodes[i].chainage : 0;
            // The walk shortens a segment longer than the trim length.
            const double trim = settings().trim_length;
            w.drawn->scheme_shortened = trim > 0 && w.dlug > trim;
            p.nodes.push_back(w);
        }
    }

    static std::vector<entity> lines_of(const written::test_painter& w) { return of_type(entities_of(w), "LINE"); }
    static std::vector<entity> texts_of(const written::test_painter& w) { return of_type(entities_of(w), "TEXT"); }

    static void expect_line(const entity& e, const segment_xy& s, const std::string& what) {
        EXPECT_NEAR(e.x(10), s.x1, 1e-6) << what;
        EXPECT_NEAR(e.y(10), s.y1, 1e-6) << what;
        EXPECT_NEAR(e.x(11), s.x2, 1e-6) << what;
        EXPECT_NEAR(e.y(11), s.y2, 1e-6) << what;
    }

    static void expect_lines(const std::vector<entity>& got, const std::vector<segment_xy>& expected,
                             const std::string& what) {
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i)
            expect_line(got[i], expected[i], what + " line " + std::to_string(i));
    }

    // The TEXT the scheme's segment text writes for `text` along p1 -> p2
    // on `side` in the scheme style of `colour`: what a pass must have
    // written when it puts that text there.
    static entity reference_text(const std::string& text, xy p1, xy p2, int side, int colour = 7) {
        written::test_painter w("reference.dxf");
        tekst style;
        w.apply_text_style(tekst{}, "t_sch", style);
        style.text = text;
        style.colour = static_cast<uint8_t>(colour);
        w.segment_text({p1.x, p1.y, 0}, {p2.x, p2.y, 0}, side, style);
        const auto t = texts_of(w);
        EXPECT_EQ(t.size(), 1u);
        return t.at(0);
    }

    static void expect_same_text(const entity& got, const entity& expected, const std::string& what) {
        EXPECT_EQ(got.value(1), expected.value(1)) << what;
        EXPECT_EQ(got.value(8), expected.value(8)) << what;
        EXPECT_EQ(got.value(62), expected.value(62)) << what;
        EXPECT_EQ(got.value(50), expected.value(50)) << what;
        EXPECT_NEAR(got.x(), expected.x(), 1e-6) << what;
        EXPECT_NEAR(got.y(), expected.y(), 1e-6) << what;
    }

    // An annotation's anchor: node `node`'s id and chainage copy.
    static uint16_t id_of(int node) { return profile().nodes.at(static_cast<std::size_t>(node)).id; }
    static double chainage_of(int node) { return profile().nodes.at(static_cast<std::size_t>(node)).odl; }
};

// ---------------------------------------------------------------------------
// Cross-section marks: where a chainage lands on the drawn segments

// On the 30 m segment shortened to T = 20 m a mark within T/4 = 5 m of a
// node keeps its distance from that node; one between stands in
// proportion: 5 + (l - 5) x (20 - 10) / (30 - 10) metres from node 1.
TEST_F(SchemeMarks, CrossSectionMarksStandOnTheDrawnSegmentsTheTrimmedMiddleInProportion) {
    struct Case {
        const char* what;
        int node;
        double distance;
        std::optional<segment_xy> stroke;  // C1 -> Q, one metre on the right
        double copy_short = 0;             // the chainage copy this much short of the node's
    };
    const Case cases[] = {
        // Segment 0 runs up: the right of the pipe is +x.
        {"inside the first segment", 0, 4, segment_xy{0, 400, 100, 400}},
        // On node 1 the mark falls into the segment after it (running to
        // the right, its right is -y), standing on the node.
        {"on a node", 1, 0, segment_xy{0, 1000, 0, 900}},
        // The segment is chosen 0.01 m on: a copy a hair short of node 1
        // still takes the segment after it, 0.005 m (0.5 units) back.
        {"a hair short of a node", 1, 0, segment_xy{-0.5, 1000, -0.5, 900}, 0.005},
        {"a quarter of the trim from the start node", 1, 5, segment_xy{500, 1000, 500, 900}},
        // 5 + 4.8 x 0.5 = 7.4 m.
        {"end of the first piece (l = T')", 1, 9.8, segment_xy{740, 1000, 740, 900}},
        // 5 + 10 x 0.5 = 10 m: at the break.
        {"middle of the trimmed part", 1, 15, segment_xy{1000, 1000, 1000, 900}},
        // 5 + 15.1 x 0.5 = 12.55 m.
        {"trimmed part, short of the second piece", 1, 20.1, segment_xy{1255, 1000, 1255, 900}},
        // l >= D - T/4 keeps its distance from the end node: 30 - 25 = 5 m
        // before x 2000.
        {"a quarter of the trim before the end node", 1, 25, segment_xy{1500, 1000, 1500, 900}},
        {"second piece", 1, 27, segment_xy{1700, 1000, 1700, 900}},
        // 5 + 15.2 x 0.5 = 12.6 m.
        {"start of the second piece (l = D - T')", 1, 20.2, segment_xy{1260, 1000, 1260, 900}},
        {"on the shortened segment's end node", 2, 0, segment_xy{2000, 1000, 2100, 1000}},
        // Before the first node: back along the first segment.
        {"before the profile", 0, -2, segment_xy{0, -200, 100, -200}},
        // On and past the last node: on the last segment, beyond its end.
        {"on the last node", 3, 0, segment_xy{2000, 2000, 2100, 2000}},
        {"past the last node", 3, 3, segment_xy{2000, 2300, 2100, 2300}},
    };
    for (const Case& c : cases) {
        profile().sections.clear();
        przekroj mark;
        mark.name = "A-A";
        mark.node_id = id_of(c.node);
        mark.chainage = chainage_of(c.node) - c.copy_short;
        mark.distance = c.distance;
        profile().sections.push_back(mark);
        written::test_painter w("x.dxf");
        w.scheme_cross_section_marks(0);
        const auto lines = lines_of(w);
        const auto texts = texts_of(w);
        if (!c.stroke) {
            EXPECT_TRUE(lines.empty()) << c.what;
            EXPECT_TRUE(texts.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.what;
        expect_line(lines[0], *c.stroke, c.what);
        EXPECT_EQ(lines[0].layer(), "Komentarze") << c.what;
        EXPECT_EQ(lines[0].value(62), "3") << c.what;
        ASSERT_EQ(texts.size(), 1u) << c.what;
        expect_same_text(texts[0], reference_text("A-A", {c.stroke->x1, c.stroke->y1}, {c.stroke->x2, c.stroke->y2}, 0),
                         c.what);
    }
}

TEST_F(SchemeMarks, MarksWithoutANodeOrSegmentAreLeftOut) {
    przekroj loose;
    loose.name = "B-B";
    loose.node_id = 0;  // not attached
    loose.distance = 4;
    profile().sections.push_back(loose);
    przekroj untitled = loose;
    untitled.name.clear();
    untitled.node_id = id_of(0);
    profile().sections.push_back(untitled);
    written::test_painter w("x.dxf");
    w.scheme_cross_section_marks(0);
    // Only the untitled mark's stroke; no empty text.
    ASSERT_EQ(lines_of(w).size(), 1u);
    expect_line(lines_of(w)[0], {0, 400, 100, 400}, "untitled");
    EXPECT_TRUE(texts_of(w).empty());

    // A profile of one node has no segment to stand on.
    make_profile({{0, 0, 0}});
    przekroj lone = untitled;
    lone.node_id = id_of(0);
    lone.name = "C-C";
    profile().sections.push_back(lone);
    written::test_painter one("y.dxf");
    one.scheme_cross_section_marks(0);
    EXPECT_TRUE(entities_of(one).empty());
}

// ---------------------------------------------------------------------------
// Crossings

class SchemeCrossings : public SchemeMarks {
protected:
    static kolizja crossing(int node, double distance, double angle = 90) {
        kolizja k;
        k.medium = "gaz";
        k.description = "K @m";
        k.node_id = id_of(node);
        k.chainage = chainage_of(node);
        k.distance = distance;
        k.angle = angle;
        return k;
    }
};

TEST_F(SchemeCrossings, TwinsAreDrawnOnlyWhenTheirProfileIsLeftOutOfTheDrawing) {
    const uint16_t other = add_profile("P2", 7, {0, 10});
    struct Case {
        const char* what;
        uint16_t twin;
        bool twin_drawn;
        bool expected;
    };
    const Case cases[] = {
        {"no twin", 0, true, true},
        {"twin in a profile left out", 7, false, true},
        {"twin in a drawn profile", 7, true, false},
        {"twin id naming no profile", 99, false, false},
    };
    for (const Case& c : cases) {
        model().profiles[other].rysuj = c.twin_drawn;
        profile().crossings.clear();
        kolizja k = crossing(0, 4);
        k.twin_profile_id = c.twin;
        profile().crossings.push_back(k);
        written::test_painter w("x.dxf");
        w.scheme_crossings(0);
        EXPECT_EQ(lines_of(w).size(), c.expected ? 1u : 0u) << c.what;
        EXPECT_EQ(texts_of(w).size(), c.expected ? 1u : 0u) << c.what;
    }
}

TEST_F(SchemeCrossings, TheStrokeCrossesThePipeAtItsAngleWithTheTextAlongItsSecondHalf) {
    struct Case {
        double angle;
        segment_xy stroke;  // P1 -> P2 through C1 (0, 400) on the upward segment
    };
    const double h = 100 / std::sqrt(2.0);
    const Case cases[] = {
        {90, {100, 400, -100, 400}},
        // P1 turned by -(180 - 45) = -135, P2 by 45.
        {45, {h, 400 - h, -h, 400 + h}},
        // A negative angle: P1 turned by 180 - 30 = 150, P2 by -30.
        {-30, {-50, 400 - 100 * std::sqrt(3.0) / 2, 50, 400 + 100 * std::sqrt(3.0) / 2}},
        // Along the pipe.
        {0, {0, 300, 0, 500}},
    };
    for (const Case& c : cases) {
        profile().crossings.assign(1, crossing(0, 4, c.angle));
        written::test_painter w("x.dxf");
        w.scheme_crossings(0);
        const std::string what = "angle " + std::to_string(c.angle);
        const auto lines = lines_of(w);
        ASSERT_EQ(lines.size(), 1u) << what;
        expect_line(lines[0], c.stroke, what);
        const auto texts = texts_of(w);
        ASSERT_EQ(texts.size(), 1u) << what;
        expect_same_text(texts[0], reference_text("K gaz", {0, 400}, {c.stroke.x2, c.stroke.y2}, 0, 84), what);
    }
}

TEST_F(SchemeCrossings, AMarkOnTheTrimmedMiddleStandsInProportionAndOnePastTheBreakKeepsItsDistanceFromTheEnd) {
    profile().crossings = {crossing(1, 15), crossing(1, 27)};
    written::test_painter w("x.dxf");
    w.scheme_crossings(0);
    // The first in the middle of the trimmed part: 5 + 10 x (10 / 20) = 10
    // m from node 1; the second 3 m before node 2 at x 2000; each stroke
    // across the rightward pipe at 90 degrees, each with its text.
    const auto lines = lines_of(w);
    ASSERT_EQ(lines.size(), 2u);
    expect_line(lines[0], {1000, 900, 1000, 1100}, "trimmed middle");
    expect_line(lines[1], {1700, 900, 1700, 1100}, "past the break");
    EXPECT_EQ(texts_of(w).size(), 2u);
}

TEST_F(SchemeCrossings, ACrossingToRemoveIsCrossedOutNearP1) {
    kolizja k = crossing(0, 4);
    k.to_remove = true;
    profile().crossings.push_back(k);
    written::test_painter w("x.dxf");
    w.scheme_crossings(0);
    const auto lines = lines_of(w);
    ASSERT_EQ(lines.size(), 3u);
    // P1 = (100, 400); K = 0.85 f from C1 (0, 400) towards P1 = (85, 400);
    // P1 - K = (15, 0) turned by 60 and 240, then by -60 and -240.
    const double s = 15 * std::sqrt(3.0) / 2;
    expect_line(lines[1], {92.5, 400 + s, 77.5, 400 - s}, "first stroke");
    expect_line(lines[2], {92.5, 400 - s, 77.5, 400 + s}, "second stroke");
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(lines[i].layer(), "Komentarze");
        EXPECT_EQ(lines[i].value(62), "3");
    }
}

TEST_F(SchemeCrossings, TheColourFollowsTheMediumWhereTheTableListsIt) {
    // The crossing-colour table: "gaz" colour 30 with column 1 unchecked
    // (check_off), "woda" colour 150 with column 1 checked; "prąd" is in the
    // media list but its row is past the table's end.
    TStringGrid& table = *topcje->sag_CrossingsFonts;
    table.SetRowCount(3);
    table.SetCell(1, 0, "projekt.");
    table.SetCell(0, 1, "Gaz");
    table.SetCell(1, 1, std::string(1, check_off));
    table.SetCell(2, 1, "30");
    table.SetCell(0, 2, "Woda");
    table.SetCell(1, 2, std::string(1, check_on));
    table.SetCell(2, 2, " 150 ");
    settings().crossing_media = {"gaz", "woda",
                                 "pr\xb9"
                                 "d"};

    struct Case {
        const char* what;
        bool by_medium;
        const char* medium;
        bool projected;
        int stroke, text;
    };
    const Case cases[] = {
        {"by medium off", false, "Gaz", false, 3, 84},
        {"by medium off, projected", false, "Gaz", true, 3, 12},
        // Listed medium, letter case ignored.
        {"unchecked row, existing", true, "GAZ", false, 30, 30},
        {"unchecked row, projected", true, "gaz", true, 30, 30},
        {"checked row, projected", true, "woda", true, 150, 12},
        {"checked row, existing", true, "woda", false, 150, 150},
        // Not listed: element 7's colour; the text takes it when existing.
        {"unlisted, existing", true, "kanal", false, 3, 3},
        {"unlisted, projected", true, "kanal", true, 3, 12},
        {"row past the table, existing", true,
         "pr\xb9"
         "d",
         false, 3, 3},
        {"row past the table, projected", true,
         "PR\xa5"
         "D",
         true, 3, 12},
    };
    for (const Case& c : cases) {
        topcje->cb_CrossingsColorByMediumType->SetChecked(c.by_medium);
        kolizja k = crossing(0, 4);
        k.medium = c.medium;
        k.projected = c.projected;
        profile().crossings.assign(1, k);
        written::test_painter w("x.dxf");
        w.scheme_crossings(0);
        const auto lines = lines_of(w);
        const auto texts = texts_of(w);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].value(62), std::to_string(c.stroke)) << c.what;
        EXPECT_EQ(lines[0].layer(), "Komentarze") << c.what;
        EXPECT_EQ(texts[0].value(62), std::to_string(c.text)) << c.what;
    }
}

TEST_F(SchemeCrossings, TheTextComesFromTheEntryOrFromTheMainWindowsTemplate) {
    profile().crossings.push_back(crossing(0, 4));
    {
        written::test_painter w("x.dxf");
        w.scheme_crossings(0);
        ASSERT_EQ(texts_of(w).size(), 1u);
        EXPECT_EQ(texts_of(w)[0].value(1), "K gaz");
    }
    Form1->cb_CrossingDescLikeInEditor->SetChecked(false);
    Form1->e_CrossingDescription->SetText("medium: @_tk_medium");
    {
        written::test_painter w("x.dxf");
        w.scheme_crossings(0);
        ASSERT_EQ(texts_of(w).size(), 1u);
        EXPECT_EQ(texts_of(w)[0].value(1), "medium: gaz");
    }
    // An empty text writes no TEXT; the stroke stays.
    Form1->e_CrossingDescription->SetText("");
    written::test_painter w("x.dxf");
    w.scheme_crossings(0);
    EXPECT_EQ(lines_of(w).size(), 1u);
    EXPECT_TRUE(texts_of(w).empty());
}

// ---------------------------------------------------------------------------
// Plot boundaries

TEST_F(SchemeMarks, BoundaryOwnersStandOnBothSidesOfTheStrokeForEachSlope) {
    struct Case {
        const char* what;
        xy n1, n2;
        double angle;
        // Which half of the stroke and which side each owner takes.
        bool first_on_p1;
        int first_side;
        bool second_on_p1;
        int second_side;
    };
    const Case cases[] = {
        // Level, rightward: both along C1 -> P1, the first on side 0.
        {"level, rightward", {0, 0}, {1000, 0}, 90, true, 0, true, 1},
        // Level, leftward: both along C1 -> P2, the first on side 1.
        {"level, leftward", {1000, 0}, {0, 0}, 90, false, 1, false, 0},
        // Upward: P2 (-x) lies left of P1, so "above"; side by N1.y < N2.y.
        {"upward", {0, 0}, {0, 1000}, 90, true, 1, true, 0},
        // Downward: P2 at +x, not "above": along C1 -> P2.
        {"downward", {0, 1000}, {0, 0}, 90, false, 0, false, 1},
        // Rising to the right at 45: P2 lies above the line.
        {"rising", {0, 0}, {1000, 1000}, 90, true, 1, true, 0},
        // Falling to the right: P2 lies above the line, side flags reversed.
        {"falling", {0, 1000}, {1000, 0}, 90, true, 0, true, 1},
        // Rising, crossed at -90: P2 below the line.
        {"rising, angle -90", {0, 0}, {1000, 1000}, -90, false, 1, false, 0},
    };
    for (const Case& c : cases) {
        const double length = std::hypot(c.n2.x - c.n1.x, c.n2.y - c.n1.y) / 100;
        make_profile({{0, c.n1.x, c.n1.y}, {length, c.n2.x, c.n2.y}});
        granica_opis b;
        b.left_text = "Kowalski";
        b.right_text = "Nowak";
        b.node_id = id_of(0);
        b.chainage = 0;
        b.distance = 4;
        b.angle = c.angle;
        profile().boundaries.push_back(b);
        written::test_painter w("x.dxf");
        w.scheme_plot_boundaries(0);

        // C1 4 m along the segment, C2 one metre further; P1, P2 about C1.
        const double ux = (c.n2.x - c.n1.x) / (length * 100);
        const double uy = (c.n2.y - c.n1.y) / (length * 100);
        const xy c1{c.n1.x + 400 * ux, c.n1.y + 400 * uy};
        const double a2 = c.angle * M_PI / 180;
        const double a1 = (c.angle >= 0 ? -(180 - c.angle) : 180 + c.angle) * M_PI / 180;
        const auto turned = [&](double a) {
            return xy{c1.x + 100 * (ux * std::cos(a) - uy * std::sin(a)),
                      c1.y + 100 * (ux * std::sin(a) + uy * std::cos(a))};
        };
        const xy p1 = turned(a1);
        const xy p2 = turned(a2);

        const auto lines = lines_of(w);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        expect_line(lines[0], {p1.x, p1.y, p2.x, p2.y}, c.what);
        const auto texts = texts_of(w);
        ASSERT_EQ(texts.size(), 2u) << c.what;
        expect_same_text(texts[0], reference_text("Kowalski", c1, c.first_on_p1 ? p1 : p2, c.first_side),
                         std::string(c.what) + ", first owner");
        expect_same_text(texts[1], reference_text("Nowak", c1, c.second_on_p1 ? p1 : p2, c.second_side),
                         std::string(c.what) + ", second owner");
    }
}

TEST_F(SchemeMarks, ABoundaryWithoutANodeIsLeftOutOneOnTheTrimmedMiddleStandsInProportion) {
    granica_opis b;
    b.left_text = "A";
    b.right_text = "";
    b.node_id = id_of(1);
    b.chainage = chainage_of(1);
    b.distance = 12;
    b.angle = 90;
    profile().boundaries.push_back(b);
    granica_opis loose = b;
    loose.node_id = 0;
    loose.distance = 2;
    profile().boundaries.push_back(loose);
    granica_opis shown = b;
    shown.distance = 2;
    profile().boundaries.push_back(shown);
    written::test_painter w("x.dxf");
    w.scheme_plot_boundaries(0);
    // The first 5 + 7 x (10 / 20) = 8.5 m from node 1 and the third, each
    // with its one owner text; not the one without a node.
    ASSERT_EQ(lines_of(w).size(), 2u);
    expect_line(lines_of(w)[0], {850, 900, 850, 1100}, "trimmed middle");
    expect_line(lines_of(w)[1], {200, 900, 200, 1100}, "shown");
    ASSERT_EQ(texts_of(w).size(), 2u);
    EXPECT_EQ(texts_of(w)[0].value(1), "A");
}

// ---------------------------------------------------------------------------
// Casing pipes

// Right 15 m, right 30 m (shortened: x 1500 to 3500), up 10 m; half-widths
// 0.3, 0.5, 0.2 and 0.4 m. A casing of 200 mm gives lines 10 units on each
// side of its axis.
class SchemeCasings : public SchemeMarks {
protected:
    SchemeCasings() { make_profile({{0, 0, 0, 0.3}, {15, 1500, 0, 0.5}, {45, 3500, 0, 0.2}, {55, 3500, 1000, 0.4}}); }

    static oslonowa casing(int node, double distance, double length) {
        oslonowa o;
        o.node_id = id_of(node);
        o.chainage = chainage_of(node);
        o.distance = distance;
        o.length = length;
        o.diameter = 200;
        o.kind = "PE";
        o.description = "@t L=@l";
        return o;
    }

    // The two lines of an axis piece on a rightward segment: left (+y)
    // first, then right.
    static std::vector<segment_xy> pair_x(double x1, double x2) { return {{x1, 10, x2, 10}, {x1, -10, x2, -10}}; }
    // On the upward segment at x 3500: left is -x.
    static std::vector<segment_xy> pair_up(double y1, double y2) {
        return {{3490, y1, 3490, y2}, {3510, y1, 3510, y2}};
    }
    static std::vector<segment_xy> join(std::vector<std::vector<segment_xy>> parts) {
        std::vector<segment_xy> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
};

TEST_F(SchemeCasings, PiecesFollowTheDrawnSegments) {
    struct Case {
        const char* what;
        int node;
        double distance, length;
        std::vector<segment_xy> lines;
    };
    // The shortened segment 1 seen from its line at y +10: the first piece
    // ends at M1 x 2480 with a tick from (2480, -4) to (2480, 24); the
    // second starts at M2 x 2520 with its tick; at y -10 the ticks run from
    // (x, -24) to (x, 4).
    const Case cases[] = {
        {"inside a segment", 0, 3, 2, pair_x(300, 500)},
        {"negative length", 0, 5, -2, pair_x(300, 500)},
        // From node 0, pulled 0.3 m off it, to node 1, pulled back 0.5 m.
        {"node to node", 0, 0, 15, pair_x(30, 1450)},
        // Over node 1: the end there pulled back, the start of the next
        // piece pushed off node 1 by its 0.5 m.
        {"over a node", 0, 10, 10, join({pair_x(1000, 1450), pair_x(1550, 2000)})},
        // 22 m from 5 m into the 30 m segment: longer than T, across the
        // break: 5 m from its start to 3 m before its end (x 3200).
        {"across the break",
         1,
         5,
         22,
         {{2000, 10, 2480, 10},
          {2480, -4, 2480, 24},
          {2520, 10, 3200, 10},
          {2520, -4, 2520, 24},
          {2000, -10, 2480, -10},
          {2480, -24, 2480, 4},
          {2520, -10, 3200, -10},
          {2520, -24, 2520, 4}}},
        // Not longer than T: one stroke over the break, as the rule has it.
        {"across the break, not longer than T", 1, 5, 19, pair_x(2000, 2900)},
        // Wholly in the hidden middle: where the marks of that part stand,
        // 5 + (12 - 5) x 10 / 20 = 8.5 m to 5 + (15 - 5) x 10 / 20 = 10 m
        // along the drawn segment: x 1500 + 850 = 2350 to 1500 + 1000 = 2500.
        {"only in the hidden middle", 1, 12, 3, pair_x(2350, 2500)},
        // From the hidden middle into the second piece: from M2 on.
        {"out of the hidden middle", 1, 12, 12, pair_x(2520, 2900)},
        // Past the last node: 5 m into the last segment and on 5 m beyond
        // node 3 (y 1000).
        {"past the last node", 2, 5, 10, pair_up(500, 1500)},
        {"wholly past the last node", 3, 2, 3, pair_up(1200, 1500)},
        // Running past the last node from an earlier segment: the whole
        // remainder goes straight on along that segment, 35 m past node 2.
        {"past the last node from an earlier segment", 1, 25, 40, pair_x(3000, 7000)},
    };
    for (const Case& c : cases) {
        profile().casings.assign(1, casing(c.node, c.distance, c.length));
        written::test_painter w("x.dxf");
        w.scheme_casing_pipes(0);
        const auto lines = lines_of(w);
        expect_lines(lines, c.lines, c.what);
        for (const entity& e : lines) {
            EXPECT_EQ(e.layer(), "Komentarze") << c.what;
            EXPECT_EQ(e.value(62), "3") << c.what;
        }
        EXPECT_EQ(texts_of(w).size(), c.lines.empty() ? 0u : 1u) << c.what;
    }
}

TEST_F(SchemeCasings, TheTextStandsAlongTheFirstPieceOnly) {
    profile().casings.push_back(casing(0, 10, 10));
    {
        written::test_painter w("x.dxf");
        w.scheme_casing_pipes(0);
        const auto texts = texts_of(w);
        ASSERT_EQ(texts.size(), 1u);
        // Along the first piece, x 1000 to 1450 (where it stands: below).
        const entity expected = reference_text("PE L=10", {1000, 0}, {1450, 0}, 0, 130);
        EXPECT_EQ(texts[0].value(1), expected.value(1));
        EXPECT_EQ(texts[0].value(8), expected.value(8));
        EXPECT_EQ(texts[0].value(62), expected.value(62));
        EXPECT_EQ(texts[0].value(50), expected.value(50));
    }
    Form1->cb_ProtectingPipeDescLikeInEditor->SetChecked(false);
    Form1->e_ProtectingPipeDescription->SetText("@_to_typ L=@_to_dlugosc m");
    written::test_painter w("x.dxf");
    w.scheme_casing_pipes(0);
    ASSERT_EQ(texts_of(w).size(), 1u);
    EXPECT_EQ(texts_of(w)[0].value(1), "PE L=10,00 m");
    EXPECT_EQ(texts_of(w)[0].value(62), "130");
}

TEST_F(SchemeCasings, TheTextStandsBesideTheCasingClearOfTheNodeSymbols) {
    // Segment 0 runs right from x 0 to 1500; its nodes' symbols reach 30
    // and 50 units into it. The casing's lower side runs at y -10.
    struct Case {
        const char* what;
        double distance, length;
        bool centred;
    };
    const Case cases[] = {{"at the first node", 0.5, 1, false},
                          {"at the second node", 13, 1.5, false},
                          {"in the middle", 6, 2, true}};
    const double u = drawing().units_per_metre;
    for (const Case& c : cases) {
        profile().casings.assign(1, casing(0, c.distance, c.length));
        written::test_painter w("x.dxf");
        w.scheme_casing_pipes(0);
        const auto texts = texts_of(w);
        ASSERT_EQ(texts.size(), 1u) << c.what;
        const entity& t = texts[0];
        const double h = t.number(40);
        const double length = text_width_at("arial", h / u * 100, t.value(1)) * t.number(41) / 100 * u;
        ASSERT_LT(length, 1420) << c.what;
        EXPECT_GE(t.x(), 30 - 1e-6) << c.what;
        EXPECT_LE(t.x() + length, 1450 + 1e-6) << c.what;
        if (c.centred) {
            EXPECT_NEAR(t.x() + length / 2, 700, 1e-6) << c.what;
        }
        // Wholly below the casing's side, not across the pipe.
        EXPECT_LT(t.y() + h, -10) << c.what;
    }
}

TEST_F(SchemeCasings, CasingsWithoutANodeOrLengthOrSegmentDrawNothing) {
    oslonowa loose = casing(0, 3, 2);
    loose.node_id = 0;
    oslonowa empty = casing(0, 3, 0);
    profile().casings = {loose, empty};
    written::test_painter w("x.dxf");
    w.scheme_casing_pipes(0);
    EXPECT_TRUE(entities_of(w).empty());

    make_profile({{0, 0, 0}});
    profile().casings.assign(1, casing(0, 0, 5));
    written::test_painter one("y.dxf");
    one.scheme_casing_pipes(0);
    EXPECT_TRUE(entities_of(one).empty());
}

// ---------------------------------------------------------------------------
// The passes inside the scheme's walk

// Waits for sheet_painter::draw_scheme (the walk that calls the passes): until
// then the scheme draws only its title block.
TEST_F(SchemeMarks, EachHideButtonLeavesItsPassOutOfTheScheme) {
    Form1->tb_bezmetryki->SetDown(true);
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewScheme->SetDown(true);
    model().project.main_profile = -1;
    // One profile without plan coordinates: walked from (0, 0) to the right.
    odcinek& p = profile();
    for (wezel& w : p.nodes) w.wsplx = w.wsply = 0;
    p.length = p.nodes.back().odl;
    przekroj mark;
    mark.name = "A-A";
    mark.node_id = id_of(0);
    mark.distance = 4;
    p.sections.push_back(mark);
    kolizja k;
    k.medium = "gaz";
    k.description = "K @m";
    k.node_id = id_of(0);
    k.distance = 5;
    p.crossings.push_back(k);
    oslonowa o;
    o.kind = "PE";
    o.description = "@t L=@l";
    o.node_id = id_of(0);
    o.distance = 2;
    o.length = 3;
    o.diameter = 200;
    p.casings.push_back(o);
    granica_opis b;
    b.left_text = "Kowalski";
    b.node_id = id_of(0);
    b.distance = 6;
    p.boundaries.push_back(b);

    const auto shown = [](const std::string& text) {
        written::test_painter w("x.dxf");
        w.draw_scheme();
        for (const entity& t : texts_of(w))
            if (t.value(1) == text) return true;
        return false;
    };
    const struct {
        TToolButton* button;
        const char* text;
    } passes[] = {{Form1->tb_HideProtectingPipes, "PE L=3"},
                  {Form1->tb_HideCrossSections, "A-A"},
                  {Form1->tb_HideCrossing, "K gaz"},
                  {Form1->tb_HideBoundaryDesc, "Kowalski"}};
    for (const auto& pass : passes) EXPECT_TRUE(shown(pass.text)) << pass.text;
    for (const auto& hidden : passes) {
        hidden.button->SetDown(true);
        for (const auto& pass : passes) EXPECT_EQ(shown(pass.text), pass.button != hidden.button) << pass.text;
        hidden.button->SetDown(false);
    }
}

}  // namespace scheme_marks_test
