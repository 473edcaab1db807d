/*
 * Draws the calendar and runs a claim from click to closing. Refresh redraws everything from the
 * calendar and m_claimedDay, which is cleared at each opening and set when a claim succeeds. Until
 * then Update watches for a change in availability; afterwards the popup shows the claimed state,
 * blocks clicks, plays its celebration and closes itself after a delay.
 */
#include "screens/DailyRewardsInterface.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/ItemPictures.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"
#include "util/ObjectUtilities.h"

namespace Vantor::Scene::MainScene::UI {
namespace Kit = Vantor::UI::Kit;
using Vantor::Utils::SetActive;

namespace {

constexpr glm::vec4 kClaimedFace = Kit::Hex(0xE3F5EA);  // a pale green: done
constexpr glm::vec4 kNextFace = Kit::Hex(0xFFF6DA);     // a pale gold: the next prize
constexpr glm::vec4 kLaterFace = Kit::Hex(0xEEF2F7);    // a pale grey-blue: to come

}  // namespace

void DailyRewardsInterface::Awake() {
    AClosablePopup::Awake();
    // The subscription is kept until OnDestroy, so it survives the popup being hidden and shown
    // again.
    if (Vantor::UI::PushButton* button = m_claimButton.Get())
        m_claimClick = button->onClick.Subscribe([this] { OnClickClaim(); });
    // Only a fallback for a view whose calendar was not set by its builder.
    if (!m_calendar) m_calendar = gameObject().GetComponent<DailyRewards>();
}

void DailyRewardsInterface::OnDestroy() {
    m_claimClick.Reset();
    m_punch.Kill();
    AClosablePopup::OnDestroy();
}

void DailyRewardsInterface::OnEnable() {
    AClosablePopup::OnEnable();
    // Must be cleared before Refresh, or a claim from an earlier opening would still be drawn as
    // just made.
    m_claimedDay = 0;
    SetActive(m_blockClickGO, false);
    Refresh();
}

void DailyRewardsInterface::OnDisable() {
    m_punch.Kill();
    if (engine::ParticleSystem* ps = m_claimPS.Get()) ps->Stop();
    AClosablePopup::OnDisable();
}

void DailyRewardsInterface::Update() {
    // The UTC day can turn while the popup is open.
    if (claimed()) return;
    // Redraws only when the answer differs from the one on screen, for example when midnight UTC
    // turns "TOMORROW" into "TODAY".
    if (const DailyRewards* rewards = calendar(); rewards && rewards->IsRewardAvailable() != m_shownAvailable)
        Refresh();
}

void DailyRewardsInterface::OnCloseButtonPressed() {
    // After a claim the popup closes on its own.
    if (!claimed()) Close();
}

void DailyRewardsInterface::OnClickClaim() {
    DailyRewards* rewards = calendar();
    if (rewards == nullptr || claimed()) return;
    // Taken before Claim(), which moves the calendar on: after claiming day 6, CurrentDay()
    // already says 1.
    const std::int32_t day = rewards->CurrentDay();
    if (!rewards->Claim()) {
        // A refused claim gives nothing; the redraw brings the button in line with the calendar
        // and the popup stays open.
        Refresh();
        return;
    }
    // Set before Refresh, which reads it to tick this day's tile and show "CLAIMED!".
    m_claimedDay = day;
    SetActive(m_blockClickGO, true);
    Refresh();

    DayTile& tile = m_days[static_cast<std::size_t>(day - 1)];
    if (engine::RectTransform* rect = tile.rect.Get()) {
        m_punch.Kill();
        // Back to full size first, so that a punch killed midway does not become the base of the
        // new one.
        rect->SetLocalScale({1.0f, 1.0f});
        m_punch = engine::UiTweens::PunchScale(*rect, {0.18f, 0.18f}, 0.5f, 5, 0.5f);
        if (engine::ParticleSystem* ps = m_claimPS.Get()) {
            engine::RectTransform::Of(ps->gameObject()).SetAnchoredPosition(rect->anchoredPosition());
            ps->Restart();
        }
    }
    StartCoroutine(CloseAfterCelebration());
}

engine::Coroutine DailyRewardsInterface::CloseAfterCelebration() {
    // The claim is stored and its event raised before this wait, so the delay affects only what
    // the player sees.
    co_await engine::Seconds(kCloseDelay);
    Close();
}

void DailyRewardsInterface::Refresh() {
    const DailyRewards* rewards = calendar();
    if (rewards == nullptr) {
        engine::Log::Error("DailyRewardsInterface - no calendar");
        return;
    }
    const bool available = claimed() ? false : rewards->IsRewardAvailable();
    // The tile in focus: the day just claimed, else the day the next claim gives.
    const std::int32_t focus = claimed() ? m_claimedDay : rewards->CurrentDay();
    // With day 4 next, days 1 to 3 are ticked and 4 is in focus; once 4 is claimed it stays in
    // focus and is ticked too. With day 1 next, nothing is ticked.
    const std::int32_t lastTicked = claimed() ? m_claimedDay : focus - 1;
    m_shownAvailable = available;

    for (std::int32_t day = 1; day <= DailyRewards::kDayCount; ++day) {
        DayTile& tile = m_days[static_cast<std::size_t>(day - 1)];
        const bool ticked = day <= lastTicked;
        const bool focused = day == focus;
        // Focus wins over the tick, so the tile just claimed keeps the gold face.
        if (engine::UIImage* face = tile.face.Get())
            face->SetColor(ticked && !focused ? kClaimedFace : focused ? kNextFace : kLaterFace);
        SetActive(tile.highlight, focused);
        SetActive(tile.tick, ticked);
        SetActive(tile.badge, focused && !claimed());
        if (engine::Text* badge = tile.badgeText.Get()) badge->SetText(available ? "TODAY" : "TOMORROW");
        if (engine::Text* title = tile.title.Get()) title->SetText("DAY " + std::to_string(day));
        ShowPrize(tile, day);
    }

    // After a claim the button stays visible but disabled as "CLAIMED!"; the come-back panel
    // appears only when there was nothing to claim.
    const bool offer = available || claimed();
    if (Vantor::UI::PushButton* button = m_claimButton.Get()) {
        button->SetIsInteractable(available);
        button->SetText(claimed() ? "CLAIMED!" : "CLAIM");
        button->gameObject().SetActive(offer);
    }
    SetActive(m_comeBackGO, !offer);
    if (engine::Text* next = m_nextPrizeText.Get()) next->SetText("NEXT PRIZE: DAY " + std::to_string(focus));
}

void DailyRewardsInterface::ShowPrize(DayTile& tile, std::int32_t day) const {
    // Dereferenced without a test: Refresh, the caller, has already returned if there is no
    // calendar.
    const DailyRewards& rewards = *calendar();
    const UnlockableContentScriptable* item = nullptr;
    switch (day) {
        case 1:
            item = rewards.unlockableCharacter;
            break;
        case 3:
            item = rewards.unlockableBoard;
            break;
        case 4:
            item = rewards.unlockableBag;
            break;
        case 6:
            item = rewards.unlockableVip;
            break;
        default:
            break;
    }
    // Only days 2 and 5 show coins. An amount set for another day in the content file is ignored
    // here.
    const bool moneyDay = day == 2 || day == 5;
    const std::int32_t coins = moneyDay ? rewards.GetReward(day).reward : 0;

    engine::Sprite picture;
    if (item != nullptr) picture = ItemPictures::PictureOf(*item);
    if (engine::UIImage* image = tile.picture.Get()) {
        image->SetSprite(picture);
        image->gameObject().SetActive(!picture.empty());
    }
    if (engine::UIImage* swatch = tile.swatch.Get()) {
        if (item != nullptr) swatch->SetColor(item->color);
        // An item without a picture is shown as a patch of its own colour instead.
        swatch->gameObject().SetActive(item != nullptr && picture.empty());
    }
    SetActive(tile.coins, coins > 0);
    if (engine::Text* caption = tile.caption.Get()) {
        // A day with no item and no coins, such as a money day set to 0, gets a dash.
        if (item != nullptr)
            caption->SetText(item->name);
        else if (coins > 0)
            caption->SetText(std::to_string(coins));
        else
            caption->SetText("-");
    }
}

}  // namespace Vantor::Scene::MainScene::UI
