#pragma once
// Forwards the revenue of paid ad impressions (KVImpressions) to the social
// SDK as purchases, in aggregated amounts.
//
// Start: registers the defaults of its four remote keys (only those the
// authored remote defaults lack), creates the "FBStoredRevenue" preference at
// "0" when missing and loads it as the revenue not yet reported, initialises
// the social SDK when nobody has (activating the app once it is), and listens
// to the impressions and to the remote-values notice, on which it reads the
// four remote values (at once when the notice has already come).
//
// Each impression adds 1 to the impression counter and its revenue R to the
// aggregated revenue. When the aggregate reaches the minimum value and the
// counter the event frequency, one purchase is logged, the counter goes back
// to 0 and the minimum value is taken off the aggregate. The aggregate is then
// stored (invariant decimal text) and the store saved, whatever happened.
// The purchase amount is multiplier x minimum + incrementer / 100000 USD,
// rounded to the nano-dollar; its parameters "adRevenueNetwork",
// "adRevenueUnit", "adRevenuePlacement" carry the impression's network, unit
// and placement while frequency, multiplier and incrementer are 1, 1 and 0
// (each rounded to the nearest whole number), else all read "aggregated".
//
// Sums are exact (nano-dollars, see KVImpressions), so 0.004 then 0.007 send
// one purchase and leave exactly 0.001. A stored aggregate that is not a
// non-negative number is logged and replaced by 0; a remote minimum that is
// not above 0 is logged and the earlier minimum kept.
//
// Owned by KelvoSDK (started by Initialize, destroyed by Shutdown); `prefs`
// must outlive it. Main thread only.
#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"
#include "services/KVImpressions.h"
#include "services/ServicesSettings.h"

namespace Kelvo {

class KVSocialRevenueReporter {
  public:
    static constexpr std::string_view kStoredRevenueKey = "FBStoredRevenue";
    static constexpr std::string_view kFrequencyKey = "FBRevenueEventFrequency";
    static constexpr std::string_view kMultiplierKey = "FBRevenueAmountMultiplier";
    static constexpr std::string_view kIncrementerKey = "FBRevenueAmountIncrementer";
    static constexpr std::string_view kMinValueKey = "FBRevenueMinValue";
    static constexpr const char* kAggregated = "aggregated";

    KVSocialRevenueReporter(const ServicesSettings& settings, engine::Preferences& prefs);

    void Start();
    // Reads the four remote values (the remote-values notice does it).
    void ReadRemoteValues();
    void OnImpression(const PaidImpression& impression);

    std::int32_t impressionCounter() const { return m_impressionCounter; }
    NanoDollars aggregatedRevenue() const { return m_aggregatedRevenue; }
    std::int32_t revenueEventFrequency() const { return m_revenueEventFrequency; }
    double revenueAmountMultiplier() const { return m_revenueAmountMultiplier; }
    double revenueAmountIncrementer() const { return m_revenueAmountIncrementer; }
    NanoDollars revMinValue() const { return m_revMinValue; }

  private:
    bool AtDefaults() const;

    const ServicesSettings& m_settings;
    engine::Preferences& m_prefs;
    std::int32_t m_impressionCounter = 0;
    NanoDollars m_aggregatedRevenue = 0;
    std::int32_t m_revenueEventFrequency = 1;
    double m_revenueAmountMultiplier = 1.0;
    double m_revenueAmountIncrementer = 0.0;
    NanoDollars m_revMinValue = ToNanoDollars(0.01);
    engine::Subscription m_impressions;
    engine::Subscription m_remoteValues;
};

}  // namespace Kelvo
