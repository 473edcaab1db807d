/*
 * Hands out numbered tickets and lets each be launched once. A request adds its number to the
 * outstanding list; a launch must find it there, removes it, then records the flow in memory and
 * in the journal. All state sits in function-local statics, created on first use and shared by all
 * callers.
 */
#include "screens/InAppReview.h"

#include <algorithm>

#include "engine/platform/WallClock.h"
#include "services/ServiceJournal.h"

namespace Vantor {
namespace {

struct ReviewState {
    std::uint64_t lastFlow = 0;
    std::vector<std::uint64_t> outstanding;
    std::vector<InAppReview::LaunchedReview> launched;
};

ReviewState& State() {
    static ReviewState state;
    return state;
}

Kelvo::ServiceJournal& Journal() {
    static Kelvo::ServiceJournal journal("review.jsonl");
    return journal;
}

}  // namespace

std::optional<ReviewInfo> InAppReview::RequestReviewFlow(std::string* /*error*/) {
    ReviewState& state = State();
    // Incremented before use, so the first ticket is 1 and a default-made ReviewInfo, with flow 0,
    // is refused.
    const ReviewInfo info{++state.lastFlow};
    state.outstanding.push_back(info.flow);
    return info;
}

bool InAppReview::LaunchReviewFlow(const ReviewInfo& info, std::string* error) {
    ReviewState& state = State();
    const auto it = std::find(state.outstanding.begin(), state.outstanding.end(), info.flow);
    if (it == state.outstanding.end()) {
        if (error != nullptr)
            *error =
                "review flow " + std::to_string(info.flow) + " was not requested or was already launched";
        return false;
    }
    state.outstanding.erase(it);
    const LaunchedReview review{engine::WallClock::UtcSeconds(), info.flow};
    state.launched.push_back(review);
    nlohmann::ordered_json line;
    line["kind"] = "review";
    line["name"] = "in-app review";
    line["flow"] = info.flow;
    Journal().Append(review.utcSeconds, line);
    return true;
}

const std::vector<InAppReview::LaunchedReview>& InAppReview::Recorded() {
    return State().launched;
}

// The flow counter is kept, so a ticket from before the clearing cannot match a later one.
void InAppReview::ClearRecorded() {
    State().outstanding.clear();
    State().launched.clear();
}

}  // namespace Vantor
