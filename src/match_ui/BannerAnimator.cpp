/*
 * Sweeps a coloured band with the turn's text and two faces across the screen, then switches
 * itself off. ShowBanner activates the object, fills in the side's text and colours, and starts a
 * coroutine that fires the Play trigger a frame later. The animator leaves Idle for the clip of
 * the side chosen, and the event at the clip's end deactivates the object. Being active is the
 * only record that a banner is showing, so that closing event is what allows the next one.
 */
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

constexpr float kBandHeight = BannerAnimator::kBandHeight;
// The band is 1242 wide and centred, so a shift of 1400 clears the screen with 158 units to spare.
constexpr float kOffScreen = 1400.0f;  // past either edge of the 1242-wide canvas

// The band's colour is not part of the clip: it is the side's team colour at
// the moment the banner shows (the opponent's follows the player's bag).
std::shared_ptr<engine::AnimationClip> ShowClip(const char* name) {
    namespace T = engine::UiTracks;
    using Smooth = engine::AnimationCurve::Interpolation;
    const float end = BannerAnimator::kShowDuration;
    const float leave = BannerAnimator::kLeaveStart;
    auto clip = std::make_shared<engine::AnimationClip>(name, end);
    // The band unfolds from 0.3 of its height while the slide comes in, both within 0.15 s. The
    // slide then rests until kLeaveStart and is off the right edge 0.1 s before the end, so the
    // object is switched off when nothing of it is visible. The content drifts 60 units meanwhile,
    // which keeps the resting banner alive.
    clip->AddTrack(T::RectScale("Slide/Band", {{0.0f, {1.0f, 0.3f}}, {0.15f, {1.0f, 1.0f}}}, Smooth::Smooth))
        .AddTrack(T::AnchoredPosition("Slide", {{0.0f, {-kOffScreen, 0.0f}},
                                                {0.15f, {0.0f, 0.0f}},
                                                {leave, {0.0f, 0.0f}},
                                                {end - 0.1f, {kOffScreen, 0.0f}}}))
        .AddTrack(T::AnchoredPosition("Slide/Content", {{0.0f, {-30.0f, 0.0f}}, {leave, {30.0f, 0.0f}}}))
        .AddEvent(end, "OnAnimationFinishedAE");
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Controller() {
    // Built on the first call and shared by every banner after that; it is const because its users
    // share the one instance.
    static std::shared_ptr<const engine::AnimatorController> shared = [] {
        namespace T = engine::UiTracks;
        using C = engine::AnimatorCondition;
        // Holds the first pose of the show clips, off to the left and squashed, so the start of a
        // show makes no jump.
        auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f, true);
        idle->AddTrack(T::RectScale("Slide/Band", {{0.0f, {1.0f, 0.3f}}}))
            .AddTrack(T::AnchoredPosition("Slide", {{0.0f, {-kOffScreen, 0.0f}}}));
        auto controller = std::make_shared<engine::AnimatorController>();
        // The trigger starts a show and the bool picks the side, so the bool has to be set before
        // the trigger fires. No transition leads out of the two turn states; their clips end by
        // switching the object off.
        controller->AddParameter("player", engine::AnimatorParameterType::Bool)
            .AddParameter("Play", engine::AnimatorParameterType::Trigger)
            .AddState("Idle", idle)
            .AddState("PlayerTurn", ShowClip("PlayerTurn"))
            .AddState("OpponentTurn", ShowClip("OpponentTurn"))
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
    // Starts inactive, which isShowing reads as no banner, so the first ShowBanner is let through.
    banner->SetActive(false);

    engine::RectTransform& slide = Art::Fill(banner, "Slide");
    engine::RectTransform& band = Art::Fill(&slide.gameObject(), "Band");
    engine::UIImage* bandImage = Art::Rounded(band.gameObject(), 24.0f, Art::kPlayerBlue, true);
    // A lighter stripe along the top edge gives the band some depth.
    engine::RectTransform& stripe =
        Art::Rect(&band.gameObject(), "Stripe", {0.5f, 1.0f}, {0.0f, -12.0f}, {1200.0f, 10.0f});
    Art::Rounded(stripe.gameObject(), 5.0f, {1.0f, 1.0f, 1.0f, 0.35f});

    engine::RectTransform& content = Art::Fill(&slide.gameObject(), "Content");
    // The text reaches 390 units from the centre, 110 short of the face centres at 500, so a long
    // name has to shrink to fit and cannot run over them.
    engine::RectTransform& textRect =
        Art::Rect(&content.gameObject(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {780.0f, kBandHeight - 30.0f});
    auto* text = Art::Label(textRect.gameObject(), kYourTurn, Art::kTitleFont, 120.0f, Art::kWhite);
    text->SetBestFit(true, 56.0f);
    text->SetShadow({0.0f, 0.0f, 0.0f, 0.3f}, {0.0f, -6.0f});

    auto* animator = banner->AddComponent<BannerAnimator>();
    for (float side : {-1.0f, 1.0f}) {
        engine::UIImage* face = Art::Face(&content.gameObject(), side < 0 ? "LeftFace" : "RightFace",
                                          {0.5f, 0.5f}, {side * 500.0f, 0.0f}, 150.0f);
        animator->m_characterImgs.emplace_back(face);
    }
    animator->m_animator = banner->AddComponent<engine::Animator>(Controller());
    animator->m_text = text;
    animator->m_slide = &slide;
    animator->m_band = bandImage;
    return animator;
}

bool BannerAnimator::isShowing() const {
    return gameObject().activeSelf();
}

// The animation moves the slide while the root stays put, so the slide's rectangle is the one that
// tells where the band is now. The root serves only when the slide is gone.
glm::vec4 BannerAnimator::canvasRect() const {
    engine::RectTransform* slide = m_slide.Get();
    return slide ? slide->canvasRect() : engine::RectTransform::Of(gameObject()).canvasRect();
}

bool BannerAnimator::Covers(const glm::vec4& rect) const {
    if (!isShowing()) return false;
    // Asked for and not yet sweeping out (its animation starts on the next
    // frame, or the band is still coming in): it is, or is about to be, in the way.
    const engine::Animator* animator = m_animator.Get();
    // Until the sweep out begins the answer is yes for whatever rectangle is asked about, even one
    // the band will not touch.
    if (!animator || animator->IsInState("Idle") || animator->stateTime() < kLeaveStart) return true;
    const glm::vec4 band = canvasRect();
    // Rectangles are x, y, width, height, and must overlap on both axes; touching edges do not
    // count. A band that has moved to x = 700 no longer covers a rectangle from 100 to 600.
    return band.x < rect.x + rect.z && rect.x < band.x + band.z && band.y < rect.y + rect.w &&
           rect.y < band.y + band.w;
}

void BannerAnimator::ShowBanner(bool isPlayerTurn) {
    // A call during a running banner is dropped, not queued: the first side's text and colours
    // stay until it ends.
    if (isShowing()) return;
    gameObject().SetActive(true);
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("player", isPlayerTurn);

    // Stays null when no character can be looked up, and the faces then take the muted colour.
    const UnlockableContentScriptable* character = nullptr;
    std::string text = kYourTurn;
    if (ApplicationManager::isInitialized()) {
        auto* level = GameManager::Instance()
                          ? dynamic_cast<ClassicLevel*>(GameManager::Instance()->CurrentLevel())
                          : nullptr;
        if (isPlayerTurn) {
            // The equipped character, or the first one while the catalogue lacks it.
            if (GameManager* manager = GameManager::Instance())
                character = manager->GetCurrentUnlockableContent(UnlockableContentType::CHARACTER);
        } else {
            if (level) {
                character = level->opponentCharacterDatas;
                // Only the name is put in capitals; kTheirTurn is appended as it is.
                text = engine::TextRenderer::ToUpper(level->opponentName) + kTheirTurn;
            } else {
                // The level is not a classic one, or there is none, so there is no opponent name
                // to put in front.
                text = kTheirTurn;
            }
        }
    }
    // Both faces get the same character's colour, as the banner speaks for one side at a time.
    for (const auto& image : m_characterImgs)
        if (engine::UIImage* face = image.Get()) face->SetColor(character ? character->color : Art::kMuted);
    if (engine::Text* label = m_text.Get()) label->SetText(text);
    if (engine::UIImage* band = m_band.Get()) band->SetColor(Art::SideColor(isPlayerTurn));
    StartCoroutine(PlayNextFrame());
}

engine::Coroutine BannerAnimator::PlayNextFrame() {
    co_await engine::NextFrame();
    // The side's bool was set a frame earlier in ShowBanner, so the trigger finds it in place.
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("Play");
}

void BannerAnimator::OnAnimationFinishedAE() {
    gameObject().SetActive(false);
}

bool BannerAnimator::OnAnimationEvent(const engine::AnimationEvent& event) {
    // The name must match the event added in ShowClip. If they differed, the banner would stay
    // active and ShowBanner would turn down each later call. False tells the caller that the event
    // was not handled here.
    if (event.function != "OnAnimationFinishedAE") return false;
    OnAnimationFinishedAE();
    return true;
}

}  // namespace Vantor::Scene::MainScene::UI
