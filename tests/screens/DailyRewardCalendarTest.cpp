// The daily reward calendar on its own: which day is due on the UTC clock, how
// claims advance and cycle, what the preferences store keeps and how bad
// stored values are repaired, and how its content file is read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "screens/DailyRewards.h"
#include "support/TestFolders.h"

namespace {

using Vantor::Scene::MainScene::UI::DailyRewards;
using Vantor::Scene::MainScene::UI::DailyRewardsContent;

// UTC seconds of a date and time.
std::int64_t Utc(int year, unsigned month, unsigned day, unsigned hour = 12, unsigned minute = 0,
                 unsigned second = 0) {
    using namespace std::chrono;
    // Converting the calendar date to sys_days gives whole days since 1970-01-01 in UTC, so
    // neither the machine's time zone nor daylight saving enters the result.
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // Dividing one duration by another gives a plain count, here of seconds. With the default
    // noon, Utc(2026, 3, 10) is 1773144000, and one day later is exactly 86400 more.
    return (date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}) / seconds{1};
}

// Fixture with one calendar on a preferences file of its own. Members are destroyed in reverse
// order of declaration, so the subscriptions go before the runtime, and the scratch folder goes
// last, after the store that has its file there.
class Calendar : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store has to exist before Build(), which hands its raw pointer to the component. The
        // fixture keeps ownership.
        prefs = std::make_unique<engine::Preferences>(PrefsFile());
        calendar = Build();
    }
    std::filesystem::path PrefsFile() const { return folder.path() / "prefs.json"; }
    // A new calendar object on the store, with a recorder of the days it gives.
    DailyRewards* Build() {
        auto* object = engine::GameObject::Create("Calendar");
        auto* built = object->AddComponent<DailyRewards>();
        built->preferences = prefs.get();
        // The subscription is kept in the fixture because dropping it ends the listening, and a
        // calendar without a listener refuses every claim. The recorder therefore does two jobs:
        // it makes claims possible and it notes the days given.
        subscriptions.push_back(
            built->onClaimPrize.Subscribe([this](std::int32_t day) { given.push_back(day); }));
        return built;
    }
    // Claims at `time` on the clock; true when a day was given.
    bool ClaimAt(std::int64_t time) {
        // The clock object lives until the function returns, so Claim() runs entirely under the
        // given time. Tests can then jump forwards or backwards between calls without a clock of
        // their own.
        engine::ScopedWallClock clock(time);
        return calendar->Claim();
    }
    bool AvailableAt(std::int64_t time) {
        engine::ScopedWallClock clock(time);
        return calendar->IsRewardAvailable();
    }

    testsupport::ScratchFolder folder;
    engine::Runtime runtime;
    std::unique_ptr<engine::Preferences> prefs;
    DailyRewards* calendar = nullptr;
    std::vector<engine::Subscription> subscriptions;
    // Days in the order they were announced, from any calendar made by Build(), since each one
    // gets a recorder that appends here.
    std::vector<std::int32_t> given;
};

// ---- schedule ----

// Each step sets the clock, checks availability, then tries a claim (when
// asked) and checks what it gave.
struct Step {
    std::int64_t time;
    bool available;
    bool claim;
    // Doubles as the expected result of Claim(): a nonzero day means the claim must succeed, 0
    // means it must be refused and announce nothing.
    std::int32_t dayGiven;  // 0: nothing given
};
struct ScheduleCase {
    const char* name;
    std::vector<Step> steps;
};

class Schedule : public Calendar, public ::testing::WithParamInterface<ScheduleCase> {};

// Steps of one case run on the same calendar, so each starts from the state the previous ones
// left. Availability is checked even in steps that don't claim.
TEST_P(Schedule, GivesOneDayPerUtcCalendarDay) {
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // Declared inside the loop, so the clock is replaced for each step and stays fixed through
        // all the checks of that step.
        engine::ScopedWallClock clock(step.time);
        EXPECT_EQ(calendar->IsRewardAvailable(), step.available);
        if (!step.claim) continue;
        given.clear();
        // Read before the claim, because a successful claim moves CurrentDay() on. The day shown
        // beforehand must be the one the listener receives.
        const std::int32_t day = calendar->CurrentDay();
        EXPECT_EQ(calendar->Claim(), step.dayGiven != 0);
        if (step.dayGiven != 0) {
            EXPECT_EQ(day, step.dayGiven);
            EXPECT_EQ(given, std::vector<std::int32_t>{step.dayGiven});
            // Still under the same clock: the claim itself must use up the day, with no time
            // passing.
            EXPECT_FALSE(calendar->IsRewardAvailable());
        } else {
            EXPECT_TRUE(given.empty());
        }
    }
}

// The rows pin the rule that calendar dates count, not elapsed hours. A claim at 23:59:00 on March
// 10 leaves the next one due at 00:00:01 on March 11, 61 seconds later, while one at 00:00:05
// blocks the rest of that date, almost 24 hours.
std::vector<ScheduleCase> ScheduleCases() {
    const std::int64_t d = 86400;
    // Noon, so adding n * d lands on noon n dates later. Six claims give days 1 to 6 and the
    // seventh gives 1 again. Gaps neither reset nor skip: claims at +0, +5 and +40 days give 1, 2
    // and 3.
    const std::int64_t mar10 = Utc(2026, 3, 10);
    // The last two rows cover a clock that moves backwards. Going back to the evening before the
    // claim must not make a reward due, and March 11 still gives day 2. After a claim in 2031 and
    // a return to March 10, 2026, the wait must not last until 2031: the claim counts as made on
    // March 10, so day 2 is due at midnight.
    return {
        {"FreshPlayerMayClaimAtOnce", {{mar10, true, true, 1}}},
        {"ClaimedTodayWaitsForTheNextUtcDay",
         {{Utc(2026, 3, 10, 0, 0, 5), true, true, 1},
          {Utc(2026, 3, 10, 23, 59, 59), false, true, 0},
          {Utc(2026, 3, 11, 0, 0, 0), true, true, 2}}},
        {"LateEveningClaimThenJustAfterMidnight",
         {{Utc(2026, 3, 10, 23, 59, 0), true, true, 1}, {Utc(2026, 3, 11, 0, 0, 1), true, true, 2}}},
        {"SixDaysThenTheCycleStartsAgain",
         {{mar10, true, true, 1},
          {mar10 + d, true, true, 2},
          {mar10 + 2 * d, true, true, 3},
          {mar10 + 3 * d, true, true, 4},
          {mar10 + 4 * d, true, true, 5},
          {mar10 + 5 * d, true, true, 6},
          {mar10 + 6 * d, true, true, 1},
          {mar10 + 7 * d, true, true, 2}}},
        {"MissedDaysKeepTheDay",
         {{mar10, true, true, 1}, {mar10 + 5 * d, true, true, 2}, {mar10 + 40 * d, true, true, 3}}},
        {"ClockSetBackTheSameDayOrTheDayBefore",
         {{mar10, true, true, 1},
          {Utc(2026, 3, 10, 8), false, true, 0},
          {Utc(2026, 3, 9, 20), false, true, 0},
          {Utc(2026, 3, 10, 13), false, true, 0},
          {Utc(2026, 3, 11, 0), true, true, 2}}},
        {"ClaimUnderAClockFarAheadCountsAsMadeNow",
         {{Utc(2031, 1, 1), true, true, 1},
          {Utc(2026, 3, 10, 9), false, true, 0},
          {Utc(2026, 3, 10, 23, 59, 59), false, true, 0},
          {Utc(2026, 3, 11, 0), true, true, 2}}},
    };
}

// The case's name becomes the last part of the test's name, so it may hold only letters and digits
// and must be unique within the list.
INSTANTIATE_TEST_SUITE_P(Calendar, Schedule, ::testing::ValuesIn(ScheduleCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Calendar, ClaimWithNothingToGiveThePrizeIsRefusedAndStaysDue) {
    // Dropping the fixture's recorder leaves onClaimPrize without a listener. The claim must then
    // fail as a whole: were the day used up anyway, the player would lose a prize nobody handed
    // out.
    subscriptions.clear();  // nobody gives prizes
    EXPECT_FALSE(ClaimAt(Utc(2026, 3, 10)));
    EXPECT_TRUE(AvailableAt(Utc(2026, 3, 10)));
    EXPECT_EQ(calendar->CurrentDay(), 1);
    // No stamp may be written either, or the refusal would turn into a used day at the next
    // launch.
    EXPECT_FALSE(prefs->HasKey(DailyRewards::PrefKey::LastClaim));
}

// ---- storage ----

TEST_F(Calendar, ClaimIsSavedAndARebuiltCalendarOnTheReloadedStoreAgrees) {
    // Two claims on successive dates leave day 3 next and March 11 as the last claim, values that
    // differ from a fresh calendar's day 1 and stamp 0, so a store that lost them would show.
    ASSERT_TRUE(ClaimAt(Utc(2026, 3, 10)));
    ASSERT_TRUE(ClaimAt(Utc(2026, 3, 11)));

    // The next launch: the store read back from its file, a new calendar object.
    prefs = std::make_unique<engine::Preferences>(PrefsFile());
    // Build() takes the pointer from prefs, so it must follow the replacement of the store for the
    // new calendar to read the reloaded one.
    calendar = Build();
    EXPECT_EQ(calendar->CurrentDay(), 3);
    EXPECT_FALSE(AvailableAt(Utc(2026, 3, 11, 23)));
    EXPECT_TRUE(AvailableAt(Utc(2026, 3, 12)));
    EXPECT_EQ(calendar->state().lastClaim, static_cast<std::uint32_t>(Utc(2026, 3, 11)));
}

// One pair of raw stored values and what the calendar must make of them. The two values are
// repaired separately: a bad stamp leaves a good day alone, and a bad day falls back to 1.
struct StoredCase {
    const char* name;
    const char* lastClaim;  // null: a number stored instead of the text
    std::int32_t nextDay;
    bool nextDayAsText;
    std::uint32_t expectedLastClaim;
    std::int32_t expectedDay;
};

class StoredValues : public Calendar, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, BadValuesAreRepairedAndWrittenBack) {
    const StoredCase& c = GetParam();
    // The stamp is kept as text. A number under the same key has the wrong type and must read as
    // no claim, even though 12345 would be a possible time.
    if (c.lastClaim != nullptr)
        prefs->SetString(DailyRewards::PrefKey::LastClaim, c.lastClaim);
    else
        prefs->SetInt(DailyRewards::PrefKey::LastClaim, 12345);
    // The reverse for the day, which is kept as a number: the text "3" must give day 1, not 3.
    if (c.nextDayAsText)
        prefs->SetString(DailyRewards::PrefKey::NextDay, "3");
    else
        prefs->SetInt(DailyRewards::PrefKey::NextDay, c.nextDay);

    // The clock must be fixed before state() is read, since a stamp ahead of the clock is pulled
    // back to the current time.
    engine::ScopedWallClock clock(Utc(2026, 3, 10));
    // The calendar was built in SetUp, before these values were stored, so this call has to look
    // at the store and repair what it finds there.
    const DailyRewards::State state = calendar->state();
    EXPECT_EQ(state.lastClaim, c.expectedLastClaim);
    EXPECT_EQ(state.nextDay, c.expectedDay);
    // Written back in the store's file.
    engine::Preferences reread(PrefsFile());
    // A second store object reads the file itself, so a repair made only in memory would fail
    // here.
    EXPECT_EQ(reread.GetString(DailyRewards::PrefKey::LastClaim), std::to_string(c.expectedLastClaim));
    EXPECT_EQ(reread.GetInt(DailyRewards::PrefKey::NextDay), c.expectedDay);
    // A stamp of 0 means never claimed, so a reward is due at once. The stamp pulled back to now
    // is left out, as it counts as a claim made today.
    if (c.expectedLastClaim == 0) {
        EXPECT_TRUE(calendar->IsRewardAvailable());
    }
}

// Noon on March 9, the day before the clock used in the tests around it.
const std::uint32_t kMar9 = static_cast<std::uint32_t>(Utc(2026, 3, 9));

// Valid days are 1 to 6, so 0, -4 and 7 become 1. Text must be a whole number that fits 32
// unsigned bits: "1773000000s" fails for its last letter and 99999999999 exceeds 4294967295, so
// both become 0. The stamp 1804939200 is well formed but 368 days after the clock, so it becomes
// the clock's own time and the day stays 6.
INSTANTIATE_TEST_SUITE_P(Calendar, StoredValues,
                         ::testing::Values(StoredCase{"DayZero", "0", 0, false, 0, 1},
                                           StoredCase{"NegativeDay", "0", -4, false, 0, 1},
                                           StoredCase{"DayPastTheCycle", "0", 7, false, 0, 1},
                                           StoredCase{"DayStoredAsText", "0", 0, true, 0, 1},
                                           StoredCase{"NegativeStamp", "-86400", 4, false, 0, 4},
                                           StoredCase{"StampNotANumber", "yesterday", 2, false, 0, 2},
                                           StoredCase{"StampWithTrailingText", "1773000000s", 2, false, 0, 2},
                                           StoredCase{"StampBeyondTheClock", "99999999999", 5, false, 0, 5},
                                           StoredCase{"StampStoredAsANumber", nullptr, 5, false, 0, 5},
                                           StoredCase{"StampAYearAhead", "1804939200", 6, false,
                                                      static_cast<std::uint32_t>(Utc(2026, 3, 10)), 6}),
                         [](const auto& param) { return std::string(param.param.name); });

// The counterpart of the repairs: day 6 is the highest valid value and must survive reading.
// Claiming it must announce 6 and wrap the next day to 1.
TEST_F(Calendar, GoodStoredValuesAreKept) {
    prefs->SetString(DailyRewards::PrefKey::LastClaim, std::to_string(kMar9));
    prefs->SetInt(DailyRewards::PrefKey::NextDay, 6);
    EXPECT_EQ(calendar->state().lastClaim, kMar9);
    EXPECT_EQ(calendar->CurrentDay(), 6);
    EXPECT_FALSE(AvailableAt(Utc(2026, 3, 9, 23)));
    ASSERT_TRUE(ClaimAt(Utc(2026, 3, 10)));
    EXPECT_EQ(given, std::vector<std::int32_t>{6});
    EXPECT_EQ(calendar->CurrentDay(), 1);
}

// The preferences pointer is left unset here. A claim must still advance the day and block a
// second one at the same instant.
TEST(CalendarWithoutStore, KeepsItsStateInMemory) {
    engine::Runtime runtime;
    auto* calendar = engine::GameObject::Create("Calendar")->AddComponent<DailyRewards>();
    // Does nothing with the day, but has to stay alive through the test: without a listener the
    // first claim would be refused.
    const engine::Subscription listener = calendar->onClaimPrize.Subscribe([](std::int32_t) {});
    engine::ScopedWallClock clock(Utc(2026, 3, 10));
    EXPECT_TRUE(calendar->Claim());
    EXPECT_FALSE(calendar->Claim());
    EXPECT_EQ(calendar->CurrentDay(), 2);
}

// ---- rewards and content ----

TEST_F(Calendar, RewardOfDaysOutsideTheCycleIsZero) {
    // Each amount equals its day number, so a lookup that is off by one shows up at once.
    calendar->rewards = {1, 2, 3, 4, 5, 6};
    // Days count from 1 and the array from 0: day 6 reads the last entry, while 0, 7 and -1 must
    // give 0 coins instead of reading outside the array.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{1, 1}, {2, 2}, {5, 5}, {6, 6},
                                                                      {0, 0}, {7, 0}, {-1, 0}};
    for (const auto& [day, coins] : cases) EXPECT_EQ(calendar->GetReward(day).reward, coins) << "day " << day;
}

// Loads the real catalogue once per test, because content files refer to items by name and those
// names must resolve against it.
class ContentFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(assets.LoadFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "catalogue.json"));
    }
    DailyRewardsContent Load(const std::string& text) {
        const std::filesystem::path path = folder.path() / "daily_rewards.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadContent opens the file.
        std::ofstream(path) << text;
        return DailyRewards::LoadContent(path, assets);
    }
    // Returns the address of the catalogue's own entry, valid as long as assets keeps it. Tests
    // compare addresses, so loaded content must point at these entries and not at copies.
    const Vantor::UnlockableContentScriptable* Item(Vantor::UnlockableContentType type,
                                                    const std::string& name) {
        for (const auto& entry : assets.Catalogue(type))
            if (entry.name == name) return &entry;
        return nullptr;
    }

    testsupport::ScratchFolder folder;
    Vantor::GameAssets assets;
};

TEST_F(ContentFile, AuthoredFileNamesSpecialItemsOfTheirKinds) {
    const DailyRewardsContent content =
        DailyRewards::LoadContent(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "daily_rewards.json", assets);
    // Indexes 1 and 4 are days 2 and 5, the coin days. The later one must pay more.
    EXPECT_GT(content.rewards[1], 0);
    EXPECT_GT(content.rewards[4], content.rewards[1]);
    struct Expect {
        const Vantor::UnlockableContentScriptable* item;
        Vantor::UnlockableContentType type;
    };
    // The VIP item may be of any kind, so it is compared with its own type, which always matches.
    // The conditional only avoids reading through a null pointer while the list is built, leaving
    // ASSERT_NE below to report the missing item.
    for (const auto& [item, type] :
         {Expect{content.unlockableCharacter, Vantor::UnlockableContentType::CHARACTER},
          Expect{content.unlockableBoard, Vantor::UnlockableContentType::BOARD},
          Expect{content.unlockableBag, Vantor::UnlockableContentType::BAG},
          Expect{content.unlockableVip, content.unlockableVip ? content.unlockableVip->contentType
                                                              : Vantor::UnlockableContentType::FX}}) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->contentType, type) << item->name;
        // Not something the shop's random draw hands out.
        EXPECT_NE(item->claimType, Vantor::ClaimType::Shop) << item->name;
        EXPECT_NE(item->claimType, Vantor::ClaimType::RV) << item->name;  // owned by everyone anyway
    }
}

TEST_F(ContentFile, BadFieldsTakeDefaultsAndUnknownNamesGiveNothing) {
    using Type = Vantor::UnlockableContentType;
    // Default-constructed content supplies the expected amounts, so the cases follow if the
    // defaults change.
    const DailyRewardsContent defaults;
    struct Case {
        const char* name;
        const char* text;
        std::array<std::int32_t, 6> rewards;
        const Vantor::UnlockableContentScriptable* character;
        const Vantor::UnlockableContentScriptable* vip;
    };
    const auto* duke = Item(Type::CHARACTER, "Duke Diamond");
    const auto* lightning = Item(Type::FX, "Lightning");
    const auto* rookie = Item(Type::CHARACTER, "Rookie");
    const auto* galaxy = Item(Type::BOARD, "Galaxy");
    // A name missing from the catalogue would give a null pointer here and turn an expected item
    // into an expected nothing, so the test stops first.
    ASSERT_TRUE(duke && lightning && rookie && galaxy);
    // Two kinds of fault are kept apart. A field of the wrong shape, such as the number 3 for a
    // name or the kind "HAT", falls back to the default item, while a well-formed name that isn't
    // found in its kind gives null. Amounts are judged one by one in a list of six, so [1, -5,
    // "x", 2.5, 99999999, 6] keeps 1 and 6, but a list of two is dropped whole.
    const std::vector<Case> cases = {
        {"missing file", nullptr, defaults.rewards, duke, lightning},
        {"not json", "{ rewards: ", defaults.rewards, duke, lightning},
        {"not an object", "[1, 2]", defaults.rewards, duke, lightning},
        {"empty object", "{}", defaults.rewards, duke, lightning},
        {"good",
         R"({"rewards": [1, 2, 3, 4, 5, 6], "unlockableCharacter": "Rookie",
                     "unlockableVip": {"type": "BOARD", "name": "Galaxy"}})",
         {1, 2, 3, 4, 5, 6},
         rookie,
         galaxy},
        {"short reward list", R"({"rewards": [1, 2]})", defaults.rewards, duke, lightning},
        {"bad amounts keep their defaults",
         R"({"rewards": [1, -5, "x", 2.5, 99999999, 6]})",
         {1, defaults.rewards[1], defaults.rewards[2], defaults.rewards[3], defaults.rewards[4], 6},
         duke,
         lightning},
        {"unknown names give nothing",
         R"({"unlockableCharacter": "Nobody", "unlockableVip": {"type": "FX", "name": "Nothing"}})",
         defaults.rewards, nullptr, nullptr},
        {"a name of another kind gives nothing", R"({"unlockableCharacter": "Galaxy"})", defaults.rewards,
         nullptr, lightning},
        {"fields of the wrong shape take defaults",
         R"({"unlockableCharacter": 3, "unlockableVip": {"type": "HAT", "name": "Galaxy"}})",
         defaults.rewards, duke, lightning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Load() writes to a different file name, so missing.json never exists in the scratch
        // folder and the null case really opens nothing.
        const DailyRewardsContent content =
            c.text ? Load(c.text) : DailyRewards::LoadContent(folder.path() / "missing.json", assets);
        EXPECT_EQ(content.rewards, c.rewards);
        EXPECT_EQ(content.unlockableCharacter, c.character);
        EXPECT_EQ(content.unlockableVip, c.vip);
    }
}

}  // namespace
