// What the drawing-file reader could not read, as values: each problem
// with its line of the file. The reader tells each one as it meets it to
// an answer, which for an entity it could not read says whether the
// reading goes on; the preview's answer shows the boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the reader could not read.
struct dxf_problem {
    enum class kind {
        entity,  // an entity of the ENTITIES section, skipped unless the answer stops the reading
        other,   // another error while an entity was read: reading went on
        fatal,   // the reading ended here; what was read before is kept
    };
    kind what = kind::fatal;
    std::string reason;  // the message alone
    int64_t line = -1;   // the line of the file at or near which it failed; -1 for the user's stop
    std::string text;    // the whole message: the reason, and the line where the reader gives one
    bool operator==(const dxf_problem&) const = default;
};

// Told of each problem as the reader meets it; for an entity problem the
// answer says whether the reading goes on (false stops it, and a fatal
// "User aborted" follows). The answer to the other kinds is not used.
using dxf_problem_answer = std::function<bool(const dxf_problem&)>;

// The boxes of the preview: an entity problem in "DXF read error warning"
// with OK (go on) and Cancel (stop), another error in a plain box, an error
// that ends the reading in "DXF Read Error" with a warning icon; true
// unless Cancel was chosen.
bool show_dxf_problem(const dxf_problem& problem);
