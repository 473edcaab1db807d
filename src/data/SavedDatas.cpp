/*
 * Turns the progress record into JSON text and back through one shared field list, VisitFields.
 * ToJson runs it with a JsonWriter that appends keys and values to a string; FromJson parses the
 * text into a tree and runs the same list with a JsonReader that looks the keys up. Overloads of
 * AppendValue and ReadValue pick the conversion from the field's C++ type, so that type also sets
 * the range accepted on reading. The visitors carry the state between fields: the text so far, or
 * the first error.
 */
#include "data/SavedDatas.h"

#include <charconv>
#include <limits>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Vantor {
namespace {

using nlohmann::json;

// Calls visit(key, field) for every field, in declaration (file) order.
template <typename Record, typename Visitor>
void VisitFields(Record& r, Visitor&& visit) {
    // Record is const when writing and mutable when reading, so one list serves both. A field left
    // out here would be neither saved nor restored, and after a change to a key string, files
    // written under the old key would load that field with its default.
    visit("lastApplicationLaunchTime", r.lastApplicationLaunchTime);
    visit("consecutiveDaysLaunches", r.consecutiveDaysLaunches);
    visit("lastApplicationQuitTime", r.lastApplicationQuitTime);
    visit("firstApplicationLaunchTime", r.firstApplicationLaunchTime);
    visit("sessionCount", r.sessionCount);
    visit("lifetimeCollect", r.lifetimeCollect);
    visit("rateboxShown", r.rateboxShown);
    visit("softCurrency", r.softCurrency);
    visit("hardCurrency", r.hardCurrency);
    visit("playerName", r.playerName);
    visit("playRank", r.playRank);
    visit("gameWonCount", r.gameWonCount);
    visit("gameLostCount", r.gameLostCount);
    visit("throwCount", r.throwCount);
    visit("cornholeCount", r.cornholeCount);
    visit("totalScore", r.totalScore);
    visit("tournamentDoneCount", r.tournamentDoneCount);
    visit("lastDailyGiftDate", r.lastDailyGiftDate);
    visit("lastDailyVIPGiftDate", r.lastDailyVIPGiftDate);
    visit("lastWeeklyVIPGiftDate", r.lastWeeklyVIPGiftDate);
    visit("weeklyVIPGiftProgression", r.weeklyVIPGiftProgression);
    visit("gameWonMissionClearArray", r.gameWonMissionClearArray);
    visit("throwCountMissionClearArray", r.throwCountMissionClearArray);
    visit("cornholeCountMissionClearArray", r.cornholeCountMissionClearArray);
    visit("totalScoreMissionClearArray", r.totalScoreMissionClearArray);
    visit("tournamentDoneCountMissionClearArray", r.tournamentDoneCountMissionClearArray);
    visit("contentUnlockedCountMissionClearArray", r.contentUnlockedCountMissionClearArray);
    visit("selectedFederation", r.selectedFederation);
    visit("federationDefeated", r.federationDefeated);
    visit("nationsDefeated", r.nationsDefeated);
    visit("tournamentUSACooldownRemainingTime", r.tournamentUSACooldownRemainingTime);
    visit("tournamentInternationalCooldownRemainingTime", r.tournamentInternationalCooldownRemainingTime);
    visit("tournamentModeIsInternational", r.tournamentModeIsInternational);
    visit("tournamentIsUnlocked", r.tournamentIsUnlocked);
    visit("tournamentInternationalIsUnlocked", r.tournamentInternationalIsUnlocked);
    visit("lastRndOpponentFederationIndex", r.lastRndOpponentFederationIndex);
    visit("lastRndOpponentNationIndex", r.lastRndOpponentNationIndex);
    visit("selectedBag", r.selectedBag);
    visit("unlockedBags", r.unlockedBags);
    visit("selectedBoard", r.selectedBoard);
    visit("unlockedBoards", r.unlockedBoards);
    visit("selectedCharacter", r.selectedCharacter);
    visit("unlockedCharacters", r.unlockedCharacters);
    visit("selectedFx", r.selectedFx);
    visit("unlockedFxs", r.unlockedFxs);
    visit("levelProgression", r.levelProgression);
    visit("postGameLevelDoneCount", r.postGameLevelDoneCount);
    visit("totalLevelDoneCount", r.totalLevelDoneCount);
    visit("totalRewardWatchedCount", r.totalRewardWatchedCount);
    visit("haveCompleteTutorial", r.haveCompleteTutorial);
    visit("gotTwitterReward", r.gotTwitterReward);
    visit("gotInstagramReward", r.gotInstagramReward);
}

// ---- Writing ----------------------------------------------------------------

template <typename T>
void AppendInteger(std::string& out, T value) {
    // The longest value, 18446744073709551615, has 20 digits and -2147483648 takes 11 characters,
    // so 24 suffice and ec needs no test. to_chars writes no terminator; end marks the length.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendValue(std::string& out, bool value) {
    out += value ? "true" : "false";
}
void AppendValue(std::string& out, std::int32_t value) {
    AppendInteger(out, value);
}
void AppendValue(std::string& out, std::uint32_t value) {
    AppendInteger(out, value);
}
void AppendValue(std::string& out, std::uint64_t value) {
    AppendInteger(out, value);
}
void AppendValue(std::string& out, const std::string& value) {
    // -1 asks for no indentation and false keeps non-ASCII characters as UTF-8. The default error
    // handler would throw on a malformed byte; replace does not.
    out += json(value).dump(-1, ' ', false, json::error_handler_t::replace);
}
template <typename T>
void AppendValue(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0) out += ',';
        // The cast gives the element the exact type T, so the bool overload is chosen even where
        // vector<bool> hands out a proxy.
        AppendValue(out, static_cast<T>(list[i]));
    }
    out += ']';
}

class JsonWriter {
  public:
    template <typename T>
    void operator()(const char* key, const T& value) {
        Key(key);
        AppendValue(m_out, value);
    }
    // More specialised than the overload above, so an optional lands here and its list is then
    // forwarded. An empty list is still written, as [], and so stays distinct from a missing one.
    template <typename T>
    void operator()(const char* key, const std::optional<T>& list) {
        if (list) (*this)(key, *list);  // a missing list has no key
    }

    std::string Finish() {
        m_out += '}';
        return std::move(m_out);
    }

  private:
    void Key(const char* key) {
        // A size of 1 means that only the opening brace is there, so no comma is due. The key is
        // copied without escaping and must hold no quotes or backslashes.
        m_out += m_out.size() == 1 ? "\"" : ",\"";
        m_out += key;
        m_out += "\":";
    }
    std::string m_out = "{";
};

// ---- Reading ----------------------------------------------------------------

template <typename T>
bool ReadValue(const json& j, T& out) requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>) {
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // both kinds need a branch. For a uint32_t field 4294967295 passes, while 4294967296 and -1
    // fail in_range and out keeps its value.
    if (j.type() == json::value_t::number_unsigned) {
        const auto value = j.get<std::uint64_t>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    if (j.type() == json::value_t::number_integer) {
        const auto value = j.get<std::int64_t>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    return false;  // fractions, exponents and numbers beyond 64 bits parse as floats
}

bool ReadValue(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ReadValue(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get_ref<const std::string&>();
    return true;
}

template <typename T>
bool ReadValue(const json& j, std::optional<std::vector<T>>& out) {
    if (!j.is_array()) return false;
    std::vector<T> list;
    list.reserve(j.size());
    for (const json& item : j) {
        T value{};
        // One bad element refuses the whole list; out is assigned only after the loop, so it never
        // holds part of one.
        if (!ReadValue(item, value)) return false;
        list.push_back(value);
    }
    out = std::move(list);
    return true;
}

class JsonReader {
  public:
    explicit JsonReader(const json& object) : m_object(object) {}

    template <typename T>
    void operator()(const char* key, T& field) {
        // The first error stays and later fields are skipped, so the message names the first bad
        // key in VisitFields order, not in text order.
        if (!m_error.empty()) return;
        auto it = m_object.find(key);
        if (it == m_object.end()) return;  // missing keys keep the default
        if (!ReadValue(*it, field))
            m_error = std::string("value of \"") + key + "\" has a wrong type or range";
    }

    const std::string& error() const { return m_error; }

  private:
    const json& m_object;
    std::string m_error;
};

}  // namespace

std::string SavedDatas::ToJson() const {
    JsonWriter writer;
    VisitFields(*this, writer);
    return writer.Finish();
}

SavedDatasReadResult SavedDatas::FromJson(std::string_view text) {
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return {false, {}, "text is not valid JSON"};
    if (!root.is_object()) return {false, {}, "text is not a JSON object"};

    SavedDatasReadResult result;
    JsonReader reader(root);
    VisitFields(result.record, reader);
    // Fields visited before the bad one are already filled in by now, so a new record is returned
    // in place of result.record.
    if (!reader.error().empty()) return {false, {}, reader.error()};
    result.ok = true;
    return result;
}

}  // namespace Vantor
