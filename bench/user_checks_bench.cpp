// The command "Sprawdzenie" (the user's check rules over every node of
// every profile) on the project of recalc_bench: 250 profiles of 500 nodes,
// recalculated once. The warnings dialog it opens is answered by the
// headless responder, which closes it ("error.log" is written as the close
// writes it). Three figures:
//   - one rule "@_td_zaglebienie<" a constant chosen so that the rule fires
//     at about one node in ten; goal under 200 ms for the whole command;
//   - three rules (depth, pipe ordinate, chainage), each at about one node
//     in ten; goal under 600 ms;
//   - the warnings dialog shown with the one rule's warnings while the
//     current profile has 5,000 nodes (its table checked for empty cells,
//     the lines listed, the dialog closed); goal under 100 ms.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "project_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/warnings.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;
constexpr int kLongProfile = 5000;

rule_def rule(const std::string& formula, const std::string& description) {
    rule_def r;
    r.formula = formula;
    r.description = description;
    r.media = "a";
    r.color = clYellow;
    r.enabled = true;
    return r;
}

// The values a node variable takes at every node, as the rules read them
// (expanded by the templates, first side).
std::vector<double> expanded_values(const std::string& variable) {
    std::vector<double> out;
    const auto& profiles = model().profiles;
    for (std::size_t p = 0; p < profiles.size(); ++p)
        for (std::size_t j = 0; j < profiles[p].nodes.size(); ++j) {
            const std::string text =
                Trim(tskojarzone->wypelnij_linie(variable, "txt", static_cast<int>(p), static_cast<int>(j), 0, 1));
            double v = 0;
            if (TryStrToFloat(text, v)) out.push_back(v);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The constant c of "variable < c" (or "> c" with `above`) that holds at the
// share of the nodes nearest to `share`, ties counted.
std::string threshold(const std::vector<double>& sorted, double share, bool above) {
    const auto n = static_cast<double>(sorted.size());
    std::string best;
    double best_gap = 2;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (k > 0 && sorted[k] == sorted[k - 1]) continue;
        const double below = static_cast<double>(k) / n;
        const auto upper = std::upper_bound(sorted.begin(), sorted.end(), sorted[k]);
        const double higher = static_cast<double>(sorted.end() - upper) / n;
        const double gap = std::abs((above ? higher : below) - share);
        if (gap < best_gap) {
            best_gap = gap;
            best = FloatToStr(sorted[k]);
        }
    }
    return best;
}

// The program with the recalculated project.
struct checked_project {
    HeadlessProgram program{"halvoren_user_checks_bench_", true};

    checked_project() {
        build_project(kProfiles, kNodes);
        // The generator gives every node the depth 2, which the profiles that
        // keep the depth keep: here it steps from 1.5 to 3.4 along the run,
        // so that a depth below some constant is met at about one node in ten.
        for (odcinek& p : model().profiles)
            for (std::size_t i = 0; i < p.nodes.size(); ++i)
                p.nodes[i].zag = value_pair(1.5 + 0.1 * static_cast<double>(i % 20));
        node_name_index names;
        for (uint16_t p = 0; p < kProfiles; ++p) przelicz(p, false, all_columns, names);
        Form1->tabs_odswiez(0);
    }

    std::size_t rule_warnings() const {
        return static_cast<std::size_t>(std::count_if(model().warnings.begin(), model().warnings.end(),
                                                      [](const error_spec& e) { return e.kind == 'u'; }));
    }

    // The whole command, its dialog closed by the responder.
    void run() {
        program.services().on_modal("TtWarnings", [](TForm&) {});
        Form1->a_UserWarnings->Execute();
    }
};

// "@_td_zaglebienie<" a constant: at about one node in ten.
rule_def depth_rule() {
    return rule("@_td_zaglebienie<" + threshold(expanded_values("@_td_zaglebienie"), 0.1, false), "@s, @n: @vl m");
}

void report(benchmark::State& state, const checked_project& project) {
    state.counters["warnings"] = static_cast<double>(project.rule_warnings());
    state.counters["nodes"] = kProfiles * kNodes;
}

void BM_UserChecksOneRule(benchmark::State& state) {
    checked_project project;
    settings().check_rules = {depth_rule()};
    for (auto _ : state) project.run();
    report(state, project);
}
BENCHMARK(BM_UserChecksOneRule)->Unit(benchmark::kMillisecond);

void BM_UserChecksThreeRules(benchmark::State& state) {
    checked_project project;
    settings().check_rules = {
        depth_rule(),
        rule("@_td_rzedna_dna_rury<" + threshold(expanded_values("@_td_rzedna_dna_rury"), 0.1, false),
             "@s, @n: dno @vl"),
        rule("@_td_odleglosc>" + threshold(expanded_values("@_td_odleglosc"), 0.1, true), "@s, @n: @vl m od początku")};
    for (auto _ : state) project.run();
    report(state, project);
}
BENCHMARK(BM_UserChecksThreeRules)->Unit(benchmark::kMillisecond);

void BM_WarningsDialogShow(benchmark::State& state) {
    checked_project project;
    settings().check_rules = {depth_rule()};
    project.run();
    // A current profile of 5,000 nodes, shown in the table.
    odcinek& first = model().profiles.front();
    const wezel pattern = first.nodes.back();
    while (first.nodes.size() < static_cast<std::size_t>(kLongProfile)) {
        wezel w = pattern;
        w.id = static_cast<uint16_t>(first.nodes.size() + 1);
        w.wez = "n" + std::to_string(w.id);
        first.nodes.push_back(w);
    }
    przelicz(0, false, all_columns);
    Form1->tabs_odswiez(0);
    for (auto _ : state) {
        project.program.services().on_modal("TtWarnings", [](TForm&) {});
        tWarnings->ShowModal();
    }
    state.counters["lines"] = tWarnings->lb_err->Items().Count();
    state.counters["table_rows"] = Form1->sg1->RowCount();
}
BENCHMARK(BM_WarningsDialogShow)->Unit(benchmark::kMillisecond);

}  // namespace
