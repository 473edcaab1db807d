/*
 * Decides whether the day's prize may be claimed and remembers the last claim and the next day.
 * LoadContent turns the JSON file into amounts and catalogue items, and Apply copies them into the
 * calendar; neither touches the claim state. Questions about the schedule read that state afresh
 * through state(), which may write to the store itself when it repairs a bad value. Claim() checks
 * first, then stores the new state through Write(), and only then raises the prize event.
 */
#include "screens/DailyRewards.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Preferences.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

using nlohmann::json;

// The items a calendar gives when its file names none: special items that the
// shop's random draw never hands out.
struct ItemName {
    UnlockableContentType type;
    // Not owned. ReadItem points it at a local string, so an ItemName built there must not outlive
    // the call.
    const char* name;
};
// Each default stands in when its own field is missing or malformed, and all four when the file
// cannot be used. A well-formed name that the catalogue lacks does not fall back to them.
constexpr ItemName kDefaultCharacter{UnlockableContentType::CHARACTER, "Duke Diamond"};
constexpr ItemName kDefaultBoard{UnlockableContentType::BOARD, "Starlight Deck"};
constexpr ItemName kDefaultBag{UnlockableContentType::BAG, "Midnight Star"};
constexpr ItemName kDefaultVip{UnlockableContentType::FX, "Lightning"};

// The order must match the values of UnlockableContentType: FindItem indexes this table with the
// enum, and ReadItem casts a position in it back to the enum. "CHARACTER" at position 2, for
// instance, becomes value 2.
constexpr std::array<std::string_view, 4> kTypeNames{"BAG", "BOARD", "CHARACTER", "FX"};

void Complain(const std::string& what) {
    engine::Log::Error("DailyRewards - " + what);
}

// Whole UTC days since the clock's zero, by integer division: 86399 gives day 0 and 86400 gives
// day 1.
std::int64_t DayOf(std::uint32_t stamp) {
    return static_cast<std::int64_t>(stamp) / DailyRewards::kSecondsPerDay;
}

// Accepts only text that is a decimal number from end to end: "12a" stops early, and "-5" or empty
// text does not parse. Reading into 64 bits lets a value above 4294967295 be seen and refused
// instead of wrapping into a plausible stamp.
std::optional<std::uint32_t> ParseStamp(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end ||
        value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Returns the first entry with exactly this name that is not a placeholder. The result points at
// the catalogue's entry, so that entry must outlive the content and the calendar holding it.
const UnlockableContentScriptable* FindItem(const GameAssets& assets, const ItemName& item,
                                            const std::string& field) {
    for (const UnlockableContentScriptable& entry : assets.Catalogue(item.type))
        if (entry.name == item.name && !entry.placeholder) return &entry;
    Complain(field + ": no " + std::string(kTypeNames[static_cast<std::size_t>(item.type)]) + " named \"" +
             item.name + "\" in the catalogue; that day gives nothing");
    return nullptr;
}

// The item a field names: a plain name in the kind of `fallback`, or for the
// VIP field {"type", "name"}. A missing or malformed field keeps `fallback`.
const UnlockableContentScriptable* ReadItem(const json& root, const char* key, const ItemName& fallback,
                                            bool typed, const GameAssets& assets) {
    ItemName item = fallback;
    std::string name = fallback.name;
    if (!root.contains(key)) {
        Complain(std::string("\"") + key + "\" missing; default \"" + fallback.name + "\" used");
    } else if (!typed) {
        if (root[key].is_string()) {
            name = root[key].get<std::string>();
        } else {
            Complain(std::string("\"") + key + "\" must be a name; default \"" + fallback.name + "\" used");
        }
    } else {
        const json& value = root[key];
        // Both pointers stay null unless the value is an object with that field, which lets one
        // condition below cover every malformed shape. An unknown type discards the name as well,
        // so a name is not looked up in the wrong kind.
        const json* type = value.is_object() && value.contains("type") ? &value["type"] : nullptr;
        const json* named = value.is_object() && value.contains("name") ? &value["name"] : nullptr;
        const auto known = type != nullptr && type->is_string()
                               ? std::find(kTypeNames.begin(), kTypeNames.end(), type->get<std::string>())
                               : kTypeNames.end();
        if (known == kTypeNames.end() || named == nullptr || !named->is_string()) {
            Complain(std::string("\"") + key +
                     "\" must be {\"type\": BAG|BOARD|CHARACTER|FX, \"name\": name}; default \"" +
                     fallback.name + "\" used");
        } else {
            item.type = static_cast<UnlockableContentType>(known - kTypeNames.begin());
            name = named->get<std::string>();
        }
    }
    // Set after the last change to `name`, since assigning to the string could leave an earlier
    // c_str() pointer stale.
    item.name = name.c_str();
    return FindItem(assets, item, key);
}

}  // namespace

// ---- content -----------------------------------------------------------------

DailyRewardsContent DailyRewards::LoadContent(const std::filesystem::path& path, const GameAssets& assets) {
    // Starts with the default amounts; a value from the file replaces one only after passing its
    // checks.
    DailyRewardsContent content;
    json root = json::object();
    // Separates an unusable file from a valid but empty object: with {} each missing field is
    // reported, with an unreadable file only the file is.
    bool usable = false;
    std::string text;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        Complain("cannot read " + path.string() + ": " + read.error + "; defaults used");
    } else {
        // The false argument turns exceptions off, so a syntax error comes back as a discarded
        // value that has to be tested for.
        json parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            Complain(path.string() + " is not a JSON object; defaults used");
        } else {
            root = std::move(parsed);
            usable = true;
        }
    }

    if (usable && root.contains("rewards")) {
        const json& list = root["rewards"];
        // A list of the wrong length is ignored whole, because its entries could not be matched to
        // days; in a list of the right length a bad entry costs only its own day.
        if (!list.is_array() || list.size() != static_cast<std::size_t>(kDayCount)) {
            Complain("\"rewards\" must list " + std::to_string(kDayCount) + " amounts; defaults used");
        } else {
            for (std::size_t day = 0; day < list.size(); ++day) {
                const json& amount = list[day];
                // The type test must come first, as get() throws on a string. 150.0 and "150" are
                // refused, 1000000 passes and 1000001 does not; the upper limit also keeps the
                // cast to 32 bits exact.
                if (amount.is_number_integer() && amount.get<std::int64_t>() >= 0 &&
                    amount.get<std::int64_t>() <= kMaximumReward) {
                    content.rewards[day] = static_cast<std::int32_t>(amount.get<std::int64_t>());
                } else {
                    Complain("\"rewards\" day " + std::to_string(day + 1) + ": " + amount.dump() +
                             " is not a whole number from 0 to " + std::to_string(kMaximumReward) +
                             "; default " + std::to_string(content.rewards[day]) + " used");
                }
            }
        }
    } else if (usable) {
        Complain("\"rewards\" missing; defaults used");
    }

    // A file that could not be used has already been reported once: the items
    // then quietly take their defaults.
    auto item = [&](const char* key, const ItemName& fallback, bool typed) {
        if (!usable) return FindItem(assets, fallback, key);
        return ReadItem(root, key, fallback, typed, assets);
    };
    // The first three fields have a fixed kind and hold a plain name; only the VIP field names its
    // kind.
    content.unlockableCharacter = item("unlockableCharacter", kDefaultCharacter, false);
    content.unlockableBoard = item("unlockableBoard", kDefaultBoard, false);
    content.unlockableBag = item("unlockableBag", kDefaultBag, false);
    content.unlockableVip = item("unlockableVip", kDefaultVip, true);
    return content;
}

void DailyRewards::Apply(const DailyRewardsContent& content) {
    rewards = content.rewards;
    unlockableBag = content.unlockableBag;
    unlockableCharacter = content.unlockableCharacter;
    unlockableBoard = content.unlockableBoard;
    unlockableVip = content.unlockableVip;
}

// ---- schedule ----------------------------------------------------------------

engine::Preferences* DailyRewards::Store() const {
    if (preferences != nullptr) return preferences;
    // This pointer may be null too, so callers must test the result even when the application
    // manager is up.
    if (ApplicationManager::isInitialized()) return ApplicationManager::environment().prefs;
    return nullptr;
}

// Const, with a mutable memory copy, so that the const state() can store its repairs. The memory
// copy is set before the store is looked up, which makes the call work without one.
void DailyRewards::Write(const State& state) const {
    m_memory = state;
    engine::Preferences* store = Store();
    if (store == nullptr) return;
    // Text holds the stamp's full unsigned range, while a signed 32-bit integer ends at
    // 2147483647.
    store->SetString(PrefKey::LastClaim, std::to_string(state.lastClaim));
    store->SetInt(PrefKey::NextDay, state.nextDay);
    store->Save();
}

// The two values are repaired separately: a stored stamp "abc" beside day 4 gives "never claimed"
// but keeps day 4.
DailyRewards::State DailyRewards::state() const {
    engine::Preferences* store = Store();
    if (store == nullptr) return m_memory;

    State read;
    bool repaired = false;
    if (store->HasKey(PrefKey::LastClaim)) {
        // The fallback "?" is deliberately not a number: if the store returns it, ParseStamp
        // refuses it and the key gets repaired.
        const std::string text = store->GetString(PrefKey::LastClaim, "?");
        if (const auto stamp = ParseStamp(text)) {
            read.lastClaim = *stamp;
        } else {
            Complain("stored last claim \"" + text + "\" is not a time stamp; reset to never claimed");
            repaired = true;
        }
    }
    if (store->HasKey(PrefKey::NextDay)) {
        const std::int32_t day = store->GetInt(PrefKey::NextDay, 0);
        if (!store->HasInt(PrefKey::NextDay)) {
            Complain("stored day is not a whole number; reset to day 1");
            repaired = true;
        } else if (day < 1 || day > kDayCount) {
            Complain("stored day " + std::to_string(day) + " is not a calendar day; reset to day 1");
            repaired = true;
        } else {
            read.nextDay = day;
        }
    }
    const std::uint32_t now = ApplicationManager::utcTime();
    // The first test guards the unsigned subtraction, which would wrap for a past claim. With now
    // at 1000000, a stamp of 1086400 is left alone and 1086401 is rewritten.
    if (read.lastClaim > now && read.lastClaim - now > kSecondsPerDay) {
        // Claimed under a clock more than a day ahead: the claim becomes one
        // made now, so the next UTC day gives the next claim.
        engine::Log::Warning("DailyRewards - last claim " + std::to_string(read.lastClaim) +
                             " is more than a day after now " + std::to_string(now) +
                             "; counted as a claim made now");
        read.lastClaim = now;
        repaired = true;
    }
    // Writing the repair back stops the same complaint from being logged on every question; the
    // open view asks each frame.
    if (repaired) Write(read);
    return read;
}

bool DailyRewards::IsRewardAvailable() const {
    const State current = state();
    if (current.lastClaim == 0) return true;
    // A last claim later than now (the clock went back) counts as today's.
    const std::uint32_t now = ApplicationManager::utcTime();
    // Calendar days are compared, not elapsed time: after a claim at 86399 the next is due one
    // second later, while a claim at 86400 blocks until 172800.
    return current.lastClaim <= now && DayOf(now) > DayOf(current.lastClaim);
}

std::int32_t DailyRewards::CurrentDay() const {
    return state().nextDay;
}

DailyRewards::Reward DailyRewards::GetReward(std::int32_t day) const {
    // Guards the array index. The amount is returned for any valid day, whether or not that day is
    // one that shows coins.
    if (day < 1 || day > kDayCount) return {};
    return {rewards[static_cast<std::size_t>(day - 1)]};
}

bool DailyRewards::Claim() {
    if (!IsRewardAvailable()) return false;
    // Tested before anything is written, so a refused claim leaves the day and the stamp ready for
    // another try.
    if (!onClaimPrize.HasSubscribers()) {
        Complain("nothing gives the prize now; the claim waits for later");
        return false;
    }
    // Read before Write moves the calendar on, because the event must carry the day being given.
    // The new day is day % 6 + 1: 5 becomes 6, and 6 becomes 1.
    const std::int32_t day = state().nextDay;
    // A claim at the clock's very start would read as "never claimed".
    Write({std::max<std::uint32_t>(ApplicationManager::utcTime(), 1), day % kDayCount + 1});
    // Raised after the save, so a listener that asks the calendar already sees the claim, and
    // stopping the game during the event does not make the day claimable again.
    onClaimPrize.Invoke(day);
    return true;
}

}  // namespace Vantor::Scene::MainScene::UI
