#pragma once
// A reward flying to the wallet: the amount as "+ 250" and, if asked, a burst
// of bills travel from where the reward was won to a target (the money bar),
// and the amount can be credited to the wallet when the text arrives, so the
// balance moves the moment the player sees the money land.
//
// Positions: `startPos` is local to the containers (an anchored position,
// templates anchored at their parent's centre), `targetPosition` a canvas
// point (Vantor::Utils::UiWorldPosition of the target). The text and bill
// templates build one object under the given parent; bills are built at
// scale 0 and pop to 1 before they fly. onTextArrived and onBillArrived are
// raised when a flying object reaches the target, while it still sits there
// (it is removed right after); the wallet is credited before onTextArrived.
// Main thread only.
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}

class RewardAnimation : public engine::Component {
  public:
    static constexpr int kBillCount = 6;
    static constexpr float kBillPopDuration = 0.1f;
    static constexpr float kBillInterval = 0.1f;
    static constexpr float kBillStep = 20.0f;  // UI units between two bills

    using Template = std::function<engine::GameObject*(engine::GameObject* parent)>;

    // Editor fields.
    Template animatedTextPrefab;   // an object carrying a Text
    Template animatedBillsPrefab;  // one bill
    engine::Ref<engine::GameObject> cashContainer;
    engine::Ref<engine::GameObject> textContainer;
    float minAnimDuration = 0.6f;
    float maxAnimDuration = 0.9f;
    engine::Ease easeType = engine::Ease::InOutQuad;
    float xSpread = 60.0f;
    float ySpread = 40.0f;

    engine::Event<> onTextArrived;
    engine::Event<> onBillArrived;

    // Starts the effect; with isAddToWallet the soft currency grows by
    // rewardAmount when the text arrives.
    void AnimateRewardText(std::uint64_t rewardAmount, float beforeDelay, glm::vec3 startPos,
                           glm::vec3 targetPosition, bool billsEffect, bool isAddToWallet);

  private:
    engine::Coroutine AnimateBills(int amount, float beforeDelay, glm::vec3 spawnPosition,
                                   glm::vec3 targetPosition);
    // The flight of one object; copies the settings it needs, so flights
    // outlive the component that started them.
    struct Flight {
        float minDuration, maxDuration;
        engine::Ease ease;
    };
    Flight flight() const { return {minAnimDuration, maxAnimDuration, easeType}; }
    static void FlyTo(engine::GameObject& object, glm::vec3 targetPosition, float beforeDelay,
                      Flight settings, std::function<void()> arrived);
};
