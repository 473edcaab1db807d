#include "match/PlayerCornbagScript.h"

#include <algorithm>
#include <cmath>

#include "core/ApplicationManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/feedback/Haptics.h"
#include "engine/input/Input.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"

namespace Vantor {

float PlayerCornbagScript::ReferencePixelsPerWindowPixel(glm::vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    // The view fills the window's height or its width, whichever is tighter.
    return static_cast<float>(std::max(static_cast<double>(kReferenceWidth) / screenSize.x,
                                       static_cast<double>(kReferenceHeight) / screenSize.y));
}

std::optional<glm::vec2> PlayerCornbagScript::EvaluateSwipe(glm::vec2 start, glm::vec2 end, float duration,
                                                            std::int32_t controlType, glm::vec2 screenSize) {
    float dx = end.x - start.x;
    float dy = end.y - start.y;
    if (dy <= 0.0f) return std::nullopt;  // flat or downward: not a throw
    if (controlType == 0) {
        const float toReference = ReferencePixelsPerWindowPixel(screenSize);
        dx *= toReference;
        dy *= toReference;
        const SwipeRules& r = kClassicRules;
        const float forward = std::abs(dy * r.scale);
        if (forward < r.minForward) return std::nullopt;    // too short
        if (duration > r.maxDuration) return std::nullopt;  // too slow
        return glm::vec2{std::clamp(dx * r.scale, -r.sideRange, r.sideRange) / kReferenceWidth,
                         std::clamp(forward, r.forwardMin, r.forwardMax) / kReferenceHeight};
    }
    const SwipeRules& r = kSwipeControlRules;
    const float forward = std::abs(dy * r.scale);
    if (forward / screenSize.y < r.minForward) return std::nullopt;
    if (duration > r.maxDuration) return std::nullopt;
    return glm::vec2{std::clamp(dx * r.scale / screenSize.x, -r.sideRange, r.sideRange),
                     std::clamp(forward / screenSize.y, r.forwardMin, r.forwardMax)};
}

void PlayerCornbagScript::Awake() {
    Cornbag::Awake();
    if (engine::GameObject* parent = m_meshParent.Get()) {
        const GameManager* manager = GameManager::Instance();
        const UnlockableContentScriptable* item =
            manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::BAG) : nullptr;
        BagTemplates::BuildBagModel(item, *parent);
    }
    // The first animator among the bag's children (the model's, when it has one).
    for (engine::GameObject* child : gameObject().children()) {
        if (auto* animator = child->GetComponentInChildren<engine::Animator>()) {
            m_animator = animator;
            break;
        }
    }
}

void PlayerCornbagScript::Update() {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->canInput || engine::Input::touchCount() == 0) return;
    if (engine::Time::timeScale() == 0.0f) return;  // the match is paused
    if (engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
        SetupFirstTouch(engine::Input::GetTouch(0).position);
    if (engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended)
        SetupLastTouch(engine::Input::GetTouch(0).position);
}

void PlayerCornbagScript::SetupFirstTouch(glm::vec2 inputPos) {
    m_touchTimeStart = engine::Time::time();
    m_startTouchPos = inputPos;
    engine::Haptics::Play(engine::HapticPreset::LightImpact);
}

void PlayerCornbagScript::SetupLastTouch(glm::vec2 inputPos) {
    const glm::vec2 unset = m_startTouchPos - glm::vec2(-1.0f, -1.0f);
    if (glm::dot(unset, unset) < 9.9999994e-11f) return;  // no swipe has begun on this bag
    m_endTouchPos = inputPos;
    m_touchTimeFinish = engine::Time::time();
    m_timeInterval = m_touchTimeFinish - m_touchTimeStart;

    const std::int32_t controlType = ControlType();
    const float scale = controlType == 0 ? kClassicRules.scale : kSwipeControlRules.scale;
    const glm::vec2 delta = m_endTouchPos - m_startTouchPos;
    m_swipeDirection = {delta.x * scale, std::abs(delta.y * scale)};
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
    const std::optional<glm::vec2> direction =
        EvaluateSwipe(m_startTouchPos, m_endTouchPos, m_timeInterval, controlType, screen);
    if (!direction) return;  // too short or too slow: the bag stays current

    ThrowWithInput(*direction, m_timeInterval);
    m_swipeDirection = *direction;
    if (ApplicationManager::isInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        datas.throwCount(datas.throwCount() + 1);  // marks the saved data changed
    }
    if (GameManager* manager = GameManager::Instance()) manager->canInput = false;
    SetEnabled(false);
    engine::Haptics::Play(engine::HapticPreset::MediumImpact);
}

}  // namespace Vantor
