// Painting the drawing preview: the 400,000-entity mix of dxf_read_bench
// (written and read once with the same generator and reader) in a viewport
// of 1600 x 1000 pixels, painted by the front end's canvas on the offscreen
// platform through the picture the window keeps. Each painting runs twice in
// one run: through the entity lists' spatial index ("indexed") and walking
// every entity ("walk"), the walk the index is measured against.
//
//   FullRepaint    the fitted view painted whole (the drawing changed),
//                  in bands on the machine's cores;
//   FullRepaintOneBand  the same painted as one band on one thread;
//   ZoomIn         one zoom in from the fitted view, painted;
//   Pan100         a pan of 100 pixels: the kept picture moved, the strip
//                  uncovered painted;
//   HighZoom       a view of 1 % of the sheet (a tenth of it each way)
//                  painted whole;
//   Unchanged      a repaint with nothing changed (an expose): the kept
//                  picture copied;
//   CoreWalk       the entity lists walked and projected onto a canvas that
//                  only counts, without the front end;
//   BuildIndex     the spatial index of every list built afresh, as after
//                  the drawing is read.
//
// Goals (indexed): a full repaint under 60 ms, the pan under 10 ms, a zoom
// no slower than a full repaint, the high zoom under 5 ms.
//
// The full repaints also give `process_cpu_ms`, the processor time of every
// thread of the process for one repaint (the bands' threads with the
// calling one). "--keep_pictures=FOLDER" writes the pictures painted at
// several views to the folder first (see keep_pictures), to compare two
// builds pixel by pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/containers.h"
#include "drawing/view_projection.h"
#include "drawing_generator.h"
#include "gui/offscreen_viewport.h"
#include "gui/zoom_picture.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/sysutils.h"
#include "widgets/zoom_panel.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// The processor time of the whole process (user and system), in ms.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A canvas that counts what it is asked to draw.
class CountingCanvas : public TCanvas {
public:
    int64_t calls = 0;
    void LineTo(int x, int y) override {
        ++calls;
        pen_pos_ = {x, y};
    }
    void Rectangle(int, int, int, int) override { ++calls; }
    void FillRect(const TRect&) override { ++calls; }
    void FrameRect(const TRect&) override { ++calls; }
    void Ellipse(int, int, int, int) override { ++calls; }
    void Arc(int, int, int, int, int, int, int, int) override { ++calls; }
    void Polygon(const std::vector<TPoint>&) override { ++calls; }
    void Polyline(const std::vector<TPoint>&) override { ++calls; }
    void SetPixel(int, int, TColor) override { ++calls; }
    void TextOut(int, int, std::string_view) override { ++calls; }
    void TextRect(const TRect&, int, int, std::string_view) override { ++calls; }
    int DrawText(std::string_view, TRect&, unsigned) override {
        ++calls;
        return 0;
    }
    void StretchDraw(const TRect&, const TBitmap&, const TRect&) override { ++calls; }
    void SetClipRect(const TRect&) override {}
    void ResetClip() override {}
};

// The drawing, its viewport and the kept picture, made once for the run.
struct Scene {
    std::string folder = make_temp_folder("halvoren-preview-bench-");
    HeadlessServices services{folder};
    std::unique_ptr<DXF_Object> drawing;
    Zoom_panel* panel = nullptr;
    std::unique_ptr<gui::OffscreenViewport> surface;

    Scene() {
        set_services(&services);
        const std::string path = path_join(folder, "rysunek.dxf");
        drawing_generator::drawing_counts counts;
        write_file(path, drawing_generator::make_drawing(counts));
        drawing = DXF_Object::create_from_file(path);
        prepare_index();
        gui::start_offscreen_application();
        panel = new Zoom_panel(nullptr);
        panel->SetColor(clBlack);
        panel->SetBounds(0, 0, kWidth, kHeight);
        // As the preview window paints: each band skips what lies outside
        // it and chooses the index by the whole picture.
        panel->OnPaint = [this](TObject*) {
            const world_box picture = view_world_rectangle(panel->paint_view(), panel->picture_rect(), view_pen_margin);
            walk(*panel->Canvas(), *panel->view(),
                 view_world_rectangle(panel->paint_view(), panel->paint_rect(), view_pen_margin), &picture);
        };
        surface = std::make_unique<gui::OffscreenViewport>(kWidth, kHeight);
        fit();
    }
    ~Scene() {
        surface.reset();
        delete panel;
        set_services(nullptr);
        delete_folder_tree(folder);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Every shown entity list, as the preview draws them (blocks only
    // through their inserts).
    void walk(TCanvas& canvas, const zoom_view& view, const world_box& visible,
              const world_box* picture = nullptr) const {
        canvas.Pen.Width = 1;
        canvas.Brush.Style = TBrushStyle::bsClear;
        for (const auto& layer : drawing->layers())
            for (const auto& list : layer->entity_lists())
                if (list->name != "Block_") list->draw(canvas, nullptr, view_projection, &view, &visible, picture);
    }
    void fit() {
        const point3 max = drawing->max_extents(), min = drawing->min_extents();
        panel->fit_view(20, 20, {min.x, max.x, min.y, max.y});
    }
    // A tenth of the sheet each way in view, about its middle.
    void high_zoom() {
        const point3 max = drawing->max_extents(), min = drawing->min_extents();
        const double cx = (min.x + max.x) / 2, cy = (min.y + max.y) / 2;
        const double w = (max.x - min.x) / 20, h = (max.y - min.y) / 20;
        panel->zoom_to_window({cx - w, cx + w, cy - h, cy + h});
    }
    void prepare_index() const { drawing->prepare_index(); }
};

// The argument: 1 through the index, 0 walking every entity.
void choose_walk(benchmark::State& state) {
    const bool indexed = state.range(0) != 0;
    Entity_List::use_index(indexed);
    state.SetLabel(indexed ? "indexed" : "walk");
}

Scene* scene = nullptr;

void BM_FullRepaint(benchmark::State& state) {
    choose_walk(state);
    scene->fit();
    const double cpu_start = process_cpu_ms();
    for (auto _ : state) {
        scene->panel->redraw();
        benchmark::DoNotOptimize(scene->surface->show(*scene->panel));
    }
    // Every band's thread, not only the calling one.
    state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_start) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRepaintOneBand(benchmark::State& state) {
    gui::ZoomPicture::set_bands(1);
    BM_FullRepaint(state);
    gui::ZoomPicture::set_bands(0);
}
BENCHMARK(BM_FullRepaintOneBand)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomIn(benchmark::State& state) {
    choose_walk(state);
    for (auto _ : state) {
        state.PauseTiming();
        scene->fit();
        scene->surface->show(*scene->panel);
        state.ResumeTiming();
        scene->panel->zoom_by(1 / scene->panel->ZoomFactor);
        benchmark::DoNotOptimize(scene->surface->show(*scene->panel));
    }
}
BENCHMARK(BM_ZoomIn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pan100(benchmark::State& state) {
    choose_walk(state);
    scene->fit();
    scene->surface->show(*scene->panel);
    int step = 100;
    for (auto _ : state) {
        // Right and back left, so that the view stays over the drawing.
        const TPoint centre =
            scene->panel->world_to_screen(scene->panel->current().centre_x, scene->panel->current().centre_y);
        scene->panel->pan_by(centre.x + step, centre.y, 1);
        step = -step;
        const int painted = scene->surface->show(*scene->panel);
        if (painted != 1) state.SkipWithError("the pan painted more than its strip");
    }
}
BENCHMARK(BM_Pan100)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HighZoom(benchmark::State& state) {
    choose_walk(state);
    scene->fit();
    scene->high_zoom();
    for (auto _ : state) {
        scene->panel->redraw();
        benchmark::DoNotOptimize(scene->surface->show(*scene->panel));
    }
}
BENCHMARK(BM_HighZoom)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unchanged(benchmark::State& state) {
    scene->fit();
    scene->surface->show(*scene->panel);
    for (auto _ : state) {
        const int painted = scene->surface->show(*scene->panel);
        if (painted != 0) state.SkipWithError("an unchanged view was painted");
    }
}
BENCHMARK(BM_Unchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The walk of the current view on a canvas that only counts.
void core_walk(benchmark::State& state) {
    CountingCanvas canvas;
    for (auto _ : state) {
        canvas.calls = 0;
        const zoom_view& view = scene->panel->current();
        scene->walk(canvas, view, view_world_rectangle(view, {0, 0, kWidth, kHeight}, view_pen_margin));
        benchmark::DoNotOptimize(canvas.calls);
    }
    state.counters["calls"] = static_cast<double>(canvas.calls);
}

void BM_CoreWalk(benchmark::State& state) {
    choose_walk(state);
    scene->fit();
    core_walk(state);
}
BENCHMARK(BM_CoreWalk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same at the view of HighZoom.
void BM_HighZoomCoreWalk(benchmark::State& state) {
    choose_walk(state);
    scene->fit();
    scene->high_zoom();
    core_walk(state);
}
BENCHMARK(BM_HighZoomCoreWalk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A list forgets its index when an entity is added or taken: one
        // taken and put back.
        for (const auto& layer : scene->drawing->layers())
            for (const auto& list : layer->entity_lists())
                if (list->count() > 0) list->add(list->take_last());
        state.ResumeTiming();
        scene->prepare_index();
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

// "--keep_pictures=FOLDER": the pictures the benchmarks paint, written to
// the folder to compare between builds (fit.bmp the fitted view in bands,
// fit_one_band.bmp in one, fit_walk.bmp walking every entity, zoom1.bmp and
// zoom2.bmp one and two zooms in, high.bmp the view of HighZoom, pan.bmp
// that view panned by 100 pixels).
bool keep_pictures(const std::string& folder) {
    bool written = true;
    auto keep = [&](const char* name) { written = scene->surface->save(path_join(folder, name).c_str()) && written; };
    Entity_List::use_index(true);
    scene->fit();
    scene->panel->redraw();
    scene->surface->show(*scene->panel);
    keep("fit.bmp");
    gui::ZoomPicture::set_bands(1);
    scene->panel->redraw();
    scene->surface->show(*scene->panel);
    keep("fit_one_band.bmp");
    gui::ZoomPicture::set_bands(0);
    Entity_List::use_index(false);
    scene->panel->redraw();
    scene->surface->show(*scene->panel);
    keep("fit_walk.bmp");
    Entity_List::use_index(true);
    for (const char* name : {"zoom1.bmp", "zoom2.bmp"}) {
        scene->panel->zoom_by(1 / scene->panel->ZoomFactor);
        scene->surface->show(*scene->panel);
        keep(name);
    }
    scene->fit();
    scene->high_zoom();
    scene->surface->show(*scene->panel);
    keep("high.bmp");
    const TPoint centre =
        scene->panel->world_to_screen(scene->panel->current().centre_x, scene->panel->current().centre_y);
    scene->panel->pan_by(centre.x + 100, centre.y, 1);
    scene->surface->show(*scene->panel);
    keep("pan.bmp");
    scene->fit();
    return written;
}

bool take_option(int& argc, char** argv, std::string_view name, std::string& value) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, name.size()) != name || arg.size() <= name.size() || arg[name.size()] != '=') continue;
        value = std::string(arg.substr(name.size() + 1));
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    euro_rounding = false;
    std::string pictures;
    take_option(argc, argv, "--keep_pictures", pictures);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Scene s;
    scene = &s;
    if (!pictures.empty() && !keep_pictures(pictures)) {
        std::fprintf(stderr, "The pictures could not be written to %s\n", pictures.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
