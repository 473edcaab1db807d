/*
 * Passes label and value on to two separately referenced texts; when a reference is empty, its
 * setter drops the string and does nothing else.
 */
#include "ui/UILabelledValue.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

void UILabelledValue::SetLabel(std::string label) {
    if (engine::Text* text = m_label.Get()) text->SetText(std::move(label));
}

void UILabelledValue::SetValue(std::string value) {
    if (engine::Text* text = m_value.Get()) text->SetText(std::move(value));
}

void UILabelledValue::SetActive(bool isActive) {
    gameObject().SetActive(isActive);
}

}  // namespace Vantor::UI
