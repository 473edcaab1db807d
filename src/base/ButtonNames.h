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
inline constexpr const char* kResumeMatch = "ResumeMatchButton";            // paused match: resume
inline constexpr const char* kLeaveMatch = "LeaveMatchButton";              // paused match: leave to the menu
inline constexpr const char* kShop = "ShopButton";                          // main panel: open the shop
inline constexpr const char* kTournament = "TournamentButton";              // main panel: the tournament page
inline constexpr const char* kEditName = "EditNameButton";                  // main panel: the player card
inline constexpr const char* kGift = "GiftButton";                          // main panel: the daily item gift
inline constexpr const char* kDailyRewardButton = "DailyRewardButton";      // main panel: the reward calendar

// Gift popups and the reward calendar: claim.
inline constexpr const char* kDailyItemClaim = "DailyItemPopUp_VIP_ClaimBtn";  // daily item gift
inline constexpr const char* kVipWeeklyClaim = "VIPWeeklyGiftPopUp_ClaimBtn";  // weekly VIP item
inline constexpr const char* kVipMoneyClaim = "VIPDailyMoneyPopUp_ClaimBtn";   // daily VIP money
inline constexpr const char* kDailyRewardClaim = "DailyReward_ClaimBtn";       // reward calendar
// Tournament unlock popup: OK (hands over to the tournament page).
inline constexpr const char* kUnlockTournamentOk = "UnlockTournament_OkBtn";

// Shop: the back button, the tabs and the random draw of each tab (kind order:
// bag, board, character, throw effect).
inline constexpr const char* kShopBack = "Shop_BackBtn";
inline constexpr const char* kShopTabs[4] = {"Shop_BagTabBtn", "Shop_BoardTabBtn", "Shop_CharacterTabBtn",
                                             "Shop_FxTabBtn"};
inline constexpr const char* kShopRandomUnlock[4] = {"Shop_UnlockRndBtn - BAG", "Shop_UnlockRndBtn - BOARD",
                                                     "Shop_UnlockRndBtn - CHARACTER",
                                                     "Shop_UnlockRndBtn - FX"};

}  // namespace Vantor::ButtonNames
