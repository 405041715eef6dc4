// A long job in the window: its feedback (the share done, a stop asked for
// and raised at the next check, the test's hook at each check), and the
// window's input while it runs: only its cancel control and Esc, which
// both stop it; every other action is refused and the timers wait.
#include <gtest/gtest.h>

#include <vector>

#include "platform/comctrls.h"
#include "platform/input.h"
#include "platform/job_feedback.h"
#include "platform/stdctrls.h"
#include "platform/window_job.h"
#include "support/toolkit_fixture.h"

namespace {

class counted_job : public job_feedback {
public:
    std::vector<int> shown;
    int polls = 0;

protected:
    void poll() override { ++polls; }
    void progress_changed(int percent) override { shown.push_back(percent); }
};

TEST(JobFeedback, TheShareDoneStaysWithinHundredAndAStopComesAtTheNextCheck) {
    counted_job job;
    for (const int p : {10, 10, 150, -5, 40}) job.set_progress(p);
    EXPECT_EQ(job.shown, (std::vector<int>{10, 100, 0, 40}));
    EXPECT_EQ(job.progress(), 40);
    job.check();
    job.check();
    EXPECT_EQ(job.checks(), 2);
    EXPECT_EQ(job.polls, 2);
    job.cancel();
    EXPECT_TRUE(job.is_cancelled());
    EXPECT_THROW(job.check(), job_cancelled);
    // Silent where nothing else catches it.
    EXPECT_THROW(job.check(), EAbort);
}

TEST(JobFeedback, TheTestsHookSeesEveryCheckBeforeTheInputAndMayStopTheJob) {
    counted_job job;
    std::vector<long> seen;
    set_job_check_hook([&seen](job_feedback& j, long check) {
        seen.push_back(check);
        if (check == 3) j.cancel();
    });
    job.check();
    job.check();
    EXPECT_THROW(job.check(), job_cancelled);
    set_job_check_hook({});
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(job.polls, 3);
}

class WindowJob : public ToolkitTest {
protected:
    WindowJob() {
        form = make_form();
        cancel = button("b_Cancel");
        other = button("b_Other");
        edit = new TEdit(form);
        edit->SetParent(form);
        timer = new TTimer(form);
        timer->OnTimer = [this](TObject*) { ++ticks; };
    }
    TButton* button(const char* name) {
        auto* b = new TButton(form);
        b->SetName(name);
        b->SetParent(form);
        b->OnClick = [this, b](TObject*) { clicked.push_back(b); };
        return b;
    }
    TForm* form;
    TButton* cancel;
    TButton* other;
    TEdit* edit;
    TTimer* timer;
    std::vector<TControl*> clicked;
    int ticks = 0;
};

TEST_F(WindowJob, WhileItRunsOnlyItsCancelControlAndEscReachTheWindow) {
    {
        window_job job(cancel);
        EXPECT_EQ(app->running_job(), &job);
        EXPECT_EQ(app->job_cancel_control(), cancel);
        // No other control, key, menu or close: a user cannot reach them.
        EXPECT_THROW(user::click(other), ScriptError);
        EXPECT_THROW(user::type(edit, "a"), ScriptError);
        EXPECT_THROW(user::key('A'), ScriptError);
        EXPECT_THROW(user::close(form), ScriptError);
        EXPECT_TRUE(form->Visible());
        EXPECT_TRUE(edit->Text().empty());
        // The timers wait.
        user::timer(timer);
        EXPECT_EQ(ticks, 0);
        job.check();
        // Esc stops the job; its release is nothing more.
        user::key(VK_ESCAPE);
        EXPECT_TRUE(job.is_cancelled());
        EXPECT_THROW(job.check(), job_cancelled);
    }
    {
        // The cancel control stops the job and does nothing else: no click
        // of its own, no focus taken from where it was.
        edit->SetFocus();
        window_job job(cancel);
        user::click(cancel);
        EXPECT_TRUE(job.is_cancelled());
        EXPECT_TRUE(clicked.empty());
        EXPECT_TRUE(edit->Focused());
    }
    // Once the job is over the window hears everything again.
    EXPECT_EQ(app->running_job(), nullptr);
    user::click(other);
    user::timer(timer);
    EXPECT_EQ(clicked, (std::vector<TControl*>{other}));
    EXPECT_EQ(ticks, 1);
}

TEST_F(WindowJob, JobsNestAndTheInnermostHearsTheUser) {
    window_job outer(cancel);
    {
        window_job inner(nullptr);
        EXPECT_EQ(app->running_job(), &inner);
        EXPECT_THROW(user::click(cancel), ScriptError);
        user::key(VK_ESCAPE);
        EXPECT_TRUE(inner.is_cancelled());
        EXPECT_FALSE(outer.is_cancelled());
    }
    EXPECT_EQ(app->running_job(), &outer);
    user::click(cancel);
    EXPECT_TRUE(outer.is_cancelled());
}

}  // namespace
