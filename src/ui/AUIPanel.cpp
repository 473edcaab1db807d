/*
 * Ties the back button to a virtual handler from creation until destruction and passes the press
 * to the manager; a panel with no button or manager ignores it.
 */
#include "ui/AUIPanel.h"

#include "ui/AUIManager.h"
#include "ui/PushButton.h"

namespace Vantor::UI {

AUIPanel::~AUIPanel() = default;

void AUIPanel::SetUIManager(AUIManager* manager) {
    m_uiManager = manager;
}
AUIManager* AUIPanel::UIManager() const {
    return m_uiManager.Get();
}

void AUIPanel::Awake() {
    if (PushButton* back = m_backButton.Get())
        m_backClick = back->onClick.Subscribe([this] { OnBackButtonPressed(); });
}

void AUIPanel::OnDestroy() {
    m_backClick.Reset();
}

void AUIPanel::OnBackButtonPressed() {
    if (AUIManager* manager = UIManager()) manager->Back(false);
}

// Dynamic type, so subclasses need no override.
std::type_index AUIPanel::GetType() const {
    return typeid(*this);
}

}  // namespace Vantor::UI
