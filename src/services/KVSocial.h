#pragma once
// The social-network SDK, local form. Init completes at once (there is no
// network to wait for): it marks the SDK initialised and calls the completion
// callback. The SDK's reports are appended as JSON lines to
// <data folder>/social.jsonl, the social journal (capped, see ServiceJournal),
// written only once the player has accepted the privacy consent (KVConsent);
// in memory (Recorded, for tests and the debug tools) only the most recent
// kRecentEvents reports are kept, oldest first, regardless of consent:
//   {"time":"…","kind":"social","name":"activateApp"}
//   {"time":"…","kind":"social","name":"purchase","amount":0.01,"currency":"USD",
//    "parameters":{"adRevenueNetwork":"KelvoLocal",…}}
//   {"time":"…","kind":"social","name":"appEvent","event":"ad_revenue_0_05_usd"}
// The visibility callback given to Init is how the SDK tells the game it is
// hidden behind the SDK's own screens (shown = false) or back; the local SDK
// has no such screens, so only ReportVisibility (tests, debug tools) calls it.
// A later Init keeps the earlier visibility callback when given none.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo {

struct SocialEvent {
    std::int64_t utcSeconds = 0;
    std::string name;                                             // "activateApp", "purchase" or "appEvent"
    std::string event;                                            // app events: the event name
    double amount = 0.0;                                          // purchases: the amount, in `currency`
    std::string currency;                                         // purchases
    std::vector<std::pair<std::string, std::string>> parameters;  // purchases, in the order given
};

class KVSocial {
  public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete,
                     std::function<void(bool shown)> onVisibilityChange);
    // Who hears that the game is hidden behind the SDK's screens or back, for
    // a listener that comes after another part already initialised the SDK.
    static void SetVisibilityHandler(std::function<void(bool shown)> onVisibilityChange);
    static void ActivateApp();
    // A purchase of `amount` (a decimal amount of `currency`) with its parameters.
    static void LogPurchase(double amount, const std::string& currency,
                            std::vector<std::pair<std::string, std::string>> parameters);
    // An app event by name.
    static void LogAppEvent(const std::string& eventName);

    // How many recent reports Recorded keeps.
    static constexpr std::size_t kRecentEvents = 256;

    // ActivateApp calls since the last Reset (stops at the type's limit).
    static std::int32_t ActivationCount();
    // The most recent reports (at most kRecentEvents), oldest first.
    static const std::deque<SocialEvent>& Recorded();
    static void ReportVisibility(bool shown);
    // Back to the state before the first Init; the record is emptied.
    static void Reset();
};

}  // namespace Kelvo
