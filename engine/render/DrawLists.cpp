#include "engine/render/DrawLists.h"

namespace engine {

void OverlayList::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                          TextureId texture, const glm::vec4& clip) {
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    for (int i = 0; i < 4; ++i) m_vertices.push_back({corners[i], uvs[i], color});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + k);

    // Consecutive quads with the same texture and clip share one batch.
    if (!m_batches.empty() && m_batches.back().texture == texture && m_batches.back().clip == clip) {
        m_batches.back().indexCount += 6;
        return;
    }
    m_batches.push_back({texture, static_cast<std::uint32_t>(m_indices.size() - 6), 6, clip});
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
