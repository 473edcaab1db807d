/*
 * Checks the tween helpers for UI components: scale, anchored position, size, colour, fade and
 * punch. The tests set starting values on a rect or on added components, step in frames of 1/8 s
 * and read the properties back. The last two look at ownership: such a tween belongs to the
 * component it animates, but can also be reached through that component's game object.
 */
#include <gtest/gtest.h>

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "support/TweenFixture.h"

using engine::Ease;
using engine::Tween;
using engine::UiTweens;
using tweentest::TweenFixture;

namespace {

struct UiTweensTest : TweenFixture {
    // Bound while the fixture is being constructed, so the base class must already have made
    // object by then.
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
};

TEST_F(UiTweensTest, PopupPopsInWithOutBackAndSettlesOnOne) {
    rect.SetLocalScale(glm::vec2(0.8f));
    Tween pop = UiTweens::Scale(rect, 1.0f, 0.5f).SetEase(Ease::OutBack);
    float highest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Step();
        highest = std::max(highest, rect.localScale().x);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(rect.localScale(), glm::vec2(1.0f));
    EXPECT_FALSE(pop.IsActive());
}

TEST_F(UiTweensTest, AnchoredPositionAxesAndSizeMoveIndependently) {
    rect.SetAnchoredPosition({10, -380});
    rect.SetSizeDelta({100, 100});
    UiTweens::AnchorPosY(rect, 0.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::SizeDelta(rect, {200, 50}, 0.25f).SetEase(Ease::Linear);
    Step(2);
    // After 0.25 s the position is halfway, −380 to −190, while the shorter size tween is done.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(10, -190));
    EXPECT_EQ(rect.sizeDelta(), glm::vec2(200, 50));
    // Starts while the Y tween is halfway, and both end at 0.5 s. If either wrote the whole
    // vector, it would disturb the other's axis.
    UiTweens::AnchorPosX(rect, -30.0f, 0.25f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(-30, 0));
    UiTweens::AnchorPos(rect, {1, 2}, 0.125f);
    Step();
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(1, 2));
}

TEST_F(UiTweensTest, FadesReachGroupsImagesAndTexts) {
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* image = object->AddComponent<engine::UIImage>();
    engine::GameObject* label = engine::GameObject::Create("label", object);
    auto* text = label->AddComponent<engine::Text>();
    image->SetColor({1, 0, 0, 1});
    text->SetColor({0, 0, 0, 1});
    UiTweens::Fade(*group, 0.0f, 0.25f).SetEase(Ease::InSine);
    UiTweens::Color(*image, {0, 0, 1, 0.5f}, 0.25f).SetEase(Ease::Linear);
    UiTweens::Fade(*text, 0.25f, 0.25f).SetEase(Ease::Linear);
    Step();
    // InSine gives no simple fraction at half time, so only the direction is checked here.
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_EQ(image->color(), glm::vec4(0.5f, 0, 0.5f, 0.75f));
    Step();
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->color(), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(text->color(), glm::vec4(0, 0, 0, 0.25f));
}

TEST_F(UiTweensTest, PunchScaleOfACounterReturnsToOne) {
    rect.SetLocalScale(glm::vec2(1.0f));
    UiTweens::PunchScale(rect, {0.0f, 0.2f}, 0.25f, 0, 0.0f);
    Step();
    // The middle of a punch with vibrato 0 is its peak: y gains the full 0.2, and x has no punch.
    EXPECT_EQ(rect.localScale(), glm::vec2(1.0f, 1.2f));
    Step();
    EXPECT_EQ(rect.localScale(), glm::vec2(1.0f));
}

TEST_F(UiTweensTest, TweenDiesWithTheComponentItAnimates) {
    auto* group = object->AddComponent<engine::CanvasGroup>();
    Tween fade = UiTweens::Fade(*group, 0.0f, 1.0f);
    Step();
    // Only the component goes; its object lives on, and the tween must end all the same.
    runtime.Destroy(group);
    Step(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, KillingByObjectReachesTheTweensOfItsComponents) {
    auto* group = object->AddComponent<engine::CanvasGroup>();
    UiTweens::Fade(*group, 0.0f, 1.0f);
    UiTweens::AnchorPosY(rect, 5.0f, 1.0f);
    EXPECT_EQ(engine::Tweens::Kill(object, true), 2);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(rect.anchoredPosition().y, 5.0f);
    // Nothing is left to kill, since the call on the object already took the group's tween.
    EXPECT_EQ(engine::Tweens::Kill(group), 0);
}

}  // namespace
