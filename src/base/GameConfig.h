#pragma once
// The authored tuning values of the game, loaded from content/game_config.json
// at start, and overwritten once per run by the remote values (cohort switches).
// Owned by the ApplicationManager and reached through ApplicationManager::config().
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "base/RemoteValueSource.h"
#include "engine/core/Event.h"

namespace Vantor {

class GameConfig {
  public:
    struct ApplicationConfig {
        std::string version = "1.0";
        std::int32_t targetFrameRate = 60;
        std::int32_t splashScreenDuration = 0;
        bool enableRemoteSettings = false;
        bool enableAds = false;
        std::int32_t dailyReward = 0;  // remote "DailyReward"
    };

    // Weights of the opponent's throw types (Bad, Good, VeryGood, Perfect).
    struct DifficultyDatas {
        std::vector<std::int32_t> throwChance;
    };

    struct GameSettings {
        glm::vec2 searchDelayRnd{0.0f, 0.0f};  // seconds, x = min, y = max
        float fadeTransitionDuration = 0.5f;
        float timeToTutorial = 2.0f;
        float loseItBtnDelay = 3.0f;
        std::vector<float> nationsZoomLvls;
        std::vector<glm::vec2> nationsZoomOffsets;
        std::vector<DifficultyDatas> DifficultyDatasArray;  // one per LevelDifficulty, in order
        std::int32_t letWinCount = 3;
        std::int32_t softCurrencyGain = 0;
        std::int32_t softCurrencyGainOnTournament = 0;
        std::int32_t softCurrencyGainOnLose = 0;
        std::int32_t classicRankGain = 1;
        std::int32_t tournamentRankGain = 3;
        float baseWorldRankIncrementValue = 0.16f;
        std::vector<std::int32_t> gameWonMissionGoalArray;
        std::vector<std::int32_t> throwCountMissionGoalArray;
        std::vector<std::int32_t> cornholeCountMissionGoalArray;
        std::vector<std::int32_t> totalScoreMissionGoalArray;
        std::vector<std::int32_t> tournamentDoneCountMissionGoalArray;
        std::vector<std::int32_t> contentUnlockedCountMissionGoalArray;
        std::int32_t rankToUnlockTournament = 8;
        std::int32_t rankToUnlockInternationalTournament = 20;
        std::uint32_t tournamentCoolDown = 28800;  // seconds
        std::int32_t firstBuyPrice = 100;
        std::int32_t classicBuyPrice = 500;
        std::uint64_t vipDailyMoneyBonus = 200;
        std::int32_t cohortGameplayType = 0;       // remote "GameplayType"
        std::int32_t cohortThreeBags = 0;          // remote "ThreeBags"
        std::int32_t cohortControlType = 0;        // remote "ControlType2"
        std::int32_t cohortBoardSize = 0;          // remote "BoardSize"
        std::int32_t cohortOpponentSpeed = 0;      // remote "OpponentSpeed"
        std::int32_t cohortHighestDifficulty = 0;  // remote "HighestDifficulty"
        std::int32_t cohortSocialButtons = 0;      // remote "SocialButtons"
        bool showCrossPromo = false;               // remote "CrossPromo" == 1
        std::string CrossPromo;                    // remote "CrossPromo" as decimal text
        bool isGamePlayState = false;              // run-time flag: a match is being played
        std::int32_t lowerRankTournament = 0;      // remote "lowerRankTournament"
        std::int32_t appReview = 0;                // remote "AppReview"
        // Distance-scored levels: a resting bag closer to the hole's centre than
        // scoreDistanceArray[i] metres (the first such i) scores scoreArray[i];
        // farther than every distance, 0. The two go index for index (see
        // RepairScoreDistances). A score of 10 or more counts as a hole.
        std::vector<float> scoreDistanceArray{0.08f, 0.2f, 0.35f, 0.55f, 1.1f};
        std::vector<std::int32_t> scoreArray{10, 5, 3, 2, 1};
        // The longest player name, in user-perceived characters (see
        // base/PlayerName.h); at least 1 (a smaller value in the file is
        // logged and replaced by the default).
        std::int32_t playerNameMaxLength = 12;

        // Bags per player and match: 3 when cohortThreeBags != 0, else 4.
        std::int32_t throwCount() const { return cohortThreeBags != 0 ? 3 : 4; }
        // Seconds between turns: 0.2 with the fast opponent pace, else 0.5.
        float timeBetweenThrow() const { return cohortOpponentSpeed != 0 ? 0.2f : 0.5f; }
        // Opponent throw delay range in seconds (x = min, y = max).
        glm::vec2 botThrowDelayRnd() const {
            return cohortOpponentSpeed != 0 ? glm::vec2{0.25f, 0.7f} : glm::vec2{1.0f, 1.5f};
        }
    };

    ApplicationConfig application;
    GameSettings game;
    bool isInitialized = false;
    engine::Event<> onInitialized;  // raised once after the remote values are applied; emptied then

    // Reads the authored values from a JSON file; absent fields keep their
    // defaults. A missing or malformed file, or a field of the wrong type, is
    // logged as an error and leaves the defaults in place (never throws).
    // DifficultyDatasArray always ends with one usable row per difficulty (8),
    // missing or broken rows taking the defaults, and the two distance-score
    // arrays of one length. Returns false when the file
    // could not be used at all.
    bool LoadFromFile(const std::filesystem::path& path);
    // Leaves DifficultyDatasArray with one usable row per difficulty (8): a
    // missing or broken row takes a copy of the last usable row before it (or
    // 25/25/25/25), extra rows are dropped. Returns one line per repair (empty
    // when the rows held); the caller logs them.
    std::vector<std::string> RepairDifficulties();
    // Leaves scoreDistanceArray and scoreArray of the same length: the longer
    // one is cut to the length of the shorter. Returns one line per repair
    // (empty when they matched); the caller logs them.
    std::vector<std::string> RepairScoreDistances();

    // Registers for the remote values' initialised notice of `remote`; the
    // values are applied when it arrives. Called once by the ApplicationManager
    // with the publisher layer's source, which must outlive this configuration.
    void Inititialize(const RemoteValueSource& remote);
    // Applies the remote values; only the first call of a run has an effect
    // (none before Inititialize).
    void OnRemoteSettingsUpdate();

  private:
    const RemoteValueSource* m_remote = nullptr;
    engine::Subscription m_remoteInitialized;
    engine::Subscription m_engineRemoteSettings;
};

}  // namespace Vantor
