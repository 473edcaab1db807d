/*
 * Adds up what a bonus course earns and turns the total into a payout. OnEnable resets everything
 * for a new course. Until the course ends, the money handlers add to m_totalMoney and the landing
 * handler lowers the bag count. OnBonusStageFinished freezes the total and brings in the result
 * layout, and a click then starts CollectSequence, which pays, counts down and fades. Old tweens
 * are killed before new values are set, since a running tween would overwrite them on its next
 * step.
 */
#include "match_ui/MoneyBonusPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/CollectibleMoney.h"
#include "match/Cornbag.h"
#include "match/CornholeMoney.h"
#include "match/FXManager.h"
#include "match/MoneyBonusLevel.h"
#include "match_ui/BannerUI.h"
#include "match_ui/GamePanel.h"
#include "match_ui/ScoreFeedback.h"
#include "ui/PushButton.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kTopSlideSeconds = 0.7f;
constexpr float kTopGrowSeconds = 0.5f;
constexpr float kBottomSlideSeconds = 0.7f;
constexpr float kBagCountFadeSeconds = 0.3f;
constexpr float kVeilFadeSeconds = 1.0f;
constexpr float kPunchSeconds = 0.3f;
// The flash stays at full opacity for 0.3 s and then fades over 1.5 s, so it is gone 1.8 s after
// the last gain.
constexpr float kFlashDelay = 0.3f;
constexpr float kFlashFadeSeconds = 1.5f;

using Utils::SetActive;

}  // namespace

// ---- small rules ----

std::string MoneyBonusPanel::MoneyText(float value) {
    if (!std::isfinite(value) || value == 0.0f) return "0";  // never "-0"
    // The largest float has 39 digits in fixed notation, so 64 characters leave room for it and
    // for a sign.
    char buffer[64];
    // The shortest text that reads back as the same float, without an exponent.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// Works in double, so that tripling a large float neither overflows nor loses digits: 7.5 becomes
// 22.5 and pays 22.
std::uint64_t MoneyBonusPanel::Payout(float totalMoney) {
    const double amount = static_cast<double>(totalMoney) * static_cast<double>(kPayoutFactor);
    // Written as a negation so that NaN, which fails every comparison, also pays 0.
    if (!(amount > 0.0)) return 0;
    // As a double the 64-bit maximum rounds up to 2^64, so this test catches each amount that the
    // cast below could not represent.
    if (amount >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(amount);  // truncated: 22.5 pays 22
}

// Uses the remaining seconds directly as a fraction, which holds because kCountDownSeconds is 1; a
// longer count-down would start above the amount. With 0.5 s left, 45 gives 22.5 and shows 22,
// while 47 gives 23.5 and shows 24.
std::uint64_t MoneyBonusPanel::CountDownLabel(float remaining, std::uint64_t amount) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double value = std::nearbyint(static_cast<double>(remaining) * static_cast<double>(amount));
    return value <= 0.0 ? 0 : static_cast<std::uint64_t>(value);
}

// ---- creation and showing ----

void MoneyBonusPanel::Awake() {
    AUIPanel::Awake();
    // Coins and money holes feed the same handler, so both add to one total.
    Track(CollectibleMoney::OnMoneyEarned.Subscribe(
        [this](float sum, glm::vec3 pos) { UpdateMoneyText(sum, pos); }));
    Track(CornholeMoney::OnMoneyEarned.Subscribe(
        [this](float sum, glm::vec3 pos) { UpdateMoneyText(sum, pos); }));
    Track(MoneyBonusLevel::OnBonusStageFinished.Subscribe([this] { OnBonusStageFinished(); }));
    Track(Cornbag::OnCornbagLanded.Subscribe(
        [this](Cornbag* bag, bool isPlayer, float delay) { OnCornbagLanded(bag, isPlayer, delay); }));
    // The button has to be assigned before this hook runs, or no click is ever heard. Its
    // subscription is kept in a member of its own.
    if (Vantor::UI::PushButton* collect = m_VIPCollectBtn.Get())
        m_collectClick = collect->onClick.Subscribe([this] { OnClickVIPCollect(); });
}

// Drops the two subscriptions held in members before the base panel cleans up; the click handler
// captures `this` and must not outlive the panel.
void MoneyBonusPanel::OnDestroy() {
    m_collectClick.Reset();
    m_fadeIn.Reset();
    AUIPanel::OnDestroy();
}

void MoneyBonusPanel::OnEnable() {
    // CollectSequence locks the button group and does not unlock it, so each showing has to.
    SetCanClick(true);
    m_totalMoney = 0.0f;
    m_stageFinished = false;
    m_collecting = false;
    m_landedBags.clear();
    // Drops a wait left from an earlier collect, so that a fade during this course cannot lead
    // back to the menu.
    m_fadeIn.Reset();
    SetMoneyTexts("0");

    m_scaleTween.Kill();
    m_fadeTween.Kill();
    // The flash copy starts invisible and becomes visible with the first gain.
    if (engine::Text* flash = m_moneyTextFx.Get()) flash->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    if (engine::RectTransform* counter = m_moneyContainer.Get()) counter->SetLocalScale(glm::vec2(1.0f));

    if (engine::RectTransform* top = m_topContainer.Get()) {
        engine::Tweens::Kill(top);
        // The previous result may have left the block at 1.5 times its size.
        top->SetLocalScale(glm::vec2(1.0f));
        top->SetAnchoredPosition({0.0f, kTopHiddenY});
        engine::UiTweens::AnchorPosY(*top, kTopShownY, kTopSlideSeconds);
    }
    // Parked below at y -1000 until the end of the course slides it in.
    if (engine::RectTransform* bottom = m_bottomContainer.Get()) {
        engine::Tweens::Kill(bottom);
        bottom->SetAnchoredPosition({0.0f, kBottomHiddenY});
    }
    // The collect button waits for the end of the course.
    SetActive(m_VIPCollectBtn, false);
    // Clears the particles already in the air too, not just the emission.
    for (const auto& effect : m_collectPSs)
        if (engine::ParticleSystem* ps = effect.Get())
            ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);

    if (engine::CanvasGroup* bags = m_bagCountCanvasGr.Get()) {
        // The end of a course fades this group to 0, so its alpha is restored here.
        engine::Tweens::Kill(bags);
        bags->SetAlpha(1.0f);
    }
    // Read again on each showing, so a changed configuration counts from the next course on.
    SetBagCount(ApplicationManager::config().game.throwCount());

    if (engine::UIImage* veil = m_modalImg.Get()) {
        engine::Tweens::Kill(veil);
        // Black at alpha 0; the end of the course then only has to raise the alpha.
        veil->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    }
    if (BannerUI* banner = m_banner.Get()) banner->ShowBonusLevel();
}

// ---- during the course ----

void MoneyBonusPanel::UpdateMoneyText(float sum, glm::vec3 pos) {
    // Once the stage is finished the total is frozen. The button's label and the amount paid are
    // computed separately from it, and a late gain would make them differ.
    if (!gameObject().activeInHierarchy() || m_stageFinished) return;
    m_totalMoney += sum;
    SetMoneyTexts(MoneyText(m_totalMoney));

    if (engine::ParticleSystem* ps = m_moneyPS.Get()) ps->Restart();

    m_scaleTween.Kill();
    if (engine::RectTransform* counter = m_moneyContainer.Get()) {
        // A punch cut short leaves the counter stretched, so the scale goes back to 1 before the
        // next one starts from it.
        counter->SetLocalScale(glm::vec2(1.0f));
        m_scaleTween = engine::UiTweens::PunchScale(*counter, {0.0f, 0.2f}, kPunchSeconds, 0, 0.0f);
    }

    // Gains in quick succession restart the flash at full opacity instead of stacking fades.
    m_fadeTween.Kill();
    if (engine::Text* flash = m_moneyTextFx.Get()) {
        flash->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        m_fadeTween = engine::UiTweens::Fade(*flash, 0.0f, kFlashFadeSeconds)
                          .SetDelay(kFlashDelay)
                          .SetEase(engine::Ease::Linear);
    }

    engine::GameObject* layer = m_scoreFeedbackParent.Get();
    // The total and the counter are already up to date here, so without a template or a layer only
    // the floating label is lost.
    if (!m_scoreFeedbackPrefab || !layer) return;
    ScoreFeedback* feedback = m_scoreFeedbackPrefab(layer);
    if (!feedback) return;
    // When the world point has no place on the canvas, the label appears at the middle of the
    // reference resolution.
    const glm::vec2 at = GamePanel::WorldToCanvas(pos).value_or(engine::Canvas::kReferenceResolution * 0.5f);
    engine::RectTransform::Of(feedback->gameObject()).SetAnchoredPosition(at);
    // The floating label shows whole numbers: a gain of 7.5 reads 7, while the counter adds the
    // full 7.5.
    feedback->ShowBonusMoneyFeedback(static_cast<std::int32_t>(sum));
}

// Counts a landing whichever side threw the bag, and at once, as neither the side nor the delay is
// used.
void MoneyBonusPanel::OnCornbagLanded(Cornbag* cornbag, bool /*isPlayer*/, float /*delay*/) {
    if (!gameObject().activeInHierarchy() || !cornbag) return;
    // A bag reports again when it is knocked onto the floor after resting: it
    // is still the same bag, already counted.
    const engine::ObjectId bag = cornbag->instanceId();
    // Compares ids rather than pointers, so the list never reaches into a bag that may be gone.
    // OnEnable empties it for the next course.
    if (std::find(m_landedBags.begin(), m_landedBags.end(), bag) != m_landedBags.end()) return;
    m_landedBags.push_back(bag);
    if (engine::CanvasGroup* group = m_bagCountCanvasGr.Get()) {
        engine::RectTransform& rect = engine::RectTransform::Of(group->gameObject());
        engine::Tweens::Kill(&rect);
        // Back to rest size first, since the killed punch may have stopped halfway.
        rect.SetLocalScale(glm::vec2(1.0f));
        engine::UiTweens::PunchScale(rect, glm::vec2(0.1f), kPunchSeconds, 0, 0.0f);
    }
    SetBagCount(std::max(m_bagCount - 1, 0));
}

// ---- the end ----

void MoneyBonusPanel::OnBonusStageFinished() {
    // A second announcement of the end changes nothing, as the flag is set right below.
    if (!gameObject().activeInHierarchy() || m_stageFinished) return;
    m_stageFinished = true;
    using engine::Ease;

    if (Vantor::UI::PushButton* collect = m_VIPCollectBtn.Get()) {
        collect->gameObject().SetActive(true);
        // The button already shows the tripled amount: a total of 15 reads 45.
        collect->SetText(std::to_string(Payout(m_totalMoney)));
    }
    if (engine::RectTransform* top = m_topContainer.Get()) {
        // The course may end while the opening slide still runs; both would move the same
        // position.
        engine::Tweens::Kill(top);
        engine::UiTweens::AnchorPosY(*top, kTopResultY, kTopSlideSeconds).SetEase(Ease::OutQuad);
        engine::UiTweens::Scale(*top, kTopResultScale, kTopGrowSeconds).SetEase(Ease::OutQuad);
    }
    if (engine::RectTransform* bottom = m_bottomContainer.Get()) {
        engine::Tweens::Kill(bottom);
        engine::UiTweens::AnchorPosY(*bottom, kBottomShownY, kBottomSlideSeconds);
    }
    if (engine::CanvasGroup* bags = m_bagCountCanvasGr.Get()) {
        engine::Tweens::Kill(bags);
        engine::UiTweens::Fade(*bags, 0.0f, kBagCountFadeSeconds);
    }
    if (engine::UIImage* veil = m_modalImg.Get()) {
        engine::Tweens::Kill(veil);
        engine::UiTweens::Fade(*veil, kVeilAlpha, kVeilFadeSeconds);
    }
}

void MoneyBonusPanel::OnClickVIPCollect() {
    // Refuses clicks before the result is up and while a collect is running, so a double click
    // cannot pay twice.
    if (!CanClick() || !m_stageFinished || m_collecting) return;
    StartCoroutine(CollectSequence());
}

// Pays first and animates afterwards. Objects are fetched again through their references after
// each wait, because they may be destroyed in the meantime.
engine::Coroutine MoneyBonusPanel::CollectSequence() {
    m_collecting = true;
    SetCanClick(false);
    const std::uint64_t amount = Payout(m_totalMoney);
    // Credited before the first wait, so the coins are not lost if the sequence is cut short.
    if (amount > 0) ApplicationManager::AddSoftCurrency(amount);

    engine::ParticleSystem* burst = m_collectPSs.size() > 2 ? m_collectPSs[2].Get() : nullptr;
    if (Vantor::UI::PushButton* collect = m_VIPCollectBtn.Get()) {
        // Switching off and on sends the button through its activation again; the burst starts
        // after that.
        collect->gameObject().SetActive(false);
        collect->gameObject().SetActive(true);
    }
    if (burst) burst->Play();

    float remaining = kCountDownSeconds;
    // Runs on frame time, so it lasts about a second at any frame rate. For 22 coins the label
    // reads 6 with 0.25 s left (5.5 rounded to even).
    while (remaining > 0.0f) {
        co_await engine::NextFrame();
        remaining -= engine::Time::deltaTime();
        if (remaining <= 0.0f) break;
        if (Vantor::UI::PushButton* collect = m_VIPCollectBtn.Get())
            collect->SetText(std::to_string(CountDownLabel(remaining, amount)));
    }
    // The loop leaves before writing a label for the last frame, so the final 0 is set here.
    if (Vantor::UI::PushButton* collect = m_VIPCollectBtn.Get()) collect->SetText("0");
    if (engine::ParticleSystem* ps = m_collectPSs.size() > 2 ? m_collectPSs[2].Get() : nullptr) ps->Stop();
    co_await engine::Seconds(kWaitAfterCountDown);

    FXManager* fader = FXManager::Instance();
    // Without a fader no fade event would come, so the way back is taken directly.
    if (!fader) {
        OnFadeInFinishedGetBackToMainPanel();
        co_return;
    }
    // Subscribed before the fade starts, so its end cannot be missed. The weak reference covers a
    // panel destroyed during the fade.
    m_fadeIn = FXManager::onFadeInFinishedAction.Subscribe([self = engine::Ref<MoneyBonusPanel>(this)] {
        if (MoneyBonusPanel* panel = self.Get()) panel->OnFadeInFinishedGetBackToMainPanel();
    });
    fader->FadeIn();
}

void MoneyBonusPanel::OnFadeInFinishedGetBackToMainPanel() {
    // Clears only this flag; the button group stays locked until the next OnEnable.
    m_collecting = false;
    if (returnToMainPanel)
        returnToMainPanel();
    else
        engine::Log::Error("MoneyBonusPanel - no way back to the main panel: the bonus result stays");
}

// ---- pieces ----

bool MoneyBonusPanel::CanClick() const {
    // A panel without a button group counts as clickable.
    const engine::CanvasGroup* group = m_btnContainerCanvasGr.Get();
    return !group || group->interactable();
}

void MoneyBonusPanel::SetCanClick(bool value) {
    if (engine::CanvasGroup* group = m_btnContainerCanvasGr.Get()) group->SetInteractable(value);
}

// The flash is a copy of the counter, so both texts change together.
void MoneyBonusPanel::SetMoneyTexts(const std::string& text) {
    if (engine::Text* money = m_moneyText.Get()) money->SetText(text);
    if (engine::Text* flash = m_moneyTextFx.Get()) flash->SetText(text);
}

void MoneyBonusPanel::SetBagCount(std::int32_t count) {
    // Stored even without a label, so that bagCount() stays right.
    m_bagCount = count;
    if (engine::Text* label = m_bagCountText.Get()) label->SetText("x" + std::to_string(m_bagCount));
}

}  // namespace Vantor::Scene::MainScene::UI
