#pragma once
// A debug helper of the scene: while it exists, each press of the space key
// creates a new bag from its template `cornbag` under the spawner's object.
// A space typed into a text field (a UI selection is held) creates nothing,
// and without a template a press is logged and ignored. It plays no part in
// a match: the scene gives it a bag that reads no input and scores nothing
// until thrown, and places it beside the lane. The main scene has one only in
// a run started with --cheats (scenes/GameScenes.cpp). Main thread only.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class Cornbag;

class CornbagSpawner : public engine::Component {
  public:
    // The bag template: builds a new bag under the given parent.
    std::function<Cornbag*(engine::GameObject*)> cornbag;

    void Update() override;
};

}  // namespace Vantor
