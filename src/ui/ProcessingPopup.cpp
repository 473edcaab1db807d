/*
 * Writes the wait message into its label, if one is set.
 */
#include "ui/ProcessingPopup.h"

#include "engine/ui/Text.h"

namespace Vantor::UI {

void ProcessingPopup::SetMessage(const std::string& message) {
    if (engine::Text* text = m_message.Get()) text->SetText(message);
}

}  // namespace Vantor::UI
