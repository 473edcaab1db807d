#pragma once
// Two props that course templates may carry.
//
// BeerGuy: a spectator figure. It removes its own object as soon as it is
// created, so it is never seen in play and its contact rule (falling over
// when a bag hits it) never runs; that rule is therefore not built. A course
// that wants a spectator uses the environment's scenery instead.
//
// CheckHorseShoeObject: a marker on an object of a course, with one flag that
// no logic reads.
//
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class BeerGuy : public engine::Component {
  public:
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::ParticleSystem> m_particleSystem;

    // Destroys the object (at the end of the frame).
    void Awake() override;
};

class CheckHorseShoeObject : public engine::Component {
  public:
    bool isHorseShoe = false;
};

}  // namespace Vantor
