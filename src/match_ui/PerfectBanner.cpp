/*
 * Builds the banner's objects and the clip that drives them, and shows, restarts or hurries the
 * result. The root object's active flag is the only record of whether it shows: Show sets it, and
 * the clip's end event clears it through OnAnimationEvent. The clip finds its targets by object
 * name, so the names in Controller and CreateAuthored have to agree.
 */
#include "match_ui/PerfectBanner.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/UiTracks.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

std::shared_ptr<const engine::AnimatorController> Controller() {
    // Built at the first call and then shared by all banners; it is const, so no banner can change
    // it for the others.
    static std::shared_ptr<const engine::AnimatorController> shared = [] {
        namespace T = engine::UiTracks;
        using Smooth = engine::AnimationCurve::Interpolation;
        const float end = PerfectBanner::kShowDuration;
        auto clip = std::make_shared<engine::AnimationClip>("Show", end);
        // The content grows from 0.2 past its size to 1.15 and settles at 1 after 0.3 s. From 1.5
        // s to 1.8 s it swells to 1.2 while the alpha track fades it out.
        clip->AddTrack(T::RectScale("Content",
                                    {{0.0f, {0.2f, 0.2f}},
                                     {0.18f, {1.15f, 1.15f}},
                                     {0.3f, {1.0f, 1.0f}},
                                     {end - 0.3f, {1.0f, 1.0f}},
                                     {end, {1.2f, 1.2f}}},
                                    Smooth::Smooth))
            .AddTrack(T::GroupAlpha("Content", {{0.0f, 0.0f}, {0.1f, 1.0f}, {end - 0.3f, 1.0f}, {end, 0.0f}}))
            .AddTrack(T::RectRotation("Content/Glow", {{0.0f, 0.0f}, {end, 1.2f}}))
            .AddEvent(end, "OnAnimationFinishAE");
        auto controller = std::make_shared<engine::AnimatorController>();
        // The trigger leads into Show from any state, which is how ReDO restarts a clip that is
        // already playing.
        controller->AddParameter("Do", engine::AnimatorParameterType::Trigger)
            .AddState("Show", clip)
            .AddAnyStateTransition("Show", {engine::AnimatorCondition::If("Do")}, true);
        return std::shared_ptr<const engine::AnimatorController>(controller);
    }();
    return shared;
}

}  // namespace

PerfectBanner* PerfectBanner::CreateAuthored(engine::GameObject* parent) {
    engine::RectTransform& root =
        Art::Rect(parent, "PerfectBanner", {0.5f, 0.5f}, {0.0f, 420.0f}, {1100.0f, 300.0f});
    engine::GameObject* banner = &root.gameObject();
    // Inactive while it is put together, and it stays so until the first Show.
    banner->SetActive(false);

    engine::RectTransform& content = Art::Fill(banner, "Content");
    // The clip's alpha track fades the content through this group.
    content.gameObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform& glow =
        Art::Rect(&content.gameObject(), "Glow", {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 620.0f});
    Art::Ring(glow.gameObject(), 0.55f, {1.0f, 0.88f, 0.4f, 0.35f});
    engine::RectTransform& ribbon =
        Art::Rect(&content.gameObject(), "Ribbon", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 220.0f});
    Art::Rounded(ribbon.gameObject(), 110.0f, Art::kGold, true);
    engine::RectTransform& textRect = Art::Fill(&ribbon.gameObject(), "Text");
    auto* text =
        Art::Label(textRect.gameObject(), "PERFECT +3", Art::kTitleFont, Art::kBannerSize, Art::kWhite);
    text->SetOutline(Art::kGoldShadow, 10.0f);
    text->SetShadow(Art::kGoldShadow, {0.0f, -10.0f});

    // A child of the banner rather than of Content, so the content's scaling and fading do not
    // touch the particles.
    auto* burstObject = engine::GameObject::Create("Burst", banner);
    engine::RectTransform::Of(*burstObject).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
    burst->main.looping = false;
    // Show and ReDO start the burst themselves.
    burst->main.playOnAwake = false;
    burst->main.duration = 0.5f;
    burst->main.startLifetime = {0.6f, 1.1f};
    burst->main.startSpeed = {500.0f, 1100.0f};
    burst->main.startSize = {24.0f, 44.0f};
    burst->main.startColor = Art::kGold;
    burst->main.startColorMax = {1.0f, 1.0f, 1.0f, 1.0f};
    burst->main.gravity = {0.0f, -900.0f, 0.0f};
    // No steady stream: all 60 particles leave at once when the system starts.
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, 60}};
    burst->shape.type = engine::ParticleSystem::ShapeType::Circle;
    burst->shape.radius = 80.0f;
    burst->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    burstObject->AddComponent<engine::UIParticleRenderer>();

    auto* perfect = banner->AddComponent<PerfectBanner>();
    perfect->m_text = text;
    perfect->m_additiveEffectGO = &glow.gameObject();
    perfect->m_animator = banner->AddComponent<engine::Animator>(Controller());
    perfect->m_ps = burst;
    perfect->m_ribbon = &ribbon;
    return perfect;
}

// Looks at the banner's own flag, so a hidden parent does not make it count as hidden.
bool PerfectBanner::isShowing() const {
    return gameObject().activeSelf();
}

// Tells listeners first, then sets the glow and the text, so a restart shows the new value as
// well. The glow belongs to the value 3 alone.
void PerfectBanner::Show(std::int32_t value) {
    OnPerfectShown.Invoke(value);
    if (engine::GameObject* glow = m_additiveEffectGO.Get()) glow->SetActive(value == 3);
    if (engine::Text* text = m_text.Get()) text->SetText(kPrefix + std::to_string(value));
    if (isShowing()) {
        ReDO();
        return;
    }
    // Showing restarts the animation from its start (the animator's default state).
    gameObject().SetActive(true);
    if (engine::ParticleSystem* ps = m_ps.Get()) ps->Restart();
}

void PerfectBanner::Hurry() {
    if (!isShowing()) return;
    engine::Animator* animator = m_animator.Get();
    // Without an animator no end event would ever hide the banner, so it goes at once.
    if (!animator) {
        OnAnimationFinishAE();
        return;
    }
    // 1.8 - 0.25 = 1.55 s, which Play receives as a fraction of the clip, about 0.86. The fade
    // begins at 1.5 s, so the jump lands inside it.
    const float fadeFrom = kShowDuration - kHurryDuration;
    // Past that point a jump would go backwards and make the banner last longer.
    if (animator->stateTime() >= fadeFrom) return;
    animator->Play("Show", fadeFrom / kShowDuration);
}

glm::vec4 PerfectBanner::canvasRect() const {
    engine::RectTransform* ribbon = m_ribbon.Get();
    // Without a ribbon the banner's own rectangle stands in.
    return ribbon ? ribbon->canvasRect() : engine::RectTransform::Of(gameObject()).canvasRect();
}

void PerfectBanner::ReDO() {
    if (engine::ParticleSystem* ps = m_ps.Get()) ps->Restart();
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("Do");
}

void PerfectBanner::OnAnimationFinishAE() {
    gameObject().SetActive(false);
}

// Returns false for events of other names, so only the clip's end event counts as handled.
bool PerfectBanner::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.function != "OnAnimationFinishAE") return false;
    OnAnimationFinishAE();
    return true;
}

}  // namespace Vantor::Scene::MainScene::UI
