#pragma once
// Builders of the tournament screens, called when the main scene's UI canvas
// is assembled (and by the tournament page for its map markers). Each builds
// the object tree under `parent` from the style kit and returns the screen
// component; the popups come back with their object inactive. They work
// before the UI manager exists.
//   BuildSelectFlagPopup: veil, card with "CHOOSE YOUR FLAG", the chosen
//     emblem and name, a grid of one flag button per federation (in list
//     order, FlagButtonName(i)), "CONFIRM" (kConfirmFlag) and the close
//     button (kCloseFlagPopup). Reads the federations from the assets; with
//     none loaded the grid is empty (logged).
//   BuildUnlockTournamentPopup: veil, card with a trophy, the national and
//     the international announcement (each with a row of the opponents'
//     flags), the opening particles, "OK" (kUnlockTournamentOk) and the
//     click blocker.
//   BuildTournamentPanel: the tournament page (inactive): the home button
//     (top left, under the money bar), the "NATIONAL" / "WORLD" tabs with
//     their dots and the world tab's rank veil, the defeated counter with its
//     cup, the two maps (screens/TournamentMaps.h) with one marker per
//     federation and per nation in list order, the opponent's emblem block and
//     the prize block under the map, "NEW OPPONENT" (video), the big "PLAY"
//     and, in its place while a cool-down runs, the skip-by-video button, the
//     unlock effect and the click blocker.
//   BuildFederationTerritory: a map marker for `info`, `size` canvas units
//     across, centred at `position` from the centre of `map`: a white disc
//     with the small flag, the green tick of a beaten opponent and the gold
//     selection ring.
// Main thread only.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

class FederationTerritory;

namespace engine {
class GameObject;
}

namespace Vantor {
struct FederationInfo;
}

namespace Vantor::Scene::MainScene::UI {

class SelectFlagPopup;
class UnlockTournamentPopup;
class TournamentPanel;

// Object names of the buttons the tests and the analytics see.
inline constexpr const char* kConfirmFlag = "SelectFlag_ConfirmBtn";
inline constexpr const char* kCloseFlagPopup = "SelectFlag_CloseBtn";
inline constexpr const char* kUnlockTournamentOk = "UnlockTournament_OkBtn";
// The flag button of federation `index`: "SelectFlag_FlagBtn<index>".
std::string FlagButtonName(std::int32_t index);

SelectFlagPopup* BuildSelectFlagPopup(engine::GameObject* parent);
UnlockTournamentPopup* BuildUnlockTournamentPopup(engine::GameObject* parent);
TournamentPanel* BuildTournamentPanel(engine::GameObject* parent);
FederationTerritory* BuildFederationTerritory(engine::GameObject* map, const Vantor::FederationInfo& info,
                                              glm::vec2 position, float size = 150.0f);

}  // namespace Vantor::Scene::MainScene::UI
