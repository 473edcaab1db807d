/*
 * Ties marker objects to the gauge above them and keeps the gauge's list in step with their lives.
 * A marker's Init looks up its gauge and registers, and its OnDestroy unregisters; AddMarker
 * builds a marker from a template and lists it if it has not registered by then. Both ways in
 * check IsListed, so a marker is listed once. The list holds Refs that can turn empty, so loops
 * test each one before use.
 */
#include "ui/UIGauge.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::UI {

// ---- gauge objects --------------------------------------------------------

void UIGaugeObject::SetOrder(int order) {
    // Compared with the stored order, not the real sibling index: asking for -1 (last) twice in a
    // row does not move the object to the end again.
    if (order == m_order) return;
    engine::GameObject& object = gameObject();
    if (order == -1)
        object.SetAsLastSibling();
    else
        object.SetSiblingIndex(order);
    m_order = order;
}

void UIGaugeObject::Init() {
    if (!m_compass) {
        // The search starts at the parent and stops at the nearest gauge, so with nested gauges
        // the inner one gets the marker.
        for (engine::GameObject* up = gameObject().parent(); up; up = up->parent())
            if (UIGauge* gauge = up->GetComponent<UIGauge>()) {
                m_compass = gauge;
                break;
            }
    }
    if (!m_rect) m_rect = gameObject().GetComponent<engine::RectTransform>();
    // m_compass must be set first, because Register refuses a marker whose compass() is not this
    // gauge. Register returns false for a marker already listed, so a repeated Init keeps the
    // order given by Setup.
    if (m_compass && m_rect && m_compass->Register(this)) m_order = gameObject().siblingIndex();
}

void UIGaugeObject::Setup(int sibilingIndex, UICompassObjectTracker getter) {
    SetOrder(sibilingIndex);
    m_getter = std::move(getter);
}

void UIGaugeObject::OnDestroy() {
    if (UIGauge* gauge = m_compass.Get()) gauge->Unregister(this);
}

// ---- gauge ------------------------------------------------------------------

bool UIGauge::AxisIndex(int& index) const {
    switch (axis) {
        case EAxis::Horizontal:
            index = 0;
            return true;
        case EAxis::vertical:
            index = 1;
            return true;
    }
    engine::Log::Error("Invalid Vector2 index!");
    return false;
}

// Invert mirrors the ratio: 0.25 becomes 0.75.
float UIGauge::Directed(float ratio) const {
    return direction == EDirection::Invert ? 1.0f - ratio : ratio;
}

void UIGauge::Init() {
    engine::RectTransform* container = m_container.Get();
    if (!container) return;
    int index = 0;
    if (!AxisIndex(index)) return;
    // The container's length along the chosen axis is measured here, before the markers' Init
    // runs. Without a container or a valid axis, neither step happens.
    m_size = container->size()[index];
    // A copy: an object's Init may change the list.
    const auto objects = m_objects;
    for (const auto& object : objects)
        if (UIGaugeObject* live = object.Get()) live->Init();
}

bool UIGauge::IsListed(const UIGaugeObject* marker) const {
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [marker](const engine::Ref<UIGaugeObject>& o) { return o.Get() == marker; });
}

UIGaugeObject* UIGauge::AddMarker(const ObjectTemplate& marker, int order,
                                  UIGaugeObject::UICompassObjectTracker getter) {
    engine::RectTransform* container = m_container.Get();
    if (!marker || !container) return nullptr;
    UIGaugeObject* copy = marker(&container->gameObject());
    if (!copy) return nullptr;
    // Setup comes after the build, so the requested order replaces the sibling index that an
    // active copy stored when it registered.
    copy->Setup(order, std::move(getter));
    // An active copy has already registered itself while it was built.
    if (!IsListed(copy)) m_objects.emplace_back(copy);
    return copy;
}

bool UIGauge::Register(UIGaugeObject* marker) {
    if (!marker || marker->compass() != this || IsListed(marker)) return false;
    m_objects.emplace_back(marker);
    return true;
}

void UIGauge::Unregister(UIGaugeObject* marker) {
    std::erase_if(m_objects, [marker](const engine::Ref<UIGaugeObject>& o) { return o.Get() == marker; });
}

void UIGauge::Remove(UIGaugeObject* marker) {
    if (!marker || !IsListed(marker)) return;
    engine::Runtime::Current().Destroy(&marker->gameObject());
    // Takes the marker off the list here, without relying on when OnDestroy runs; its own
    // Unregister then finds nothing to erase.
    Unregister(marker);
}

// Matches the exact runtime type, so a marker of a class derived from markerType stays. Empty Refs
// are dropped whatever the type. Walking from the end means an erase shifts only entries already
// visited.
void UIGauge::Clear(std::type_index markerType) {
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        UIGaugeObject* object = m_objects[i].Get();
        if (object && std::type_index(typeid(*object)) != markerType) continue;
        if (object) engine::Runtime::Current().Destroy(&object->gameObject());
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void UIGauge::Clear() {
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        if (UIGaugeObject* object = m_objects[i].Get())
            engine::Runtime::Current().Destroy(&object->gameObject());
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Vantor::UI
