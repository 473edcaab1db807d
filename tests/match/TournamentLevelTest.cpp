// The tournament match on the real game, headless: the opponent read from the
// saved record (and a saved index outside today's list), the stadium dressed
// in the opponent's colours, the board art applied once play has begun, the
// start event of each mode, the difficulty from the opponents already beaten,
// and what a win records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/Character.h"
#include "match/Environments.h"
#include "match/TournamentLevel.h"
#include "services/KVAnalytics.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

using Vantor::ApplicationManager;
using Vantor::FederationInfo;
using Vantor::LevelDifficulty;
using Vantor::TournamentLevel;

namespace {

// ---- the difficulty rule ----

struct DifficultyCase {
    // Handed to DifficultyFor as a plain count, so this rule is tested without booting the game or
    // touching a save.
    std::size_t beaten;
    LevelDifficulty expected;
};

class TournamentDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(TournamentDifficulty, GrowsWithTheOpponentsAlreadyBeaten) {
    EXPECT_EQ(TournamentLevel::DifficultyFor(GetParam().beaten), GetParam().expected);
}

// Each tier is pinned at its edges: 0 beaten is Hard, 1 and 5 are VeryHard, 6 and 10 are Pro, and
// 11 starts Champion. The 40 checks that a count well past the last edge stays Champion, so moving
// a threshold by one breaks at least one case.
INSTANTIATE_TEST_SUITE_P(
    Steps, TournamentDifficulty,
    ::testing::Values(DifficultyCase{0, LevelDifficulty::Hard}, DifficultyCase{1, LevelDifficulty::VeryHard},
                      DifficultyCase{5, LevelDifficulty::VeryHard}, DifficultyCase{6, LevelDifficulty::Pro},
                      DifficultyCase{10, LevelDifficulty::Pro}, DifficultyCase{11, LevelDifficulty::Champion},
                      DifficultyCase{40, LevelDifficulty::Champion}));

TEST(TournamentPodium, TakesTheOpponentsColourAtEachStepsGreyLevel) {
    // The three colour channels differ and alpha is 1, so a swapped channel or an alpha left out
    // of the scaling would show.
    const glm::vec4 red{0.8f, 0.1f, 0.2f, 1.0f};
    // White keeps the colour, a mid grey halves every channel (alpha included),
    // and a pure green step weighs 0.587.
    EXPECT_EQ(TournamentLevel::TintByGreyLevel({1.0f, 1.0f, 1.0f, 1.0f}, red), red);
    EXPECT_EQ(TournamentLevel::TintByGreyLevel({0.5f, 0.5f, 0.5f, 1.0f}, red), red * 0.5f);
    const glm::vec4 green = TournamentLevel::TintByGreyLevel({0.0f, 1.0f, 0.0f, 1.0f}, red);
    // Only the green weight is left here: the red channel becomes 0.8 * 0.587 = 0.4696. The alpha
    // becomes 0.587 although both inputs have alpha 1, because the grey level scales all four
    // channels.
    EXPECT_FLOAT_EQ(green.r, 0.8f * 0.587f);
    EXPECT_FLOAT_EQ(green.a, 0.587f);
}

// ---- the match in the game ----

class TournamentMatch : public ::testing::Test {
  public:
    // Declared before the game because the game is built from its path. Members are destroyed in
    // reverse order, so the folder also outlives the game that uses it.
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    // Stays null until SetUp has booted the game; Load depends on it.
    Vantor::GameManager* manager = nullptr;

    void SetUp() override {
        game.Boot();
        game.Frames(30);  // the menu's own level load has ended
        manager = Vantor::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    static Vantor::GameDatas& Datas() { return ApplicationManager::datas(); }
    // Returns the assets' own list by reference, not a copy, so tests can compare the address of
    // an entry with the one the level points to.
    static const std::vector<FederationInfo>& List(bool international) {
        return international ? ApplicationManager::assets().nationInfos
                             : ApplicationManager::assets().federationInfos;
    }
    // The tournament level loaded as the menu would, with `index` drawn for the mode.
    TournamentLevel* Load(bool international, std::int32_t index) {
        // The saved record must be complete before LoadLevel, since the level takes its opponent
        // from it while loading. Setting these values afterwards would not change the opponent of
        // the level returned here.
        Datas().tournamentIsUnlocked(true);
        Datas().tournamentModeIsInternational(international);
        // Only the chosen mode's index is written; the other mode's index keeps whatever the save
        // held.
        if (international)
            Datas().lastRndOpponentNationIndex(index);
        else
            Datas().lastRndOpponentFederationIndex(index);
        manager->LoadLevel(ApplicationManager::assets().tournamentLevel, international);
        // The level is asked for only after these frames have run, and callers assert that the
        // result is not null before using it.
        game.Frames(2);
        return manager->CurrentLevel<TournamentLevel>();
    }
    // Gives null when the board, its BoardTop child or the renderer is absent, so a test can fail
    // on an assertion instead of dereferencing null.
    static engine::MeshRenderer* BoardTop(const TournamentLevel& level) {
        engine::GameObject* board = level.Tormamentboard.Get();
        engine::GameObject* top = board != nullptr ? board->FindChild("BoardTop") : nullptr;
        return top != nullptr ? top->GetComponent<engine::MeshRenderer>() : nullptr;
    }
};

struct OpponentCase {
    // Becomes the suffix of the generated test name, so it must be unique within its suite and
    // hold only letters, digits and underscores.
    const char* name;
    bool international;
    std::int32_t index;
};

class TournamentOpponent : public TournamentMatch, public ::testing::WithParamInterface<OpponentCase> {};

TEST_P(TournamentOpponent, IsTheSavedOneInItsColours) {
    const OpponentCase& c = GetParam();
    TournamentLevel* level = Load(c.international, c.index);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_levelType, Vantor::LevelType::TournamentLevel);
    EXPECT_EQ(level->m_isInternational, c.international);
    EXPECT_EQ(level->opponentFederationNationIndex, c.index);
    EXPECT_EQ(level->OpponentIndex(), c.index);
    const FederationInfo& record = List(c.international)[static_cast<std::size_t>(c.index)];
    // Compares addresses: the level must point at the entry in the assets' list, not at an equal
    // copy.
    EXPECT_EQ(level->OpponentInfo(), &record);
    EXPECT_EQ(level->m_federationNationColor, record.color);

    // Both banners show the opponent's banner picture on their face.
    const engine::TextureId banner =
        TournamentLevel::federationPicture(record, TournamentLevel::FederationPicture::Banner).texture;
    // Zero means no texture. Without this check a missing picture would still pass, as the level's
    // texture and the expected one would both be 0.
    ASSERT_NE(banner, 0u);
    EXPECT_EQ(level->m_federationNationTexture, banner);
    for (const auto& renderer : {level->leftBanner, level->rightBanner}) {
        ASSERT_NE(renderer.Get(), nullptr);
        EXPECT_EQ(renderer->materials.at(TournamentLevel::kBannerFaceMaterial).mainTexture, banner);
    }
    // The podium's three steps: the opponent's colour at each step's own grey level.
    const Vantor::EnvironmentParts plain =
        Vantor::BuildEnvironment(ApplicationManager::assets().tournamentLevel);
    ASSERT_NE(level->m_stadiumPodium.Get(), nullptr);
    // The expected colours start from a freshly built environment, because the loaded podium is
    // already tinted and its own colours would get the tint a second time.
    for (std::size_t i = 0; i < TournamentLevel::kPodiumSteps; ++i)
        EXPECT_EQ(level->m_stadiumPodium->materials.at(i).color,
                  TournamentLevel::TintByGreyLevel(plain.stadiumPodium->materials.at(i).color, record.color));

    // Both celebrate with the trophy.
    ASSERT_NE(level->playerCharacter.Get(), nullptr);
    ASSERT_NE(level->opponentCharacter.Get(), nullptr);
    EXPECT_TRUE(level->playerCharacter->isInTournament);
    EXPECT_TRUE(level->opponentCharacter->isInTournament);
}

// Both indices are non-zero, so a level that always fell back to the first entry would fail.
INSTANTIATE_TEST_SUITE_P(Modes, TournamentOpponent,
                         ::testing::Values(OpponentCase{"National", false, 3},
                                           OpponentCase{"International", true, 7}),
                         [](const auto& param) { return std::string(param.param.name); });

struct BadIndexCase {
    const char* name;
    bool international;
    // INT32_MAX is a marker here, not the index that gets saved: the test body replaces it with
    // the length of the list.
    std::int32_t saved;
};

class TournamentBadSave : public TournamentMatch, public ::testing::WithParamInterface<BadIndexCase> {};

// A saved index outside today's list plays the first entry, whole and in its colours.
TEST_P(TournamentBadSave, PlaysTheFirstEntry) {
    const BadIndexCase& c = GetParam();
    // The length is known only once the game has booted. In a list of n entries the valid indices
    // run from 0 to n - 1, so n itself is the smallest index that is too large.
    const std::int32_t saved =
        c.saved == INT32_MAX ? static_cast<std::int32_t>(List(c.international).size()) : c.saved;
    TournamentLevel* level = Load(c.international, saved);
    ASSERT_NE(level, nullptr);
    // The level's own index is corrected too, not just the record it looks up, so code that
    // indexes with it later stays inside the list.
    EXPECT_EQ(level->opponentFederationNationIndex, 0);
    EXPECT_EQ(level->OpponentInfo(), &List(c.international).front());
    EXPECT_EQ(level->m_federationNationColor, List(c.international).front().color);
    // Play is started as well, to show that the replaced opponent also gets through the board art
    // step on the first frames.
    level->StartGame();
    game.Frames(2);
    EXPECT_TRUE(level->onlyonce);
}

// The case with 15 relies on the federation list holding at most 15 entries; if that list grows
// past this, 15 becomes a valid index and the case needs a larger one.
INSTANTIATE_TEST_SUITE_P(Saves, TournamentBadSave,
                         ::testing::Values(BadIndexCase{"Negative", false, -7},
                                           BadIndexCase{"JustPastTheEnd", false, INT32_MAX},
                                           BadIndexCase{"NationIndexInTheShorterFederationList", false, 15},
                                           BadIndexCase{"FarPastTheNations", true, 1000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TournamentMatch, WithoutPicturesTheStadiumShowsTheOpponentsColour) {
    // The picture function is static and shared by all levels, so it is held here while null
    // stands in its place, and handed back at the end of the test.
    auto painter = std::exchange(TournamentLevel::federationPicture, nullptr);
    TournamentLevel* level = Load(false, 2);
    ASSERT_NE(level, nullptr);
    // The expected colour is opaque: the record's own alpha is replaced by 1.
    const glm::vec4 colour{glm::vec3(List(false)[2].color), 1.0f};
    for (const auto& renderer : {level->leftBanner, level->rightBanner}) {
        const engine::Material& face = renderer->materials.at(TournamentLevel::kBannerFaceMaterial);
        EXPECT_EQ(face.mainTexture, 0u);
        EXPECT_EQ(face.color, colour);
    }
    level->StartGame();
    game.Frames(1);
    ASSERT_NE(BoardTop(*level), nullptr);
    EXPECT_EQ(BoardTop(*level)->materials.at(0).mainTexture, 0u);
    EXPECT_EQ(BoardTop(*level)->materials.at(0).color, colour);
    TournamentLevel::federationPicture = std::move(painter);
}

TEST_F(TournamentMatch, TheBoardArtComesOnTheFirstFrameOfPlay) {
    TournamentLevel* level = Load(true, 4);
    ASSERT_NE(level, nullptr);
    game.Frames(20);  // the menu waits: no board art yet
    // Twenty idle frames show that loading alone does not trigger the art; it takes StartGame
    // followed by a frame.
    EXPECT_FALSE(level->onlyonce);
    EXPECT_EQ(level->m_boardSprite, 0u);

    level->StartGame();
    ASSERT_NE(BoardTop(*level), nullptr);
    EXPECT_FALSE(level->onlyonce);  // not in the start itself
    EXPECT_EQ(BoardTop(*level)->materials.at(0).mainTexture, 0u);
    game.Frames(1);
    const engine::TextureId art =
        TournamentLevel::federationPicture(List(true)[4], TournamentLevel::FederationPicture::BoardArt)
            .texture;
    ASSERT_NE(art, 0u);
    EXPECT_TRUE(level->onlyonce);
    // The art has to arrive in three places: the level's sprite field, its board material, and the
    // renderer that actually draws the board top.
    EXPECT_EQ(level->m_boardSprite, art);
    EXPECT_EQ(level->boardMaterial.mainTexture, art);
    EXPECT_EQ(BoardTop(*level)->materials.at(0).mainTexture, art);
}

struct StartCase {
    const char* name;
    bool international;
    std::int32_t index;
    const char* event;
};

class TournamentStart : public TournamentMatch, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TournamentStart, SendsTheModesEventWithTheOpponent) {
    const StartCase& c = GetParam();
    TournamentLevel* level = Load(c.international, c.index);
    ASSERT_NE(level, nullptr);
    // Cleared after loading, so that only events sent by StartGame are examined.
    Kelvo::KVAnalytics::ClearRecorded();
    level->StartGame();
    std::vector<double> values;
    bool progression = false;
    for (const auto& e : Kelvo::KVAnalytics::Recorded()) {
        if (e.kind == "design" && e.name == c.event) values.push_back(e.value);
        if (e.kind == "progression") progression = true;
    }
    // Comparing the whole vector checks the count as well as the value: for index 5 it must be
    // exactly {5.0}, so a missing event or one sent twice, {5.0, 5.0}, fails.
    EXPECT_EQ(values, std::vector<double>{static_cast<double>(c.index)});
    EXPECT_FALSE(progression);  // a tournament is no step of the level progression
}

INSTANTIATE_TEST_SUITE_P(Modes, TournamentStart,
                         ::testing::Values(StartCase{"National", false, 5, "StartTournament-National"},
                                           StartCase{"International", true, 9,
                                                     "StartTournament-International"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct BeatenCase {
    const char* name;
    bool international;
    std::size_t beatenBefore;  // distinct opponents of the mode already beaten
    LevelDifficulty expected;
};

class TournamentBeaten : public TournamentMatch, public ::testing::WithParamInterface<BeatenCase> {};

// Only the mode played counts; the other mode's list is left alone.
TEST_P(TournamentBeaten, SetsTheDifficultyOfTheModePlayed) {
    const BeatenCase& c = GetParam();
    // The other mode gets twelve beaten opponents, enough for Champion on its own. Counting the
    // wrong list, or both, would therefore show: with 3 played, the right answer is VeryHard,
    // while 3 + 12 = 15 would give Champion.
    std::vector<std::int32_t> played(c.beatenBefore), other(12);
    // Numbered from 1, so opponent 0, the one loaded below, is not among those already beaten in
    // this mode.
    for (std::size_t i = 0; i < played.size(); ++i) played[i] = static_cast<std::int32_t>(i + 1);
    for (std::size_t i = 0; i < other.size(); ++i) other[i] = static_cast<std::int32_t>(i);
    Datas().nationsDefeated(c.international ? played : other);
    Datas().federationDefeated(c.international ? other : played);
    // Both lists are stored first because the difficulty is already settled when loading ends; the
    // test never starts the match.
    TournamentLevel* level = Load(c.international, 0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_levelDifficulty, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, TournamentBeaten,
                         ::testing::Values(BeatenCase{"NationalFirst", false, 0, LevelDifficulty::Hard},
                                           BeatenCase{"NationalThree", false, 3, LevelDifficulty::VeryHard},
                                           BeatenCase{"InternationalFirst", true, 0, LevelDifficulty::Hard},
                                           BeatenCase{"InternationalSeven", true, 7, LevelDifficulty::Pro}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TournamentMatch, BeatingTheSameOpponentTwiceRanksTwiceAndListsOnce) {
    // Starts with another opponent listed, so the test can tell appending from overwriting.
    Datas().federationDefeated({1});
    Datas().nationsDefeated({});
    TournamentLevel* level = Load(false, 6);
    ASSERT_NE(level, nullptr);
    const std::uint64_t rank = Datas().playerRank();
    const auto gain = static_cast<std::uint64_t>(ApplicationManager::config().game.tournamentRankGain);
    // With a gain of zero the rank check below would pass even if winning did nothing.
    ASSERT_GT(gain, 0u);
    // The win is reported directly, twice on the same level, without playing a match.
    level->OnLevelWon();
    level->OnLevelWon();
    EXPECT_EQ(Datas().playerRank(), rank + 2 * gain);
    // Opponent 6 is added once, after the existing 1, though the rank rose by two gains.
    EXPECT_EQ(Datas().federationDefeated(), (std::vector<std::int32_t>{1, 6}));
    // A national win must leave the international list untouched.
    EXPECT_TRUE(Datas().nationsDefeated().empty());
    // The winner holds up the trophy, the loser does not.
    EXPECT_TRUE(level->playerCharacter->m_trophy->activeSelf());
    EXPECT_FALSE(level->opponentCharacter->m_trophy->activeSelf());
}

}  // namespace
