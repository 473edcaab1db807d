// Cost of a headless frame of the whole game (null renderer, the process's
// CPU time): (a) a frame of an empty runtime, the baseline; (b) a frame of the
// main menu with the next level loaded behind it; (c) a frame of continuous
// play, the autoplay driver going round menu → match → result → menu with the
// mid-skill swiper, so physics, the match display, tweens, particles and the
// canvas layout and hit tests all run. At the end the ratio (c) / (b) is printed.
#include <benchmark/benchmark.h>

#include "HeadlessPlay.h"
#include "RatioReporter.h"
#include "app/Autoplay.h"
#include "app/AutoplaySession.h"
#include "app/GameRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace {

void EmptyFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::NullRenderer renderer;
    renderer.Attach(runtime);
    for (auto _ : state) runtime.RunFrames(1);
}
BENCHMARK(EmptyFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void MenuFrame(benchmark::State& state) {
    Vantor::App::HeadlessGameSession session(1, Vantor::App::ContentFolder(Vantor::App::RunOptions{}));
    if (!benchsupport::BootOrSkip(session, state)) return;
    for (auto _ : state) session.Frames(1);
}
BENCHMARK(MenuFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void PlayFrame(benchmark::State& state) {
    benchsupport::MeasurePlayFrames(state);
}
// Several whole matches (about 2,300 frames each) per measurement.
BENCHMARK(PlayFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, "MenuFrame", {"PlayFrame"});
}
