// The preview page as a person meets it: a fresh process opens the project
// of drawing_bench (250 profiles of 500 nodes dressed for the sheet, with
// its node objects) from its file and clicks the preview tab; the page is
// shown and its fitted view painted through the picture the window keeps
// (in bands on the machine's cores, the front end's canvas on the offscreen
// platform). One measurement per process: run it in several processes for
// a median.
//
// Prints, from the click to the painted picture: the real time and the
// processor time of the whole process (all its threads); the process's
// resident size before the click and its peak while the page is shown (the
// system's own count, VmHWM, started afresh at the click), and their ratio
// (goal: below 2.5, the time under 3 s); the memory the shown drawing holds
// once the page is painted (the allocator's free memory given back), per
// entity of its lists; and whether the painting built a spatial index.
//
//   preview_click_bench --write_project=FILE   writes the project and ends;
//   preview_click_bench --project=FILE         the measurement (a fresh
//                                              process opening FILE);
//   preview_click_bench                        writes the project into a
//                                              temporary folder and measures
//                                              in the same process (not a
//                                              fresh one: said so);
//   preview_click_bench --kept_model --project=FILE
//                                              in place of the click, the
//                                              memory the model the preview
//                                              keeps of the sheet holds, per
//                                              entity: the drawing command run
//                                              without keeping it, then
//                                              keeping it (the allocator's free
//                                              memory given back before each
//                                              count).
//   --breakdown (with --project)               after the measurement, the
//                                              shown entities class by class.
#include <sys/resource.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "bench_program.h"
#include "drawing/containers.h"
#include "drawing/drawn_model.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "gui/offscreen_viewport.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/process_memory.h"
#include "project_generator.h"
#include "sheet_project.h"
#include "widgets/zoom_panel.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;

// The processor time of the whole process (user and system), in ms.
double process_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The value of "--name=value" among the arguments, empty when not given.
std::string option(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
            return std::string(arg.substr(name.size() + 1));
    }
    return {};
}

// Whether "--name" stands among the arguments.
bool has_flag(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == name) return true;
    return false;
}

void write_sheet_project(const std::string& path) {
    build_project(kProfiles, kNodes);
    sheet_project::dress_for_the_sheet(kNodes);
    sheet_project::add_node_objects();
    write_project_file(path);
}

double mb(int64_t bytes) { return static_cast<double>(bytes) / 1e6; }

// The entities of a drawing's lists but its blocks.
int64_t entities_of(const DXF_Object& drawing) {
    int64_t n = 0;
    for (const auto& layer : drawing.layers())
        for (const auto& list : layer->entity_lists())
            if (list->name != "Block_") n += list->count();
    return n;
}

// What the entities of a drawing's lists but its blocks are, class by
// class: how many, the size of their objects (each taken from the arena in
// steps of 8 bytes), the texts and names kept beside them on the heap,
// and how many have a transform (one more object on the heap each).
void print_breakdown(const DXF_Object& drawing) {
    struct tally {
        int64_t count = 0, object = 0, heap = 0, transforms = 0;
    };
    std::map<std::string, tally> by_class;
    auto heap_of = [](const std::string& s) { return s.capacity() > 15 ? static_cast<int64_t>(s.capacity() + 1) : 0; };
    auto heap_of_text = [](const entity_text& s) {
        return s.size() > entity_text::inside ? static_cast<int64_t>(s.size() + 1) : 0;
    };
    for (const auto& layer : drawing.layers())
        for (const auto& list : layer->entity_lists()) {
            if (list->name == "Block_") continue;
            for (int i = 0; i < list->count(); ++i) {
                const DXF_Entity& e = list->entity(i);
                tally& t = by_class[e.class_name()];
                ++t.count;
                if (e.transform()) ++t.transforms;
                if (const auto* x = dynamic_cast<const Text_*>(&e)) {
                    t.object += sizeof(Text_);
                    t.heap += heap_of_text(x->text);
                } else if (const auto* y = dynamic_cast<const Insert_*>(&e)) {
                    t.object += sizeof(Insert_);
                    t.heap += heap_of(y->block_name);
                } else if (dynamic_cast<const Arc_*>(&e)) {
                    t.object += sizeof(Arc_);
                } else if (dynamic_cast<const Circle_*>(&e)) {
                    t.object += sizeof(Circle_);
                } else if (dynamic_cast<const Line_*>(&e)) {
                    t.object += sizeof(Line_);
                }
            }
        }
    // The texts by what they hold: the length of their characters, whether
    // their alignment point is their position, and how many differ in their
    // height, width factor, rotation and justification together.
    int64_t up_to_15 = 0, up_to_19 = 0, up_to_23 = 0, longer = 0, aligned_at_position = 0, left = 0, unit_width = 0;
    std::set<double> heights;
    std::set<std::tuple<double, double, int32_t, int32_t>> styles;
    for (const auto& layer : drawing.layers())
        for (const auto& list : layer->entity_lists()) {
            if (list->name != "Text_") continue;
            for (int i = 0; i < list->count(); ++i) {
                const auto* x = dynamic_cast<const Text_*>(&list->entity(i));
                if (!x) continue;
                const std::size_t n = x->text.size();
                (n <= 15 ? up_to_15 : n <= 19 ? up_to_19 : n <= 23 ? up_to_23 : longer) += 1;
                if (point3_equal(x->alignment_point(), x->position())) ++aligned_at_position;
                if (x->horizontal_justification() == 0) ++left;
                if (x->width_factor() == 1) ++unit_width;
                heights.insert(x->height());
                styles.insert({x->height(), x->width_factor(), x->rotation(), x->horizontal_justification()});
            }
        }
    std::printf("  texts of up to 15 / 16-19 / 20-23 / more characters: %" PRId64 " / %" PRId64 " / %" PRId64
                " / %" PRId64 "; aligned at their position %" PRId64 ", left justified %" PRId64
                "; width factor 1: %" PRId64 "; %zu different heights, %zu different styles\n",
                up_to_15, up_to_19, up_to_23, longer, aligned_at_position, left, unit_width, heights.size(),
                styles.size());
    for (const auto& [name, t] : by_class)
        std::printf("  %-10s %9" PRId64
                    " entities, objects %.1f MB (%.0f bytes each), heap texts %.1f MB, "
                    "transforms %" PRId64 "\n",
                    name.c_str(), t.count, mb(t.object), t.count ? static_cast<double>(t.object) / t.count : 0.0,
                    mb(t.heap), t.transforms);
}

// The memory of the model the preview's drawing command keeps, measured in a
// process whose entities' room holds none let go before: what the command
// itself keeps for the next drawing is made by a first run.
int kept_model() {
    Form1->draw_make("out");
    release_free_memory();
    const int64_t before = resident_bytes();
    {
        const keep_drawn_model_scope keep;
        Form1->draw_make("out");
    }
    release_free_memory();
    const int64_t after = resident_bytes();
    // The file the drawing went to: the configuration folder's before any.
    const std::string file = Form1->drawing_path.empty() ? folders().config_folder + "rysunek.dxf"
                                                         : Form1->drawing_path;
    const std::unique_ptr<DXF_Object> drawing = take_drawn_model(file);
    if (!drawing || before <= 0 || after <= 0) {
        std::printf("No model kept, or the system does not tell the resident size\n");
        return 1;
    }
    const int64_t entities = entities_of(*drawing);
    std::printf("The kept model of the sheet: %.1f MB, %" PRId64 " entities, %.1f bytes per entity\n",
                mb(after - before), entities,
                entities > 0 ? static_cast<double>(after - before) / static_cast<double>(entities) : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string to_write = option(argc, argv, "--write_project");
    std::string path = option(argc, argv, "--project");
    HeadlessProgram program("halvoren_preview_click_bench_", true);
    if (!to_write.empty()) {
        write_sheet_project(to_write);
        std::printf("Project written: %s\n", to_write.c_str());
        return 0;
    }
    const bool fresh = !path.empty();
    if (!fresh) {
        path = program.file("sheet.hlv");
        write_sheet_project(path);
        std::printf("Not a fresh process: the project was written by this one (see --project).\n");
    }
    Form1->otworz(path, false);
    if (model().profiles.size() != static_cast<std::size_t>(kProfiles)) {
        std::fprintf(stderr, "The project did not open: %s\n", path.c_str());
        return 1;
    }
    // The settings the sheet is drawn with.
    sheet_project::show_usual_rows();
    sheet_project::draw_node_object_elements();
    if (argc > 1 && std::string_view(argv[1]) == "--kept_model") return kept_model();
    // The pages take their size from the window the front end shows: the
    // main window over a full screen of 1920 x 1080.
    Form1->ts_DrawingPreview->SetBounds(0, 0, 1900, 920);
    gui::start_offscreen_application();
    Zoom_panel& viewport = *Form1->Zoombox;

    const int64_t before = resident_bytes();
    const bool peak_reset = reset_peak_resident();
    const double cpu_start = process_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
    const auto shown = std::chrono::steady_clock::now();
    // The picture the window keeps, at the size the page gives the viewport.
    gui::OffscreenViewport surface(viewport.box()->Width(), viewport.box()->Height());
    const int painted = surface.show(viewport);
    const auto end = std::chrono::steady_clock::now();
    const double real_ms = std::chrono::duration<double, std::milli>(end - start).count();
    const double paint_ms = std::chrono::duration<double, std::milli>(end - shown).count();
    const double cpu_ms = process_cpu_ms() - cpu_start;
    const int64_t peak = peak_resident_bytes();

    int64_t entities = 0;
    bool indexed = false;
    if (Form1->preview_drawing) {
        entities = entities_of(*Form1->preview_drawing);
        for (const auto& layer : Form1->preview_drawing->layers())
            for (const auto& list : layer->entity_lists()) indexed = indexed || list->indexed();
    }
    release_free_memory();
    const int64_t held = resident_bytes() - before;

    std::printf("Viewport %d x %d pixels, %d rectangle(s) painted, %" PRId64 " entities shown\n",
                viewport.box()->Width(), viewport.box()->Height(), painted, entities);
    std::printf(
        "Click to the painted picture: %.0f ms real, %.0f ms processor (the process's threads); "
        "the painting %.0f ms real\n",
        real_ms, cpu_ms, paint_ms);
    if (!peak_reset || before <= 0 || peak < 0) {
        std::printf("The system does not tell the resident size\n");
        return 1;
    }
    std::printf("Resident before the click %.1f MB, peak while shown %.1f MB: %.2f times (goal: below 2.5)\n",
                mb(before), mb(peak), static_cast<double>(peak) / static_cast<double>(before));
    std::printf("Held by the shown drawing: %.1f MB, %.1f bytes per entity\n", mb(held),
                entities > 0 ? static_cast<double>(held) / static_cast<double>(entities) : 0.0);
    std::printf("Spatial index built by the painting: %s\n", indexed ? "yes" : "no");
    if (Form1->preview_drawing && has_flag(argc, argv, "--breakdown")) print_breakdown(*Form1->preview_drawing);
    std::printf("%s\n", fresh ? "A fresh process" : "Not a fresh process");
    return 0;
}
