// The console report of a benchmark program that prints ratios of its
// benchmarks' times at the end: it keeps each benchmark's real and
// processor time per iteration (with repetitions, their medians).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpu_seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if ((r.run_type == Run::RT_Iteration && r.iterations > 0 && !medians_.contains(r.run_name.function_name)) ||
                median) {
                // A median's times are per iteration already.
                const double n = median ? 1.0 : static_cast<double>(r.iterations);
                seconds[r.run_name.function_name] = r.real_accumulated_time / n;
                cpu_seconds[r.run_name.function_name] = r.cpu_accumulated_time / n;
                if (median) medians_.insert(r.run_name.function_name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print_ratio(const char* what, const std::string& a, const std::string& b) const {
        const auto ia = seconds.find(a);
        const auto ib = seconds.find(b);
        if (ia == seconds.end() || ib == seconds.end() || ib->second <= 0) return;
        std::printf("%-44s %.2f\n", what, ia->second / ib->second);
    }
    // The same in processor time.
    void print_cpu_ratio(const char* what, const std::string& a, const std::string& b) const {
        const auto ia = cpu_seconds.find(a);
        const auto ib = cpu_seconds.find(b);
        if (ia == cpu_seconds.end() || ib == cpu_seconds.end() || ib->second <= 0) return;
        std::printf("%-44s %.2f\n", what, ia->second / ib->second);
    }

private:
    std::set<std::string> medians_;
};
