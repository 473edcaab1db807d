/*
 * Emits, moves and draws particles for one emitter component. Play resets the clock and reseeds;
 * then Simulate, run once per frame, ages the living particles and walks the elapsed time through
 * EmitBetween, which hands each birth to SpawnAt with the age it has already reached. SpawnAt
 * reads m_emitFrame, so Emit and Simulate refresh it before spawning. Particles are stored in
 * simulation space, and SimulationToDraw converts them when drawing. Draw fills the billboard or
 * overlay list, but leaves a system to its UIParticleRenderer when drawnByCanvas holds.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Seeds for systems that pick their own: a fresh value per Play, derived from
// the game's seed without drawing from its sequence.
std::uint32_t NextAutoSeed() {
    // The count restarts whenever the game is reseeded, so a run from a given
    // seed gets the same particles every time.
    static std::uint64_t lastSeed = 0;
    // Shared by all systems that pick their own seed, so the seed one gets depends on how many
    // were reseeded before it.
    static std::uint64_t counter = 0;
    if (Random::seed() != lastSeed) {
        lastSeed = Random::seed();
        counter = 0;
    }
    // Counting up before the multiply keeps the first value from being the bare game seed. The
    // shifts and multiplies then spread each bit, so neighbouring counts give unrelated streams;
    // unsigned overflow wraps and is harmless here.
    std::uint64_t z = lastSeed + 0x9E3779B97F4A7C15ull * ++counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// Widens a 2D affine matrix to 4×4: the translation moves from the third column to the fourth, and
// z passes through unchanged.
glm::mat4 FromCanvasFrame(const glm::mat3& m) {
    glm::mat4 out(1.0f);
    out[0] = glm::vec4(m[0][0], m[0][1], 0.0f, 0.0f);
    out[1] = glm::vec4(m[1][0], m[1][1], 0.0f, 0.0f);
    out[3] = glm::vec4(m[2][0], m[2][1], 0.0f, 1.0f);
    return out;
}

}  // namespace

// Calls fn on this system first, then walks the descendants with an explicit stack instead of
// recursion, skipping systems that are being destroyed. Other systems on this same object are not
// visited.
template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    fn(*this);
    if (!withChildren) return;
    std::vector<GameObject*> pending(gameObject().children().begin(), gameObject().children().end());
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        for (const auto& c : object->components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->isDestroying()) fn(*ps);
        pending.insert(pending.end(), object->children().begin(), object->children().end());
    }
}

// Has no effect on a system that is still playing, which includes one that has finished emitting
// but has live particles; Restart gets round that. Particles left over from an earlier Stop are
// kept.
void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.m_autoPlayPending = false;
        if (ps.m_playing) return;
        ps.m_playing = true;
        ps.m_emitting = true;
        ps.m_time = 0.0f;
        ps.m_delayLeft = std::max(ps.main.startDelay, 0.0f);
        ps.m_rateAccumulator = 0.0f;
        ps.m_cycleStart = true;
        ps.Reseed();
    });
}

// Without the clear, living particles carry on and die of age, because Simulate moves them whether
// or not the system plays. Dropping the pending flag also cancels a playOnAwake start that has not
// happened yet.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_autoPlayPending = false;
        ps.m_playing = false;
        ps.m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.m_particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

// Stop has to come first, since Play ignores a system that is still playing.
void ParticleSystem::Restart(bool withChildren) {
    Stop(withChildren, StopBehavior::StopEmittingAndClear);
    Play(withChildren);
}

// Works on a stopped system too. The particles start at age 0, and those beyond maxParticles are
// dropped.
void ParticleSystem::Emit(int count) {
    m_emitFrame = EmitterFrame();
    for (int i = 0; i < count; ++i) SpawnAt(0.0f);
}

bool ParticleSystem::isEmitting() const {
    return m_playing && m_emitting;
}

void ParticleSystem::Reseed() {
    m_random.seed(autoRandomSeed ? NextAutoSeed() : randomSeed);
}

float ParticleSystem::Unit() {
    return static_cast<float>(m_random() >> 8) * (1.0f / 16777216.0f);  // [0, 1), 24 bits
}

// A uniform height z with a uniform angle covers the sphere evenly, with no crowding at the poles.
glm::vec3 ParticleSystem::UnitSphere() {
    const float z = 2.0f * Unit() - 1.0f;
    const float phi = kTwoPi * Unit();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

bool ParticleSystem::drawnByCanvas() const {
    return main.renderSpace == RenderSpace::Overlay &&
           gameObject().GetComponent<UIParticleRenderer>() != nullptr;
}

// A plain overlay system takes only its x and y position from the transform; rotation and scale do
// not apply.
glm::mat4 ParticleSystem::EmitterFrame() const {
    if (drawnByCanvas()) return FromCanvasFrame(RectTransform::Of(gameObject()).layout().toCanvas);
    if (main.renderSpace == RenderSpace::Overlay) {
        const glm::vec3 p = transform().position();
        glm::mat4 m(1.0f);
        m[3] = glm::vec4(p.x, p.y, 0.0f, 1.0f);
        return m;
    }
    return transform().localToWorldMatrix();
}

void ParticleSystem::Integrate(Particle& p, float dt) const {
    if (dt <= 0.0f) return;
    p.velocity += main.gravity * dt;
    // The clamp makes strong drag stop a particle rather than reverse it: drag 5 over 0.3 s gives
    // 1 − 1.5, which becomes 0.
    if (main.drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - main.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.age += dt;
}

void ParticleSystem::SpawnAt(float preAge) {
    if (static_cast<int>(m_particles.size()) >= main.maxParticles) return;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    const float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
    if (shape.enabled) {
        switch (shape.type) {
            case ShapeType::Point:
                break;
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                direction = UnitSphere();
                if (shape.type == ShapeType::Hemisphere) direction.y = std::abs(direction.y);
                const float inner = 1.0f - thickness;
                // The cube root spreads points evenly through the shell's volume. Thickness 0
                // gives r = 1, the surface alone; thickness 1 fills the whole ball.
                const float r = std::cbrt(inner * inner * inner + (1.0f - inner * inner * inner) * Unit());
                position = direction * (shape.radius * r);
                break;
            }
            case ShapeType::Circle: {
                const float phi = kTwoPi * Unit();
                const float inner = 1.0f - thickness;
                // For a flat ring the area grows with the square of the radius, hence a square
                // root here.
                const float r = std::sqrt(inner * inner + (1.0f - inner * inner) * Unit());
                direction = {std::cos(phi), std::sin(phi), 0.0f};
                position = direction * (shape.radius * r);
                break;
            }
            case ShapeType::Cone: {
                const float phi = kTwoPi * Unit();
                const float inner = 1.0f - thickness;
                const float r = std::sqrt(inner * inner + (1.0f - inner * inner) * Unit());
                const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
                position = radial * (shape.radius * r);
                // Directions fan out with the distance from the axis; a point cone
                // spreads evenly over its opening.
                const float tilt = shape.radius > 0.0f
                                       ? shape.angle * r
                                       : std::acos(1.0f - Unit() * (1.0f - std::cos(shape.angle)));
                // radial is perpendicular to y, so the sum keeps unit length and startSpeed stays
                // the true speed.
                direction = glm::vec3(0.0f, std::cos(tilt), 0.0f) + radial * std::sin(tilt);
                break;
            }
            case ShapeType::Box:
                position = (glm::vec3(Unit(), Unit(), Unit()) - 0.5f) * shape.boxSize;
                break;
        }
        if (shape.randomDirection) direction = UnitSphere();
    }

    Particle p;
    const float speed = main.startSpeed.Sample(Unit());
    // The floor keeps age / lifetime finite in DrawSize and DrawColor.
    p.lifetime = std::max(main.startLifetime.Sample(Unit()), 1e-4f);
    p.size = main.startSize.Sample(Unit());
    p.rotation = main.startRotation.Sample(Unit());
    p.angularVelocity = main.angularVelocity.Sample(Unit());
    p.color = main.startColorMax ? glm::mix(main.startColor, *main.startColorMax, Unit()) : main.startColor;
    if (main.simulationSpace == SimulationSpace::World) {
        position = glm::vec3(m_emitFrame * glm::vec4(position, 1.0f));
        // Normalizing removes the emitter's scale from the speed, though the scale still stretches
        // the spawn position. A direction flattened to zero keeps its unturned value.
        const glm::vec3 turned = glm::mat3(m_emitFrame) * direction;
        if (glm::dot(turned, turned) > 0.0f) direction = glm::normalize(turned);
    }
    p.position = position;
    p.velocity = direction * speed;
    // Catches the particle up to the end of the frame; one that would already have died by then is
    // never added.
    Integrate(p, preAge);
    if (p.age >= p.lifetime) return;
    m_particles.push_back(p);
}

// Covers one stretch of the cycle, from `from` to `to`; `frameEnd` is the time left in the frame
// after `to`, added to each particle's starting age.
void ParticleSystem::EmitBetween(float from, float to, float frameEnd, bool includeStart) {
    if (!emission.enabled) return;
    const float rate = emission.rateOverTime;
    if (rate > 0.0f && to > from) {
        const float before = m_rateAccumulator;
        m_rateAccumulator += rate * (to - from);
        const int n = static_cast<int>(std::floor(m_rateAccumulator));
        for (int j = 1; j <= n; ++j) {
            // Finds when the running total crossed the j-th whole particle. With rate 10, 0.5
            // carried over and a stretch from 0 to 0.1, the total reaches 1.5: one particle, born
            // at (1 − 0.5) / 10 = 0.05, and 0.5 is carried on.
            const float at = from + (static_cast<float>(j) - before) / rate;
            SpawnAt(std::max(to - at, 0.0f) + frameEnd);
        }
        m_rateAccumulator -= static_cast<float>(n);
    }
    for (const Burst& b : emission.bursts) {
        for (int k = 0; k < std::max(b.cycles, 1); ++k) {
            const float at = b.time + static_cast<float>(k) * b.interval;
            // The start is normally excluded because the previous stretch included it as its end;
            // otherwise a burst on the boundary would fire twice. A cycle's first stretch has no
            // predecessor, so it includes its start.
            const bool reached = includeStart ? at >= from : at > from;
            if (reached && at <= to)
                for (int i = 0; i < b.count; ++i) SpawnAt((to - at) + frameEnd);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(dt, 0.0f);
    // Runs before emission, because new particles arrive already aged to the frame's end and would
    // otherwise move twice.
    for (Particle& p : m_particles) Integrate(p, dt);
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_playing && m_emitting) {
        m_emitFrame = EmitterFrame();
        float remaining = dt;
        if (m_delayLeft > 0.0f) {
            // A delay ending inside the frame leaves the rest for emission: 0.1 s of delay in a
            // 0.25 s frame emits for 0.15 s.
            const float wait = std::min(m_delayLeft, remaining);
            m_delayLeft -= wait;
            remaining -= wait;
        }
        if (m_delayLeft <= 0.0f) {
            const float duration = std::max(main.duration, 0.0f);
            float t = m_time;
            // Each pass runs to the end of the cycle or of the frame. With duration 1, time 0.9
            // and 0.25 s left, the first pass emits up to 1 with 0.15 s still to come, and the
            // second covers 0 to 0.15. The cap bounds the work when a tiny duration fits many
            // cycles into a frame; time beyond it is dropped.
            for (int guard = 0; guard < 64; ++guard) {
                const float end = std::min(t + remaining, duration);
                remaining -= end - t;
                EmitBetween(t, end, std::max(remaining, 0.0f), m_cycleStart);
                m_cycleStart = false;
                t = end;
                if (t < duration) break;
                if (!main.looping || duration <= 0.0f) {
                    m_emitting = false;
                    break;
                }
                t = 0.0f;
                m_cycleStart = true;
                if (remaining <= 0.0f) {
                    // The next cycle's first bursts (at time 0) belong to this frame's end.
                    EmitBetween(0.0f, 0.0f, 0.0f, true);
                    // Those bursts have now fired, so the next frame must not include time 0
                    // again.
                    m_cycleStart = false;
                    break;
                }
            }
            m_time = t;
        }
    }
    // A finished system counts as playing until its last particle dies.
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

// A canvas system is drawn in its own rect's space, so local particles need no change and world
// ones go back through the inverse frame. Elsewhere it is the reverse: local particles follow the
// emitter and world ones stay as stored.
glm::mat4 ParticleSystem::SimulationToDraw() const {
    const bool local = main.simulationSpace == SimulationSpace::Local;
    if (drawnByCanvas()) return local ? glm::mat4(1.0f) : glm::inverse(EmitterFrame());
    return local ? EmitterFrame() : glm::mat4(1.0f);
}

glm::vec3 ParticleSystem::DrawPosition(const Particle& p) const {
    return glm::vec3(SimulationToDraw() * glm::vec4(p.position, 1.0f));
}

// life stays below 1, since particles that reach their lifetime are removed before drawing.
float ParticleSystem::DrawSize(const Particle& p) const {
    const float life = p.age / p.lifetime;
    return p.size * (sizeOverLifetime ? sizeOverLifetime->Evaluate(life) : 1.0f);
}

glm::vec4 ParticleSystem::DrawColor(const Particle& p) const {
    const float life = p.age / p.lifetime;
    return p.color * (colorOverLifetime ? colorOverLifetime->Evaluate(life) : glm::vec4(1.0f));
}

TextureId ParticleSystem::DrawTexture() const {
    return renderer.texture ? renderer.texture : SoftParticleTexture();
}

void ParticleSystem::Draw() {
    if (m_particles.empty() || drawnByCanvas()) return;
    DrawLists& lists = DrawLists::Current();
    const TextureId texture = DrawTexture();
    // Computed once for the whole batch, where DrawPosition would rebuild it for each particle.
    const glm::mat4 toDraw = SimulationToDraw();
    if (main.renderSpace == RenderSpace::World) {
        for (const Particle& p : m_particles)
            lists.billboards.push_back({glm::vec3(toDraw * glm::vec4(p.position, 1.0f)), DrawSize(p),
                                        p.rotation, DrawColor(p), texture, renderer.additive});
        return;
    }
    static const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const Particle& p : m_particles) {
        glm::vec2 corners[4];
        UIParticleRenderer::QuadCorners(glm::vec2(toDraw * glm::vec4(p.position, 1.0f)), DrawSize(p),
                                        p.rotation, corners);
        lists.overlay.AddQuad(corners, uvs, DrawColor(p), texture);
    }
}

void ParticleSystem::OnEnable() {
    Runtime& runtime = Runtime::Current();
    m_simulate = runtime.stage(FrameStage::AfterUpdate).Subscribe([this] {
        // Handled before Simulate so that the first frame already emits. An explicit Play or Stop
        // before then clears the flag and takes precedence.
        if (m_autoPlayPending) {
            m_autoPlayPending = false;
            if (main.playOnAwake) Play(false);
        }
        Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    });
    m_draw = runtime.stage(FrameStage::AfterLateUpdate).Subscribe([this] { Draw(); });
    // Played at the first frame, so settings made right after AddComponent apply.
    m_autoPlayPending = true;
}

// The subscriptions capture `this`, so they are released here. Clearing the particles means a
// later enable starts empty.
void ParticleSystem::OnDisable() {
    m_simulate.Reset();
    m_draw.Reset();
    Stop(false, StopBehavior::StopEmittingAndClear);
}

}  // namespace engine
