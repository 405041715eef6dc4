// The sheets drawn without a file: the profile sheet's bend blocks worked
// out ahead, what it leaves for the quantities, and the scheme's
// placement.
#include "drawing/sheet_runs.h"

#include <algorithm>

#include "drawing/drawing_lengths.h"
#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
#include "drawing/recording_sink.h"
#include "drawing/sheet_painter.h"
#include "forms/opcje.h"
#include "model/drawing_palette.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/stdctrls.h"

namespace {

// The project the painters read (the process-wide one) is `project` while
// this lives.
class project_in_use {
public:
    explicit project_in_use(model_state& project) : previous_(&model()) { set_model(&project); }
    ~project_in_use() { set_model(previous_); }
    project_in_use(const project_in_use&) = delete;
    project_in_use& operator=(const project_in_use&) = delete;

private:
    model_state* previous_;
};

// `paint` run on a painter of `state`'s sheet, drawing into a sink that
// only counts, the sheet state prepared for `sheet`.
template <class State, class Paint>
void paint_without_file(sheet_kind sheet, State& state, job_feedback* feedback, Paint&& paint) {
    // The profiles' lengths and drawn widths as the drawing command works
    // them out before its sheet: a project never drawn holds none.
    oblicz_dlugosci("all");
    point3 extents_min;
    point3 extents_max;
    prepare_sheet_state(sheet, extents_min, extents_max);
    counting_sink nowhere;
    nowhere.watch(feedback);
    sheet_painter painter(nowhere, state);
    painter.remember_settings();
    paint(painter);
}

}  // namespace

std::vector<std::string> predict_bend_blocks(job_feedback* feedback) {
    model_state& m = model();
    counting_sink bends;
    bends.watch(feedback);
    profile_sheet_state sheet;
    sheet_painter painter(bends, sheet);
    painter.remember_settings();
    // The profiles as the sheet takes them, with the colour and the datum
    // their pipe runs are drawn with.
    sheet.pipe_colour = element_def(element_rura).color;
    for (std::size_t index = 0; index < m.profiles.size(); ++index) {
        const auto profile = static_cast<uint16_t>(index);
        const odcinek& p = m.profiles[index];
        if (!p.rysuj || p.length == 0 || p.nodes.empty()) continue;
        if (topcje->rg_PipeLineColor->ItemIndex() == 2) sheet.pipe_colour = network_colour(p.networktype);
        if (std::none_of(p.nodes.begin(), p.nodes.end() - 1, run_bends)) continue;
        drawing().drawn_profile = profile;
        sheet.pipe_ends.clear();
        sheet_painter::prepare_profile(profile);
        painter.draw_bending_segments(profile);
    }
    return bends.block_definitions();
}

sheet_materials count_sheet_materials(model_state& project, job_feedback* feedback) {
    const project_in_use in_use(project);
    profile_sheet_state sheet;
    paint_without_file(sheet_kind::profile, sheet, feedback,
                       [](sheet_painter& painter) { painter.draw_profile_sheet(); });
    return std::move(sheet.materials);
}

void place_scheme(model_state& project, job_feedback* feedback) {
    const project_in_use in_use(project);
    scheme_sheet_state scheme;
    paint_without_file(sheet_kind::scheme, scheme, feedback,
                       [](sheet_painter& painter) { painter.place_scheme_profiles(); });
}
