// What a long job (the drawing, and the exports and the estimate's
// calculation after it) and whoever started it share: the share done, a
// request to stop, and the points where the job looks for that request.
// The job runs on the window's one thread; at each check the user's input
// gets its turn (window_job), so that a stop asked for with a button or a
// key is heard while the job runs.
#pragma once

#include <atomic>
#include <functional>

#include "platform/exceptions.h"

class job_feedback {
public:
    job_feedback() = default;
    virtual ~job_feedback() = default;
    job_feedback(const job_feedback&) = delete;
    job_feedback& operator=(const job_feedback&) = delete;

    // Asks the job to stop at its next check.
    void cancel() noexcept { cancelled_ = true; }
    bool is_cancelled() const noexcept { return cancelled_; }

    // The share of the job done, 0 to 100 (a value outside is taken to the
    // nearer end).
    void set_progress(int percent);
    int progress() const noexcept { return progress_; }

    // A point where the job may stop: the user's input gets its turn, then a
    // job asked to stop raises job_cancelled. A job checks often enough for
    // a stop to come at once to a person's eye (the drawing at every 2 MB it
    // writes).
    void check();
    // The checks so far.
    long checks() const noexcept { return checks_; }

protected:
    // The user's input gets its turn (nothing here).
    virtual void poll() {}
    // The share done changed.
    virtual void progress_changed(int /*percent*/) {}

private:
    std::atomic<bool> cancelled_{false};
    int progress_ = 0;
    long checks_ = 0;
};

// A job stopped at the user's request. Silent where nothing else catches
// it, as every EAbort.
class job_cancelled : public EAbort {};

// Tests act at a chosen check of a job (press its cancel button, say):
// called at every check, before the user's input gets its turn, with the
// job and the check's number (from 1). Process-wide; an empty hook removes
// it.
using job_check_hook = std::function<void(job_feedback& job, long check)>;
void set_job_check_hook(job_check_hook hook);
