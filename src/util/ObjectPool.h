#pragma once
// A pool of reusable scene objects built from templates (bills of a reward,
// floating texts), so showing many of them costs no creation each time.
//
// The pool builds `size` copies up front (template i mod the template count),
// inactive, under the parent. Get(i) hands out the i-th idle copy; when there
// are not that many idle copies a dynamic pool builds a new one from a random
// template, a recycling pool takes back its oldest handed-out copy, and any
// other pool answers null. Dismiss returns a copy to the idle list.
//
// A copy whose object carries an IPooledObject component is told about its
// admission and dismissal instead of being activated and deactivated, and may
// ask to be dismissed itself (AskToDismiss). Copies destroyed elsewhere (with
// their scene) drop out of the pool. Main thread only.
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor::Utils {

// Implemented by a component of a pooled object that handles its own
// appearance and disappearance.
class IPooledObject {
  public:
    using PoolEvent = engine::Event<IPooledObject*>;
    virtual ~IPooledObject() = default;
    // Handed out as the pool index `objectIndex`, with `objectsCount` idle copies left.
    virtual void OnAdmit(float objectIndex, float objectsCount) = 0;
    virtual void OnDismiss() = 0;
    virtual engine::GameObject& pooledObject() = 0;
    // Raised by the object to go back to the pool.
    PoolEvent AskToDismiss;
};

class ObjectPool {
  public:
    using Template = std::function<engine::GameObject*(engine::GameObject* parent)>;

    ObjectPool(Template model, int size, bool dynamicSize, engine::GameObject* parent = nullptr);
    // The size is raised to at least the number of templates.
    ObjectPool(std::vector<Template> models, int size, bool dynamicSize,
               engine::GameObject* parent = nullptr);
    ObjectPool(std::span<const Template> models, int size, bool dynamicSize,
               engine::GameObject* parent = nullptr);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The first template (empty when there is none).
    const Template& Model() const;
    // Adds a template (used for the copies built from now on).
    void SetModel(Template model);
    // The copies handed out, oldest first.
    std::vector<engine::GameObject*> UsedObjects() const;
    std::vector<engine::GameObject*> IdleObjects() const;

    engine::GameObject* Get() { return Get(0); }
    engine::GameObject* Get(int poolIndex);
    engine::GameObject* GetRandom();
    void Dismiss(engine::GameObject* object);
    // Dismisses the oldest handed-out copy until none is left.
    void DismissAll();

    bool recycle() const { return m_Recycle; }
    void SetRecycle(bool recycle) { m_Recycle = recycle; }
    bool dynamicSize() const { return m_DynamicSize; }
    int size() const { return m_Size; }

  private:
    void CreatePool();
    engine::GameObject* CreateCopy(std::size_t templateIndex);
    void Prune();
    static IPooledObject* PooledOf(engine::GameObject* object);

    int m_Size = 0;
    bool m_DynamicSize = false;
    bool m_Recycle = true;
    std::vector<Template> m_models;
    std::vector<engine::Ref<engine::GameObject>> m_pooledObjects;
    std::vector<engine::Ref<engine::GameObject>> m_usedObjects;
    engine::Ref<engine::GameObject> m_parent;
    bool m_hasParent = false;
    std::map<engine::GameObject*, engine::Subscription> m_dismissRequests;
};

}  // namespace Vantor::Utils
