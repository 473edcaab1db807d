/*
 * Checks the number label that counts from one amount to another, by recording the amount shown
 * after each frame. UpdateValue records a start and a target, and TriggerUpdate or an activation
 * of the label turns them into a count. The fixture puts the label under a canvas, counts the end
 * events and runs one frame before the test body. Durations are whole multiples of the 1/8 s
 * frame, so expected amounts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UICurrencyUpdater.h"

using Vantor::UI::UICurrencyUpdater;

namespace {

// Frames of 1/8 s; no application runs, so amounts use the invariant culture ("1,100").
class CurrencyUpdaterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        label = engine::GameObject::Create("Coins", canvas);
        text = label->AddComponent<engine::Text>();
        updater = label->AddComponent<UICurrencyUpdater>();
        ends = updater->onAnimationEndEvent.Subscribe([this] { ++endCount; });
        runtime.Frame(0.125);
    }
    // Steps frames and records the amount written after each.
    std::vector<std::int64_t> Run(int frames) {
        std::vector<std::int64_t> shown;
        for (int i = 0; i < frames; ++i) {
            runtime.Frame(0.125);
            shown.push_back(updater->currentDisplayed());
        }
        return shown;
    }

    engine::Runtime runtime;
    engine::GameObject* label = nullptr;
    engine::Text* text = nullptr;
    UICurrencyUpdater* updater = nullptr;
    // Declared after the runtime, so it is destroyed before the runtime and the updater's objects.
    engine::Subscription ends;
    int endCount = 0;
};

TEST_F(CurrencyUpdaterTest, CountsUpAtAConstantRateAndEndsExactlyOnTheTarget) {
    updater->UpdateValue(100, 1100);
    updater->TriggerUpdate(2.0f);
    EXPECT_TRUE(updater->isCounting());
    // Twenty frames are 2.5 s, so the last four show that the amount stays put after the count
    // ended.
    const auto shown = Run(20);
    // 500 a second: 162 after the first eighth (100 + 62.5 truncated), 600 after one second.
    EXPECT_EQ(shown[0], 162);
    EXPECT_EQ(shown[7], 600);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    // Index 15 is the sixteenth frame: 16 × 0.125 s = 2 s.
    EXPECT_EQ(shown[15], 1100);  // two seconds
    EXPECT_EQ(text->text(), "1,100");
    EXPECT_EQ(updater->currentDisplayedValue, 1100);
    EXPECT_FALSE(updater->isCounting());
    EXPECT_EQ(endCount, 1);
}

TEST_F(CurrencyUpdaterTest, ADecreaseCountsDownWithoutPassingTheTarget) {
    updater->SetAmount(1100);
    updater->UpdateValue(1100, 100);
    updater->TriggerUpdate(1.0f);
    const auto shown = Run(10);
    // The rate is 1000 a second downwards, so the first eighth takes off 125: 1100 − 125 = 975.
    EXPECT_EQ(shown[0], 975);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i], shown[i - 1]);
        EXPECT_GE(shown[i], 100);
    }
    EXPECT_EQ(shown[7], 100);
    EXPECT_EQ(text->text(), "100");
    EXPECT_EQ(endCount, 1);
}

TEST_F(CurrencyUpdaterTest, ASecondTriggerDuringACountGoesOnFromTheNumberOnScreen) {
    updater->UpdateValue(100, 1100);
    updater->TriggerUpdate(2.0f);
    Run(8);
    ASSERT_EQ(updater->currentDisplayed(), 600);
    updater->UpdateValue(0, 2600);  // the recorded start is ignored while counting
    updater->TriggerUpdate(1.0f);
    // The second trigger replaces the running count; two at once would both write to the label.
    EXPECT_EQ(updater->runningCoroutineCount(), 1u);
    const auto shown = Run(10);
    EXPECT_EQ(shown[0], 850);  // 2000 a second from 600
    EXPECT_EQ(shown[7], 2600);
    EXPECT_EQ(text->text(), "2,600");
    EXPECT_EQ(endCount, 1);  // the interrupted count does not report an end
}

TEST_F(CurrencyUpdaterTest, AnUnanimatedUpdateWaitsForTheNextActivation) {
    updater->SetAmount(20);
    // With false as third argument the label keeps its 20, and the call without arguments below
    // does not start a count either. The 500 stays pending.
    updater->UpdateValue(0, 500, false);
    updater->UpdateValue();
    Run(3);
    EXPECT_EQ(text->text(), "20");
    EXPECT_FALSE(updater->isCounting());
    // Switching the label off and on writes the pending 500 at once, without counting, so no end
    // is reported.
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->text(), "500");
    EXPECT_EQ(endCount, 0);
}

TEST_F(CurrencyUpdaterTest, ActivationCountsToAPendingTargetOrWritesIt) {
    label->SetActive(false);
    updater->UpdateValue(0, 80);
    updater->UpdateValue();  // inactive: nothing starts
    EXPECT_FALSE(updater->isCounting());
    label->SetActive(true);
    EXPECT_TRUE(updater->isCounting());
    // Nine frames are 1.125 s, by which time the count started by the activation has reached 80.
    Run(9);
    EXPECT_EQ(text->text(), "80");

    // With this off, activation writes the pending target directly instead of counting to it.
    updater->m_animateOnEnable = false;
    label->SetActive(false);
    updater->UpdateValue(80, 5000);
    label->SetActive(true);
    EXPECT_FALSE(updater->isCounting());
    EXPECT_EQ(text->text(), "5,000");
}

TEST_F(CurrencyUpdaterTest, LargeAmountsAndAZeroDurationStillEnd) {
    // Past 2^24 a float count would stall; this one moves by 10 in a second.
    updater->UpdateValue(100000000, 100000010);
    updater->TriggerUpdate(1.0f);
    auto shown = Run(9);
    // Index 3 is half a second, so half of the difference of 10 has been added. Single steps must
    // survive next to a value of a hundred million.
    EXPECT_EQ(shown[3], 100000005);
    EXPECT_EQ(text->text(), "100,000,010");

    updater->UpdateValue(100000010, 7);
    updater->TriggerUpdate(0.0f);
    // One frame is enough for a zero duration: the target is written and the count is over.
    Run(1);
    EXPECT_EQ(text->text(), "7");
    EXPECT_FALSE(updater->isCounting());
}

}  // namespace
