/*
 * Drives the reward animation in a booted game and checks its effect on the canvas and the wallet:
 * a "+ N" text flies to a target and can pay N coins on arrival, with six bills as an optional
 * extra. SetUp supplies the prefab functions, the two containers and a fixed flight time. The
 * tests follow spawned objects as children of those containers, and an empty container tells them
 * that the flight is over.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/RewardAnimation.h"
#include "util/UiSpace.h"

namespace {

// The real game runs, so the wallet is the application's; frames of 1/60 s.
class RewardAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Boot();
        // Seeded after Boot, so random draws made while booting do not shift the ones used by the
        // animation.
        engine::Random::InitState(7);
        engine::GameObject* canvas = engine::GameObject::Create("RewardCanvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(*canvas);
        texts = Container("Texts", canvas);
        cash = Container("Cash", canvas);
        target = engine::GameObject::Create("MoneyBar", canvas);
        engine::RectTransform::Of(*target).Place({0.5f, 1.0f}, {0.0f, -150.0f}, {400.0f, 120.0f});

        reward = canvas->AddComponent<RewardAnimation>();
        // The prefab is a function that builds an inactive object under the given parent;
        // activating it is left to the animation, which the first test checks.
        reward->animatedTextPrefab = [](engine::GameObject* parent) {
            engine::GameObject* o = engine::GameObject::Create("RewardText", parent);
            o->SetActive(false);
            engine::RectTransform::Of(*o).SetSizeDelta({400, 100});
            o->AddComponent<engine::Text>();
            return o;
        };
        reward->animatedBillsPrefab = [](engine::GameObject* parent) {
            engine::GameObject* o = engine::GameObject::Create("Bill", parent);
            o->SetActive(false);
            auto& rect = engine::RectTransform::Of(*o);
            rect.SetSizeDelta({80, 40});
            // Starts at zero scale, so finding it at 1 later shows that the pop has run.
            rect.SetLocalScale({0, 0});
            return o;
        };
        reward->textContainer = texts;
        reward->cashContainer = cash;
        // Equal limits leave no room for chance in the flight time: arrival comes 0.5 s after the
        // delay.
        reward->minAnimDuration = reward->maxAnimDuration = 0.5f;
        // The bills test repeats 60 and 40 as plain numbers, so these two lines and that test must
        // change together.
        reward->xSpread = 60.0f;
        reward->ySpread = 40.0f;
        // Taken after booting, because the wallet need not start empty.
        coinsBefore = Vantor::ApplicationManager::datas().softCurrency();
    }
    static engine::GameObject* Container(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        engine::RectTransform::Of(*o).Stretch();
        return o;
    }
    glm::vec3 targetPoint() const {
        return glm::vec3(Vantor::Utils::UiWorldPosition(engine::RectTransform::Of(*target)), 0.0f);
    }
    // The difference is unsigned: a wallet that fell below its starting value would give a huge
    // number, not a negative one.
    std::uint64_t coinsGained() const {
        return Vantor::ApplicationManager::datas().softCurrency() - coinsBefore;
    }

    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    engine::GameObject* texts = nullptr;
    engine::GameObject* cash = nullptr;
    engine::GameObject* target = nullptr;
    RewardAnimation* reward = nullptr;
    std::uint64_t coinsBefore = 0;
};

TEST_F(RewardAnimationTest, TheTextFliesToTheTargetAndCreditsTheWalletOnArrival) {
    reward->AnimateRewardText(250, 0.25f, {0, -300, 0}, targetPoint(), false, true);
    ASSERT_EQ(texts->children().size(), 1u);
    engine::GameObject* text = texts->children()[0];
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(text->GetComponent<engine::Text>()->text(), "+ 250");
    EXPECT_EQ(engine::RectTransform::Of(*text).anchoredPosition(), glm::vec2(0, -300));

    // Arrival is due at 0.25 + 0.5 = 0.75 s. This check comes at 0.65 s, with the text still
    // flying, and the next at 0.85 s, after it has landed.
    game.Seconds(0.25 + 0.4);  // on its way
    EXPECT_EQ(coinsGained(), 0u);
    EXPECT_EQ(texts->children().size(), 1u);
    const glm::vec2 midway = Vantor::Utils::UiWorldPosition(engine::RectTransform::Of(*text));
    // The text began 300 below the middle, at 1344 - 300 = 1044, so a greater height means it is
    // climbing towards the target.
    EXPECT_GT(midway.y, 2688.0f / 2 - 300);

    game.Seconds(0.2);
    EXPECT_EQ(coinsGained(), 250u);
    EXPECT_TRUE(texts->children().empty());
    EXPECT_TRUE(cash->children().empty());  // no bills were asked for
}

TEST_F(RewardAnimationTest, WithoutTheWalletNothingIsCredited) {
    // With no delay the flight takes 0.5 s, so after a full second the text is gone and the zero
    // gain is final.
    reward->AnimateRewardText(90, 0.0f, {0, 0, 0}, targetPoint(), false, false);
    game.Seconds(1.0);
    EXPECT_EQ(coinsGained(), 0u);
    EXPECT_TRUE(texts->children().empty());
}

TEST_F(RewardAnimationTest, SixBillsAlternateSidesClimbAndAllReachTheTarget) {
    const glm::vec3 spawn{100, 200, 0};
    reward->AnimateRewardText(10, 0.25f, spawn, targetPoint(), true, false);
    // Each bill is recorded where it appears (it waits there for its pop and the delay).
    std::map<engine::GameObject*, glm::vec2> spawned;
    // The map sorts by pointer, so this list keeps the order of appearance that the side and climb
    // of each bill depend on.
    std::vector<engine::GameObject*> order;
    // Runs 0.75 s one frame at a time, looking before each frame, so that a bill is noted where it
    // spawned and not after it has moved.
    for (int frame = 0; frame < 45; ++frame) {
        for (engine::GameObject* bill : cash->children())
            if (!spawned.count(bill)) {
                spawned[bill] = engine::RectTransform::Of(*bill).anchoredPosition();
                order.push_back(bill);
            }
        game.Frames(1);
    }
    ASSERT_EQ(order.size(), 6u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec2 p = spawned[order[i]] - glm::vec2(spawn);
        const float climb = 20.0f * static_cast<float>(i);
        // x = ±(xSpread − a) and y = ySpread − (20 i − a) with the same a in [5, 14].
        const float a = p.y - 40.0f + climb;
        // For the second bill, i = 1, with a = 10: y is 40 - (20 - 10) = 30, which gives back a =
        // 30 - 40 + 20 = 10, and x must be -(60 - 10) = -50.
        EXPECT_GE(a, 5.0f);
        EXPECT_LE(a, 14.0f);
        EXPECT_FLOAT_EQ(p.x, (i % 2 == 0 ? 1.0f : -1.0f) * (60.0f - a));
    }
    // Popped to full size before flying.
    for (engine::GameObject* bill : cash->children())
        EXPECT_EQ(engine::RectTransform::Of(*bill).localScale(), glm::vec2(1));
    game.Seconds(1.5);
    EXPECT_TRUE(cash->children().empty());
}

}  // namespace
