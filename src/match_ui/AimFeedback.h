#pragma once
// The drag feedback of the match display: while the player's finger is down
// on their bag (their turn, input allowed), a faint arc of dots runs from the
// bag towards where the swipe would send it if the finger lifted now, with a
// ring where it would come down; and when a swipe is rejected, a short hint
// near the finger ("Swipe longer", "Faster", "Swipe up") that fades out.
//
// It reads, once a frame after every bag has read the touches (LateUpdate):
// the game manager's input switch, the running level's current bag when it is
// the player's, and that bag's swipe preview (PlayerCornbagScript::
// CurrentPreview). The arc is drawn from the throw force the preview's
// direction gives (Cornbag::ThrowForce with the bag's own factors): the
// forward force sets the distance, by the lane's tuning (a straight classic
// throw of 460 reference pixels reaches the board's front edge 8.2 m from the
// throwing line, one of 550 its back edge 1.22 m further), and the sideways
// force over the forward one sets the drift. It is a guide, not a simulation:
// the bag slides after it lands, and the swipe-control variant's small upward
// force carries it a little further. Dots are grey while the swipe would be
// rejected (too short so far, too slow), white once it would throw.
//
// Every image and text of the overlay lets touches through, so the swipe hint
// hand and the bag's own swipe reading are unaffected. A component of an
// object under the match display; it hears OnSwipeRejected from its creation
// until it is destroyed. Canvas units (1242 × 2688, origin bottom-left). Main
// thread only.
#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "match/PlayerCornbagScript.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class AimFeedback : public engine::Component {
  public:
    static constexpr std::size_t kDotCount = 10;
    static constexpr float kHintDuration = 1.0f;  // seconds a hint shows, its fade included
    static constexpr float kHintFade = 0.35f;     // the last seconds of it, fading out
    static constexpr float kHintRise = 60.0f;     // canvas units the hint drifts up while it shows
    static constexpr const char* kArcName = "AimArc";
    static constexpr const char* kHintName = "SwipeRejectHint";

    // The hint shown for a rejected swipe: "Swipe longer" (too short),
    // "Faster" (too slow), "Swipe up" (flat or downward); empty for a throw.
    static std::string HintFor(Vantor::PlayerCornbagScript::SwipeVerdict verdict);

    // The player's bag whose turn it is: the running level's current bag when
    // it is the player's, active, not yet thrown; null otherwise.
    static Vantor::PlayerCornbagScript* CurrentPlayerBag();

    // The overlay under `parent`, stretched over it (the match display), its arc and hint hidden.
    static AimFeedback* CreateAuthored(engine::GameObject* parent);

    // ---- set by CreateAuthored ----
    engine::Ref<engine::GameObject> m_arc;
    std::array<engine::Ref<engine::RectTransform>, kDotCount> m_dots;
    engine::Ref<engine::RectTransform> m_target;
    engine::Ref<engine::RectTransform> m_hint;
    engine::Ref<engine::Text> m_hintText;
    engine::Ref<engine::CanvasGroup> m_hintGroup;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    bool isArcShown() const;
    bool isHintShown() const;
    // The text of the hint showing now (empty when none shows).
    std::string shownHint() const;

  private:
    void ShowHint(Vantor::PlayerCornbagScript::SwipeVerdict verdict, glm::vec2 screenPoint);
    // Where the dots start: the bag in the hand while the arm holds it, else the bag.
    static glm::vec3 ArcStart(const Vantor::PlayerCornbagScript& bag);
    void UpdateArc();
    void UpdateHint();
    void SetArcShown(bool shown);

    float m_hintLeft = 0.0f;
    glm::vec2 m_hintAnchor{0.0f};
};

}  // namespace Vantor::Scene::MainScene::UI
