#pragma once
// The scene's touch reader: a single instance (Singleton base: a second one
// destroys its object; the instance is cleared when destroyed). When it starts
// it builds the query filter of the "Background" surfaces (this engine filters
// queries by tag instead of layer); every frame it reads the first touch into
// lastTouch. Nothing in the game acts on it yet: the player's bag reads the
// touch list itself. Main thread only.
#include <optional>

#include "base/Singleton.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"

namespace Vantor {

class TouchManager : public Singleton<TouchManager> {
  public:
    static constexpr const char* kBackgroundTag = "Background";

    // The filter of the "Background" surfaces, built at start.
    const engine::QueryFilter& backgroundMask() const { return m_backgroundMask; }
    // The first touch of this frame, or none when no finger touches the screen.
    const std::optional<engine::Touch>& lastTouch() const { return m_lastTouch; }

    void Start() override;
    void Update() override;

  private:
    engine::QueryFilter m_backgroundMask;
    std::optional<engine::Touch> m_lastTouch;
};

}  // namespace Vantor
