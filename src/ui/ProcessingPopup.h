#pragma once
// The blocking wait overlay ("Loading ad") shown while a rewarded video is
// fetched. A plain component, not a registered popup: the UI manager opens and
// closes it on its own, and the back action closes it first. Its indicator
// object animates by itself; nothing here drives it. Built by
// BuildProcessingPopup (ui/UiScreens.h). Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Vantor::UI {

class ProcessingPopup final : public engine::Component {
  public:
    engine::Ref<engine::Text> m_message;
    engine::Ref<engine::GameObject> m_processIndicator;

    void SetMessage(const std::string& message);
};

}  // namespace Vantor::UI
