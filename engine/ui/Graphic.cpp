/*
 * Turns a graphic's local rectangles into window-pixel quads for the overlay list, and supplies
 * the default rectangular hit test. AddRect builds corners and hands them to AddQuad, which
 * applies group alpha, layout and canvas mapping.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

void QuadSink::AddQuad(const glm::vec2 (&local)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                       TextureId texture) {
    glm::vec4 c = color;
    c.a *= m_alpha;
    // Fully transparent quads are dropped before any corner is transformed.
    if (c.a <= 0.0f) return;
    glm::vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = m_canvas.ToScreen(m_layout.ToCanvas(local[i]));
    m_list.AddQuad(screen, uvs, c, texture, m_clip);
}

void QuadSink::AddRect(const glm::vec4& rect, const glm::vec4& color, TextureId texture,
                       const glm::vec4& uvRect) {
    const glm::vec2 corners[4] = {{rect.x, rect.y},
                                  {rect.x + rect.z, rect.y},
                                  {rect.x + rect.z, rect.y + rect.w},
                                  {rect.x, rect.y + rect.w}};
    const float u0 = uvRect.x, v0 = uvRect.y, u1 = uvRect.x + uvRect.z, v1 = uvRect.y + uvRect.w;
    // v grows downwards, so the bottom corners take v1: the default window gives the bottom-left
    // corner (0, 1).
    const glm::vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    AddQuad(corners, uvs, color, texture);
}

// Using axis lengths keeps rotation out: an axis (0, 3) counts as 3, and with a canvas scale of 2
// gives 6.
float QuadSink::pixelsPerUnit() const {
    // Length of the frame's axes gives the accumulated object scale.
    const float sx = std::hypot(m_layout.toCanvas[0][0], m_layout.toCanvas[0][1]);
    const float sy = std::hypot(m_layout.toCanvas[1][0], m_layout.toCanvas[1][1]);
    return std::max(m_canvas.scale.x, m_canvas.scale.y) * std::max(sx, sy);
}

float QuadSink::canvasPixelsPerUnit() const {
    return std::max(m_canvas.scale.x, m_canvas.scale.y);
}

// Points on the edges count as inside.
bool Graphic::HitTest(const RectLayout& layout, glm::vec2 local) const {
    const glm::vec2 lo = layout.localMin(), hi = layout.localMax();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

}  // namespace engine
