#pragma once
// Cross-promotion, local form: Play() records the request (an info log line, a
// {"kind":"crosspromo","name":"Play"} line in <data folder>/analytics.jsonl and
// the count below) and raises Callbacks::OnPlayRequested, to which the UI's
// on-screen view subscribes. Main thread only.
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
