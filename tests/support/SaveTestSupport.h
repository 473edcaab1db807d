/*
 * Gives the save tests a fully filled record to send through storage and compare, and raw file
 * access to plant or inspect what is on disk. PrintTo sits in the record's own namespace because
 * GoogleTest finds it there by argument-dependent lookup.
 */
#pragma once
// Shared fixtures of the saved-data tests: a record whose every field holds a
// value of its own (so a field written under another field's key shows up),
// the shared scratch folder, and whole-file readers and writers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "data/SavedDatas.h"
#include "support/TestFolders.h"

namespace Vantor {
// Failures show the record as its JSON text instead of raw bytes.
inline void PrintTo(const SavedDatas& record, std::ostream* out) {
    *out << record.ToJson();
}
}  // namespace Vantor

namespace Vantor::Testing {

// The counters and times run from 101 to 125, each number used once, so a wrong value points to
// the field it came from; a new counter can take 126. The mission arrays differ in length or
// pattern for the same reason.
inline SavedDatas DistinctRecord() {
    SavedDatas r;
    r.lastApplicationLaunchTime = 101;
    r.consecutiveDaysLaunches = 102;
    r.lastApplicationQuitTime = 103;
    r.firstApplicationLaunchTime = 104;
    r.sessionCount = 105;
    r.lifetimeCollect = 106;
    r.rateboxShown = -107;
    r.softCurrency = 108;
    r.hardCurrency = 109;
    r.playerName = "Ann";
    r.playRank = 110;
    r.gameWonCount = 111;
    r.gameLostCount = 112;
    r.throwCount = 113;
    r.cornholeCount = 114;
    r.totalScore = 115;
    r.tournamentDoneCount = 116;
    r.lastDailyGiftDate = 117;
    r.lastDailyVIPGiftDate = 118;
    r.lastWeeklyVIPGiftDate = 119;
    r.weeklyVIPGiftProgression = 1;
    r.gameWonMissionClearArray = {{true}};
    r.throwCountMissionClearArray = {{true, false}};
    r.cornholeCountMissionClearArray = {{false, true, false}};
    // Present but empty, which a round trip has to keep apart from a field that was never set.
    r.totalScoreMissionClearArray.emplace();
    r.tournamentDoneCountMissionClearArray = {{false}};
    r.contentUnlockedCountMissionClearArray = {{true, true}};
    r.selectedFederation = 2;
    r.federationDefeated = {{1, 2}};
    r.nationsDefeated = {{0}};
    r.tournamentUSACooldownRemainingTime = 120;
    r.tournamentInternationalCooldownRemainingTime = 121;
    r.tournamentModeIsInternational = true;
    r.tournamentIsUnlocked = false;
    r.tournamentInternationalIsUnlocked = true;
    r.lastRndOpponentFederationIndex = 1;
    r.lastRndOpponentNationIndex = 0;
    r.selectedBag = 2;
    // Here and for the boards, characters and effects below, the selected index is also in the
    // unlocked list.
    r.unlockedBags = {{0, 2}};
    r.selectedBoard = 1;
    r.unlockedBoards = {{0, 1}};
    r.selectedCharacter = 3;
    // Out of ascending order, so a list that came back sorted would show.
    r.unlockedCharacters = {{0, 3, 1}};
    r.selectedFx = 0;
    r.unlockedFxs = {{0}};
    r.levelProgression = 122;
    r.postGameLevelDoneCount = 123;
    r.totalLevelDoneCount = 124;
    r.totalRewardWatchedCount = 125;
    r.haveCompleteTutorial = true;
    r.gotTwitterReward = false;
    r.gotInstagramReward = true;
    return r;
}

using testsupport::ScratchFolder;

// Replaces any earlier content, and binary mode keeps line ends as given. The parent folder must
// exist, as a failed open is not reported.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace Vantor::Testing
