/*
 * Polls the space key each frame and, unless a UI selection holds the keyboard, has the template
 * build a bag under this object.
 */
#include "match/CornbagSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "match/Cornbag.h"

namespace Vantor {

void CornbagSpawner::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Space)) return;
    if (engine::EventSystem::selected()) return;  // the space belongs to the text being typed
    if (!cornbag) {
        engine::Log::Warning("CornbagSpawner - no bag template: nothing to create");
        return;
    }
    // A null result is only logged; the next press tries again.
    if (!cornbag(&gameObject())) engine::Log::Warning("CornbagSpawner - the bag template built nothing");
}

}  // namespace Vantor
