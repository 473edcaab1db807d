// The shop's page dots: dots made from the template as needed and never
// destroyed, the current dot's inner dot growing over 0.5 s while shown and
// snapping while hidden.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/PagePoints.h"
#include "support/MainSceneFixture.h"

namespace {

// Builds a row of dots beside the menu panel and drives it through SetPageCount and SetPageIndex,
// reading back each inner dot's scale and active flag. Game time is stepped by hand, so a dot can
// be sampled in the middle of growing.
class PageDots : public menutest::MainScene {
  protected:
    void SetUp() override {
        menutest::MainScene::SetUp();
        // The base SetUp has to run first, since the dots hang under the parent of its panel.
        dots = BuildPagePoints(panel->gameObject().parent(), {0.5f, 0.5f}, {0.0f, 0.0f}, 600.0f);
        ASSERT_NE(dots, nullptr);
    }
    float InnerScale(std::size_t i) const { return dots->m_points.at(i)->m_inner->localScale().x; }
    bool Active(std::size_t i) const { return dots->m_points.at(i)->gameObject().activeSelf(); }

    PagePointManager* dots = nullptr;
};

TEST_F(PageDots, FewerPagesKeepEveryDotAndHideTheExtraOnes) {
    dots->SetPageCount(5);
    ASSERT_EQ(dots->m_points.size(), 5u);
    // Holds on to the fifth dot to show that it outlives the smaller page count.
    engine::Ref<PagePoint> last = dots->m_points[4];
    dots->SetPageCount(3);
    game.Frames(1);
    ASSERT_EQ(dots->m_points.size(), 5u);
    ASSERT_TRUE(last);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Active(i), i < 3) << "dot " << i;
    // Going from three to four shows the hidden dot 3 again instead of making a sixth.
    dots->SetPageCount(4);
    EXPECT_EQ(dots->m_points.size(), 5u);
    EXPECT_TRUE(Active(3));
    EXPECT_FALSE(Active(4));
}

TEST_F(PageDots, TheCurrentDotGrowsAndTheOthersShrinkOverHalfASecond) {
    dots->SetPageCount(3);
    dots->SetPageIndex(0);
    game.Seconds(0.6);
    ASSERT_FLOAT_EQ(InnerScale(0), 1.0f);

    dots->SetPageIndex(1);
    EXPECT_TRUE(dots->m_points[1]->IsCurrent());
    EXPECT_FALSE(dots->m_points[0]->IsCurrent());
    // Halfway through the 0.5 s; the wide bounds only ask that both dots are between their end
    // states.
    game.Seconds(0.25);
    EXPECT_GT(InnerScale(1), 0.05f);
    EXPECT_LT(InnerScale(1), 0.95f);
    EXPECT_GT(InnerScale(0), 0.05f);
    EXPECT_LT(InnerScale(0), 0.95f);
    // 0.25 + 0.35 = 0.6 s, past the end of the growth.
    game.Seconds(0.35);
    EXPECT_FLOAT_EQ(InnerScale(1), 1.0f);
    EXPECT_FLOAT_EQ(InnerScale(0), 0.0f);
    EXPECT_FLOAT_EQ(InnerScale(2), 0.0f);
}

TEST_F(PageDots, AHiddenDotSnaps) {
    dots->SetPageCount(5);
    dots->SetPageCount(3);
    dots->SetPageIndex(4);  // a hidden dot becomes current at once
    EXPECT_TRUE(dots->m_points[4]->IsCurrent());
    EXPECT_FLOAT_EQ(InnerScale(4), 1.0f);
    dots->SetPageIndex(0);
    EXPECT_FLOAT_EQ(InnerScale(4), 0.0f);
}

TEST_F(PageDots, ADotHiddenMidTweenSnapsToItsState) {
    dots->SetPageCount(3);
    dots->SetPageIndex(2);
    // 0.2 s of 0.5 s: dot 2 is still growing when the next call hides it.
    game.Seconds(0.2);
    ASSERT_LT(InnerScale(2), 1.0f);
    dots->SetPageCount(2);
    EXPECT_FLOAT_EQ(InnerScale(2), 1.0f);
    // Waits longer than a whole tween, so a leftover one would show.
    game.Seconds(0.6);
    EXPECT_FLOAT_EQ(InnerScale(2), 1.0f);
}

}  // namespace
