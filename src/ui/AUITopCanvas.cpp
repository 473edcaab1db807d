/*
 * Keeps the overlay's manager reference and reports the object's dynamic class as its filing type.
 */
#include "ui/AUITopCanvas.h"

#include "ui/AUIManager.h"

namespace Vantor::UI {

void AUITopCanvas::SetUIManager(AUIManager* manager) {
    m_uiManager = manager;
}
AUIManager* AUITopCanvas::UIManager() const {
    return m_uiManager.Get();
}

std::type_index AUITopCanvas::GetType() const {
    return typeid(*this);
}

}  // namespace Vantor::UI
