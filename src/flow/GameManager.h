#pragma once
// The main scene's manager of play: the level being played (choosing,
// loading, starting, retrying it, and the bookkeeping of its result), the
// per-difficulty throw weight sums, the input switch of the player's bag, the
// count of levels started, and the unlockable items (which are unlocked and
// equipped, what to offer next, the random draws of the shop and the daily
// gift). Reached through Singleton<GameManager>::Instance(). Main thread only.
//
// A load replaces the current level one frame after destroying it; a start
// asked for while no level exists waits for the load and runs once.
//
// Items are identified by kind and index in the kind's catalogue
// (ApplicationManager::assets()); the unlocked lists and equipped indexes live
// in the saved record (ApplicationManager::datas()), and every change marks it
// dirty.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <functional>

#include "base/GameAssets.h"
#include "base/LevelTemplate.h"
#include "base/Singleton.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "flow/PlayableLevel.h"

namespace Vantor {

class Level;

// An item drawn at random with its index in its kind's catalogue; content is
// null when nothing could be drawn.
struct RandomUnlockableContent {
    const UnlockableContentScriptable* content = nullptr;
    std::int32_t index = -1;
};

class GameManager : public Singleton<GameManager> {
  public:
    static constexpr std::size_t kDifficultyCount = 8;

    // Raised after an item is equipped, with its kind and index.
    static inline engine::Event<UnlockableContentType, std::int32_t> EquipUnlockableContentAction;
    // Raised at the end of LevelWon, after the success haptic: the effects
    // manager plays the celebration particles.
    static inline engine::Event<> WinCelebrationAction;

    // Builds the level object of a template and returns its level component
    // (one that is also a PlayableLevel), or null when it cannot. Set by the
    // scene that holds this manager; unset, loads log an error and load nothing.
    using LevelFactory = std::function<engine::Component*(const LevelTemplate& level)>;
    LevelFactory levelFactory;

    bool canInput = false;     // the player's bag may react to touches
    std::int32_t nbLevel = 1;  // levels started in this run
    // Asks the store-review component for a review (set by the rating prompt;
    // none: no review is asked for).
    std::function<void()> appReview;

    // Registers the instance, then owns the items given from the first start.
    void Awake() override;

    // ---- levels ----
    // The level in play as the type asked for (the match's Level by default):
    // null when there is none or it is of another type. Callers include the
    // header of the type they ask for.
    template <typename L = Level>
    L* CurrentLevel() const {
        return dynamic_cast<L*>(m_currentLevel.Get());
    }
    // The current level's index in the level list, -1 for a level loaded from a template.
    std::int32_t CurrentLevelIndex() const { return m_currentLevelIndex; }
    // Loads the level that comes next in the progression and returns its index:
    // the next unwon level of the list, then the list again in order, one step
    // per further win.
    std::int32_t LoadNextLevel();
    // The choice LoadNextLevel makes, total over every saved value: a
    // progression inside [0, count) is that level; a negative one is level 0;
    // one at or past the end replays the list at postGameDone modulo count (a
    // negative postGameDone included, always in [0, count)). 0 for an empty list.
    static std::int32_t NextLevelIndex(std::int32_t progression, std::int32_t postGameDone,
                                       std::size_t count);
    void LoadLevel(std::int32_t levelIndex);
    void LoadLevel(const LevelTemplate& level, bool isInternational);
    // Starts the current level, or as soon as the load in progress creates it.
    void StartLoadedLevel();
    // Asks the current level to retry; returns the current index.
    std::int32_t ReloadCurrentLevel();
    void RemoveCurrentLevel();
    // The result of the current match: events, progression, the level's own
    // handling, haptics and (won) the celebration particles.
    void LevelWon();
    void LevelFailed();

    // The sum of the throw weights of a difficulty (cached once non-zero); 0
    // with an error log for a difficulty outside the eight.
    std::int32_t GetValueToRand(std::int32_t levelDifficulty);

    // ---- items ----
    const std::vector<UnlockableContentScriptable>& GetUnlockableContentArray(
        UnlockableContentType type) const;
    // The live unlocked list of the kind (a kind outside the four reads as BAG).
    std::vector<std::int32_t>& GetUnlockableContentSaveArray(UnlockableContentType type);
    // The catalogue entry, or null when the index is outside the catalogue.
    const UnlockableContentScriptable* GetUnlockableContent(UnlockableContentType type,
                                                            std::int32_t index) const;
    // The equipped item of the kind (null only for an empty catalogue). An
    // equipped index today's catalogue does not hold (content that failed to
    // load or was shortened) stays saved, and the kind's first item is shown
    // and played meanwhile; a kind outside the four reads as BAG's first item.
    const UnlockableContentScriptable* GetCurrentUnlockableContent(UnlockableContentType type) const;
    // The index of that shown item: the saved one when the catalogue holds it, else 0.
    std::int32_t CurrentUnlockableContentIndex(UnlockableContentType type) const;
    // The position of the item in its own kind's catalogue, or -1.
    std::int32_t GetContentIndex(const UnlockableContentScriptable& content) const;

    bool IsContentUnlocked(const UnlockableContentScriptable& content);
    // RV items count as unlocked whatever the saved list says.
    bool IsContentUnlocked(UnlockableContentType type, std::int32_t index, ClaimType claimType);

    // True when the item was newly unlocked. An index outside the catalogue
    // (negative included) or a kind outside the four is refused with an error
    // log and answers false. A new character sends its attribution event.
    bool UnlockContent(UnlockableContentType type, std::int32_t index);
    bool UnlockContent(const UnlockableContentScriptable& content);
    // Equips an item and raises EquipUnlockableContentAction.
    void SetCurrentUnlockableContent(UnlockableContentType type, std::int32_t index);

    // The first locked item of the kind, or entry 0 when all are unlocked.
    const UnlockableContentScriptable* NextUnlockableContent(UnlockableContentType type) const;
    // The first locked weekly VIP item, or the list's entry 0 when all are unlocked.
    const UnlockableContentScriptable* NextVipUnlockableContent();
    bool HasWeeklyVipUnlockableContentRemaining();

    // Shop items of the kind not yet unlocked.
    std::int32_t RandomUnlockableContentRemainingCount(UnlockableContentType type) const;
    bool HasRandomUnlockableContentRemaining() const;
    // The shop's price of the next random item of the kind: firstBuyPrice while
    // fewer than two items of the kind's catalogue are owned, else
    // classicBuyPrice (never below 0).
    std::int32_t RandomUnlockPrice(UnlockableContentType type) const;
    // A Shop item of the kind is still locked and the balance covers its price.
    bool CanAffordRandomUnlock(UnlockableContentType type) const;
    // The daily gift's draw: a kind with something left (each such kind equally
    // likely), then one of its eligible items. Nothing eligible: an error log and
    // no item.
    RandomUnlockableContent SelectRandomUnlockableContent() const;
    // One eligible (Shop, locked) item of the kind, each equally likely, drawn
    // among the first `count` eligible ones (0: all of them). Nothing eligible:
    // an error log and no item.
    RandomUnlockableContent SelectRandomUnlockableContent(UnlockableContentType type,
                                                          std::int32_t count) const;
    // The same draw, then unlocks the item drawn.
    RandomUnlockableContent UnlockRandomUnlockableContent(UnlockableContentType type, std::int32_t count);

    // Unlocks the items owned from the first start (the VIP list).
    void UnlockVIPContent();
    // Unlocks every item of every kind (debug tools); equipped items stay, and
    // so do owned entries today's catalogue does not hold.
    void UnlockAllContent();

  private:
    engine::Coroutine LoadLevelCR(LevelTemplate level);

    const std::vector<std::int32_t>& UnlockedList(UnlockableContentType type) const;
    bool IsEligibleForDraw(UnlockableContentType type, std::size_t index) const;

    std::int32_t m_valueToRandByDifficulty[kDifficultyCount] = {};
    bool m_startOnLoad = false;
    std::int32_t m_currentLevelIndex = -1;
    PlayableLevel* CurrentPlayable() const;

    engine::Ref<engine::Component> m_currentLevel;
};

}  // namespace Vantor
