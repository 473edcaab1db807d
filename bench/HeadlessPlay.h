#pragma once
// The steps the headless game benchmarks share: boot the game's main scene on
// a seeded session (the benchmark is skipped when it does not come up), and
// measure frames of continuous play with the autoplay driver going round
// menu → match → result → menu for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "app/AutoplaySession.h"
#include "app/GameRunner.h"
#include "engine/core/GameObject.h"

namespace benchsupport {

// True when the session reached its main scene; otherwise the benchmark is skipped.
inline bool BootOrSkip(Vantor::App::HeadlessGameSession& session, benchmark::State& state) {
    if (session.Boot()) return true;
    state.SkipWithError("the game did not reach its main scene");
    return false;
}

// Boots a session, starts an autoplay driver that never finishes within one
// measurement, and measures one frame per iteration.
inline void MeasurePlayFrames(benchmark::State& state) {
    Vantor::App::HeadlessGameSession session(1, Vantor::App::ContentFolder(Vantor::App::RunOptions{}));
    if (!BootOrSkip(session, state)) return;
    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<Vantor::App::AutoplayDriver>();
    driver->options.matches = 1 << 20;
    object->SetActive(true);
    for (auto _ : state) session.Frames(1);
    if (driver->failed()) state.SkipWithError(driver->error().c_str());
}

}  // namespace benchsupport
