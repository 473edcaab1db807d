#include "screens/KVRewardedAdScreen.h"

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
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "services/KVMediation.h"
#include "services/KelvoSDK.h"
#include "ui/UiKit.h"

namespace Kelvo {
namespace {

namespace Kit = Vantor::UI::Kit;
namespace Palette = Vantor::UI::Kit::Palette;

KVRewardedAdScreen* g_current = nullptr;

// The placeholder stands for a video from outside the game, so it sits on a
// dark night-blue of its own rather than on the game's bright sky and panels;
// the game's palette only comes back in the gold mark, the texts and the
// buttons. Both shades belong to this screen alone.
constexpr glm::vec4 kBackdrop = Kit::Hex(0x0A0F1C);
constexpr glm::vec4 kCard = Kit::Hex(0x172138);
// The close cross is a glyph the game's fonts lack; the kit's icon buttons
// draw their glyphs with the same font.
constexpr const char* kGlyphFont = "DejaVu Sans";

// The countdown's geometry: the bar's full width, and the timer disc (which the
// close button replaces) in the top-right corner inside the screen margins.
constexpr float kBarWidth = 820.0f;
constexpr float kCornerDisc = 150.0f;

// The game's white, see-through: the empty bar, the timer disc and the skip control.
glm::vec4 WhiteAt(float alpha) {
    return {Palette::White.r, Palette::White.g, Palette::White.b, alpha};
}

// A kit text at `size` on one line: the placeholder's texts keep their own
// sizes and shrink only when they would overflow their box.
engine::Text* AdText(engine::GameObject* parent, std::string name, std::string text, Kit::TextStyle style,
                     float size, glm::vec2 anchor, glm::vec2 position, glm::vec2 box, const glm::vec4& color,
                     engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::Text* label = Kit::MakeText(parent, std::move(name), std::move(text), style, anchor, position,
                                        box, color, alignment);
    label->SetFontSize(size);
    label->SetBestFit(true, size * 0.5f);
    label->SetWordWrap(false);
    return label;
}

// The texts of each state: the headline in the card and the line under it
// (the showing state's line is the live "Reward in n s").
struct StateLook {
    KVRewardedAdScreen::State state;
    const char* headline;
    const char* line;
    Kit::TextStyle lineStyle;
    float lineSize;
    glm::vec4 lineColor;
};
constexpr StateLook kLooks[] = {
    {KVRewardedAdScreen::State::Loading, "Loading video\u2026", "Watch to the end for your reward",
     Kit::TextStyle::Label, Kit::Size::Label, Palette::Disabled},
    {KVRewardedAdScreen::State::Showing, "Your reward is on its way", "", Kit::TextStyle::Number, 64.0f,
     Palette::White},
    {KVRewardedAdScreen::State::Earned, "Thanks for watching!", "REWARD EARNED!", Kit::TextStyle::Number,
     64.0f, Palette::Go},
    {KVRewardedAdScreen::State::Failed, "Video unavailable", "NO CONNECTION \u00B7 NO REWARD",
     Kit::TextStyle::Number, 64.0f, Palette::OpponentRed},
};

std::string Seconds(float remaining) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining))));
}

}  // namespace

void KVRewardedAdScreen::Install() {
    KVMediation::SetPresenter([](const std::shared_ptr<RewardedRequest>& request) {
        const float countdown = static_cast<float>(std::max(0, KelvoSDK::Settings().rewardedAdCountdown));
        Show(request, countdown);
    });
}

KVRewardedAdScreen* KVRewardedAdScreen::current() {
    return g_current;
}

KVRewardedAdScreen* KVRewardedAdScreen::Show(std::shared_ptr<RewardedRequest> request,
                                             float countdownSeconds) {
    using Kit::TextStyle;
    namespace Anchor = Kit::Anchor;
    namespace Layout = Kit::Layout;

    auto* root = engine::GameObject::Create("RewardedAdScreen");
    root->AddComponent<engine::Canvas>()->SetSortOrder(kSortOrder);
    engine::RectTransform::Of(*root);

    // The backdrop catches every pointer: nothing under the ad can be tapped.
    Kit::MakeStretched(root, "Backdrop")->AddComponent<engine::UIImage>()->SetColor(kBackdrop);

    // The secondary texts (this notice, the skip label) take the kit's quiet grey.
    AdText(root, "Sponsor", "SPONSORED  ·  REWARDED VIDEO", TextStyle::Small, Kit::Size::Small,
           Anchor::TopLeft, {Layout::MarginSide, -Layout::MarginTop}, {700.0f, 80.0f}, Palette::Disabled,
           engine::TextAnchor::MiddleLeft);

    // The "video": a card with the AD mark, popping in.
    engine::UIImage* cardImage =
        Kit::MakePanel(root, "AdCard", Anchor::Center, {0.0f, 180.0f}, {1000.0f, 1100.0f}, kCard);
    engine::GameObject* card = &cardImage->gameObject();
    engine::GameObject* mark =
        Kit::MakeRect(card, "AdMark", Anchor::Center, {0.0f, 130.0f}, {620.0f, 620.0f});
    Kit::AddRounded(*mark, Palette::Gold, 120.0f);
    AdText(mark, "AdMarkText", "AD", TextStyle::Banner, 330.0f, Anchor::Center, {0.0f, -10.0f},
           {620.0f, 420.0f}, Palette::Ink);
    // Progress bar near the card's bottom, under the state's headline.
    engine::GameObject* bar =
        Kit::MakeRect(card, "ProgressBar", Anchor::Bottom, {0.0f, 130.0f}, {kBarWidth, 36.0f});
    Kit::AddRounded(*bar, WhiteAt(0.12f), 18.0f);
    auto* fill = engine::GameObject::Create("Fill", bar);
    auto& fillRect = engine::RectTransform::Of(*fill);
    fillRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect.SetPivot({0.0f, 0.5f});
    fillRect.SetSizeDelta({0.0f, 0.0f});
    Kit::AddRounded(*fill, Palette::Gold, 18.0f);

    // Each state's texts: a headline in the card over the bar and a line
    // under the card; only the current state's object is active.
    engine::GameObject* stateTexts[4] = {};
    engine::Text* showingCount = nullptr;
    for (const StateLook& look : kLooks) {
        engine::GameObject* texts = Kit::MakeStretched(card, TextsName(look.state));
        AdText(texts, "Headline", look.headline, TextStyle::Label, Kit::Size::Label, Anchor::Bottom,
               {0.0f, 205.0f}, {900.0f, 90.0f}, Palette::White);
        engine::Text* line = AdText(texts, "Line", look.line, look.lineStyle, look.lineSize, Anchor::Bottom,
                                    {0.0f, -200.0f}, {1000.0f, 100.0f}, look.lineColor);
        if (look.state == State::Showing) showingCount = line;
        texts->SetActive(false);
        stateTexts[static_cast<int>(look.state)] = texts;
    }

    // Top right: the timer, then the close button in its place.
    const glm::vec2 cornerPos{-Layout::MarginSide - kCornerDisc / 2.0f,
                              -Layout::MarginTop - kCornerDisc / 2.0f};
    const glm::vec2 cornerSize{kCornerDisc, kCornerDisc};
    engine::GameObject* timer = Kit::MakeRect(root, "AdTimer", Anchor::TopRight, cornerPos, cornerSize);
    Kit::AddRounded(*timer, WhiteAt(0.14f), kCornerDisc / 2.0f);
    engine::Text* timerText = AdText(timer, "Seconds", "", TextStyle::Button, 72.0f, Anchor::Center,
                                     {0.0f, 0.0f}, cornerSize, Palette::White);

    engine::GameObject* close =
        Kit::MakeRect(root, kCloseButtonName, Anchor::TopRight, cornerPos, cornerSize);
    Kit::AddRounded(*close, Palette::White, kCornerDisc / 2.0f, true);
    close->AddComponent<engine::Button>();
    AdText(close, "Cross", "\u2715", TextStyle::Button, 80.0f, Anchor::Center, {0.0f, 0.0f}, cornerSize,
           Palette::Ink)
        ->SetFont(kGlyphFont);
    close->SetActive(false);

    // Bottom: leaving early forfeits the reward, and says so.
    const glm::vec2 skipSize{760.0f, 140.0f};
    engine::GameObject* skip = Kit::MakeRect(root, kSkipButtonName, Anchor::Bottom,
                                             {0.0f, Layout::MarginBottom + skipSize.y / 2.0f}, skipSize);
    Kit::AddRounded(*skip, WhiteAt(0.10f), Layout::ButtonRadius);
    skip->AddComponent<engine::Button>();
    AdText(skip, "Label", "SKIP  ·  NO REWARD", TextStyle::Number, 48.0f, Anchor::Center, {0.0f, 0.0f},
           skipSize, Palette::Disabled);

    auto* screen = root->AddComponent<KVRewardedAdScreen>();
    screen->m_request = std::move(request);
    screen->m_countdown = std::max(0.0f, countdownSeconds);
    screen->m_parts =
        Parts{timerText, timer,        close, skip,
              &fillRect, showingCount, mark,  {stateTexts[0], stateTexts[1], stateTexts[2], stateTexts[3]},
              kBarWidth};
    screen->Track(close->GetComponent<engine::Button>()->onClick.Subscribe([screen] { screen->Close(); }));
    screen->Track(skip->GetComponent<engine::Button>()->onClick.Subscribe([screen] { screen->Close(); }));

    Kit::PopIn(engine::RectTransform::Of(*card), 0.35f);

    g_current = screen;
    screen->Refresh();
    engine::Log::Info("KVRewardedAdScreen - showing a rewarded video of " + Seconds(screen->m_countdown) +
                      " s");
    return screen;
}
float KVRewardedAdScreen::remainingSeconds() const {
    return std::max(0.0f, m_countdown - m_elapsed);
}

KVRewardedAdScreen::State KVRewardedAdScreen::state() const {
    if (m_failed) return State::Failed;
    if (rewardEarned()) return State::Earned;
    if (m_elapsed < std::min(kLoadingSeconds, m_countdown)) return State::Loading;
    return State::Showing;
}

const char* KVRewardedAdScreen::TextsName(State state) {
    switch (state) {
        case State::Loading:
            return "LoadingTexts";
        case State::Showing:
            return "ShowingTexts";
        case State::Earned:
            return "EarnedTexts";
        case State::Failed:
            return "FailedTexts";
    }
    return "";
}

void KVRewardedAdScreen::Update() {
    if (m_closed) return;
    if (engine::Input::backPressed()) {
        Close();
        return;
    }
    // A video that loses the network while it loads fails; the countdown stops there.
    if (state() == State::Loading && !KVMediation::IsNetworkReachable()) {
        m_failed = true;
        engine::Log::Info("KVRewardedAdScreen - the video could not load: no network");
    }
    if (!m_failed) m_elapsed += engine::Time::unscaledDeltaTime();
    Refresh();
}

void KVRewardedAdScreen::Refresh() {
    const State now = state();
    if (!m_entered || now != m_shown) Enter(now);
    if (now == State::Failed) return;
    const float progress = m_countdown > 0.0f ? std::min(1.0f, m_elapsed / m_countdown) : 1.0f;
    if (auto* fill = m_parts.barFill.Get()) fill->SetSizeDelta({m_parts.barWidth * progress, 0.0f});
    if (now == State::Earned) return;
    if (auto* text = m_parts.timerText.Get()) text->SetText(Seconds(remainingSeconds()));
    if (auto* count = m_parts.showingCount.Get())
        count->SetText("Reward in " + Seconds(remainingSeconds()) + " s");
}

void KVRewardedAdScreen::Enter(State state) {
    m_entered = true;
    m_shown = state;
    for (int k = 0; k < 4; ++k)
        if (auto* texts = m_parts.stateTexts[k].Get()) texts->SetActive(k == static_cast<int>(state));
    const bool running = state == State::Loading || state == State::Showing;
    if (auto* timer = m_parts.timer.Get()) timer->SetActive(running);
    if (auto* skip = m_parts.skipButton.Get()) skip->SetActive(running);
    if (running) return;

    // Earned or failed: the close button takes the timer's place.
    if (auto* close = m_parts.closeButton.Get()) {
        close->SetActive(true);
        auto& rect = engine::RectTransform::Of(*close);
        rect.SetLocalScale(glm::vec2(0.6f));
        engine::UiTweens::Scale(rect, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    const glm::vec4 fillColor = state == State::Earned ? Palette::GoldShadow : Palette::Disabled;
    if (auto* fill = m_parts.barFill.Get())
        if (auto* image = fill->gameObject().GetComponent<engine::UIImage>()) image->SetColor(fillColor);
    if (state == State::Failed)
        if (auto* mark = m_parts.mark.Get())
            if (auto* image = mark->GetComponent<engine::UIImage>()) image->SetColor(Palette::Disabled);
}

void KVRewardedAdScreen::Close() {
    if (m_closed) return;
    m_closed = true;
    Answer(rewardEarned());
    engine::Runtime::Current().Destroy(&gameObject());
}

void KVRewardedAdScreen::Answer(bool rewarded) {
    engine::Log::Info(std::string("KVRewardedAdScreen - closed, ") +
                      (rewarded ? "reward earned" : "no reward"));
    if (m_request) m_request->Complete(rewarded);
    if (g_current == this) g_current = nullptr;
}

void KVRewardedAdScreen::OnDestroy() {
    if (!m_closed) {
        m_closed = true;
        Answer(false);
    }
    if (g_current == this) g_current = nullptr;
}

}  // namespace Kelvo
