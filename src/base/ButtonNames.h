#pragma once
// The object names of the buttons that the autoplay driver and the tests tap
// by name. The screens that build these buttons and everything that finds
// them take the names from here, so a renamed button cannot silently leave
// autoplay stuck. (A click also sends the analytics event "<name> clicked".)
namespace Vantor::ButtonNames {

inline constexpr const char* kStartGame = "StartGameButton";        // main panel: start the match
inline constexpr const char* kCollect = "CollectButton";            // win popup: collect the reward
inline constexpr const char* kBonusCollect = "BonusCollectButton";  // bonus display: collect the money
inline constexpr const char* kNoThanks = "NoThanksButton";          // lose popup: back to the menu
inline constexpr const char* kRetry = "RetryButton";                // lose popup: retry for a video
inline constexpr const char* kRateClose = "RateCloseButton";        // rating popup: not now
inline constexpr const char* kAdClose = "AdCloseButton";            // rewarded-ad screen: close
inline constexpr const char* kLeaveGameDecline = "LeaveGameDeclineButton";  // leave-game popup: stay

}  // namespace Vantor::ButtonNames
