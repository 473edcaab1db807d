/*
 * Shows a full-screen placeholder for a rewarded video and reports to the waiting request whether
 * the reward was earned. Install registers a presenter with KVMediation; for each request it calls
 * Show, which builds the widgets, attaches the screen component and hands it the request. Update
 * then advances the elapsed time and Refresh redraws from it, swapping the timer and skip button
 * for the close button once the reward is earned. Both buttons and the back input end in Close,
 * which answers the request and destroys the object; OnDestroy answers for a screen removed in
 * another way. The m_closed flag keeps this to one answer per screen.
 */
#include "services/KVRewardedAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "services/KVMediation.h"
#include "services/KelvoSDK.h"

namespace Kelvo {
namespace {

// The screen shown last, or null. It does not own the screen: Show sets it, and Answer and
// OnDestroy clear it if it still points to the screen that is ending.
KVRewardedAdScreen* g_current = nullptr;

// Colours of the placeholder (the game's palette where it meets the game).
constexpr glm::vec4 kBackdrop{0.04f, 0.06f, 0.11f, 1.0f};
constexpr glm::vec4 kCard{0.09f, 0.13f, 0.22f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.773f, 0.239f, 1.0f};      // #FFC53D
constexpr glm::vec4 kGoldDark{0.788f, 0.541f, 0.0f, 1.0f};  // #C98A00
constexpr glm::vec4 kInk{0.122f, 0.161f, 0.216f, 1.0f};     // #1F2937
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kMuted{0.604f, 0.639f, 0.682f, 1.0f};  // #9AA3AE
constexpr glm::vec4 kGo{0.153f, 0.682f, 0.376f, 1.0f};     // #27AE60

engine::GameObject* Rect(const char* name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    auto* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(*object).Place(anchor, position, size);
    return object;
}

// A sliced sprite keeps its corners unscaled when the rectangle changes size, which the growing
// progress fill relies on. A radius of half the side makes a circle, as with 75 on the 150-wide
// timer, and 18 on the 36-high bar gives round ends.
engine::UIImage* Rounded(engine::GameObject* object, const glm::vec4& color, float radius, bool shadow) {
    auto* image = object->AddComponent<engine::UIImage>();
    engine::RoundedRectStyle style;
    style.radius = radius;
    style.shadow = shadow;
    image->SetSprite(engine::RoundedRect::Make(style));
    image->SetType(engine::UIImage::Type::Sliced);
    image->SetColor(color);
    return image;
}

engine::Text* Label(engine::GameObject* object, std::string text, const char* font, float size,
                    const glm::vec4& color) {
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFont(font);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetWordWrap(false);
    return label;
}

// Rounds up, so 4.2 reads "5" and "0" appears only when no time is left.
std::string Seconds(float remaining) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining))));
}

}  // namespace

void KVRewardedAdScreen::Install() {
    KVMediation::SetPresenter([](const std::shared_ptr<RewardedRequest>& request) {
        // The setting is read for each request, not once at Install, so a changed countdown
        // applies to the next ad. A negative setting counts as 0.
        const float countdown = static_cast<float>(std::max(0, KelvoSDK::Settings().rewardedAdCountdown));
        Show(request, countdown);
    });
}

KVRewardedAdScreen* KVRewardedAdScreen::current() {
    return g_current;
}

KVRewardedAdScreen* KVRewardedAdScreen::Show(std::shared_ptr<RewardedRequest> request,
                                             float countdownSeconds) {
    auto* root = engine::GameObject::Create("RewardedAdScreen");
    root->AddComponent<engine::Canvas>()->SetSortOrder(kSortOrder);
    engine::RectTransform::Of(*root);

    // The backdrop catches every pointer: nothing under the ad can be tapped.
    auto* backdrop = engine::GameObject::Create("Backdrop", root);
    engine::RectTransform::Of(*backdrop).Stretch();
    backdrop->AddComponent<engine::UIImage>()->SetColor(kBackdrop);

    auto* sponsor = Rect("Sponsor", root, {0.0f, 1.0f}, {60.0f, -140.0f}, {700.0f, 80.0f});
    engine::RectTransform::Of(*sponsor).SetPivot({0.0f, 1.0f});
    Label(sponsor, "SPONSORED  ·  REWARDED VIDEO", "Lato Bold", 40.0f, kMuted)
        ->SetAlignment(engine::TextAnchor::MiddleLeft);

    // The "video": a card with the AD mark, popping in.
    auto* card = Rect("AdCard", root, {0.5f, 0.5f}, {0.0f, 180.0f}, {1000.0f, 1100.0f});
    Rounded(card, kCard, 48.0f, true);
    auto* mark = Rect("AdMark", card, {0.5f, 0.5f}, {0.0f, 130.0f}, {620.0f, 620.0f});
    Rounded(mark, kGold, 120.0f, false);
    auto* markLip = Rect("AdMarkText", mark, {0.5f, 0.5f}, {0.0f, -10.0f}, {620.0f, 420.0f});
    Label(markLip, "AD", "League Spartan Black", 330.0f, kInk);
    auto* tagline = Rect("Tagline", card, {0.5f, 0.0f}, {0.0f, 250.0f}, {900.0f, 90.0f});
    Label(tagline, "Your reward is on its way", "Lato Bold", 56.0f, kWhite);

    // Progress bar under the tagline.
    auto* bar = Rect("ProgressBar", card, {0.5f, 0.0f}, {0.0f, 130.0f}, {820.0f, 36.0f});
    Rounded(bar, glm::vec4(1.0f, 1.0f, 1.0f, 0.12f), 18.0f, false);
    auto* fill = engine::GameObject::Create("Fill", bar);
    auto& fillRect = engine::RectTransform::Of(*fill);
    // Anchored to the bar's left edge and stretched over its full height. With the pivot on the
    // left as well, SetSizeDelta's x is the fill's width and it grows to the right; Refresh drives
    // it from 0 to barWidth.
    fillRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect.SetPivot({0.0f, 0.5f});
    fillRect.SetSizeDelta({0.0f, 0.0f});
    Rounded(fill, kGold, 18.0f, false);

    auto* status = Rect("Status", root, {0.5f, 0.5f}, {0.0f, -520.0f}, {1000.0f, 100.0f});
    auto* statusText = Label(status, "", "League Spartan Bold", 64.0f, kWhite);

    // Top right: the timer, then the close button in its place.
    const glm::vec2 cornerPos{-60.0f - 75.0f, -140.0f - 75.0f};
    // The timer and the close button share cornerPos and size, so one can take the other's place.
    // The position adds half the 150 size to the margins of 60 and 140, giving (-135, -215) from
    // the top right corner.
    auto* timer = Rect("AdTimer", root, {1.0f, 1.0f}, cornerPos, {150.0f, 150.0f});
    Rounded(timer, glm::vec4(1.0f, 1.0f, 1.0f, 0.14f), 75.0f, false);
    auto* timerLabel = Rect("Seconds", timer, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    auto* timerText = Label(timerLabel, "", "League Spartan Black", 72.0f, kWhite);

    auto* close = Rect(kCloseButtonName, root, {1.0f, 1.0f}, cornerPos, {150.0f, 150.0f});
    Rounded(close, kWhite, 75.0f, true);
    close->AddComponent<engine::Button>();
    auto* cross = Rect("Cross", close, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    Label(cross, "\u2715", "DejaVu Sans", 80.0f, kInk);
    // Hidden until Refresh sees the reward earned; before that, the skip button and the back input
    // are the ways out.
    close->SetActive(false);

    // Bottom: leaving early forfeits the reward, and says so.
    auto* skip = Rect(kSkipButtonName, root, {0.5f, 0.0f}, {0.0f, 100.0f + 70.0f}, {760.0f, 140.0f});
    Rounded(skip, glm::vec4(1.0f, 1.0f, 1.0f, 0.10f), 40.0f, false);
    skip->AddComponent<engine::Button>();
    auto* skipLabel = Rect("Label", skip, {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 140.0f});
    Label(skipLabel, "SKIP  ·  NO REWARD", "League Spartan Bold", 48.0f, kMuted);

    auto* screen = root->AddComponent<KVRewardedAdScreen>();
    screen->m_request = std::move(request);
    screen->m_countdown = std::max(0.0f, countdownSeconds);
    // The last value must equal the ProgressBar width set above, or a full bar would end short of
    // its frame or run past it.
    screen->m_parts = Parts{timerText, timer, close, skip, &fillRect, statusText, 820.0f};
    // Both buttons do the same thing: the outcome depends on rewardEarned() at the moment of
    // closing, not on which one was pressed.
    screen->Track(close->GetComponent<engine::Button>()->onClick.Subscribe([screen] { screen->Close(); }));
    screen->Track(skip->GetComponent<engine::Button>()->onClick.Subscribe([screen] { screen->Close(); }));

    auto& cardRect = engine::RectTransform::Of(*card);
    // Starts the card at 80 percent so that the tween to 1 is seen as a pop.
    cardRect.SetLocalScale(glm::vec2(0.8f));
    engine::UiTweens::Scale(cardRect, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);

    g_current = screen;
    // Fills in the timer and status texts, which were created empty, without waiting for the first
    // Update.
    screen->Refresh();
    engine::Log::Info("KVRewardedAdScreen - showing a rewarded video of " + Seconds(screen->m_countdown) +
                      " s");
    return screen;
}

float KVRewardedAdScreen::remainingSeconds() const {
    return std::max(0.0f, m_countdown - m_elapsed);
}

void KVRewardedAdScreen::Update() {
    if (m_closed) return;
    if (engine::Input::backPressed()) {
        // Back behaves like the buttons. Returning here also leaves this frame's time out of the
        // countdown.
        Close();
        return;
    }
    // Unscaled time keeps the countdown running at its normal pace when the game's time scale is
    // changed or 0.
    m_elapsed += engine::Time::unscaledDeltaTime();
    Refresh();
}

void KVRewardedAdScreen::Refresh() {
    // A countdown of 0 would divide by zero, so it counts as complete. With a countdown of 5 and 2
    // seconds elapsed, progress is 0.4, the fill is 328 wide and the timer reads "3".
    const float progress = m_countdown > 0.0f ? std::min(1.0f, m_elapsed / m_countdown) : 1.0f;
    if (auto* fill = m_parts.barFill.Get()) fill->SetSizeDelta({m_parts.barWidth * progress, 0.0f});
    if (!rewardEarned()) {
        if (auto* text = m_parts.timerText.Get()) text->SetText(Seconds(remainingSeconds()));
        if (auto* status = m_parts.status.Get())
            status->SetText("Reward in " + Seconds(remainingSeconds()) + " s");
        return;
    }
    // Update keeps calling Refresh after the reward is earned; without this latch the close button
    // would be set back to 60 percent and its tween restarted every frame.
    if (m_earnedShown) return;
    m_earnedShown = true;
    if (auto* timer = m_parts.timer.Get()) timer->SetActive(false);
    if (auto* skip = m_parts.skipButton.Get()) skip->SetActive(false);
    if (auto* close = m_parts.closeButton.Get()) {
        close->SetActive(true);
        auto& rect = engine::RectTransform::Of(*close);
        rect.SetLocalScale(glm::vec2(0.6f));
        engine::UiTweens::Scale(rect, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    if (auto* status = m_parts.status.Get()) {
        status->SetText("REWARD EARNED!");
        status->SetColor(kGo);
    }
    if (auto* fill = m_parts.barFill.Get())
        if (auto* image = fill->gameObject().GetComponent<engine::UIImage>()) image->SetColor(kGoldDark);
}

void KVRewardedAdScreen::Close() {
    if (m_closed) return;
    // Set before Answer and Destroy, so a second press or a callback that closes again does
    // nothing, and OnDestroy does not answer a second time.
    m_closed = true;
    Answer(rewardEarned());
    engine::Runtime::Current().Destroy(&gameObject());
}

void KVRewardedAdScreen::Answer(bool rewarded) {
    engine::Log::Info(std::string("KVRewardedAdScreen - closed, ") +
                      (rewarded ? "reward earned" : "no reward"));
    if (m_request) m_request->Complete(rewarded);
    // Checked after Complete has run, so if its callback has shown another screen, that one stays
    // current.
    if (g_current == this) g_current = nullptr;
}

void KVRewardedAdScreen::OnDestroy() {
    // The object was destroyed without Close. The request still gets its answer, which is no
    // reward whatever the countdown had reached.
    if (!m_closed) {
        m_closed = true;
        Answer(false);
    }
    if (g_current == this) g_current = nullptr;
}

}  // namespace Kelvo
