#pragma once
// One-dimensional gauges: a strip of UI with a value range, and objects placed
// on it from values every frame.
//
// A UIGauge is the strip (m_container: its width, or its height for a
// vertical gauge, is the gauge length). Objects placed on it derive from
// UIGaugeObject: a UIGaugeMarker sits at a value, a UIGaugeRect stretches
// between two values. A value v maps to the ratio (v − min) ÷ max along the
// strip (1 − that ratio with an inverted direction); positions are clamped to
// the strip, the stored ratios are not.
//
// Objects find their gauge among their parents and register themselves when
// they become active; code adds markers from templates with AddMarker, and a
// marker given a getter reads its value from it every frame (tracked).
// Destroying an object unregisters it. Main thread only.
#include <functional>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Vantor::UI {

class UIGauge;

class UIGaugeObject : public engine::Component {
  public:
    // Supplies a tracked object's value each frame.
    using UICompassObjectTracker = std::function<float()>;

    UIGauge* compass() const { return m_compass.Get(); }
    engine::RectTransform* rect() const { return m_rect.Get(); }
    // The last computed position ratio along the gauge, not clamped.
    float ratio() const { return m_ratio; }
    bool isTracked() const { return static_cast<bool>(m_getter); }

    // Drawing order among the siblings. Writing a new value moves the object:
    // −1 to the last sibling position (drawn on top), any other value to that
    // index. Writing the value it already has does nothing.
    int order() const { return m_order; }
    void SetOrder(int order);

    // Finds the gauge (nearest UIGauge among the parents) and the rectangle
    // (its own) when not set, then registers with the gauge; a first
    // registration records the object's sibling index as its order.
    virtual void Init();
    virtual void Setup(int sibilingIndex, UICompassObjectTracker getter);

    void OnEnable() override { Init(); }
    void OnDestroy() override;

    // Editor fields: set before the object's first activation, or found.
    engine::Ref<UIGauge> m_compass;
    engine::Ref<engine::RectTransform> m_rect;

  protected:
    float m_ratio = 0.0f;
    int m_order = 0;
    UICompassObjectTracker m_getter;
};

class UIGauge : public engine::Component {
  public:
    enum class EAxis { Horizontal = 0, vertical = 1 };
    enum class EDirection { Default = 0, Invert = 1 };
    // Builds one gauge object under the given parent and returns it.
    using ObjectTemplate = std::function<UIGaugeObject*(engine::GameObject* parent)>;

    // Editor fields.
    engine::Ref<engine::RectTransform> m_container;
    EAxis axis = EAxis::Horizontal;
    EDirection direction = EDirection::Default;
    float min = 0.0f;
    float max = 1.0f;  // divisor of the value scale

    // The strip's length in UI units as last measured by Init (−1 before).
    float size() const { return m_size; }
    const std::vector<engine::Ref<UIGaugeObject>>& objects() const { return m_objects; }

    // Measures the strip and initialises every registered object, in list
    // order. Also runs each time the gauge becomes active.
    virtual void Init();
    // A copy of `marker` built inside m_container, set up with (order,
    // getter) and listed; returns it (null when the template builds nothing).
    virtual UIGaugeObject* AddMarker(const ObjectTemplate& marker, int order = -1,
                                     UIGaugeObject::UICompassObjectTracker getter = {});
    // Lists the object if it belongs to this gauge and is not yet listed.
    virtual bool Register(UIGaugeObject* marker);
    // Destroys a listed object and drops it from the list.
    virtual void Remove(UIGaugeObject* marker);
    // Drops a listed object from the list; the object stays.
    virtual void Unregister(UIGaugeObject* marker);
    // Destroys and drops every object whose class is exactly `markerType`
    // (subclasses stay), walking the list from the end.
    virtual void Clear(std::type_index markerType);
    template <typename T>
    void Clear() {
        Clear(std::type_index(typeid(T)));
    }
    // Destroys and drops every object, walking the list from the end.
    virtual void Clear();

    void OnEnable() override { Init(); }

    // The vector component of the gauge axis (0 for x, 1 for y); false, with
    // the error "Invalid Vector2 index!", for an axis that is neither.
    bool AxisIndex(int& index) const;
    // A gauge ratio after the direction: 1 − r when inverted.
    float Directed(float ratio) const;

  private:
    bool IsListed(const UIGaugeObject* marker) const;

    float m_size = -1.0f;
    std::vector<engine::Ref<UIGaugeObject>> m_objects;
};

}  // namespace Vantor::UI
