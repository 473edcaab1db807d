#pragma once
// The player's progress record and its JSON form.
//
// Fields are declared in file order: ToJson writes the keys in this order, as
// one object without white space. Times are unsigned 32-bit whole seconds since
// 1970-01-01 00:00:00 UTC (0 = never). The lists are optional because a new
// record has none: GameDatas repairs them at load (missing mission lists grow
// to their goal arrays, missing or empty unlocked lists become [0]), and a
// missing list is left out of the JSON text.
//
// FromJson treats the text as hostile: it accepts any key order, skips unknown
// keys and keeps the defaults of missing ones, but any value of the wrong JSON
// type or outside its field's range (a fraction, a negative count, 2^32 in a
// 32-bit field, a null list...) rejects the whole text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

struct SavedDatasReadResult;

struct SavedDatas {
    // The file's name inside the persistent data folder.
    static constexpr const char* FILENAME = "product.sav";

    using BoolList = std::optional<std::vector<bool>>;
    using IndexList = std::optional<std::vector<std::int32_t>>;

    std::uint32_t lastApplicationLaunchTime = 0;
    std::uint32_t consecutiveDaysLaunches = 0;
    std::uint32_t lastApplicationQuitTime = 0;
    std::uint32_t firstApplicationLaunchTime = 0;
    std::uint32_t sessionCount = 0;
    std::uint32_t lifetimeCollect = 0;
    std::int32_t rateboxShown = 0;
    std::uint64_t softCurrency = 0;
    std::uint64_t hardCurrency = 0;
    std::string playerName = "PLAYER";
    std::uint64_t playRank = 1;
    std::uint64_t gameWonCount = 0;
    std::uint64_t gameLostCount = 0;
    std::uint64_t throwCount = 0;
    std::uint64_t cornholeCount = 0;
    std::uint64_t totalScore = 0;
    std::uint64_t tournamentDoneCount = 0;
    std::uint32_t lastDailyGiftDate = 0;
    std::uint32_t lastDailyVIPGiftDate = 0;
    std::uint32_t lastWeeklyVIPGiftDate = 0;
    std::int32_t weeklyVIPGiftProgression = 0;
    BoolList gameWonMissionClearArray;
    BoolList throwCountMissionClearArray;
    BoolList cornholeCountMissionClearArray;
    BoolList totalScoreMissionClearArray;
    BoolList tournamentDoneCountMissionClearArray;
    BoolList contentUnlockedCountMissionClearArray;
    std::int32_t selectedFederation = -1;
    IndexList federationDefeated;
    IndexList nationsDefeated;
    std::uint32_t tournamentUSACooldownRemainingTime = 0;
    std::uint32_t tournamentInternationalCooldownRemainingTime = 0;
    bool tournamentModeIsInternational = false;
    bool tournamentIsUnlocked = false;
    bool tournamentInternationalIsUnlocked = false;
    std::int32_t lastRndOpponentFederationIndex = -1;
    std::int32_t lastRndOpponentNationIndex = -1;
    std::int32_t selectedBag = 0;
    IndexList unlockedBags;
    std::int32_t selectedBoard = 0;
    IndexList unlockedBoards;
    std::int32_t selectedCharacter = 0;
    IndexList unlockedCharacters;
    std::int32_t selectedFx = 0;
    IndexList unlockedFxs;
    std::int32_t levelProgression = 0;
    std::int32_t postGameLevelDoneCount = 0;
    std::int32_t totalLevelDoneCount = 0;
    std::int32_t totalRewardWatchedCount = 0;
    bool haveCompleteTutorial = false;
    bool gotTwitterReward = false;
    bool gotInstagramReward = false;

    friend bool operator==(const SavedDatas&, const SavedDatas&) = default;

    // The record as compact JSON (UTF-8). Never fails: bytes of playerName that
    // are not valid UTF-8 are written as U+FFFD.
    [[nodiscard]] std::string ToJson() const;

    // Parses a record; FromJson(r.ToJson()) gives back r.
    [[nodiscard]] static SavedDatasReadResult FromJson(std::string_view json);
};

struct SavedDatasReadResult {
    bool ok = false;
    SavedDatas record;  // the parsed record when ok, else a new record
    std::string error;  // the cause when !ok
    explicit operator bool() const { return ok; }
};

}  // namespace Vantor
