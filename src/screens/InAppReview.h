#pragma once
// The store's in-app review library, run locally: no store is reached. A
// review is asked for in two steps, as with the platform library: request a
// review flow (which hands out a review-info ticket), then launch the flow
// with that ticket. A launched flow is recorded in memory (for tests and the
// debug tools) and appended as one JSON line to <data folder>/review.jsonl:
//   {"time":"2024-05-01T12:00:00Z","kind":"review","name":"in-app review","flow":1}
// Whether a real store would show its sheet is its own decision; nothing else
// is kept. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {

// The ticket of one requested review flow.
struct ReviewInfo {
    std::uint64_t flow = 0;
};

class InAppReview {
  public:
    struct LaunchedReview {
        std::int64_t utcSeconds = 0;
        std::uint64_t flow = 0;
    };

    // A new ticket. Never fails locally; the error text is for the caller's log
    // on platforms whose store refuses.
    static std::optional<ReviewInfo> RequestReviewFlow(std::string* error = nullptr);
    // Launches the flow of a ticket handed out and not yet launched; any other
    // ticket is refused (false, with the reason in `error`).
    static bool LaunchReviewFlow(const ReviewInfo& info, std::string* error = nullptr);

    static const std::vector<LaunchedReview>& Recorded();
    // Forgets the launched reviews and the outstanding tickets (tests).
    static void ClearRecorded();
};

}  // namespace Vantor
