#pragma once
// Attribution events (the attribution SDK's role), recorded locally: each
// token is kept in memory and appended as one JSON line to
// <data folder>/attribution.jsonl:
//   {"time":"2024-05-01T12:00:00Z","kind":"attribution","token":"k3x9p2"}
// A token that is not 6 lower-case letters or digits (an unconfigured one,
// typically empty) is logged as a warning and not sent. The file gets lines
// only after the player accepted the consent screen (KVConsent); the
// in-memory record is kept regardless. Fire-and-forget. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace Kelvo {

struct AttributionEvent {
    std::int64_t utcSeconds = 0;
    std::string token;
};

class KVAttribution {
  public:
    static void trackEvent(const std::string& token);

    static const std::vector<AttributionEvent>& Recorded();
    static void ClearRecorded();
};

}  // namespace Kelvo
