// Wall time of a small balance report (`cornhole sim`: one part of throws per
// board and type, of swipes per length, and of matches per difficulty) played
// in this process and in one worker process per core; prints how many times
// shorter the shared run is. The report is the same both ways.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "app/SimTool.h"
#include "app/SimWorkers.h"

namespace {

Vantor::App::SimOptions SmallSim(std::int32_t jobs) {
    Vantor::App::SimOptions options;
    options.seed = 1;
    options.throws = Vantor::App::kSimThrowsPerUnit;
    options.matches = Vantor::App::kSimMatchesPerUnit;
    options.json = true;
    options.jobs = jobs;
    options.executable = CORNHOLE_BINARY;
    return options;
}

void RunSmallSim(benchmark::State& state, std::int32_t jobs) {
    for (auto _ : state) {
        std::ostringstream out, err;
        if (Vantor::App::RunSim(SmallSim(jobs), out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str());
    }
}

void BM_SimOneProcess(benchmark::State& state) {
    RunSmallSim(state, 1);
}
void BM_SimEveryCore(benchmark::State& state) {
    RunSmallSim(state, Vantor::App::AvailableCores());
}
BENCHMARK(BM_SimOneProcess)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SimEveryCore)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The workers' time is not this process's CPU time: the ratio is of wall time.
class WallRatioReporter : public benchsupport::RatioReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        RatioReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                wallTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> wallTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    WallRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto one = reporter.wallTimes.find("BM_SimOneProcess");
    const auto all = reporter.wallTimes.find("BM_SimEveryCore");
    if (one != reporter.wallTimes.end() && all != reporter.wallTimes.end() && all->second > 0.0)
        std::printf("BM_SimOneProcess / BM_SimEveryCore wall time (%d workers): %.2f\n",
                    Vantor::App::AvailableCores(), one->second / all->second);
    benchmark::Shutdown();
    return 0;
}
