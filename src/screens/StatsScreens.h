#pragma once
// Builders of the statistics page, called when the main scene's UI canvas is
// assembled. They build from the style kit and work before the UI manager
// exists.
//   BuildStatsPanel: the page (inactive) on the dark page sheet: the back
//     button (top left, under the money bar, StatsPanel::kBackName) and the
//     "STATISTICS" title, the white player card (name, then three tiles:
//     "RANK", "WORLD RANK", "WIN RATE") and the six mission rows in the
//     page's order, filling the height down to the bottom margin.
//   BuildStatsGauge: one mission row, a white rounded card `size` canvas
//     units large whose top-left corner sits `topLeft` from its parent's
//     top-left corner: the reward's picture in a frame on the left, the
//     label, the progress track with its fill and the value text over it, and
//     on the right the lock, the full look (a full green bar and the green
//     claim button named `claimName`) or the all-done mark (a green tick and
//     "ALL DONE").
// Main thread only.
#include <string>

#include <glm/vec2.hpp>

class StatsGauge;

namespace engine {
class GameObject;
}

namespace Vantor::Scene::MainScene::UI {

class StatsPanel;

// The labels of the six rows, in the page's order.
inline constexpr const char* kStatsRowLabels[] = {"BAGS THROWN", "CORNHOLES",        "POINTS SCORED",
                                                  "GAMES WON",   "TOURNAMENT GAMES", "ITEMS UNLOCKED"};
inline constexpr const char* kStatsClaimLabel = "CLAIM";
inline constexpr const char* kStatsAllDoneLabel = "ALL DONE";

StatsPanel* BuildStatsPanel(engine::GameObject* parent);
StatsGauge* BuildStatsGauge(engine::GameObject* parent, const std::string& name, const std::string& label,
                            const std::string& claimName, glm::vec2 topLeft, glm::vec2 size);

}  // namespace Vantor::Scene::MainScene::UI
