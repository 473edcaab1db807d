#pragma once
// Turns the claimed days of the daily reward calendar (screens/DailyRewards.h)
// into game rewards. It sits on the calendar's object (the reward view) and,
// while it is active, listens to the calendar's onClaimPrize(day):
//   day 1: unlocks the calendar's unlockableCharacter
//   days 2 and 5: adds GetReward(day).reward soft currency
//   day 3: unlocks unlockableBoard; day 4: unlockableBag; day 6: unlockableVip
//   any other day: nothing.
// Items are unlocked through the game manager's catalogue rules and are not
// equipped. An empty item, or a missing game manager, gives nothing (logged).
// Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Vantor {
struct UnlockableContentScriptable;
}
namespace Vantor::Scene::MainScene::UI {
class DailyRewards;
}

class OnDailyRewardClaimPrize : public engine::Component {
  public:
    // The calendar on the same object; found at creation when not set.
    engine::Ref<Vantor::Scene::MainScene::UI::DailyRewards> dailyRewards;

    void OnClaimPrize(std::int32_t day);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Unlock(const Vantor::UnlockableContentScriptable* content, const char* field);

    engine::Subscription m_claimPrize;
};
