#pragma once
// The holder of the player's saved data: the progress record (SavedDatas, one
// file in the persistent data folder) and the sound and vibration preferences
// (PlayerPrefDatas, in the preferences store).
//
// Lifecycle: the application manager builds one GameDatas, calls LoadDatas()
// once at start, LoadSettings() once the mixer exists, and SaveDatas() at its
// save points. Every setter below marks the data dirty; SaveDatas() writes only
// when dirty, and never before the first LoadDatas() has completed.
//
// Properties are getter/setter pairs named after the field: `x()` reads,
// `x(value)` stores and sets dirty. List getters hand out the live list; a
// caller that changes a list in place must set dirty itself.
//
// Failure policy: the saved file is hostile input. A file whose bytes were
// read and found unusable (bad bytes, bad JSON, bad values) is moved aside to
// the first free name of "product.sav.bad", ".bad.1", ".bad.2" (nothing is
// ever replaced or removed), logged as a warning, and the player starts a new
// record. A file that cannot be read at all (permission, name too long, I/O
// error, a directory in its place), or a damaged one that cannot be moved
// aside, is left as it is and never written over: the run goes on from a new
// record without saving it (logged as an error; saveRefusal() says why, and
// the data stays dirty, so the end of the run reports unsaved progress).
// A write that fails is logged as an error and keeps the data dirty so the next
// save point retries. Writes are atomic: a crash never leaves a damaged file.
//
// Main thread only. `config`, `assets` and `prefs` must outlive this object.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "base/UtcClock.h"
#include "data/SavedDatas.h"
#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"

namespace Vantor {

class GameDatas {
  public:
    using SavedDatas = Vantor::SavedDatas;

    // Sound and vibration preferences, kept in the preferences store.
    struct PlayerPrefDatas {
        bool soundActive = true;
        bool vibrationActive = true;
        float sfxVolume = 1.0f;              // 0 … 1
        float musicVolume = 1.0f;            // 0 … 1
        bool enableOENotifications = false;  // read only; never written back
        bool firstTimeOEPopup = true;

        friend bool operator==(const PlayerPrefDatas&, const PlayerPrefDatas&) = default;
    };

    // Preference store keys. Booleans are stored as integers (non-zero = true).
    struct PlayerPrefKey {
        static constexpr std::string_view SoundActive = "muM46mbgv4674mblh353";
        static constexpr std::string_view VibrationActive = "kb457hfj343jbj3535l2";
        static constexpr std::string_view SfxVolume = "35ljnmh3546754jkbj078jh";
        static constexpr std::string_view MusicVolume = "387649jvukg3563jv2gvhjkh";
        static constexpr std::string_view EnableOENotifications = "mihsd5fg74df2gh1df5g7h";
        static constexpr std::string_view FirstTimeOEPopup = "sfg57d3g496z8edf32g1sdhs";
        static constexpr std::string_view Language = "lhzgr8762lkhgL254386hkkdf";  // reserved, unused
    };

    // Raised at the end of every LoadDatas(), once both records are in place.
    static engine::Event<> onLoadComplete;

    // `dataFolder` is the persistent data folder; the record lives in
    // dataFolder / SavedDatas::FILENAME.
    GameDatas(const GameConfig& config, GameAssets& assets, engine::Preferences& prefs,
              std::filesystem::path dataFolder);
    GameDatas(const GameDatas&) = delete;
    GameDatas& operator=(const GameDatas&) = delete;

    // Reads the preferences and the saved file (see the failure policy above),
    // repairs the record against today's configuration and catalogues, and
    // raises onLoadComplete. Repairs that change the record set dirty.
    //
    // Repairs (each logged as a warning): missing mission lists become empty,
    // then grow with false to their goal array's length (longer lists keep their
    // extra entries); missing beaten-opponent lists become empty and lose
    // out-of-range and repeated entries; a federation or opponent index outside
    // its list becomes -1; the weekly gift progression is clamped to [0, weekly
    // list length]. An empty catalogue or list means its content did not load:
    // the range repairs that depend on it are skipped.
    //
    // The unlocked lists are the player's property and survive a catalogue that
    // failed to load or was shortened: an index today's catalogue does not hold
    // is kept (and written back unchanged), only negative and repeated entries
    // go, and item 0 is added in front when missing. An equipped index must be
    // in its unlocked list (else it becomes 0); one the catalogue does not hold
    // today stays saved, the game shows the kind's first item meanwhile
    // (GameManager::GetCurrentUnlockableContent), and it comes back with the
    // content.
    //
    // Level counters: a negative totalLevelDoneCount, levelProgression,
    // postGameLevelDoneCount or totalRewardWatchedCount becomes 0, and a
    // levelProgression past totalLevelDoneCount (every step of it is a won
    // level) is cut to it. A player name longer than game.playerNameMaxLength
    // characters is cut by the name rule (base/PlayerName.h).
    void LoadDatas();

    // When dirty: writes the record (only after a completed load) and the
    // preferences, then clears dirty unless a write failed.
    void SaveDatas();

    // Applies the stored sound switch and volumes to the mixer, then clears dirty.
    void LoadSettings();

    bool dirty() const { return m_dirty; }
    void dirty(bool value) { m_dirty = value; }

    std::filesystem::path savePath() const { return m_dataFolder / SavedDatas::FILENAME; }
    std::filesystem::path damagedSavePath() const;
    // Why the record is not written this run (empty when it is; see the failure policy).
    const std::string& saveRefusal() const { return m_saveRefusal; }
    const SavedDatas& savedDatas() const { return m_savedDatas; }
    const PlayerPrefDatas& playerPrefDatas() const { return m_playerPrefDatas; }

    // ---- Saved fields ----
    std::uint32_t lastApplicationLaunchTime() const { return m_savedDatas.lastApplicationLaunchTime; }
    void lastApplicationLaunchTime(std::uint32_t v) { Set(m_savedDatas.lastApplicationLaunchTime, v); }
    std::uint32_t consecutiveDaysLaunches() const { return m_savedDatas.consecutiveDaysLaunches; }
    void consecutiveDaysLaunches(std::uint32_t v) { Set(m_savedDatas.consecutiveDaysLaunches, v); }
    std::uint32_t lastApplicationQuitTime() const { return m_savedDatas.lastApplicationQuitTime; }
    void lastApplicationQuitTime(std::uint32_t v) { Set(m_savedDatas.lastApplicationQuitTime, v); }
    std::uint32_t firstApplicationLaunchTime() const { return m_savedDatas.firstApplicationLaunchTime; }
    void firstApplicationLaunchTime(std::uint32_t v) { Set(m_savedDatas.firstApplicationLaunchTime, v); }
    std::uint32_t sessionCount() const { return m_savedDatas.sessionCount; }
    void sessionCount(std::uint32_t v) { Set(m_savedDatas.sessionCount, v); }
    std::uint32_t lifetimeCollect() const { return m_savedDatas.lifetimeCollect; }
    void lifetimeCollect(std::uint32_t v) { Set(m_savedDatas.lifetimeCollect, v); }
    std::int32_t rateboxShown() const { return m_savedDatas.rateboxShown; }
    void rateboxShown(std::int32_t v) { Set(m_savedDatas.rateboxShown, v); }
    std::uint64_t softCurrency() const { return m_savedDatas.softCurrency; }
    void softCurrency(std::uint64_t v) { Set(m_savedDatas.softCurrency, v); }
    std::uint64_t hardCurrency() const { return m_savedDatas.hardCurrency; }
    void hardCurrency(std::uint64_t v) { Set(m_savedDatas.hardCurrency, v); }
    const std::string& playerName() const { return m_savedDatas.playerName; }
    void playerName(std::string v) { Set(m_savedDatas.playerName, std::move(v)); }
    std::uint64_t playerRank() const { return m_savedDatas.playRank; }
    void playerRank(std::uint64_t v) { Set(m_savedDatas.playRank, v); }
    std::uint64_t gameWonCount() const { return m_savedDatas.gameWonCount; }
    void gameWonCount(std::uint64_t v) { Set(m_savedDatas.gameWonCount, v); }
    std::uint64_t gameLostCount() const { return m_savedDatas.gameLostCount; }
    void gameLostCount(std::uint64_t v) { Set(m_savedDatas.gameLostCount, v); }
    std::uint64_t throwCount() const { return m_savedDatas.throwCount; }
    void throwCount(std::uint64_t v) { Set(m_savedDatas.throwCount, v); }
    std::uint64_t cornholeCount() const { return m_savedDatas.cornholeCount; }
    void cornholeCount(std::uint64_t v) { Set(m_savedDatas.cornholeCount, v); }
    std::uint64_t totalScore() const { return m_savedDatas.totalScore; }
    void totalScore(std::uint64_t v) { Set(m_savedDatas.totalScore, v); }
    std::uint64_t tournamentDoneCount() const { return m_savedDatas.tournamentDoneCount; }
    void tournamentDoneCount(std::uint64_t v) { Set(m_savedDatas.tournamentDoneCount, v); }
    std::int32_t weeklyVipGiftProgression() const { return m_savedDatas.weeklyVIPGiftProgression; }
    void weeklyVipGiftProgression(std::int32_t v) { Set(m_savedDatas.weeklyVIPGiftProgression, v); }

    // The six mission kinds, in the order the statistics page lists them.
    enum class MissionKind : std::int32_t {
        ThrowCount,
        CornholeCount,
        TotalScore,
        GameWon,
        TournamentDoneCount,
        ContentUnlockedCount
    };
    // Marks mission `index` of a kind cleared and sets dirty, so the next save
    // point writes it. A list too short for the index grows with "not cleared";
    // a negative index or an unknown kind is logged and changes nothing.
    void ClearMission(MissionKind kind, std::int32_t index);
    // The saved clear list of a kind (empty when missing or for an unknown kind).
    const std::vector<bool>& MissionClearList(MissionKind kind) const;

    // Mission lists: one flag per goal of the matching goal array (cleared).
    std::vector<bool>& gameWonMissionClearArray() { return Live(m_savedDatas.gameWonMissionClearArray); }
    void gameWonMissionClearArray(std::vector<bool> v) {
        Set(m_savedDatas.gameWonMissionClearArray, std::move(v));
    }
    std::vector<bool>& throwCountMissionClearArray() {
        return Live(m_savedDatas.throwCountMissionClearArray);
    }
    void throwCountMissionClearArray(std::vector<bool> v) {
        Set(m_savedDatas.throwCountMissionClearArray, std::move(v));
    }
    std::vector<bool>& cornholeCountMissionClearArray() {
        return Live(m_savedDatas.cornholeCountMissionClearArray);
    }
    void cornholeCountMissionClearArray(std::vector<bool> v) {
        Set(m_savedDatas.cornholeCountMissionClearArray, std::move(v));
    }
    std::vector<bool>& totalScoreMissionClearArray() {
        return Live(m_savedDatas.totalScoreMissionClearArray);
    }
    void totalScoreMissionClearArray(std::vector<bool> v) {
        Set(m_savedDatas.totalScoreMissionClearArray, std::move(v));
    }
    std::vector<bool>& tournamentDoneCountMissionClearArray() {
        return Live(m_savedDatas.tournamentDoneCountMissionClearArray);
    }
    void tournamentDoneCountMissionClearArray(std::vector<bool> v) {
        Set(m_savedDatas.tournamentDoneCountMissionClearArray, std::move(v));
    }
    std::vector<bool>& contentUnlockedCountMissionClearArray() {
        return Live(m_savedDatas.contentUnlockedCountMissionClearArray);
    }
    void contentUnlockedCountMissionClearArray(std::vector<bool> v) {
        Set(m_savedDatas.contentUnlockedCountMissionClearArray, std::move(v));
    }

    // Index into assets.federationInfos; -1 = not chosen yet.
    std::int32_t selectedFederationIndex() const { return m_savedDatas.selectedFederation; }
    void selectedFederationIndex(std::int32_t v) { Set(m_savedDatas.selectedFederation, v); }
    std::vector<std::int32_t>& federationDefeated() { return Live(m_savedDatas.federationDefeated); }
    void federationDefeated(std::vector<std::int32_t> v) {
        Set(m_savedDatas.federationDefeated, std::move(v));
    }
    std::vector<std::int32_t>& nationsDefeated() { return Live(m_savedDatas.nationsDefeated); }
    void nationsDefeated(std::vector<std::int32_t> v) { Set(m_savedDatas.nationsDefeated, std::move(v)); }

    // Time stamps at which the tournament cool-downs end.
    std::uint32_t tournamentUSACooldownRemainingTime() const {
        return m_savedDatas.tournamentUSACooldownRemainingTime;
    }
    void tournamentUSACooldownRemainingTime(std::uint32_t v) {
        Set(m_savedDatas.tournamentUSACooldownRemainingTime, v);
    }
    std::uint32_t tournamentInternationalCooldownRemainingTime() const {
        return m_savedDatas.tournamentInternationalCooldownRemainingTime;
    }
    void tournamentInternationalCooldownRemainingTime(std::uint32_t v) {
        Set(m_savedDatas.tournamentInternationalCooldownRemainingTime, v);
    }
    bool tournamentModeIsInternational() const { return m_savedDatas.tournamentModeIsInternational; }
    void tournamentModeIsInternational(bool v) { Set(m_savedDatas.tournamentModeIsInternational, v); }
    bool tournamentIsUnlocked() const { return m_savedDatas.tournamentIsUnlocked; }
    void tournamentIsUnlocked(bool v) { Set(m_savedDatas.tournamentIsUnlocked, v); }
    bool tournamentInternationalIsUnlocked() const { return m_savedDatas.tournamentInternationalIsUnlocked; }
    void tournamentInternationalIsUnlocked(bool v) { Set(m_savedDatas.tournamentInternationalIsUnlocked, v); }
    std::int32_t lastRndOpponentFederationIndex() const {
        return m_savedDatas.lastRndOpponentFederationIndex;
    }
    void lastRndOpponentFederationIndex(std::int32_t v) {
        Set(m_savedDatas.lastRndOpponentFederationIndex, v);
    }
    std::int32_t lastRndOpponentNationIndex() const { return m_savedDatas.lastRndOpponentNationIndex; }
    void lastRndOpponentNationIndex(std::int32_t v) { Set(m_savedDatas.lastRndOpponentNationIndex, v); }

    // Items: the equipped index and the unlocked indexes of each kind's catalogue.
    std::int32_t selectedBag() const { return m_savedDatas.selectedBag; }
    void selectedBag(std::int32_t v) { Set(m_savedDatas.selectedBag, v); }
    std::vector<std::int32_t>& unlockedBags() { return Live(m_savedDatas.unlockedBags); }
    void unlockedBags(std::vector<std::int32_t> v) { Set(m_savedDatas.unlockedBags, std::move(v)); }
    std::int32_t selectedBoard() const { return m_savedDatas.selectedBoard; }
    void selectedBoard(std::int32_t v) { Set(m_savedDatas.selectedBoard, v); }
    std::vector<std::int32_t>& unlockedBoards() { return Live(m_savedDatas.unlockedBoards); }
    void unlockedBoards(std::vector<std::int32_t> v) { Set(m_savedDatas.unlockedBoards, std::move(v)); }
    std::int32_t selectedCharacter() const { return m_savedDatas.selectedCharacter; }
    void selectedCharacter(std::int32_t v) { Set(m_savedDatas.selectedCharacter, v); }
    std::vector<std::int32_t>& unlockedCharacters() { return Live(m_savedDatas.unlockedCharacters); }
    void unlockedCharacters(std::vector<std::int32_t> v) {
        Set(m_savedDatas.unlockedCharacters, std::move(v));
    }
    std::int32_t selectedFx() const { return m_savedDatas.selectedFx; }
    void selectedFx(std::int32_t v) { Set(m_savedDatas.selectedFx, v); }
    std::vector<std::int32_t>& unlockedFxs() { return Live(m_savedDatas.unlockedFxs); }
    void unlockedFxs(std::vector<std::int32_t> v) { Set(m_savedDatas.unlockedFxs, std::move(v)); }

    std::int32_t levelProgression() const { return m_savedDatas.levelProgression; }
    void levelProgression(std::int32_t v) { Set(m_savedDatas.levelProgression, v); }
    std::int32_t postGameLevelDoneCount() const { return m_savedDatas.postGameLevelDoneCount; }
    void postGameLevelDoneCount(std::int32_t v) { Set(m_savedDatas.postGameLevelDoneCount, v); }
    std::int32_t totalLevelDoneCount() const { return m_savedDatas.totalLevelDoneCount; }
    void totalLevelDoneCount(std::int32_t v) { Set(m_savedDatas.totalLevelDoneCount, v); }
    std::int32_t totalRewardWatchedCount() const { return m_savedDatas.totalRewardWatchedCount; }
    void totalRewardWatchedCount(std::int32_t v) { Set(m_savedDatas.totalRewardWatchedCount, v); }
    bool haveCompleteTutorial() const { return m_savedDatas.haveCompleteTutorial; }
    void haveCompleteTutorial(bool v) { Set(m_savedDatas.haveCompleteTutorial, v); }
    bool gotInstagramReward() const { return m_savedDatas.gotInstagramReward; }
    void gotInstagramReward(bool v) { Set(m_savedDatas.gotInstagramReward, v); }
    bool gotTwitterReward() const { return m_savedDatas.gotTwitterReward; }
    void gotTwitterReward(bool v) { Set(m_savedDatas.gotTwitterReward, v); }

    // ---- Preferences ----
    // The three audio setters also set the mixer: "Master" to 0 dB (on) or
    // -80 dB (off); "Music" and "Sfx" to volume * 80 - 80 dB.
    bool isSoundActive() const { return m_playerPrefDatas.soundActive; }
    void isSoundActive(bool v);
    bool isVibrationActive() const { return m_playerPrefDatas.vibrationActive; }
    void isVibrationActive(bool v) { Set(m_playerPrefDatas.vibrationActive, v); }
    float musicVolume() const { return m_playerPrefDatas.musicVolume; }
    void musicVolume(float v);
    float sfxVolume() const { return m_playerPrefDatas.sfxVolume; }
    void sfxVolume(float v);
    bool enableOENotifications() const { return m_playerPrefDatas.enableOENotifications; }
    void enableOENotifications(bool v) { Set(m_playerPrefDatas.enableOENotifications, v); }

    // ---- Computed ----
    // 100 * won / (won + lost) in 32-bit floats (divisor 1 when no match was
    // played), rounded to a whole number with ties to even.
    float WinRate() const;
    // S^4 truncated, where S (32-bit floats) weighs what is still locked or
    // unbeaten with game.baseWorldRankIncrementValue: one per item of each
    // kind, 8 per federation, 16 per nation, 4 per level under 100 won (owned
    // items count only when today's catalogue holds them).
    // 1 when S <= 0; UINT64_MAX when S^4 is beyond the 64-bit range.
    std::uint64_t playerWorldRank() const;
    // Items unlocked beyond the four first ones, counting only the entries
    // today's catalogues hold.
    std::int32_t contentUnlockedCount() const;
    // Whether an unlocked-list entry names an item of today's catalogue of that
    // kind (a kind outside the four reads as BAG). Entries it does not are kept
    // in the record but play ignores them.
    bool IsKnownItem(UnlockableContentType type, std::int32_t index) const;
    // The first goal not yet cleared: the index of the first false entry of
    // the clear list, 0 when the list is empty or all true. An index past the
    // goal array (a list longer than its goals) reads as the last goal's index,
    // and 0 when the goal array is empty.
    std::int32_t gameWonCurrentMissionIndex() const;
    std::int32_t throwCountCurrentMissionIndex() const;
    std::int32_t cornholeCountCurrentMissionIndex() const;
    std::int32_t totalScoreCurrentMissionIndex() const;
    std::int32_t tournamentDoneCountCurrentMissionIndex() const;
    std::int32_t contentUnlockedCountCurrentMissionIndex() const;

    // Gift availability against the UTC clock: at least one whole day since the
    // last daily gifts, at least seven since the weekly one and an item of the
    // weekly VIP list still locked.
    bool hasDailyGiftAvailable() const;
    bool hasDailyVipGiftAvailable() const;
    bool hasWeeklyVipGiftAvailable() const;
    // True when some item of the weekly VIP list is not in its kind's unlocked list.
    bool HasWeeklyVipUnlockableContentRemaining() const;
    UtcDateTime lastDailyGiftDate() const;
    UtcDateTime lastDailyVipGiftDate() const;
    UtcDateTime lastWeeklyVipGiftDate() const;
    // Store the current UTC time in the matching gift stamp.
    void UpdateLastDailyGiftDate();
    void UpdateLastDailyVipGiftDate();
    void UpdateLastWeeklyVipGiftDate();

  private:
    template <typename T, typename V>
    void Set(T& field, V&& value) {
        field = std::forward<V>(value);
        m_dirty = true;
    }
    // A list that is missing (before the first load) is created empty.
    template <typename T>
    static std::vector<T>& Live(std::optional<std::vector<T>>& list) {
        if (!list) list.emplace();
        return *list;
    }

    void LoadPreferences();
    SavedDatas ReadSaveFile();
    void MoveDamagedFileAside(const std::string& cause);
    void RepairRecord(SavedDatas& record) const;
    static void RepairLevelCounters(SavedDatas& record);
    void RepairPlayerName(std::string& name) const;
    bool SaveRecord();
    bool SavePreferences();
    const std::vector<std::int32_t>* UnlockedList(UnlockableContentType type) const;
    static std::int32_t MissionIndex(const SavedDatas::BoolList& clear,
                                     const std::vector<std::int32_t>& goals);

    const GameConfig& m_config;
    GameAssets& m_assets;
    engine::Preferences& m_prefs;
    std::filesystem::path m_dataFolder;

    SavedDatas m_savedDatas;
    PlayerPrefDatas m_playerPrefDatas;
    bool m_dirty = false;
    bool m_dataLoaded = false;  // set once LoadDatas() has completed
    std::string m_saveRefusal;  // set at load when the file there must not be written over
};

}  // namespace Vantor
