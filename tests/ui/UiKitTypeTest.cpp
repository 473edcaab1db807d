// The kit's names and pills: names in the heavy face, never below the
// readable size, cut with "…"; pills that read over any background.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "support/UiTestSupport.h"
#include "ui/UiKit.h"

namespace Kit = Vantor::UI::Kit;

namespace {

class KitType : public uitest::UiFixture {};

TEST_F(KitType, NamesUseTheHeavyFaceAndStopAtTheReadableSize) {
    EXPECT_STREQ(Kit::FontOf(Kit::TextStyle::Name), Kit::Font::Name);
    EXPECT_STRNE(Kit::Font::Name, Kit::Font::Body) << "no thin body face for names";
    engine::Text* name = Kit::MakeName(canvasObject, "Name", "Bartholomew-Alexandros the Magnificent",
                                       Kit::Anchor::Center, {0.0f, 0.0f}, {320.0f, 100.0f});
    EXPECT_EQ(name->font(), Kit::Font::Name);
    EXPECT_FALSE(name->wordWrap());
    EXPECT_EQ(name->overflow(), engine::TextOverflow::Ellipsis);
    EXPECT_FLOAT_EQ(name->bestFitMinSize(), Kit::Size::MinReadable);
    EXPECT_FLOAT_EQ(name->resolvedFontSize(), Kit::Size::MinReadable);
    EXPECT_TRUE(name->isTruncated());

    // A smaller floor asked for is raised to the readable one; a larger one kept.
    Kit::StyleAsName(*name, 20.0f);
    EXPECT_FLOAT_EQ(name->bestFitMinSize(), Kit::Size::MinReadable);
    Kit::StyleAsName(*name, 48.0f);
    EXPECT_FLOAT_EQ(name->bestFitMinSize(), 48.0f);
    // A large name keeps most of its size before the cut.
    engine::Text* large = Kit::MakeName(canvasObject, "Large", "Bartholomew-Alexandros the Magnificent",
                                        Kit::Anchor::Center, {0.0f, 0.0f}, {600.0f, 140.0f}, 88.0f);
    EXPECT_FLOAT_EQ(large->bestFitMinSize(), std::ceil(88.0f * Kit::kNameShrinkLimit));
    EXPECT_TRUE(large->isTruncated());
    EXPECT_GE(large->resolvedFontSize(), 88.0f * Kit::kNameShrinkLimit);
}

TEST_F(KitType, PillsAreNearlyOpaqueInsideADarkerOpaqueRim) {
    for (const glm::vec4& asked : {Kit::Palette::PillDark, Kit::Hex(0x1F2937, 0.5f), Kit::Palette::Gold}) {
        SCOPED_TRACE(asked.a);
        engine::UIImage* fill =
            Kit::MakePill(canvasObject, "Pill", Kit::Anchor::Center, {0.0f, 0.0f}, {400.0f, 120.0f}, asked);
        ASSERT_NE(fill, nullptr);
        EXPECT_GE(fill->color().a, Kit::kPillMinAlpha);
        EXPECT_EQ(glm::vec3(fill->color()), glm::vec3(asked)) << "the colour asked for";
        engine::GameObject* pill = fill->gameObject().parent();
        ASSERT_NE(pill, nullptr);
        auto* rim = pill->GetComponent<engine::UIImage>();
        ASSERT_NE(rim, nullptr);
        EXPECT_FLOAT_EQ(rim->color().a, 1.0f);
        EXPECT_LT(rim->color().r + rim->color().g + rim->color().b, asked.r + asked.g + asked.b)
            << "the rim is darker";
        // The fill sits inside the rim on every side.
        const glm::vec2 outer = engine::RectTransform::Of(*pill).size();
        const glm::vec2 inner = fill->rectTransform().size();
        EXPECT_LT(inner.x, outer.x);
        EXPECT_LT(inner.y, outer.y);
        EXPECT_GT(inner.y, outer.y * 0.8f);
    }
    EXPECT_GE(Kit::Palette::PillDark.a, Kit::kPillMinAlpha);
}

}  // namespace
