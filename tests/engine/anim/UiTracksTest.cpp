/*
 * Plays one clip of UI tracks through an Animator and checks that each track writes to its own
 * component, on the popup or on its Icon child. One frame applies the clip at its midpoint, then
 * Rebind must bring back the values set before that frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/UiTracks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace {

TEST(UiTracks, AnimatorDrivesRectGroupAndGraphicAndRebindRestoresThem) {
    engine::Runtime runtime;
    engine::GameObject* popup = engine::GameObject::Create("popup");
    engine::GameObject* icon = engine::GameObject::Create("Icon", popup);
    auto& rect = engine::RectTransform::Of(*popup);
    auto* group = popup->AddComponent<engine::CanvasGroup>();
    auto* image = icon->AddComponent<engine::UIImage>();
    image->SetColor({1, 1, 1, 1});
    // Lies outside the animated range of -100 to 0, so finding 50 again after Rebind can only be a
    // restored value.
    rect.SetAnchoredPosition({0, 50});

    auto open = std::make_shared<engine::AnimationClip>("Open");
    open->AddTrack(engine::UiTracks::RectScale("", {{0.0f, {0.8f, 0.8f}}, {0.5f, {1.0f, 1.0f}}}))
        .AddTrack(engine::UiTracks::GroupAlpha("", {{0.0f, 0.0f}, {0.5f, 1.0f}}))
        .AddTrack(engine::UiTracks::AnchoredPosition("", {{0.0f, {0, -100}}, {0.5f, {0, 0}}}))
        .AddTrack(engine::UiTracks::GraphicAlpha("Icon", {{0.0f, 0.0f}, {0.5f, 0.5f}}));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Open", open);
    auto* animator = popup->AddComponent<engine::Animator>(controller);

    // Half of the 0.5 s clip: scale 0.9, group alpha 0.5, position -50 and icon alpha 0.25.
    runtime.Frame(0.25);
    EXPECT_NEAR(rect.localScale().x, 0.9f, 1e-6f);
    EXPECT_NEAR(rect.localScale().y, 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0, -50));
    EXPECT_EQ(image->color(), glm::vec4(1, 1, 1, 0.25f));  // only the alpha is animated

    // The expected values are those the components held before the first frame, not the first keys
    // of the clip.
    animator->Rebind();
    EXPECT_EQ(rect.localScale(), glm::vec2(1.0f));
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(0, 50));
    EXPECT_EQ(image->color(), glm::vec4(1.0f));
}

}  // namespace
