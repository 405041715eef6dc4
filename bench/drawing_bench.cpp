// The drawing command on a whole project: the profile sheet of the project
// of recalc_bench (250 profiles of 500 nodes) dressed for the sheet, and
// the drawing file read back by the program's reader.
//
// The sheet's project: recalc_bench's generator, then in a step of its own
// the attachments of project_file_bench (crossings, casing pipes, tank
// records, sumps), a bend every 25th node (sags and crests by turns),
// a terrain description every 50 nodes and a geotechnical section every
// 100 nodes, with the usual rows of the table shown; then, in a step of
// its own, a mix of node objects (sumps with rings, fittings, branch
// pipes, treatment boxes, tanks and buildings) with their symbols drawn.
//
//   DrawMake    the whole command: scales, warnings, recalculation, layout
//               and the file;
//   WriteFile   the writing alone: write_drawing_file, as the command runs
//               it (the painters into the encoder, streamed into the file);
//   ReadFile    the file read back into the drawing model;
//   DrawMakeScheme, WriteScheme, ReadScheme
//               the same with the network scheme chosen in place of the
//               profile sheet;
//   WriteMix    the reader benchmark's 400,000-entity mix, read once into
//               the drawing model and written again through the entities'
//               write_dxf into the drawing encoder's groups and its
//               write_out (the chunks written into the file, the layers
//               spelt and, with "acad", the handles put in);
//   ReadMix     that file read back.
//   PreviewShow the preview page shown (the preview's drawing command, the
//               drawing model it keeps of the file it writes, the page
//               outlines, the entities' boxes), without the painting
//               (preview_bench);
//   PreviewFirstIndex
//               the index the first view of a part of that page builds;
//   PreviewBoxes
//               the boxes and extents of that page's lists alone (the
//               sheet read from its file outside the timing);
//   PreviewShowReadBack
//               the same road reading the file back into the model in place
//               of keeping it (as the preview did before it kept it).
//
// Prints the file sizes and entity counts, the ratios writing / reading
// (goal: below 1), the scheme's time over the profile sheet's (goal: not
// above 1), and the memory the drawing command holds at its peak above what
// the process held before it, for the profile sheet and the scheme (goal:
// below 100 MB).
//
// Options: "--without_node_objects" leaves the node-object step out;
// "--profiles=N" draws N profiles in place of 250 (500: a sheet twice as
// large); "--keep_sheets=FOLDER" copies the profile sheet and the scheme
// the command wrote into FOLDER ("profile.dxf", "scheme.dxf"), so that
// their bytes can be compared between two builds. Each is the sheet of the
// command's second run on that sheet (the run measured for the memory): the
// first run refreshes the additional ordinates' chainages, which the
// generator leaves at 20 m a segment, after it has interpolated the terrain
// with them, so a first run's sheet differs in the terrain, the pipe
// ordinates that keep their depth and what follows from them (a sump's pipes
// breaking at its wall or at its cover opening on the scheme). Compare only
// sheets kept at the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "bench_program.h"
#include "drawing/containers.h"
#include "drawing/dxf_groups.h"
#include "drawing/dxf_writer.h"
#include "drawing/profile_sheet.h"
#include "drawing_generator.h"
#include "forms/rys1.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process_memory.h"
#include "project_generator.h"
#include "ratio_reporter.h"
#include "sheet_project.h"

namespace {

int kProfiles = 250;
constexpr int kNodes = 500;

std::string drawing_path;  // the configuration folder's "rysunek.dxf"
std::string mix_path;
std::string scheme_path;          // the scheme sheet, for its read-back
std::unique_ptr<DXF_Object> mix;  // the mix in the drawing model

// Entities of a drawing file, as the reader takes them.
int64_t entity_count(const std::string& path) {
    const std::unique_ptr<DXF_Object> drawing = DXF_Object::create_from_file(path);
    int64_t n = 0;
    for (const auto& layer : drawing->layers())
        for (const auto& list : layer->entity_lists())
            if (list->name != "Block_") n += static_cast<int64_t>(list->count());
    return n;
}

void report_size(benchmark::State& state, const std::string& path) {
    const auto size = file_byte_size(path);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

void BM_DrawMake(benchmark::State& state) {
    for (auto _ : state) Form1->draw_make("out");
    report_size(state, drawing_path);
}
BENCHMARK(BM_DrawMake)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_WriteFile(benchmark::State& state) {
    for (auto _ : state) selection_lists::make_drawing(drawing_path);
    report_size(state, drawing_path);
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ReadFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DXF_Object::create_from_file(drawing_path));
    report_size(state, drawing_path);
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The sheet the preview's buttons choose: the profile sheet or the scheme.
void choose_sheet(bool scheme) {
    Form1->tb_PreviewProfile->SetDown(!scheme);
    Form1->tb_PreviewCrossSection->SetDown(false);
    Form1->tb_PreviewSump->SetDown(false);
    Form1->tb_PreviewScheme->SetDown(scheme);
}

void BM_DrawMakeScheme(benchmark::State& state) {
    choose_sheet(true);
    for (auto _ : state) Form1->draw_make("out");
    report_size(state, drawing_path);
    choose_sheet(false);
}
BENCHMARK(BM_DrawMakeScheme)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_WriteScheme(benchmark::State& state) {
    choose_sheet(true);
    for (auto _ : state) selection_lists::make_drawing(scheme_path);
    report_size(state, scheme_path);
    choose_sheet(false);
}
BENCHMARK(BM_WriteScheme)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ReadScheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DXF_Object::create_from_file(scheme_path));
    report_size(state, scheme_path);
}
BENCHMARK(BM_ReadScheme)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Every entity of the drawing, blocks first, through its own writer into
// the drawing writer, which writes the file.
void write_mix(const DXF_Object& drawing, const std::string& path) {
    DXF_Writer writer(path);
    dxf_group_output& out = writer.out();
    out.group(0, "SECTION");
    out.group(2, "BLOCKS");
    for (const auto& layer : drawing.layers())
        if (const Entity_List* blocks = layer->find_entity_list("Block_"))
            for (const auto& b : blocks->entities()) b->write_dxf(out, layer->name);
    out.group(0, "ENDSEC");
    out.group(0, "SECTION");
    out.group(2, "ENTITIES");
    for (const auto& layer : drawing.layers())
        for (const auto& list : layer->entity_lists())
            if (list->name != "Block_")
                for (const auto& e : list->entities()) e->write_dxf(out, layer->name);
    out.group(0, "ENDSEC");
    out.group(0, "EOF");
    writer.write_out();
}

void BM_WriteMix(benchmark::State& state) {
    for (auto _ : state) write_mix(*mix, mix_path);
    report_size(state, mix_path);
}
BENCHMARK(BM_WriteMix)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_ReadMix(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DXF_Object::create_from_file(mix_path));
    report_size(state, mix_path);
}
BENCHMARK(BM_ReadMix)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The preview page shown, as a click on its tab shows it (the painting
// left out): the drawing is made afresh each time.
void show_preview() {
    Form1->drawing_loaded = false;
    Form1->ts_DrawingPreviewShow(Form1->ts_DrawingPreview);
}

void BM_PreviewShow(benchmark::State& state) {
    for (auto _ : state) show_preview();
    report_size(state, drawing_path);
}
BENCHMARK(BM_PreviewShow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The index the first view of a part of the shown sheet builds (the
// traces, the entries the indexed drawing reads, the grids), the page
// shown afresh before each run outside the timing.
void BM_PreviewFirstIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        show_preview();
        state.ResumeTiming();
        if (Form1->preview_drawing) Form1->preview_drawing->prepare_index();
    }
}
BENCHMARK(BM_PreviewFirstIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The boxes and extents of the profile sheet's lists, as the show makes
// them, the sheet read afresh from its file before each run outside the
// timing.
void BM_PreviewBoxes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DXF_Object> sheet = DXF_Object::create_from_file(drawing_path);
        state.ResumeTiming();
        point3 max = extents_empty_max, min = extents_empty_min;
        sheet->prepare_boxes(max, min);
        benchmark::DoNotOptimize(max);
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewBoxes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PreviewShowReadBack(benchmark::State& state) {
    for (auto _ : state) {
        Form1->draw_make("in");
        Form1->wgraj_rysunek();
    }
    report_size(state, drawing_path);
}
BENCHMARK(BM_PreviewShowReadBack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The process's peak memory while the preview page is shown, over what it
// held before (the allocator's free memory given back first; the previous
// preview drawing let go first, as a new project would).
double preview_peak_ratio() {
    Form1->wgraj_rysunek();  // the file read: the drawing held so far goes
    Form1->preview_drawing.reset();
    Form1->refill_drawing_list(false);
    release_free_memory();
    const bool reset = reset_peak_resident();
    const int64_t before = resident_bytes();
    show_preview();
    const int64_t peak = peak_resident_bytes();
    if (!reset || before <= 0 || peak < 0) return -1;
    return static_cast<double>(peak) / static_cast<double>(before);
}

// The memory the drawing command holds at its peak above what the process
// held before it (the allocator's free memory given back first), in MB; the
// command runs once more for it.
double command_peak_mb() {
    release_free_memory();
    const bool reset = reset_peak_resident();
    const int64_t before = resident_bytes();
    Form1->draw_make("out");
    const int64_t peak = peak_resident_bytes();
    if (!reset || before < 0 || peak < 0) return -1;
    return static_cast<double>(peak - before) / 1e6;
}

// Takes the option `name` ("--name" alone, or "--name=value" into `value`)
// out of the arguments; true when it was there.
bool take_option(int& argc, char** argv, std::string_view name, std::string* value = nullptr) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, name.size()) != name) continue;
        const std::string_view rest = arg.substr(name.size());
        if (value ? rest.empty() || rest.front() != '=' : !rest.empty()) continue;
        if (value) *value = std::string(rest.substr(1));
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // "--without_node_objects": the sheet of the dressed project alone,
    // without the node-object step.
    const bool node_objects = !take_option(argc, argv, "--without_node_objects");
    std::string profiles;
    if (take_option(argc, argv, "--profiles", &profiles)) kProfiles = std::max(1, std::atoi(profiles.c_str()));
    std::string keep_folder;
    take_option(argc, argv, "--keep_sheets", &keep_folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    HeadlessProgram headless("halvoren_drawing_bench_", true);
    build_project(kProfiles, kNodes);
    sheet_project::dress_for_the_sheet(kNodes);
    sheet_project::show_usual_rows();
    if (node_objects) {
        sheet_project::add_node_objects();
        sheet_project::draw_node_object_elements();
    }
    drawing_path = folders().config_folder + "rysunek.dxf";
    mix_path = headless.file("mix.dxf");
    {
        drawing_generator::drawing_counts counts;
        write_file(headless.file("generated.dxf"), drawing_generator::make_drawing(counts));
        mix = DXF_Object::create_from_file(headless.file("generated.dxf"));
    }
    scheme_path = headless.file("scheme.dxf");
    choose_sheet(true);
    Form1->draw_make("out");
    selection_lists::make_drawing(scheme_path);
    std::printf("Scheme of the project: %.3f MB, %" PRId64 " entities\n",
                static_cast<double>(file_byte_size(scheme_path)) / 1e6, entity_count(scheme_path));
    const double scheme_peak = command_peak_mb();
    if (!keep_folder.empty()) CopyFile(drawing_path, path_join(keep_folder, "scheme.dxf"), false);
    choose_sheet(false);      // the profile sheet
    Form1->draw_make("out");  // the first run allocates what the later ones reuse
    std::printf("Profile sheet of the project: %.3f MB, %" PRId64 " entities\n",
                static_cast<double>(file_byte_size(drawing_path)) / 1e6, entity_count(drawing_path));
    const double sheet_peak = command_peak_mb();
    if (!keep_folder.empty()) CopyFile(drawing_path, path_join(keep_folder, "profile.dxf"), false);
    std::printf(
        "Drawing command, peak memory above the process before it (goal: below 100 MB): "
        "profile sheet %.1f MB, scheme %.1f MB\n",
        sheet_peak, scheme_peak);
    drawing_path = folders().config_folder + "rysunek.dxf";
    std::printf("Preview page shown, the process's peak memory over what it held before (goal: below 2.5): %.2f\n",
                preview_peak_ratio());
    write_mix(*mix, mix_path);
    std::printf("Entity mix: %.3f MB, %" PRId64 " entities\n", static_cast<double>(file_byte_size(mix_path)) / 1e6,
                entity_count(mix_path));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("project: writing / reading (goal: below 1):", "BM_WriteFile", "BM_ReadFile");
    reporter.print_ratio("entity mix: writing / reading (goal: below 1):", "BM_WriteMix", "BM_ReadMix");
    reporter.print_ratio("scheme: writing / reading (goal: below 1):", "BM_WriteScheme", "BM_ReadScheme");
    reporter.print_ratio("scheme / profile sheet, whole command (goal: not above 1):", "BM_DrawMakeScheme",
                         "BM_DrawMake");
    reporter.print_ratio("preview page: the model kept / the file read back:", "BM_PreviewShow",
                         "BM_PreviewShowReadBack");
    benchmark::Shutdown();
    mix.reset();
    return 0;
}
