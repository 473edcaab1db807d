#pragma once
// A closable popup that shows a title and a message. Built by
// BuildInformationPopup (ui/UiScreens.h). Main thread only.
#include <string>

#include "engine/core/Object.h"
#include "ui/AClosablePopup.h"

namespace engine {
class Text;
}

namespace Vantor::UI {

class InformationPopup final : public AClosablePopup {
  public:
    engine::Ref<engine::Text> m_message;
    engine::Ref<engine::Text> m_title;

    void SetMessage(const std::string& message);
    void SetTitle(const std::string& title);
};

}  // namespace Vantor::UI
