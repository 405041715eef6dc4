/*
 * Keeps a job's share done between 0 and 100, and at each check runs the process-wide test hook,
 * then the input poll, before a stop that was asked for raises job_cancelled.
 */
#include "platform/job_feedback.h"

#include <algorithm>
#include <utility>

namespace {

job_check_hook& check_hook() {
    static job_check_hook hook;
    return hook;
}

}  // namespace

void set_job_check_hook(job_check_hook hook) { check_hook() = std::move(hook); }

void job_feedback::set_progress(int percent) {
    percent = std::clamp(percent, 0, 100);
    // After clamping, an unchanged value reports nothing: 150 while already at 100 gives no
    // progress_changed call.
    if (percent == progress_) return;
    progress_ = percent;
    progress_changed(percent);
}

void job_feedback::check() {
    ++checks_;
    // A copy: the hook may remove itself.
    if (check_hook()) {
        const job_check_hook hook = check_hook();
        hook(*this, checks_);
    }
    poll();
    if (is_cancelled()) throw job_cancelled();
}
