// The opponent's bag: the throw drawn for each type lies in its range on each
// board variant, in a fixed order of draws, and ThrowCornbag throws the bag
// the way a swipe of that size would, on the configured board variant.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/EnemyCornbagScript.h"
#include "support/BagLane.h"

namespace {

using Vantor::EnemyCornbagScript;
using Vantor::ThrowType;

struct RangeCase {
    std::int32_t board;
    ThrowType type;
    float xLow, xHigh;  // the drawn sideways offset lies in [xLow, xHigh]
    float yLow, yHigh;  // the drawn forward length lies in [yLow, yHigh]
    bool wholeX, wholeY;
    float minAbsX;  // |x| is at least this
};

const RangeCase kRangeCases[] = {
    {0, ThrowType::Bad, -200, 199, 320, 700, true, false, 0},
    {0, ThrowType::Good, -65, 64, 452, 472, true, false, 0},
    {0, ThrowType::VeryGood, -60, 59, 468, 484, true, true, 0},
    {0, ThrowType::Perfect, -57, 56, 532, 537, true, false, 0},
    {1, ThrowType::Bad, -250, 250, 360, 725, false, false, 0},
    {1, ThrowType::Good, -140, 140, 490, 520, false, false, 0},
    {1, ThrowType::VeryGood, -200, 199, 505, 540, true, false, 50},
    {1, ThrowType::Perfect, -5, 5, 526, 526, false, true, 0},
};

bool Whole(float v) {
    return std::floor(v) == v;
}

TEST(EnemyCornbagRanges, EveryDrawLiesInItsTypesRange) {
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(std::string(c.board ? "big " : "standard ") +
                     std::string(Vantor::ThrowTypeName(c.type)));
        engine::Random::InitState(11);
        float xMin = std::numeric_limits<float>::max(), xMax = -xMin;
        for (int i = 0; i < 3000; ++i) {
            const glm::vec2 p = EnemyCornbagScript::DrawThrowPixels(c.type, c.board);
            ASSERT_GE(p.x, c.xLow);
            ASSERT_LE(p.x, c.xHigh);
            ASSERT_GE(p.y, c.yLow);
            ASSERT_LE(p.y, c.yHigh);
            ASSERT_GE(std::abs(p.x), c.minAbsX);
            if (c.wholeX) {
                ASSERT_TRUE(Whole(p.x)) << p.x;
            }
            if (c.wholeY) {
                ASSERT_TRUE(Whole(p.y)) << p.y;
            }
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
        }
        // The draws spread over the range, both ends of a whole range included.
        EXPECT_LT(xMin, c.xLow + 0.05f * (c.xHigh - c.xLow) + 0.01f);
        EXPECT_GT(xMax, c.xHigh - 0.05f * (c.xHigh - c.xLow) - 0.01f);
    }
}

// A bad throw misses by length: it is shorter than the shortest or longer than
// the longest throw of every other type, and it falls on both sides.
TEST(EnemyCornbagRanges, BadThrowsAreShorterOrLongerThanEveryOtherType) {
    for (std::int32_t board : {0, 1}) {
        SCOPED_TRACE(board);
        float shortest = std::numeric_limits<float>::max(), longest = 0.0f;
        for (ThrowType type : {ThrowType::Good, ThrowType::VeryGood, ThrowType::Perfect}) {
            const auto y = EnemyCornbagScript::Ranges(type, board).y;
            ASSERT_FALSE(y.split);
            shortest = std::min(shortest, y.draw.low);
            longest = std::max(longest, y.draw.high);
        }
        engine::Random::InitState(5);
        int shortThrows = 0, longThrows = 0;
        for (int i = 0; i < 400; ++i) {
            const float y = EnemyCornbagScript::DrawThrowPixels(ThrowType::Bad, board).y;
            ASSERT_TRUE(y < shortest || y > longest) << y;
            (y < shortest ? shortThrows : longThrows)++;
        }
        EXPECT_GT(shortThrows, 150);
        EXPECT_GT(longThrows, 150);
    }
}

// The draws come from the game's one random source in a fixed order (the
// coin of a split measure right before its value), so a seed replays a match.
TEST(EnemyCornbagRanges, DrawsInTheFixedOrder) {
    struct OrderCase {
        std::int32_t board;
        ThrowType type;
        glm::vec2 (*expected)();
    };
    const OrderCase cases[] = {
        {0, ThrowType::Bad,
         [] {
             const float x = static_cast<float>(engine::Random::Range(-200, 200));
             const bool longThrow = engine::Random::Range(0, 2) == 1;
             const float y =
                 longThrow ? engine::Random::Range(680.0f, 700.0f) : engine::Random::Range(320.0f, 370.0f);
             return glm::vec2(x, y);
         }},
        {1, ThrowType::VeryGood,
         [] {
             const bool right = engine::Random::Range(0, 2) == 1;
             const float x = static_cast<float>(right ? engine::Random::Range(50, 200)
                                                      : engine::Random::Range(-200, -50));
             const float y = engine::Random::Range(505.0f, 540.0f);
             return glm::vec2(x, y);
         }},
        {0, ThrowType::VeryGood,
         [] {
             const float x = static_cast<float>(engine::Random::Range(-60, 60));
             const float y = static_cast<float>(engine::Random::Range(468, 485));
             return glm::vec2(x, y);
         }},
        {1, ThrowType::Perfect,  // the forward length is fixed: one draw only
         [] { return glm::vec2(engine::Random::Range(-5.0f, 5.0f), 526.0f); }},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string(Vantor::ThrowTypeName(c.type)) + (c.board ? " big" : " standard"));
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            const glm::vec2 expected = c.expected();
            const float after = engine::Random::value();
            engine::Random::InitState(seed);
            const glm::vec2 drawn = EnemyCornbagScript::DrawThrowPixels(c.type, c.board);
            ASSERT_EQ(drawn, expected) << seed;
            ASSERT_EQ(engine::Random::value(), after) << "a different number of draws, seed " << seed;
        }
    }
}

// ThrowCornbag in the running game: the bag leaves with the velocity of a bag
// thrown with ThrowWithInput at the drawn throw, on the configured board.
class EnemyCornbagThrow : public bagtest::BagLane {
  protected:
    // Throws an opponent's bag of `type` and, from a second spawn 3 m aside, a
    // plain opponent bag with the direction drawn from the same seed; returns
    // both velocities one frame later.
    std::pair<glm::vec3, glm::vec3> ThrowPair(ThrowType type, std::int32_t boardSize) {
        Vantor::ApplicationManager::config().game.cohortBoardSize = boardSize;
        engine::GameObject* aside = engine::GameObject::Create("Aside");
        aside->transform().SetPosition(kSpawn + glm::vec3(-3.0f, 0.0f, 0.0f));
        EnemyCornbagScript* bag = Vantor::BagTemplates::InstantiateOpponentCornbag<EnemyCornbagScript>(spawn);
        Vantor::Cornbag* twin = Vantor::BagTemplates::InstantiateOpponentCornbag<Vantor::Cornbag>(aside);
        Frames(1);

        engine::Random::InitState(77);
        const glm::vec2 pixels = EnemyCornbagScript::DrawThrowPixels(type, boardSize);
        engine::Random::InitState(77);
        bag->ThrowCornbag(type);
        twin->ThrowWithInput({pixels.x / 1242.0f, pixels.y / 2688.0f}, 0.0f);

        EXPECT_TRUE(bag->m_throwed);
        EXPECT_FALSE(bag->enabled()) << "the scripted bag stops its frame hooks once thrown";
        EXPECT_EQ(bag->capsuleCollider.Get(), bag->gameObject().GetComponent<engine::CapsuleCollider>());
        Frames(1);
        return {bag->m_rb->velocity(), twin->m_rb->velocity()};
    }
};

TEST_F(EnemyCornbagThrow, ThrowsTheDrawnThrowOnTheConfiguredBoard) {
    bagtest::BagEvents events;
    const auto [standard, standardTwin] = ThrowPair(ThrowType::Perfect, 0);
    const auto [big, bigTwin] = ThrowPair(ThrowType::Perfect, 1);
    EXPECT_EQ(events.throws, 4);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(standard[axis], standardTwin[axis], 1e-4f) << axis;
        EXPECT_NEAR(big[axis], bigTwin[axis], 1e-4f) << axis;
    }
    EXPECT_GT(big.z, 5.0f);
}

TEST_F(EnemyCornbagThrow, ABadThrowLandsOffTheBoardAndScoresNothing) {
    bagtest::BagEvents events;
    Vantor::ApplicationManager::config().game.cohortBoardSize = 0;
    engine::Random::InitState(3);
    EnemyCornbagScript* bag = Vantor::BagTemplates::InstantiateOpponentCornbag<EnemyCornbagScript>(spawn);
    Frames(1);
    bag->ThrowCornbag(ThrowType::Bad);
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 6.0));
    EXPECT_FALSE(events.landings.front().isPlayer);
    ASSERT_FALSE(events.scores.empty());
    EXPECT_EQ(events.scores.back().player, 1);
    EXPECT_EQ(events.scores.back().value, 0);
}

}  // namespace
