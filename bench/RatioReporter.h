#pragma once
// A console reporter that also keeps each benchmark's CPU time per iteration,
// so a program can print how a measured frame compares with its baseline
// measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
    // Prints "<name> / <base> CPU time: r" for each measured name.
    void PrintRatios(const char* base, std::initializer_list<const char*> names) const {
        const auto baseline = cpuTimes.find(base);
        if (baseline == cpuTimes.end() || baseline->second <= 0.0) return;
        for (const char* name : names)
            if (const auto frame = cpuTimes.find(name); frame != cpuTimes.end())
                std::printf("%s / %s CPU time: %.2f\n", name, base, frame->second / baseline->second);
    }

    std::map<std::string, double> cpuTimes;
};

// Runs the registered benchmarks with the reporter, then prints the ratios.
inline int RunWithRatios(int argc, char** argv, const char* base, std::initializer_list<const char*> names) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(base, names);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
