#pragma once
// The daily reward view: a closable popup of the main scene's UI manager that
// shows the calendar's six days (each tile with "DAY n" and its prize: the
// item's picture and name, or a coin pile with the amount), ticks the days
// already claimed in this round, highlights the day the next claim gives, and
// offers the claim.
//
// Opened by the UI manager (OpenPopup<DailyRewardsInterface>); the menu opens
// it when the calendar has a reward due. The claim button ("DailyReward_
// ClaimBtn", "CLAIM") shows while a reward is due; otherwise it is hidden (and
// not interactable) and "COME BACK TOMORROW" shows in its place. A claim ticks the day, plays a short
// celebration (the tile's punch and sparkles) and closes the popup kCloseDelay seconds later; from the claim
// on, presses are ignored, so one showing claims at most once. The close button closes without claiming.
//
// Built by BuildDailyRewardsInterface (screens/DailyRewardScreens.h), which
// sets the fields below before the creation hook runs. Main thread only.
#include <array>
#include <cstdint>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "screens/DailyRewards.h"
#include "ui/AClosablePopup.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class DailyRewardsInterface : public Vantor::UI::AClosablePopup {
  public:
    static constexpr float kCloseDelay = 1.0f;  // seconds from the claim to the close

    // The pieces of one day's tile.
    struct DayTile {
        engine::Ref<engine::RectTransform> rect;    // punched on claim
        engine::Ref<engine::UIImage> face;          // the tile's colour
        engine::Ref<engine::GameObject> highlight;  // the ring around the next day
        engine::Ref<engine::Text> title;            // "DAY n"
        engine::Ref<engine::UIImage> picture;       // the item's picture
        engine::Ref<engine::UIImage> swatch;        // the item's colour, when there is no picture
        engine::Ref<engine::GameObject> coins;      // the coin pile of a money day
        engine::Ref<engine::Text> caption;          // the amount or the item's name
        engine::Ref<engine::GameObject> tick;       // shown once claimed
        engine::Ref<engine::GameObject> badge;      // "TODAY" / "TOMORROW" over the next day
        engine::Ref<engine::Text> badgeText;
    };

    // ---- editor fields ----
    engine::Ref<DailyRewards> m_calendar;
    std::array<DayTile, DailyRewards::kDayCount> m_days;
    engine::Ref<Vantor::UI::PushButton> m_claimButton;
    engine::Ref<engine::GameObject> m_comeBackGO;    // shown in the button's place when nothing is due
    engine::Ref<engine::Text> m_nextPrizeText;       // "NEXT PRIZE: DAY n" under it
    engine::Ref<engine::ParticleSystem> m_claimPS;   // may be empty
    engine::Ref<engine::GameObject> m_blockClickGO;  // active = presses ignored

    DailyRewards* calendar() const { return m_calendar.Get(); }
    // True from a claim until the popup closes.
    bool claimed() const { return m_claimedDay != 0; }

    // The claim button's handler: claims when a reward is due and nothing was
    // claimed in this showing.
    void OnClickClaim();
    // Shows the calendar's state: ticks, highlight, prizes, button.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCloseButtonPressed() override;

  private:
    void ShowPrize(DayTile& tile, std::int32_t day) const;
    engine::Coroutine CloseAfterCelebration();

    engine::Subscription m_claimClick;
    engine::Tween m_punch;
    std::int32_t m_claimedDay = 0;  // the day claimed in this showing, 0 before
    bool m_shownAvailable = false;  // what the button shows
};

}  // namespace Vantor::Scene::MainScene::UI
