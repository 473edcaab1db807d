#pragma once
// The daily login reward calendar: six prize days, one claim per UTC calendar
// day (the day turns at 00:00 UTC on the game's clock, ApplicationManager::
// utcTime()). Each claim gives the calendar's current day and moves it on by
// one, 6 wrapping to 1; a day the player misses does not reset it.
//
// Who calls it: the main menu asks IsRewardAvailable() and opens the reward
// view (screens/DailyRewardsInterface.h), whose claim button calls Claim().
// Claim() raises onClaimPrize(day); the prize component on the same object
// (screens/OnDailyRewardClaimPrize.h) turns the day into coins or an item.
// A claim nobody listens to is refused, so a prize is never lost.
//
// Storage: the last claim's UTC stamp and the next day live in the
// preferences store (PrefKey below), written and saved right after a claim.
// The store is read on every question, so a calendar rebuilt on the same
// store answers the same. Stored values that cannot be right are repaired
// (logged) and written back: a day outside 1..6 becomes day 1, a stamp that is
// not a whole number of seconds in the clock's range becomes "never claimed".
// A last claim later than now (the clock was set back) counts as a claim made
// today: nothing more is given until the clock passes it and a later UTC day
// begins; one more than a day ahead (claimed under a clock far ahead) is
// rewritten as a claim made now, so the player waits one day, not until then.
// Without any store (no `preferences` and no application manager) the state
// is kept in memory for the object's life.
//
// The prize amounts and the four items come from content/daily_rewards.json
// (LoadContent, Apply); the builder (screens/DailyRewardScreens.h) applies it.
// Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Preferences;
}

namespace Vantor::Scene::MainScene::UI {

// What the calendar gives, as read from its content file.
struct DailyRewardsContent {
    // Coins by day (index day − 1); only the money days pay them out.
    std::array<std::int32_t, 6> rewards{0, 150, 0, 0, 300, 0};
    const UnlockableContentScriptable* unlockableBag = nullptr;
    const UnlockableContentScriptable* unlockableCharacter = nullptr;
    const UnlockableContentScriptable* unlockableBoard = nullptr;
    const UnlockableContentScriptable* unlockableVip = nullptr;
};

class DailyRewards : public engine::Component {
  public:
    struct Reward {
        std::int32_t reward = 0;
    };
    static constexpr std::int32_t kDayCount = 6;  // the calendar cycles through days 1..kDayCount
    static constexpr std::int64_t kSecondsPerDay = 86400;
    // Coins no single day may pay (a larger content value is refused).
    static constexpr std::int32_t kMaximumReward = 1000000;

    // Preference store keys: the last claim's UTC seconds as decimal text
    // (0 or absent: never claimed), the day the next claim gives (integer).
    struct PrefKey {
        static constexpr std::string_view LastClaim = "DailyRewardLastClaimUtc";
        static constexpr std::string_view NextDay = "DailyRewardNextDay";
    };

    // The stored state after repairs.
    struct State {
        std::uint32_t lastClaim = 0;  // UTC seconds, 0 = never
        std::int32_t nextDay = 1;     // 1..kDayCount
    };

    engine::Event<std::int32_t> onClaimPrize;  // day 1..kDayCount, raised by Claim()

    // ---- content (set by Apply or directly) ----
    const UnlockableContentScriptable* unlockableBag = nullptr;
    const UnlockableContentScriptable* unlockableCharacter = nullptr;
    const UnlockableContentScriptable* unlockableBoard = nullptr;
    const UnlockableContentScriptable* unlockableVip = nullptr;
    std::array<std::int32_t, kDayCount> rewards = DailyRewardsContent{}.rewards;

    // The store to keep the state in; null uses the game's preferences store
    // (ApplicationManager::environment().prefs). Must outlive its use.
    engine::Preferences* preferences = nullptr;

    // One claim per UTC calendar day: never claimed, or the last claim was on
    // an earlier UTC day than now.
    bool IsRewardAvailable() const;
    // The day the next claim gives, 1..kDayCount.
    std::int32_t CurrentDay() const;
    // The coins of `day`; 0 for a day outside 1..kDayCount.
    Reward GetReward(std::int32_t day) const;
    // Gives the current day: stores the claim, saves, then raises
    // onClaimPrize(day). False, and nothing given or stored, when no reward is
    // available or nothing listens to onClaimPrize.
    bool Claim();
    // The state as stored now (repaired).
    State state() const;

    void Apply(const DailyRewardsContent& content);

    // Reads the content file: {"rewards": [six whole numbers ≥ 0],
    // "unlockableCharacter": name, "unlockableBoard": name, "unlockableBag":
    // name, "unlockableVip": {"type": "BAG"|"BOARD"|"CHARACTER"|"FX", "name":
    // name}}, the names being catalogue entry names of the kind. A missing or
    // malformed file, or a missing or bad field, is logged and takes its
    // default; a name the catalogue does not have (or a skipped entry) is
    // logged and leaves that item empty, so its day gives nothing.
    static DailyRewardsContent LoadContent(const std::filesystem::path& path, const GameAssets& assets);

  private:
    engine::Preferences* Store() const;
    void Write(const State& state) const;

    mutable State m_memory;  // the state when there is no store
};

}  // namespace Vantor::Scene::MainScene::UI
