/*
 * Schedules the authored reminders when the app goes to the background or quits; the trigger walks
 * its list and each request hands over its own texts and delay.
 */
#include "screens/NotificationKV.h"

#include "engine/core/Log.h"
#include "services/KVNotification.h"

namespace Vantor::Scene::MainScene::UI {

void NotificationKV::sendNotification() {
    if (title.empty() && body.empty()) {
        engine::Log::Warning("NotificationKV - notification " + std::to_string(id) +
                             " has neither title nor body; not scheduled");
        return;
    }
    Kelvo::KVNotification::CreateTimeIntervalNotifs(title, body, kChannelId, id, hours, minutes, seconds);
}

void NotificationKVTrigger::OnApplicationPause(bool paused) {
    if (paused) SendAll();
}

void NotificationKVTrigger::OnApplicationQuit() {
    SendAll();
}

void NotificationKVTrigger::SendAll() {
    // An entry that resolves to null is skipped, and the rest are still sent.
    for (const auto& request : notifications)
        if (NotificationKV* notification = request.Get()) notification->sendNotification();
}

}  // namespace Vantor::Scene::MainScene::UI
