// The drawing-file reader on any bytes: it ends (a hang is the fuzzer's
// time-out), keeps what it read and lists what it could not, at most one
// error that ends the reading and that one last; an answer of no to a
// skipped entity stops there. Every entity read reports its extents,
// describes itself and draws on a recording canvas, and every list draws
// whole and for a visible rectangle; the drawing written back as a file
// reads again into the same layers and entity lists, without a problem.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_test_support.h"
#include "drawing/entities.h"
#include "fuzz_support.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/sysutils.h"

namespace {

// Headless services that show no box: the reader shows none.
HeadlessServices& quiet() {
    static HeadlessServices* s = [] {
        auto* h = new HeadlessServices(scratch().path());
        set_services(h);
        return h;
    }();
    return *s;
}

// The drawing of the bytes, with the problems the reader listed; each
// skipped entity answered `go_on`.
std::unique_ptr<DXF_Object> read(std::string bytes, bool go_on, std::vector<dxf_problem>& problems) {
    std::size_t heard = 0;
    DXF_Reader reader(dxf_bytes{std::move(bytes)}, [&](const dxf_problem&) {
        ++heard;
        return go_on;
    });
    reader.read_file();
    problems = reader.problems();
    expect(heard == problems.size());
    auto d = std::make_unique<DXF_Object>("fuzz.dxf");
    d->set_extents(reader.extents_max(), reader.extents_min());
    d->take_layers(reader.take_layers());
    return d;
}

// Scale 1, y downwards, kept well inside the device's range.
TPoint project(const void*, const point3& p, const matrix4* t) {
    const point3 q = point3_transform(t, p);
    auto device = [](double v) {
        if (!(v > -1e6)) return -1000000;
        if (!(v < 1e6)) return 1000000;
        return static_cast<int>(v);
    };
    return {device(q.x), device(-q.y)};
}

void exercise(const DXF_Entity& e) {
    RecordingCanvas canvas;
    e.draw(canvas, nullptr, project, nullptr);
    e.draw_vertices(canvas, nullptr, project, nullptr);
    point3 max = extents_empty_max;
    point3 min = extents_empty_min;
    e.update_extents(max, min);
    (void)e.describe();
    (void)(e.count_points() + e.count_lines() + e.count_open_polylines() + e.count_closed_polygons());
    (void)e.distance_to(point3_origin);
    (void)e.nearest_vertex(point3_origin);
    (void)e.point_inside(point3_origin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices& services = quiet();
    decimal_separator = '.';
    euro_rounding = false;
    services.boxes.clear();
    const bool go_on = size % 2 == 0;

    // Nothing escapes the reader: what it could not read is in its list,
    // with at most one error that ends the reading, the last one; no box.
    std::vector<dxf_problem> problems;
    const std::unique_ptr<DXF_Object> drawing = read(std::string(input_text(data, size)), go_on, problems);
    const auto fatal = [](const dxf_problem& p) { return p.what == dxf_problem::kind::fatal; };
    expect(std::count_if(problems.begin(), problems.end(), fatal) <= 1);
    expect(problems.empty() || std::none_of(problems.begin(), problems.end() - 1, fatal));
    for (const dxf_problem& p : problems) expect(!p.text.empty() && (p.line >= 0 || p.text == "User aborted"));
    expect(services.boxes.empty());
    for (const auto& layer : drawing->layers())
        for (const auto& list : layer->entity_lists()) {
            expect(list->owner == layer.get());
            for (const auto& e : list->entities()) {
                expect(e->class_name() == list->name);
                try {
                    exercise(*e);
                } catch (const EMathError&) {
                    // A coordinate too large to round for the device.
                }
            }
        }

    // Each list whole, then what a small window shows of it: the boxes, the
    // state of what is skipped and the pixels of what is too small.
    const world_box visible{-50, -50, 50, 50};
    for (const auto& layer : drawing->layers())
        for (const auto& list : layer->entity_lists())
            for (const world_box* v : {static_cast<const world_box*>(nullptr), &visible}) {
                RecordingCanvas canvas;
                try {
                    list->draw(canvas, nullptr, project, nullptr, v);
                } catch (const EMathError&) {
                    // A coordinate too large to round for the device.
                }
            }

    const std::vector<std::string> summary = dxf_summary(*drawing);
    std::vector<dxf_problem> again_problems;
    const std::unique_ptr<DXF_Object> again = read(dxf_file_of(*drawing), false, again_problems);
    expect(again_problems.empty());
    expect(dxf_summary(*again) == summary);
    expect(services.boxes.empty());
    return 0;
}
