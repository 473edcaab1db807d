#pragma once
// Local notification requests authored in the main scene.
//
// NotificationKV holds one notification's authored values (id, title, body,
// the delay hours:minutes:seconds, category) and sendNotification() schedules
// it through Kelvo::KVNotification on the channel "channel_id"; a request
// with the id of an earlier one replaces it.
//
// NotificationKVTrigger binds sendNotification to the application's
// background and quit notices: each time the game goes to the background, and
// when it quits, every listed request is scheduled again, so the delays count
// from the moment the player left. Coming back to the foreground schedules
// nothing. Both live on objects of the main scene (built in
// screens/PublisherScreens.h). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vantor::Scene::MainScene::UI {

class NotificationKV : public engine::Component {
  public:
    static constexpr const char* kChannelId = "channel_id";

    // ---- authored values ----
    std::int32_t id = 0;
    std::string title;
    std::string body;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::string category;

    void sendNotification();
};

class NotificationKVTrigger : public engine::Component {
  public:
    std::vector<engine::Ref<NotificationKV>> notifications;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void SendAll();
};

}  // namespace Vantor::Scene::MainScene::UI
