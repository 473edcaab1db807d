#pragma once
// Builders of the match result screens and the rating dialog, called when the
// main scene's UI canvas is assembled. Each builds the screen's object tree
// under `parent` and returns the screen component with its object inactive;
// they work before the UI manager exists.
//   BuildWinPopup: veil, card with the "YOU WIN" ribbon, both score rows,
//     the level gauge and the collect button ("CollectButton").
//   BuildLosePopup: veil, card with the defeat header, both score rows, the
//     video retry ("RetryButton") and the no-thanks button ("NoThanksButton").
//   BuildRatingPopup: veil, card with five stars ("Star1".."Star5"), the rate
//     button ("RateButton") and the close button ("RateCloseButton"), with the
//     rating prompt's alert adapter. It also creates the always-active
//     "AppReview" object under `parent` (the in-app review requester).
// Also here: the steps both result popups share on their way out.
// Main thread only.
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Subscription;
}  // namespace engine

namespace Vantor::UI {
class AUIManager;
}

namespace Vantor::Scene::MainScene::UI {

class WinPopup;
class LosePopup;
class RatingPopup;

WinPopup* BuildWinPopup(engine::GameObject* parent);
LosePopup* BuildLosePopup(engine::GameObject* parent);
RatingPopup* BuildRatingPopup(engine::GameObject* parent);

// Covers the screen with the fader and runs `then` once it is covered
// (`subscription` holds the wait; resetting it cancels). Without a fader
// `then` runs at once.
void FadeThen(engine::Subscription& subscription, std::function<void()> then);
// Opens the main panel, initialises it, makes it the root of the panel
// history and uncovers the screen.
void ReturnToMainPanel(Vantor::UI::AUIManager& ui);
// Shows or hides the money bar.
void ShowMoneyBar(Vantor::UI::AUIManager& ui, bool visible);
// The current match's opponent name in capitals ("" without a match level).
std::string OpponentNameUpper();

}  // namespace Vantor::Scene::MainScene::UI
