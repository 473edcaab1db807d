/*
 * Builds animation tracks for UI properties, each pairing keys with functions that read and write
 * one component of the target object. Keys are widened to vec4, and Make turns them into a Custom
 * track. The Animator calls read to record the default pose and to get the value it changes, then
 * passes the result to write. If the object lacks the component, write does nothing and read
 * returns a neutral value.
 */
#include "engine/anim/UiTracks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::UiTracks {

namespace {

AnimationTrack Make(std::string path, std::string name, int components,
                    const std::vector<std::pair<float, glm::vec4>>& keys, Interpolation mode,
                    std::function<void(GameObject&, const glm::vec4&)> write,
                    std::function<glm::vec4(GameObject&)> read) {
    // The track is built by AnimationClip itself, in a temporary clip that holds just this one,
    // and is copied out before the clip goes away.
    AnimationClip scratch("");
    scratch.Custom(std::move(path), std::move(name), components, keys, std::move(write), std::move(read),
                   mode);
    return scratch.tracks().front();
}

// Pads with zeros: a key (3, 4) becomes (3, 4, 0, 0).
std::vector<std::pair<float, glm::vec4>> Widen(const Points2& keys) {
    std::vector<std::pair<float, glm::vec4>> out;
    for (const auto& [t, v] : keys) out.emplace_back(t, glm::vec4(v, 0.0f, 0.0f));
    return out;
}

std::vector<std::pair<float, glm::vec4>> Widen(const std::vector<std::pair<float, float>>& keys) {
    std::vector<std::pair<float, glm::vec4>> out;
    for (const auto& [t, v] : keys) out.emplace_back(t, glm::vec4(v, 0.0f, 0.0f, 0.0f));
    return out;
}

RectTransform* Rect(GameObject& o) {
    return o.GetComponent<RectTransform>();
}

}  // namespace

AnimationTrack AnchoredPosition(std::string path, const Points2& keys, Interpolation mode) {
    return Make(
        std::move(path), "anchoredPosition", 2, Widen(keys), mode,
        [](GameObject& o, const glm::vec4& v) {
            // The component is looked up on each call and not stored in the track, so one track
            // can serve many objects.
            if (auto* r = Rect(o)) r->SetAnchoredPosition(glm::vec2(v));
        },
        [](GameObject& o) {
            return Rect(o) ? glm::vec4(Rect(o)->anchoredPosition(), 0, 0) : glm::vec4(0.0f);
        });
}

AnimationTrack SizeDelta(std::string path, const Points2& keys, Interpolation mode) {
    return Make(
        std::move(path), "sizeDelta", 2, Widen(keys), mode,
        [](GameObject& o, const glm::vec4& v) {
            if (auto* r = Rect(o)) r->SetSizeDelta(glm::vec2(v));
        },
        [](GameObject& o) { return Rect(o) ? glm::vec4(Rect(o)->sizeDelta(), 0, 0) : glm::vec4(0.0f); });
}

AnimationTrack RectScale(std::string path, const Points2& keys, Interpolation mode) {
    return Make(
        std::move(path), "rectScale", 2, Widen(keys), mode,
        [](GameObject& o, const glm::vec4& v) {
            if (auto* r = Rect(o)) r->SetLocalScale(glm::vec2(v));
        },
        [](GameObject& o) {
            // The neutral scale is 1, not 0 as for position and size.
            return Rect(o) ? glm::vec4(Rect(o)->localScale(), 0, 0) : glm::vec4(1, 1, 0, 0);
        });
}

AnimationTrack RectRotation(std::string path, const std::vector<std::pair<float, float>>& keys,
                            Interpolation mode) {
    return Make(
        std::move(path), "rectRotation", 1, Widen(keys), mode,
        [](GameObject& o, const glm::vec4& v) {
            // The single value travels in x, where Widen put it and where read returns it.
            if (auto* r = Rect(o)) r->SetLocalRotation(v.x);
        },
        [](GameObject& o) { return glm::vec4(Rect(o) ? Rect(o)->localRotation() : 0.0f, 0, 0, 0); });
}

AnimationTrack GroupAlpha(std::string path, const std::vector<std::pair<float, float>>& keys,
                          Interpolation mode) {
    return Make(
        std::move(path), "groupAlpha", 1, Widen(keys), mode,
        [](GameObject& o, const glm::vec4& v) {
            if (auto* g = o.GetComponent<CanvasGroup>()) g->SetAlpha(v.x);
        },
        [](GameObject& o) {
            auto* g = o.GetComponent<CanvasGroup>();
            // Without a CanvasGroup the value reads as fully opaque.
            return glm::vec4(g ? g->alpha() : 1.0f, 0, 0, 0);
        });
}

AnimationTrack GraphicColor(std::string path, const std::vector<std::pair<float, glm::vec4>>& keys,
                            Interpolation mode) {
    // Uses all four components, so the keys need no widening.
    return Make(
        std::move(path), "graphicColor", 4, keys, mode,
        [](GameObject& o, const glm::vec4& v) {
            if (auto* g = o.GetComponent<Graphic>()) g->SetColor(v);
        },
        [](GameObject& o) {
            auto* g = o.GetComponent<Graphic>();
            return g ? g->color() : glm::vec4(1.0f);
        });
}

AnimationTrack GraphicAlpha(std::string path, const std::vector<std::pair<float, float>>& keys,
                            Interpolation mode) {
    // Shares the colour's property name: an alpha track and a colour track on
    // one graphic are the same property for default poses.
    AnimationTrack track = Make(
        std::move(path), "graphicColor", 1, {}, mode,
        [](GameObject& o, const glm::vec4& v) {
            if (auto* g = o.GetComponent<Graphic>()) g->SetColor(v);
        },
        [](GameObject& o) {
            auto* g = o.GetComponent<Graphic>();
            // Read has to return the whole colour, not just alpha, because write sets all four
            // components at once.
            return g ? g->color() : glm::vec4(1.0f);
        });
    std::vector<std::pair<float, float>> points(keys.begin(), keys.end());
    // Drops the curves Make produced and sets only the fourth, alpha. ApplyPose leaves components
    // without a curve at the value just read, so red (1, 0, 0, 1) with an alpha of 0.25 is written
    // as (1, 0, 0, 0.25).
    track.curves = {};
    track.curves[3] = AnimationCurve::FromPoints(points, mode);
    return track;
}

}  // namespace engine::UiTracks
