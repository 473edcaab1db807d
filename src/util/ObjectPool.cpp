/*
 * Lends out scene objects by moving weak handles between an idle list and a handed-out list. The
 * constructors fill the idle list. Getting a copy first sweeps out destroyed ones, then picks,
 * builds or recycles one and appends it to the handed-out list, which therefore stays in order of
 * age. A copy with a pooled component also gets a subscription, stored under its address, through
 * which it can send itself back. Dismissal reverses these steps, and the pool itself never
 * destroys a copy.
 */
#include "util/ObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Vantor::Utils {

// m_hasParent records that a parent was given, because an emptied handle alone cannot tell a
// destroyed parent from none.
ObjectPool::ObjectPool(Template model, int size, bool dynamicSize, engine::GameObject* parent)
    : m_Size(size), m_DynamicSize(dynamicSize), m_parent(parent), m_hasParent(parent != nullptr) {
    if (model) m_models.push_back(std::move(model));
    CreatePool();
}

// Members initialise in declaration order, so m_Size reads models.size() before m_models takes the
// vector; declaring m_models first would break this.
ObjectPool::ObjectPool(std::vector<Template> models, int size, bool dynamicSize, engine::GameObject* parent)
    : m_Size(std::max(size, static_cast<int>(models.size()))),
      m_DynamicSize(dynamicSize),
      m_models(std::move(models)),
      m_parent(parent),
      m_hasParent(parent != nullptr) {
    // Runs after the size is fixed, so empty templates still count: five entries with two empty
    // and size 3 give five copies from three templates.
    std::erase_if(m_models, [](const Template& t) { return !t; });
    CreatePool();
}

ObjectPool::ObjectPool(std::span<const Template> models, int size, bool dynamicSize,
                       engine::GameObject* parent)
    : ObjectPool(std::vector<Template>(models.begin(), models.end()), size, dynamicSize, parent) {}

void ObjectPool::CreatePool() {
    if (m_models.empty()) return;
    // Two templates and size 5 are used in the order 0, 1, 0, 1, 0. A template that returns null
    // adds nothing, so the idle list can be shorter than m_Size.
    for (int i = 0; i < m_Size; ++i)
        if (engine::GameObject* copy = CreateCopy(static_cast<std::size_t>(i) % m_models.size())) {
            copy->SetActive(false);
            m_pooledObjects.emplace_back(copy);
        }
}

engine::GameObject* ObjectPool::CreateCopy(std::size_t templateIndex) {
    engine::GameObject* parent = m_parent.Get();
    if (m_hasParent && !parent) return nullptr;  // the parent is gone with its scene
    return m_models[templateIndex](parent);
}

// The reference points into m_models, so a later SetModel may invalidate it.
const ObjectPool::Template& ObjectPool::Model() const {
    static const Template none;
    return m_models.empty() ? none : m_models.front();
}

void ObjectPool::SetModel(Template model) {
    if (model) m_models.push_back(std::move(model));
}

void ObjectPool::Prune() {
    const auto dead = [](const engine::Ref<engine::GameObject>& o) { return !o; };
    std::erase_if(m_pooledObjects, dead);
    std::erase_if(m_usedObjects, dead);
    // Runs after the used list is swept, since it keeps only subscriptions whose object is still
    // there. Keys are compared as addresses and never dereferenced.
    std::erase_if(m_dismissRequests, [this](const auto& entry) {
        return std::none_of(m_usedObjects.begin(), m_usedObjects.end(),
                            [&](const engine::Ref<engine::GameObject>& o) { return o.Get() == entry.first; });
    });
}

std::vector<engine::GameObject*> ObjectPool::UsedObjects() const {
    std::vector<engine::GameObject*> out;
    for (const auto& o : m_usedObjects)
        if (engine::GameObject* live = o.Get()) out.push_back(live);
    return out;
}

std::vector<engine::GameObject*> ObjectPool::IdleObjects() const {
    std::vector<engine::GameObject*> out;
    for (const auto& o : m_pooledObjects)
        if (engine::GameObject* live = o.Get()) out.push_back(live);
    return out;
}

IPooledObject* ObjectPool::PooledOf(engine::GameObject* object) {
    return object ? object->GetComponent<IPooledObject>() : nullptr;
}

engine::GameObject* ObjectPool::Get(int poolIndex) {
    Prune();
    engine::GameObject* object = nullptr;
    // Any index outside the idle list, negative ones included, falls through to growing or
    // recycling, even while other copies are idle.
    if (poolIndex >= 0 && poolIndex < static_cast<int>(m_pooledObjects.size())) {
        object = m_pooledObjects[static_cast<std::size_t>(poolIndex)].Get();
    } else if (m_DynamicSize && !m_models.empty()) {
        const auto count = static_cast<std::int32_t>(m_models.size());
        object = CreateCopy(static_cast<std::size_t>(engine::Random::Range(0, count)));
    } else if (m_Recycle && !m_usedObjects.empty()) {
        object = m_usedObjects.front().Get();
        // Gives the copy its normal dismissal before reuse; it lands in the idle list and is taken
        // out again below.
        Dismiss(object);
    }
    if (!object) return nullptr;

    std::erase_if(m_pooledObjects,
                  [object](const engine::Ref<engine::GameObject>& o) { return o.Get() == object; });
    m_usedObjects.emplace_back(object);
    if (IPooledObject* pooled = PooledOf(object)) {
        // Subscribed before OnAdmit, so a request raised during admission is already heard.
        m_dismissRequests[object] = pooled->AskToDismiss.Subscribe([this, object](IPooledObject*) {
            // Dismiss drops this subscription; the event copes with that while firing.
            Dismiss(object);
        });
        // The count excludes this copy: Get(1) with four idle passes 1 and 3.
        pooled->OnAdmit(static_cast<float>(poolIndex), static_cast<float>(m_pooledObjects.size()));
    } else {
        object->SetActive(true);
    }
    return object;
}

engine::GameObject* ObjectPool::GetRandom() {
    Prune();
    return Get(engine::Random::Range(0, static_cast<std::int32_t>(m_pooledObjects.size())));
}

void ObjectPool::Dismiss(engine::GameObject* object) {
    if (!object) return;
    const auto used =
        std::find_if(m_usedObjects.begin(), m_usedObjects.end(),
                     [object](const engine::Ref<engine::GameObject>& o) { return o.Get() == object; });
    // A copy that is not handed out is not added again, so dismissing twice makes no duplicate
    // idle entry, though it is still hidden or notified.
    if (used != m_usedObjects.end()) {
        m_usedObjects.erase(used);
        m_pooledObjects.emplace_back(object);
    }
    // Dropped before OnDismiss, so a request raised there does not lead back into this method.
    m_dismissRequests.erase(object);
    if (IPooledObject* pooled = PooledOf(object))
        pooled->OnDismiss();
    else
        object->SetActive(false);
}

void ObjectPool::DismissAll() {
    Prune();
    while (!m_usedObjects.empty()) {
        engine::GameObject* oldest = m_usedObjects.front().Get();
        // A copy can be destroyed during an earlier dismissal. Dismiss ignores null, so without
        // this removal the loop would not end.
        if (!oldest) {
            m_usedObjects.erase(m_usedObjects.begin());
            continue;
        }
        Dismiss(oldest);
    }
}

}  // namespace Vantor::Utils
