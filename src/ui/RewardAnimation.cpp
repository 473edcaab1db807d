/*
 * Builds the reward text and bills from their templates and leaves the rest to tween completions,
 * which credit the wallet, raise the events and destroy the objects. AnimateRewardText launches
 * the text itself and hands the bills to a coroutine that pops each one first; both kinds travel
 * through FlyTo. The callbacks check their Refs again when they run, since the component or the
 * flying object may be gone by then.
 */
#include "ui/RewardAnimation.h"

#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "util/UiSpace.h"

// The target is converted once, at the call, so a target that moves during the delay or the flight
// is not followed. Each call draws its own duration, so bills launched evenly need not arrive
// evenly.
void RewardAnimation::FlyTo(engine::GameObject& object, glm::vec3 targetPosition, float beforeDelay,
                            Flight settings, std::function<void()> arrived) {
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    const glm::vec2 end = Vantor::Utils::AnchoredPositionFor(rect, glm::vec2(targetPosition));
    engine::UiTweens::AnchorPos(rect, end, engine::Random::Range(settings.minDuration, settings.maxDuration))
        .SetDelay(beforeDelay)
        .SetEase(settings.ease)
        .OnComplete(std::move(arrived));
}

void RewardAnimation::AnimateRewardText(std::uint64_t rewardAmount, float beforeDelay, glm::vec3 startPos,
                                        glm::vec3 targetPosition, bool billsEffect, bool isAddToWallet) {
    // Bills start ahead of the text checks, so they do not depend on the text. The credit rides on
    // the text alone: isAddToWallet needs animatedTextPrefab and textContainer to be set.
    if (billsEffect) StartCoroutine(AnimateBills(kBillCount, beforeDelay, startPos, targetPosition));

    engine::GameObject* container = textContainer.Get();
    if (!animatedTextPrefab || !container) return;
    engine::GameObject* copy = animatedTextPrefab(container);
    if (!copy) return;
    copy->SetActive(true);
    if (auto* text = copy->GetComponentInChildren<engine::Text>())
        text->SetText("+ " + std::to_string(rewardAmount));
    engine::RectTransform::Of(*copy).SetAnchoredPosition(glm::vec2(startPos));

    engine::Ref<engine::GameObject> flying = copy;
    engine::Ref<RewardAnimation> self(this);
    FlyTo(*copy, targetPosition, beforeDelay, flight(), [flying, self, rewardAmount, isAddToWallet] {
        if (isAddToWallet) {
            if (Vantor::ApplicationManager::isInitialized())
                Vantor::ApplicationManager::AddSoftCurrency(rewardAmount);
            else
                engine::Log::Warning("RewardAnimation - no wallet to credit " + std::to_string(rewardAmount) +
                                     " to");
        }
        // Only the event needs the component; the credit above does not go through it.
        if (RewardAnimation* owner = self.Get()) owner->onTextArrived.Invoke();
        if (engine::GameObject* done = flying.Get()) engine::Runtime::Current().Destroy(done);
    });
}

engine::Coroutine RewardAnimation::AnimateBills(int amount, float beforeDelay, glm::vec3 spawnPosition,
                                                glm::vec3 targetPosition) {
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* container = cashContainer.Get();
        if (!animatedBillsPrefab || !container) co_return;
        if (engine::GameObject* bill = animatedBillsPrefab(container)) {
            bill->SetActive(true);
            // Bills alternate left and right and climb kBillStep apart, with a small jitter.
            const float a = static_cast<float>(engine::Random::Range(5, 15));
            // The jitter a narrows x and raises y. With the default spreads and a = 10, bill 0
            // starts at (+50, +50) from spawnPosition, bill 1 at (-50, +30) and bill 5 at (-50,
            // -50).
            const float side = xSpread - a;
            const float s = i % 2 == 0 ? side : -side;
            engine::RectTransform& rect = engine::RectTransform::Of(*bill);
            rect.SetAnchoredPosition(
                {spawnPosition.x + s, spawnPosition.y + ySpread - (kBillStep * static_cast<float>(i) - a)});
            engine::Ref<engine::GameObject> flying = bill;
            engine::Ref<RewardAnimation> self(this);
            // beforeDelay counts from the end of each pop, so bill i leaves about 0.1 × i + 0.1 +
            // beforeDelay seconds after the first one spawns.
            engine::UiTweens::Scale(rect, 1.0f, kBillPopDuration)
                .SetEase(engine::Ease::OutBounce)
                .OnComplete([flying, self, targetPosition, beforeDelay, settings = flight()] {
                    engine::GameObject* live = flying.Get();
                    if (!live) return;
                    FlyTo(*live, targetPosition, beforeDelay, settings, [flying, self] {
                        if (RewardAnimation* owner = self.Get()) owner->onBillArrived.Invoke();
                        if (engine::GameObject* done = flying.Get()) engine::Runtime::Current().Destroy(done);
                    });
                });
        }
        co_await engine::Seconds(kBillInterval);
    }
}
