#pragma once
// Moves a UI rectangle up, when it is created, by a third of the height the
// screen loses to its unsafe area (a notch or a status bar), so top elements
// clear it. The safe-area height comes from the platform: desktop windows
// have no unsafe area, so the shift is 0 unless a source is installed
// (SetSafeAreaSource, for devices and tests). Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace Vantor {

class ResolutionAdaptor : public engine::Component {
  public:
    // The safe-area height in window pixels; null restores "the whole screen".
    using SafeAreaSource = std::function<int()>;
    static void SetSafeAreaSource(SafeAreaSource source);
    static int SafeAreaHeight();

    void Awake() override;

  private:
    static inline SafeAreaSource s_safeArea;
    engine::Ref<engine::RectTransform> m_rect;
};

}  // namespace Vantor
