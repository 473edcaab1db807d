/*
 * Runs the lost-match popup from its opening to the fade that leaves it. Init fills the card and
 * starts the wait for the no-thanks button; the video, no-thanks and collect paths then all end in
 * Close, and OnClose picks the way out by reading m_retry, so that flag has to be set before Close
 * is called. The click handlers, coroutines and video callback share m_leaving, m_videoPending and
 * m_collected to keep out of each other's way, and OnEnable clears all three for the next opening.
 */
#include "screens/LosePopup.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "match/FXManager.h"
#include "match/Level.h"
#include "match/TournamentLevel.h"
#include "match_ui/GamePanel.h"
#include "screens/ResultScreens.h"
#include "screens/WinPopup.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kOpeningSeconds = 0.35f;
constexpr float kCountDownSeconds = 1.0f;

using Utils::SetActive;

}  // namespace

// ---- creation and showing ----

void LosePopup::Awake() {
    AClosablePopup::Awake();
    if (Vantor::UI::PushButton* b = m_RV_RetryBtn.Get())
        m_retryClick = b->onClick.Subscribe([this] { OnClickRVRetry(); });
    if (Vantor::UI::PushButton* b = m_noThanksBtn.Get())
        m_noThanksClick = b->onClick.Subscribe([this] { OnClickNoThanks(); });
    ApplyBagSlots();
}

void LosePopup::OnEnable() {
    AClosablePopup::OnEnable();
    // The same popup object can be enabled again for a later loss, so the flags of the last
    // opening must not carry over.
    m_leaving = false;
    m_collected = false;
    m_videoPending = false;
    // A pop-in still running from an earlier opening would drive the same card as the new one.
    m_opening.Kill();
    if (engine::RectTransform* card = m_popupCard.Get())
        m_opening = Vantor::UI::Kit::PopIn(*card, kOpeningSeconds);
}

void LosePopup::OnDisable() {
    // Whatever the pending video reports from now on belongs to a popup that was left.
    DropPendingVideo();
    m_opening.Kill();
    AClosablePopup::OnDisable();
}

void LosePopup::Init(const std::vector<std::int32_t>& playerScores,
                     const std::vector<std::int32_t>& enemyScores) {
    // Hidden at first on every opening; NoThanksDelay brings it back.
    SetActive(m_noThanksBtn, false);
    if (Vantor::UI::AUIManager* ui = UIManager()) ShowMoneyBar(*ui, true);
    // Lifts the click block that a no-thanks press or an accepted video request may have left on.
    SetCanClick(true);
    m_leaving = false;

    const bool tournament = IsTournament();
    if (tournament)
        ShowTournamentScores("LosePopup", playerScores, enemyScores);
    else
        ShowClassicScores(playerScores, enemyScores);
    if (engine::Text* offer = m_offerText.Get())
        offer->rectTransform().SetAnchoredPosition({0.0f, -ResultCard::MiddleTop(tournament)});
    FitCard(tournament, ResultCard::kOfferHeight, ResultCard::kLoseButtonsHeight);

    StartCoroutine(NoThanksDelay());
}

// Waits in two parts: the fixed delay, then the configured one counted down frame by frame. With
// loseItBtnDelay at 2 the button appears after about 3.5 s; at zero or below the loop is skipped
// and it appears after 1.5 s. The loop also ends once the popup is inactive.
engine::Coroutine LosePopup::NoThanksDelay() {
    co_await engine::Seconds(kNoThanksFirstDelay);
    float remaining = ApplicationManager::config().game.loseItBtnDelay;
    while (remaining > 0.0f && gameObject().activeInHierarchy()) {
        co_await engine::NextFrame();
        remaining -= engine::Time::deltaTime();
    }
    SetActive(m_noThanksBtn, true);
}

// ---- the video retry ----

void LosePopup::OnClickRVRetry() {
    if (!CanClick() || m_leaving || m_videoPending) return;
    // Clicks are blocked only when a request really started; otherwise the retry button stays
    // usable for another try.
    if (RequestVideo()) SetCanClick(false);
}

bool LosePopup::RequestVideo() {
    // Each request gets its own number, copied into the callback. If request 1 is dropped,
    // DropPendingVideo raises the counter to 2, so a late result carrying 1 no longer matches.
    const std::uint64_t request = ++m_videoRequest;
    engine::Ref<LosePopup> self(this);
    auto onResult = [self, request](RewardedVideoEvent adEvent) {
        LosePopup* popup = self.Get();
        // A result for an older request, or for a popup that was left, is dropped.
        if (popup == nullptr || request != popup->m_videoRequest) return;
        popup->OnRetryRV(adEvent);
    };
    bool started = false;
    // The hook, when set, takes the place of the scene manager. With neither at hand, started
    // stays false and the popup goes on as if nothing had been asked.
    if (m_showRewardedVideo) {
        started = m_showRewardedVideo(onResult, kRetryPlacement);
    } else if (auto* manager = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager())) {
        started = manager->ShowRewardedVideo(onResult, kRetryPlacement);
    } else {
        engine::Log::Warning("LosePopup - no main scene manager: no video");
    }
    m_videoPending = started;
    return started;
}

void LosePopup::DropPendingVideo() {
    // Reached from both the no-thanks press and OnDisable; the second call finds nothing pending
    // and leaves the counter alone.
    if (!m_videoPending) return;
    m_videoPending = false;
    ++m_videoRequest;  // the callback of the dropped request no longer matches
    // A request made through the hook never went to the scene manager, so there is nothing to
    // cancel there.
    if (m_showRewardedVideo) return;
    if (auto* manager = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager()))
        manager->CancelPendingRewardedVideo();
}

void LosePopup::OnRetryRV(RewardedVideoEvent adEvent) {
    if (!m_videoPending || m_leaving || !gameObject().activeInHierarchy()) return;
    // Events other than these two leave the request pending, so the final result still counts when
    // it comes.
    switch (adEvent) {
        case RewardedVideoEvent::Failed:
            m_videoPending = false;
            SetCanClick(true);
            break;
        case RewardedVideoEvent::Rewarded:
            m_videoPending = false;
            m_retry = true;
            Close();
            break;
        default:
            break;
    }
}

// Replays the level without a video: it sets the same m_retry flag as a rewarded result.
void LosePopup::RetryLevel() {
    if (m_leaving) return;
    m_leaving = true;
    m_retry = true;
    Close();
}

// ---- no thanks ----

void LosePopup::OnClickNoThanks() {
    if (m_leaving) return;
    // Taken at once: nothing else on the popup answers from here on.
    m_leaving = true;
    DropPendingVideo();
    SetCanClick(false);
    ForgetDrawnOpponent();
    StartCoroutine(LeaveAfterDelay());
}

// Writes -1 to one of the two saved opponent indices; the main panel shows an opponent's emblem
// only for an index of 0 or more.
void LosePopup::ForgetDrawnOpponent() {
    if (!ApplicationManager::isInitialized()) return;
    // After an international tournament the nation drawn is forgotten, never
    // the national opponent; after anything else the national opponent.
    const TournamentLevel* tournament = CurrentTournament();
    GameDatas& datas = ApplicationManager::datas();
    if (tournament != nullptr && tournament->m_isInternational)
        datas.lastRndOpponentNationIndex(-1);
    else
        datas.lastRndOpponentFederationIndex(-1);
}

engine::Coroutine LosePopup::LeaveAfterDelay() {
    co_await engine::Seconds(kLeaveDelay);
    Close();
}

// ---- consolation collect ----

void LosePopup::OnClickCollect() {
    if (m_collected || m_leaving) return;
    m_collected = true;
    StartCoroutine(CollectSequence());
}

engine::Coroutine LosePopup::CollectSequence() {
    const float amount = static_cast<float>(ApplicationManager::config().game.softCurrencyGainOnLose);
    // Paid before the countdown starts, so the label running down is only for show. A negative
    // configured amount pays 0, since converting a negative float to an unsigned integer is
    // undefined.
    ApplicationManager::AddSoftCurrency(static_cast<std::uint64_t>(amount > 0.0f ? amount : 0.0f));
    if (engine::ParticleSystem* ps = m_collectPS.Get()) ps->Play();
    float remaining = kCountDownSeconds;
    while (remaining > 0.0f) {
        co_await engine::NextFrame();
        remaining -= engine::Time::deltaTime();
        if (Vantor::UI::PushButton* b = m_normalCollectBtn.Get())
            b->SetText(WinPopup::PlainNumber(WinPopup::CountDownLabel(remaining, amount)));
    }
    // The last frame usually overshoots zero, so the final text is set outright instead of being
    // left to the countdown.
    if (Vantor::UI::PushButton* b = m_normalCollectBtn.Get()) {
        b->SetText("0");
        b->SetIsInteractable(false);
    }
    if (engine::ParticleSystem* ps = m_collectPS.Get()) ps->Stop();
    co_await engine::Seconds(kLeaveDelay);
    Close();
}

// ---- leaving ----

void LosePopup::OnClose() {
    AClosablePopup::OnClose();
    engine::Ref<LosePopup> self(this);
    if (m_retry) {
        // Used up here, so a later closing goes to the main menu unless a retry is asked for
        // again.
        m_retry = false;
        FadeThen(m_fadeIn, [self] {
            if (LosePopup* popup = self.Get()) popup->OnFadeInFinishedRetry();
        });
    } else {
        FadeThen(m_fadeIn, [self] {
            if (LosePopup* popup = self.Get()) popup->OnFadeInFinishedGetBackToMainPanel();
        });
    }
}

void LosePopup::OnFadeInFinishedRetry() {
    Vantor::UI::AUIManager* ui = UIManager();
    if (ui == nullptr) {
        engine::Log::Error("LosePopup - no UI manager to replay the level");
        return;
    }
    ShowMoneyBar(*ui, false);
    // The match display is opened and the level reloaded while the screen is still black; the fade
    // out comes last to reveal the finished result.
    if (GamePanel* panel = ui->OpenPanel<GamePanel>()) panel->ShowHUD();
    if (GameManager* manager = GameManager::Instance()) manager->ReloadCurrentLevel();
    if (FXManager* fader = FXManager::Instance()) fader->FadeOut();
}

void LosePopup::OnFadeInFinishedGetBackToMainPanel() {
    Vantor::UI::AUIManager* ui = UIManager();
    if (ui == nullptr) {
        engine::Log::Error("LosePopup - no UI manager to return to the main panel");
        return;
    }
    ReturnToMainPanel(*ui);
}

}  // namespace Vantor::Scene::MainScene::UI
