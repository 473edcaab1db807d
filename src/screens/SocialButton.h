#pragma once
// One block of the menu's social-network buttons (the photo-sharing and the
// microblogging profile of the studio). The menu has two blocks, plain and
// rewarded, and shows the one chosen by the setting cohortSocialButtons (1
// plain, 2 rewarded; MainPanel::Awake).
//
// LinkInsta() / LinkTwitter() open the studio's profile through
// engine::OpenLink with the https web links of the services settings (the
// app-scheme links are not http(s) links, which the one link opener refuses).
// With cohortSocialButtons = 2, the first tap of each network pays
// kSocialReward coins once (ApplicationManager::AddSoftCurrency), sets the
// saved flag (gotInstagramReward / gotTwitterReward) and hides that badge;
// later taps pay nothing. Each tap sends its analytics design event:
// "InstagramButton  - clicked" (two spaces) / "TwitterButton - clicked" in the
// plain cohorts, "InstagramButtonRewarded - clicked" /
// "TwitterButtonRewarded - clicked" in the rewarded one.
//
// Badges (either may be absent) show only while their saved flag is false:
// set when the block is created and again each time it shows. Editor fields
// are set by the builder (screens/PublisherScreens.h) before the block is
// first shown. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class SocialButton : public engine::Component {
  public:
    static constexpr std::uint64_t kSocialReward = 300;
    static constexpr const char* kInstagramEvent = "InstagramButton  - clicked";
    static constexpr const char* kInstagramRewardedEvent = "InstagramButtonRewarded - clicked";
    static constexpr const char* kTwitterEvent = "TwitterButton - clicked";
    static constexpr const char* kTwitterRewardedEvent = "TwitterButtonRewarded - clicked";

    // ---- editor fields ----
    engine::Ref<Vantor::UI::PushButton> m_instagramButton;
    engine::Ref<Vantor::UI::PushButton> m_twitterButton;
    engine::Ref<engine::GameObject> m_instagramReward;  // the "+300" badge, or null
    engine::Ref<engine::GameObject> m_twitterReward;    // the "+300" badge, or null

    void LinkInsta();
    void LinkTwitter();
    // Badges from the saved flags.
    void RefreshBadges();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    engine::Subscription m_clicks[2];
};

}  // namespace Vantor::Scene::MainScene::UI
