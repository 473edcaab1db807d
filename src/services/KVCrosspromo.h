#pragma once
// Cross-promotion, local form: Play() records the request (an info log line, a
// {"kind":"crosspromo","name":"Play"} line in <data folder>/analytics.jsonl once
// the player has accepted the privacy consent (KVConsent), and the count below)
// and raises Callbacks::OnPlayRequested, to which the menu's on-screen view
// (screens/CrosspromoView.h) subscribes. Main thread only.
#include <cstdint>

#include "engine/core/Event.h"

namespace Kelvo {

class KVCrosspromo {
  public:
    struct Callbacks {
        static inline engine::Event<> OnPlayRequested;
    };

    static void Play();
    // Requests since start (or the last Reset).
    static std::int32_t PlayCount();
    static void Reset();
};

}  // namespace Kelvo
