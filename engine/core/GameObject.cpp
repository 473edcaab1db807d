/*
 * Builds the object tree and keeps the enable state of components in step with it. An object
 * counts as active only if it and its ancestors all are, so SetActive and SetParent note the old
 * state, make the change and let PropagateActivation send notices if the result differs. Scene
 * membership is read from the root.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Runtime& runtime = Runtime::Current();
    GameObject* object = runtime.AdoptObject(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    object->m_scene = runtime.activeScene();
    if (parent) object->SetParent(parent);
    return object;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

int GameObject::scene() const {
    const GameObject* root = this;
    while (root->m_parent) root = root->m_parent;
    // Reparenting updates m_scene only for a new root, so a child's own value may be stale.
    return root->m_scene;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Read before the flag changes; under an inactive parent both states are false and no notice
    // goes out.
    const bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    PropagateActivation(wasActive);
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool isActive = activeInHierarchy();
    if (isActive == wasActive) return;
    // Components of this object first, then the children that follow their parent.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.isDestroying()) continue;
        if (isActive)
            Runtime::NotifyEnabled(c);
        else
            Runtime::NotifyDisabled(c);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        GameObject* child = m_children[i];
        // A child with its own flag set had the same state as this object before, so wasActive
        // holds for it too; one switched off was inactive and stays so.
        if (child->m_activeSelf) child->PropagateActivation(wasActive);
    }
}

int GameObject::siblingIndex() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // The object is already out of the list: moving A to 1 in A, B, C leaves B, C and gives B, A,
    // C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == m_parent || parent == this) return;
    for (const GameObject* p = parent; p; p = p->m_parent)
        assert(p != this && "cannot parent an object under its own descendant");
    // Activity, pose and scene all depend on the parent chain, so they are read before the link
    // changes.
    const bool wasActive = activeInHierarchy();
    const glm::vec3 worldPosition = m_transform.position();
    const glm::quat worldRotation = m_transform.rotation();
    const int oldScene = scene();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        m_scene = oldScene;      // a new root stays in the scene it was in
    m_transform.WorldChanged();  // its world values now come from the new parent
    if (keepWorldPose) {
        m_transform.SetPosition(worldPosition);
        m_transform.SetRotation(worldRotation);
    }
    PropagateActivation(wasActive);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : m_children)
        if (child->m_name == name && !child->isDestroying()) return child;
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t passes) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    ++m_componentsVersion;
    m_kindBits |= raw->kindBits();
    // AdoptComponent assigns the serial that orders the start queue, so it must come before
    // NotifyEnabled. On an inactive object Awake waits for the first activation.
    Runtime::Current().AdoptComponent(raw, passes);
    if (activeInHierarchy()) Runtime::NotifyEnabled(*raw);
}

}  // namespace engine
