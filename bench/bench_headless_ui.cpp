// What the drawing work costs a headless frame of the game (the process's CPU
// time): (a) a menu frame as a headless run has it, the null renderer
// gathering nothing, so the canvases build no quads and rasterise no text;
// (b) the same frame with a renderer attached that gathers the scene and the
// canvases' quads (what a drawing renderer asks for, minus the GPU work); and
// (c) a frame of continuous play with the autoplay driver, headless. At the end
// the ratios (b) / (a) and (c) / (a) are printed.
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

void MenuFrameHeadless(benchmark::State& state) {
    Vantor::App::HeadlessGameSession session(1, Vantor::App::ContentFolder(Vantor::App::RunOptions{}));
    if (!benchsupport::BootOrSkip(session, state)) return;
    for (auto _ : state) session.Frames(1);
}
BENCHMARK(MenuFrameHeadless)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void MenuFrameGathered(benchmark::State& state) {
    Vantor::App::HeadlessGameSession session(1, Vantor::App::ContentFolder(Vantor::App::RunOptions{}));
    engine::NullRenderer gathering(engine::NullRenderer::Gathering::Scene);
    gathering.Attach(engine::Runtime::Current());
    if (!benchsupport::BootOrSkip(session, state)) return;
    for (auto _ : state) session.Frames(1);
    gathering.Detach();
}
BENCHMARK(MenuFrameGathered)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void PlayFrameHeadless(benchmark::State& state) {
    benchsupport::MeasurePlayFrames(state);
}
BENCHMARK(PlayFrameHeadless)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, "MenuFrameHeadless",
                                       {"MenuFrameGathered", "PlayFrameHeadless"});
}
