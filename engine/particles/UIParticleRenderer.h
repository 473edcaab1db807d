#pragma once
// Draws the ParticleSystem of the same UI object inside its canvas, in the
// canvas's draw order (over earlier siblings, under later ones), with the
// canvas groups' alpha and masks applied. Particle positions, sizes, speeds
// and gravity are then canvas units, relative to the object's pivot (local
// simulation) or to the canvas (world simulation). Adding the renderer puts
// the system in Overlay render space. Catches no pointers.
#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class UIParticleRenderer : public Graphic {
  public:
    UIParticleRenderer() { SetRaycastTarget(false); }

    void Awake() override;
    void Emit(QuadSink& sink) override;
    bool HitTest(const RectLayout&, glm::vec2) const override { return false; }

    // Corners (bottom-left, bottom-right, top-right, top-left) of a square of
    // edge `size` centred on `center`, turned by `rotation` radians.
    static void QuadCorners(glm::vec2 center, float size, float rotation, glm::vec2 (&out)[4]);
};

}  // namespace engine
