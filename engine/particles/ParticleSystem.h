#pragma once
// A particle effect: emits particles from a shape, moves them under gravity
// and drag, fades and sizes them over their life, and hands them to the
// renderer.
//
// Timing: an enabled system on an active object simulates once per frame at
// FrameStage::AfterUpdate (game time, or real time with main.useUnscaledTime).
// A playing system emits for main.duration seconds (after main.startDelay),
// then starts over when looping, or stops emitting. Particles emitted between
// two frames start at their own emission time, so a burst or a steady rate
// looks the same at any frame rate. Stop() ends emission: the particles
// already out live their life unless the stop clears them.
//
// Space: the shape is placed by the object's transform. With world simulation
// particles keep moving in the world once emitted; with local simulation they
// move with the object. Render space World draws camera-facing billboards
// (DrawLists billboards, metres) at FrameStage::AfterLateUpdate; render space
// Overlay draws quads in window pixels (origin bottom-left; the transform's x,
// y position is the emitter's pixel position). A UI object draws its particles
// inside its canvas instead, in canvas units, with a UIParticleRenderer on the
// same object.
//
// Shapes: the cone opens around local +y (up), the circle lies in the local
// xy plane, the sphere and hemisphere (y ≥ 0) emit outwards; radiusThickness
// 0 emits from the surface or edge only, 1 from the whole volume.
//
// Chance: each system draws from its own generator. With autoRandomSeed each
// Play takes a new seed derived from the game's seed (engine::Random::seed,
// without drawing from the game's sequence); with a fixed randomSeed every
// Play from stopped replays the same particles.
// Main thread only.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/DrawLists.h"
#include "engine/render/TextureStore.h"

namespace engine {

// A constant or a range sampled uniformly for each particle.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Sample(float unit) const { return min + (max - min) * unit; }
};

class ParticleSystem : public Component {
  public:
    enum class ShapeType { Point, Sphere, Hemisphere, Cone, Circle, Box };
    enum class SimulationSpace { Local, World };
    enum class RenderSpace { World, Overlay };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Burst {
        float time = 0.0f;  // seconds into each cycle of the duration
        int count = 0;
        int cycles = 1;
        float interval = 0.0f;  // between the cycles of one burst
    };

    struct MainModule {
        float duration = 5.0f;
        bool looping = true;
        bool playOnAwake = true;  // plays at the first frame after each time the system becomes enabled
        float startDelay = 0.0f;
        MinMax startLifetime{5.0f};
        MinMax startSpeed{5.0f};
        MinMax startSize{1.0f};
        MinMax startRotation{0.0f};    // radians
        MinMax angularVelocity{0.0f};  // radians per second
        glm::vec4 startColor{1.0f};
        std::optional<glm::vec4> startColorMax;  // when set, each particle mixes randomly between the two
        glm::vec3 gravity{0.0f};                 // acceleration, units per second²
        float drag = 0.0f;                       // fraction of the speed lost per second
        SimulationSpace simulationSpace = SimulationSpace::Local;
        RenderSpace renderSpace = RenderSpace::World;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType type = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 0.4363323f;  // cone half-angle, radians (25°)
        float radiusThickness = 1.0f;
        glm::vec3 boxSize{1.0f};
        bool randomDirection = false;  // any direction, whatever the shape
    };
    struct RendererModule {
        TextureId texture = 0;  // 0: the soft round particle texture
        bool additive = false;  // billboards only
    };

    struct Particle {
        glm::vec3 position{0.0f};  // simulation space
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        glm::vec4 color{1.0f};
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    std::optional<Gradient> colorOverLifetime;       // over the particle's life, 0..1; multiplies startColor
    std::optional<AnimationCurve> sizeOverLifetime;  // over the particle's life, 0..1; multiplies startSize
    RendererModule renderer;
    bool autoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // Starts (a playing system goes on); systems on descendant objects too when withChildren.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every particle.
    void Clear(bool withChildren = true);
    // Stop with clearing, then Play.
    void Restart(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the system by dt seconds now (the frame stage calls this).
    void Simulate(float dt);

    // Playing: started and not stopped; a non-looping system stops by itself
    // once its duration is over and its last particle has died.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const;
    bool isStopped() const { return !m_playing && m_particles.empty(); }
    // Playing or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Seconds into the current cycle of the duration.
    float time() const { return m_time; }

    // Where particle `p` is drawn: world metres (render space World), window
    // pixels (Overlay), or canvas-local units when a UIParticleRenderer draws it.
    glm::vec3 DrawPosition(const Particle& p) const;
    // The matrix from simulation space to that drawing space.
    glm::mat4 SimulationToDraw() const;
    float DrawSize(const Particle& p) const;
    glm::vec4 DrawColor(const Particle& p) const;
    TextureId DrawTexture() const;
    // True when a UIParticleRenderer on the same object draws this system.
    bool drawnByCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UIParticleRenderer;
    glm::mat4 EmitterFrame() const;
    void Reseed();
    float Unit();
    glm::vec3 UnitSphere();
    void SpawnAt(float preAge);
    void Integrate(Particle& p, float dt) const;
    void EmitBetween(float from, float to, float frameEnd, bool includeStart);
    void Draw();
    template <typename Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn);

    std::vector<Particle> m_particles;
    std::mt19937 m_random;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    float m_rateAccumulator = 0.0f;
    bool m_cycleStart = true;
    bool m_autoPlayPending = false;
    glm::mat4 m_emitFrame{1.0f};  // the emitter's frame for this frame's emission
    Subscription m_simulate;
    Subscription m_draw;
};

}  // namespace engine
