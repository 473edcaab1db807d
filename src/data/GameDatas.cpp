#include "data/GameDatas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "base/PlayerName.h"
#include "data/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace Vantor {

engine::Event<> GameDatas::onLoadComplete;

namespace {

using IndexVector = std::vector<std::int32_t>;

bool InRange(std::int32_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

bool Contains(const IndexVector& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Missing becomes empty; short lists grow with "not cleared" up to the goal count.
void RepairMissionList(SavedDatas::BoolList& list, std::size_t goalCount) {
    if (!list) list.emplace();
    if (list->size() < goalCount) list->resize(goalCount, false);
}

// Missing becomes empty; repeated entries go, and so do entries outside
// [0, count) when count says the list's content is loaded (count > 0).
void RepairIndexList(SavedDatas::IndexList& list, std::size_t count) {
    if (!list) list.emplace();
    std::unordered_set<std::int32_t> seen;
    std::erase_if(*list, [&](std::int32_t index) {
        return (count > 0 && !InRange(index, count)) || !seen.insert(index).second;
    });
}

// The unlocked list of one kind and the equipped item. The list is the
// player's property: an index the catalogue does not hold today (a catalogue
// that failed to load or was shortened) stays in the record, so it is written
// back unchanged and the item returns with the content; play ignores it
// (GameDatas::IsKnownItem). Only entries no catalogue can ever hold go:
// negative ones and repeats. Item 0 is every player's starter, so a list
// without it gets it in front. The equipped item must be one of the list's
// entries, known today or not; otherwise the starter is equipped.
void RepairItemKind(SavedDatas::IndexList& unlocked, std::int32_t& selected) {
    if (!unlocked) unlocked.emplace();
    std::unordered_set<std::int32_t> seen;
    std::erase_if(*unlocked, [&](std::int32_t index) { return index < 0 || !seen.insert(index).second; });
    if (!seen.contains(0)) unlocked->insert(unlocked->begin(), 0);
    if (!Contains(*unlocked, selected)) selected = 0;
}

// An index into a list, or -1 for none.
void RepairOptionalIndex(std::int32_t& index, std::size_t count) {
    if (count > 0 && index != -1 && !InRange(index, count)) index = -1;
}

// Entries of an unlocked list that today's catalogue holds.
std::size_t KnownCount(const SavedDatas::IndexList& list, std::size_t catalogueSize) {
    if (!list) return 0;
    return static_cast<std::size_t>(
        std::ranges::count_if(*list, [&](std::int32_t index) { return InRange(index, catalogueSize); }));
}

// Items still locked or opponents still unbeaten, as a float.
float Remaining(std::size_t total, std::size_t done) {
    return static_cast<float>(static_cast<std::int64_t>(total) - static_cast<std::int64_t>(done));
}

// Items of a catalogue not in its unlocked list (entries it does not hold are left out).
float RemainingItems(std::size_t catalogueSize, const SavedDatas::IndexList& unlocked) {
    return Remaining(catalogueSize, KnownCount(unlocked, catalogueSize));
}

template <typename T>
std::size_t SizeOf(const std::optional<std::vector<T>>& list) {
    return list ? list->size() : 0;
}

// The clear list of a mission kind in a record (const or not); null for an unknown kind.
template <typename Record>
auto MissionListOf(Record& r, GameDatas::MissionKind kind) -> decltype(&r.throwCountMissionClearArray) {
    using Kind = GameDatas::MissionKind;
    switch (kind) {
        case Kind::ThrowCount:
            return &r.throwCountMissionClearArray;
        case Kind::CornholeCount:
            return &r.cornholeCountMissionClearArray;
        case Kind::TotalScore:
            return &r.totalScoreMissionClearArray;
        case Kind::GameWon:
            return &r.gameWonMissionClearArray;
        case Kind::TournamentDoneCount:
            return &r.tournamentDoneCountMissionClearArray;
        case Kind::ContentUnlockedCount:
            return &r.contentUnlockedCountMissionClearArray;
    }
    return nullptr;
}

}  // namespace

GameDatas::GameDatas(const GameConfig& config, GameAssets& assets, engine::Preferences& prefs,
                     std::filesystem::path dataFolder)
    : m_config(config), m_assets(assets), m_prefs(prefs), m_dataFolder(std::move(dataFolder)) {}

std::filesystem::path GameDatas::damagedSavePath() const {
    return m_dataFolder / (std::string(SavedDatas::FILENAME) + ".bad");
}

// ---- Loading ----------------------------------------------------------------

void GameDatas::LoadDatas() {
    LoadPreferences();
    SavedDatas record = ReadSaveFile();
    m_dataLoaded = true;
    const SavedDatas asRead = record;
    RepairRecord(record);
    if (record != asRead) m_dirty = true;  // write the repaired record at the next save point
    m_savedDatas = std::move(record);
    onLoadComplete.Invoke();
}

void GameDatas::LoadPreferences() {
    PlayerPrefDatas datas;
    auto readBool = [this](std::string_view key, bool& field) {
        if (m_prefs.HasKey(key)) field = m_prefs.GetInt(key, field ? 1 : 0) != 0;
    };
    auto readFloat = [this](std::string_view key, float& field) {
        if (!m_prefs.HasKey(key)) return;
        const float value = m_prefs.GetFloat(key, field);
        if (std::isfinite(value)) field = std::clamp(value, 0.0f, 1.0f);  // a volume is 0 … 1
    };
    readBool(PlayerPrefKey::SoundActive, datas.soundActive);
    readBool(PlayerPrefKey::VibrationActive, datas.vibrationActive);
    readFloat(PlayerPrefKey::SfxVolume, datas.sfxVolume);
    readFloat(PlayerPrefKey::MusicVolume, datas.musicVolume);
    readBool(PlayerPrefKey::EnableOENotifications, datas.enableOENotifications);
    readBool(PlayerPrefKey::FirstTimeOEPopup, datas.firstTimeOEPopup);
    m_playerPrefDatas = datas;
}

SavedDatas GameDatas::ReadSaveFile() {
    const std::filesystem::path path = savePath();
    m_saveRefusal.clear();
    std::string bytes;
    if (engine::FileResult read = engine::ReadWholeFile(path, bytes); !read) {
        if (read.missing) return {};
        // Its bytes were never seen, so nothing says it is damaged: it stays as it is.
        m_saveRefusal = "the saved game " + path.string() + " cannot be read (" + read.error +
                        "); it is left as it is and this run's progress is not saved";
        engine::Log::Error(m_saveRefusal);
        return {};
    }
    SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
    if (!decoded) {
        MoveDamagedFileAside(decoded.error);
        return {};
    }
    SavedDatasReadResult parsed = SavedDatas::FromJson(decoded.text);
    if (!parsed) {
        MoveDamagedFileAside(parsed.error);
        return {};
    }
    return std::move(parsed.record);
}

// Keeps the damaged file for inspection under the first free generation name,
// so that the next save writes a clean file in its place. Nothing is ever
// removed: when no name is free the file stays and is not written over.
void GameDatas::MoveDamagedFileAside(const std::string& cause) {
    const std::filesystem::path path = savePath();
    if (engine::KeepResult kept = engine::KeepDamagedFile(path); kept) {
        engine::Log::Warning("saved game " + path.string() + " is unusable (" + cause + "); kept as " +
                             kept.keptAs.string() + ", starting a new record");
        m_dirty = true;
    } else {
        m_saveRefusal = "the saved game " + path.string() + " is unusable (" + cause +
                        ") and cannot be kept aside (" + kept.error +
                        "); it is left as it is and this run's progress is not saved";
        engine::Log::Error(m_saveRefusal);
    }
}

void GameDatas::RepairRecord(SavedDatas& r) const {
    const GameConfig::GameSettings& game = m_config.game;
    RepairMissionList(r.gameWonMissionClearArray, game.gameWonMissionGoalArray.size());
    RepairMissionList(r.throwCountMissionClearArray, game.throwCountMissionGoalArray.size());
    RepairMissionList(r.cornholeCountMissionClearArray, game.cornholeCountMissionGoalArray.size());
    RepairMissionList(r.totalScoreMissionClearArray, game.totalScoreMissionGoalArray.size());
    RepairMissionList(r.tournamentDoneCountMissionClearArray,
                      game.tournamentDoneCountMissionGoalArray.size());
    RepairMissionList(r.contentUnlockedCountMissionClearArray,
                      game.contentUnlockedCountMissionGoalArray.size());

    // The indexes the level flow and the tournaments read.
    auto repairIndex = [](const char* name, std::int32_t& index, std::size_t count) {
        const std::int32_t before = index;
        RepairOptionalIndex(index, count);
        if (index != before)
            engine::Log::Warning("GameDatas - saved " + std::string(name) + " " + std::to_string(before) +
                                 " is outside the list of " + std::to_string(count) + "; reset to none");
    };
    const std::size_t federations = m_assets.federationInfos.size();
    const std::size_t nations = m_assets.nationInfos.size();
    RepairIndexList(r.federationDefeated, federations);
    RepairIndexList(r.nationsDefeated, nations);
    repairIndex("selectedFederation", r.selectedFederation, federations);
    repairIndex("lastRndOpponentFederationIndex", r.lastRndOpponentFederationIndex, federations);
    repairIndex("lastRndOpponentNationIndex", r.lastRndOpponentNationIndex, nations);
    RepairLevelCounters(r);

    auto repairItems = [](const char* kind, SavedDatas::IndexList& unlocked, std::int32_t& selected) {
        const SavedDatas::IndexList listBefore = unlocked;
        const std::int32_t selectedBefore = selected;
        RepairItemKind(unlocked, selected);
        if (listBefore && unlocked != listBefore)
            engine::Log::Warning(std::string("GameDatas - saved ") + kind +
                                 " list had negative or repeated entries, or lacked the starter item 0");
        if (selected != selectedBefore)
            engine::Log::Warning(std::string("GameDatas - equipped ") + kind + " " +
                                 std::to_string(selectedBefore) +
                                 " is not owned; the starter item is equipped");
    };
    repairItems("bag", r.unlockedBags, r.selectedBag);
    repairItems("board", r.unlockedBoards, r.selectedBoard);
    repairItems("character", r.unlockedCharacters, r.selectedCharacter);
    repairItems("effect", r.unlockedFxs, r.selectedFx);

    const auto weeklyCount =
        static_cast<std::int64_t>(m_assets.onWeeklyVIPUnlockableContentScriptableArray.size());
    if (weeklyCount > 0)
        r.weeklyVIPGiftProgression =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(r.weeklyVIPGiftProgression, 0, weeklyCount));

    RepairPlayerName(r.playerName);
}

// Counts that only ever grow from 0 cannot be negative, and every step of the
// level progression is a won level, so the progression never passes the levels
// won. A value that breaks this (a hostile or damaged record) is repaired and
// logged. A progression at or past the end of today's level list is kept: it
// means "the list is done" and play goes on through the list again.
void GameDatas::RepairLevelCounters(SavedDatas& r) {
    auto notNegative = [](const char* name, std::int32_t& count) {
        if (count >= 0) return;
        engine::Log::Warning("GameDatas - saved " + std::string(name) + " " + std::to_string(count) +
                             " is negative; reset to 0");
        count = 0;
    };
    notNegative("totalLevelDoneCount", r.totalLevelDoneCount);
    notNegative("levelProgression", r.levelProgression);
    notNegative("postGameLevelDoneCount", r.postGameLevelDoneCount);
    notNegative("totalRewardWatchedCount", r.totalRewardWatchedCount);
    if (r.levelProgression > r.totalLevelDoneCount) {
        engine::Log::Warning("GameDatas - saved levelProgression " + std::to_string(r.levelProgression) +
                             " is past the " + std::to_string(r.totalLevelDoneCount) +
                             " levels won; cut to them");
        r.levelProgression = r.totalLevelDoneCount;
    }
}

// The name the menu and the settings let the player type is capped at
// game.playerNameMaxLength characters; a saved name past the cap (an older
// or a hand-made record) is cut by the same rule. A name with nothing left
// becomes the default one.
void GameDatas::RepairPlayerName(std::string& name) const {
    const int cap = m_config.game.playerNameMaxLength;
    const std::string capped = PlayerName::Clean(name, cap);
    if (capped == PlayerName::Clean(name, 0)) return;  // within the cap
    engine::Log::Warning("GameDatas - saved player name is longer than " + std::to_string(cap) +
                         " characters; cut to \"" + capped + "\"");
    name = capped.empty() ? SavedDatas{}.playerName : capped;
}

// ---- Saving -----------------------------------------------------------------

void GameDatas::SaveDatas() {
    if (!m_dirty) return;
    bool written = true;
    if (m_dataLoaded) written = SaveRecord();
    written = SavePreferences() && written;
    m_dirty = !written;  // a failed write is retried at the next save point
}

bool GameDatas::SaveRecord() {
    if (!m_saveRefusal.empty()) return false;  // logged at load; the file there is the player's
    const std::string bytes = SaveFile::Encode(m_savedDatas.ToJson());
    if (engine::FileResult result = engine::WriteFileAtomically(savePath(), bytes); !result) {
        engine::Log::Error("cannot write the saved game: " + result.error);
        return false;
    }
    return true;
}

bool GameDatas::SavePreferences() {
    m_prefs.SetInt(PlayerPrefKey::SoundActive, m_playerPrefDatas.soundActive ? 1 : 0);
    m_prefs.SetInt(PlayerPrefKey::VibrationActive, m_playerPrefDatas.vibrationActive ? 1 : 0);
    m_prefs.SetFloat(PlayerPrefKey::MusicVolume, m_playerPrefDatas.musicVolume);
    m_prefs.SetFloat(PlayerPrefKey::SfxVolume, m_playerPrefDatas.sfxVolume);
    m_prefs.SetInt(PlayerPrefKey::FirstTimeOEPopup, m_playerPrefDatas.firstTimeOEPopup ? 1 : 0);
    return m_prefs.Save();
}

void GameDatas::LoadSettings() {
    isSoundActive(m_playerPrefDatas.soundActive);
    musicVolume(m_playerPrefDatas.musicVolume);
    sfxVolume(m_playerPrefDatas.sfxVolume);
    m_dirty = false;
}

// ---- Preferences ------------------------------------------------------------

void GameDatas::isSoundActive(bool v) {
    Set(m_playerPrefDatas.soundActive, v);
    m_assets.audioMixer.SetFloat("Master", v ? 0.0f : engine::AudioMixer::kSilentDb);
}

void GameDatas::musicVolume(float v) {
    Set(m_playerPrefDatas.musicVolume, v);
    m_assets.audioMixer.SetFloat("Music", v * 80.0f - 80.0f);
}

void GameDatas::sfxVolume(float v) {
    Set(m_playerPrefDatas.sfxVolume, v);
    m_assets.audioMixer.SetFloat("Sfx", v * 80.0f - 80.0f);
}

// ---- Computed values --------------------------------------------------------

float GameDatas::WinRate() const {
    const auto won = static_cast<float>(m_savedDatas.gameWonCount);
    const auto lost = static_cast<float>(m_savedDatas.gameLostCount);
    float played = won + lost;
    if (played == 0.0f) played = 1.0f;
    return std::nearbyint(100.0f * won / played);  // current rounding mode: ties to even
}

std::uint64_t GameDatas::playerWorldRank() const {
    const SavedDatas& r = m_savedDatas;
    const float v = m_config.game.baseWorldRankIncrementValue;
    const auto levelsLeft =
        static_cast<float>(std::max<std::int64_t>(0, 100 - std::int64_t{r.totalLevelDoneCount}));
    const float s =
        v * RemainingItems(m_assets.unlockableBagScriptableArray.size(), r.unlockedBags) +
        v * RemainingItems(m_assets.unlockableBoardScriptableArray.size(), r.unlockedBoards) +
        v * RemainingItems(m_assets.unlockableCharacterScriptableArray.size(), r.unlockedCharacters) +
        v * RemainingItems(m_assets.unlockableFxScriptableArray.size(), r.unlockedFxs) +
        v * Remaining(m_assets.federationInfos.size(), SizeOf(r.federationDefeated)) * 8.0f +
        v * Remaining(m_assets.nationInfos.size(), SizeOf(r.nationsDefeated)) * 16.0f + v * levelsLeft * 4.0f;
    if (!(s > 0.0f)) return 1;  // also catches NaN
    const float rank = s * (s * (s * s));
    constexpr float kTwoTo64 = 18446744073709551616.0f;
    if (!(rank < kTwoTo64)) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(rank);
}

std::int32_t GameDatas::contentUnlockedCount() const {
    const SavedDatas& r = m_savedDatas;
    const std::size_t total =
        KnownCount(r.unlockedBags, m_assets.unlockableBagScriptableArray.size()) +
        KnownCount(r.unlockedBoards, m_assets.unlockableBoardScriptableArray.size()) +
        KnownCount(r.unlockedCharacters, m_assets.unlockableCharacterScriptableArray.size()) +
        KnownCount(r.unlockedFxs, m_assets.unlockableFxScriptableArray.size());
    return static_cast<std::int32_t>(static_cast<std::int64_t>(total) - 4);
}

bool GameDatas::IsKnownItem(UnlockableContentType type, std::int32_t index) const {
    return InRange(index, m_assets.Catalogue(type).size());
}

std::int32_t GameDatas::MissionIndex(const SavedDatas::BoolList& clear,
                                     const std::vector<std::int32_t>& goals) {
    if (!clear) return 0;
    const auto firstOpen = std::find(clear->begin(), clear->end(), false);
    if (firstOpen == clear->end()) return 0;
    const auto index = static_cast<std::size_t>(firstOpen - clear->begin());
    const std::size_t lastGoal = goals.empty() ? 0 : goals.size() - 1;
    return static_cast<std::int32_t>(std::min(index, lastGoal));
}

std::int32_t GameDatas::gameWonCurrentMissionIndex() const {
    return MissionIndex(m_savedDatas.gameWonMissionClearArray, m_config.game.gameWonMissionGoalArray);
}
std::int32_t GameDatas::throwCountCurrentMissionIndex() const {
    return MissionIndex(m_savedDatas.throwCountMissionClearArray, m_config.game.throwCountMissionGoalArray);
}
std::int32_t GameDatas::cornholeCountCurrentMissionIndex() const {
    return MissionIndex(m_savedDatas.cornholeCountMissionClearArray,
                        m_config.game.cornholeCountMissionGoalArray);
}
std::int32_t GameDatas::totalScoreCurrentMissionIndex() const {
    return MissionIndex(m_savedDatas.totalScoreMissionClearArray, m_config.game.totalScoreMissionGoalArray);
}
std::int32_t GameDatas::tournamentDoneCountCurrentMissionIndex() const {
    return MissionIndex(m_savedDatas.tournamentDoneCountMissionClearArray,
                        m_config.game.tournamentDoneCountMissionGoalArray);
}
std::int32_t GameDatas::contentUnlockedCountCurrentMissionIndex() const {
    return MissionIndex(m_savedDatas.contentUnlockedCountMissionClearArray,
                        m_config.game.contentUnlockedCountMissionGoalArray);
}

// ---- Missions ---------------------------------------------------------------

void GameDatas::ClearMission(MissionKind kind, std::int32_t index) {
    SavedDatas::BoolList* list = MissionListOf(m_savedDatas, kind);
    if (list == nullptr || index < 0) {
        engine::Log::Error("GameDatas - cannot clear mission " + std::to_string(index) + " of kind " +
                           std::to_string(static_cast<std::int32_t>(kind)));
        return;
    }
    std::vector<bool>& flags = Live(*list);
    const auto at = static_cast<std::size_t>(index);
    if (flags.size() <= at) flags.resize(at + 1, false);
    flags[at] = true;
    m_dirty = true;
}

const std::vector<bool>& GameDatas::MissionClearList(MissionKind kind) const {
    static const std::vector<bool> kNone;
    const SavedDatas::BoolList* list = MissionListOf(m_savedDatas, kind);
    return list != nullptr && *list ? **list : kNone;
}

// ---- Gifts ------------------------------------------------------------------

bool GameDatas::hasDailyGiftAvailable() const {
    return UtcClock::WholeDaysBetween(m_savedDatas.lastDailyGiftDate, UtcClock::utcTime()) >= 1;
}

bool GameDatas::hasDailyVipGiftAvailable() const {
    return UtcClock::WholeDaysBetween(m_savedDatas.lastDailyVIPGiftDate, UtcClock::utcTime()) >= 1;
}

bool GameDatas::hasWeeklyVipGiftAvailable() const {
    return UtcClock::WholeDaysBetween(m_savedDatas.lastWeeklyVIPGiftDate, UtcClock::utcTime()) >= 7 &&
           HasWeeklyVipUnlockableContentRemaining();
}

const std::vector<std::int32_t>* GameDatas::UnlockedList(UnlockableContentType type) const {
    const SavedDatas::IndexList* list = nullptr;
    switch (type) {
        case UnlockableContentType::BOARD:
            list = &m_savedDatas.unlockedBoards;
            break;
        case UnlockableContentType::CHARACTER:
            list = &m_savedDatas.unlockedCharacters;
            break;
        case UnlockableContentType::FX:
            list = &m_savedDatas.unlockedFxs;
            break;
        default:
            list = &m_savedDatas.unlockedBags;
            break;  // as GameAssets::Catalogue reads other kinds
    }
    return *list ? &**list : nullptr;
}

bool GameDatas::HasWeeklyVipUnlockableContentRemaining() const {
    for (const UnlockableContentScriptable* item : m_assets.onWeeklyVIPUnlockableContentScriptableArray) {
        if (item == nullptr) continue;
        const auto& catalogue = m_assets.Catalogue(item->contentType);
        const auto found =
            std::find_if(catalogue.begin(), catalogue.end(),
                         [item](const UnlockableContentScriptable& entry) { return &entry == item; });
        if (found == catalogue.end()) continue;  // not a catalogue item: cannot be unlocked
        const auto index = static_cast<std::int32_t>(found - catalogue.begin());
        const std::vector<std::int32_t>* unlocked = UnlockedList(item->contentType);
        if (unlocked == nullptr || !Contains(*unlocked, index)) return true;
    }
    return false;
}

UtcDateTime GameDatas::lastDailyGiftDate() const {
    return UtcClock::ConvertTimeStampToDateTime(m_savedDatas.lastDailyGiftDate);
}
UtcDateTime GameDatas::lastDailyVipGiftDate() const {
    return UtcClock::ConvertTimeStampToDateTime(m_savedDatas.lastDailyVIPGiftDate);
}
UtcDateTime GameDatas::lastWeeklyVipGiftDate() const {
    return UtcClock::ConvertTimeStampToDateTime(m_savedDatas.lastWeeklyVIPGiftDate);
}

void GameDatas::UpdateLastDailyGiftDate() {
    Set(m_savedDatas.lastDailyGiftDate, UtcClock::utcTime());
}
void GameDatas::UpdateLastDailyVipGiftDate() {
    Set(m_savedDatas.lastDailyVIPGiftDate, UtcClock::utcTime());
}
void GameDatas::UpdateLastWeeklyVipGiftDate() {
    Set(m_savedDatas.lastWeeklyVIPGiftDate, UtcClock::utcTime());
}

}  // namespace Vantor
