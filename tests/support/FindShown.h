#pragma once
// The first object of that name among `object` and its descendants that is
// active in the hierarchy (a child of an inactive object is never found), or
// null: what a player can see and tap.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

inline engine::GameObject* FindShown(engine::GameObject* object, std::string_view name) {
    if (object == nullptr || !object->activeInHierarchy()) return nullptr;
    if (object->name() == name) return object;
    for (engine::GameObject* child : object->children())
        if (engine::GameObject* found = FindShown(child, name)) return found;
    return nullptr;
}

// A tap where a finger would touch the first shown object of that name among
// the runtime's roots (its centre); false when nothing of that name shows. The
// tap reaches the UI in the next frame the caller runs.
inline bool TapShown(engine::Runtime& runtime, std::string_view name) {
    for (engine::GameObject* root : runtime.roots())
        if (engine::GameObject* object = FindShown(root, name)) {
            engine::EventSystem::Tap(engine::RectTransform::Of(*object).screenCenter());
            return true;
        }
    return false;
}

}  // namespace testsupport
