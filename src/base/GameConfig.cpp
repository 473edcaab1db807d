/*
 * Fills the game's tuning values in two stages: first from a JSON file, then once from integers
 * supplied by a remote source. LoadFromFile parses the text and hands the root to ReadApplication
 * and ReadGame, whose SectionReader picks a Parse overload by the C++ type of each field; the two
 * repair passes then run on whatever the fields hold. Inititialize only subscribes, and the remote
 * values are copied when a notice reaches OnRemoteSettingsUpdate. Both stages write the cohort
 * fields and the later writer wins, so the file has to be loaded before that notice arrives.
 */
#include "base/GameConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

// Loading notes:
// - Every field is read by its exact member name from the "application" and
//   "game" objects; vectors are {"x":…,"y":…}; DifficultyDatasArray is
//   [{"throwChance":[Bad, Good, VeryGood, Perfect]}, …].
// - A field of the wrong type is logged and keeps its default; an unknown field
//   is logged as a warning (usually a typo in the content).
// - DifficultyDatasArray is always left with one valid row per difficulty (8
//   rows of 4 non-negative weights with a positive sum), whatever the file says:
//   a missing or invalid row is replaced by a copy of the last valid row before
//   it, or by the even row 25/25/25/25 when there is none; extra rows are
//   dropped. Each repair is logged as an error.
// - scoreDistanceArray and scoreArray go index for index: when their lengths
//   differ the longer one is cut to the shorter's length, logged as an error.

namespace Vantor {
namespace {

using nlohmann::json;

constexpr std::size_t kDifficultyCount = 8;  // LevelDifficulty VeryEasy … God
constexpr std::size_t kThrowTypeCount = 4;   // ThrowType Bad … Perfect

// Each Parse returns false (leaving `out` unspecified) when `j` has the wrong type or range.
bool Parse(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool Parse(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

// A bool field also satisfies is_integral, but the non-template bool overload above is preferred
// for it. Only JSON integers pass: 60 is accepted, while 60.0 is stored as a floating-point number
// and rejected.
template <typename Int>
requires std::is_integral_v<Int>
bool Parse(const json& j, Int& out) {
    if (!j.is_number_integer()) return false;
    if constexpr (std::is_unsigned_v<Int>) {
        // The JSON parser stores a non-negative integer as unsigned, so an integer that fails this
        // test is negative.
        if (j.is_number_unsigned()) {
            const auto value = j.get<std::uint64_t>();
            if (value > std::numeric_limits<Int>::max()) return false;
            out = static_cast<Int>(value);
            return true;
        }
        return false;  // a negative integer
    } else {
        // Has to come before the signed read: 18446744073709551615 read as int64 would become -1
        // and pass the range test below.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<Int>::max()})
            return false;
        const auto value = j.get<std::int64_t>();
        if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(value);
        return true;
    }
}

bool Parse(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double value = j.get<double>();
    // A JSON number is read as a double, so 1e39 is finite here yet too large for a float;
    // converting it would be undefined behaviour.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool Parse(const json& j, glm::vec2& out) {
    // Both keys are checked first because indexing a const json object with an absent key is
    // undefined behaviour.
    if (!j.is_object() || !j.contains("x") || !j.contains("y")) return false;
    return Parse(j["x"], out.x) && Parse(j["y"], out.y);
}

// Accepts a row of any length and sign; IsValidRow judges that later. A weight that is not an
// integer fails here instead, and with it the whole DifficultyDatasArray field, not just its row.
bool Parse(const json& j, GameConfig::DifficultyDatas& out) {
    if (!j.is_object() || !j.contains("throwChance")) return false;
    const json& weights = j["throwChance"];
    if (!weights.is_array()) return false;
    out.throwChance.assign(weights.size(), 0);
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (!Parse(weights[i], out.throwChance[i])) return false;
    return true;
}

// One bad element rejects the whole list: [1, "x", 3] leaves the field as it was. The element
// overloads must be declared above this template, since for types such as float or glm::vec2 a
// later one would not be found.
template <typename T>
bool Parse(const json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    out.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!Parse(j[i], out[i])) return false;
    return true;
}

// Reads the fields of one section object, remembering which keys it knows.
class SectionReader {
  public:
    // Keeps a pointer into `root`, which must therefore outlive the reader. When the section is
    // absent or not an object the pointer stays null, and each Field call then leaves its target
    // untouched.
    SectionReader(const json& root, std::string name) : m_name(std::move(name)) {
        if (!root.contains(m_name)) return;
        if (root[m_name].is_object()) {
            m_section = &root[m_name];
        } else {
            engine::Log::Error("GameConfig - \"" + m_name + "\" must be an object; defaults kept");
        }
    }

    template <typename T>
    void Field(const char* key, T& field) {
        // Recorded before any early return, so a known key with a bad value is reported once as a
        // wrong type and not again as unknown.
        m_known.insert(key);
        if (!m_section || !m_section->contains(key)) return;
        // Parsing goes into a copy because a failed Parse may have written part of its output,
        // such as x of a vector whose y is bad.
        T parsed = field;
        if (Parse((*m_section)[key], parsed)) {
            field = std::move(parsed);
        } else {
            engine::Log::Error("GameConfig - field \"" + m_name + "." + key +
                               "\" has the wrong type; default kept");
        }
    }

    // Call it after the last Field call; a key not yet asked for would be reported as unknown.
    void WarnUnknownFields() const {
        if (!m_section) return;
        for (const auto& [key, value] : m_section->items())
            if (!m_known.contains(key))
                engine::Log::Warning("GameConfig - unknown field \"" + m_name + "." + key + "\" ignored");
    }

  private:
    std::string m_name;
    const json* m_section = nullptr;
    std::set<std::string, std::less<>> m_known;
};

void ReadApplication(const json& root, GameConfig::ApplicationConfig& a) {
    SectionReader r(root, "application");
    r.Field("version", a.version);
    r.Field("targetFrameRate", a.targetFrameRate);
    r.Field("splashScreenDuration", a.splashScreenDuration);
    r.Field("enableRemoteSettings", a.enableRemoteSettings);
    r.Field("enableAds", a.enableAds);
    r.Field("dailyReward", a.dailyReward);
    r.WarnUnknownFields();
}

void ReadGame(const json& root, GameConfig::GameSettings& g) {
    SectionReader r(root, "game");
    r.Field("searchDelayRnd", g.searchDelayRnd);
    r.Field("fadeTransitionDuration", g.fadeTransitionDuration);
    r.Field("timeToTutorial", g.timeToTutorial);
    r.Field("loseItBtnDelay", g.loseItBtnDelay);
    r.Field("nationsZoomLvls", g.nationsZoomLvls);
    r.Field("nationsZoomOffsets", g.nationsZoomOffsets);
    r.Field("DifficultyDatasArray", g.DifficultyDatasArray);
    r.Field("letWinCount", g.letWinCount);
    r.Field("softCurrencyGain", g.softCurrencyGain);
    r.Field("softCurrencyGainOnTournament", g.softCurrencyGainOnTournament);
    r.Field("softCurrencyGainOnLose", g.softCurrencyGainOnLose);
    r.Field("classicRankGain", g.classicRankGain);
    r.Field("tournamentRankGain", g.tournamentRankGain);
    r.Field("baseWorldRankIncrementValue", g.baseWorldRankIncrementValue);
    r.Field("gameWonMissionGoalArray", g.gameWonMissionGoalArray);
    r.Field("throwCountMissionGoalArray", g.throwCountMissionGoalArray);
    r.Field("cornholeCountMissionGoalArray", g.cornholeCountMissionGoalArray);
    r.Field("totalScoreMissionGoalArray", g.totalScoreMissionGoalArray);
    r.Field("tournamentDoneCountMissionGoalArray", g.tournamentDoneCountMissionGoalArray);
    r.Field("contentUnlockedCountMissionGoalArray", g.contentUnlockedCountMissionGoalArray);
    r.Field("rankToUnlockTournament", g.rankToUnlockTournament);
    r.Field("rankToUnlockInternationalTournament", g.rankToUnlockInternationalTournament);
    // The field is unsigned, so a negative number counts as a wrong type and the default stays.
    r.Field("tournamentCoolDown", g.tournamentCoolDown);
    r.Field("firstBuyPrice", g.firstBuyPrice);
    r.Field("classicBuyPrice", g.classicBuyPrice);
    r.Field("vipDailyMoneyBonus", g.vipDailyMoneyBonus);
    r.Field("cohortGameplayType", g.cohortGameplayType);
    r.Field("cohortThreeBags", g.cohortThreeBags);
    r.Field("cohortControlType", g.cohortControlType);
    r.Field("cohortBoardSize", g.cohortBoardSize);
    r.Field("cohortOpponentSpeed", g.cohortOpponentSpeed);
    r.Field("cohortHighestDifficulty", g.cohortHighestDifficulty);
    r.Field("cohortSocialButtons", g.cohortSocialButtons);
    // The file sets these two independently, whereas OnRemoteSettingsUpdate derives the flag from
    // the text.
    r.Field("showCrossPromo", g.showCrossPromo);
    r.Field("CrossPromo", g.CrossPromo);
    r.Field("isGamePlayState", g.isGamePlayState);
    r.Field("lowerRankTournament", g.lowerRankTournament);
    r.Field("appReview", g.appReview);
    // Each array is parsed on its own, so one may keep its five default entries while the other
    // takes a different length from the file; RepairScoreDistances evens them out afterwards.
    r.Field("scoreDistanceArray", g.scoreDistanceArray);
    r.Field("scoreArray", g.scoreArray);
    r.Field("playerNameMaxLength", g.playerNameMaxLength);
    // The type check lets 0 or -3 through, so the lower bound is enforced here.
    if (g.playerNameMaxLength < 1) {
        engine::Log::Error("GameConfig - playerNameMaxLength must be at least 1; 12 is used");
        g.playerNameMaxLength = 12;
    }
    r.WarnUnknownFields();
}

// {0, 0, 0, 5} is valid, {0, 0, 0, 0} is not, as no throw type would have a chance. The sum is
// 64-bit so that four large 32-bit weights cannot overflow it.
bool IsValidRow(const GameConfig::DifficultyDatas& row) {
    const auto& w = row.throwChance;
    if (w.size() != kThrowTypeCount) return false;
    std::int64_t sum = 0;
    for (std::int32_t weight : w) {
        if (weight < 0) return false;
        sum += weight;
    }
    return sum > 0;
}

}  // namespace

bool GameConfig::LoadFromFile(const std::filesystem::path& path) {
    std::string text;
    bool usable = true;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        engine::Log::Error("GameConfig - cannot read " + path.string() + ": " + read.error +
                           "; defaults kept");
        usable = false;
    }
    json root;
    if (usable) {
        // With exceptions turned off, malformed text yields a discarded value, tested next. A
        // valid document whose root is an array or a number is refused as well.
        root = json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            engine::Log::Error("GameConfig - " + path.string() + " is not a JSON object; defaults kept");
            usable = false;
        }
    }
    if (usable) {
        ReadApplication(root, application);
        ReadGame(root, game);
    }
    // Runs for an unusable file too: DifficultyDatasArray is empty by default, so this is what
    // gives it its eight rows. Repairs and bad single fields do not change the return value.
    for (const std::string& problem : RepairDifficulties()) engine::Log::Error("GameConfig - " + problem);
    for (const std::string& problem : RepairScoreDistances()) engine::Log::Error("GameConfig - " + problem);
    return usable;
}

std::vector<std::string> GameConfig::RepairDifficulties() {
    std::vector<std::string> problems;
    auto& rows = game.DifficultyDatasArray;
    if (rows.size() != kDifficultyCount)
        problems.push_back("DifficultyDatasArray has " + std::to_string(rows.size()) +
                           " rows, one per difficulty (8) expected; " +
                           (rows.size() > kDifficultyCount ? "extra rows dropped" : "missing rows filled"));
    if (rows.size() > kDifficultyCount) rows.resize(kDifficultyCount);
    // Stands in until a valid row is met. With three rows of which only row 1 is broken, row 1
    // becomes a copy of row 0, and rows 3 to 7 become copies of row 2.
    GameConfig::DifficultyDatas lastGood{{25, 25, 25, 25}};
    for (std::size_t d = 0; d < kDifficultyCount; ++d) {
        // Here d equals rows.size(), so the push fills exactly index d.
        if (d >= rows.size()) {
            rows.push_back(lastGood);
            continue;
        }
        if (IsValidRow(rows[d])) {
            lastGood = rows[d];
            continue;
        }
        problems.push_back("DifficultyDatasArray row " + std::to_string(d) +
                           " needs 4 non-negative weights with a positive sum; the previous row is used");
        rows[d] = lastGood;
    }
    return problems;
}

std::vector<std::string> GameConfig::RepairScoreDistances() {
    std::vector<std::string> problems;
    auto& distances = game.scoreDistanceArray;
    auto& scores = game.scoreArray;
    if (distances.size() == scores.size()) return problems;
    // Cutting the tail keeps the leading pairs matched: 5 distances and 3 scores leave the first 3
    // of each. If either array is empty, both end empty.
    const std::size_t kept = std::min(distances.size(), scores.size());
    problems.push_back("scoreDistanceArray has " + std::to_string(distances.size()) +
                       " entries and scoreArray " + std::to_string(scores.size()) + "; both cut to " +
                       std::to_string(kept));
    distances.resize(kept);
    scores.resize(kept);
    return problems;
}

// Needs LoadFromFile to have run, because enableRemoteSettings decides on the second subscription.
// The handlers capture `this`, so the object must stay at its address while they are subscribed.
void GameConfig::Inititialize(const RemoteValueSource& remote) {
    // The flag and the source are set before subscribing, since OnRemoteSettingsUpdate returns
    // early unless the flag is clear and the source is known.
    isInitialized = false;
    m_remote = &remote;
    m_remoteInitialized = remote.OnInitialized().Subscribe([this](bool) { OnRemoteSettingsUpdate(); });
    if (application.enableRemoteSettings) {
        // A second trigger for the same handler; whichever notice comes first applies the values
        // and the other finds isInitialized set.
        m_engineRemoteSettings =
            remote.OnEngineRemoteSettingsUpdated().Subscribe([this] { OnRemoteSettingsUpdate(); });
    } else {
        m_engineRemoteSettings.Reset();
    }
}

void GameConfig::OnRemoteSettingsUpdate() {
    if (isInitialized || !m_remote) return;
    // Set before the values are copied and the event is raised, so a listener that calls back into
    // this method returns at once.
    isInitialized = true;

    const RemoteValueSource& remote = *m_remote;
    // From here on each value replaces the one from the file unconditionally.
    game.cohortGameplayType = remote.GetIntValue("GameplayType");
    game.cohortThreeBags = remote.GetIntValue("ThreeBags");
    game.cohortControlType = remote.GetIntValue("ControlType2");
    game.cohortBoardSize = remote.GetIntValue("BoardSize");
    game.cohortOpponentSpeed = remote.GetIntValue("OpponentSpeed");
    game.cohortHighestDifficulty = remote.GetIntValue("HighestDifficulty");
    game.cohortSocialButtons = remote.GetIntValue("SocialButtons");
    // The integer becomes text first and the flag is taken from that text: 1 gives "1" and true, 2
    // gives "2" and false.
    game.CrossPromo = std::to_string(remote.GetIntValue("CrossPromo"));
    game.showCrossPromo = game.CrossPromo == "1";
    game.lowerRankTournament = remote.GetIntValue("lowerRankTournament");
    game.appReview = remote.GetIntValue("AppReview");
    application.dailyReward = remote.GetIntValue("DailyReward");

    engine::Log::Debug("GameConfig - OnRemoteSettingsUpdate()");
    // Raised last so that listeners see the complete set of remote values.
    onInitialized.InvokeOnce();
}

}  // namespace Vantor
