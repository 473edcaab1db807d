#pragma once
// The scenery of the five environments and the assembly of a level's world
// from its template.
//
// Every environment is made of primitives in the palette of the game (lawns
// and sand with a procedural texture), lit by one sun (the moon at night, see
// IsNightLevel) and an ambient light, under the template's sky, with linear fog in
// the horizon colour so the far ground melts into the sky:
//   backyard  striped lawn, wooden fence with a house and trees behind it;
//   park      lawn and gravel path, rows of trees, benches and lamp posts;
//   beach     sand, the sea to the horizon, umbrellas, towels and palms;
//   night     dark lawn under a night sky and fog, lamps that light the lane,
//             a string of coloured lights, the moon in its halo and stars;
//   stadium   striped pitch, stands full of spectators, banners on the
//             boarding behind the board, a three-step podium, floodlights.
// The template's variant changes details (colours, placement) within the same
// look. Decorations carry no colliders apart from the backyard fence and the
// stadium boarding; the floor and the "Ground" volume come from the play area
// (BoardBuilder.h). Static scenery of one colour is merged into one mesh, so
// an environment costs a few dozen draws.
// Main thread only; objects are created in the current Runtime.
#include "base/LevelTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "match/BoardBuilder.h"

namespace Vantor {

// The tag of an environment's root object.
inline constexpr const char* kEnvironmentTag = "Enviro";

struct EnvironmentParts {
    engine::Ref<engine::GameObject> root;  // "Environment", tagged kEnvironmentTag
    engine::Ref<engine::RenderSettings> renderSettings;
    engine::Ref<engine::Light> sun;
    // Stadium only (empty elsewhere): the two banners that show the opponent's
    // banner texture on their face (material 1; material 0 is the frame), and
    // the podium whose first three materials (the three steps) take the
    // opponent's colour.
    engine::Ref<engine::MeshRenderer> leftBanner;
    engine::Ref<engine::MeshRenderer> rightBanner;
    engine::Ref<engine::MeshRenderer> stadiumPodium;
};

// Builds the template's environment under `parent` (a root when null): the
// scenery, the sun and the render settings with the template's atmosphere.
EnvironmentParts BuildEnvironment(const LevelTemplate& level, engine::GameObject* parent = nullptr);

// Whether the template is set at night: the night environment, or any other
// under a dark sky (the top colour's luminance below kNightSkyLuminance), such
// as a floodlit stadium. Night levels get a dim cool moonlight, a dark ambient
// and warm lamps or floodlights (point lights) instead of the day's sun.
inline constexpr float kNightSkyLuminance = 0.25f;
bool IsNightLevel(const LevelTemplate& level);

// Sets the sky gradient, the fog range and the fog colour (the horizon) of the
// template on `settings`, and switches the fog on.
void ApplyAtmosphere(const LevelTemplate& level, engine::RenderSettings& settings);

// The nodes of a level's world, as a level object reaches them.
struct LevelSceneNodes {
    EnvironmentParts environment;
    PlayArea playArea;                                // floor and "Ground" volume
    engine::Ref<engine::GameObject> boardAnchor;      // "BoardAnchor" at the template's boardPosition
    engine::Ref<engine::GameObject> boardMeshParent;  // "BoardMeshParent" under it: the board goes here
    engine::Ref<engine::GameObject> spawnCornbag;     // "SpawnCornbag": bags are created under it
    engine::Ref<engine::GameObject> throwerView;      // "ThrowerView": the template's eye, looking at lookAt
};

// Builds the whole world of a level under `levelRoot`: environment, play area,
// board anchor with its mesh parent (empty: the level creates the equipped
// board there when it starts), spawn node and thrower view node.
LevelSceneNodes BuildLevelScene(const LevelTemplate& level, engine::GameObject& levelRoot);

}  // namespace Vantor
