// The project reader on any file, read as a project file and as a legacy
// text: a file is read or refused, never more. What was read is written as
// a project file's body and read back, which must not be refused and must
// hold all it declares. A project file read on several threads is read or
// refused alike: the same fault, or the same body, faults and missing parts.
// Every node read has an id of its own in its profile.
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "files/project_reader.h"
#include "files/project_writer.h"
#include "fuzz_support.h"
#include "model/state.h"
#include "platform/sysutils.h"
#include "model/project_edit.h"

namespace {

model_state& state() {
    static model_state* s = [] {
        auto* m = new model_state;
        set_model(m);
        return m;
    }();
    return *s;
}

// What was read, in the open project, written as a project file's body.
std::string body_of(project_content& content) {
    model_state& m = state();
    m.profiles = std::move(content.profiles);
    {
        project_edit read(project_edit::kind::load);
        m.project.sumps.assign(read, std::move(content.sumps));
    }
    m.project.pipe_series = std::move(content.pipe_series);
    std::string body;
    project_body(body);
    return body;
}

// The file read on `threads` threads into `content`; the fault's text when
// it is refused.
std::optional<std::string> refusal(const project_text& text, project_kind kind, project_content& content,
                                   std::size_t threads) {
    try {
        read_project(text, kind, content, threads);
    } catch (const project_file_error& e) {
        return e.what();
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model_state& m = state();
    decimal_separator = '.';
    const project_text text{std::string(input_text(data, size))};
    for (const project_kind kind : {project_kind::project, project_kind::legacy}) {
        project_content content;
        const std::optional<std::string> fault = refusal(text, kind, content, 1);
        if (kind == project_kind::project) {
            project_content threaded;
            expect(refusal(text, kind, threaded, 3) == fault);
            if (!fault) {
                expect(threaded.faults.count == content.faults.count && threaded.faults.first == content.faults.first);
                expect(threaded.missing == content.missing);
                const std::string threaded_body = body_of(threaded);
                project_content copy = content;
                expect(body_of(copy) == threaded_body);
            }
        }
        if (fault) continue;
        // Every node of a profile has an id of its own, and none is 0.
        for (const odcinek& p : content.profiles) {
            std::set<uint16_t> ids;
            for (const wezel& w : p.nodes) expect(w.id != 0 && ids.insert(w.id).second);
        }
        const std::string body = body_of(content);
        project_content again;
        try {
            read_project(project_text(body), project_kind::project, again);
        } catch (const project_file_error&) {
            expect(false);
        }
        expect(again.profiles.size() == m.profiles.size());
        // The body holds every node it declares.
        expect(again.missing.empty());
    }
    return 0;
}
