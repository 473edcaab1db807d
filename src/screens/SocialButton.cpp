/*
 * Sends a tap on either network button through one shared routine, Follow, which gets everything
 * that differs between the networks from a Network record. Awake wires the taps and draws the
 * badges; Follow opens the link, then branches on the cohort to settle the reward and the event.
 * Badges are drawn from the saved flags in GameDatas, which Follow sets when it pays.
 */
#include "screens/SocialButton.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "services/KVAnalytics.h"
#include "services/KelvoSDK.h"
#include "ui/PushButton.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

// The getter and the setter of a flag share one name in GameDatas; these two member-pointer types
// select the right overload. A record is built per tap and dropped when the handler returns.
struct Network {
    const std::string& link;
    bool (GameDatas::*got)() const;
    void (GameDatas::*setGot)(bool);
    const char* plainEvent;
    const char* rewardedEvent;
};

// Opens the profile, pays the first rewarded tap, sends the tap's event.
void Follow(const Network& network, engine::Ref<engine::GameObject>& badge) {
    // An empty link skips just the opening; the reward and the event below still follow.
    if (network.link.empty())
        engine::Log::Warning("SocialButton - no profile link is configured");
    else
        engine::OpenLink(network.link);

    if (ApplicationManager::config().game.cohortSocialButtons != 2) {
        Kelvo::KVAnalytics::NewDesignEvent(network.plainEvent, 0.0f);
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    // The flag is set before the coins are added. The first tap pays 300, the next finds the flag
    // true and goes straight to the event. Each network has its own flag.
    if (!(datas.*network.got)()) {
        (datas.*network.setGot)(true);
        ApplicationManager::AddSoftCurrency(SocialButton::kSocialReward);
        Utils::SetActive(badge, false);
    }
    Kelvo::KVAnalytics::NewDesignEvent(network.rewardedEvent, 0.0f);
}

}  // namespace

void SocialButton::Awake() {
    if (auto* button = m_instagramButton.Get())
        m_clicks[0] = button->onClick.Subscribe([this] { LinkInsta(); });
    if (auto* button = m_twitterButton.Get())
        m_clicks[1] = button->onClick.Subscribe([this] { LinkTwitter(); });
    RefreshBadges();
}

void SocialButton::OnEnable() {
    RefreshBadges();
}

void SocialButton::OnDestroy() {
    for (auto& click : m_clicks) click.Reset();
}

void SocialButton::RefreshBadges() {
    // Before the manager is initialised the flags are not read, and the badges keep their present
    // look.
    if (!ApplicationManager::isInitialized()) return;
    const GameDatas& datas = ApplicationManager::datas();
    Utils::SetActive(m_instagramReward, !datas.gotInstagramReward());
    Utils::SetActive(m_twitterReward, !datas.gotTwitterReward());
}

void SocialButton::LinkInsta() {
    const Network network{Kelvo::KelvoSDK::Settings().instagramWebLink, &GameDatas::gotInstagramReward,
                          &GameDatas::gotInstagramReward, kInstagramEvent, kInstagramRewardedEvent};
    Follow(network, m_instagramReward);
}

void SocialButton::LinkTwitter() {
    const Network network{Kelvo::KelvoSDK::Settings().twitterWebLink, &GameDatas::gotTwitterReward,
                          &GameDatas::gotTwitterReward, kTwitterEvent, kTwitterRewardedEvent};
    Follow(network, m_twitterReward);
}

}  // namespace Vantor::Scene::MainScene::UI
