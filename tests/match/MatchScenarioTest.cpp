// Whole classic matches on the real game, headless on a fixed seed, with the
// player's bags thrown by the scripted swiper through the input path: the
// turn order and the timeline from StartGame to the end of the match, the
// same final bag positions for the same seed and swipes, and the floor rule
// in a real level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayMatch.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match/EnemyCornbagScript.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::ClassicLevel;
using Vantor::Cornbag;
using Vantor::ScriptedSwiper;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlack = 1e-4;

// One booted game with a classic level loaded and a swiper on the scene.
class MatchScenario : public ::testing::Test {
  public:
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    Vantor::GameManager* manager = nullptr;
    ClassicLevel* level = nullptr;
    ScriptedSwiper* swiper = nullptr;

    void SetUp() override {
        game.Boot();
        game.Frames(30);  // the main menu's own level load has ended
        manager = Vantor::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Weighted opponent throws (no let-the-player-win rule).
        ApplicationManager::datas().totalLevelDoneCount(ApplicationManager::config().game.letWinCount);
        swiper = ScriptedSwiper::CreateMidSkill();
    }
    void Load() {
        manager->LoadLevel(0);
        game.Frames(2);
        level = dynamic_cast<ClassicLevel*>(manager->CurrentLevel());
        ASSERT_NE(level, nullptr);
        level->m_levelDifficulty = Vantor::LevelDifficulty::Hard;
    }
    // Runs frames until the match ends (true) or `seconds` of game time pass.
    bool PlayToEnd(double seconds = 200.0) {
        bool finished = false;
        auto token = Vantor::Level::OnMatchFinished.Subscribe([&] { finished = true; });
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !finished; ++i) game.Frames(1);
        return finished;
    }
    static double Now() { return engine::Time::timeAsDouble(); }
};

// ---- the timeline ----

struct Moment {
    double at;
    bool player;
    std::int32_t bag;
};

// What happened when, heard through the match's events.
struct Timeline {
    std::vector<Moment> handouts, throws, landings;  // landings: the first of each bag
    std::optional<double> finished;
    std::vector<engine::Subscription> tokens;

    explicit Timeline(ClassicLevel& level) {
        tokens.push_back(
            Vantor::Level::SetBagFocusAction.Subscribe([this](std::int32_t side, std::int32_t bag) {
                if (bag >= 0) handouts.push_back({engine::Time::timeAsDouble(), side == 0, bag});
            }));
        tokens.push_back(Cornbag::OnCornbagThrowed.Subscribe([this, &level] {
            const Cornbag* current = level.m_actualCornbag.Get();
            throws.push_back({engine::Time::timeAsDouble(), current && current->isPlayer(),
                              current ? current->idCornbag : -1});
        }));
        tokens.push_back(Cornbag::OnCornbagLanded.Subscribe([this](Cornbag* bag, bool player, float) {
            for (const Moment& m : landings)
                if (m.player == player && m.bag == bag->idCornbag) return;
            landings.push_back({engine::Time::timeAsDouble(), player, bag->idCornbag});
        }));
        tokens.push_back(Vantor::Level::OnMatchFinished.Subscribe(
            [this] { finished = finished.value_or(engine::Time::timeAsDouble()); }));
    }
    const Moment* Landing(bool player, std::int32_t bag) const {
        for (const Moment& m : landings)
            if (m.player == player && m.bag == bag) return &m;
        return nullptr;
    }
};

struct PaceCase {
    const char* name;
    bool threeBags;
    bool fastOpponent;
};

class MatchTimeline : public MatchScenario, public ::testing::WithParamInterface<PaceCase> {};

// Player and opponent alternate, the player first; each bag comes the landing
// pause after the previous one rested; the opponent throws within its delay;
// after the last opponent bag the match ends 5 s later plus the fade.
TEST_P(MatchTimeline, FollowsTheTurnsAndTheirDelaysToTheEnd) {
    auto& settings = ApplicationManager::config().game;
    settings.cohortThreeBags = GetParam().threeBags ? 1 : 0;
    settings.cohortOpponentSpeed = GetParam().fastOpponent ? 1 : 0;
    const int bags = GetParam().threeBags ? 3 : 4;
    const double pause = GetParam().fastOpponent ? 0.8 : 2.0;
    const glm::vec2 botDelay = settings.botThrowDelayRnd();
    Load();
    Timeline timeline(*level);
    const double start = Now();
    level->StartGame();
    ASSERT_TRUE(PlayToEnd());

    ASSERT_EQ(timeline.handouts.size(), static_cast<std::size_t>(2 * bags));
    ASSERT_EQ(timeline.throws.size(), static_cast<std::size_t>(2 * bags));
    for (int i = 0; i < 2 * bags; ++i) {
        SCOPED_TRACE(i);
        const Moment& handout = timeline.handouts[static_cast<std::size_t>(i)];
        const Moment& thrown = timeline.throws[static_cast<std::size_t>(i)];
        EXPECT_EQ(handout.player, i % 2 == 0);
        EXPECT_EQ(handout.bag, i / 2);
        // Each throw is the current bag's, after its hand-out.
        EXPECT_EQ(thrown.player, handout.player);
        EXPECT_EQ(thrown.bag, handout.bag);
        EXPECT_GE(thrown.at, handout.at - kSlack);
        // The hand-out waits for the previous bag's rest, then the pause.
        const double expected = i == 0 ? start + settings.timeBetweenThrow() + settings.fadeTransitionDuration
                                       : timeline.Landing((i - 1) % 2 == 0, (i - 1) / 2)->at + pause;
        EXPECT_GE(handout.at, expected - kSlack);
        EXPECT_LE(handout.at, expected + kFrame + kSlack);
        if (!handout.player) {
            EXPECT_GE(thrown.at - handout.at, botDelay.x - kSlack);
            EXPECT_LE(thrown.at - handout.at, botDelay.y + kFrame + kSlack);
        }
    }
    // The end: 5 s after the last bag of the opponent rested, then the fade to black.
    const Moment* last = timeline.Landing(false, bags - 1);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(timeline.finished.has_value());
    const double end = last->at + 5.0 + settings.fadeTransitionDuration;
    EXPECT_GE(*timeline.finished, end - kSlack);
    EXPECT_LE(*timeline.finished, end + 2.0 * kFrame + kSlack);
    EXPECT_EQ(level->m_actualCornbag.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paces, MatchTimeline,
                         ::testing::Values(PaceCase{"FourBags", false, false},
                                           PaceCase{"ThreeBags", true, false},
                                           PaceCase{"FastOpponent", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- determinism ----

// FNV-1a over the bits of every bag's final position, the player's then the opponent's.
std::uint64_t HashBagPositions(const ClassicLevel& level) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    auto add = [&mix](const Cornbag* bag) {
        const glm::vec3 p = bag ? bag->transform().position() : glm::vec3(-1.0f);
        mix(p.x);
        mix(p.y);
        mix(p.z);
    };
    for (const auto& bag : level.m_playerCornbagArray) add(bag.Get());
    for (const auto& bag : level.m_enemyCornbagArray) add(bag.Get());
    return hash;
}

// A whole match on a fresh game seeded with `seed`, swiped with `aim`; the hash of the final positions.
std::uint64_t PlayedMatchHash(std::uint64_t seed, float forward) {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    engine::Random::InitState(seed);
    game.Boot();
    game.Frames(30);
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    if (!manager) return 0;
    ScriptedSwiper* swiper = ScriptedSwiper::CreateMidSkill();
    swiper->aim.forward = forward;
    manager->LoadLevel(0);
    game.Frames(2);
    auto* level = dynamic_cast<ClassicLevel*>(manager->CurrentLevel());
    if (!level) return 0;
    bool finished = false;
    auto token = Vantor::Level::OnMatchFinished.Subscribe([&] { finished = true; });
    level->StartGame();
    for (int i = 0; i < 200 * 60 && !finished; ++i) game.Frames(1);
    return finished ? HashBagPositions(*level) : 0;
}

TEST(MatchDeterminism, TheSameSeedAndSwipesEndWithTheSameBagPositions) {
    const std::uint64_t first = PlayedMatchHash(7, ScriptedSwiper::kBestForward);
    ASSERT_NE(first, 0u) << "the match did not end";
    EXPECT_EQ(PlayedMatchHash(7, ScriptedSwiper::kBestForward), first);
    // Other swipes end elsewhere: the hash sees the positions.
    EXPECT_NE(PlayedMatchHash(7, ScriptedSwiper::kBestForward - 40.0f), first);
}

// ---- the floor ----

struct FloorCase {
    const char* name;
    float forward, sideways;
};

class FloorRule : public MatchScenario, public ::testing::WithParamInterface<FloorCase> {};

// A bag that leaves the play area scores 0, and the match goes on to the opponent.
TEST_P(FloorRule, ABagLeavingThePlayAreaScoresZero) {
    Load();
    swiper->spread = {};
    swiper->aim.forward = GetParam().forward;
    swiper->aim.sideways = GetParam().sideways;
    Timeline timeline(*level);
    level->StartGame();
    for (int i = 0; i < 20 * 60 && timeline.handouts.size() < 2; ++i) game.Frames(1);
    ASSERT_EQ(timeline.handouts.size(), 2u);
    EXPECT_FALSE(timeline.handouts[1].player);
    EXPECT_TRUE(level->matchScore.IsScored(0, 0));
    EXPECT_EQ(level->matchScore.Value(0, 0), 0);
    EXPECT_EQ(level->matchScore.Total(0), 0);
    const Cornbag* bag = level->m_playerCornbagArray.front().Get();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->score, 0);
}

INSTANTIATE_TEST_SUITE_P(Throws, FloorRule,
                         ::testing::Values(FloorCase{"PastTheBoard", 800.0f, 0.0f},
                                           FloorCase{"ShortOfTheBoard", 350.0f, 0.0f},
                                           FloorCase{"BesideTheBoard", ScriptedSwiper::kBestForward, 400.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
