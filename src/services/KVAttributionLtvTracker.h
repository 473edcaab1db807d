#pragma once
// Sends an attribution token each time the installation's impression value V
// (KVImpressions) first reaches one of its thresholds
// (ServicesSettings::attributionLtvThresholds, in array order), while the
// remote switch "Adjust_LTV_Threshold" is on (not 0; registered default 0).
//
// Start: once per installation, while the preference kFirstEventKey is
// missing and a record of threshold 0 exists, sends that record's token when
// the switch is on, then stores the flag (float 0) and saves the store; then
// listens to the impressions.
// Each impression of revenue R sends, for every record with V - R < t <= V,
// its token through KVAttribution::trackEvent, which refuses (with a warning)
// a token that is not 6 lower-case letters or digits, the unauthored empty
// one included. The switch is read at each send, so turning it on or off
// takes effect at the next impression.
//
// Owned by KelvoSDK (started by Initialize, destroyed by Shutdown); `prefs`
// must outlive it. Main thread only.
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"
#include "services/KVImpressions.h"
#include "services/ServicesSettings.h"

namespace Kelvo {

class KVAttributionLtvTracker {
  public:
    static constexpr std::string_view kFirstEventKey = "kv_adjust_impression_event0";
    static constexpr std::string_view kSwitchKey = "Adjust_LTV_Threshold";

    // Takes the thresholds of `settings`; registers the switch's default (0)
    // at Start unless the authored remote defaults hold one.
    KVAttributionLtvTracker(const ServicesSettings& settings, engine::Preferences& prefs);

    void Start();
    void OnImpression(const PaidImpression& impression);
    static bool IsSwitchOn();

    const std::vector<LtvEvent>& thresholds() const { return m_thresholds; }

  private:
    std::vector<LtvEvent> m_thresholds;
    bool m_switchAuthored = false;
    engine::Preferences& m_prefs;
    engine::Subscription m_impressions;
};

}  // namespace Kelvo
