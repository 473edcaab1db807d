#pragma once
// The five-star rating dialog. The win popup opens it when its rating
// conditions hold; the rating prompt (screens/RateBox.h) presents its own
// question through the same dialog, by the alert adapter on this object.
//
// Showing it pops the five stars in one after another. A star press lights
// the stars up to it; yes with at least one star sends "Rating_panel_response:
// true", stores the preference "HasRated" = 1, counts the acceptance in the
// saved rateboxShown (which ends the win popup's own prompts), opens the
// store page and closes; no sends "Rating_panel_response:false" and closes.
// Each showing takes one answer. The back action never closes it
// (IsClosable is false); OnBackAction answers "later" to a pending prompt.
// The chosen rating is kept between showings.
//
// Editor fields are set by the builder (screens/ResultScreens.h) before the
// creation hook runs. Main thread only.
#include <array>
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/AUIPopup.h"

namespace engine {
class GameObject;
class RectTransform;
class UIImage;
}  // namespace engine

namespace Vantor {
class RateBoxAlertAdapter;
}

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class RatingPopup : public Vantor::UI::AUIPopup {
  public:
    static constexpr std::size_t kStarCount = 5;

    // ---- editor fields ----
    engine::Ref<engine::GameObject> m_topLayout;
    std::array<engine::Ref<engine::UIImage>, kStarCount> m_stars;
    std::array<engine::Ref<Vantor::UI::PushButton>, kStarCount> m_starButtons;  // press → StarPressed(k + 1)
    engine::Ref<engine::GameObject> m_rateLayout;
    engine::Ref<engine::RectTransform> m_popupCard;  // popped in when shown
    engine::Ref<Vantor::UI::PushButton> m_yesRateButton;
    engine::Ref<Vantor::UI::PushButton> m_noRateButton;
    glm::vec4 StarEmptyColor{0.85f, 0.87f, 0.9f, 1.0f};
    glm::vec4 StarFullColor{1.0f, 0.77f, 0.24f, 1.0f};

    // ---- state ----
    std::int32_t currentRating = 0;
    engine::Sequence seq;

    void OpenRatePanel();
    void StarPressed(std::int32_t starIndex);
    void SubmitRating();
    void Cancel();
    void YesRateButtonPressed();
    void OnBackAction();

    // Opens this popup through its UI manager for the rating prompt's question;
    // true when it is on screen.
    bool PresentPrompt();
    // The rating prompt's adapter on this object, or null.
    Vantor::RateBoxAlertAdapter* alertAdapter() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool TakeAnswer();

    bool m_answered = false;  // this showing already took its answer
    std::array<engine::Subscription, kStarCount> m_starClicks;
    engine::Subscription m_yesClick, m_noClick;
    engine::Tween m_opening;
};

}  // namespace Vantor::Scene::MainScene::UI
