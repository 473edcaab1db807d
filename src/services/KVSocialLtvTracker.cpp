/*
 * Logs a social app event for each revenue threshold an impression crosses, after a one-time event
 * for threshold 0 that a stored preference guards.
 */
#include "services/KVSocialLtvTracker.h"

#include <utility>

#include "engine/platform/Culture.h"
#include "services/KVSocial.h"

namespace Kelvo {

KVSocialLtvTracker::KVSocialLtvTracker(std::vector<float> thresholds, engine::Preferences& prefs)
    : m_thresholds(std::move(thresholds)), m_prefs(prefs) {}

std::string KVSocialLtvTracker::EventName(float threshold) {
    std::string text = engine::Culture::Invariant().FormatShortest(threshold);
    // A whole number gets a fraction so the split below finds a point: 0 becomes "0.0", then
    // ad_revenue_0_0_usd.
    if (text.find('.') == std::string::npos) text += ".0";
    const std::size_t point = text.find('.');
    return "ad_revenue_" + text.substr(0, point) + "_" + text.substr(point + 1) + "_usd";
}

void KVSocialLtvTracker::Start() {
    if (!m_prefs.HasKey(kFirstEventKey)) {
        KVSocial::LogAppEvent(EventName(0.0f));
        m_prefs.SetFloat(kFirstEventKey, 0.0f);
        m_prefs.Save();
    }
    m_impressions = KVImpressions::Callbacks::OnAdRevenuePaid.Subscribe(
        [this](const PaidImpression& impression) { OnImpression(impression); });
}

void KVSocialLtvTracker::OnImpression(const PaidImpression& impression) {
    // One impression can cross several thresholds: going from 0.04 to 0.12 logs both 0.05 and 0.1.
    for (float threshold : m_thresholds)
        if (impression.Crosses(ThresholdNanoDollars(threshold))) KVSocial::LogAppEvent(EventName(threshold));
}

}  // namespace Kelvo
