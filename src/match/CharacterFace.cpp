#include "match/CharacterFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Snapshot.h"

namespace Vantor {
namespace {

using Sdf = std::function<float(glm::vec2)>;  // signed distance in pixels, negative inside

// A picture painted with anti-aliased shapes given as distance functions.
class Canvas {
  public:
    explicit Canvas(const glm::vec4& background) : m_pixels(kFaceSize * kFaceSize, background) {}

    void Paint(const Sdf& shape, const glm::vec4& colour, float opacity = 1.0f) {
        for (int y = 0; y < kFaceSize; ++y)
            for (int x = 0; x < kFaceSize; ++x) {
                const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
                if (cover <= 0.0f) continue;
                glm::vec4& p = m_pixels[static_cast<std::size_t>(y * kFaceSize + x)];
                p = glm::vec4(glm::mix(glm::vec3(p), glm::vec3(colour), cover), 1.0f);
            }
    }

    engine::Image Picture() const {
        engine::Image image;
        image.width = image.height = kFaceSize;
        image.rgba.reserve(m_pixels.size() * 4);
        for (const glm::vec4& p : m_pixels)
            for (int c = 0; c < 4; ++c)
                image.rgba.push_back(
                    static_cast<std::uint8_t>(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255.0f)));
        return image;
    }

  private:
    std::vector<glm::vec4> m_pixels;
};

Sdf Ellipse(glm::vec2 centre, glm::vec2 radii) {
    return
        [=](glm::vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * std::min(radii.x, radii.y); };
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// A stroke of `width` along the polyline.
Sdf Stroke(std::vector<glm::vec2> points, float width) {
    return [points = std::move(points), width](glm::vec2 p) {
        float d = 1e9f;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        return d - width * 0.5f;
    };
}

// A bow from x0 to x1 through `y` at its ends, `sag` pixels lower (positive)
// or higher (negative) in the middle.
std::vector<glm::vec2> Bow(float x0, float x1, float y, float sag) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        const float s = 2.0f * t - 1.0f;
        points.push_back({x0 + (x1 - x0) * t, y + sag * (1.0f - s * s)});
    }
    return points;
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

// Everything below (greater y than) `y`.
Sdf Below(float y) {
    return [y](glm::vec2 p) { return y - p.y; };
}

glm::vec4 Shade(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

constexpr glm::vec4 kEye{0.17f, 0.14f, 0.19f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBlush{0.98f, 0.45f, 0.5f, 1.0f};
constexpr glm::vec4 kTongue{0.95f, 0.48f, 0.55f, 1.0f};
constexpr glm::vec4 kTear{0.55f, 0.8f, 1.0f, 1.0f};
constexpr float kEyeY = 62.0f, kEyeGap = 20.0f, kMouthY = 92.0f;

void PaintEyes(Canvas& canvas, const FaceStyle& style, CharacterMood mood) {
    for (float side : {-1.0f, 1.0f}) {
        const float x = 64.0f + side * kEyeGap;
        if (mood == CharacterMood::Happy) {
            canvas.Paint(Stroke(Bow(x - 8.0f, x + 8.0f, kEyeY + 2.0f, -6.0f), 3.2f), kEye);
            if (style.lashes)
                canvas.Paint(
                    Stroke({{x + side * 7.5f, kEyeY + 1.0f}, {x + side * 11.5f, kEyeY - 2.0f}}, 2.2f), kEye);
            continue;
        }
        const glm::vec2 radii = mood == CharacterMood::Sad ? glm::vec2(6.5f, 8.5f) : glm::vec2(7.0f, 9.5f);
        const float y = mood == CharacterMood::Sad ? kEyeY + 2.0f : kEyeY;
        Sdf eye = Ellipse({x, y}, radii);
        if (mood == CharacterMood::Focused) eye = Intersect(eye, Below(y - 4.0f));  // narrowed lids
        canvas.Paint(eye, kEye);
        const float glint = mood == CharacterMood::Sad ? 3.2f : 2.6f;
        canvas.Paint(
            Ellipse({x + 2.5f, y - 3.0f - (mood == CharacterMood::Focused ? -3.0f : 0.0f)}, {glint, glint}),
            kWhite);
        if (style.lashes) {
            const float top = y - radii.y + (mood == CharacterMood::Focused ? 4.0f : 0.0f);
            canvas.Paint(Stroke({{x + side * 4.5f, top + 2.5f}, {x + side * 9.5f, top - 1.0f}}, 2.0f), kEye);
            canvas.Paint(Stroke({{x + side * 6.5f, top + 5.5f}, {x + side * 11.0f, top + 3.5f}}, 2.0f), kEye);
        }
        if (mood == CharacterMood::Sad && side > 0)  // a tear under one eye
            canvas.Paint(Ellipse({x - 3.0f, y + 15.0f}, {3.0f, 4.0f}), kTear, 0.9f);
    }
}

void PaintBrows(Canvas& canvas, const FaceStyle& style, CharacterMood mood) {
    const glm::vec4 brow = glm::mix(style.hair, glm::vec4(0.23f, 0.16f, 0.12f, 1.0f), 0.3f);
    const float width = 3.0f * style.browWeight;
    for (float side : {-1.0f, 1.0f}) {
        const float x = 64.0f + side * kEyeGap;
        const float outer = x + side * 9.0f, inner = x - side * 8.0f;
        switch (mood) {
            case CharacterMood::Neutral:
                canvas.Paint(Stroke(Bow(inner, outer, 46.0f, -2.5f), width), brow);
                break;
            case CharacterMood::Focused:  // drawn down towards the nose
                canvas.Paint(Stroke({{outer, 44.0f}, {inner, 50.0f}}, width), brow);
                break;
            case CharacterMood::Happy:  // raised high
                canvas.Paint(Stroke(Bow(inner, outer, 42.0f, -4.0f), width), brow);
                break;
            case CharacterMood::Sad:  // inner ends up
                canvas.Paint(Stroke({{outer, 50.0f}, {inner, 42.0f}}, width), brow);
                break;
        }
    }
}

void PaintMouth(Canvas& canvas, const FaceStyle& style, CharacterMood mood) {
    const glm::vec4 lips = style.lips;
    switch (mood) {
        case CharacterMood::Neutral:
            canvas.Paint(Stroke(Bow(54.0f, 74.0f, kMouthY, 4.0f), 3.0f), lips);
            break;
        case CharacterMood::Focused:
            canvas.Paint(Stroke({{57.0f, kMouthY + 2.0f}, {71.0f, kMouthY}}, 3.0f), lips);
            break;
        case CharacterMood::Happy: {
            const Sdf mouth =
                Intersect(Ellipse({64.0f, kMouthY - 4.0f}, {15.0f, 14.0f}), Below(kMouthY - 4.0f));
            canvas.Paint(mouth, Shade(lips, 0.75f));
            canvas.Paint(Intersect(mouth, Ellipse({64.0f, kMouthY + 8.0f}, {8.0f, 4.5f})), kTongue);
            canvas.Paint(Intersect(mouth, [](glm::vec2 p) { return p.y - (kMouthY - 0.5f); }), kWhite);
            break;
        }
        case CharacterMood::Sad:
            canvas.Paint(Stroke(Bow(55.0f, 73.0f, kMouthY + 3.0f, -5.0f), 3.0f), lips);
            break;
    }
}

void PaintDetails(Canvas& canvas, const FaceStyle& style, CharacterMood mood) {
    if (style.blush || mood == CharacterMood::Happy)
        for (float side : {-1.0f, 1.0f})
            canvas.Paint(Ellipse({64.0f + side * 28.0f, 79.0f}, {8.5f, 5.0f}), kBlush,
                         mood == CharacterMood::Happy ? 0.5f : 0.32f);
    if (style.freckles)
        for (float side : {-1.0f, 1.0f})
            for (const glm::vec2 d : {glm::vec2(-3.0f, 0.0f), glm::vec2(2.0f, -3.0f), glm::vec2(4.0f, 2.5f)})
                canvas.Paint(Ellipse({64.0f + side * (24.0f + d.x), 77.0f + d.y}, {1.3f, 1.3f}),
                             Shade(style.skin, 0.72f));
    if (style.stubble)
        canvas.Paint(Intersect(Ellipse({64.0f, 98.0f}, {30.0f, 22.0f}), Below(82.0f)),
                     Shade(style.skin, 0.8f), 0.55f);
    if (style.beard) {
        const Sdf beard = Intersect(Ellipse({64.0f, 94.0f}, {42.0f, 30.0f}), Below(76.0f));
        canvas.Paint(beard, style.hair);
        // The mouth shows through a clearing of the beard.
        canvas.Paint(Ellipse({64.0f, kMouthY + 1.0f}, {14.0f, 8.0f}), Shade(style.skin, 0.95f));
    }
}

void PaintMoustache(Canvas& canvas, const FaceStyle& style) {
    if (!style.moustache) return;
    for (float side : {-1.0f, 1.0f})
        canvas.Paint(Ellipse({64.0f + side * 8.0f, kMouthY - 7.0f}, {10.0f, 4.8f}), style.hair);
}

void AppendColour(std::string& key, const glm::vec4& c) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f;", c.r, c.g, c.b);
    key += text;
}

using CacheKey = std::tuple<const engine::TextureStore*, std::string, int>;
std::map<CacheKey, engine::TextureId>& Pictures() {
    static std::map<CacheKey, engine::TextureId> pictures;
    return pictures;
}

engine::TextureId PictureOf(const FaceStyle& style, CharacterMood mood) {
    engine::TextureStore& store = engine::TextureStore::Current();
    engine::TextureId& id = Pictures()[{&store, style.Key(), static_cast<int>(mood)}];
    // A store at the same address after a renderer change knows other ids.
    if (id != 0 && store.width(id) == kFaceSize && store.height(id) == kFaceSize) return id;
    id = store.Create(PaintFace(style, mood));
    return id;
}

}  // namespace

std::string FaceStyle::Key() const {
    std::string key;
    for (const glm::vec4* c : {&skin, &hair, &lips}) AppendColour(key, *c);
    for (bool flag : {lashes, freckles, blush, moustache, beard, stubble}) key += flag ? '1' : '0';
    char weight[16];
    std::snprintf(weight, sizeof weight, ";%.2f", browWeight);
    return key + weight;
}

engine::Image PaintFace(const FaceStyle& style, CharacterMood mood) {
    Canvas canvas(glm::vec4(glm::vec3(style.skin), 1.0f));
    PaintDetails(canvas, style, mood);
    PaintEyes(canvas, style, mood);
    PaintBrows(canvas, style, mood);
    PaintMouth(canvas, style, mood);
    PaintMoustache(canvas, style);
    return canvas.Picture();
}

void CharacterFace::SetMood(CharacterMood mood) {
    m_mood = mood;
    Apply();
}

void CharacterFace::OnEnable() {
    Apply();
}

void CharacterFace::Apply() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    if (renderer->materials.empty()) renderer->materials.emplace_back();
    const bool draws = engine::SnapshotRenderer::Current() != nullptr && engine::Runtime::HasCurrent();
    m_texture = draws ? PictureOf(style, m_mood) : 0;
    engine::Material& material = renderer->materials.front();
    material.mainTexture = m_texture;
    material.color = m_texture != 0 ? glm::vec4(1.0f) : glm::vec4(glm::vec3(style.skin), 1.0f);
}

}  // namespace Vantor
