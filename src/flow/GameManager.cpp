/*
 * Loads and replaces the current level, books wins and losses, and handles the catalogue items a
 * player can own, equip or draw at random. Loading runs as a coroutine: the old level is removed,
 * a frame passes, then levelFactory builds the new one, and a start requested in the meantime is
 * honoured at the end. Progress and ownership live in GameDatas, while the catalogues come from
 * the application's assets; the two are joined by catalogue index, so an item's position in its
 * catalogue is its saved identity. Unlocks by item or by draw pass through UnlockContent, which
 * checks the index and refuses duplicates.
 */
#include "flow/GameManager.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/feedback/Haptics.h"
#include "services/AttributionTokens.h"
#include "services/KVAnalytics.h"
#include "services/KVAttribution.h"
#include "services/KelvoSDK.h"

namespace Vantor {

namespace {

// The draws, UnlockAllContent and IsKnownKind go by this list. A new kind has to be added here and
// in the switches over the kind below, or it is refused as unknown.
constexpr UnlockableContentType kKinds[] = {UnlockableContentType::BAG, UnlockableContentType::BOARD,
                                            UnlockableContentType::CHARACTER, UnlockableContentType::FX};

bool IsKnownKind(UnlockableContentType type) {
    return std::ranges::find(kKinds, type) != std::end(kKinds);
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t index) {
    return std::ranges::find(list, index) != list.end();
}

}  // namespace

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // When this is not the accepted instance, nothing below runs, so the object leaves the level
    // count and the saved unlocks alone.
    if (!isInstance()) return;
    nbLevel = 1;
    // A main scene opened without the application is replaced by the init
    // scene at once: there is nothing to unlock into.
    if (ApplicationManager::isInitialized()) UnlockVIPContent();
}

std::int32_t GameManager::GetValueToRand(std::int32_t levelDifficulty) {
    const auto& rows = ApplicationManager::config().game.DifficultyDatasArray;
    // The index is tested against the fixed difficulty count as well as the loaded rows, because
    // the configuration may hold fewer rows. A refused index yields 0, which a caller must not
    // take for a usable weight total.
    if (levelDifficulty < 0 || static_cast<std::size_t>(levelDifficulty) >= kDifficultyCount ||
        static_cast<std::size_t>(levelDifficulty) >= rows.size()) {
        engine::Log::Error("GameManager - no throw weights for difficulty " +
                           std::to_string(levelDifficulty));
        return 0;
    }
    std::int32_t& sum = m_valueToRandByDifficulty[levelDifficulty];
    // 0 marks a total not yet worked out. Weights of 10, 20 and 30 are added up to 60 on the first
    // call and later calls return the stored 60, so a change to the weights after that is not
    // seen.
    if (sum == 0) {
        const auto& weights = rows[static_cast<std::size_t>(levelDifficulty)].throwChance;
        sum = std::accumulate(weights.begin(), weights.end(), 0);
    }
    return sum;
}

// ---- levels -----------------------------------------------------------------

PlayableLevel* GameManager::CurrentPlayable() const {
    // Null both when there is no level and when the component the factory returned is not a
    // PlayableLevel, so callers need a single test.
    return dynamic_cast<PlayableLevel*>(m_currentLevel.Get());
}

std::int32_t GameManager::NextLevelIndex(std::int32_t progression, std::int32_t postGameDone,
                                         std::size_t count) {
    if (count == 0) return 0;  // nothing to play: LoadLevel says so
    if (progression < 0) return 0;
    // With 10 levels, progression 4 gives 4; progression 10 gives postGameDone modulo 10, so 12
    // gives 2 and -1 gives 9. The 64-bit type keeps remainder plus length from overflowing when
    // the length is near the int32_t limit.
    const auto length = static_cast<std::int64_t>(
        std::min<std::size_t>(count, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
    if (progression < length) return progression;
    // The list is done: replay it in order, one step per further win. The
    // remainder is taken as a whole number in [0, length) for any count.
    const std::int64_t step = ((std::int64_t{postGameDone} % length) + length) % length;
    return static_cast<std::int32_t>(step);
}

std::int32_t GameManager::LoadNextLevel() {
    const GameDatas& datas = ApplicationManager::datas();
    const std::int32_t index = NextLevelIndex(datas.levelProgression(), datas.postGameLevelDoneCount(),
                                              ApplicationManager::assets().levels().size());
    // With an empty level list the index is 0 and LoadLevel only logs, yet 0 is still returned;
    // the return value alone does not prove that a level is loading.
    LoadLevel(index);
    return index;
}

void GameManager::LoadLevel(std::int32_t levelIndex) {
    const auto& levels = ApplicationManager::assets().levels();
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levels.size()) {
        engine::Log::Error("GameManager - no level " + std::to_string(levelIndex) + " in the level list");
        return;
    }
    // Set at once, before the coroutine has built anything, and only for a valid index: a refused
    // one leaves the running level and its index as they were.
    m_currentLevelIndex = levelIndex;
    StartCoroutine(LoadLevelCR(levels[static_cast<std::size_t>(levelIndex)]));
}

void GameManager::LoadLevel(const LevelTemplate& level, bool /*isInternational*/) {
    // -1 marks a level that was not taken from the level list. ReloadCurrentLevel then returns -1
    // too.
    m_currentLevelIndex = -1;
    StartCoroutine(LoadLevelCR(level));
}

// The template is taken by value so that the coroutine owns its copy: it is used again after the
// wait, when a reference to the caller's object might no longer be valid.
engine::Coroutine GameManager::LoadLevelCR(LevelTemplate level) {
    RemoveCurrentLevel();
    // Puts the factory call one frame after the removal of the old level, so the two steps do not
    // share a frame.
    co_await engine::NextFrame();
    if (!levelFactory) {
        engine::Log::Error("GameManager - no level factory: \"" + level.name + "\" cannot be loaded");
        co_return;
    }
    engine::Component* created = levelFactory(level);
    m_currentLevel = created;
    PlayableLevel* playable = CurrentPlayable();
    if (created && !playable)
        engine::Log::Error("GameManager - the level factory built no playable level for \"" + level.name +
                           "\"");
    // The request is cleared only when a playable level is there to start. After a failed load it
    // stays set and applies to the next level that loads.
    if (m_startOnLoad && playable) {
        m_startOnLoad = false;
        playable->StartGame();
    }
}

// Can be called before or after the factory has run: with a playable level it starts the game now,
// otherwise it leaves the request for LoadLevelCR to pick up.
void GameManager::StartLoadedLevel() {
    if (PlayableLevel* level = CurrentPlayable())
        level->StartGame();
    else
        m_startOnLoad = true;
}

std::int32_t GameManager::ReloadCurrentLevel() {
    // Restarts the existing level object through Retry, without the factory or a new coroutine.
    // With no playable level nothing happens, and the stored index is returned all the same.
    if (PlayableLevel* level = CurrentPlayable()) level->Retry();
    return m_currentLevelIndex;
}

void GameManager::RemoveCurrentLevel() {
    // Destroys the whole game object that carries the level, not just the component.
    // m_currentLevel is not reset here; LoadLevelCR assigns it once the factory has run.
    if (engine::Component* level = m_currentLevel.Get())
        engine::Runtime::Current().Destroy(&level->gameObject());
}

void GameManager::LevelWon() {
    PlayableLevel* level = CurrentPlayable();
    GameDatas& datas = ApplicationManager::datas();
    // Read before the counter goes up, so the events and thresholds below see the number of wins
    // without this one: the first win reports 0. Tournament wins do not raise this counter.
    const std::int32_t wonBefore = datas.totalLevelDoneCount();
    using Tokens = Kelvo::AttributionTokens;
    if (Kelvo::KelvoSDK::IsFirstConnection()) {
        if (wonBefore == Tokens::FSLevelsPlayed5())
            Kelvo::KVAttribution::trackEvent(Tokens::FSLevelsPlayed5Token());
        else if (wonBefore == Tokens::FSLevelsPlayed10())
            Kelvo::KVAttribution::trackEvent(Tokens::FSLevelsPlayed10Token());
    }
    if (level && level->levelType() == LevelType::TournamentLevel) {
        Kelvo::KVAnalytics::NewDesignEvent("TournamentWon", static_cast<float>(level->OpponentIndex()));
    } else {
        Kelvo::KVAnalytics::NewProgressionEvent(Kelvo::ProgressionStatus::Complete, std::to_string(wonBefore),
                                                -1);
        if (auto milestone = Tokens::LevelMilestoneToken(wonBefore))
            Kelvo::KVAttribution::trackEvent(*milestone);
        // These are counts before this win, so the review prompt comes with the fourth and the
        // tenth counted win, and only if a callback is set.
        if ((wonBefore == 3 || wonBefore == 9) && appReview) appReview();
        if (wonBefore == Tokens::Level1())
            Kelvo::KVAttribution::trackEvent(Tokens::Level1Token());
        else if (wonBefore == Tokens::Level2())
            Kelvo::KVAttribution::trackEvent(Tokens::Level2Token());
        if (wonBefore == Tokens::Level3()) Kelvo::KVAttribution::trackEvent(Tokens::Level3Token());
        // Winning the level that the progression points at moves it forward; another win counts as
        // a replay. With 10 levels, winning index 9 makes the progression 10 and the replay count
        // 0, so NextLevelIndex gives 0; winning that one makes the replay count 1, and index 1
        // follows.
        if (datas.levelProgression() == m_currentLevelIndex) {
            datas.levelProgression(SaturatingAdd(datas.levelProgression(), 1));
            datas.postGameLevelDoneCount(0);
        } else {
            datas.postGameLevelDoneCount(SaturatingAdd(datas.postGameLevelDoneCount(), 1));
        }
        datas.totalLevelDoneCount(SaturatingAdd(datas.totalLevelDoneCount(), 1));
    }
    // Called after the counters have changed, so code reached from OnLevelWon or the celebration
    // action reads the new progression.
    if (level) level->OnLevelWon();
    engine::Haptics::Play(engine::HapticPreset::Success);
    WinCelebrationAction.Invoke();
}

// Reports the loss and tells the level, but changes no saved counter, so LoadNextLevel picks the
// same index again.
void GameManager::LevelFailed() {
    PlayableLevel* level = CurrentPlayable();
    if (level && level->levelType() == LevelType::TournamentLevel)
        Kelvo::KVAnalytics::NewDesignEvent("TournamentLost", static_cast<float>(level->OpponentIndex()));
    else
        Kelvo::KVAnalytics::NewProgressionEvent(
            Kelvo::ProgressionStatus::Fail, std::to_string(ApplicationManager::datas().totalLevelDoneCount()),
            -1);
    if (level) level->OnLevelFailed();
    engine::Haptics::Play(engine::HapticPreset::Failure);
}

// ---- lookups ----------------------------------------------------------------

const std::vector<UnlockableContentScriptable>& GameManager::GetUnlockableContentArray(
    UnlockableContentType type) const {
    return ApplicationManager::assets().Catalogue(type);
}

// Returns the live saved list, not a copy; UnlockContent and UnlockAllContent set dirty after
// changing it. An unknown kind falls back to the bags, so code that writes must check the kind
// first.
std::vector<std::int32_t>& GameManager::GetUnlockableContentSaveArray(UnlockableContentType type) {
    GameDatas& datas = ApplicationManager::datas();
    switch (type) {
        case UnlockableContentType::BOARD:
            return datas.unlockedBoards();
        case UnlockableContentType::CHARACTER:
            return datas.unlockedCharacters();
        case UnlockableContentType::FX:
            return datas.unlockedFxs();
        case UnlockableContentType::BAG:
        default:
            return datas.unlockedBags();
    }
}

const std::vector<std::int32_t>& GameManager::UnlockedList(UnlockableContentType type) const {
    // The cast only lets const methods reuse the switch above; the list is handed on as const, so
    // they cannot change it through this path.
    return const_cast<GameManager*>(this)->GetUnlockableContentSaveArray(type);
}

const UnlockableContentScriptable* GameManager::GetUnlockableContent(UnlockableContentType type,
                                                                     std::int32_t index) const {
    const auto& catalogue = GetUnlockableContentArray(type);
    if (index < 0 || static_cast<std::size_t>(index) >= catalogue.size()) return nullptr;
    return &catalogue[static_cast<std::size_t>(index)];
}

std::int32_t GameManager::CurrentUnlockableContentIndex(UnlockableContentType type) const {
    const GameDatas& datas = ApplicationManager::datas();
    std::int32_t saved = 0;
    switch (type) {
        case UnlockableContentType::BOARD:
            saved = datas.selectedBoard();
            break;
        case UnlockableContentType::CHARACTER:
            saved = datas.selectedCharacter();
            break;
        case UnlockableContentType::FX:
            saved = datas.selectedFx();
            break;
        case UnlockableContentType::BAG:
            saved = datas.selectedBag();
            break;
        default:
            return 0;
    }
    // An equipped item today's catalogue does not hold stays saved; the first item stands in.
    return GetUnlockableContent(type, saved) != nullptr ? saved : 0;
}

const UnlockableContentScriptable* GameManager::GetCurrentUnlockableContent(
    UnlockableContentType type) const {
    // An unknown kind shows the first bag, not the equipped one, because
    // CurrentUnlockableContentIndex returns 0 for it. With an empty catalogue the result is null.
    const UnlockableContentType kind = IsKnownKind(type) ? type : UnlockableContentType::BAG;
    return GetUnlockableContent(kind, CurrentUnlockableContentIndex(type));
}

std::int32_t GameManager::GetContentIndex(const UnlockableContentScriptable& content) const {
    const auto& catalogue = GetUnlockableContentArray(content.contentType);
    // Entries are matched by address, so content must be a reference into the catalogue itself. A
    // copy with equal fields gives -1.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (&catalogue[i] == &content) return static_cast<std::int32_t>(i);
    return -1;
}

bool GameManager::IsContentUnlocked(const UnlockableContentScriptable& content) {
    return Contains(UnlockedList(content.contentType), GetContentIndex(content));
}

bool GameManager::IsContentUnlocked(UnlockableContentType type, std::int32_t index, ClaimType claimType) {
    // An item claimed as RV counts as unlocked whatever the saved list holds. The overload taking
    // a content reference looks at the list alone, so the two can answer differently for the same
    // item.
    return claimType == ClaimType::RV || Contains(UnlockedList(type), index);
}

// ---- unlocking and equipping ------------------------------------------------

bool GameManager::UnlockContent(UnlockableContentType type, std::int32_t index) {
    // The kind is tested as well as the index because the save array lookup would send an unknown
    // kind to the bags. An index of -1 from GetContentIndex is stopped here too.
    if (!IsKnownKind(type) || GetUnlockableContent(type, index) == nullptr) {
        engine::Log::Error("GameManager - cannot unlock item " + std::to_string(index) + " of kind " +
                           std::to_string(static_cast<std::int32_t>(type)) + ": not in the catalogue");
        return false;
    }
    std::vector<std::int32_t>& unlocked = GetUnlockableContentSaveArray(type);
    // Already owned is no error: it returns false without a log, so true means that this call
    // added the item.
    if (Contains(unlocked, index)) return false;
    unlocked.push_back(index);
    ApplicationManager::datas().dirty(true);
    if (type == UnlockableContentType::CHARACTER)
        Kelvo::KVAttribution::trackEvent(Kelvo::AttributionTokens::UnlockCharacterToken());
    return true;
}

bool GameManager::UnlockContent(const UnlockableContentScriptable& content) {
    return UnlockContent(content.contentType, GetContentIndex(content));
}

void GameManager::SetCurrentUnlockableContent(UnlockableContentType type, std::int32_t index) {
    GameDatas& datas = ApplicationManager::datas();
    switch (type) {
        case UnlockableContentType::BAG:
            datas.selectedBag(index);
            break;
        case UnlockableContentType::BOARD:
            datas.selectedBoard(index);
            break;
        case UnlockableContentType::CHARACTER:
            datas.selectedCharacter(index);
            break;
        case UnlockableContentType::FX:
            datas.selectedFx(index);
            break;
        default:
            return;
    }
    // Raised after the choice is stored, so a listener that asks for the current item gets the new
    // one. The index is stored as given, with no test of ownership or range;
    // CurrentUnlockableContentIndex replaces one outside the catalogue on reading.
    EquipUnlockableContentAction.Invoke(type, index);
}

const UnlockableContentScriptable* GameManager::NextUnlockableContent(UnlockableContentType type) const {
    const auto& catalogue = GetUnlockableContentArray(type);
    const auto& unlocked = UnlockedList(type);
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (!Contains(unlocked, static_cast<std::int32_t>(i))) return &catalogue[i];
    // With everything owned the first entry is returned, so a non-null result does not mean that
    // something is left to unlock. With 4 entries and 0, 1 and 3 owned, the loop above returns
    // entry 2.
    return catalogue.empty() ? nullptr : &catalogue.front();
}

const UnlockableContentScriptable* GameManager::NextVipUnlockableContent() {
    const auto& weekly = ApplicationManager::assets().onWeeklyVIPUnlockableContentScriptableArray;
    // Goes in the order of the weekly list, not of the catalogues. Its pointers must be non-null
    // and point into a catalogue, as ownership is looked up through GetContentIndex.
    // HasWeeklyVipUnlockableContentRemaining tells a real next item from the fallback below.
    for (const UnlockableContentScriptable* item : weekly)
        if (!IsContentUnlocked(*item)) return item;
    return weekly.empty() ? nullptr : weekly.front();
}

bool GameManager::HasWeeklyVipUnlockableContentRemaining() {
    const auto& weekly = ApplicationManager::assets().onWeeklyVIPUnlockableContentScriptableArray;
    return std::ranges::any_of(
        weekly, [&](const UnlockableContentScriptable* item) { return !IsContentUnlocked(*item); });
}

// ---- random draws -----------------------------------------------------------

bool GameManager::IsEligibleForDraw(UnlockableContentType type, std::size_t index) const {
    // The index is not range checked here; callers loop over the same catalogue's size.
    return GetUnlockableContentArray(type)[index].claimType == ClaimType::Shop &&
           !Contains(UnlockedList(type), static_cast<std::int32_t>(index));
}

std::int32_t GameManager::RandomUnlockableContentRemainingCount(UnlockableContentType type) const {
    std::int32_t count = 0;
    for (std::size_t i = 0; i < GetUnlockableContentArray(type).size(); ++i)
        if (IsEligibleForDraw(type, i)) ++count;
    return count;
}

std::int32_t GameManager::RandomUnlockPrice(UnlockableContentType type) const {
    const GameConfig::GameSettings& game = ApplicationManager::config().game;
    const GameDatas& datas = ApplicationManager::datas();
    const auto owned = std::ranges::count_if(
        UnlockedList(type), [&](std::int32_t index) { return datas.IsKnownItem(type, index); });
    // A list repaired at load starts as [0], so with that one item owned the next costs
    // firstBuyPrice, and from two owned on it costs classicBuyPrice. Saved entries that GameDatas
    // does not know are not counted and do not raise the price.
    const std::int32_t price = owned < 2 ? game.firstBuyPrice : game.classicBuyPrice;
    // A negative configured price would turn into a huge number in the unsigned comparison of
    // CanAffordRandomUnlock, hence the floor at 0.
    return std::max(price, 0);
}

bool GameManager::CanAffordRandomUnlock(UnlockableContentType type) const {
    return RandomUnlockableContentRemainingCount(type) > 0 &&
           ApplicationManager::datas().softCurrency() >= static_cast<std::uint64_t>(RandomUnlockPrice(type));
}

bool GameManager::HasRandomUnlockableContentRemaining() const {
    return std::ranges::any_of(
        kKinds, [&](UnlockableContentType t) { return RandomUnlockableContentRemainingCount(t) > 0; });
}

RandomUnlockableContent GameManager::SelectRandomUnlockableContent() const {
    std::vector<UnlockableContentType> kinds;
    for (UnlockableContentType t : kKinds)
        if (RandomUnlockableContentRemainingCount(t) >= 1) kinds.push_back(t);
    if (kinds.empty()) {
        engine::Log::Error("GameManager - no shop item left to draw");
        return {};
    }
    // The kind is drawn first, each with equal chance, and the item after it. With 1 bag and 9
    // boards left, the bag comes up half the time and each board once in 18. The 0 passed below
    // means no limit on the entries.
    const auto pick = engine::Random::Range(0, static_cast<std::int32_t>(kinds.size()));
    return SelectRandomUnlockableContent(kinds[static_cast<std::size_t>(pick)], 0);
}

RandomUnlockableContent GameManager::SelectRandomUnlockableContent(UnlockableContentType type,
                                                                   std::int32_t count) const {
    const std::int32_t remaining = RandomUnlockableContentRemainingCount(type);
    // A count of zero or less, or one above what is left, means every eligible entry. It can still
    // be 0 after this line, when nothing is left, which the next test catches before the draw.
    if (count <= 0 || count > remaining) count = remaining;
    if (count == 0) {
        engine::Log::Error("GameManager - no shop item of kind " +
                           std::to_string(static_cast<std::int32_t>(type)) + " left to draw");
        return {};
    }
    // The (r + 1)-th eligible entry from the start of the catalogue.
    std::int32_t r = engine::Random::Range(0, count);
    const auto& catalogue = GetUnlockableContentArray(type);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (!IsEligibleForDraw(type, i)) continue;
        // The counter is compared before it is lowered. With entries 2, 5 and 6 eligible and a
        // count of 2, r is 0 or 1: 0 returns entry 2, while 1 passes over it and returns 5. Entry
        // 6 is out of reach.
        if (r-- == 0) return {&catalogue[i], static_cast<std::int32_t>(i)};
    }
    return {};  // unreachable: count never exceeds the eligible entries
}

RandomUnlockableContent GameManager::UnlockRandomUnlockableContent(UnlockableContentType type,
                                                                   std::int32_t count) {
    RandomUnlockableContent drawn = SelectRandomUnlockableContent(type, count);
    // content is null when there was nothing to draw, and then nothing is unlocked. No currency is
    // taken here, so charging the price is up to the caller.
    if (drawn.content) UnlockContent(type, drawn.index);
    return drawn;
}

void GameManager::UnlockVIPContent() {
    // Can be repeated without effect on the saved lists, since UnlockContent refuses an item that
    // is already owned.
    for (const UnlockableContentScriptable* item :
         ApplicationManager::assets().onVIPBoughtUnlockableContentScriptableArray)
        UnlockContent(*item);
}

void GameManager::UnlockAllContent() {
    engine::Log::Info("unlock all content !!!");
    // Every catalogue index in order, then the owned entries today's catalogue
    // does not hold, which stay the player's.
    for (UnlockableContentType type : kKinds) {
        std::vector<std::int32_t>& unlocked = GetUnlockableContentSaveArray(type);
        std::vector<std::int32_t> indexes(GetUnlockableContentArray(type).size());
        std::iota(indexes.begin(), indexes.end(), 0);
        // With 3 catalogue entries and a saved list of 0 and 7, the result is 0, 1, 2, 7. A
        // duplicate in the saved list is dropped on the way, because it is found in indexes the
        // second time.
        for (std::int32_t index : unlocked)
            if (!Contains(indexes, index)) indexes.push_back(index);
        unlocked = std::move(indexes);
    }
    // The lists were replaced directly rather than through UnlockContent, so the save has to be
    // marked here, and no character unlock event is sent.
    ApplicationManager::datas().dirty(true);
}

}  // namespace Vantor
