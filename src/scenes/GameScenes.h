#pragma once
// Assembles the game's scenes and registers them with the runtime in build
// order: 0 the init scene (services layer, application manager), 1 the main
// scene (its scene manager). `environment` must outlive the runtime.
#include "base/AppEnvironment.h"
#include "engine/core/Runtime.h"

namespace Vantor::Scenes {

void RegisterGameScenes(engine::Runtime& runtime, const AppEnvironment& environment);

}  // namespace Vantor::Scenes
