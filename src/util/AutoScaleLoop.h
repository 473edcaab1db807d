#pragma once
// Pulses an object's scale between a rest and a peak scale while active (a
// counting number, its coin icon).
//
// While looping, every frame scale = lerp(rest, peak, clamp01(curve(game
// time × speed))); the curve repeats over the span of its keys (CurveWrap.h),
// so one authored beat pulses for ever. StopLoop() lets the scale ease back to rest over 1 s
// (each frame it closes clamp01(8 × frame time) of the gap) and ends exactly
// on rest; StartLoop() restarts the loop. On enable the scale is set to rest
// and the loop starts if loopOnEnable or active. A UI object is scaled
// through its RectTransform (x and y), any other object through its
// Transform. Main thread only.
#include <array>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "util/CurveWrap.h"

namespace Vantor::Utils {

class AutoScaleLoop : public engine::Component {
  public:
    static constexpr float kStopDuration = 1.0f;
    static constexpr float kStopRate = 8.0f;

    // Editor fields.
    bool loopOnEnable = false;
    std::array<glm::vec3, 2> scales{glm::vec3(1.0f), glm::vec3(1.1f)};  // rest, peak
    engine::AnimationCurve curve = PulseCurve();
    float speed = 1.0f;
    bool active = false;

    void StartLoop();
    void StopLoop();
    // True while the loop or its ease back runs.
    bool isRunning() const { return static_cast<bool>(m_loop); }

    glm::vec3 scale() const;
    void SetScale(const glm::vec3& scale);

    void OnEnable() override;
    void OnDisable() override { m_loop = {}; }

  private:
    engine::Coroutine Loop();
    engine::CoroutineHandle m_loop;
};

}  // namespace Vantor::Utils
