/*
 * Copies a title and a message into their labels; a label that is not set is skipped silently.
 */
#include "ui/InformationPopup.h"

#include "engine/ui/Text.h"

namespace Vantor::UI {

void InformationPopup::SetMessage(const std::string& message) {
    if (engine::Text* text = m_message.Get()) text->SetText(message);
}

void InformationPopup::SetTitle(const std::string& title) {
    if (engine::Text* text = m_title.Get()) text->SetText(title);
}

}  // namespace Vantor::UI
