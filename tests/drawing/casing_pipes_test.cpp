// Casing pipes on the profile read back from the groups they write: the
// two lines piece by piece over the segments, the description's anchor
// and the values they give the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/annotation_fixture.h"

namespace {

using namespace annotation_test;

// The sheet of the fixture: segment 0 from x 5000 to 9000 (chainage 0 to
// 20, 200 units a metre, pipe 100.00 to 99.80), segment 1 from 9000 to
// 12000 (20 to 50, 100 units a metre, 99.70 to 99.40), datum 96. A casing
// pipe of 400 mm around the 200 mm pipe lies 0.1 m below the pipe bottom.
class CasingPipes : public AnnotationTest {
protected:
    CasingPipes() {
        Form1->cb_ProtectingPipeDescLikeInEditor->SetChecked(true);
        topcje->cb_ProtectingTubesDescPlace->SetItemIndex(0);
        for (TCheckBox* c : {topcje->cb_ProtTubesDistance, topcje->cb_ProtTubesEndDistance,
                             topcje->cb_ProtTubesOrdinate, topcje->cb_ProtTubesEndOrdinate})
            c->SetChecked(false);
    }

    // A casing pipe anchored at node `node` (its chainage copied), `distance`
    // from it, `length` long, described by its length.
    static oslonowa casing(int node, double distance, double length) {
        oslonowa o;
        o.node_id = static_cast<uint16_t>(node + 1);
        o.chainage = profile().nodes[static_cast<std::size_t>(node)].odl;
        o.distance = distance;
        o.length = length;
        o.diameter = 400;
        o.kind = "PE";
        o.description = "@t L=@l";
        profile().casings.push_back(o);
        return o;
    }

    struct piece {
        double x1, y1, x2, y2;
    };

    // Every piece's lower line; each has its upper line 0.4 m above it.
    static std::vector<piece> pieces(const written::test_painter& w) {
        const auto lines = of_type(entities_of(w), "LINE");
        EXPECT_EQ(lines.size() % 2, 0u);
        std::vector<piece> out;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            const entity& low = lines[i];
            const entity& high = lines[i + 1];
            EXPECT_EQ(low.value(8), "Oslony");
            EXPECT_EQ(low.value(62), "4");
            expect_point(high.point(10), low.number(10), low.number(20) + 400, "upper line");
            expect_point(high.point(11), low.number(11), low.number(21) + 400, "upper line");
            out.push_back({low.number(10), low.number(20), low.number(11), low.number(21)});
        }
        return out;
    }

    static void expect_pieces(const std::vector<piece>& got, const std::vector<piece>& expected,
                              const std::string& what) {
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const std::string which = what + " piece " + std::to_string(i);
            EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-6) << which;
            EXPECT_NEAR(got[i].y1, expected[i].y1, 1e-6) << which;
            EXPECT_NEAR(got[i].x2, expected[i].x2, 1e-6) << which;
            EXPECT_NEAR(got[i].y2, expected[i].y2, 1e-6) << which;
        }
    }
};

TEST_F(CasingPipes, EachPieceFollowsItsOwnSegmentsSlopeAndScale) {
    struct Case {
        const char* what;
        int node;
        double distance, length;
        std::vector<piece> expected;
    };
    const Case cases[] = {
        // 30 m from 5 m into the 20 m segment: 15 m on each segment.
        {"over two segments", 0, 5, 30, {{6000, 3850, 9000, 3700}, {9000, 3600, 10500, 3450}}},
        // At the node itself it starts 0.01 m inside the segment after it.
        {"from a node", 1, 0, 10, {{9001, 3599.9, 10001, 3499.9}}},
        // A negative length ends at the anchor.
        {"backwards", 1, 5, -10, {{8000, 3750, 9000, 3700}, {9000, 3600, 9500, 3550}}},
        // Before the first node, on the first segment's slope from the first level.
        {"before the profile", 0, -8, 5, {{3400, 3980, 4400, 3930}}},
        // Only up to the last node.
        {"past the end", 1, 25, 10, {{11500, 3350, 12000, 3300}}},
        {"after the end", 2, 2, 3, {}},
    };
    for (const Case& c : cases) {
        written::test_painter w("x.dxf");
        w.draw_casing_pipe(casing(c.node, c.distance, c.length), 96, 0);
        expect_pieces(pieces(w), c.expected, c.what);
    }
}

// The pieces run on the pipe the inverts give, as the sheet draws it, not
// on slopes typed apart from them (3 % and 2 % here, where the inverts
// fall 1 %), and upstream of the first node the first segment's line goes
// on from its outgoing invert, whatever its other side holds.
TEST_F(CasingPipes, ThePiecesFollowTheInvertsNotASlopeTypedApart) {
    profile().nodes[0].spad = 3;
    profile().nodes[1].spad = 2;
    profile().nodes[0].dno.s1 = 100.3;
    // From 5 m: 100 - 0.20 x 5 / 20 = 99.95, less (400 - 200) / 2000 for
    // the casing's bottom: (99.85 - 96) x 1000 = 3850; node 1 at 99.80:
    // 3700; from its outgoing 99.70 (3600) 15 m on: 99.70 - 0.30 x 15 / 30
    // = 99.55: 3450 (not 3850 - 3 % x 15 x 1000 = 3400 on the first piece).
    written::test_painter w("x.dxf");
    w.draw_casing_pipe(casing(0, 5, 30), 96, 0);
    expect_pieces(pieces(w), {{6000, 3850, 9000, 3700}, {9000, 3600, 10500, 3450}}, "typed slopes");
    // 8 m before node 0: 100 + 0.20 x 8 / 20 = 100.08, so (100.08 - 0.1 -
    // 96) x 1000 = 3980; 3 m before it 100.03: 3930; x 5000 - 8 x 200.
    written::test_painter before("x.dxf");
    before.draw_casing_pipe(casing(0, -8, 5), 96, 0);
    expect_pieces(pieces(before), {{3400, 3980, 4400, 3930}}, "before the profile");
}

// Node symbols that trim the pipe (1 m after node 0, 1 m before node 1)
// leave the casing where the pipe's level between the nodes puts it, on
// which the sheet draws the pipe between the symbols' edges: from 5 m at
// 100 - 0.20 x 5 / 20 = 99.95, its bottom 0.1 lower, (99.85 - 96) x 1000 =
// 3850, to 15 m at 99.85, 3750.
TEST_F(CasingPipes, TheSymbolsEdgesLeaveTheCasingWhereThePipesLevelPutsIt) {
    writer.sheet.pipe_end(0).s2 = 5200;
    writer.sheet.pipe_end(1).s1 = 8900;
    writer.draw_casing_pipe(casing(0, 5, 10), 96, 0);
    expect_pieces(pieces(writer), {{6000, 3850, 8000, 3750}}, "on the pipe between the nodes' levels");
}

TEST_F(CasingPipes, TheDescriptionStandsAtTheStartTheMiddleOrTheEnd) {
    struct Case {
        int place;
        int node;
        double distance, length;
        double x, y;
    };
    const Case cases[] = {
        {0, 0, 5, 30, 6000, 3850},
        {2, 0, 5, 30, 10500, 3450},
        // Longer than its segment: the middle found afresh, chainage 20 on
        // the second segment.
        {1, 0, 5, 30, 9000, 3600},
        // Within one segment: the middle of its lower line.
        {1, 0, 5, 10, 7000, 3800},
        // Past the last node the middle of what was drawn.
        {1, 1, 25, 10, 11750, 3325},
        // Wholly after the last node: nothing drawn, the text still at
        // its start on the last level.
        {0, 2, 2, 3, 12200, 3300},
        {1, 2, 2, 3, 12350, 3300},
        {2, 2, 2, 3, 12200, 3300},
    };
    for (const Case& c : cases) {
        topcje->cb_ProtectingTubesDescPlace->SetItemIndex(c.place);
        written::test_painter w("x.dxf");
        profile().casings.clear();
        w.draw_casing_pipe(casing(c.node, c.distance, c.length), 96, 0);
        ASSERT_EQ(w.drawing_texts.size(), 1u) << c.place;
        const tekst& t = w.drawing_texts[0];
        const std::string what = std::to_string(c.place) + " at " + std::to_string(c.node);
        EXPECT_NEAR(t.position, c.x, 1e-6) << what;
        EXPECT_NEAR(t.y, c.y, 1e-6) << what;
        EXPECT_EQ(t.type, 'o');
        EXPECT_EQ(t.colour, 130);
        EXPECT_EQ(t.layer, "Oslony");
        EXPECT_EQ(t.second_flag, 0);
    }
}

TEST_F(CasingPipes, TheDescriptionComesFromTheEntryOrFromTheMainWindowsPattern) {
    writer.draw_casing_pipe(casing(0, 5, -12.5), 96, 0);
    ASSERT_EQ(writer.drawing_texts.size(), 1u);
    EXPECT_EQ(writer.drawing_texts[0].text, "PE L=12,5");

    Form1->cb_ProtectingPipeDescLikeInEditor->SetChecked(false);
    Form1->e_ProtectingPipeDescription->SetText("@_to_typ fi @_to_srednica");
    written::test_painter w("x.dxf");
    w.draw_casing_pipe(profile().casings[0], 96, 0);
    ASSERT_EQ(w.drawing_texts.size(), 1u);
    // The diameter in millimetres whole, as the editor shows it.
    EXPECT_EQ(w.drawing_texts[0].text, "PE fi 400");

    // An empty description joins nothing; the pipe is drawn all the same.
    Form1->e_ProtectingPipeDescription->SetText("");
    written::test_painter empty("x.dxf");
    empty.draw_casing_pipe(profile().casings[0], 96, 0);
    EXPECT_TRUE(empty.drawing_texts.empty());
    EXPECT_EQ(pieces(empty).size(), 1u);
}

TEST_F(CasingPipes, TheElementsFlagsHideTheLinesButNotTheDescription) {
    settings().line_defs[element_oslon].media = "w";  // not for this sewer
    writer.draw_casing_pipe(casing(0, 5, 10), 96, 0);
    EXPECT_TRUE(of_type(entities_of(writer), "LINE").empty());
    EXPECT_EQ(writer.drawing_texts.size(), 1u);
}

// The chainages and pipe levels of the ends go through the table's
// band-value writer: the start 5 and the end 35 with the pipe there (99.95
// and 99.55) in the casing style's colour; past the last node the level follows the last
// node's, never "no value".
TEST_F(CasingPipes, TheEndsChainagesAndPipeLevelsGoIntoTheTable) {
    row("dno").shown = true;
    row("odleglosc").shown = true;
    for (TCheckBox* c : {topcje->cb_ProtTubesDistance, topcje->cb_ProtTubesEndDistance, topcje->cb_ProtTubesOrdinate,
                         topcje->cb_ProtTubesEndOrdinate})
        c->SetChecked(true);
    writer.draw_casing_pipe(casing(0, 5, 30), 96, 0);
    std::vector<std::pair<std::string, std::string>> values;
    for (const entity& t : of_type(entities_of(writer), "TEXT")) values.emplace_back(t.value(1), t.value(62));
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{
                          {"5,00", "130"}, {"35,00", "130"}, {"99,95", "130"}, {"99,55", "130"}}));

    written::test_painter w("x.dxf");
    profile().rzedna = 1;  // written at the pipe's axis
    w.draw_casing_pipe(casing(1, 25, 10), 96, 0);
    values.clear();
    for (const entity& t : of_type(entities_of(w), "TEXT")) values.emplace_back(t.value(1), t.value(62));
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{
                          {"45,00", "130"}, {"55,00", "130"}, {"99,55", "130"}, {"99,50", "130"}}));
}

}  // namespace
