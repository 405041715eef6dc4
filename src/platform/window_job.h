// A long job run in the window on its one thread, as a modal progress
// dialog runs one: while it lives, a user reaches only its cancel control
// (a click) and the Esc key, which both stop it; at each of its checks the
// window system's pending events are handled under that rule, so the
// progress shows and the stop is heard. Nothing else can start meanwhile.
#pragma once

#include "platform/job_feedback.h"

class TControl;

class window_job : public job_feedback {
public:
    // `cancel`: the control whose click stops the job (nullptr: Esc alone).
    // Without a running application the job only counts its checks.
    explicit window_job(TControl* cancel);
    ~window_job() override;

protected:
    void poll() override;

private:
    bool registered_ = false;
};
