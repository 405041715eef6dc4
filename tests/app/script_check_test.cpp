/*
 * Checks that a program test left holding a scripted answer or modal responder the program never
 * used fails with a message naming them, unless the test says it means to leave them.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/fixture.h"

namespace {

// A program test of its own, run inside the checks below.
struct ScriptedProgram : ProgramTest {
    // Overriding the pure TestBody lets the fixture be built by hand inside an ordinary test.
    void TestBody() override {}
    void leave_an_answer() { ui().answer(IDYES); }
    void leave_a_responder() {
        ui().on_modal("Ttopcje", [](TForm&) {});
    }
    void mean_it() { allow_unused_script(); }
};

TEST(ProgramTestScript, AnAnswerTheProgramNeverAskedForFailsTheTest) {
    // t is destroyed inside the block, so the failure for its unused script is caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedProgram t;
            t.leave_an_answer();
            t.leave_a_responder();
        },
        "scripted but never used: 1 question answer, 1 modal responder (Ttopcje)");
}

TEST(ProgramTestScript, ATestThatMeansToLeaveAnswersOverSaysSo) {
    ScriptedProgram t;
    t.leave_an_answer();
    // Without this call, the leftover answer would fail this test.
    t.mean_it();
}

}  // namespace
