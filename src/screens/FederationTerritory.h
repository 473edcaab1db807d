#pragma once
// A map marker of the tournament page: one federation or nation, at its place
// on the map, showing its small flag until it is beaten and a tick after.
//
// Who calls it: the tournament page, which builds one marker per opponent
// (BuildFederationTerritory, screens/TournamentScreens.h) in the order of its
// list, and drives the looks: SelectTerritory for the drawn opponent,
// SetStatus when the page is shown, TickFromRandom at each step of the draw.
// The looks are tweens on the marker's own objects and die with them:
//   "selected": the gold ring shows and the marker grows to 1.2 (0.2 s);
//   "Set": the shown picture pops (punch 0.25 over 0.35 s);
//   "Tick": the ring flashes and the marker jumps (punch 0.3 over 0.25 s).
// Becoming inactive deselects the marker. Main thread only.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class UIImage;
}  // namespace engine

class FederationTerritory : public engine::Component {
  public:
    // ---- editor fields ----
    engine::Ref<engine::RectTransform> m_rect;     // the marker's rectangle on the map
    engine::Ref<engine::GameObject> m_flagGO;      // shown while not beaten
    engine::Ref<engine::GameObject> m_tickGO;      // shown once beaten
    engine::Ref<engine::RectTransform> m_content;  // scaled by the looks (the marker's body)
    engine::Ref<engine::UIImage> m_selectionRing;  // shown while selected and in a tick flash

    // The marker rectangle's anchored position (canvas units).
    glm::vec2 AnchoredPos() const;
    // Sets the "selected" look.
    void SelectTerritory(bool isSelected);
    // Flag while not done, tick once done, then the "Set" pop.
    void SetStatus(bool alreadyDone);
    // One flash of the draw ("Tick").
    void TickFromRandom();

    bool isSelected() const { return m_selected; }
    bool isDone() const { return m_done; }

    void OnDisable() override;

  private:
    void ShowRing(float alpha, float duration);

    bool m_selected = false;
    bool m_done = false;
    engine::Tween m_scaleTween;
    engine::Tween m_punchTween;
    engine::Tween m_ringTween;
};
