#include "engine/render/DrawLists.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// The view as its two corners.
struct Bounds {
    glm::vec2 lo, hi;
};

// Where along a → b the value v is crossed (a and b on either side of v).
float Crossing(float a, float b, float v) {
    return (v - a) / (b - a);
}

OverlayVertex Lerp(const OverlayVertex& a, const OverlayVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color};
}

// A convex polygon of at most 3 + 4 vertices: a triangle cut by the four edges of a rectangle.
struct Polygon {
    std::array<OverlayVertex, 8> points;
    std::size_t count = 0;
    void Push(const OverlayVertex& v) {
        if (count < points.size()) points[count++] = v;
    }
};

// One step of Sutherland–Hodgman: keeps the part of `in` on the inner side of
// the line `position[axis] = limit` (below it when `keepBelow`). Texture
// coordinates are linear over a triangle, so interpolating them along the
// edges gives the texture the renderer would have shown there.
Polygon CutBy(const Polygon& in, int axis, float limit, bool keepBelow) {
    Polygon out;
    const auto inside = [&](const OverlayVertex& v) {
        return keepBelow ? v.position[axis] <= limit : v.position[axis] >= limit;
    };
    for (std::size_t i = 0; i < in.count; ++i) {
        const OverlayVertex& a = in.points[i];
        const OverlayVertex& b = in.points[(i + 1) % in.count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) out.Push(a);
        if (aIn != bIn) out.Push(Lerp(a, b, Crossing(a.position[axis], b.position[axis], limit)));
    }
    return out;
}

Polygon CutTriangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c,
                    const Bounds& view) {
    Polygon polygon;
    polygon.Push(a);
    polygon.Push(b);
    polygon.Push(c);
    polygon = CutBy(polygon, 0, view.lo.x, false);
    polygon = CutBy(polygon, 0, view.hi.x, true);
    polygon = CutBy(polygon, 1, view.lo.y, false);
    polygon = CutBy(polygon, 1, view.hi.y, true);
    return polygon;
}

// True when the four corners (bottom-left, bottom-right, top-right, top-left)
// form an upright rectangle whose texture coordinates are an affine map of
// the position (what every UI image and text quad is): cutting it at its
// sides then keeps a rectangle and the same map.
bool IsUprightRectangle(const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4]) {
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
                         p[0].x < p[1].x && p[0].y < p[3].y;
    if (!upright) return false;
    const glm::vec2 skew = uv[0] + uv[2] - uv[1] - uv[3];
    return std::abs(skew.x) < 1e-6f && std::abs(skew.y) < 1e-6f;
}

}  // namespace

glm::vec4 OverlayList::ViewRect() {
    const PixelRect r = LetterboxRect(Screen::width(), Screen::height());
    if (r.width <= 0 || r.height <= 0) return {0.0f, 0.0f, -1.0f, 0.0f};
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
            static_cast<float>(r.height)};
}

void OverlayList::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                          TextureId texture, const glm::vec4& clip) {
    static constexpr std::uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    OverlayVertex quad[4];
    glm::vec2 lo = corners[0], hi = corners[0];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {corners[i], uvs[i], color};
        lo = glm::min(lo, corners[i]);
        hi = glm::max(hi, corners[i]);
    }
    const glm::vec4 viewRect = ViewRect();
    if (viewRect.z < 0.0f) {
        Append(quad, 4, kQuadIndices, 6, texture, clip);
        return;
    }
    const Bounds view{{viewRect.x, viewRect.y}, {viewRect.x + viewRect.z, viewRect.y + viewRect.w}};
    if (lo.x >= view.hi.x || lo.y >= view.hi.y || hi.x <= view.lo.x || hi.y <= view.lo.y) return;
    if (lo.x >= view.lo.x && lo.y >= view.lo.y && hi.x <= view.hi.x && hi.y <= view.hi.y) {
        Append(quad, 4, kQuadIndices, 6, texture, clip);
        return;
    }

    if (IsUprightRectangle(corners, uvs)) {
        // Cut the rectangle at the view's sides; the texture map is affine, so
        // each new corner takes the coordinates the map gives it.
        const glm::vec2 cutLo = glm::max(lo, view.lo), cutHi = glm::min(hi, view.hi);
        const glm::vec2 size = hi - lo;
        const glm::vec2 du = (uvs[1] - uvs[0]) / size.x, dv = (uvs[3] - uvs[0]) / size.y;
        const auto uvAt = [&](glm::vec2 p) { return uvs[0] + du * (p.x - lo.x) + dv * (p.y - lo.y); };
        const glm::vec2 cut[4] = {cutLo, {cutHi.x, cutLo.y}, cutHi, {cutLo.x, cutHi.y}};
        for (int i = 0; i < 4; ++i) quad[i] = {cut[i], uvAt(cut[i]), color};
        Append(quad, 4, kQuadIndices, 6, texture, clip);
        return;
    }

    // Any other quad: each of its two triangles cut on its own, as drawn.
    for (const auto& triangle : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        const Polygon part = CutTriangle(quad[triangle[0]], quad[triangle[1]], quad[triangle[2]], view);
        if (part.count < 3) continue;
        std::array<std::uint32_t, 3 * 6> fan{};
        std::size_t indexCount = 0;
        for (std::uint32_t k = 1; k + 1 < part.count; ++k) {
            fan[indexCount++] = 0;
            fan[indexCount++] = k;
            fan[indexCount++] = k + 1;
        }
        Append(part.points.data(), part.count, fan.data(), indexCount, texture, clip);
    }
}

void OverlayList::Append(const OverlayVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                         std::size_t indexCount, TextureId texture, const glm::vec4& clip) {
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(m_indices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
    const auto added = static_cast<std::uint32_t>(indexCount);

    // Consecutive quads with the same texture and clip share one batch.
    if (!m_batches.empty() && m_batches.back().texture == texture && m_batches.back().clip == clip) {
        m_batches.back().indexCount += added;
        return;
    }
    m_batches.push_back({texture, firstIndex, added, clip});
}

void OverlayList::AddRect(const glm::vec4& rect, const glm::vec4& color, TextureId texture) {
    const glm::vec2 corners[4] = {{rect.x, rect.y},
                                  {rect.x + rect.z, rect.y},
                                  {rect.x + rect.z, rect.y + rect.w},
                                  {rect.x, rect.y + rect.w}};
    const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    AddQuad(corners, uvs, color, texture);
}

void OverlayList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
}

DrawLists& DrawLists::Current() {
    static DrawLists lists;
    return lists;
}

}  // namespace engine
