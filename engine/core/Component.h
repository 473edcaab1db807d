#pragma once
// Behaviour attached to a GameObject.
//
// Lifecycle hooks, called by the Runtime on the main thread:
//   Awake       once, when the component is added to an object that is active
//               in the hierarchy (else at the object's first activation)
//   OnEnable    each time it becomes enabled and active in the hierarchy
//   Start       once, before its first frame or fixed step
//   FixedUpdate every fixed step; Update every frame; LateUpdate after the
//               frame's sequences
//   OnDisable   each time it stops being enabled and active (also before destruction)
//   OnDestroy   once, when the object or component is destroyed (end of frame)
//   OnApplicationPause(bool) / OnApplicationQuit  application notices, sent to
//               components of objects active in the hierarchy
//   OnCollisionEnter/Stay/Exit, OnTriggerEnter/Stay/Exit  contact notices from
//               the physics world, sent after each physics step to enabled
//               components of the objects involved (engine/physics/PhysicsWorld.h)
// A component owns the timed sequences it starts; they stop when it is
// disabled or destroyed.
// The runtime calls FixedUpdate, Update and LateUpdate only on components
// whose class (or a base between it and Component) overrides them, as seen by
// GameObject::AddComponent<T>; an override must not rely on reaching
// Component's own empty versions.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();
    std::size_t runningCoroutineCount() const;

    // Keeps a subscription for as long as this component lives.
    void Track(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The Collision and Collider are valid during the call only.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Marks that searches up the hierarchy look for, so they can skip objects
    // holding none: each engine module that searches hands out its own bit
    // (engine/ui/CanvasGroup.h takes bit 0). Constant for a component.
    virtual std::uint32_t kindBits() const { return 0; }

    // The per-frame passes a component class overrides, found at compile time
    // by GameObject::AddComponent; the runtime calls only those.
    enum Pass : std::uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };
    template <typename T>
    static constexpr std::uint8_t PassesOf() {
        using Base = void (Component::*)();
        std::uint8_t passes = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) passes |= kFixedUpdatePass;
        if constexpr (!std::is_same_v<decltype(&T::Update), Base>) passes |= kUpdatePass;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) passes |= kLateUpdatePass;
        return passes;
    }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* m_gameObject = nullptr;
    std::uint64_t m_serial = 0;  // creation order, given by the runtime
    std::size_t m_slot = 0;      // index in the runtime's component list
    std::uint8_t m_passes = 0;   // Pass bits
    bool m_startQueued = false;  // waiting in the runtime's start queue
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledNotified = false;  // OnEnable sent without a matching OnDisable
    bool m_destroyNotified = false;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace engine
