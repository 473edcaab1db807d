/*
 * Turns the particles of the system on the same object into textured quads for a canvas sink. It
 * reads the system's current list and never advances the simulation.
 */
#include "engine/particles/UIParticleRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void UIParticleRenderer::Awake() {
    Graphic::Awake();
    if (auto* ps = gameObject().GetComponent<ParticleSystem>())
        ps->main.renderSpace = ParticleSystem::RenderSpace::Overlay;
}

void UIParticleRenderer::QuadCorners(glm::vec2 center, float size, float rotation, glm::vec2 (&out)[4]) {
    const float h = size * 0.5f;
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    // The order must match the uvs in Emit. With size 2 and a quarter turn, offset (-1, -1)
    // becomes (1, -1), so positive angles turn counter-clockwise with y up.
    const glm::vec2 offsets[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i)
        out[i] = center + glm::vec2(c * offsets[i].x - s * offsets[i].y, s * offsets[i].x + c * offsets[i].y);
}

void UIParticleRenderer::Emit(QuadSink& sink) {
    auto* ps = gameObject().GetComponent<ParticleSystem>();
    if (!ps) return;
    // Repeated here because the system may have been added, or its settings replaced, after Awake.
    ps->main.renderSpace = ParticleSystem::RenderSpace::Overlay;
    const TextureId texture = ps->DrawTexture();
    static const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const glm::mat4 toLocal = ps->SimulationToDraw();
    for (const ParticleSystem::Particle& p : ps->particles()) {
        glm::vec2 corners[4];
        // The w of 1 lets the matrix's translation apply; z is then dropped.
        QuadCorners(glm::vec2(toLocal * glm::vec4(p.position, 1.0f)), ps->DrawSize(p), p.rotation, corners);
        sink.AddQuad(corners, uvs, ps->DrawColor(p) * finalColor(), texture);
    }
}

}  // namespace engine
