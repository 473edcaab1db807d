/*
 * Runs the star dialog from its opening animation to a single answer. OnEnable starts a fresh
 * showing and repaints the kept rating; SubmitRating, Cancel and OnBackAction then compete for the
 * one answer that TakeAnswer gives out. Each reports to the adapter on the same object, which
 * passes the button on to RateBox only while a question is pending, so the dialog also works when
 * something other than the prompt opened it.
 */
#include "screens/RatingPopup.h"

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "screens/RateBox.h"
#include "services/KVAnalytics.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

// Star k starts at k * kStarStep, so the fifth (k = 4) starts to shrink at 0.2 and to grow at 0.3,
// overlapping the stars before it.
constexpr float kStarStep = 0.05f;
constexpr float kStarShrink = 0.1f;
constexpr float kStarGrow = 1.5f;
constexpr float kStarAmplitude = 1.3f;
constexpr float kStarsPause = 1.0f;

}  // namespace

void RatingPopup::Awake() {
    // k is captured by value, so each handler keeps its own star. Adding 1 gives ratings 1 to 5
    // and leaves 0 for "none chosen".
    for (std::size_t k = 0; k < kStarCount; ++k)
        if (Vantor::UI::PushButton* star = m_starButtons[k].Get())
            m_starClicks[k] =
                star->onClick.Subscribe([this, k] { StarPressed(static_cast<std::int32_t>(k) + 1); });
    if (Vantor::UI::PushButton* yes = m_yesRateButton.Get())
        m_yesClick = yes->onClick.Subscribe([this] { SubmitRating(); });
    if (Vantor::UI::PushButton* no = m_noRateButton.Get())
        m_noClick = no->onClick.Subscribe([this] { Cancel(); });
}

void RatingPopup::OnEnable() {
    AUIPopup::OnEnable();
    m_answered = false;
    // Ends a pop-in left from an earlier showing, so that two tweens never drive the card
    // together.
    m_opening.Kill();
    if (engine::RectTransform* card = m_popupCard.Get()) m_opening = Vantor::UI::Kit::PopIn(*card);
    OpenRatePanel();
}

void RatingPopup::OnDisable() {
    seq.Kill(true);
    seq = {};
    m_opening.Kill();
    AUIPopup::OnDisable();
}

Vantor::RateBoxAlertAdapter* RatingPopup::alertAdapter() const {
    return gameObject().GetComponent<Vantor::RateBoxAlertAdapter>();
}

bool RatingPopup::PresentPrompt() {
    Vantor::UI::AUIManager* ui = UIManager();
    if (ui == nullptr) {
        engine::Log::Warning("RatingPopup - not registered with a UI manager: the prompt cannot be shown");
        return false;
    }
    ui->OpenPopup(this);
    // Reports what is really on screen instead of assuming that the open request worked.
    return gameObject().activeInHierarchy();
}

void RatingPopup::OpenRatePanel() {
    if (engine::GameObject* layout = m_rateLayout.Get()) layout->SetActive(true);
    // The old sequence goes first, because this method is public and may be called while the stars
    // still move.
    seq.Kill(true);
    seq = engine::Tweens::NewSequence(this);
    for (std::size_t k = 0; k < kStarCount; ++k) {
        engine::UIImage* star = m_stars[k].Get();
        // A missing star leaves the others' timing alone, as it depends on k only.
        if (star == nullptr) continue;
        engine::RectTransform& rect = star->rectTransform();
        const float at = static_cast<float>(k) * kStarStep;
        seq.Insert(at, engine::UiTweens::Scale(rect, 0.0f, kStarShrink));
        seq.Insert(
            at + kStarShrink,
            engine::UiTweens::Scale(rect, 1.0f, kStarGrow).SetEase(engine::Ease::OutElastic, kStarAmplitude));
    }
    seq.AppendInterval(kStarsPause);
    // Show the chosen rating again (it is kept between showings).
    StarPressed(currentRating);
}

void RatingPopup::StarPressed(std::int32_t starIndex) {
    // Zero is allowed: OpenRatePanel passes it when nothing was chosen yet, and all stars are then
    // painted empty.
    if (starIndex < 0 || starIndex > static_cast<std::int32_t>(kStarCount)) return;
    currentRating = starIndex;
    // For starIndex 3, stars 0, 1 and 2 get the full colour and stars 3 and 4 the empty one.
    for (std::size_t k = 0; k < kStarCount; ++k)
        if (engine::UIImage* star = m_stars[k].Get())
            star->SetColor(static_cast<std::int32_t>(k) < starIndex ? StarFullColor : StarEmptyColor);
}

bool RatingPopup::TakeAnswer() {
    // A press that arrives while the popup is hidden is refused without using up the answer.
    if (m_answered || !gameObject().activeInHierarchy()) return false;
    m_answered = true;
    return true;
}

void RatingPopup::SubmitRating() {
    // Tested before TakeAnswer, so pressing yes without a star leaves the showing open for a real
    // answer.
    if (currentRating == 0) return;
    if (!TakeAnswer()) return;
    Kelvo::KVAnalytics::NewDesignEvent("Rating_panel_response:true", 0.0f);
    if (engine::Preferences* prefs = Vantor::RateBox::Instance().preferences()) {
        // Separate from the prompt's own rated flag, which is written only when the Positive
        // answer below meets a pending question.
        prefs->SetInt("HasRated", 1);
        prefs->Save();
    } else {
        engine::Log::Warning("RatingPopup - no preferences store: \"HasRated\" not stored");
    }
    YesRateButtonPressed();
    if (Vantor::RateBoxAlertAdapter* adapter = alertAdapter())
        adapter->Answer(Vantor::RateBoxAlertAdapter::Button::Positive);
    Vantor::RateBox::OpenStorePage();
    Close();
}

void RatingPopup::Cancel() {
    if (!TakeAnswer()) return;
    Kelvo::KVAnalytics::NewDesignEvent("Rating_panel_response:false", 0.0f);
    // Declines the prompt for good if its question is pending; otherwise the press just closes the
    // dialog.
    if (Vantor::RateBoxAlertAdapter* adapter = alertAdapter())
        adapter->Answer(Vantor::RateBoxAlertAdapter::Button::Negative);
    Close();
}

void RatingPopup::YesRateButtonPressed() {
    if (!ApplicationManager::isInitialized()) return;
    GameDatas& datas = ApplicationManager::datas();
    // The saturating add holds the counter at its limit instead of letting it overflow.
    datas.rateboxShown(SaturatingAdd(datas.rateboxShown(), 1));
}

void RatingPopup::OnBackAction() {
    const engine::GameObject* layout = m_rateLayout.Get();
    Vantor::RateBoxAlertAdapter* adapter = alertAdapter();
    if (layout == nullptr || !layout->activeInHierarchy() || adapter == nullptr || !adapter->isPending())
        return;
    // Taken only after the checks above, so a back press with no pending question does not use up
    // the answer.
    if (!TakeAnswer()) return;
    // "Later": the prompt's neutral button, which also puts its alert away.
    adapter->PressNeutral();
    Close();
}

}  // namespace Vantor::Scene::MainScene::UI
