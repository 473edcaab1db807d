/*
 * Holds the one shared event object, created on first use.
 */
#include "engine/window/PlatformEvents.h"

namespace engine {

Event<const SDL_Event&>& PlatformEvents::onEvent() {
    static Event<const SDL_Event&> event;
    return event;
}

}  // namespace engine
