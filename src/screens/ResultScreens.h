#pragma once
// Builders of the match result screens and the rating dialog, called when the
// main scene's UI canvas is assembled. Each builds the screen's object tree
// under `parent` and returns the screen component with its object inactive;
// they work before the UI manager exists.
//   BuildWinPopup: veil, card with the "YOU WIN" ribbon, both score rows,
//     the level gauge with the reward at its end, the collect button
//     ("CollectButton") and the coins that fly from it to the money bar.
//   BuildLosePopup: veil, card with the defeat header, both score rows, the
//     video retry ("RetryButton") and the no-thanks button ("NoThanksButton").
// The result cards are opaque and share one vertical layout (ResultCard);
// the popups size their card for what they show when they are initialised.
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

// The vertical layout of a result card, in reference units measured down from
// the card's top edge. The header's score rows end at the rows' bottom; an
// optional middle section (the level gauge, a tournament's rewards, the retry
// offer) starts one gap below them; the button area sits one gap under the
// last section shown, and the panel padding separates it from the card's
// bottom edge. Every section keeps the padding from the card's sides.
namespace ResultCard {
inline constexpr float kWidth = 1080.0f;
inline constexpr float kPadding = 48.0f;  // the style kit's panel padding
inline constexpr float kContentWidth = kWidth - 2.0f * kPadding;
inline constexpr float kGap = 48.0f;
inline constexpr float kClassicRowsBottom = 610.0f;
inline constexpr float kTournamentRowsBottom = 810.0f;
inline constexpr float kGaugeHeight = 316.0f;
inline constexpr float kTournamentRewardsHeight = 230.0f;
inline constexpr float kOfferHeight = 150.0f;
inline constexpr float kWinButtonsHeight = 300.0f;
inline constexpr float kLoseButtonsHeight = 400.0f;

// Where the middle section starts under the classic or the tournament header.
constexpr float MiddleTop(bool tournament) {
    return (tournament ? kTournamentRowsBottom : kClassicRowsBottom) + kGap;
}
// The card's height with a middle section of `middleHeight` (none when 0)
// and a button area of `buttonsHeight`.
constexpr float Height(bool tournament, float middleHeight, float buttonsHeight) {
    const float above = middleHeight > 0.0f ? MiddleTop(tournament) + middleHeight
                                            : (tournament ? kTournamentRowsBottom : kClassicRowsBottom);
    return above + kGap + buttonsHeight + kPadding;
}
}  // namespace ResultCard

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
