// The length, slope and diameter typed on the last (or only) node belong to
// the section to the next node: they stay stored and shown, a cell left
// untouched does not empty them, and the node added next continues the
// section (its chainage, and its pipe ordinate by the slope where the pipe
// ordinates are entered).
#include <gtest/gtest.h>

#include <string>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "model/columns.h"
#include "model/pairs.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class LastNodeSection : public ProgramTest {
protected:
    LastNodeSection() {
        keep_entered_values();
        prog->show_main_window();
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);
        model().profiles.clear();
        add_profile("p", 1, {0});
        model().profiles[0].rysuj = true;
        model().profiles[0].pl2r_wart = true;  // as the program makes a profile
        Form1->tabs_odswiez(0);
    }
    static node_list& nodes() { return model().profiles[0].nodes; }
    static int col(column_kind k) { return model().position_of(k); }
    static const std::string& cell(column_kind k, int n) { return Form1->sg1->Cells(col(k), n + 2); }
    static void enter(column_kind k, int n, const std::string& text) {
        Form1->sg1->FocusCell(col(k), n + 2, true);
        user::focus(Form1->sg1);
        user::key(VK_F2);
        Form1->sg1->SetEditorText("");
        user::type(Form1->sg1, text);
        user::key(VK_RETURN);
        if (Form1->sg1->editing()) user::key(VK_ESCAPE);
    }
};

TEST_F(LastNodeSection, TheSectionTypedBeforeTheNextNodeExistsIsKeptShownAndCarriedOn) {
    struct Case {
        int distance;  // 0 lengths entered, 1 chainages entered
        int kept;      // 0 pipe ordinates, 2 slopes
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 2}, Case{1, 2}}) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + ", kept " + std::to_string(c.kept));
        nodes().resize(1);
        Form1->rg_ManuallyValueDistance->SetItemIndex(c.distance);
        Form1->rg_ManuallyValue->SetItemIndex(c.kept);
        Form1->tabs_odswiez(0);
        enter(column_kind::ter, 0, "102.5");
        enter(column_kind::dno, 0, "100");
        enter(column_kind::odl, 0, "40");
        // The engineer goes on along the row: the section to node 2.
        enter(column_kind::dlug, 0, "25");
        enter(column_kind::spad, 0, "2");
        enter(column_kind::fi, 0, "300");
        ASSERT_EQ(nodes().size(), 1u);
        EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
        EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
        EXPECT_EQ(nodes()[0].fi, value_pair(300));
        EXPECT_EQ(cell(column_kind::dlug, 0), "25.00");
        EXPECT_EQ(cell(column_kind::spad, 0), "2.00");
        EXPECT_EQ(cell(column_kind::fi, 0), "300");

        // An editor opened on the cells and left without typing empties nothing.
        for (column_kind k : {column_kind::dlug, column_kind::spad, column_kind::fi}) {
            Form1->sg1->FocusCell(col(k), 2, true);
            user::focus(Form1->sg1);
            user::key(VK_F2);
            user::key(VK_RETURN);
            if (Form1->sg1->editing()) user::key(VK_ESCAPE);
        }
        EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
        EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
        EXPECT_EQ(nodes()[0].fi, value_pair(300));

        // Down on the last row adds node 2, which continues the section.
        Form1->sg1->FocusCell(col(column_kind::ter), 2, true);
        user::focus(Form1->sg1);
        user::key(VK_DOWN);
        ASSERT_EQ(nodes().size(), 2u);
        EXPECT_DOUBLE_EQ(nodes()[1].odl, 65);
        EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
        EXPECT_DOUBLE_EQ(nodes()[1].dno.s1, 99.5) << "the pipe falls by 2 % over 25 m";
        EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
        EXPECT_EQ(fi(0, 0, "s1"), 300) << "the section's diameter";
        EXPECT_EQ(cell(column_kind::odl, 1), "65.00");
        EXPECT_EQ(cell(column_kind::dno, 1), "99.50");
    }
}

TEST_F(LastNodeSection, AnEmptySectionOfTheLastNodeIsNoWarningAndAKeptOneIsNoneEither) {
    enter(column_kind::ter, 0, "102.5");
    enter(column_kind::dno, 0, "100");
    enter(column_kind::zag, 0, "2.5");
    enter(column_kind::odl, 0, "0");
    EXPECT_TRUE(tWarnings->err_lok()) << "no length, slope or diameter is asked of the last node";
    enter(column_kind::dlug, 0, "25");
    EXPECT_TRUE(tWarnings->err_lok());
}

}  // namespace
