/*
 * Builds a LevelTemplate from one JSON level entry and maps the level enums to and from the words
 * used in the content. ReadLevelTemplate first finds the environment, takes that environment's
 * defaults, and then lets one small reader per field overwrite them, so a reader that finds
 * nothing usable simply leaves its output alone. Faults go to the log through EntryReader instead
 * of back to the caller. The name tables at the top serve parsing, printing and some of the error
 * messages alike.
 */
#include "base/LevelTemplate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Vantor {
namespace {

using nlohmann::json;

// The array size is written by hand, here and in the tables below. An enumerator without a row
// cannot be parsed by FromName and prints as "?" through NameOf, so a new one needs both a row and
// a larger size.
constexpr std::array<std::pair<LevelType, std::string_view>, 5> kLevelTypeNames{{
    {LevelType::BaseLevel, "BaseLevel"},
    {LevelType::ClassicLevel, "ClassicLevel"},
    {LevelType::TournamentLevel, "TournamentLevel"},
    {LevelType::MoneyBonusLevel, "MoneyBonusLevel"},
    {LevelType::DistanceScoreLevel, "DistanceScoreLevel"},
}};
constexpr std::array<std::pair<EnvironmentKind, std::string_view>, 5> kEnvironmentNames{{
    {EnvironmentKind::Backyard, "backyard"},
    {EnvironmentKind::Park, "park"},
    {EnvironmentKind::Beach, "beach"},
    {EnvironmentKind::Night, "night"},
    {EnvironmentKind::Stadium, "stadium"},
}};
constexpr std::array<std::pair<BoardZoneLayout, std::string_view>, 2> kZoneNames{{
    {BoardZoneLayout::Standard, "Standard"},
    {BoardZoneLayout::Bands, "Bands"},
}};
constexpr std::array<std::pair<BoardKind, std::string_view>, 2> kBoardNames{{
    {BoardKind::Standard, "Standard"},
    {BoardKind::ThreeHoles, "ThreeHoles"},
}};
constexpr std::array<std::pair<MoneyPlacement::Kind, std::string_view>, 3> kMoneyNames{{
    {MoneyPlacement::Kind::Coin, "Coin"},
    {MoneyPlacement::Kind::BigCoin, "BigCoin"},
    {MoneyPlacement::Kind::Hole, "Hole"},
}};

// Exact, case-sensitive match: "beach" is found, "Beach" gives nullopt.
template <typename E, std::size_t N>
std::optional<E> FromName(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name) {
    for (const auto& [value, text] : names)
        if (text == name) return value;
    return std::nullopt;
}

// The returned view points at a string literal in the table, so it stays valid for the whole run.
template <typename E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, text] : names)
        if (v == value) return text;
    return "?";
}

// Reports the faults of one entry under its name.
class EntryReader {
  public:
    // Only a reference to the entry is kept, so the entry must outlive the reader; the label is
    // owned.
    EntryReader(const json& entry, std::string where) : m_entry(entry), m_where(std::move(where)) {}

    void Complain(const std::string& what) const {
        engine::Log::Error("LevelTemplate - " + m_where + ": " + what);
    }
    // Also false when the entry is not an object, so it can be asked before the type is known.
    bool Has(const char* key) const { return m_entry.contains(key); }
    // The const lookup of nlohmann::json does not insert a missing key and has undefined behaviour
    // for one. Ask Has first.
    const json& operator[](const char* key) const { return m_entry[key]; }

    // An absent key is silent and leaves `out` as it was; a value that is not a string, or is no
    // name in the table, is reported and also leaves `out` alone.
    template <typename E, std::size_t N>
    void Name(const char* key, const std::array<std::pair<E, std::string_view>, N>& names, E& out) const {
        if (!Has(key)) return;
        const json& value = m_entry[key];
        if (auto parsed = value.is_string() ? FromName(names, value.get<std::string>()) : std::nullopt) {
            out = *parsed;
        } else {
            std::string known;
            // The list comes from the table itself, so the message follows it; for kBoardNames it
            // reads "Standard, ThreeHoles".
            for (const auto& [v, text] : names) known += (known.empty() ? "" : ", ") + std::string(text);
            Complain(std::string(key) + " must be one of " + known);
        }
    }

    const std::string& where() const { return m_where; }

  private:
    const json& m_entry;
    std::string m_where;
};

// Accepts integers and fractions alike, but not numbers written as strings, such as "3".
std::optional<float> Number(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return static_cast<float>(d);
}

// {"x": .., "y": .., "z": ..}; absent components keep the value in `out`.
bool ParseVec3(const json& value, glm::vec3& out) {
    if (!value.is_object()) return false;
    // Work on a copy, so that a bad z after a good x does not leave `out` half changed.
    glm::vec3 result = out;
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        if (!value.contains(axes[i])) continue;
        auto n = Number(value[axes[i]]);
        if (!n) return false;
        result[i] = *n;
    }
    out = result;
    return true;
}

// Returns -1 for anything but a hex digit, which callers can tell from every real digit by its
// sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<glm::vec3> ParseColor(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto text = value.get<std::string>();
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    glm::vec3 color{0.0f};
    // Channel c uses the two digits after the '#' at c * 2 + 1 and c * 2 + 2. In "#6EC6FF", c = 1
    // reads 'C' and '6': 12 * 16 + 6 = 198, and 198 / 255 is about 0.78.
    for (int c = 0; c < 3; ++c) {
        const int high = HexDigit(text[static_cast<std::size_t>(c * 2 + 1)]);
        const int low = HexDigit(text[static_cast<std::size_t>(c * 2 + 2)]);
        if (high < 0 || low < 0) return std::nullopt;
        color[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

// Both ends are needed and are replaced together: {"x": 30} alone is refused instead of being
// paired with the default end.
void ReadFogRange(const EntryReader& r, glm::vec2& out) {
    if (!r.Has("fogRange")) return;
    const json& value = r["fogRange"];
    const auto start = value.is_object() && value.contains("x") ? Number(value["x"]) : std::nullopt;
    const auto end = value.is_object() && value.contains("y") ? Number(value["y"]) : std::nullopt;
    // The missing ends are tested first because the comparisons dereference them. Equal ends are
    // refused too, so the fog always has a span.
    if (!start || !end || *start < 0.0f || *end <= *start) {
        r.Complain("fogRange must be {\"x\": start, \"y\": end} with 0 <= start < end");
        return;
    }
    out = {*start, *end};
}

void ReadSky(const EntryReader& r, SkyBoxMaterial& out) {
    if (!r.Has("sky")) return;
    const json& value = r["sky"];
    if (!value.is_object()) {
        r.Complain("sky must be {\"top\": \"#RRGGBB\", \"horizon\": \"#RRGGBB\"}");
        return;
    }
    // Each colour stands on its own: a malformed top is reported while a good horizon in the same
    // object still takes effect.
    for (auto [key, field] : {std::pair{"top", &out.topColor}, std::pair{"horizon", &out.horizonColor}}) {
        if (!value.contains(key)) continue;
        if (auto color = ParseColor(value[key])) {
            *field = *color;
        } else {
            r.Complain(std::string("sky.") + key + " must be \"#RRGGBB\"");
        }
    }
}

void ReadPosition(const EntryReader& r, const char* key, glm::vec3& out) {
    if (r.Has(key) && !ParseVec3(r[key], out))
        r.Complain(std::string(key) + " must be {\"x\", \"y\", \"z\"} numbers");
}

// All or nothing, unlike ReadSky: the parts are gathered in a copy of the current view, and one
// bad part discards the good ones with it.
void ReadView(const EntryReader& r, ThrowerView& out) {
    if (!r.Has("view")) return;
    const json& value = r["view"];
    ThrowerView view = out;
    bool ok = value.is_object();
    if (ok && value.contains("eye")) ok = ParseVec3(value["eye"], view.eye);
    if (ok && value.contains("lookAt")) ok = ParseVec3(value["lookAt"], view.lookAt);
    if (ok && value.contains("fieldOfView")) {
        auto fov = Number(value["fieldOfView"]);
        // Both limits are exclusive, so exactly 5 or 120 is refused.
        ok = fov && *fov > 5.0f && *fov < 120.0f;
        if (ok) view.fieldOfView = *fov;
    }
    // Checked after merging, so an eye given alone is compared with the default lookAt. Equal
    // points would leave no direction to look in.
    if (ok && view.eye == view.lookAt) ok = false;
    if (!ok) {
        r.Complain("view must be {\"eye\", \"lookAt\" (apart), \"fieldOfView\" (5..120 degrees)}");
        return;
    }
    out = view;
}

void ReadMoney(const EntryReader& r, std::vector<MoneyPlacement>& out) {
    if (!r.Has("money")) return;
    const json& list = r["money"];
    if (!list.is_array()) {
        r.Complain("money must be an array");
        return;
    }
    // A bad item is reported by its index and dropped alone; the others keep their order.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        const std::string at = "money[" + std::to_string(i) + "]";
        // A fresh placement for each item, so position components left out are 0 and never carried
        // over from the item before.
        MoneyPlacement placement;
        const auto kind = item.is_object() && item.contains("kind") && item["kind"].is_string()
                              ? FromName(kMoneyNames, item["kind"].get<std::string>())
                              : std::nullopt;
        const auto value = item.is_object() && item.contains("value") ? Number(item["value"]) : std::nullopt;
        const bool placed =
            item.is_object() && item.contains("position") && ParseVec3(item["position"], placement.position);
        // The value must be given, although MoneyPlacement has a default for it, and 0 is refused.
        if (!kind || !value || *value <= 0.0f || !placed) {
            r.Complain(at +
                       " must be {\"kind\": Coin|BigCoin|Hole, \"position\": {x, y, z}, \"value\" > 0}; "
                       "skipped");
            continue;
        }
        placement.kind = *kind;
        placement.value = *value;
        out.push_back(placement);
    }
}

}  // namespace

std::string_view ToString(LevelType type) {
    return NameOf(kLevelTypeNames, type);
}
std::string_view ToString(EnvironmentKind kind) {
    return NameOf(kEnvironmentNames, kind);
}
std::string_view ToString(BoardKind kind) {
    return NameOf(kBoardNames, kind);
}
std::optional<LevelType> LevelTypeFromName(std::string_view name) {
    return FromName(kLevelTypeNames, name);
}
std::optional<EnvironmentKind> EnvironmentFromName(std::string_view name) {
    return FromName(kEnvironmentNames, name);
}

// Environments that set no sky here keep the colours SkyBoxMaterial starts with. The horizon
// colour is also what fogColor() returns, so changing it changes the fog as well.
LevelTemplate DefaultTemplate(EnvironmentKind environment) {
    using engine::ColorFromHex;
    LevelTemplate level;
    level.environment = environment;
    level.name = std::string(ToString(environment));
    switch (environment) {
        case EnvironmentKind::Backyard:
            level.m_fogRange = {30.0f, 120.0f};
            break;
        case EnvironmentKind::Park:
            level.m_fogRange = {35.0f, 140.0f};
            break;
        case EnvironmentKind::Beach:
            level.m_skyBoxMaterial = {ColorFromHex(0x5CBDFA), ColorFromHex(0xE2F5FF)};
            level.m_fogRange = {45.0f, 180.0f};
            break;
        case EnvironmentKind::Night:
            level.m_skyBoxMaterial = {ColorFromHex(0x1B2A4A), ColorFromHex(0x3E5C8A)};
            level.m_fogRange = {14.0f, 60.0f};
            break;
        case EnvironmentKind::Stadium:
            level.m_fogRange = {45.0f, 170.0f};
            break;
    }
    return level;
}

LevelTemplate DefaultTournamentTemplate() {
    LevelTemplate level = DefaultTemplate(EnvironmentKind::Stadium);
    level.m_levelType = LevelType::TournamentLevel;
    // Replaces the name "stadium" that the environment default has just set.
    level.name = "Tournament";
    return level;
}

std::optional<LevelTemplate> ReadLevelTemplate(const json& entry, const std::string& where) {
    EntryReader r(entry, where);
    // Must come before the lookups by key below, which need an object.
    if (!entry.is_object()) {
        r.Complain("a level must be an object; skipped");
        return std::nullopt;
    }
    for (const auto& item : entry.items()) {
        // Used only for the warning, which helps to spot misspelt keys. A newly supported key must
        // be added here as well, or entries using it are reported as ignored.
        static constexpr std::array<std::string_view, 12> kKnown{
            "name",          "levelType",     "environment", "variant",    "fogRange", "sky",
            "boardPosition", "spawnPosition", "view",        "boardZones", "board",    "money"};
        if (std::find(kKnown.begin(), kKnown.end(), item.key()) == kKnown.end())
            engine::Log::Warning("LevelTemplate - " + where + ": unknown key \"" + item.key() + "\" ignored");
    }

    // Read ahead of the other fields because the defaults they fall back on depend on it.
    std::optional<EnvironmentKind> environment;
    if (entry.contains("environment") && entry["environment"].is_string())
        environment = EnvironmentFromName(entry["environment"].get<std::string>());
    if (!environment) {
        // This list is typed out, not built from kEnvironmentNames, so the two must be changed
        // together.
        r.Complain("environment must be one of backyard, park, beach, night, stadium; skipped");
        return std::nullopt;
    }

    LevelTemplate level = DefaultTemplate(*environment);
    if (r.Has("name")) {
        if (entry["name"].is_string()) {
            level.name = entry["name"].get<std::string>();
        } else {
            r.Complain("name must be a string");
        }
    }
    r.Name("levelType", kLevelTypeNames, level.m_levelType);
    if (r.Has("variant")) {
        // The range is tested on the 64-bit value before narrowing, so 4294967296 is refused
        // instead of wrapping to 0. A fraction such as 3.0 is no integer to the JSON library and
        // is refused too.
        if (entry["variant"].is_number_integer() && entry["variant"].get<std::int64_t>() >= 0 &&
            entry["variant"].get<std::int64_t>() <= 1000000) {
            level.variant = static_cast<std::int32_t>(entry["variant"].get<std::int64_t>());
        } else {
            r.Complain("variant must be a whole number from 0 to 1000000");
        }
    }
    ReadFogRange(r, level.m_fogRange);
    ReadSky(r, level.m_skyBoxMaterial);
    ReadPosition(r, "boardPosition", level.boardPosition);
    ReadPosition(r, "spawnPosition", level.spawnPosition);
    ReadView(r, level.view);
    r.Name("boardZones", kZoneNames, level.boardZones);
    r.Name("board", kBoardNames, level.board);
    ReadMoney(r, level.money);
    // These checks need the final level type, so they follow all the readers. The money stays in
    // the template; only a warning is given.
    if (level.m_levelType != LevelType::MoneyBonusLevel && !level.money.empty())
        engine::Log::Warning("LevelTemplate - " + where + ": money is only used by MoneyBonusLevel");
    if (level.m_levelType != LevelType::MoneyBonusLevel && level.board != BoardKind::Standard) {
        engine::Log::Warning(
            "LevelTemplate - " + where +
            ": board ThreeHoles is only used by MoneyBonusLevel; the standard board is played");
        // Unlike the money, the board is put back, so a returned template has ThreeHoles only
        // together with MoneyBonusLevel.
        level.board = BoardKind::Standard;
    }
    return level;
}

}  // namespace Vantor
