#pragma once
// One mission row of the statistics page: a lifetime statistic against the
// current goal of its ladder, the picture of the item that goal pays, and the
// row's state:
//   - goal still ahead: "value/goal", the progress bar at value ÷ goal and
//     the lock;
//   - goal reached: "value/goal" and the full look (a full bar and the claim
//     button); the bar's own scale is left as it was;
//   - every mission of the kind cleared: the value alone, the all-done mark
//     and an empty bar.
// The video badges of the claim button (m_RVIconGOs) are always hidden: a
// mission is claimed without a video.
//
// Who calls it: StatsPanel::UpdateInfos calls UpdateGauge and ShowReward for
// each row; the claim button raises onClickRvUnlock, which the panel hears.
// Numbers are the statistic and the goal as single-precision floats, written
// as the float's shortest text in the application's number culture.
//
// Editor fields are set by the builder (screens/StatsScreens.h) before the
// creation hook runs. Main thread only.
#include <vector>

#include "base/GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

class StatsGauge : public engine::Component {
  public:
    // Raised when the row's claim button is pressed.
    engine::Event<> onClickRvUnlock;

    // ---- editor fields ----
    engine::Ref<engine::Text> m_valueTxt;
    engine::Ref<Vantor::UI::PushButton> m_RVbtn;  // the claim, inside m_fullGaugeGO
    engine::Ref<engine::GameObject> m_lockGO;
    engine::Ref<engine::GameObject> m_allDoneGO;
    engine::Ref<engine::RectTransform> m_gaugeRect;  // the bar's fill; horizontal scale = progress
    engine::Ref<engine::GameObject> m_fullGaugeGO;
    std::vector<engine::Ref<engine::GameObject>> m_RVIconGOs;
    // The picture of the goal's reward, and the plain disc shown in its
    // place without a rendered picture (headless) in the item's colour.
    engine::Ref<engine::UIImage> rewardImage;
    engine::Ref<engine::UIImage> rewardSwatch;

    // `current` is the statistic, `max` the current goal; `asTargetGiftAvailable`
    // is true while the kind still has a mission to clear.
    void UpdateGauge(float current, float max, bool asTargetGiftAvailable);
    // Shows the item the current goal pays; null hides the picture.
    void ShowReward(const Vantor::UnlockableContentScriptable* item);
    // The claim button's handler: raises onClickRvUnlock.
    void onClickRVBtn();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Subscription m_claimClick;
};
