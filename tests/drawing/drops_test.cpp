// The step of the pipe at a node read back from its entities: nothing at
// equal ordinates, the ordinate marks with the pipe-ordinate mode, one line
// on a single-line profile or a box of the pipe's width, and the axis from
// the diameter the settings give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing/fittings_fixture.h"
#include "model/settings_state.h"

namespace {

using namespace fittings_test;

// At node 1 (x 9000, factor 100) of the fittings sheet: the outgoing pipe
// `a` below the incoming `b`, as the profile sheet passes them.
class PipeSteps : public FittingsTest {
protected:
    PipeSteps() { settings().draw_axis_from = 200; }
};

TEST_F(PipeSteps, EqualOrdinatesDrawNothingNotEvenTheMarks) {
    for (const bool single : {false, true}) {
        topcje->cb_1PipeLine->SetChecked(single);
        written::test_painter w("d.dxf");
        w.draw_drop(1, true, 99.7, 99.7, 200, 0, 300, 9000, 1, -1);
        EXPECT_TRUE(entities_of(w).empty()) << (single ? "one line" : "two lines");
    }
}

TEST_F(PipeSteps, TheMarksShowTheOrdinateOfTheModeOnEitherSide) {
    // Mode "osi": an ordinate of 100.00 at a 200 mm pipe is its axis, 100.10.
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    writer.draw_drop(1, true, 99.5, 100.0, 200, 0, 200, 9000, -1, 1);
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].value(1), "100,10");
    EXPECT_EQ(t[1].value(1), "99,60");
    const auto koment = of_type(on("Komentarze"), "LINE");
    ASSERT_EQ(koment.size(), 2u * 4);
    // The incoming pipe's mark to the right of the node, the outgoing
    // one's to the left, both shifted by half of c at the node's factor.
    expect_line(koment[0], 9020, 4100, 9220, 4100, "incoming leader");
    expect_line(koment[4], 8180, 3600, 8980, 3600, "outgoing leader");

    // Mode "dno" shows the ordinates as entered.
    Form1->rg_PipeOrdinateMode->SetItemIndex(0);
    written::test_painter w("b.dxf");
    w.draw_drop(1, true, 99.5, 100.0, 200, 0, 200, 9000, 0, 1);
    const auto bottom = of_type(entities_of(w), "TEXT");
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0].value(1), "100,00");
}

TEST_F(PipeSteps, OneLineOnASingleLineProfileAndABoxOfThePipeOtherwise) {
    topcje->cb_1PipeLine->SetChecked(true);
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    writer.draw_drop(1, true, 99.7, 99.8, 200, 0, 300, 9000, 0, 0);
    auto pipe = on("Rury");
    ASSERT_EQ(pipe.size(), 1u);
    // From the lower pipe's axis (200 mm) to the upper one's (300 mm).
    expect_line(pipe[0], 9000, 3800, 9000, 3950, "single line");
    EXPECT_TRUE(on("Osie").empty());

    // Two lines: the box is c = 200 mm wide (20 at the factor 100), its
    // outer wall on the lower pipe's side, open where the pipes enter.
    topcje->cb_1PipeLine->SetChecked(false);
    written::test_painter w("b.dxf");
    w.draw_drop(1, true, 99.7, 99.8, 200, 0, 300, 9000, 0, 0);
    pipe = annotation_test::on_layer(entities_of(w), "Rury");
    ASSERT_EQ(pipe.size(), 4u);
    expect_line(pipe[0], 8990, 3700, 8990, 3800, "outer wall");
    expect_line(pipe[1], 9010, 3900, 9010, 4100, "inner wall");
    expect_line(pipe[2], 9010, 3700, 8990, 3700, "bottom");
    expect_line(pipe[3], 9010, 4100, 8990, 4100, "top");

    // Rising the other way, the walls change sides.
    written::test_painter r("r.dxf");
    r.draw_drop(1, true, 99.8, 99.7, 200, 0, 300, 9000, 0, 0);
    pipe = annotation_test::on_layer(entities_of(r), "Rury");
    ASSERT_EQ(pipe.size(), 4u);
    expect_line(pipe[0], 9010, 3700, 9010, 3800, "outer wall");
    expect_line(pipe[1], 8990, 4000, 8990, 4000, "inner wall");
}

TEST_F(PipeSteps, TheAxisIsDrawnFromTheDiameterTheSettingsGive) {
    struct Case {
        double c;
        bool axis;
    };
    for (const Case k : {Case{150, false}, Case{200, true}, Case{250, true}}) {
        written::test_painter w("a.dxf");
        w.draw_drop(1, true, 99.7, 99.8, k.c, 0, 300, 9000, 0, 0);
        const auto axis = annotation_test::on_layer(entities_of(w), "Osie");
        const std::string what = "c " + std::to_string(k.c);
        ASSERT_EQ(axis.size(), k.axis ? 1u : 0u) << what;
        if (k.axis) expect_line(axis[0], 9000, 3700 + k.c / 2, 9000, 3950, what);
    }
    // Not for a network the axis element leaves out.
    settings().line_defs[element_os_rury].media = "w,";
    written::test_painter w("n.dxf");
    w.draw_drop(1, true, 99.7, 99.8, 250, 0, 300, 9000, 0, 0);
    EXPECT_TRUE(annotation_test::on_layer(entities_of(w), "Osie").empty());
}

}  // namespace

namespace {

using namespace fittings_test;

class PipeStepsOnTheSheet : public FittingsTest {};

TEST_F(PipeStepsOnTheSheet, TheNodeLoopDrawsTheStepAtACascade) {
    // Node 1 steps from 99.80 in to 99.70 out: a box 20 wide at x 9000.
    writer.draw_pipes_and_objects(0);
    EXPECT_TRUE(has_line(8990, 3700, 8990, 3800)) << "outer wall";
    EXPECT_TRUE(has_line(9010, 3900, 9010, 4000)) << "inner wall";
    EXPECT_TRUE(has_line(9010, 4000, 8990, 4000)) << "top";

    // Without the step no vertical line stands at the node.
    model().profiles[0].nodes[1].dno = value_pair(99.8);
    written::test_painter w("n.dxf");
    w.draw_pipes_and_objects(0);
    for (const entity& e : of_type(entities_of(w), "LINE"))
        EXPECT_FALSE(std::fabs(e.x(10) - 8990) < 1e-6 && std::fabs(e.x(11) - 8990) < 1e-6);
}

}  // namespace
