/*
 * Turns UI properties into generic tweens by giving Tweens a getter, a setter and an end value.
 * Each lambda captures a raw pointer to the component, which is also passed as the tween's target;
 * that pairing stops a callback from running after the component is destroyed, so the two must
 * stay the same object. Plain moves and fades go through Tweens::To, while punches pass through a
 * shared helper, as Tweens::Punch works on three components.
 */
#include "engine/tween/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Widens the value and the punch to vec3 with z = 0 and drops z again on the way back, so a punch
// of (10, 0) runs as (10, 0, 0) and the setter only sees x and y.
template <typename Get, typename Set>
Tween Vec2Punch(Object* target, Get get, Set set, glm::vec2 punch, float duration, int vibrato,
                float elasticity) {
    return Tweens::Punch(
        target, [get] { return glm::vec3(get(), 0.0f); }, [set](const glm::vec3& v) { set(glm::vec2(v)); },
        glm::vec3(punch, 0.0f), duration, vibrato, elasticity);
}

}  // namespace

Tween UiTweens::AnchorPos(RectTransform& rect, glm::vec2 position, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<glm::vec2>(
        r, [r] { return r->anchoredPosition(); }, [r](const glm::vec2& v) { r->SetAnchoredPosition(v); },
        position, duration);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float x, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<float>(
        r, [r] { return r->anchoredPosition().x; },
        [r](const float& v) {
            // y is read again at each step instead of being captured at the start, so an
            // AnchorPosY tween or other code can move the other axis at the same time.
            r->SetAnchoredPosition({v, r->anchoredPosition().y});
        },
        x, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float y, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<float>(
        r, [r] { return r->anchoredPosition().y; },
        [r](const float& v) {
            r->SetAnchoredPosition({r->anchoredPosition().x, v});
        },
        y, duration);
}

Tween UiTweens::SizeDelta(RectTransform& rect, glm::vec2 size, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<glm::vec2>(
        r, [r] { return r->sizeDelta(); }, [r](const glm::vec2& v) { r->SetSizeDelta(v); }, size, duration);
}

Tween UiTweens::Scale(RectTransform& rect, glm::vec2 scale, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<glm::vec2>(
        r, [r] { return r->localScale(); }, [r](const glm::vec2& v) { r->SetLocalScale(v); }, scale,
        duration);
}

Tween UiTweens::Scale(RectTransform& rect, float uniformScale, float duration) {
    return Scale(rect, glm::vec2(uniformScale), duration);
}

// The angle is tweened as a plain number, not by the shortest way round: from 0 to 2π makes a
// whole turn.
Tween UiTweens::Rotate(RectTransform& rect, float radians, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<float>(
        r, [r] { return r->localRotation(); }, [r](const float& v) { r->SetLocalRotation(v); }, radians,
        duration);
}

// The punch settles on the scale read when it starts, so one begun while another is still swinging
// would settle on a displaced scale.
Tween UiTweens::PunchScale(RectTransform& rect, glm::vec2 punch, float duration, int vibrato,
                           float elasticity) {
    RectTransform* r = &rect;
    return Vec2Punch(
        r, [r] { return r->localScale(); }, [r](glm::vec2 v) { r->SetLocalScale(v); }, punch, duration,
        vibrato, elasticity);
}

Tween UiTweens::PunchAnchorPos(RectTransform& rect, glm::vec2 punch, float duration, int vibrato,
                               float elasticity) {
    RectTransform* r = &rect;
    return Vec2Punch(
        r, [r] { return r->anchoredPosition(); }, [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, punch,
        duration, vibrato, elasticity);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To<float>(
        g, [g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

Tween UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<float>(
        g, [g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

// All four components are tweened, so the alpha of `color` is an end value too; pass the present
// alpha to change only the tint.
Tween UiTweens::Color(Graphic& graphic, const glm::vec4& color, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<glm::vec4>(
        g, [g] { return g->color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, color, duration);
}

}  // namespace engine
