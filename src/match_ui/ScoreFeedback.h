#pragma once
// The floating score of one resting bag: placed by the match display where the
// bag shows on the screen, it pops up, rises by m_yMove along m_yCurve, fades
// after 1.5 s and destroys itself. One look per kind: the player's points
// (blue), the opponent's (red), a miss, and the zero-point zone; and the
// money won on a bonus course.
#include <array>
#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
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
    float m_yMove = 20.0f;
    engine::AnimationCurve m_yCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // A label under `parent` (a layer stretched over the canvas), placed at the
    // bottom-left corner: the caller moves it to its canvas point.
    static ScoreFeedback* CreateAuthored(engine::GameObject* parent);
    // The label of the money bonus display: the same parts, the player's look a
    // large gold pill with a coin, drawn to be read at the 0.3 and 0.5 scales of
    // ShowBonusMoneyFeedback.
    static ScoreFeedback* CreateAuthoredMoney(engine::GameObject* parent);

    void ShowScoreFeedback(std::int32_t score, std::int32_t playerId);
    void ShowBonusMoneyFeedback(std::int32_t score);
    // Destroys the label.
    void OnComplete();

  private:
    void Rise(float fadeDelay);
    void ShowOnly(std::size_t type);

    engine::Tween m_scale, m_rise, m_fade;
};

}  // namespace Vantor::Scene::MainScene::UI
