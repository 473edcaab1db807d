// Money bonus courses on the real game, headless on a fixed seed: the course
// built when the level is created (its own board, its money, the placements it
// refuses), the stage's timeline from StartGame to OnBonusStageFinished with
// bags swiped through the input path, the result the level reports, and the
// three-holes board.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"
#include "match/BoardBuilder.h"
#include "match/CollectibleMoney.h"
#include "match/Cornbag.h"
#include "match/CornholeMoney.h"
#include "match/CourseProps.h"
#include "match/MoneyBonusLevel.h"
#include "match/MoneyCourse.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::CollectibleMoney;
using Vantor::Cornbag;
using Vantor::CornholeMoney;
using Vantor::LevelTemplate;
using Vantor::MoneyBonusLevel;
using Vantor::MoneyPlacement;

namespace {

// One frame at 60 frames per second, the most by which a timed step may come late, since time
// moves on in whole frames.
constexpr double kFrame = 1.0 / 60.0;
// Allowance in seconds for rounding when times are compared.
constexpr double kSlack = 1e-4;
// Where the standard board's level list holds its first bonus course.
constexpr std::int32_t kCourseIndex = 4;

// Reads a course through the game's own template reader. A refused template fails the test but
// still returns a default one, because a fatal assertion cannot be used in a function that returns
// a value.
LevelTemplate Course(const char* json) {
    std::optional<LevelTemplate> course = Vantor::ReadLevelTemplate(nlohmann::json::parse(json), "test");
    EXPECT_TRUE(course.has_value());
    return course.value_or(LevelTemplate{});
}

// A course with one coin standing on the ground in front of the board, where a
// short straight throw (400 reference pixels forward) comes down.
LevelTemplate CoinInFrontCourse() {
    // No board is named here, so the course is played on the plain standard one.
    return Course(R"({"name": "Front Coin", "levelType": "MoneyBonusLevel", "environment": "backyard",
        "money": [{"kind": "Coin", "position": {"x": 0, "y": 0.15, "z": 7.3}, "value": 5}]})");
}

// Counts the root itself and everything below it, whether switched on or not.
int CountTagged(const engine::GameObject& root, const char* tag) {
    int count = root.CompareTag(tag) ? 1 : 0;
    for (const engine::GameObject* child : root.children()) count += CountTagged(*child, tag);
    return count;
}

// What the money and the stage announced, in order.
struct MoneyEvents {
    struct Paid {
        float value;
        glm::vec3 where;
    };
    std::vector<Paid> coins, holes;
    int stagesFinished = 0, matchesFinished = 0;
    std::optional<double> finishedAt;
    // Stays at -1 until the stage's end is heard, which tells "never finished" apart from
    // "finished without a celebration".
    int celebrationsAtFinish = -1;
    int celebrations = 0;
    std::vector<engine::Subscription> tokens;

    // The callbacks hold this object's address, so it must stay where it was built. Create it
    // before the action under test, as it hears only what happens afterwards. The tokens are
    // declared last and so go before the members the callbacks write to.
    MoneyEvents() {
        tokens.push_back(CollectibleMoney::OnMoneyEarned.Subscribe([this](float value, glm::vec3 where) {
            coins.push_back({value, where});
        }));
        tokens.push_back(CornholeMoney::OnMoneyEarned.Subscribe([this](float value, glm::vec3 where) {
            holes.push_back({value, where});
        }));
        tokens.push_back(Vantor::GameManager::WinCelebrationAction.Subscribe([this] { ++celebrations; }));
        tokens.push_back(MoneyBonusLevel::OnBonusStageFinished.Subscribe([this] {
            ++stagesFinished;
            // Keeps the time of the first announcement; a repeated one still shows in the count
            // above.
            finishedAt = finishedAt.value_or(engine::Time::timeAsDouble());
            // Copying the count at this moment records the order of the two events: 1 means that
            // the celebration came before the stage's end.
            celebrationsAtFinish = celebrations;
        }));
        tokens.push_back(Vantor::Level::OnMatchFinished.Subscribe([this] { ++matchesFinished; }));
    }
};

// The booted game with the menu's screens and level cleared away.
class BonusCourse : public ::testing::Test {
  public:
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    Vantor::GameManager* manager = nullptr;

    void SetUp() override {
        game.Boot();
        game.ClearStage();
        manager = Vantor::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    Vantor::GameDatas& datas() { return ApplicationManager::datas(); }

    // Puts `course` at kCourseIndex of the level list, makes it the next level
    // of the progression and loads it as the game does.
    MoneyBonusLevel* Load(const LevelTemplate& course) {
        // A reference, so the course replaces the entry in the running application's own list,
        // which is where the load below finds it.
        auto& levels = ApplicationManager::assets().classicLevels;
        levels[kCourseIndex] = course;
        // The progression has to point at the same entry, so that winning the stage moves it from
        // 4 to 5, which the tests check.
        datas().levelProgression(kCourseIndex);
        manager->LoadLevel(kCourseIndex);
        game.Frames(2);
        // Callers check the result for null before using it, in case the loaded level is of
        // another kind.
        return manager->CurrentLevel<MoneyBonusLevel>();
    }
    // A swiper aimed straight at `forward` reference pixels, without noise.
    static Vantor::ScriptedSwiper* Swiper(float forward) {
        Vantor::ScriptedSwiper* swiper = Vantor::ScriptedSwiper::CreateMidSkill();
        swiper->aim = {forward, 0.0f, 12};
        // With no spread every bag is swiped alike, so where it comes down depends on the aim
        // alone.
        swiper->spread = {};
        return swiper;
    }
    // A course of its own: the floor and its "Ground" volume under a root.
    static engine::GameObject* CourseRoot() {
        engine::GameObject* root = engine::GameObject::Create("Course");
        Vantor::BuildPlayArea(root);
        return root;
    }
    // A bag of its own (no level's), released at `where` as if thrown there with no force.
    Cornbag* DropBag(glm::vec3 where) {
        Cornbag* bag = Vantor::BagTemplates::InstantiatePlayerCornbag(nullptr);
        Place(*bag, where);
        return bag;
    }
    // The order counts: the bag is moved first, then its force factors are cleared, and only then
    // is it thrown. The throw puts it in play, and with no force it simply falls from the given
    // place.
    static void Place(Cornbag& bag, glm::vec3 where) {
        bag.m_rb->Teleport(where, glm::quat(1, 0, 0, 0));
        bag.SetForceFactors({});
        bag.ThrowWithInput({0.0f, 0.0f}, 0.0f);
    }
    static double Now() { return engine::Time::timeAsDouble(); }
};

// ---- building the course ----

TEST_F(BonusCourse, TheCourseBoardStandsFromCreationAndStartingBuildsNoOther) {
    // The player has another board equipped than the plain one the course plays on.
    manager->SetCurrentUnlockableContent(Vantor::UnlockableContentType::BOARD, 1);
    const glm::vec4 equipped =
        manager->GetCurrentUnlockableContent(Vantor::UnlockableContentType::BOARD)->color;
    // Guards the test itself: if both boards had the same colour, the colour check below would
    // prove nothing. Only red, green and blue are compared.
    ASSERT_NE(glm::vec3(equipped), glm::vec3(Vantor::kDefaultBoardColor));

    MoneyBonusLevel* level = Load(CoinInFrontCourse());
    ASSERT_NE(level, nullptr);
    engine::GameObject* board = level->m_currentBoard.Get();
    ASSERT_NE(board, nullptr) << "the board shows behind the menu";
    EXPECT_EQ(CountTagged(level->gameObject(), "Board"), 1);
    const auto* top = board->FindChild("BoardTop")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(top->materials[0].color, Vantor::kDefaultBoardColor)
        << "the course's board, not the equipped one";
    ASSERT_EQ(level->money.coins.size(), 1u);

    level->StartGame();
    game.Frames(2);
    // The same pointer and a count that is still 1 show that starting took over the existing board
    // instead of building a second one.
    EXPECT_EQ(level->m_currentBoard.Get(), board);
    EXPECT_EQ(CountTagged(level->gameObject(), "Board"), 1);
}

// ---- the stage ----

struct PaceCase {
    const char* name;
    bool threeBags;
    bool fastPace;
};

class BonusStage : public BonusCourse, public ::testing::WithParamInterface<PaceCase> {};

// The first bag 1.5 × timeBetweenThrow after the start, each later one 1.5 ×
// the landing pause after the current bag's landing, the end 1 s after the
// last landing: LevelWon (progression advanced, celebration), then
// OnBonusStageFinished, once; no result of a match is counted.
TEST_P(BonusStage, HandsOutEveryBagThenReportsTheStageWon) {
    // A reference to the live settings. Both switches are written in every case, before the level
    // is loaded, so no case depends on their defaults.
    auto& settings = ApplicationManager::config().game;
    settings.cohortThreeBags = GetParam().threeBags ? 1 : 0;
    settings.cohortOpponentSpeed = GetParam().fastPace ? 1 : 0;
    const int bags = GetParam().threeBags ? 3 : 4;
    // Gives 2.0 × 1.5 = 3.0 s at the normal pace and 0.8 × 1.5 = 1.2 s at the fast one.
    const double pause = (GetParam().fastPace ? 0.8 : 2.0) * 1.5;
    MoneyBonusLevel* level = Load(CoinInFrontCourse());
    ASSERT_NE(level, nullptr);
    Swiper(500.0f);  // onto the board

    // Taken after loading and before the start, so the later comparisons show only what the stage
    // itself changed.
    const std::uint64_t won = datas().gameWonCount(), lost = datas().gameLostCount();
    const std::uint64_t total = datas().totalScore(), done = datas().totalLevelDoneCount();
    const int levelsStarted = manager->nbLevel;
    std::vector<double> handouts, landings;
    std::vector<const Cornbag*> landed;
    auto token = Cornbag::OnCornbagLanded.Subscribe([&](Cornbag* bag, bool, float) {
        // A bag can report more than one landing. Only its first is kept, so that landings[i]
        // belongs to bag i and the next hand-out is timed from it.
        for (const Cornbag* seen : landed)
            if (seen == bag) return;
        landed.push_back(bag);
        landings.push_back(Now());
    });
    MoneyEvents events;
    // No frame runs between reading the clock and StartGame, so this is the exact time the first
    // delay counts from.
    const double start = Now();
    level->StartGame();
    EXPECT_FALSE(settings.isGamePlayState) << "the play state is not touched";
    EXPECT_EQ(manager->nbLevel, levelsStarted);
    ASSERT_EQ(level->m_playerCornbagArray.size(), static_cast<std::size_t>(bags));
    bool input = manager->canInput;
    // At most 3600 frames, or 60 s of game time, so a stage that never ends fails the check below
    // instead of hanging the run.
    for (int i = 0; i < 60 * 60 && events.stagesFinished == 0; ++i) {
        game.Frames(1);
        // A hand-out is seen as input going from refused to allowed. This works only because input
        // is refused again between two bags; otherwise the count of hand-outs below would come out
        // too small.
        if (manager->canInput && !input) handouts.push_back(Now());
        input = manager->canInput;
    }
    ASSERT_EQ(events.stagesFinished, 1);
    ASSERT_EQ(handouts.size(), static_cast<std::size_t>(bags));
    ASSERT_EQ(landings.size(), static_cast<std::size_t>(bags));
    for (int i = 0; i < bags; ++i) {
        SCOPED_TRACE(i);
        // With four bags at the normal pace, the second is due 3.0 s after the first one landed.
        // The first has no landing before it and is timed from the start.
        const double expected = i == 0 ? start + settings.timeBetweenThrow() * 1.5 : landings[i - 1] + pause;
        // Never early, and at most one frame late.
        EXPECT_GE(handouts[i], expected - kSlack);
        EXPECT_LE(handouts[i], expected + kFrame + kSlack);
    }
    // The same window of one frame applies to the stage's end, counted from the last bag's first
    // landing.
    EXPECT_GE(*events.finishedAt, landings.back() + 1.0 - kSlack);
    EXPECT_LE(*events.finishedAt, landings.back() + 1.0 + kFrame + kSlack);
    EXPECT_EQ(events.celebrationsAtFinish, 1) << "the level won before the stage's end was announced";
    EXPECT_EQ(datas().levelProgression(), kCourseIndex + 1);
    EXPECT_EQ(datas().totalLevelDoneCount(), done + 1);
    EXPECT_EQ(datas().gameWonCount(), won);
    EXPECT_EQ(datas().gameLostCount(), lost);
    EXPECT_EQ(datas().totalScore(), total);
    EXPECT_EQ(events.matchesFinished, 0);
    // Once the stage is over, no bag is in turn.
    EXPECT_EQ(level->m_actualCornbag.Get(), nullptr);

    game.Seconds(8.0);  // nothing more
    EXPECT_EQ(events.stagesFinished, 1);
    EXPECT_EQ(events.celebrations, 1);
    EXPECT_EQ(datas().levelProgression(), kCourseIndex + 1);
}

// The case name becomes the end of the test's name, where the test library accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paces, BonusStage,
                         ::testing::Values(PaceCase{"FourBags", false, false},
                                           PaceCase{"ThreeBags", true, false},
                                           PaceCase{"FastPace", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BonusCourse, ARealThrowCollectsTheCoinInItsPath) {
    MoneyBonusLevel* level = Load(CoinInFrontCourse());
    ASSERT_NE(level, nullptr);
    CollectibleMoney* coin = level->money.coins[0].Get();
    ASSERT_NE(coin, nullptr);
    // The model is fetched before the throw so that its state can still be read once the coin is
    // collected.
    engine::GameObject* model = coin->m_mesh.Get();
    Swiper(400.0f);  // a short throw that comes down in front of the board
    MoneyEvents events;
    level->StartGame();
    // Stops at the first bag's landing or after 6 s, so only the first throw can have taken the
    // coin.
    for (int i = 0; i < 6 * 60 && level->m_playerCornbagArray[0].Get()->m_landed == false; ++i)
        game.Frames(1);
    ASSERT_EQ(events.coins.size(), 1u);
    EXPECT_FLOAT_EQ(events.coins[0].value, 5.0f);
    // The payment is announced at the coin's own place, not at the bag's.
    EXPECT_LT(glm::distance(events.coins[0].where, glm::vec3(0.0f, 0.15f, 7.3f)), 1e-4f);
    EXPECT_TRUE(coin->isCollected());
    // The trigger is switched off by the collection, so a later bag finds nothing to touch while
    // the collect look still plays.
    EXPECT_FALSE(coin->m_collider.Get()->enabled());
    EXPECT_TRUE(coin->m_particleSystem.Get()->IsAlive()) << "the collect burst";
    game.Seconds(CollectibleMoney::kCollectDuration + 0.1);
    EXPECT_FALSE(model->activeSelf()) << "the coin is gone after its collect look";
}

// ---- coins ----

struct TwoBagsCase {
    const char* name;
    bool sameStep;  // both bags enter in the same physics step
};

class CoinTouchedTwice : public BonusCourse, public ::testing::WithParamInterface<TwoBagsCase> {};

// However two bags reach the coin, it pays a single time. Entering in the same step is the harder
// case, because both contacts arrive before any later frame could remove the coin.
TEST_P(CoinTouchedTwice, PaysOnce) {
    engine::GameObject* root = CourseRoot();
    const glm::vec3 at{0.0f, 1.0f, 4.0f};
    CollectibleMoney* coin = Vantor::BuildCoin(*root, at, 5.0f);
    MoneyEvents events;
    game.Frames(1);
    // Each bag starts just above the coin and falls through its trigger.
    DropBag(at + glm::vec3(-0.05f, 0.3f, 0.0f));
    // Without this pause both bags are released with no frame between them and fall side by side,
    // 0.1 apart; with it, the first has already gone through.
    if (!GetParam().sameStep) game.Seconds(1.0);
    DropBag(at + glm::vec3(0.05f, 0.3f, 0.0f));
    game.Seconds(1.0);
    ASSERT_EQ(events.coins.size(), 1u);
    EXPECT_FLOAT_EQ(events.coins[0].value, 5.0f);
    EXPECT_TRUE(coin->isCollected());
}

INSTANTIATE_TEST_SUITE_P(Bags, CoinTouchedTwice,
                         ::testing::Values(TwoBagsCase{"InTheSameStep", true},
                                           TwoBagsCase{"OneAfterTheOther", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BonusCourse, TheBigCoinSparklesUntilCollected) {
    engine::GameObject* root = CourseRoot();
    // The last argument asks for the big kind, and the cast fails if an ordinary coin was built
    // instead.
    auto* coin = dynamic_cast<Vantor::CollectibleMoneyBig*>(Vantor::BuildCoin(*root, {0, 1, 4}, 25.0f, true));
    ASSERT_NE(coin, nullptr);
    MoneyEvents events;
    // Particles need some time to appear before they can be counted.
    game.Seconds(0.5);
    EXPECT_TRUE(coin->m_shinePS.Get()->isEmitting());
    EXPECT_GT(coin->m_shinePS.Get()->particleCount(), 0);
    DropBag({0.0f, 1.3f, 4.0f});
    game.Seconds(1.0);
    ASSERT_EQ(events.coins.size(), 1u);
    EXPECT_FLOAT_EQ(events.coins[0].value, 25.0f);
    // Collecting stops new sparkles; particles already in the air are not checked.
    EXPECT_FALSE(coin->m_shinePS.Get()->isEmitting());
}

// ---- money holes ----

TEST_F(BonusCourse, MoneyHolesPayEachBagOnceEvenThroughTwoHoles) {
    engine::GameObject* root = CourseRoot();
    // Two holes whose triggers overlap: a bag falls through both.
    Vantor::BuildMoneyHole(*root, {0.0f, 0.0f, 5.0f}, 50.0f);
    // The bag falls at x = 0.08, between the centres at 0 and 0.15, and so enters both triggers.
    Vantor::BuildMoneyHole(*root, {0.15f, 0.0f, 5.0f}, 75.0f);
    // Far enough to the side that neither falling bag reaches it; it is used only for the move
    // further down.
    CornholeMoney* apart = Vantor::BuildMoneyHole(*root, {2.0f, 0.0f, 5.0f}, 60.0f);
    MoneyEvents events;
    game.Frames(1);
    Cornbag* first = DropBag({0.08f, 0.6f, 5.0f});
    game.Seconds(1.5);
    ASSERT_EQ(events.holes.size(), 1u) << "paid by one of the two holes only";
    // The mark sits on the bag and not on the hole, which is why the same holes can pay the next
    // bag.
    EXPECT_TRUE(first->isTriggered);
    Cornbag* second = DropBag({0.08f, 0.6f, 5.0f});
    game.Seconds(1.5);
    ASSERT_EQ(events.holes.size(), 2u) << "another bag is paid again";
    EXPECT_TRUE(second->isTriggered);
    // Which of the overlapping holes pays is left open; either value is accepted.
    for (const MoneyEvents::Paid& paid : events.holes)
        EXPECT_TRUE(paid.value == 50.0f || paid.value == 75.0f) << "one of the two holes: " << paid.value;
    // The first bag, moved into a third hole, is not paid again.
    first->m_rb->Teleport({2.0f, 0.6f, 5.0f}, glm::quat(1, 0, 0, 0));
    game.Seconds(1.5);
    // Proves that the bag really came to lie inside the third trigger, so the missing payment is
    // not just a miss.
    EXPECT_TRUE(apart->m_collider.Get()->bounds().Contains(first->transform().position())) << "it lies in it";
    EXPECT_EQ(events.holes.size(), 2u);
    // The payout shows at the centre of the paying hole's trigger.
    const glm::vec3 centre = apart->m_collider.Get()->bounds().center();
    // The hole was built at height 0, so its trigger's centre lies 0.15 above that. The paid
    // position must match it and not the hole's origin.
    EXPECT_NEAR(centre.y, 0.15f, 1e-4f);
    EXPECT_NEAR(events.holes[0].where.y, 0.15f, 1e-4f);
    EXPECT_NEAR(events.holes[0].where.z, 5.0f, 1e-4f);
}

// The pulse is followed by the clock: still at 0.9 s, more than 5 % larger at 1.6 s, and back at
// its base size by 3.6 s. A landing in the middle of the growth sets this clock back to zero.
TEST_F(BonusCourse, AMoneyHolePulsesAgainFromTheStartOnEveryLanding) {
    engine::GameObject* root = CourseRoot();
    CornholeMoney* hole = Vantor::BuildMoneyHole(*root, {0.0f, 0.0f, 5.0f}, 50.0f);
    // A reference to the live transform, so each check below reads the size at that moment.
    engine::Transform& pulsing = hole->m_tfmToTween.Get()->transform();
    const glm::vec3 base = hole->m_baseTFMScale;
    EXPECT_EQ(pulsing.localScale(), base);
    game.Seconds(0.9);
    EXPECT_EQ(pulsing.localScale(), base) << "the first second is still";
    game.Seconds(0.7);
    EXPECT_GT(pulsing.localScale().x, base.x * 1.05f) << "growing";

    Cornbag* bag = Vantor::BagTemplates::InstantiatePlayerCornbag(nullptr);
    // The event is invoked by hand with a bag that was never thrown. No frame follows before the
    // next check, so the size must be put back within the call itself.
    Cornbag::OnCornbagLanded.Invoke(bag, true, 2.0f);
    EXPECT_EQ(pulsing.localScale(), base) << "a landing restarts the pulse";
    game.Seconds(0.9);
    EXPECT_EQ(pulsing.localScale(), base);
    game.Seconds(0.7);
    EXPECT_GT(pulsing.localScale().x, base.x * 1.05f);
    game.Seconds(2.0);
    EXPECT_EQ(pulsing.localScale(), base) << "a pulse ends at the base size";
}

// ---- the three-holes board ----

class ThreeHolesCourse : public BonusCourse, public ::testing::WithParamInterface<int> {};

// The variant's board replaces the standard one from creation on, and each of
// its holes pays its value to a bag dropped through it.
TEST_P(ThreeHolesCourse, ReplacesTheStandardBoardAndEachHolePays) {
    const int index = GetParam();
    MoneyBonusLevel* loaded = Load(Course(R"({"name": "Three", "levelType": "MoneyBonusLevel",
        "environment": "park", "board": "ThreeHoles"})"));
    // The board named in the course selects this kind of level. The cast also gives null if
    // loading failed, so the next check covers both.
    auto* level = dynamic_cast<Vantor::MoneyBonusLevel3Holes*>(loaded);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->boardHoles.size(), 3u);
    level->StartGame();
    game.Frames(2);
    const engine::GameObject& root = level->gameObject();
    EXPECT_EQ(CountTagged(root, "Board"), 1);
    EXPECT_EQ(CountTagged(root, Vantor::kScore3Tag), 0) << "no standard board's hole";
    engine::GameObject* top = level->m_currentBoard.Get()->FindChild("BoardTop");
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top->FindChild("TopTile2"), nullptr);

    MoneyEvents events;
    const CornholeMoney* hole = level->boardHoles[static_cast<std::size_t>(index)].Get();
    const glm::vec3 opening = hole->m_tfmToTween.Get()->transform().position();
    // Released 0.25 above the opening with no force, so it drops straight through the hole under
    // test.
    Cornbag* bag = DropBag(opening + glm::vec3(0.0f, 0.25f, 0.0f));
    game.Seconds(2.0);
    ASSERT_EQ(events.holes.size(), 1u);
    // Holes and values are matched by index, so the board's list of holes must keep the same order
    // as the table of values.
    EXPECT_FLOAT_EQ(events.holes[0].value, Vantor::MoneyBonusLevel3Holes::kHoleValues[index]);
    EXPECT_LT(bag->transform().position().y, opening.y - 0.05f) << "through the hole, under the top";
}

INSTANTIATE_TEST_SUITE_P(Holes, ThreeHolesCourse, ::testing::Values(0, 1, 2),
                         [](const auto& param) { return "Hole" + std::to_string(param.param); });

// ---- placements ----

TEST_F(BonusCourse, PlacementsOutsideTheLaneOrWorthNothingAreLoggedAndSkipped) {
    // Comparisons with NaN are false, so a range check that only asks "too small or too large"
    // would let it pass. The case demands that such a position is refused.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Six positions outside the lane and two values that are not above 0, each with the words its
    // warning must contain.
    const struct {
        const char* what;
        MoneyPlacement placement;
        const char* fragment;  // in the one warning
    } cases[] = {
        {"beside the play area",
         {MoneyPlacement::Kind::Coin, {130.0f, 0.5f, 5.0f}, 5.0f},
         "outside the lane"},
        {"behind the thrower", {MoneyPlacement::Kind::Hole, {0.0f, 0.0f, -0.5f}, 50.0f}, "outside the lane"},
        {"past the play area", {MoneyPlacement::Kind::Coin, {0.0f, 0.5f, 230.0f}, 5.0f}, "outside the lane"},
        {"under the ground", {MoneyPlacement::Kind::BigCoin, {0.0f, -0.2f, 5.0f}, 25.0f}, "outside the lane"},
        {"in the clouds", {MoneyPlacement::Kind::Coin, {0.0f, 40.0f, 5.0f}, 5.0f}, "outside the lane"},
        {"nowhere", {MoneyPlacement::Kind::Coin, {kNaN, 0.5f, 5.0f}, 5.0f}, "outside the lane"},
        {"worth nothing", {MoneyPlacement::Kind::Coin, {0.0f, 0.5f, 5.0f}, 0.0f}, "not above 0"},
        {"worth less", {MoneyPlacement::Kind::Hole, {0.0f, 0.0f, 10.0f}, -50.0f}, "not above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelTemplate course = CoinInFrontCourse();
        course.name = "Broken Course";
        // The bad placement goes between two good ones, at index 1 counting from 0, which is the
        // index the warning must name.
        course.money.push_back(c.placement);
        course.money.push_back({MoneyPlacement::Kind::Hole, {0.0f, 0.0f, 0.0f}, 50.0f});  // at the line: kept
        engine::GameObject* root = engine::GameObject::Create("Course");
        // Begun anew for each case and before the money is placed, so only this course's warnings
        // are counted.
        engine::LogCapture log;
        const Vantor::PlacedMoney placed = Vantor::PlaceCourseMoney(course, *root);
        // One coin and one hole show that the refused entry stopped neither the one before it nor
        // the one after it.
        EXPECT_EQ(placed.coins.size(), 1u);
        EXPECT_EQ(placed.holes.size(), 1u);
        const auto warnings = log.Texts(engine::LogLevel::Warning);
        // Must be a fatal check, because the lines below read the first warning.
        ASSERT_EQ(warnings.size(), 1u) << log.Diagnostics();
        EXPECT_NE(warnings[0].find("\"Broken Course\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("money[1]"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.fragment), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("skipped"), std::string::npos) << warnings[0];
        // Removes this course before the next case builds its own, so they do not pile up in the
        // scene.
        game.runtime().Destroy(root);
        game.Frames(1);
    }
}

TEST_F(BonusCourse, ACourseWithNoValidMoneyStillPlaysToItsEndAndPaysNothing) {
    LevelTemplate course = CoinInFrontCourse();
    course.name = "Empty Course";
    // One placement fails by its position, behind the throwing line, and the other by its value of
    // 0.
    course.money = {{MoneyPlacement::Kind::Coin, {0.0f, 0.5f, -3.0f}, 5.0f},
                    {MoneyPlacement::Kind::Hole, {0.0f, 0.0f, 9.0f}, 0.0f}};
    // Has to exist before loading, since the money is placed and its warnings are logged while the
    // level is created.
    engine::LogCapture log;
    MoneyBonusLevel* level = Load(course);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->money.count(), 0u);
    // Two warnings for the skipped placements and one for the course as a whole.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 3u) << log.Diagnostics();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "\"Empty Course\": no money on the course; it pays nothing"));

    Swiper(500.0f);
    MoneyEvents events;
    level->StartGame();
    // The bags are still thrown and must land, as the end of the stage is timed from the last
    // landing and not from any money.
    for (int i = 0; i < 60 * 60 && events.stagesFinished == 0; ++i) game.Frames(1);
    EXPECT_EQ(events.stagesFinished, 1) << "the stage ends";
    EXPECT_TRUE(events.coins.empty());
    EXPECT_TRUE(events.holes.empty());
    EXPECT_EQ(datas().levelProgression(), kCourseIndex + 1);
}

// ---- props ----

TEST_F(BonusCourse, TheSpectatorPropRemovesItselfAtCreation) {
    engine::GameObject* prop = engine::GameObject::Create("BeerGuy");
    prop->AddComponent<Vantor::BeerGuy>();
    // A handle instead of the plain pointer, which would dangle once the prop is destroyed; the
    // handle gives null and can still be asked.
    const engine::Ref<engine::GameObject> handle = prop;
    game.Frames(1);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
