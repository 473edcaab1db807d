/*
 * Turns a sprite or plain colour into quads for a QuadSink. Emit first resolves a pending sprite
 * source, fits the rectangle with DrawRect, then branches on the image type to one rectangle, a
 * nine-slice grid, a cropped bar or a radial sweep. Rectangles are x, y, width, height with y
 * growing upwards while texture v grows downwards, so the code that computes texture coordinates
 * per corner flips v. Borders and padding are stored in sprite pixels and multiplied by
 * m_borderScale before they move canvas coordinates.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// `by` is left, bottom, right, top: {0, 0, 100, 50} expanded by {4, 6, 4, 2} becomes {-4, -6, 108,
// 58}.
glm::vec4 Expand(const glm::vec4& rect, const glm::vec4& by) {
    return {rect.x - by.x, rect.y - by.y, rect.z + by.x + by.z, rect.w + by.y + by.w};
}

// Maps a local point of `rect` to the matching texture coordinate of `uv`
// (v grows downwards in the picture, y upwards on the canvas).
glm::vec2 UVAt(glm::vec2 p, const glm::vec4& rect, const glm::vec4& uv) {
    // A side of zero length maps to fraction 0 instead of dividing by zero.
    const float fx = rect.z > 0.0f ? (p.x - rect.x) / rect.z : 0.0f;
    const float fy = rect.w > 0.0f ? (p.y - rect.y) / rect.w : 0.0f;
    return {uv.x + fx * uv.z, uv.y + (1.0f - fy) * uv.w};
}

}  // namespace

Sprite Sprite::FromTexture(TextureId texture, const glm::vec4& border) {
    Sprite s;
    s.texture = texture;
    s.size = {static_cast<float>(TextureStore::Current().width(texture)),
              static_cast<float>(TextureStore::Current().height(texture))};
    s.border = border;
    return s;
}

void UIImage::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

glm::vec4 UIImage::DrawRect(const RectLayout& layout) const {
    const glm::vec2 lo = layout.localMin();
    glm::vec4 rect{lo, layout.size};
    if (m_preserveAspect && m_type != Type::Sliced && m_sprite.size.x > 0.0f && m_sprite.size.y > 0.0f) {
        const float spriteRatio = m_sprite.size.x / m_sprite.size.y;
        // A 200 × 100 rectangle with a square sprite gives w = 100 and moves x by 50. The lower
        // bound on the height avoids a division by zero.
        if (rect.z / std::max(rect.w, 1e-6f) > spriteRatio) {
            const float w = rect.w * spriteRatio;
            rect.x += (rect.z - w) * 0.5f;
            rect.z = w;
        } else {
            const float h = rect.z / spriteRatio;
            rect.y += (rect.w - h) * 0.5f;
            rect.w = h;
        }
    }
    return rect;
}

void UIImage::Emit(QuadSink& sink) {
    if (m_spriteSource) {
        // Moved out first: the source may set another sprite itself.
        std::function<Sprite()> source = std::move(m_spriteSource);
        // A moved-from std::function is in an unspecified state, so it is cleared explicitly.
        // Clearing before the call also keeps a new source, if the callback installs one, pending
        // for the next Emit.
        m_spriteSource = nullptr;
        m_sprite = source();
    }
    const glm::vec4 color = finalColor();
    const glm::vec4 rect = DrawRect(sink.layout());
    if (rect.z <= 0.0f || rect.w <= 0.0f) return;
    if (m_sprite.empty()) {
        // Without a texture, fills still crop the colour; Simple and Sliced both become one plain
        // rectangle, without padding or borders.
        if (m_type == Type::Filled)
            EmitFilled(sink, rect, color);
        else
            sink.AddRect(rect, color, 0);
        return;
    }
    switch (m_type) {
        case Type::Simple: {
            const glm::vec4& s = m_sprite.uvRect;
            // Nests one window in the other: a sprite window {0.5, 0, 0.5, 1} with m_uvRect {0.5,
            // 0, 0.5, 1} gives {0.75, 0, 0.25, 1}.
            const glm::vec4 window{s.x + m_uvRect.x * s.z, s.y + m_uvRect.y * s.w, m_uvRect.z * s.z,
                                   m_uvRect.w * s.w};
            const glm::vec4 padded = m_preserveAspect ? rect : Expand(rect, m_sprite.padding * m_borderScale);
            sink.AddRect(padded, color, m_sprite.texture, window);
            break;
        }
        case Type::Sliced:
            EmitSliced(sink, Expand(rect, m_sprite.padding * m_borderScale), color);
            break;
        case Type::Filled:
            EmitFilled(sink, rect, color);
            break;
    }
}

void UIImage::EmitSliced(QuadSink& sink, const glm::vec4& rect, const glm::vec4& color) const {
    glm::vec4 b = m_sprite.border * m_borderScale;
    // Borders wider than the rectangle shrink together so the corners still meet.
    if (b.x + b.z > rect.z && b.x + b.z > 0.0f) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, hence 15 and 5, and an empty middle
        // column.
        const float k = rect.z / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > rect.w && b.y + b.w > 0.0f) {
        const float k = rect.w / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const glm::vec4& uv = m_sprite.uvRect;
    const glm::vec2 size = glm::max(m_sprite.size, glm::vec2(1.0f));
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.z - b.z, rect.x + rect.z};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.w - b.w, rect.y + rect.w};
    // Texture cuts use the unscaled border, so a corner shows its whole picture area however it is
    // scaled or shrunk. A 16-pixel border of a 64-pixel picture at scale 2 covers 32 canvas units
    // but still a quarter of the window.
    const float us[4] = {uv.x, uv.x + m_sprite.border.x / size.x * uv.z,
                         uv.x + uv.z - m_sprite.border.z / size.x * uv.z, uv.x + uv.z};
    // Picture rows run from the top, so the bottom of the rectangle is the largest v.
    const float vs[4] = {uv.y + uv.w, uv.y + uv.w - m_sprite.border.y / size.y * uv.w,
                         uv.y + m_sprite.border.w / size.y * uv.w, uv.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells with no area, such as the outer strips when a border is zero.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            const glm::vec2 corners[4] = {{xs[col], ys[row]},
                                          {xs[col + 1], ys[row]},
                                          {xs[col + 1], ys[row + 1]},
                                          {xs[col], ys[row + 1]}};
            const glm::vec2 uvs[4] = {{us[col], vs[row]},
                                      {us[col + 1], vs[row]},
                                      {us[col + 1], vs[row + 1]},
                                      {us[col], vs[row + 1]}};
            sink.AddQuad(corners, uvs, color, m_sprite.texture);
        }
    }
}

void UIImage::EmitFilled(QuadSink& sink, const glm::vec4& rect, const glm::vec4& color) const {
    if (m_fillAmount <= 0.0f) return;
    if (m_fillMethod == FillMethod::Radial360) {
        EmitRadial(sink, rect, color);
        return;
    }
    const glm::vec4& uv = m_sprite.uvRect;
    glm::vec4 part = rect;
    if (m_fillMethod == FillMethod::Horizontal) {
        part.z = rect.z * m_fillAmount;
        // Any origin but Right grows from the left. With width 200 and amount 0.25, Right draws 50
        // units starting at x + 150.
        if (m_fillOrigin == FillOrigin::Right) part.x = rect.x + rect.z - part.z;
    } else {
        part.w = rect.w * m_fillAmount;
        if (m_fillOrigin == FillOrigin::Top) part.y = rect.y + rect.w - part.w;
    }
    // Coordinates are taken relative to the full rectangle, so the fill reveals part of the
    // picture instead of squeezing all of it into the bar.
    const glm::vec2 lo = UVAt({part.x, part.y}, rect, uv),
                    hi = UVAt({part.x + part.z, part.y + part.w}, rect, uv);
    // lo is the bottom-left (largest v), hi the top-right (smallest v).
    sink.AddRect(part, color, m_sprite.texture, {lo.x, hi.y, hi.x - lo.x, lo.y - hi.y});
}

void UIImage::EmitRadial(QuadSink& sink, const glm::vec4& rect, const glm::vec4& color) const {
    const glm::vec2 center{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    const glm::vec2 half{rect.z * 0.5f, rect.w * 0.5f};
    float start = 0.0f;  // degrees, counter-clockwise from +x
    switch (m_fillOrigin) {
        case FillOrigin::Right:
            start = 0.0f;
            break;
        case FillOrigin::Top:
            start = 90.0f;
            break;
        case FillOrigin::Left:
            start = 180.0f;
            break;
        case FillOrigin::Bottom:
            start = 270.0f;
            break;
    }
    const float sweep = 360.0f * m_fillAmount;
    // The filled sector as a counter-clockwise interval [from, from + sweep].
    float from = m_fillClockwise ? start - sweep : start;
    // fmod keeps the sign of its first argument, so a clockwise quarter from Right gives -90 here
    // and 270 after the correction. The split below relies on `from` lying in 0 to 360.
    from = std::fmod(from, 360.0f);
    if (from < 0.0f) from += 360.0f;

    auto edgePoint = [&](float degrees) {
        const float a = degrees * kPi / 180.0f;
        const glm::vec2 dir{std::cos(a), std::sin(a)};
        // Distance along the ray to the vertical sides; a ray almost parallel to them gets a huge
        // value so that the other axis decides in the minimum below.
        const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return center + dir * std::min(tx, ty);
    };
    // One quad per quadrant piece: centre, start edge point, the quadrant's
    // corner when the piece spans it, end edge point.
    auto emitPiece = [&](float lo, float hi) {
        // Cutting at multiples of 90 degrees leaves at most one rectangle corner inside each
        // piece, which a single quad can follow.
        for (int q = 0; q < 4; ++q) {
            const float qlo = std::max(lo, 90.0f * static_cast<float>(q));
            const float qhi = std::min(hi, 90.0f * static_cast<float>(q + 1));
            if (qhi - qlo <= 1e-4f) continue;
            const glm::vec2 cornerDir{(q == 0 || q == 3) ? 1.0f : -1.0f, q < 2 ? 1.0f : -1.0f};
            // The corner's angle depends on the shape: half sizes of 100 × 50 put the first one
            // near 26.6 degrees, not 45.
            float cornerAngle = std::atan2(cornerDir.y * half.y, cornerDir.x * half.x) * 180.0f / kPi;
            if (cornerAngle < 0.0f) cornerAngle += 360.0f;
            const glm::vec2 a = edgePoint(qlo), b = edgePoint(qhi);
            // When the piece does not span the corner, the third point repeats the end point and
            // the quad collapses to a triangle.
            const glm::vec2 mid = (cornerAngle > qlo && cornerAngle < qhi) ? center + cornerDir * half : b;
            const glm::vec2 corners[4] = {center, a, mid, b};
            glm::vec2 uvs[4];
            for (int i = 0; i < 4; ++i) uvs[i] = UVAt(corners[i], rect, m_sprite.uvRect);
            sink.AddQuad(corners, uvs, color, m_sprite.texture);
        }
    };
    const float to = from + sweep;
    emitPiece(from, std::min(to, 360.0f));
    // A sweep past 360 continues from 0: from 270 with a sweep of 180 draws 270 to 360, then 0 to
    // 90.
    if (to > 360.0f) emitPiece(0.0f, to - 360.0f);
}

}  // namespace engine
