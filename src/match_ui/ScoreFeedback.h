#pragma once
// The floating score of one resting bag: placed by the match display where the
// bag shows on the screen, it pops up just above that point (m_lift, so the
// bag stays in sight under it, with a small ring marking where it rests),
// rises by m_yMove along m_yCurve, fades after 1.5 s and destroys itself. For
// a bag out of sight the display puts it at the screen's edge instead and
// points its arrow towards the bag (PointTowards). One look per kind: the
// player's points (blue), the opponent's (red), a miss, and the zero-point
// zone; and the money won on a bonus course (no lift, no marker). Canvas
// units; main thread only.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class ScoreFeedback : public engine::Component {
  public:
    enum TypeIndex : std::size_t { PlayerScored = 0, OpponentScored = 1, NoZone = 2, ZeroZone = 3 };

    engine::Ref<engine::RectTransform> m_container;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    std::array<engine::Ref<engine::GameObject>, 4> m_typeGOs;
    std::array<engine::Ref<engine::Text>, 2> m_scoreTMPs;
    engine::Ref<engine::GameObject> m_restMarker;  // the ring on the bag's place
    engine::Ref<engine::RectTransform> m_arrow;    // points from the label to a bag out of sight
    float m_yMove = 20.0f;
    // From the label's place (the bag's point) up to the pill's centre, for a match's score.
    float m_lift = 0.0f;
    engine::AnimationCurve m_yCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Raised with the score and the player index each time a match score label shows.
    static inline engine::Event<std::int32_t, std::int32_t> OnScoreFeedbackShown;

    // A label under `parent` (a layer stretched over the canvas), placed at the
    // bottom-left corner: the caller moves it to its canvas point.
    static ScoreFeedback* CreateAuthored(engine::GameObject* parent);
    // The label of the money bonus display: the same parts, the player's look a
    // large gold pill with a coin, drawn to be read at the 0.3 and 0.5 scales of
    // ShowBonusMoneyFeedback.
    static ScoreFeedback* CreateAuthoredMoney(engine::GameObject* parent);

    void ShowScoreFeedback(std::int32_t score, std::int32_t playerId);
    void ShowBonusMoneyFeedback(std::int32_t score);
    // The bag is out of sight in `direction` (canvas axes) from the label:
    // no lift and no ring; the arrow on the pill's edge points that way.
    // Call before ShowScoreFeedback.
    void PointTowards(glm::vec2 direction);
    // Destroys the label.
    void OnComplete();

    // The pill's size on the canvas.
    static constexpr glm::vec2 kPillSize{300.0f, 150.0f};
    // The lift of the match's labels: the pill's bottom edge clears the bag and its ring.
    static constexpr float kLabelLift = 150.0f;

  private:
    // Pops the pill up at `lift` above the label's place, rises, then fades and goes.
    void Rise(float fadeDelay, float lift);
    void ShowOnly(std::size_t type);

    engine::Tween m_scale, m_rise, m_fade, m_markerFade;
};

}  // namespace Vantor::Scene::MainScene::UI
