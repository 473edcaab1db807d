// The scripted swiper on a throwing lane: the game reads its swipes as the
// aim says under both control variants and screen sizes, it touches the
// screen only while the player's bag listens, it ends a swipe when the bag
// stops listening and tries again after a rejected one, and its noise follows
// its spread and its seed.
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "match/ScriptedSwiper.h"
#include "support/BagLane.h"

using bagtest::BagEvents;
using Vantor::PlayerCornbagScript;
using Vantor::ScriptedSwiper;
using Vantor::SwipeAim;
using Vantor::SwipeSpread;

namespace {

// Fixture with one player bag and a swiper that asks for the current bag through a callback. Tests
// steer it with two switches, `turn` for whose bag it is and `manager->canInput` for whether input
// is allowed, then run frames and look at touches, counters and the bag.
class SwiperLane : public bagtest::BagLane {
  public:
    PlayerCornbagScript* bag = nullptr;
    ScriptedSwiper* swiper = nullptr;
    engine::Ref<PlayerCornbagScript> turn;  // the bag whose turn it is

    void SetUp() override {
        BagLane::SetUp();
        bag = PlayerBag(0);
        turn = bag;
        swiper = engine::GameObject::Create("Swiper")->AddComponent<ScriptedSwiper>();
        // The callback reads `turn` at each call, so a test can take the turn away later by
        // emptying `turn`, without touching the swiper.
        swiper->currentBag = [this] { return turn.Get(); };
        Frames(1);
    }
    void TearDown() override {
        // The screen size is global state that SwiperAims changes, so it is put back here;
        // otherwise the next test would run at the last case's size.
        engine::Screen::SetSize(414, 896);
        BagLane::TearDown();
    }
    // Runs frames and tells whether a finger touched the screen in any of them.
    bool AnyTouchDuring(int frames) {
        bool touched = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Touches are sampled after each frame and the flag latches, so a finger that lifts
            // again before the last frame still counts.
            touched = touched || engine::Input::touchCount() > 0;
        }
        return touched;
    }
};

struct AimCase {
    const char* name;
    std::int32_t controlType;
    glm::ivec2 screen;
    SwipeAim aim;
    // The axes are swapped against `aim`: x is sideways and y is forward. An aim of {430, -120,
    // 40} is thrown as {-120, 430}.
    glm::vec2 thrown;  // the direction the game throws, reference pixels
};

class SwiperAims : public SwiperLane, public ::testing::WithParamInterface<AimCase> {
  public:
    std::int32_t ControlType() const override { return GetParam().controlType; }
};

// The bag reads the swipe as the aim says: direction and duration.
TEST_P(SwiperAims, TheGameReadsTheAim) {
    const AimCase& c = GetParam();
    // The size must be set before input is allowed, so that the whole swipe is made and read on
    // the same screen.
    engine::Screen::SetSize(c.screen.x, c.screen.y);
    swiper->aim = c.aim;
    manager->canInput = true;
    ASSERT_TRUE(RunUntil([&] { return bag->m_throwed; }, 2.0));
    EXPECT_EQ(swiper->swipesStarted(), 1);
    // The bag stores its direction as shares of the 1242 x 2688 reference screen, which makes the
    // result independent of the window. A forward swipe of 430 is stored as 430 / 2688, about
    // 0.16, and multiplying turns it back into 430.
    EXPECT_NEAR(bag->m_swipeDirection.x * 1242.0f, c.thrown.x, 0.05f);
    EXPECT_NEAR(bag->m_swipeDirection.y * 2688.0f, c.thrown.y, 0.05f);
    // At 60 frames a second a 12-frame swipe lasts 0.2 s. The tolerance of 1 ms is far below one
    // frame (16.7 ms), so a swipe one frame too long or short fails.
    EXPECT_NEAR(bag->m_timeInterval, static_cast<float>(c.aim.frames) / 60.0f, 1e-3f);
    EXPECT_FALSE(manager->canInput);
}

// In every case but one the throw is the aim with its axes swapped. ClassicClampedLong goes past
// the limits: 900 forward comes out as 800 and 500 sideways as 400.
INSTANTIATE_TEST_SUITE_P(
    Variants, SwiperAims,
    ::testing::Values(AimCase{"ClassicStraight", 0, {414, 896}, {512.0f, 0.0f, 12}, {0.0f, 512.0f}},
                      AimCase{"ClassicLeftSlow", 0, {414, 896}, {430.0f, -120.0f, 40}, {-120.0f, 430.0f}},
                      AimCase{"ClassicClampedLong", 0, {414, 896}, {900.0f, 500.0f, 12}, {400.0f, 800.0f}},
                      AimCase{"ClassicReferenceScreen", 0, {1242, 2688}, {505.0f, 60.0f, 6}, {60.0f, 505.0f}},
                      AimCase{"SwipeControl", 1, {414, 896}, {470.0f, 80.0f, 8}, {80.0f, 470.0f}},
                      AimCase{"SwipeControlWide", 1, {900, 1600}, {600.0f, -200.0f, 10}, {-200.0f, 600.0f}}),
    [](const auto& param) { return std::string(param.param.name); });

// Each case breaks exactly one condition and leaves the others fulfilled, so a failure names the
// condition the swiper ignored.
struct IdleCase {
    const char* name;
    bool canInput;
    bool isTurn;     // the bag is the current one
    bool bagActive;  // its object is active
    bool bagThrown;  // it has been thrown already
};

class SwiperIdle : public SwiperLane, public ::testing::WithParamInterface<IdleCase> {};

// Without the player's listening bag and input allowed, no finger ever touches the screen.
TEST_P(SwiperIdle, NeverTouchesTheScreen) {
    const IdleCase& c = GetParam();
    manager->canInput = c.canInput;
    if (!c.isTurn) turn = {};
    bag->gameObject().SetActive(c.bagActive);
    if (c.bagThrown) {
        bag->ThrowWithInput({0.0f, 400.0f / 2688.0f}, 0.2f);
        bag->SetEnabled(false);
        // Set again because a throw can switch input off; without this the case could pass on the
        // input flag alone and say nothing about thrown bags.
        manager->canInput = c.canInput;
    }
    EXPECT_FALSE(AnyTouchDuring(30));
    EXPECT_EQ(swiper->swipesStarted(), 0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, SwiperIdle,
                         ::testing::Values(IdleCase{"InputOff", false, true, true, false},
                                           IdleCase{"NotItsTurn", true, false, true, false},
                                           IdleCase{"BagInactive", true, true, false, false},
                                           IdleCase{"AlreadyThrown", true, true, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SwiperLane, EndsTheSwipeWhenInputStopsAndSwipesAgainWhenItReturns) {
    BagEvents events;
    swiper->aim = {512.0f, 0.0f, 12};
    manager->canInput = true;
    // Five frames are fewer than the swipe's twelve, so the finger is still down when input is
    // taken away.
    Frames(5);
    ASSERT_TRUE(swiper->swiping());
    manager->canInput = false;
    Frames(3);
    EXPECT_FALSE(swiper->swiping());
    EXPECT_EQ(swiper->swipesAborted(), 1);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_EQ(events.throws, 0);
    EXPECT_FALSE(AnyTouchDuring(10));

    manager->canInput = true;
    ASSERT_TRUE(RunUntil([&] { return bag->m_throwed; }, 2.0));
    // The count includes the aborted swipe: one cut short, one that threw.
    EXPECT_EQ(swiper->swipesStarted(), 2);
    EXPECT_EQ(events.throws, 1);
}

TEST_F(SwiperLane, ARejectedSwipeIsFollowedByAnother) {
    BagEvents events;
    swiper->aim = {150.0f, 0.0f, 6};  // shorter than the game accepts
    manager->canInput = true;
    Frames(40);
    // At least three swipes of 6 frames in 40 frames leaves about 13 frames for each try, pause
    // included.
    EXPECT_GE(swiper->swipesStarted(), 3);
    EXPECT_EQ(events.throws, 0);
    EXPECT_TRUE(manager->canInput);
    swiper->aim = {512.0f, 0.0f, 6};
    ASSERT_TRUE(RunUntil([&] { return bag->m_throwed; }, 1.0));
    // A rejected swipe runs to its end, so it does not count as aborted; only losing the listening
    // bag midway does.
    EXPECT_EQ(swiper->swipesAborted(), 0);
}

// ---- noise ----

struct Moments {
    double meanForward = 0, meanSideways = 0, sdForward = 0, sdSideways = 0;
    float maxForwardOffset = 0, maxSidewaysOffset = 0;
};

// Draws from the engine's global random stream, so the caller seeds it first. `n` must be at least
// 2, since the variance divides by n - 1.
Moments Sample(const ScriptedSwiper& swiper, int n) {
    std::vector<SwipeAim> draws;
    for (int i = 0; i < n; ++i) draws.push_back(swiper.DrawSwipe());
    Moments m;
    const double count = static_cast<double>(n);
    for (const SwipeAim& d : draws) {
        m.meanForward += d.forward / count;
        m.meanSideways += d.sideways / count;
    }
    // Needs a second pass because the deviations are taken from the finished means. The sd fields
    // hold variances until the square roots below, while the largest offsets are measured from the
    // aim itself, which is what a uniform spread bounds.
    for (const SwipeAim& d : draws) {
        m.sdForward += (d.forward - m.meanForward) * (d.forward - m.meanForward) / (count - 1.0);
        m.sdSideways += (d.sideways - m.meanSideways) * (d.sideways - m.meanSideways) / (count - 1.0);
        m.maxForwardOffset = std::max(m.maxForwardOffset, std::abs(d.forward - swiper.aim.forward));
        m.maxSidewaysOffset = std::max(m.maxSidewaysOffset, std::abs(d.sideways - swiper.aim.sideways));
    }
    m.sdForward = std::sqrt(m.sdForward);
    m.sdSideways = std::sqrt(m.sdSideways);
    return m;
}

TEST_F(SwiperLane, NoiseFollowsTheSpreadAndTheSeed) {
    constexpr int kDraws = 4000;
    swiper->aim = {500.0f, 10.0f, 12};
    struct Case {
        SwipeSpread spread;
        double sdForward, sdSideways;  // expected standard deviations
    };
    // A Gaussian spread gives the standard deviation directly, a uniform one the half-width, whose
    // deviation is the half-width over the square root of 3: 30 gives about 17.3. Zero spread must
    // return the aim itself.
    const Case cases[] = {
        {{SwipeSpread::Shape::Gaussian, 20.0f, 40.0f}, 20.0, 40.0},
        {{SwipeSpread::Shape::Uniform, 30.0f, 60.0f}, 30.0 / std::sqrt(3.0), 60.0 / std::sqrt(3.0)},
        {{SwipeSpread::Shape::Gaussian, 0.0f, 0.0f}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread.forward);
        swiper->spread = c.spread;
        // Seeding inside the loop keeps each case's draws independent of the cases before it.
        engine::Random::InitState(5);
        const Moments m = Sample(*swiper, kDraws);
        // Allows four standard errors of the mean: for a deviation of 20 and 4000 draws, 4 * 20 /
        // 63.2, about 1.27. The added 1e-3 leaves room for rounding when the spread is zero.
        EXPECT_NEAR(m.meanForward, 500.0, 4.0 * c.sdForward / std::sqrt(kDraws) + 1e-3);
        EXPECT_NEAR(m.meanSideways, 10.0, 4.0 * c.sdSideways / std::sqrt(kDraws) + 1e-3);
        // The relative error of a deviation from 4000 Gaussian draws is about 1.1 %, so 6 % is
        // wide enough for chance but still catches a wrong scale.
        EXPECT_NEAR(m.sdForward, c.sdForward, 0.06 * c.sdForward + 1e-3);
        EXPECT_NEAR(m.sdSideways, c.sdSideways, 0.06 * c.sdSideways + 1e-3);
        if (c.spread.shape == SwipeSpread::Shape::Uniform) {
            EXPECT_LE(m.maxForwardOffset, c.spread.forward + 1e-3f);
            EXPECT_LE(m.maxSidewaysOffset, c.spread.sideways + 1e-3f);
        }
    }
    // The same seed draws the same swipes.
    swiper->spread = ScriptedSwiper::MidSkillSpread();
    engine::Random::InitState(11);
    const SwipeAim first = swiper->DrawSwipe();
    engine::Random::InitState(11);
    const SwipeAim again = swiper->DrawSwipe();
    EXPECT_EQ(first.forward, again.forward);
    EXPECT_EQ(first.sideways, again.sideways);
}

// Swipes drawn ahead are the ones thrown, whatever else draws in between.
TEST_F(SwiperLane, PreparedSwipesAreThrownAsDrawn) {
    swiper->aim = {505.0f, 0.0f, 10};
    swiper->spread = {SwipeSpread::Shape::Gaussian, 15.0f, 30.0f};
    engine::Random::InitState(3);
    const SwipeAim expected = swiper->DrawSwipe();
    // Rewinds to the same seed so that the prepared swipe uses the random numbers `expected` was
    // drawn from.
    engine::Random::InitState(3);
    swiper->PrepareSwipes(1);
    // These draws move the shared stream on, so a swiper that drew only when the swipe began would
    // get other numbers and miss `expected`.
    for (int i = 0; i < 5; ++i) engine::Random::value();  // the game draws too
    manager->canInput = true;
    ASSERT_TRUE(RunUntil([&] { return bag->m_throwed; }, 2.0));
    // The prepared swipe is used up by the throw, not kept for the next one.
    EXPECT_EQ(swiper->preparedSwipes(), 0u);
    EXPECT_EQ(swiper->lastSwipe().forward, expected.forward);
    EXPECT_EQ(swiper->lastSwipe().sideways, expected.sideways);
    EXPECT_NEAR(bag->m_swipeDirection.y * 2688.0f, expected.forward, 0.05f);
    EXPECT_NEAR(bag->m_swipeDirection.x * 1242.0f, expected.sideways, 0.05f);
}

}  // namespace
