#pragma once
// Builder of the daily reward view, called when the main scene's UI canvas is
// assembled. BuildDailyRewardsInterface builds under `parent`, inactive: the
// veil, the white card titled "DAILY REWARD" with six day tiles in a 3 × 2
// grid, the claim button ("DailyReward_ClaimBtn"), the close button
// ("DailyReward_CloseBtn"), the claim sparkles and the click blocker; and on
// the view's object the calendar (DailyRewards, with its prizes read from
// content/daily_rewards.json when the application manager is up) and the
// prize component (OnDailyRewardClaimPrize). Works before the UI manager
// exists. Main thread only.
namespace engine {
class GameObject;
}

namespace Vantor::Scene::MainScene::UI {

class DailyRewardsInterface;

DailyRewardsInterface* BuildDailyRewardsInterface(engine::GameObject* parent);

}  // namespace Vantor::Scene::MainScene::UI
