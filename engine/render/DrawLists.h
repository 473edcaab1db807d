#pragma once
// What the overlay systems (UI canvas, UI-space particles) and the 3D effect
// systems (particles) hand to the renderer each frame.
//
// Producers append during FrameStage::AfterLateUpdate; the renderer draws the
// lists during FrameStage::Draw (the 3D scene, then billboards, then the
// overlay in append order) and clears them. Headless runs clear them without
// drawing, so producers behave the same with or without a window.
//
// Overlay coordinates are window pixels with the origin at the bottom-left
// corner and y up, like touch positions. Colours are linear 0..1 RGBA,
// straight alpha. The overlay shows only inside the view (the letterbox
// rectangle of the current Screen size): each quad is cut to it as it is
// added, its texture coordinates following the cut, and a quad wholly outside
// it is dropped, so nothing draws in the bars of a window of another shape.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TextureStore.h"

namespace engine {

struct OverlayVertex {
    glm::vec2 position;  // window pixels, origin bottom-left
    glm::vec2 uv;        // 0..1, v = 0 at the top row of the texture picture
    glm::vec4 color;     // multiplies the texture
};

// A run of triangles sharing one texture and one scissor rectangle.
struct OverlayBatch {
    TextureId texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Scissor in window pixels (x, y of the bottom-left corner, width, height);
    // a negative width means no clipping.
    glm::vec4 clip{0.0f, 0.0f, -1.0f, 0.0f};
};

class OverlayList {
  public:
    // A quad from four corners in order bottom-left, bottom-right, top-right,
    // top-left, with matching texture coordinates, cut to the view. A quad
    // wholly inside stays four vertices and six indices, and so does an
    // axis-aligned one cut at its sides; a turned quad cut by an edge of the
    // view becomes the triangles of its visible part.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                 TextureId texture, const glm::vec4& clip = {0.0f, 0.0f, -1.0f, 0.0f});
    // An axis-aligned rectangle (x, y of the bottom-left corner, width, height)
    // showing the whole texture.
    void AddRect(const glm::vec4& rect, const glm::vec4& color, TextureId texture = 0);

    const std::vector<OverlayVertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    const std::vector<OverlayBatch>& batches() const { return m_batches; }
    bool empty() const { return m_batches.empty(); }
    void Clear();

    // The view the quads are cut to, in window pixels (x, y of the bottom-left
    // corner, width, height): the letterbox rectangle of the current Screen.
    // An empty Screen gives a negative width: nothing is cut.
    static glm::vec4 ViewRect();

  private:
    // Appends vertices and the triangles over them (indices relative to the
    // first vertex) to the batch of this texture and clip.
    void Append(const OverlayVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                std::size_t indexCount, TextureId texture, const glm::vec4& clip);

    std::vector<OverlayVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<OverlayBatch> m_batches;
};

// A camera-facing square in world space.
struct Billboard {
    glm::vec3 center{0.0f};
    float size = 1.0f;      // edge length in metres
    float rotation = 0.0f;  // radians, about the view axis
    glm::vec4 color{1.0f};
    TextureId texture = 0;
    bool additive = false;  // glows (sparks, gold burst) instead of covering
};

// The lists of the frame being built.
struct DrawLists {
    OverlayList overlay;
    std::vector<Billboard> billboards;

    void Clear() {
        overlay.Clear();
        billboards.clear();
    }
    static DrawLists& Current();
};

}  // namespace engine
