#pragma once
// The first object of that name among `object` and its descendants that is
// active in the hierarchy (a child of an inactive object is never found), or
// null: what a player can see and tap.
#include <string_view>

#include "engine/core/GameObject.h"

namespace testsupport {

inline engine::GameObject* FindShown(engine::GameObject* object, std::string_view name) {
    if (object == nullptr || !object->activeInHierarchy()) return nullptr;
    if (object->name() == name) return object;
    for (engine::GameObject* child : object->children())
        if (engine::GameObject* found = FindShown(child, name)) return found;
    return nullptr;
}

}  // namespace testsupport
