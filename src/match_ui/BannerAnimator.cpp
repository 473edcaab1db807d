#include "match_ui/BannerAnimator.h"

#include <memory>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/UiTracks.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kBandHeight = 320.0f;

std::shared_ptr<engine::AnimationClip> ShowClip(const char* name, const glm::vec4& color) {
    namespace T = engine::UiTracks;
    using Smooth = engine::AnimationCurve::Interpolation;
    const float end = BannerAnimator::kShowDuration;
    auto clip = std::make_shared<engine::AnimationClip>(name, end);
    clip->AddTrack(T::GraphicColor("Band", {{0.0f, color}}))
        .AddTrack(T::RectScale("Band",
                               {{0.0f, {1.0f, 0.0f}},
                                {0.15f, {1.0f, 1.0f}},
                                {end - 0.2f, {1.0f, 1.0f}},
                                {end - 0.05f, {1.0f, 0.0f}}},
                               Smooth::Smooth))
        .AddTrack(T::AnchoredPosition("Content", {{0.0f, {-1300.0f, 0.0f}},
                                                  {0.2f, {-40.0f, 0.0f}},
                                                  {end - 0.25f, {40.0f, 0.0f}},
                                                  {end - 0.05f, {1300.0f, 0.0f}}}))
        .AddEvent(end, "OnAnimationFinishedAE");
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Controller() {
    static std::shared_ptr<const engine::AnimatorController> shared = [] {
        namespace T = engine::UiTracks;
        using C = engine::AnimatorCondition;
        auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f, true);
        idle->AddTrack(T::RectScale("Band", {{0.0f, {1.0f, 0.0f}}}))
            .AddTrack(T::AnchoredPosition("Content", {{0.0f, {-1300.0f, 0.0f}}}));
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddParameter("player", engine::AnimatorParameterType::Bool)
            .AddParameter("Play", engine::AnimatorParameterType::Trigger)
            .AddState("Idle", idle)
            .AddState("PlayerTurn", ShowClip("PlayerTurn", Art::kPlayerBlue))
            .AddState("OpponentTurn", ShowClip("OpponentTurn", Art::kOpponentRed))
            .AddTransition("Idle", "PlayerTurn", {C::If("Play"), C::If("player")})
            .AddTransition("Idle", "OpponentTurn", {C::If("Play"), C::IfNot("player")});
        return std::shared_ptr<const engine::AnimatorController>(controller);
    }();
    return shared;
}

}  // namespace

BannerAnimator* BannerAnimator::CreateAuthored(engine::GameObject* parent) {
    engine::RectTransform& root =
        Art::Rect(parent, "TurnBanner", {0.5f, 0.5f}, {0.0f, 120.0f}, {1242.0f, kBandHeight});
    engine::GameObject* banner = &root.gameObject();
    banner->SetActive(false);

    engine::RectTransform& band = Art::Fill(banner, "Band");
    Art::Rounded(band.gameObject(), 24.0f, Art::kPlayerBlue, true);
    // A lighter stripe along the top edge gives the band some depth.
    engine::RectTransform& stripe =
        Art::Rect(&band.gameObject(), "Stripe", {0.5f, 1.0f}, {0.0f, -18.0f}, {1242.0f, 14.0f});
    Art::Rounded(stripe.gameObject(), 7.0f, {1.0f, 1.0f, 1.0f, 0.35f});

    engine::RectTransform& content = Art::Fill(banner, "Content");
    engine::RectTransform& textRect =
        Art::Rect(&content.gameObject(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, kBandHeight});
    auto* text = Art::Label(textRect.gameObject(), kYourTurn, Art::kTitleFont, Art::kBannerSize, Art::kWhite);
    text->SetBestFit(true, 60.0f);
    text->SetShadow({0.0f, 0.0f, 0.0f, 0.3f}, {0.0f, -8.0f});

    auto* animator = banner->AddComponent<BannerAnimator>();
    for (float side : {-1.0f, 1.0f}) {
        engine::UIImage* face = Art::Face(&content.gameObject(), side < 0 ? "LeftFace" : "RightFace",
                                          {0.5f, 0.5f}, {side * 500.0f, 0.0f}, 180.0f);
        animator->m_characterImgs.emplace_back(face);
    }
    animator->m_animator = banner->AddComponent<engine::Animator>(Controller());
    animator->m_text = text;
    return animator;
}

bool BannerAnimator::isShowing() const {
    return gameObject().activeSelf();
}

void BannerAnimator::ShowBanner(bool isPlayerTurn) {
    if (isShowing()) return;
    gameObject().SetActive(true);
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("player", isPlayerTurn);

    const UnlockableContentScriptable* character = nullptr;
    std::string text = kYourTurn;
    if (ApplicationManager::isInitialized()) {
        auto* level = GameManager::Instance()
                          ? dynamic_cast<ClassicLevel*>(GameManager::Instance()->CurrentLevel())
                          : nullptr;
        if (isPlayerTurn) {
            const auto& characters = ApplicationManager::assets().unlockableCharacterScriptableArray;
            const auto index = static_cast<std::size_t>(ApplicationManager::datas().selectedCharacter());
            if (index < characters.size()) character = &characters[index];
        } else {
            if (level) {
                character = level->opponentCharacterDatas;
                text = engine::TextRenderer::ToUpper(level->opponentName) + kTheirTurn;
            } else {
                text = kTheirTurn;
            }
        }
    }
    for (const auto& image : m_characterImgs)
        if (engine::UIImage* face = image.Get()) face->SetColor(character ? character->color : Art::kMuted);
    if (engine::Text* label = m_text.Get()) label->SetText(text);
    StartCoroutine(PlayNextFrame());
}

engine::Coroutine BannerAnimator::PlayNextFrame() {
    co_await engine::NextFrame();
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("Play");
}

void BannerAnimator::OnAnimationFinishedAE() {
    gameObject().SetActive(false);
}

bool BannerAnimator::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.function != "OnAnimationFinishedAE") return false;
    OnAnimationFinishedAE();
    return true;
}

}  // namespace Vantor::Scene::MainScene::UI
