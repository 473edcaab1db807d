#pragma once
// Paid ad impressions of the local mediation, and the installation's running
// impression value.
//
// Report(ad) is how an impression that earned money reaches the layer: the
// mediation reports a rewarded video watched to the end (KVMediation::Update)
// and the cross-promotion card when it shows (KVMediation::ReportCrosspromoImpression).
// Each accepted report adds the ad's Revenue to the running value V, stores V
// in the preferences store (kCumulativeValueKey, decimal text) and saves it,
// then raises Callbacks::OnAdRevenuePaid with the impression, its revenue R
// and V (this impression included). A revenue that is negative, not a number,
// infinite or above kMaxImpressionRevenue is logged as a warning and ignored:
// nothing is added and nothing is raised.
//
// Money is counted in whole nano-dollars (1e-9 USD), so sums and differences
// are exact: V - R is exactly the value before the impression, and a run of
// small revenues reaches a threshold exactly when their decimal sum does.
// Revenues are rounded to the nearest nano-dollar when they arrive.
//
// Start (KelvoSDK::Initialize) loads V from the preferences store; a stored
// value that is not a non-negative decimal is logged and V starts at 0. Stop
// (KelvoSDK::Shutdown) forgets the store; before Start reports keep V in
// memory only. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"

namespace Kelvo {

// What the mediation reports about an ad: its revenue, where it came from and
// the placement it was shown for.
struct AdInfo {
    double Revenue = 0.0;  // US dollars
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
};

// An amount of money in whole nano-dollars (1e-9 USD).
using NanoDollars = std::int64_t;

// The nearest whole nano-dollar amount of a finite dollar amount (clamped to
// about +-9.2e9 USD); 0 for NaN.
NanoDollars ToNanoDollars(double dollars);
double ToDollars(NanoDollars amount);
// Invariant-culture decimal text without exponent or trailing zeros: "0",
// "0.001", "12.5", "-0.25".
std::string DecimalText(NanoDollars amount);
// Reads decimal text ("0.004", "12", "1E-05") as a non-negative amount of at
// most kMaxStoredDollars; nullopt for anything else (NaN, infinities, a sign,
// trailing characters, empty text).
std::optional<NanoDollars> ParseDollars(std::string_view text);

// A threshold authored as a float, as the decimal it was written as: 0.1f is
// 0.1 USD, not the float's binary value just above it, so an impression
// value of exactly 0.10 reaches it.
NanoDollars ThresholdNanoDollars(float dollars);

// One accepted paid impression.
struct PaidImpression {
    AdInfo ad;
    NanoDollars revenue = 0;          // R, as counted
    NanoDollars cumulativeValue = 0;  // V, this impression included
    NanoDollars previousValue() const { return cumulativeValue - revenue; }
    // Whether this impression took the running value across `threshold`
    // (below it before, at or above it now): each threshold is passed once.
    bool Crosses(NanoDollars threshold) const {
        return previousValue() < threshold && threshold <= cumulativeValue;
    }
};

class KVImpressions {
  public:
    static constexpr std::string_view kCumulativeValueKey = "kv_impression_value";
    // No single ad pays more; a larger figure is a broken report.
    static constexpr double kMaxImpressionRevenue = 1000.0;
    // Stored sums beyond this are corrupt.
    static constexpr double kMaxStoredDollars = 1.0e9;

    struct Callbacks {
        static inline engine::Event<const PaidImpression&> OnAdRevenuePaid;
    };

    // Loads V from `prefs`; the store must outlive Stop.
    static void Start(engine::Preferences& prefs);
    static void Stop();

    // Counts one paid impression; false (with a warning) when its revenue is unusable.
    static bool Report(const AdInfo& ad);

    static NanoDollars cumulativeValue();
};

}  // namespace Kelvo
