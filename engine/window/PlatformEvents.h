#pragma once
// Every SDL event the window pumps, in arrival order, before the frame's input
// stage. Input, text fields and anything else that reads platform events
// subscribe here instead of pumping SDL themselves. Main thread only.
#include <SDL_events.h>

#include "engine/core/Event.h"

namespace engine {

struct PlatformEvents {
    static Event<const SDL_Event&>& onEvent();
};

}  // namespace engine
