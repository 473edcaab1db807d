#pragma once
// Group settings for an object and everything under it: the alpha multiplies
// the colours of every graphic below (nested groups multiply), interactable
// false makes every Selectable below non-interactable, and blocksRaycasts
// false lets pointers pass through every graphic below. ignoreParentGroups
// stops the walk up at this group. Main thread only.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    static constexpr std::uint32_t kKindBit = 1u << 0;
    std::uint32_t kindBits() const override { return kKindBit; }

    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_ignoreParentGroups = value; }

    // The combined state of the enabled groups on `object` and above it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

  private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace engine
