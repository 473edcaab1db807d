#pragma once
// A label and its value shown side by side ("Wins" / "12"), set as a pair.
// Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Vantor::UI {

class UILabelledValue : public engine::Component {
  public:
    // Editor fields.
    engine::Ref<engine::Text> m_label;
    engine::Ref<engine::Text> m_value;

    void SetLabel(std::string label);
    void SetValue(std::string value);
    // Shows or hides the pair's object.
    void SetActive(bool isActive);
};

}  // namespace Vantor::UI
