#pragma once
// A node of the scene: name, tag, active flag, parent and children, a
// transform and its components. Created with GameObject::Create (owned by the
// Runtime) and removed with Runtime::Destroy at the end of the frame; refer to
// one from elsewhere with Ref<GameObject>. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject : public Object {
  public:
    // A new active object under `parent` (a root of the active scene when null).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Sends OnEnable / OnDisable to the components whose state changes.
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    // Re-parents (null: becomes a root of its scene). Keeps the world pose
    // when keepWorldPose is true.
    void SetParent(GameObject* parent, bool keepWorldPose = false);
    const std::vector<GameObject*>& children() const { return m_children; }
    // Position among the parent's children (draw order in a UI canvas); the
    // index is clamped to the list. Sends no notices. Roots have index 0.
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0)); }
    // The first direct child with that name, or null.
    GameObject* FindChild(std::string_view name) const;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // Scene this object belongs to: a build index, or kPersistentScene.
    static constexpr int kPersistentScene = -1;
    int scene() const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component), T::template PassesOf<T>());
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (GameObject* child : m_children)
            if (T* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Changes whenever a component is added or removed, so systems may keep
    // what they found among the components until it changes.
    std::uint32_t componentsVersion() const { return m_componentsVersion; }
    // True when some component here has one of `bits` among its kindBits().
    bool hasKind(std::uint32_t bits) const { return (m_kindBits & bits) != 0; }

  private:
    friend class Runtime;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, std::uint8_t passes);
    void PropagateActivation(bool wasActive);

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint32_t m_componentsVersion = 1;
    std::size_t m_slot = 0;        // index in the runtime's object list
    std::uint32_t m_kindBits = 0;  // the union of the components' kindBits()
    int m_scene = 0;               // meaningful on roots only
};

}  // namespace engine
