#pragma once
// The social-network SDK, local form. Init completes at once (there is no
// network to wait for): it marks the SDK initialised and calls the completion
// callback; ActivateApp records an app activation (an info log line and a
// {"kind":"social","name":"activateApp"} line in <data folder>/analytics.jsonl,
// written only once the player has accepted the privacy consent, KVConsent).
// The visibility callback given to Init is how the SDK tells the game it is
// hidden behind the SDK's own screens (shown = false) or back; the local SDK
// has no such screens, so only ReportVisibility (tests, debug tools) calls it.
// Main thread only.
#include <cstdint>
#include <functional>

namespace Kelvo {

class KVSocial {
  public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete,
                     std::function<void(bool shown)> onVisibilityChange);
    static void ActivateApp();

    static std::int32_t ActivationCount();
    static void ReportVisibility(bool shown);
    // Back to the state before the first Init.
    static void Reset();
};

}  // namespace Kelvo
