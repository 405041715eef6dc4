/*
 * Ties the job to the running application from construction to destruction; polls handle pending
 * input only while that tie holds.
 */
#include "platform/window_job.h"

#include "platform/forms.h"
#include "platform/services.h"

window_job::window_job(TControl* cancel) {
    if (TApplication* app = current_application()) {
        app->begin_job(*this, cancel);
        registered_ = true;
    }
}

window_job::~window_job() {
    // A job made without an application was never begun, so there is nothing to end.
    if (!registered_) return;
    if (TApplication* app = current_application()) app->end_job(*this);
}

void window_job::poll() {
    if (registered_) services().process_job_input();
}
