#pragma once
// The bag templates: builders that create a fresh bag object tree, the way a
// level instantiates its player's and opponent's bags under its spawn node.
//
// A bag object is tagged "Cornbag" and carries, in this order: a capsule
// collider lying flat (radius 0.04 m, 0.13 m long along z: small enough to
// drop through the 0.152 m hole, with rolling and spinning friction so it
// comes to rest on the slope), a 0.43 kg rigid body with continuous collision
// that waits kinematic until thrown, the bag component with the template's
// four force factors, and a child "Model" with the bag mesh coloured by the
// equipped bag item (the player's) or the opponent's team colour. No animator: the
// bag's model is not animated.
//
// The force factors are tuned for the lane the levels build: the bag created
// 1.0 m above the ground at the thrower's line, 0.5 m ahead of it; the
// standard board's front edge 8.2 m down the lane (a regulation board, top
// sloping up away from the thrower, hole 0.229 m from its back edge); the
// physics stepped at 1/60 s (a force acts for one step, so another step length
// changes every throw). Straight throws, in reference pixels of forward
// length (direction × 2688), found on such a lane:
//   player, classic:        miss ≤ 450, board 460-550, hole near 500 and 540, miss ≥ 560;
//   player, swipe control:  miss ≤ 420, board 430-500, hole near 490, miss ≥ 510;
//   opponent (either):      miss ≤ 440, board 450-540, hole near 500 and 530, miss ≥ 550.
// Sideways, the player's largest swipe (400 of 1242) leaves the board; the
// opponent's ±57 stays within about 4 cm of the line.

// The builders return the new bag active and awake (its creation step has
// run); the level deactivates it until its turn. Main thread only.
#include <string>

#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "match/Cornbag.h"

namespace Vantor {

class PlayerCornbagScript;

namespace BagTemplates {

// Body settings shared by both templates.
struct BagBody {
    float mass = 0.43f;        // kg
    float drag = 0.0f;         // per second (see engine/physics/Rigidbody.h)
    float angularDrag = 0.0f;  // per second
    float radius = 0.04f;      // capsule radius, m
    float length = 0.13f;      // capsule length along z, m
    engine::PhysicMaterial material;
};
BagBody DefaultBody();

// The force factors of the player's and of the opponent's bag.
CornbagForceFactors PlayerForceFactors();
CornbagForceFactors OpponentForceFactors();

// Colours: the player's bag when no item is equipped, the opponent's bag.
glm::vec4 PlayerBagColor();
// The opponent's team colour against the player's equipped bag (see
// OpponentColorAgainst); used for the opponent's bags, the bag in the
// opponent's hand and the opponent's score card.
glm::vec4 OpponentBagColor();

// Whose bag is whose: the opponent's bags take a fixed team colour chosen
// against the colour of the player's bag, so the two sides never look alike.
// The candidates, in order of preference: red #EB5757 (the opponent's accent),
// then purple #9B51E0. The first candidate whose hue lies at least
// kMinTeamHueDistance degrees from the bag's wins; a bag with almost no colour
// (chroma, max − min of its channels, under kGreyChroma: black, white, grey)
// has no hue to clash with and gets red. Red and purple are 89° apart, so one
// of them always qualifies; were neither to, the farther one would be taken.
inline constexpr float kMinTeamHueDistance = 40.0f;
inline constexpr float kGreyChroma = 0.15f;
glm::vec4 OpponentColorAgainst(const glm::vec4& playerBag);
// The hue of a colour in degrees (0 red, 120 green, 240 blue; 0 for a grey),
// and the shorter way round the colour wheel between two hues (0..180).
float HueOf(const glm::vec4& color);
float HueDistance(float hueA, float hueB);
// The colour of the player's equipped bag item (PlayerBagColor() when none is
// equipped or no game manager runs).
glm::vec4 EquippedBagColor();

// Builds the bag model of an item (its colour; the player's accent for none)
// under `parent`: a child named after the item's contentToLoad ("Model" for
// none) with the bag mesh and a blob shadow. Returns the model object.
engine::GameObject* BuildBagModel(const UnlockableContentScriptable* item, engine::GameObject& parent);

// The player's bag under `parent` (a root when null): body, collider, a
// PlayerCornbagScript with the player's factors, whose creation step builds
// the equipped bag item's model under the bag; the first call under a spawn
// node also adds the player's arm (match/Thrower.h) there.
PlayerCornbagScript* InstantiatePlayerCornbag(engine::GameObject* parent);

// The opponent's bag under `parent`: the same body with the opponent's model
// and factors, the bag component being `Bag` (a Cornbag or a class derived
// from it, such as the opponent's scripted bag).
template <typename Bag = Cornbag>
Bag* InstantiateOpponentCornbag(engine::GameObject* parent);

namespace detail {
// An inactive bag object with its collider and rigid body.
engine::GameObject* CreateBagObject(const std::string& name, engine::GameObject* parent);
// Sets the opponent's factors and model, then activates the object.
void FinishOpponentBag(Cornbag& bag);
}  // namespace detail

template <typename Bag>
Bag* InstantiateOpponentCornbag(engine::GameObject* parent) {
    engine::GameObject* object = detail::CreateBagObject("EnemyCornbag", parent);
    Bag* bag = object->AddComponent<Bag>();
    detail::FinishOpponentBag(*bag);
    return bag;
}

}  // namespace BagTemplates
}  // namespace Vantor
