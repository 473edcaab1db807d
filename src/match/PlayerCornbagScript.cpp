/*
 * Turns a finger drag into a throw and lets the bag's model follow the finger meanwhile. While
 * input is open, Update reads the first touch: its start opens a swipe, its movement feeds the
 * preview and the pose, and its lift goes to JudgeSwipe, after which the bag is either thrown or
 * OnSwipeRejected is raised. The preview asks the same JudgeSwipe, so what is displayed agrees
 * with what a lift would do. m_swipeHeld marks a swipe under way and ties these steps together; a
 * throw closes input and disables the script.
 */
#include "match/PlayerCornbagScript.h"

#include <algorithm>
#include <cmath>

#include "base/SaturatingAdd.h"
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

// The larger of the two ratios wins. A window twice the reference size both ways gives 0.5, so a
// drag of 200 pixels counts as 100; one as wide as the reference but half as tall has ratios 1 and
// 2 and gives 2. A window without a size gives 1, which avoids a division by zero.
float PlayerCornbagScript::ReferencePixelsPerWindowPixel(glm::vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    // The view fills the window's height or its width, whichever is tighter.
    return static_cast<float>(std::max(static_cast<double>(kReferenceWidth) / screenSize.x,
                                       static_cast<double>(kReferenceHeight) / screenSize.y));
}

// The tests run in a fixed order, direction, length, then time, and the first to fail names the
// verdict: a drag that is both short and slow is TooShort. A duration exactly at the maximum still
// throws. Only a Throw verdict carries a usable direction.
PlayerCornbagScript::SwipeJudgement PlayerCornbagScript::JudgeSwipe(glm::vec2 start, glm::vec2 end,
                                                                    float duration, std::int32_t controlType,
                                                                    glm::vec2 screenSize) {
    float dx = end.x - start.x;
    float dy = end.y - start.y;
    if (dy <= 0.0f) return {SwipeVerdict::NotUpward, {}};  // flat or downward: not a throw
    if (controlType == 0) {
        // The classic limits are in reference pixels, so the drag is converted before it is
        // compared with them.
        const float toReference = ReferencePixelsPerWindowPixel(screenSize);
        dx *= toReference;
        dy *= toReference;
        const SwipeRules& r = kClassicRules;
        const float forward = std::abs(dy * r.scale);
        if (forward < r.minForward) return {SwipeVerdict::TooShort, {}};
        if (duration > r.maxDuration) return {SwipeVerdict::TooSlow, {}};
        // Clamped in reference pixels first and divided afterwards, so the result is a share of
        // the reference width and height. A swipe that passed the tests but lies below forwardMin
        // is raised to it.
        return {SwipeVerdict::Throw,
                {std::clamp(dx * r.scale, -r.sideRange, r.sideRange) / kReferenceWidth,
                 std::clamp(forward, r.forwardMin, r.forwardMax) / kReferenceHeight}};
    }
    // Here the limits are themselves shares of the window, so the drag is divided by the window
    // size before clamping and needs no reference conversion.
    const SwipeRules& r = kSwipeControlRules;
    const float forward = std::abs(dy * r.scale);
    if (forward / screenSize.y < r.minForward) return {SwipeVerdict::TooShort, {}};
    if (duration > r.maxDuration) return {SwipeVerdict::TooSlow, {}};
    return {SwipeVerdict::Throw,
            {std::clamp(dx * r.scale / screenSize.x, -r.sideRange, r.sideRange),
             std::clamp(forward / screenSize.y, r.forwardMin, r.forwardMax)}};
}

std::optional<glm::vec2> PlayerCornbagScript::EvaluateSwipe(glm::vec2 start, glm::vec2 end, float duration,
                                                            std::int32_t controlType, glm::vec2 screenSize) {
    // Folds the three refusals into one empty result, for a caller that needs the direction but
    // not the reason.
    const SwipeJudgement judged = JudgeSwipe(start, end, duration, controlType, screenSize);
    if (judged.verdict != SwipeVerdict::Throw) return std::nullopt;
    return judged.direction;
}

PlayerCornbagScript::SwipePreview PlayerCornbagScript::PreviewSwipe(glm::vec2 start, glm::vec2 end,
                                                                    float duration, std::int32_t controlType,
                                                                    glm::vec2 screenSize) {
    // Judged as if the finger lifted now, so the verdict can change during one drag: TooShort at
    // first, Throw once it is long enough, TooSlow when it is held past the time limit.
    const SwipeJudgement judged = JudgeSwipe(start, end, duration, controlType, screenSize);
    SwipePreview preview;
    preview.verdict = judged.verdict;
    // A flat or downward drag has no forward part to show, so power and aim keep their default
    // values.
    if (judged.verdict == SwipeVerdict::NotUpward) return preview;
    // The same measures as the judgement, in the same units as its direction.
    const bool classic = controlType == 0;
    const SwipeRules& r = classic ? kClassicRules : kSwipeControlRules;
    glm::vec2 delta = end - start;
    glm::vec2 direction;
    if (classic) {
        delta *= ReferencePixelsPerWindowPixel(screenSize);
        direction = {std::clamp(delta.x * r.scale, -r.sideRange, r.sideRange) / kReferenceWidth,
                     std::abs(delta.y * r.scale) / kReferenceHeight};
    } else {
        // At least one pixel each way, so a window without a size does not divide by zero here.
        const glm::vec2 screen{std::max(screenSize.x, 1.0f), std::max(screenSize.y, 1.0f)};
        direction = {std::clamp(delta.x * r.scale / screen.x, -r.sideRange, r.sideRange),
                     std::abs(delta.y * r.scale) / screen.y};
    }
    // A valid swipe shows the clamped direction that would really be thrown. A refused one keeps
    // its measured length, so the power can already grow while the drag is still too short.
    if (judged.verdict == SwipeVerdict::Throw) direction = judged.direction;
    // Side range and forward maximum in the direction's units.
    const float sideRange = classic ? r.sideRange / kReferenceWidth : r.sideRange;
    const float forwardMax = classic ? r.forwardMax / kReferenceHeight : r.forwardMax;
    preview.direction = direction;
    // Power is the share of the strongest throw: with a forward maximum of 0.4, a direction of 0.1
    // gives 0.25. Aim works the same way but keeps its sign, from -1 to 1.
    preview.power = std::clamp(direction.y / forwardMax, 0.0f, 1.0f);
    preview.aim = std::clamp(direction.x / sideRange, -1.0f, 1.0f);
    return preview;
}

void PlayerCornbagScript::Awake() {
    Cornbag::Awake();
    if (engine::GameObject* parent = m_meshParent.Get()) {
        // Without a game manager a null item goes to the model builder. Without a mesh parent
        // there is no model, and FollowFinger then does nothing while swipes still work.
        const GameManager* manager = GameManager::Instance();
        const UnlockableContentScriptable* item =
            manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::BAG) : nullptr;
        engine::GameObject* built = BagTemplates::BuildBagModel(item, *parent);
        m_model = built;
        // The rest pose is read before anything moves the model. FollowFinger adds its offsets to
        // it and RestModel returns to it.
        m_restPosition = built->transform().localPosition();
        m_restRotation = built->transform().localRotation();
    }
    // The first animator among the bag's children (the model's, when it has one).
    for (engine::GameObject* child : gameObject().children()) {
        // Searched after the model is built; earlier, an animator that comes with the model would
        // be missed.
        if (auto* animator = child->GetComponentInChildren<engine::Animator>()) {
            m_animator = animator;
            break;
        }
    }
}

void PlayerCornbagScript::Update() {
    if (engine::Time::timeScale() == 0.0f) return;  // the match is paused: nothing moves
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->canInput) {
        // When input returns under the same finger the swipe does not resume; it takes a new touch
        // to begin one.
        m_swipeHeld = false;  // input went off under the finger: no swipe is under way
    } else if (engine::Input::touchCount() > 0) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) SetupFirstTouch(touch.position);
        if (touch.phase == engine::TouchPhase::Ended) SetupLastTouch(touch.position);
        if (touch.phase == engine::TouchPhase::Canceled) m_swipeHeld = false;
        // Comes after the phase checks, so a touch that has just ended or been cancelled no longer
        // moves the drag.
        if (m_swipeHeld) m_currentTouchPos = touch.position;
    } else {
        m_swipeHeld = false;  // the finger left while the match was paused
    }
    // Runs whether or not a finger is down, because the model eases back to rest after a refused
    // swipe. After a throw in this frame the offsets are already zero, so it only sets the rest
    // pose again.
    FollowFinger();
}

float PlayerCornbagScript::swipeElapsed() const {
    return m_swipeHeld ? engine::Time::time() - m_touchTimeStart : 0.0f;
}

std::optional<PlayerCornbagScript::SwipePreview> PlayerCornbagScript::CurrentPreview() const {
    if (!m_swipeHeld) return std::nullopt;
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
    // Uses the same inputs as SetupLastTouch, with the current position and the time so far in
    // place of the final ones.
    return PreviewSwipe(m_startTouchPos, m_currentTouchPos, swipeElapsed(), ControlType(), screen);
}

engine::GameObject* PlayerCornbagScript::model() const {
    return m_model.Get();
}

// Adds a distance to an angle, so the sum has no unit. It serves only to tell how close the model
// is to rest.
float PlayerCornbagScript::modelOffset() const {
    return glm::length(m_followOffset) + glm::length(m_followTilt);
}

void PlayerCornbagScript::FollowFinger() {
    engine::GameObject* model = m_model.Get();
    if (!model) return;
    glm::vec3 offset{0.0f};
    glm::vec2 tilt{0.0f};
    if (m_swipeHeld) {
        // The drag in reference pixels, so the pose is the same in any window.
        const glm::vec2 screen{static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
        const glm::vec2 drag =
            (m_currentTouchPos - m_startTouchPos) * ReferencePixelsPerWindowPixel(screen) / kFollowLength;
        // 1 means a drag of kFollowLength. Half that length upwards gives half the lift and half
        // the lean; a downward drag is held at 0, so the bag does not sink.
        const float up = std::clamp(drag.y, 0.0f, 1.0f);
        const float side = std::clamp(drag.x, -1.0f, 1.0f);
        offset = {side * kMaxShift, up * kMaxLift, 0.0f};
        tilt = {up * kMaxLean, side * kMaxRoll};
    }
    // Eased: each frame closes the same share of the gap, whatever the frame rate.
    const float share = 1.0f - std::exp(-kFollowRate * engine::Time::deltaTime());
    // With kFollowRate × deltaTime at 0.5 the share is about 0.39. Two frames of half that length
    // close 0.22 of the remaining gap each, which also comes to 0.39.
    m_followOffset += (offset - m_followOffset) * share;
    m_followTilt += (tilt - m_followTilt) * share;
    // Easing only approaches zero, so the last trace is snapped away. While a finger is held the
    // snap is skipped, since the offset may just be starting to grow.
    if (!m_swipeHeld && modelOffset() < 1e-4f) {
        RestModel();
        return;
    }
    // Lean: the front edge dips towards the board; roll: the side the finger went drops.
    const glm::quat lean = glm::angleAxis(m_followTilt.x, glm::vec3(1.0f, 0.0f, 0.0f));
    // A positive angle about z raises the +x side, so the sign is flipped to make that side drop
    // when the finger moves towards +x.
    const glm::quat roll = glm::angleAxis(-m_followTilt.y, glm::vec3(0.0f, 0.0f, 1.0f));
    // Set from the stored rest pose rather than added to the current one, so errors do not build
    // up from frame to frame.
    model->transform().SetLocalPosition(m_restPosition + m_followOffset);
    model->transform().SetLocalRotation(m_restRotation * roll * lean);
}

// Clears the eased values along with the pose; if they stayed, the next FollowFinger would move
// the model away from rest again.
void PlayerCornbagScript::RestModel() {
    m_followOffset = glm::vec3(0.0f);
    m_followTilt = glm::vec2(0.0f);
    if (engine::GameObject* model = m_model.Get()) {
        model->transform().SetLocalPosition(m_restPosition);
        model->transform().SetLocalRotation(m_restRotation);
    }
}

void PlayerCornbagScript::SetupFirstTouch(glm::vec2 inputPos) {
    m_touchTimeStart = engine::Time::time();
    m_startTouchPos = inputPos;
    m_currentTouchPos = inputPos;
    m_swipeHeld = true;
    engine::Haptics::Play(engine::HapticPreset::LightImpact);
}

void PlayerCornbagScript::SetupLastTouch(glm::vec2 inputPos) {
    // A start position of (-1, -1) stands for no swipe yet. The squared distance is compared with
    // a limit near 1e-10, which means within about 0.00001 pixels.
    const glm::vec2 unset = m_startTouchPos - glm::vec2(-1.0f, -1.0f);
    if (glm::dot(unset, unset) < 9.9999994e-11f) return;  // no swipe has begun on this bag
    // A finger that went down while input was off (or whose swipe was already
    // judged) lifts with no swipe of its own: the last start is not reused.
    if (!m_swipeHeld) return;
    // Cleared before judging, so one swipe is judged once whatever the verdict.
    m_swipeHeld = false;
    m_endTouchPos = inputPos;
    m_touchTimeFinish = engine::Time::time();
    m_timeInterval = m_touchTimeFinish - m_touchTimeStart;

    const std::int32_t controlType = ControlType();
    const float scale = controlType == 0 ? kClassicRules.scale : kSwipeControlRules.scale;
    const glm::vec2 delta = m_endTouchPos - m_startTouchPos;
    // The raw swipe in window pixels, with a downward drag stored as positive. The judgement works
    // from the positions instead, and a throw replaces this value with the judged direction.
    m_swipeDirection = {delta.x * scale, std::abs(delta.y * scale)};
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
    const SwipeJudgement judged =
        JudgeSwipe(m_startTouchPos, m_endTouchPos, m_timeInterval, controlType, screen);
    if (judged.verdict != SwipeVerdict::Throw) {
        // Too short, too slow or not upward: the bag stays current and eases back to rest.
        OnSwipeRejected.Invoke(judged.verdict, m_endTouchPos);
        return;
    }

    RestModel();  // the throw starts from the pose the bag was handed out in
    ThrowWithInput(judged.direction, m_timeInterval);
    m_swipeDirection = judged.direction;
    // Without an application manager only the count is skipped; the throw itself has already been
    // made.
    if (ApplicationManager::isInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        // The count stays at its maximum instead of overflowing.
        datas.throwCount(SaturatingAdd(datas.throwCount(), 1));  // marks the saved data changed
    }
    if (GameManager* manager = GameManager::Instance()) manager->canInput = false;
    // Input opens again for the next bag, and this script must not react to it then, or one swipe
    // would throw a bag that has already left.
    SetEnabled(false);
    engine::Haptics::Play(engine::HapticPreset::MediumImpact);
}

}  // namespace Vantor
