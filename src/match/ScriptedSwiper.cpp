/*
 * Plays swipes by injecting finger events, one step per frame, so throws pass through the same
 * touch path as a person's. An aim plus random noise gives a throw in reference pixels, which is
 * converted to window travel and then walked in equal steps from a fixed start point. Update is
 * the state machine behind this: it sits out the frame after a release, advances a swipe under
 * way, or waits for a ready bag and puts the finger down.
 */
#include "match/ScriptedSwiper.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/Cornbag.h"
#include "match/Level.h"
#include "match/PlayerCornbagScript.h"

namespace Vantor {
namespace {

glm::vec2 WindowSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// One standard normal number (Box-Muller on two uniform draws).
float StandardNormal() {
    // The floor keeps the logarithm finite when the draw is 0; it also caps the result at about
    // 5.7 deviations.
    const float u1 = std::max(engine::Random::value(), 1e-7f);
    const float u2 = engine::Random::value();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(glm::two_pi<float>() * u2);
}

// One unit draw of a shape: standard normal, or uniform on [-1, 1].
float UnitNoise(SwipeSpread::Shape shape) {
    if (shape == SwipeSpread::Shape::Uniform) return engine::Random::Range(-1.0f, 1.0f);
    return StandardNormal();
}

}  // namespace

SwipeSpread ScriptedSwiper::HumanJitter() {
    return {SwipeSpread::Shape::Gaussian, 3.0f, 6.0f};
}

SwipeAim ScriptedSwiper::MidSkillAim() {
    return {kBestForward, 0.0f, 12};
}

// Around a forward aim of 540, one deviation spans 532 to 548, so the game's clamp at 350 is over
// 23 deviations away.
SwipeSpread ScriptedSwiper::MidSkillSpread() {
    return {SwipeSpread::Shape::Gaussian, 8.0f, 20.0f};
}

ScriptedSwiper* ScriptedSwiper::CreateMidSkill() {
    auto* swiper = engine::GameObject::Create("ScriptedSwiper")->AddComponent<ScriptedSwiper>();
    swiper->aim = MidSkillAim();
    swiper->spread = MidSkillSpread();
    return swiper;
}

glm::vec2 ScriptedSwiper::WindowTravel(glm::vec2 throwReference, std::int32_t controlType, glm::vec2 window) {
    // Undoes the game's scaling: a forward 540 becomes 675 reference pixels, or 337.5 window
    // pixels where one window pixel covers two reference pixels.
    if (controlType == 0)
        return throwReference / PlayerCornbagScript::kClassicRules.scale /
               PlayerCornbagScript::ReferencePixelsPerWindowPixel(window);
    const glm::vec2 reference{Cornbag::kReferenceWidth, Cornbag::kReferenceHeight};
    // Forward 540 on a window 1344 high: 540 / 2688 * 1344 = 270, then 270 / 0.6 = 450 window
    // pixels.
    return throwReference / reference * window / PlayerCornbagScript::kSwipeControlRules.scale;
}

glm::vec2 ScriptedSwiper::WindowStart(glm::vec2 window) {
    return kStartReference / glm::vec2(Cornbag::kReferenceWidth, Cornbag::kReferenceHeight) * window;
}

glm::vec2 ScriptedSwiper::DrawUnitNoise() const {
    glm::vec2 unit{0.0f};
    // A zero size draws nothing, so it leaves the random stream where it was.
    if (spread.forward > 0.0f) unit.x = UnitNoise(spread.shape);
    if (spread.sideways > 0.0f) unit.y = UnitNoise(spread.shape);
    return unit;
}

SwipeAim ScriptedSwiper::Apply(glm::vec2 unitNoise) const {
    SwipeAim drawn = aim;
    drawn.forward += std::max(spread.forward, 0.0f) * unitNoise.x;
    drawn.sideways += std::max(spread.sideways, 0.0f) * unitNoise.y;
    // At least one frame, because PointAt divides by this count.
    drawn.frames = std::max(1, aim.frames);
    return drawn;
}

SwipeAim ScriptedSwiper::DrawSwipe() const {
    return Apply(DrawUnitNoise());
}

void ScriptedSwiper::PrepareSwipes(std::int32_t count) {
    m_prepared.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        // Both numbers of every swipe, whatever the spread, so the stream does not depend on it.
        m_prepared.push_back({UnitNoise(spread.shape), UnitNoise(spread.shape)});
    }
}

PlayerCornbagScript* ScriptedSwiper::ReadyBag() const {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->canInput) return nullptr;
    PlayerCornbagScript* bag = nullptr;
    // A set callback has the final word: when it returns null, the level's bag is not tried.
    if (currentBag) {
        bag = currentBag();
    } else if (Level* level = manager->CurrentLevel()) {
        // The cast yields null while the current bag is not the player's.
        bag = dynamic_cast<PlayerCornbagScript*>(level->m_actualCornbag.Get());
    }
    if (!bag || bag->m_throwed || !bag->isActiveAndEnabled()) return nullptr;
    return bag;
}

glm::vec2 ScriptedSwiper::PointAt(std::int32_t step) const {
    const float t = static_cast<float>(step) / static_cast<float>(m_swipe.frames);
    return m_start + m_travel * std::min(t, 1.0f);
}

void ScriptedSwiper::Lift(glm::vec2 where) {
    engine::Input::InjectFingerUp(fingerId, where);
    m_step = -1;
    m_cooling = true;
}

void ScriptedSwiper::Update() {
    if (m_cooling) {  // the bag reads the release this frame
        m_cooling = false;
        return;
    }
    PlayerCornbagScript* bag = ReadyBag();
    if (swiping()) {
        if (!bag || bag != m_bag.Get()) {  // the bag stopped listening: end the swipe where it is
            ++m_aborted;
            Lift(PointAt(m_step));
            return;
        }
        ++m_step;
        // With 12 frames the finger goes down at step 0, moves on steps 1 to 11 and lifts on step
        // 12.
        if (m_step >= m_swipe.frames)
            Lift(PointAt(m_swipe.frames));
        else
            engine::Input::InjectFingerMove(fingerId, PointAt(m_step));
        return;
    }
    if (!bag) {
        m_bag = {};
        m_waited = 0;
        return;
    }
    // After a rejected swipe the bag is unchanged, so the wait already served still counts and the
    // retry starts without a new one.
    if (bag != m_bag.Get()) {
        m_bag = bag;
        m_waited = 0;
    }
    if (m_waited < reactionFrames) {
        ++m_waited;
        return;
    }
    if (!m_prepared.empty()) {
        m_swipe = Apply(m_prepared.front());
        m_prepared.pop_front();
    } else {
        m_swipe = DrawSwipe();
    }
    const glm::vec2 window = WindowSize();
    m_start = WindowStart(window);
    // Sideways goes first here because travel is x, y. Start and travel stay fixed until the
    // finger lifts.
    m_travel = WindowTravel({m_swipe.sideways, m_swipe.forward}, Cornbag::ControlType(), window);
    m_step = 0;
    ++m_started;
    engine::Input::InjectFingerDown(fingerId, m_start);
}

// Lifts a finger still down, since no further Update would end the swipe while disabled.
void ScriptedSwiper::OnDisable() {
    if (swiping()) {
        ++m_aborted;
        Lift(PointAt(m_step));
    }
    m_cooling = false;
}

}  // namespace Vantor
