// Bags on the real runtime, headless: landings, zones, knocks, the floor, the
// landing timeout, the first-contact effects, the seams to the camera and the
// effects.
#include <algorithm>

#include "core/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "support/BagLane.h"

using bagtest::BagEvents;
using engine::HapticPreset;
using Vantor::ApplicationManager;
using Vantor::Cornbag;

namespace {

int Count(const std::vector<HapticPreset>& played, HapticPreset preset) {
    return static_cast<int>(std::count(played.begin(), played.end(), preset));
}

using CornbagScene = bagtest::BagLane;

TEST_F(CornbagScene, ABagRestingOnTheBoardReportsOneOnce) {
    BagEvents events;
    Vantor::PlayerCornbagScript* bag = PlayerBag(2);
    const std::uint64_t cornholes = ApplicationManager::datas().cornholeCount();
    DropAt(*bag, OnBoard(0.0f, -0.2f, 0.05f), board->transform().rotation());
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 3.0));
    ASSERT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(events.scores[0].player, 0);
    EXPECT_EQ(events.scores[0].bag, 2);
    EXPECT_EQ(events.scores[0].value, 1);
    EXPECT_LT(glm::distance(events.scores[0].position, bag->transform().position()), 0.05f);
    EXPECT_EQ(events.landings[0].bag, bag);
    EXPECT_TRUE(events.landings[0].isPlayer);
    EXPECT_FLOAT_EQ(events.landings[0].delay, 2.0f);
    EXPECT_EQ(bag->score, 1);
    EXPECT_TRUE(bag->m_landed && bag->m_scored && bag->m_hasHitGround);

    Seconds(10.0);  // past the landing timeout: nothing more
    EXPECT_EQ(events.landings.size(), 1u);
    EXPECT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(ApplicationManager::datas().cornholeCount(), cornholes);
}

TEST_F(CornbagScene, TheFastOpponentPaceShortensTheLandingPause) {
    ApplicationManager::config().game.cohortOpponentSpeed = 1;
    BagEvents events;
    Cornbag* bag = OpponentBag(1);
    DropAt(*bag, OnBoard(0.1f, -0.3f, 0.05f), board->transform().rotation());
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 3.0));
    EXPECT_FALSE(events.landings[0].isPlayer);
    EXPECT_FLOAT_EQ(events.landings[0].delay, 0.8f);
    ASSERT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(events.scores[0].player, 1);
    EXPECT_EQ(events.scores[0].bag, 1);
}

struct HoleCase {
    const char* name;
    bool player;
};

class HoleDrop : public bagtest::BagLane, public ::testing::WithParamInterface<HoleCase> {};

// Either bag in the hole scores 3 and plays Success; only the player's counts a cornhole.
TEST_P(HoleDrop, ScoresThreeAndCountsOnlyThePlayersCornholes) {
    BagEvents events;
    const bool player = GetParam().player;
    Cornbag* bag = player ? static_cast<Cornbag*>(PlayerBag(0)) : OpponentBag(0);
    const std::uint64_t cornholes = ApplicationManager::datas().cornholeCount();
    ApplicationManager::datas().dirty(false);
    DropAt(*bag, HoleTop() + glm::vec3(0.0f, 0.3f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 4.0));
    Frames(2);
    EXPECT_EQ(events.values(), std::vector<std::int32_t>{3});
    EXPECT_EQ(bag->score, 3);
    EXPECT_EQ(Count(engine::Haptics::Played(), HapticPreset::Success), 1);
    EXPECT_EQ(Count(engine::Haptics::Played(), HapticPreset::HeavyImpact), player ? 1 : 0);
    EXPECT_EQ(ApplicationManager::datas().cornholeCount(), cornholes + (player ? 1 : 0));
    EXPECT_EQ(ApplicationManager::datas().dirty(), player);
    EXPECT_LT(bag->transform().position().y, 0.1f);  // under the board, on the lawn
}

INSTANTIATE_TEST_SUITE_P(Bags, HoleDrop,
                         ::testing::Values(HoleCase{"Player", true}, HoleCase{"Opponent", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CornbagScene, EnteringTheFloorReportsZeroBeforeTheBagStops) {
    BagEvents events;
    Cornbag* bag = OpponentBag(3);
    float speedAtLanding = -1.0f;
    auto token = Cornbag::OnCornbagLanded.Subscribe([&](Cornbag* landed, bool, float) {
        if (speedAtLanding < 0.0f) speedAtLanding = glm::length(landed->m_rb->velocity());
    });
    DropAt(*bag, {1.5f, 0.6f, 6.0f});
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 2.0));
    EXPECT_GT(speedAtLanding, 1.0f);  // still falling
    ASSERT_FALSE(events.scores.empty());
    EXPECT_EQ(events.scores[0].value, 0);
    EXPECT_EQ(events.scores[0].player, 1);
    EXPECT_EQ(events.scores[0].bag, 3);
    // At rest inside the floor volume it reports its first rest too, still 0.
    Seconds(3.0);
    EXPECT_EQ(events.landings.size(), 2u);
    EXPECT_EQ(events.values(), (std::vector<std::int32_t>{0, 0}));
}

TEST_F(CornbagScene, ABagThatIsNotThrownIgnoresEveryContact) {
    BagEvents events;
    Cornbag* bag = PlayerBag(0);
    bag->m_rb->Teleport(OnBoard(0.0f, 0.0f, 0.1f), board->transform().rotation());
    bag->m_rb->SetKinematic(false);  // falls onto the board without a throw
    Seconds(3.0);
    EXPECT_TRUE(events.landings.empty());
    EXPECT_TRUE(events.scores.empty());
    EXPECT_FALSE(bag->m_hasHitGround);
    EXPECT_TRUE(engine::Haptics::Played().empty());
}

// A bag resting in a zone is evaluated again only after another bag hits it:
// moved into the hole by hand it keeps its 1; hit there by a bag, it reports 3
// and counts the cornhole.
TEST_F(CornbagScene, OnlyAKnockByAnotherBagMakesARestingBagReEvaluate) {
    BagEvents events;
    Vantor::PlayerCornbagScript* first = PlayerBag(0);
    DropAt(*first, OnBoard(-0.1f, -0.3f, 0.05f), board->transform().rotation());
    ASSERT_TRUE(RunUntil([&] { return events.scores.size() == 1; }, 3.0));
    ASSERT_EQ(events.scores[0].value, 1);

    first->m_rb->Teleport(HoleTop() + glm::vec3(0.0f, 0.1f, 0.0f), glm::quat(1, 0, 0, 0));
    Seconds(2.0);
    EXPECT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(first->score, 1);
    EXPECT_TRUE(first->m_scored);

    const std::uint64_t cornholes = ApplicationManager::datas().cornholeCount();
    std::vector<Cornbag*> cameraStops;
    auto token = Cornbag::StopCameraAction.Subscribe([&](Cornbag* bag) { cameraStops.push_back(bag); });
    engine::Haptics::ClearPlayed();
    Cornbag* second = OpponentBag(0);
    DropAt(*second, first->transform().position() + glm::vec3(0.0f, 0.35f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return events.scores.size() >= 3; }, 4.0));
    Seconds(1.0);
    // The first bag reports its new zone once; the second bag scores 3 as well.
    int firstReports = 0, secondReports = 0;
    for (const BagEvents::Score& s : events.scores) (s.player == 0 ? firstReports : secondReports)++;
    EXPECT_EQ(firstReports, 2);
    EXPECT_EQ(secondReports, 1);
    EXPECT_EQ(first->score, 3);
    EXPECT_EQ(second->score, 3);
    EXPECT_EQ(ApplicationManager::datas().cornholeCount(), cornholes + 1);  // the player's bag only
    // The second bag's first contact was the first bag: no camera stop for it.
    EXPECT_TRUE(std::find(cameraStops.begin(), cameraStops.end(), second) == cameraStops.end());
    EXPECT_TRUE(second->m_hasHitGround);
}

TEST_F(CornbagScene, ABagHitAgainButStillInTheHoleReportsNothingNew) {
    BagEvents events;
    Cornbag* first = OpponentBag(0);
    DropAt(*first, HoleTop() + glm::vec3(0.0f, 0.3f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return events.scores.size() == 1; }, 4.0));
    Cornbag* second = OpponentBag(1);
    DropAt(*second, first->transform().position() + glm::vec3(0.0f, 0.35f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return events.scores.size() == 2; }, 4.0));
    Seconds(2.0);
    // The hit cleared the first bag's evaluation; it rests in the hole again and stays at 3.
    EXPECT_TRUE(first->m_scored);
    EXPECT_EQ(first->score, 3);
    ASSERT_EQ(events.scores.size(), 2u);
    EXPECT_EQ(events.scores[1].bag, 1);
}

// A bag that never reaches the floor nor rests inside a volume (here on a
// ledge away from the lane) reports its landing when the timeout runs out.
TEST_F(CornbagScene, AThrowThatNeverEndsReportsItsLandingAtTheTimeout) {
    Solid("Ledge", {1.0f, 0.2f, 1.0f}, {5.0f, 2.0f, 3.0f}, nullptr);
    BagEvents events;
    Cornbag* bag = OpponentBag(2);
    bag->m_landingTimeout = 6.0f;
    DropAt(*bag, {5.0f, 2.3f, 3.0f});
    Seconds(5.8);
    EXPECT_TRUE(bag->m_hasHitGround);
    EXPECT_TRUE(events.landings.empty());
    Seconds(0.4);
    ASSERT_EQ(events.landings.size(), 1u);
    EXPECT_EQ(events.landings[0].bag, bag);
    EXPECT_EQ(events.values(), std::vector<std::int32_t>{0});
    EXPECT_TRUE(bag->m_landed);
    Seconds(10.0);
    EXPECT_EQ(events.landings.size(), 1u);
}

TEST_F(CornbagScene, FirstContactPlaysTheHitOnceAndAsksForTheCameraStopAndTheEffect) {
    std::vector<Cornbag*> stops;
    std::vector<glm::vec3> effects;
    Vantor::UnlockableContentScriptable fx;
    fx.name = "Dust";
    fx.contentType = Vantor::UnlockableContentType::FX;
    auto stopToken = Cornbag::StopCameraAction.Subscribe([&](Cornbag* bag) { stops.push_back(bag); });
    auto fxToken = Cornbag::PlayBagFxAction.Subscribe(
        [&](const Vantor::UnlockableContentScriptable* item, glm::vec3 at) {
            EXPECT_EQ(item, &fx);
            effects.push_back(at);
        });
    Vantor::PlayerCornbagScript* bag = PlayerBag(0);
    bag->landingFx = &fx;
    DropAt(*bag, OnBoard(0.0f, -0.2f, 0.05f), board->transform().rotation());
    ASSERT_NE(Sounds::instance, nullptr);
    EXPECT_TRUE(Sounds::instance->audioSource->isPlaying());  // the slide
    Seconds(3.0);
    EXPECT_EQ(stops, std::vector<Cornbag*>{bag});
    // The impact's effect and the zone's effect, each 0.2 m over the bag.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NEAR(effects[1].y - bag->transform().position().y, 0.2f, 0.01f);
    EXPECT_EQ(Count(engine::Haptics::Played(), HapticPreset::HeavyImpact), 1);
}

TEST_F(CornbagScene, WithTheSoundOffNoBagSoundStarts) {
    ApplicationManager::datas().isSoundActive(false);
    Cornbag* bag = OpponentBag(0);
    DropAt(*bag, OnBoard(0.0f, -0.2f, 0.05f), board->transform().rotation());
    ASSERT_NE(Sounds::instance, nullptr);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_FALSE(Sounds::instance->audioSource->isPlaying()) << "frame " << i;
    }
    EXPECT_TRUE(bag->m_hasHitGround);
}

TEST_F(CornbagScene, TheThrowReleasesTheHeldBagAndAsksTheCameraToFollow) {
    int cameraThrows = 0;
    auto token = Cornbag::ThrowCameraAction.Subscribe([&] { ++cameraThrows; });
    BagEvents events;
    Cornbag* bag = OpponentBag(0);
    Seconds(1.0);
    EXPECT_LT(glm::distance(bag->transform().position(), kSpawn), 1e-4f) << "held in the hand";
    bag->ThrowWithInput({0.0f, 500.0f / 2688.0f}, 0.0f);
    EXPECT_EQ(cameraThrows, 1);
    EXPECT_EQ(events.throws, 1);
    EXPECT_TRUE(bag->m_throwed);
    Frames(1);
    // One step of the force: velocity change = force × step ÷ mass.
    const glm::vec3 force = Cornbag::ThrowForce({0.0f, 500.0f / 2688.0f}, 0.0f, 0, bag->forceFactors());
    const float expected = force.z / 60.0f / 0.43f;
    EXPECT_NEAR(bag->m_rb->velocity().z, expected, expected * 0.06f);  // less one step of drag
    EXPECT_FALSE(bag->m_rb->isKinematic());
}

TEST_F(CornbagScene, ADisabledBagStillLandsAndScores) {
    BagEvents events;
    Cornbag* bag = OpponentBag(0);
    DropAt(*bag, OnBoard(0.0f, -0.2f, 0.05f), board->transform().rotation());
    bag->SetEnabled(false);  // what a thrower does once it has thrown
    ASSERT_TRUE(RunUntil([&] { return !events.landings.empty(); }, 3.0));
    EXPECT_EQ(events.values(), std::vector<std::int32_t>{1});
}

TEST_F(CornbagScene, ADestroyedBagGetsNoMoreNoticesAndItsTimeoutEnds) {
    BagEvents events;
    Cornbag* bag = OpponentBag(0);
    bag->m_landingTimeout = 1.0f;
    DropAt(*bag, {5.0f, 3.0f, 3.0f});
    engine::Runtime::Current().Destroy(&bag->gameObject());
    Seconds(3.0);
    EXPECT_TRUE(events.landings.empty());
    EXPECT_TRUE(events.scores.empty());
}

}  // namespace
