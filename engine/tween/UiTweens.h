#pragma once
// Tween shortcuts for UI objects: a RectTransform's anchored position, size
// and scale, a CanvasGroup's alpha, and the colour or alpha of a Graphic (an
// image or a text). Each tween targets the component it animates and dies
// with it (or with its object). Same timing and easing rules as Tweens.
//
// Popping a popup in:
//   RectTransform& rect = RectTransform::Of(*popup);
//   rect.SetLocalScale(glm::vec2(0.8f));
//   UiTweens::Scale(rect, 1.0f, 0.3f).SetEase(Ease::OutBack);
// Main thread only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class UiTweens {
  public:
    static Tween AnchorPos(RectTransform& rect, glm::vec2 position, float duration);
    static Tween AnchorPosX(RectTransform& rect, float x, float duration);
    static Tween AnchorPosY(RectTransform& rect, float y, float duration);
    static Tween SizeDelta(RectTransform& rect, glm::vec2 size, float duration);
    static Tween Scale(RectTransform& rect, glm::vec2 scale, float duration);
    static Tween Scale(RectTransform& rect, float uniformScale, float duration);
    // Radians, counter-clockwise.
    static Tween Rotate(RectTransform& rect, float radians, float duration);
    // Punches (see Tweens::PunchScale): swing by `punch` and settle back exactly.
    static Tween PunchScale(RectTransform& rect, glm::vec2 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchAnchorPos(RectTransform& rect, glm::vec2 punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);

    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Color(Graphic& graphic, const glm::vec4& color, float duration);
};

}  // namespace engine
