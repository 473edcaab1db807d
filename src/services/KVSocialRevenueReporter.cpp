/*
 * Gathers ad revenue until it reaches a minimum, then reports it to KVSocial as a purchase. Start
 * restores the stored aggregate, makes sure KVSocial is initialised and subscribes to impressions
 * and to the remote values, which set the frequency, amount and minimum. OnImpression adds each
 * revenue, logs at most one purchase and saves what remains.
 */
#include "services/KVSocialRevenueReporter.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "services/KVRemoteConfig.h"
#include "services/KVSocial.h"

namespace Kelvo {

KVSocialRevenueReporter::KVSocialRevenueReporter(const ServicesSettings& settings, engine::Preferences& prefs)
    : m_settings(settings), m_prefs(prefs) {}

void KVSocialRevenueReporter::Start() {
    const std::pair<std::string_view, double> defaults[] = {
        {kFrequencyKey, 1.0}, {kMultiplierKey, 1.0}, {kIncrementerKey, 0.0}, {kMinValueKey, 0.01}};
    // Registered only where the settings name no default, so a configured one is not replaced.
    for (const auto& [key, value] : defaults)
        if (!m_settings.remoteDefaults.contains(key)) KVRemoteConfig::OverrideDefaultValue(key, value);

    bool changed = false;
    if (!m_prefs.HasKey(kStoredRevenueKey)) {
        m_prefs.SetString(kStoredRevenueKey, "0");
        changed = true;
    }
    const std::string stored = m_prefs.GetString(kStoredRevenueKey);
    if (auto amount = ParseDollars(stored)) {
        m_aggregatedRevenue = *amount;
    } else {
        engine::Log::Warning("KVSocialRevenueReporter - stored revenue \"" + stored +
                             "\" is not a usable amount; starting from 0");
        m_aggregatedRevenue = 0;
        m_prefs.SetString(kStoredRevenueKey, "0");
        changed = true;
    }
    if (changed) m_prefs.Save();

    if (!KVSocial::IsInitialized())
        KVSocial::Init(
            [] {
                // Runs inside Init, which calls it at once. If KVSocial was already initialised,
                // no activation is logged here.
                if (KVSocial::IsInitialized()) KVSocial::ActivateApp();
            },
            {});

    m_impressions = KVImpressions::Callbacks::OnAdRevenuePaid.Subscribe(
        [this](const PaidImpression& impression) { OnImpression(impression); });
    m_remoteValues = KVRemoteConfig::Callbacks::OnInitialized.Subscribe([this](bool) { ReadRemoteValues(); });
    // The subscription covers values announced later; this covers an announcement made before
    // Start, which would otherwise be missed.
    if (KVRemoteConfig::IsInitialized()) ReadRemoteValues();
}

void KVSocialRevenueReporter::ReadRemoteValues() {
    m_revenueEventFrequency = KVRemoteConfig::GetIntValue(kFrequencyKey);
    m_revenueAmountMultiplier = KVRemoteConfig::GetDoubleValue(kMultiplierKey);
    m_revenueAmountIncrementer = KVRemoteConfig::GetDoubleValue(kIncrementerKey);
    const double minimum = KVRemoteConfig::GetDoubleValue(kMinValueKey);
    // A minimum of 0 or less would never be taken off the aggregate.
    if (std::isfinite(minimum) && ToNanoDollars(minimum) > 0) {
        m_revMinValue = ToNanoDollars(minimum);
    } else {
        engine::Log::Warning("KVSocialRevenueReporter - remote " + std::string(kMinValueKey) +
                             " must be above 0; keeping " + DecimalText(m_revMinValue));
    }
}

bool KVSocialRevenueReporter::AtDefaults() const {
    // Rounded to whole numbers first, so a multiplier of 1.2 still counts as 1.
    return m_revenueEventFrequency == 1 && std::llround(m_revenueAmountMultiplier) == 1 &&
           std::llround(m_revenueAmountIncrementer) == 0;
}

void KVSocialRevenueReporter::OnImpression(const PaidImpression& impression) {
    ++m_impressionCounter;
    m_aggregatedRevenue += impression.revenue;
    // Both conditions must hold. With a minimum of 0.01 and a frequency of 1, an aggregate of
    // 0.025 logs one purchase and leaves 0.015 for the next impression.
    if (m_aggregatedRevenue >= m_revMinValue && m_impressionCounter >= m_revenueEventFrequency) {
        // The incrementer counts in 1/100000 dollar: 500 adds 0.005, so a multiplier of 1 and a
        // minimum of 0.01 give 0.015.
        const double amount = ToDollars(ToNanoDollars(m_revenueAmountMultiplier * ToDollars(m_revMinValue) +
                                                      m_revenueAmountIncrementer / 100000.0));
        const bool real = AtDefaults();
        KVSocial::LogPurchase(amount, "USD",
                              {{"adRevenueNetwork", real ? impression.ad.NetworkName : kAggregated},
                               {"adRevenueUnit", real ? impression.ad.AdUnitIdentifier : kAggregated},
                               {"adRevenuePlacement", real ? impression.ad.Placement : kAggregated}});
        m_impressionCounter = 0;
        // Takes off the minimum, not the reported amount, which the multiplier and incrementer may
        // have changed.
        m_aggregatedRevenue -= m_revMinValue;
    }
    // Stored after the subtraction, so a restart does not report the same revenue again.
    m_prefs.SetString(kStoredRevenueKey, DecimalText(m_aggregatedRevenue));
    m_prefs.Save();
}

}  // namespace Kelvo
