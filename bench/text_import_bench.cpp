// The text import of a CSV of levels ("Węzeł;Teren istn.;Rzędna rury;
// Średnica" and one node a line) into the empty first profile of a new
// project, through the command and its dialog as a user runs it: the file
// read, the separators, header and roles guessed (the roles set as a user
// sets them), "Importuj", the nodes
// made, written and given their defaults, the profile put to entering pipe
// ordinates and recalculated. Four sizes spanning 20 times (3,000 to 60,000
// lines) show how the time grows; the time per line is reported. Goal:
// 60,000 lines under 1 s, the time per line the same at every size.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_program.h"
#include "forms/import.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/profiles.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/sysutils.h"

namespace {

std::string levels_file(int lines) {
    const auto& titles = model().column_titles;
    const auto title = [&titles](column_kind k) { return titles[static_cast<std::size_t>(index_of(k))]; };
    std::string out = title(column_kind::wez) + ";" + title(column_kind::ter) + ";" + title(column_kind::dno) + ";" +
                      title(column_kind::fi) + "\r\n";
    out.reserve(static_cast<std::size_t>(lines) * 32);
    for (int i = 0; i < lines; ++i) {
        const double invert = 100 - 0.004 * i;
        out += "S" + std::to_string(i + 1) + ";" + FloatToStrF(invert + 1.9, TFloatFormat::ffFixed, 15, 2) + ";" +
               FloatToStrF(invert, TFloatFormat::ffFixed, 15, 2) + ";200\r\n";
    }
    return out;
}

void BM_TextImport(benchmark::State& state) {
    HeadlessProgram program("halvoren_text_import_bench_", true);
    const int lines = static_cast<int>(state.range(0));
    const std::string path = program.file("rzedne.csv");
    write_file(path, levels_file(lines));
    for (auto _ : state) {
        state.PauseTiming();
        kasowanie_profili(true);
        // A new project's profile enters slopes.
        Form1->rg_ManuallyValue->SetItemIndex(2);
        program.services().choose_file(path);
        program.services().on_modal("TtImport", [](TForm&) {
            // The roles as a user gives them (the titles would give them too).
            const column_kind roles[] = {column_kind::wez, column_kind::ter, column_kind::dno, column_kind::fi};
            for (int c = 0; c < 4; ++c) tImport->sag->set_cell_hint(c, 0, IntToStr(model().position_of(roles[c])));
            tImport->b_OK->Click();
        });
        state.ResumeTiming();
        Form1->mi_ImportClick(nullptr);
        state.PauseTiming();
        const auto& nodes = model().profiles.at(0).nodes;
        if (static_cast<int>(nodes.size()) != lines || nodes.back().dno.s2 > 100 - 0.004 * (lines - 1) + 1e-6)
            throw std::runtime_error("the levels were not imported");
        state.ResumeTiming();
    }
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(lines),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextImport)->Arg(3000)->Arg(6000)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
