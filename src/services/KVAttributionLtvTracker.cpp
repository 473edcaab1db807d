/*
 * Turns paid impressions into attribution tokens by comparing money in whole nano-dollars. Start
 * deals with the zero threshold and then subscribes; from there each raised impression runs
 * through OnImpression.
 */
#include "services/KVAttributionLtvTracker.h"

#include <algorithm>

#include "services/KVAttribution.h"
#include "services/KVRemoteConfig.h"

namespace Kelvo {

KVAttributionLtvTracker::KVAttributionLtvTracker(const ServicesSettings& settings, engine::Preferences& prefs)
    : m_thresholds(settings.attributionLtvThresholds),
      m_switchAuthored(settings.remoteDefaults.contains(kSwitchKey)),
      m_prefs(prefs) {}

bool KVAttributionLtvTracker::IsSwitchOn() {
    return KVRemoteConfig::GetIntValue(kSwitchKey) != 0;
}

void KVAttributionLtvTracker::Start() {
    if (!m_switchAuthored) KVRemoteConfig::OverrideDefaultValue(kSwitchKey, 0.0);
    if (!m_prefs.HasKey(kFirstEventKey)) {
        // Zero needs its own step: Crosses asks for a previous value below the threshold, and the
        // running value is never below 0.
        const auto first = std::ranges::find_if(m_thresholds, [](const LtvEvent& event) {
            return ThresholdNanoDollars(event.LtvThreshold) == 0;
        });
        if (first != m_thresholds.end()) {
            if (IsSwitchOn()) KVAttribution::trackEvent(first->AdjustToken);
            // Stored even with the switch off, so turning it on later doesn't send this token.
            m_prefs.SetFloat(kFirstEventKey, 0.0f);
            m_prefs.Save();
        }
    }
    m_impressions = KVImpressions::Callbacks::OnAdRevenuePaid.Subscribe(
        [this](const PaidImpression& impression) { OnImpression(impression); });
}

void KVAttributionLtvTracker::OnImpression(const PaidImpression& impression) {
    if (!IsSwitchOn()) return;
    // One impression can cross several thresholds: going from 0.04 to 0.12 USD sends the tokens
    // for 0.05 and 0.1.
    for (const LtvEvent& event : m_thresholds)
        if (impression.Crosses(ThresholdNanoDollars(event.LtvThreshold)))
            KVAttribution::trackEvent(event.AdjustToken);
}

}  // namespace Kelvo
