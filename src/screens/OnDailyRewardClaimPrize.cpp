/*
 * Turns a claimed calendar day into its reward. Awake finds the calendar, OnEnable subscribes to
 * its claim event and OnDisable ends that, so claims made while the component is inactive give
 * nothing here. A claim goes through OnClaimPrize either to the soft currency balance or to
 * Unlock, which passes the item to the game manager.
 */
#include "screens/OnDailyRewardClaimPrize.h"

#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "flow/GameManager.h"
#include "screens/DailyRewards.h"

using Vantor::Scene::MainScene::UI::DailyRewards;

void OnDailyRewardClaimPrize::Awake() {
    if (!dailyRewards) dailyRewards = gameObject().GetComponent<DailyRewards>();
    if (!dailyRewards) engine::Log::Error("OnDailyRewardClaimPrize - no DailyRewards on its object");
}

// Without a calendar nothing is subscribed, and claims go unheard until a later enable finds one.
void OnDailyRewardClaimPrize::OnEnable() {
    if (DailyRewards* calendar = dailyRewards.Get())
        m_claimPrize = calendar->onClaimPrize.Subscribe([this](std::int32_t day) { OnClaimPrize(day); });
}

void OnDailyRewardClaimPrize::OnDisable() {
    m_claimPrize.Reset();
}

// The callback captures this, so the subscription must not outlive the component.
void OnDailyRewardClaimPrize::OnDestroy() {
    m_claimPrize.Reset();
}

// field only names the empty slot in the log.
void OnDailyRewardClaimPrize::Unlock(const Vantor::UnlockableContentScriptable* content, const char* field) {
    if (content == nullptr) {
        engine::Log::Warning(std::string("OnDailyRewardClaimPrize - the calendar has no ") + field +
                             "; nothing given");
        return;
    }
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    if (manager == nullptr) {
        engine::Log::Error("OnDailyRewardClaimPrize - no game manager; " + content->name + " not unlocked");
        return;
    }
    manager->UnlockContent(*content);
}

void OnDailyRewardClaimPrize::OnClaimPrize(std::int32_t day) {
    const DailyRewards* calendar = dailyRewards.Get();
    if (calendar == nullptr) return;
    switch (day) {
        case 1:
            Unlock(calendar->unlockableCharacter, "unlockableCharacter");
            break;
        case 2:
        case 5: {
            const std::int32_t coins = calendar->GetReward(day).reward;
            // The sign is checked before the cast: a reward of -5 would become a huge unsigned
            // amount.
            if (coins > 0 && Vantor::ApplicationManager::isInitialized())
                Vantor::ApplicationManager::AddSoftCurrency(static_cast<std::uint64_t>(coins));
            break;
        }
        case 3:
            Unlock(calendar->unlockableBoard, "unlockableBoard");
            break;
        case 4:
            Unlock(calendar->unlockableBag, "unlockableBag");
            break;
        case 6:
            Unlock(calendar->unlockableVip, "unlockableVip");
            break;
        default:
            break;
    }
}
