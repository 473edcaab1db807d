#include "match_ui/MatchScreens.h"

#include <memory>

#include "base/ButtonNames.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/UiTracks.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/GamePanel.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/MatchArt.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/PlayerInfo.h"
#include "match_ui/ScoreFeedback.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;

constexpr float kHandSize = 260.0f;

// The hand slides up from the bottom of the screen, fading in and out, over and over.
std::shared_ptr<const engine::AnimatorController> HintController() {
    static std::shared_ptr<const engine::AnimatorController> shared = [] {
        namespace T = engine::UiTracks;
        auto clip = std::make_shared<engine::AnimationClip>("Swipe", 1.6f, true);
        clip->AddTrack(T::AnchoredPosition("Hand", {{0.0f, {40.0f, 260.0f}}, {1.2f, {0.0f, 900.0f}}},
                                           engine::AnimationCurve::Interpolation::Smooth))
            .AddTrack(T::GroupAlpha("Hand", {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.95f, 1.0f}, {1.25f, 0.0f}}))
            .AddTrack(T::RectScale("Hand", {{0.0f, {1.1f, 1.1f}}, {0.25f, {1.0f, 1.0f}}}));
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Swipe", clip);
        return std::shared_ptr<const engine::AnimatorController>(controller);
    }();
    return shared;
}

engine::GameObject* BuildSwipeHint(engine::GameObject* parent) {
    engine::RectTransform& root = Art::Fill(parent, "SwipeHint");
    engine::GameObject* hint = &root.gameObject();
    engine::GameObject* hand = Art::Hand(hint, "Hand", kHandSize);
    engine::RectTransform::Of(*hand).Place({0.5f, 0.0f}, {40.0f, 260.0f}, {kHandSize * 0.7f, kHandSize});
    hand->AddComponent<engine::CanvasGroup>();
    engine::RectTransform& caption =
        Art::Rect(hint, "Caption", {0.5f, 0.0f}, {0.0f, 150.0f}, {1000.0f, 90.0f});
    auto* text = Art::Label(caption.gameObject(), "SWIPE UP TO THROW", Art::kTitleFont, 64.0f, Art::kWhite);
    text->SetOutline(Art::kInk, 6.0f);
    hint->AddComponent<engine::Animator>(HintController());
    hint->SetActive(false);
    return hint;
}

}  // namespace

GamePanel* BuildGamePanel(engine::GameObject* parent) {
    engine::RectTransform& root = Art::Fill(parent, "GamePanel");
    engine::GameObject* panelObject = &root.gameObject();
    panelObject->SetActive(false);

    // Floating scores go under everything else.
    engine::GameObject* feedbacks = &Art::Fill(panelObject, "ScoreFeedbacks").gameObject();

    engine::GameObject* safe = Kit::MakeStretched(panelObject, "SafeArea",
                                                  {Kit::Layout::MarginSide, Kit::Layout::MarginBottom,
                                                   Kit::Layout::MarginSide, Kit::Layout::MarginTop});

    // The level label slides down from behind the top edge of this strip.
    engine::RectTransform& strip = Art::Rect(safe, "TopStrip", {0.5f, 1.0f}, {0.0f, 0.0f}, {1122.0f, 170.0f});
    strip.gameObject().AddComponent<engine::RectMask>();
    engine::RectTransform& levelRect =
        Art::Rect(&strip.gameObject(), "LevelText", {0.5f, 1.0f}, {0.0f, 80.0f}, {900.0f, 100.0f});
    auto* level = Art::Label(levelRect.gameObject(), "LEVEL 1", Art::kTitleFont, 96.0f, Art::kWhite);
    level->SetOutline(Art::kInk, 7.0f);
    level->SetShadow({0.0f, 0.0f, 0.0f, 0.35f}, {0.0f, -8.0f});

    auto* panel = panelObject->AddComponent<GamePanel>();
    const glm::vec2 cardSize{520.0f, 300.0f};
    for (int i = 0; i < 2; ++i) {
        const bool isPlayer = i == 0;
        engine::RectTransform& slot = Art::Rect(safe, isPlayer ? "PlayerCard" : "OpponentCard",
                                                {isPlayer ? 0.0f : 1.0f, 1.0f}, {0.0f, -170.0f}, cardSize);
        PlayerInfo* info = PlayerInfo::CreateAuthored(&slot.gameObject(), isPlayer);
        panel->m_playerInfos[static_cast<std::size_t>(i)] = info;
        panel->m_playerInfoRects[static_cast<std::size_t>(i)] = &slot;
    }
    panel->m_playerInfoHiddenXPoses[0] = -(cardSize.x + Kit::Layout::MarginSide + 40.0f);
    panel->m_playerInfoHiddenXPoses[1] = cardSize.x + Kit::Layout::MarginSide + 40.0f;

    engine::GameObject* banners = &Art::Fill(panelObject, "Banners").gameObject();
    panel->m_banner = BannerAnimator::CreateAuthored(banners);
    panel->m_perfectBanner = PerfectBanner::CreateAuthored(banners);
    panel->m_tutoGO = BuildSwipeHint(panelObject);
    panel->m_scoreFeedbackPrefab = [](engine::GameObject* layer) {
        return ScoreFeedback::CreateAuthored(layer);
    };
    panel->m_scoreFeedbackParent = feedbacks;
    panel->m_levelText = level;

    panelObject->SetActive(true);
    return panel;
}

LeaveGamePopup* BuildLeaveGamePopup(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "LeaveGamePopup");
    root->SetActive(false);
    Kit::MakeVeil(root);
    engine::UIImage* box = Kit::MakePanel(root, "Box", Kit::Anchor::Center, {0.0f, 0.0f}, {1000.0f, 720.0f});
    engine::GameObject* boxObject = &box->gameObject();
    Kit::MakeText(boxObject, "Title", "QUIT GAME?", Kit::TextStyle::Title, Kit::Anchor::Top, {0.0f, -70.0f},
                  {900.0f, 130.0f});
    engine::Text* message =
        Kit::MakeText(boxObject, "Message", "Do you really want to leave?", Kit::TextStyle::Label,
                      Kit::Anchor::Center, {0.0f, 50.0f}, {880.0f, 160.0f});
    message->SetWordWrap(true);

    Kit::ButtonStyle quit = Kit::ButtonStyle::Main();
    quit.size = {420.0f, 190.0f};
    quit.color = Kit::Palette::OpponentRed;
    Kit::ButtonStyle stay = Kit::ButtonStyle::Main();
    stay.size = quit.size;
    Vantor::UI::PushButton* accept = Kit::MakeButton(boxObject, "LeaveGameAcceptButton", "QUIT",
                                                     Kit::Anchor::Bottom, {-225.0f, 70.0f}, quit);
    Vantor::UI::PushButton* decline = Kit::MakeButton(boxObject, ButtonNames::kLeaveGameDecline, "STAY",
                                                      Kit::Anchor::Bottom, {225.0f, 70.0f}, stay);

    // These answers have no icon: their labels may use the whole face.
    for (Vantor::UI::PushButton* button : {accept, decline})
        if (!button->m_texts.empty())
            if (engine::Text* label = button->m_texts.front().Get())
                label->rectTransform().SetSizeDelta({-60.0f, -24.0f});

    auto* popup = root->AddComponent<LeaveGamePopup>();
    popup->m_acceptButton = accept;
    popup->m_declineButton = decline;
    return popup;
}

}  // namespace Vantor::Scene::MainScene::UI
