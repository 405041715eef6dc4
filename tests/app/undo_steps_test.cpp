// Undo steps: the entries a command records while its scope lives are taken
// back and done again as one step, in the right order when a value was
// changed twice, over the profiles the step touched.
#include <gtest/gtest.h>

#include "app/undo.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/input.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class UndoSteps : public ProgramTest {
protected:
    UndoSteps() {
        prog->show_main_window();
        model().profiles.clear();
        add_profile("a", 1, {0, 10, 20});
        add_profile("b", 2, {0, 10});
        Form1->tabs_odswiez(0);
    }
    static wezel& node(std::size_t p, std::size_t i) { return model().profiles[p].nodes[i]; }
    static uint8_t col(column_kind k) { return static_cast<uint8_t>(model().position_of(k)); }
    // Records the comment's change as a command does, then makes it.
    static void set_comment(uint16_t p, int i, const std::string& text) {
        Form1->undo(col(column_kind::kom), p, i, text, 0, 0);
        node(p, static_cast<std::size_t>(i)).kom = text;
    }
};

TEST_F(UndoSteps, AScopeMakesOneStepTakenBackAndDoneAgainWhole) {
    set_comment(0, 0, "single");
    {
        undo_step_scope step;
        set_comment(0, 1, "x");
        set_comment(0, 1, "y");  // the same value twice: undo must end on the first old value
        set_comment(0, 2, "z");
        {
            undo_step_scope nested;  // an inner command joins the outer step
            set_comment(1, 0, "w");
        }
    }
    ASSERT_EQ(model().undo_list.size(), 2u);
    EXPECT_EQ(model().undo_list.front().entries.size(), 4u);

    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 1).kom, "");
    EXPECT_EQ(node(0, 2).kom, "");
    EXPECT_EQ(node(1, 0).kom, "");
    EXPECT_EQ(node(0, 0).kom, "single");  // the step before is left
    EXPECT_EQ(model().current_profile, 0) << "the profile of the step's first entry is shown";
    EXPECT_TRUE(Form1->a_Redo->Enabled());

    user::key('Y', ssCtrl);
    EXPECT_EQ(node(0, 1).kom, "y");
    EXPECT_EQ(node(0, 2).kom, "z");
    EXPECT_EQ(node(1, 0).kom, "w");
    user::key('Z', ssCtrl);
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 1).kom, "");
    EXPECT_EQ(node(0, 0).kom, "");
    EXPECT_FALSE(Form1->a_Undo->Enabled());
}

TEST_F(UndoSteps, AScopeWithoutChangesLeavesNoStepAndStepsCountTowardsTheLimit) {
    { undo_step_scope nothing; }
    EXPECT_TRUE(model().undo_list.empty());
    for (int i = 0; i < 101; ++i) {
        undo_step_scope step;
        set_comment(0, 0, "a" + std::to_string(i));
        set_comment(0, 1, "b" + std::to_string(i));
    }
    ASSERT_EQ(model().undo_list.size(), 100u);
    EXPECT_EQ(model().undo_list.back().entries.size(), 2u) << "the oldest step goes whole";
    // After a scope the next record is a step of its own.
    set_comment(0, 2, "alone");
    EXPECT_EQ(model().undo_list.front().entries.size(), 1u);
}

TEST_F(UndoSteps, EntriesOfAGoneNodeAreDroppedAndTheRestOfTheStepTakenBack) {
    {
        undo_step_scope step;
        set_comment(0, 0, "kept");
        set_comment(0, 2, "gone");
    }
    model().profiles[0].nodes.pop_back();
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0, 0).kom, "");
    ASSERT_EQ(model().redo_list.size(), 1u);
    EXPECT_EQ(model().redo_list.front().entries.size(), 1u);
}

}  // namespace
