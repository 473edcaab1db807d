#pragma once
// Tells the social SDK each time the installation's impression value V
// (KVImpressions) first reaches one of its thresholds (US dollars, in the
// order of ServicesSettings::socialLtvThresholds).
//
// Start: once per installation, while the preference kFirstEventKey is
// missing, logs the app event of threshold 0 and then stores the flag (float
// 0) and saves the store; then listens to the impressions.
// Each impression of revenue R logs, for every threshold t in array order with
// V - R < t <= V, the app event EventName(t). Thresholds count as the decimals
// they were written as, and V - R is exact (see KVImpressions), so a threshold
// is crossed by exactly one impression.
//
// Owned by KelvoSDK (started by Initialize, destroyed by Shutdown); `prefs`
// must outlive it. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"
#include "services/KVImpressions.h"

namespace Kelvo {

class KVSocialLtvTracker {
  public:
    static constexpr std::string_view kFirstEventKey = "kv_fb_impression_event0";

    KVSocialLtvTracker(std::vector<float> thresholds, engine::Preferences& prefs);

    void Start();
    void OnImpression(const PaidImpression& impression);

    // "ad_revenue_<i>_<f>_usd" from the invariant shortest text of the
    // threshold ("0.0" style when it has no point): 0.05 -> ad_revenue_0_05_usd,
    // 10 -> ad_revenue_10_0_usd.
    static std::string EventName(float threshold);

    const std::vector<float>& thresholds() const { return m_thresholds; }

  private:
    std::vector<float> m_thresholds;
    engine::Preferences& m_prefs;
    engine::Subscription m_impressions;
};

}  // namespace Kelvo
