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
#include <string>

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

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledNotified = false;  // OnEnable sent without a matching OnDisable
    bool m_destroyNotified = false;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace engine
