#pragma once
// One level template as the game reads it from content/levels.json: the kind
// of level, where it is played (an environment and a variant of it), the
// atmosphere (fog range, sky colours), where the target board stands, where
// the bags are created, the thrower's view, the scoring zones of the board,
// and for money bonus levels the money laid out on the course.
//
// Plain data, copied freely. BuildLevelScene (match/Environments.h) turns a
// template into scene objects. Positions are world metres: the thrower stands
// at the origin, the lane runs along +z, +y is up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"

namespace Vantor {

// The kind of level; the level class that runs the template.
enum class LevelType : std::int32_t {
    BaseLevel = 0,
    ClassicLevel = 1,
    TournamentLevel = 2,
    MoneyBonusLevel = 3,
    DistanceScoreLevel = 4,
};

// The scenery a level is played in.
enum class EnvironmentKind : std::int32_t { Backyard = 0, Park = 1, Beach = 2, Night = 3, Stadium = 4 };

// Which board a level's template brings. The standard board is the regulation
// board, in the player's equipped look for a match; the three-holes board (money
// bonus courses only) carries three money holes in a row down its middle.
enum class BoardKind : std::int32_t {
    Standard = 0,
    ThreeHoles = 1,
};

// Names as written in the content file: "ClassicLevel" …, "backyard" ….
std::string_view ToString(LevelType type);
std::string_view ToString(EnvironmentKind kind);
std::string_view ToString(BoardKind kind);
std::optional<LevelType> LevelTypeFromName(std::string_view name);
std::optional<EnvironmentKind> EnvironmentFromName(std::string_view name);

// The sky of a scene: a vertical gradient from the top to the horizon. The fog
// takes the horizon colour, so distant scenery melts into the sky.
struct SkyBoxMaterial {
    glm::vec3 topColor = engine::ColorFromHex(0x6EC6FF);
    glm::vec3 horizonColor = engine::ColorFromHex(0xD8F1FF);
};

// Which tagged scoring volumes the board carries.
enum class BoardZoneLayout : std::int32_t {
    Standard = 0,  // "Score1" over the whole top, "Score3" in the hole
    Bands = 1,     // top in three bands: "Score0" front, "Score1" middle, "Score2" back; "Score3" hole
};

// One piece of money on a bonus course.
struct MoneyPlacement {
    enum class Kind : std::int32_t { Coin = 0, BigCoin = 1, Hole = 2 };
    Kind kind = Kind::Coin;
    glm::vec3 position{0.0f};
    float value = 1.0f;
};

// Where the thrower's camera stands and what it looks at.
struct ThrowerView {
    glm::vec3 eye{0.0f, 1.6f, -1.0f};
    glm::vec3 lookAt{0.0f, -0.73f, 8.0f};
    float fieldOfView = 40.0f;  // vertical, degrees
};

// Board placement along the lane: the node above the board stands at the
// board's middle, on the ground. The standard board's front edge is then
// 8.2 m from the thrower's line; the big variant stands further back.
inline constexpr float kStandardBoardZ = 8.8f;
inline constexpr float kBigBoardZ = 9.5f;
inline constexpr float kBigBoardScale = 1.25f;

struct LevelTemplate {
    std::string name;  // shown in logs and tools
    LevelType m_levelType = LevelType::ClassicLevel;
    EnvironmentKind environment = EnvironmentKind::Backyard;
    std::int32_t variant = 0;             // picks one of the environment's looks (any value)
    glm::vec2 m_fogRange{30.0f, 120.0f};  // fog start (x) and end (y), metres from the camera
    SkyBoxMaterial m_skyBoxMaterial;
    glm::vec3 boardPosition{0.0f, 0.0f, kStandardBoardZ};  // the board's parent node
    glm::vec3 spawnPosition{0.0f, 1.0f, 0.5f};             // where bags are created
    ThrowerView view;
    BoardZoneLayout boardZones = BoardZoneLayout::Standard;
    BoardKind board = BoardKind::Standard;  // ThreeHoles: money bonus courses only
    std::vector<MoneyPlacement> money;      // money bonus courses only

    LevelType levelType() const { return m_levelType; }
    // The fog colour that goes with the sky.
    glm::vec3 fogColor() const { return m_skyBoxMaterial.horizonColor; }
};

// A template of the environment with its own sky and fog, the start of every
// entry read from the content file.
LevelTemplate DefaultTemplate(EnvironmentKind environment);
// The stadium template of type TournamentLevel, used when the content has none.
LevelTemplate DefaultTournamentTemplate();

// Reads one level entry (see content/README.md). A bad field is logged as an
// error naming `where` and keeps the environment's default; an entry that is
// not an object, or names no known environment, is logged and gives nullopt.
std::optional<LevelTemplate> ReadLevelTemplate(const nlohmann::json& entry, const std::string& where);

}  // namespace Vantor
