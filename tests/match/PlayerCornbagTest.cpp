// The player's bag read through the real input path: a scripted finger on
// the headless runtime, both control variants, and straight swipes of
// several lengths thrown down the lane.
#include "engine/render/MeshRenderer.h"
#include "match/TouchManager.h"
#include "support/BagLane.h"

using bagtest::BagEvents;
using engine::HapticPreset;
using Vantor::ApplicationManager;
using Vantor::PlayerCornbagScript;

namespace {

// Gives the tests the lane's first bag, already run for one frame. SwipeUp starts at the middle of
// the 414 wide window, and its length is in reference pixels: 640 moves the finger about 213
// window pixels, from y 40 to about 253.
class PlayerSwipe : public bagtest::BagLane {
  public:
    PlayerCornbagScript* bag = nullptr;
    void SetUp() override {
        BagLane::SetUp();
        bag = PlayerBag(0);
        Frames(1);
    }
    // Up the screen from near the bottom, straight, by `pixels` of the reference
    // screen (the 414 × 896 window shows it at a third of its size).
    void SwipeUp(float pixels, int frames = 12) { Swipe({207.0f, 40.0f}, {0.0f, pixels / 3.0f}, frames); }
};

TEST_F(PlayerSwipe, ASwipeThrowsTheBagWhichFliesLandsAndReportsItsZone) {
    BagEvents events;
    // Remembered because the count belongs to the shared application data; only the increase says
    // something about this throw.
    const std::uint64_t throws = ApplicationManager::datas().throwCount();
    manager->canInput = true;
    SwipeUp(640.0f);  // 512 after scaling: about the best length
    ASSERT_EQ(events.throws, 1);
    EXPECT_FALSE(manager->canInput);
    EXPECT_FALSE(bag->enabled());
    EXPECT_EQ(ApplicationManager::datas().throwCount(), throws + 1);
    // The length is scaled by 0.8, 640 to 512, and divided by the reference height, 3 × 896 =
    // 2688, which gives about 0.19.
    EXPECT_NEAR(bag->m_swipeDirection.y, 512.0f / 2688.0f, 1e-5f);
    EXPECT_NEAR(bag->m_swipeDirection.x, 0.0f, 1e-6f);
    // The default swipe of 12 frames lasts one frame more, so 13 frames at 60 a second, about
    // 0.217 s.
    EXPECT_NEAR(bag->m_timeInterval, 13.0f / 60.0f, 1e-3f);
    const std::vector<HapticPreset>& played = engine::Haptics::Played();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], HapticPreset::LightImpact);
    EXPECT_EQ(played[1], HapticPreset::MediumImpact);

    Seconds(0.25);
    EXPECT_GT(bag->transform().position().z, 4.0f);  // on its way down the lane
    // Waits for the landing report instead of a fixed time, and gives up after 6 seconds. The bag
    // must be almost at rest when the report comes, as the velocity check shows.
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 6.0));
    EXPECT_TRUE(events.landings[0].isPlayer);
    EXPECT_LT(glm::length(bag->m_rb->velocity()), 0.1f);
    ASSERT_EQ(events.scores.size(), 1u);
    // Both results are accepted, 1 for the board and 3 for the hole, because the test is about a
    // good throw and not about the exact spot.
    EXPECT_TRUE(events.scores[0].value == 1 || events.scores[0].value == 3) << events.scores[0].value;
    EXPECT_GT(bag->transform().position().z, 8.2f);
    EXPECT_LT(bag->transform().position().z, 9.45f);
    EXPECT_EQ(std::count(played.begin(), played.end(), HapticPreset::HeavyImpact), 1);
}

TEST_F(PlayerSwipe, ThrownBagsReadNoMoreTouches) {
    manager->canInput = true;
    SwipeUp(640.0f);
    ASSERT_TRUE(bag->m_throwed);
    // The throw switched input off. Turning it on again makes sure that the second swipe is
    // refused because this bag is spent, not because the manager blocks it.
    manager->canInput = true;
    // Drops the pulses of the first throw, which would otherwise fail the empty check at the end.
    engine::Haptics::ClearPlayed();
    const std::uint64_t throws = ApplicationManager::datas().throwCount();
    SwipeUp(640.0f);
    EXPECT_EQ(ApplicationManager::datas().throwCount(), throws);
    EXPECT_TRUE(engine::Haptics::Played().empty());
}

TEST_F(PlayerSwipe, NothingHappensWhileInputIsOff) {
    BagEvents events;
    manager->canInput = false;
    SwipeUp(640.0f);
    EXPECT_EQ(events.throws, 0);
    // (-1, -1) is the value that stands for no swipe begun, so the touch was not even recorded as
    // a start.
    EXPECT_EQ(bag->m_startTouchPos, glm::vec2(-1.0f, -1.0f));
    EXPECT_TRUE(engine::Haptics::Played().empty());
}

TEST_F(PlayerSwipe, AFingerDownBeforeInputIsAllowedIsNoSwipeStart) {
    BagEvents events;
    // The frame in which the finger goes down passes before input is allowed. What the bag can
    // read afterwards is a move and a lift without a beginning, and that must neither throw nor
    // use up the turn.
    engine::Input::InjectFingerDown(0, {207.0f, 40.0f});
    Frames(1);
    manager->canInput = true;
    engine::Input::InjectFingerMove(0, {207.0f, 700.0f});
    Frames(2);
    engine::Input::InjectFingerUp(0, {207.0f, 700.0f});
    Frames(1);
    EXPECT_EQ(events.throws, 0);
    EXPECT_TRUE(manager->canInput);
    EXPECT_TRUE(bag->enabled());
}

// `pixels` is a reference length as for SwipeUp; a negative value swipes down the screen.
struct RejectCase {
    const char* name;
    float pixels;
    int frames;  // the swipe lasts frames + 1 frames
};

// PlayerSwipe is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PlayerRejects : public PlayerSwipe, public ::testing::WithParamInterface<RejectCase> {};

// A rejected swipe changes nothing: the bag stays current and the next swipe throws.
TEST_P(PlayerRejects, ThenTheNextSwipeThrows) {
    BagEvents events;
    manager->canInput = true;
    SwipeUp(GetParam().pixels, GetParam().frames);
    EXPECT_EQ(events.throws, 0);
    EXPECT_TRUE(manager->canInput);
    EXPECT_TRUE(bag->enabled());
    EXPECT_FALSE(bag->m_throwed);
    // The same bag is used again without a reset, so a start point or time left over from the
    // refused swipe would show up here.
    SwipeUp(640.0f);
    EXPECT_EQ(events.throws, 1);
}

// Each row breaks one rule. 300 scales to 240, too short; TooSlow has the length of a good throw
// but takes 101 frames, about 1.7 s; Tap goes down and up with no travel.
INSTANTIATE_TEST_SUITE_P(Swipes, PlayerRejects,
                         ::testing::Values(RejectCase{"TooShort", 300.0f, 12}, RejectCase{"Tap", 0.0f, 0},
                                           RejectCase{"TooSlow", 640.0f, 100},
                                           RejectCase{"Downward", -640.0f, 12}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayerSwipe, TheModelWearsTheEquippedBagsColour) {
    const Vantor::UnlockableContentScriptable* item =
        manager->GetCurrentUnlockableContent(Vantor::UnlockableContentType::BAG);
    ASSERT_NE(item, nullptr);
    // The model hangs under the bag as a child named after the item's content, so the equipped
    // item decides both which model is found and which colour is expected.
    engine::GameObject* model = bag->gameObject().FindChild(item->contentToLoad);
    ASSERT_NE(model, nullptr);
    auto* renderer = model->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->materials.at(0).color, item->color);
    EXPECT_TRUE(bag->gameObject().CompareTag("Cornbag"));
    EXPECT_EQ(bag->capsuleCollider.Get(), bag->gameObject().GetComponent<engine::CapsuleCollider>());
    EXPECT_FLOAT_EQ(bag->m_rb->mass(), 0.43f);
    EXPECT_EQ(bag->m_rb->collisionDetection(), engine::CollisionDetection::Continuous);
}

// Reruns the PlayerSwipe setup with the second control variant, chosen by overriding ControlType.
class SwipeControlSwipe : public PlayerSwipe {
  public:
    std::int32_t ControlType() const override { return 1; }
};

TEST_F(SwipeControlSwipe, MeasuresTheSwipeAgainstTheScreen) {
    BagEvents events;
    manager->canInput = true;
    Swipe({207.0f, 40.0f}, {0.0f, 130.0f});  // 78 of 896 after scaling: too short on this screen
    EXPECT_EQ(events.throws, 0);
    // 270 scales by 0.6 to 162, and 162 / 896 is about 0.18. This variant divides by the window's
    // own height, not by the 2688 of the reference screen. The refused swipe before it left the
    // bag ready.
    Swipe({207.0f, 40.0f}, {0.0f, 270.0f});
    ASSERT_EQ(events.throws, 1);
    EXPECT_NEAR(bag->m_swipeDirection.y, 270.0f * 0.6f / 896.0f, 1e-5f);
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 6.0));
    ASSERT_FALSE(events.scores.empty());
    EXPECT_TRUE(events.scores[0].value == 1 || events.scores[0].value == 3) << events.scores[0].value;
}

// Straight swipes down the lane: the best length stops on the board or in the
// hole, the shortest and the longest allowed miss it.
struct LengthCase {
    const char* name;
    std::int32_t controlType;
    float pixels;  // window pixels on the 414 × 896 screen
    bool scores;
};

// The control type comes from the parameter, which googletest sets before the fixture is
// constructed, so it can already be read during SetUp.
class SwipeLength : public bagtest::BagLane, public ::testing::WithParamInterface<LengthCase> {
  public:
    std::int32_t ControlType() const override { return GetParam().controlType; }
};

TEST_P(SwipeLength, DecidesWhereTheBagStops) {
    BagEvents events;
    PlayerCornbagScript* bag = PlayerBag(0);
    Frames(1);
    manager->canInput = true;
    Swipe({207.0f, 20.0f}, {0.0f, GetParam().pixels});
    // Also the short and long rows must really throw; a refused swipe would end the test here
    // instead of passing as a miss.
    ASSERT_TRUE(bag->m_throwed);
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 8.0));
    // Lets another second pass and then takes the last score, so a bag that still slides or drops
    // after its first report is judged by where it ends up.
    Seconds(1.0);
    // A miss is reported too, as a score of 0, so an empty list is a failure for the missing rows
    // as well.
    ASSERT_FALSE(events.scores.empty());
    const std::int32_t value = events.scores.back().value;
    if (GetParam().scores) {
        EXPECT_TRUE(value == 1 || value == 3) << value;
    } else {
        EXPECT_EQ(value, 0);
    }
}

// Classic lengths are reference pixels divided by 3 for the window; scaled by 0.8 they are 504,
// 264 and 696. The other variant's scale by 0.6 to about 163, 90 and 240 of 896. The short rows
// lie just above the refused 240 and 78 of the tests before.
INSTANTIATE_TEST_SUITE_P(Lane, SwipeLength,
                         ::testing::Values(LengthCase{"ClassicBest", 0, 630.0f / 3.0f, true},
                                           LengthCase{"ClassicShort", 0, 330.0f / 3.0f, false},
                                           LengthCase{"ClassicLong", 0, 870.0f / 3.0f, false},
                                           LengthCase{"SwipeControlBest", 1, 272.0f, true},
                                           LengthCase{"SwipeControlShort", 1, 150.0f, false},
                                           LengthCase{"SwipeControlLong", 1, 400.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- the touch manager ----

// The main scene brings its own touch manager; these tests make theirs on the lane.
class TouchManagerScene : public bagtest::BagLane {
  protected:
    // The scene's manager has to go first, or the one a test creates would be the surplus
    // instance. Destruction takes effect with a frame, hence the step before the check.
    void SetUp() override {
        BagLane::SetUp();
        if (Vantor::TouchManager* scene = Vantor::TouchManager::Instance())
            engine::Runtime::Current().Destroy(&scene->gameObject());
        Frames(1);
        ASSERT_EQ(Vantor::TouchManager::Instance(), nullptr);
    }
};

TEST_F(TouchManagerScene, IsASingleInstanceClearedWhenDestroyed) {
    auto* first = engine::GameObject::Create("TouchManager")->AddComponent<Vantor::TouchManager>();
    engine::GameObject* secondObject = engine::GameObject::Create("TouchManager2");
    secondObject->AddComponent<Vantor::TouchManager>();
    EXPECT_EQ(Vantor::TouchManager::Instance(), first);
    // The later manager gives way and takes its whole object with it. The mark is visible at once,
    // before a frame has run.
    EXPECT_TRUE(secondObject->isDestroying());
    Frames(1);
    EXPECT_EQ(first->backgroundMask().tag, "Background");
    // Once the holder is gone the instance must read null, not point at the dead component; a
    // later scene can then register its own.
    engine::Runtime::Current().Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(Vantor::TouchManager::Instance(), nullptr);
}

TEST_F(TouchManagerScene, ReadsTheFirstTouchOfEachFrame) {
    auto* touches = engine::GameObject::Create("TouchManager")->AddComponent<Vantor::TouchManager>();
    Frames(1);
    EXPECT_FALSE(touches->lastTouch().has_value());
    engine::Input::InjectFingerDown(0, {100.0f, 200.0f});
    Frames(1);
    ASSERT_TRUE(touches->lastTouch().has_value());
    EXPECT_EQ(touches->lastTouch()->phase, engine::TouchPhase::Began);
    EXPECT_EQ(touches->lastTouch()->position, glm::vec2(100.0f, 200.0f));
    // Injected touches are seen only when a frame runs, so each step is followed by one. The lift
    // is still reported for one frame as Ended, and the frame after that has no touch left.
    engine::Input::InjectFingerUp(0, {120.0f, 260.0f});
    Frames(1);
    ASSERT_TRUE(touches->lastTouch().has_value());
    EXPECT_EQ(touches->lastTouch()->phase, engine::TouchPhase::Ended);
    Frames(1);
    EXPECT_FALSE(touches->lastTouch().has_value());
}

}  // namespace
