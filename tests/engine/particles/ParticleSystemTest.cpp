/*
 * Runs particle systems in a live runtime and checks how many particles they hold, where those are
 * and what they draw. The fixture supplies the runtime and one object; a typical test configures a
 * quiet system, starts it, steps fixed frames and compares the result with numbers worked out by
 * hand. Settings must be in place before the frame that is to use them. Drawn output goes to the
 * lists behind DrawLists::Current(), so the tests that read them clear them before the frame of
 * interest and again at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/render/DrawLists.h"

using engine::GameObject;
using engine::ParticleSystem;

namespace {

// An eighth of a second is exact in binary floating point, so eight frames add up to exactly one
// second and a burst or an expiry can be expected on an exact frame.
constexpr double kFrame = 0.125;

struct ParticleTest : ::testing::Test {
    engine::Runtime runtime;
    // Members are initialised in declaration order, so the runtime must stay above this line to
    // exist before the object is created.
    GameObject* object = GameObject::Create("fx");

    // A system that emits only what the test asks for.
    ParticleSystem* Make(bool play = false) {
        auto* ps = object->AddComponent<ParticleSystem>();
        // Turned off before any frame runs, so the system stays idle until a test calls Play,
        // after its own settings are made.
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 1.0f;
        ps->emission.rateOverTime = 0.0f;
        ps->autoRandomSeed = false;
        ps->randomSeed = 7;
        if (play) ps->Play();
        return ps;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }
};

// The long lifetime keeps every particle alive, so the count is a running total. A burst due
// exactly at the end of a frame belongs to that frame: frame 4 ends at 0.5 s and already shows 5 +
// 2 = 7. Frame 8 ends the one-second cycle and fires the next cycle's burst at 0, giving 9 + 5 =
// 14.
TEST_F(ParticleTest, BurstEmitsItsCountAtItsTimeOfEachCycle) {
    ParticleSystem* ps = Make();
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 10.0f;
    ps->emission.bursts = {{0.0f, 5}, {0.5f, 2, 2, 0.25f}};  // 5 at 0; 2 at 0.5 and 2 at 0.75
    ps->Play();
    struct Expect {
        int frame, count;
    };
    int frame = 0;
    for (const Expect& e :
         {Expect{1, 5}, Expect{3, 5}, Expect{4, 7}, Expect{6, 9}, Expect{8, 14}, Expect{12, 16}}) {
        Step(e.frame - frame);
        frame = e.frame;
        EXPECT_EQ(ps->particleCount(), e.count) << "frame " << frame;
    }
}

// At 12 per second, two frames of 0.25 s give 3 particles each, and a frame of a third of a second
// adds 4 more, making 10. The zero-length Simulate calls on one system must leave it level with
// the other.
TEST_F(ParticleTest, RateOverTimeEmitsTheSameNumberAtAnyFrameRate) {
    ParticleSystem* a = Make();
    a->emission.rateOverTime = 12.0f;
    a->main.startLifetime = 10.0f;
    a->Play();
    GameObject* other = GameObject::Create("other");
    auto* b = other->AddComponent<ParticleSystem>();
    b->main = a->main;
    b->emission = a->emission;
    b->Play();
    runtime.Frame(0.25);
    runtime.Frame(0.25);
    for (int i = 0; i < 2; ++i) a->Simulate(0.0f);  // no time, no particles
    EXPECT_EQ(a->particleCount(), 6);
    EXPECT_EQ(b->particleCount(), 6);
    runtime.Frame(1.0 / 3.0);
    EXPECT_EQ(a->particleCount(), 10);
}

TEST_F(ParticleTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    // A range with equal ends gives all four particles the same lifetime, so they expire together
    // on frame 4, at 0.5 s.
    ps->main.startLifetime = {0.5f, 0.5f};
    ps->main.looping = false;
    ps->main.duration = 0.25f;
    ps->emission.bursts = {{0.0f, 4}};
    ps->Play();
    Step(3);
    EXPECT_EQ(ps->particleCount(), 4);
    // Emission ended with the 0.25 s duration, since the system does not loop, but it counts as
    // playing while particles remain. An explicit Stop differs: the next test expects isPlaying to
    // be false at once.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until its particles are gone
    Step();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StopLetsParticlesDieAndStopWithClearRemovesThem) {
    ParticleSystem* ps = Make();
    ps->emission.rateOverTime = 16.0f;
    ps->Play();
    Step(4);
    const int out = ps->particleCount();
    ASSERT_EQ(out, 8);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // Emission ran for 0.5 s at 16 per second. Five more frames reach 1.125 s, so with a lifetime
    // of 1 s only particles born in the first 0.125 s are gone. Three more reach 1.5 s, when even
    // the last ones have expired.
    Step(5);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), out);  // none added, the oldest gone
    Step(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Step(2);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Make();
    GameObject* child = GameObject::Create("sparks", object);
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->main.playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(sparks->isPlaying());
    parent->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    // Passing false keeps the call to this system alone; without it the child would start too, as
    // it did above.
    parent->Play(false);
    EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make();
    ps->main.maxParticles = 20;
    ps->emission.bursts = {{0.0f, 50}};
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, GravityAndSpeedMoveParticlesFromTheShape) {
    ParticleSystem* ps = Make();
    ps->shape.type = ParticleSystem::ShapeType::Point;
    ps->main.startSpeed = 2.0f;  // straight up
    ps->main.gravity = {0.0f, -4.0f, 0.0f};
    ps->emission.bursts = {{0.0f, 1}};
    // Set before the first step, because a world-space particle takes its place from where the
    // object is when it is born.
    object->transform().SetPosition({1, 0, 0});
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->Play();
    Step();
    object->transform().SetPosition({5, 0, 0});  // world particles stay behind
    Step(3);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    // Euler steps of 1/8 s: velocity 2 − 4t, position the sum of the per-step moves.
    EXPECT_FLOAT_EQ(p.velocity.y, 0.0f);
    // Velocity changes before the move, so the first step already uses 1.5 and the sum is 0.375.
    // Moving first would give 0.125 × (2 + 1.5 + 1 + 0.5) = 0.625.
    EXPECT_FLOAT_EQ(p.position.y, 0.125f * (1.5f + 1.0f + 0.5f + 0.0f));
    EXPECT_FLOAT_EQ(ps->DrawPosition(p).x, 1.0f);
}

TEST_F(ParticleTest, ShapesPlaceParticlesWhereTheyBelong) {
    struct Case {
        ParticleSystem::ShapeType type;
        float thickness;
    };
    for (const Case& c :
         {Case{ParticleSystem::ShapeType::Sphere, 0.0f}, Case{ParticleSystem::ShapeType::Sphere, 1.0f},
          Case{ParticleSystem::ShapeType::Hemisphere, 0.0f}, Case{ParticleSystem::ShapeType::Circle, 0.0f},
          Case{ParticleSystem::ShapeType::Cone, 1.0f}}) {
        GameObject* o = GameObject::Create("shape");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 1.0f;
        ps->shape.type = c.type;
        ps->shape.radius = 2.0f;
        ps->shape.radiusThickness = c.thickness;
        // Emits at once, without Play or a frame, so positions and velocities are still those the
        // shape gave at birth.
        ps->Emit(200);
        for (const auto& p : ps->particles()) {
            const float r = glm::length(p.position);
            const glm::vec3 dir = glm::normalize(p.velocity);
            switch (c.type) {
                case ParticleSystem::ShapeType::Sphere:
                    // Thickness 0 puts particles on the surface only; thickness 1 lets them fill
                    // the volume, so just the upper bound holds for both.
                    if (c.thickness == 0.0f) {
                        EXPECT_NEAR(r, 2.0f, 1e-4f);
                    }
                    EXPECT_LE(r, 2.0f + 1e-4f);
                    EXPECT_NEAR(glm::dot(dir, p.position / r), 1.0f, 1e-4f);  // outwards
                    break;
                case ParticleSystem::ShapeType::Hemisphere:
                    EXPECT_GE(p.position.y, 0.0f);
                    break;
                case ParticleSystem::ShapeType::Circle:
                    EXPECT_NEAR(r, 2.0f, 1e-4f);
                    EXPECT_EQ(p.position.z, 0.0f);
                    break;
                case ParticleSystem::ShapeType::Cone:
                    EXPECT_EQ(p.position.y, 0.0f);
                    EXPECT_LE(r, 2.0f + 1e-4f);
                    // The y part of a unit direction is the cosine of its angle from straight up,
                    // so a larger value means a narrower angle. The shape's angle is in radians.
                    EXPECT_GE(dir.y, std::cos(ps->shape.angle) - 1e-4f);  // inside the opening
                    break;
                default:
                    break;
            }
        }
    }
}

TEST_F(ParticleTest, SameSeedSameParticlesAndReplayRepeatsThem) {
    auto snapshot = [](const ParticleSystem& ps) {
        std::vector<float> v;
        // Speed is not stored, but it shows in the positions once frames have run. The floats are
        // later compared exactly, so equal runs must match bit for bit in value.
        for (const auto& p : ps.particles())
            v.insert(v.end(), {p.position.x, p.position.y, p.position.z, p.size});
        return v;
    };
    auto configure = [](ParticleSystem& ps, std::uint32_t seed) {
        ps.main.playOnAwake = false;
        ps.main.startSize = {0.5f, 2.0f};
        ps.main.startSpeed = {1.0f, 3.0f};
        ps.shape.type = ParticleSystem::ShapeType::Sphere;
        ps.emission.rateOverTime = 40.0f;
        ps.autoRandomSeed = false;
        ps.randomSeed = seed;
        ps.Play();
    };
    auto* a = GameObject::Create("a")->AddComponent<ParticleSystem>();
    auto* b = GameObject::Create("b")->AddComponent<ParticleSystem>();
    auto* c = GameObject::Create("c")->AddComponent<ParticleSystem>();
    configure(*a, 42);
    configure(*b, 42);
    configure(*c, 43);
    Step(4);
    ASSERT_EQ(a->particleCount(), 20);
    EXPECT_EQ(snapshot(*a), snapshot(*b));
    EXPECT_NE(snapshot(*a), snapshot(*c));

    const auto first = snapshot(*a);
    // The replay must start from the same seed with no particles left over, and take the same four
    // frames, to reproduce the first 20.
    a->Restart();
    Step(4);
    EXPECT_EQ(snapshot(*a), first);
}

TEST_F(ParticleTest, AutoSeedsDifferBetweenPlays) {
    ParticleSystem* ps = Make();
    ps->autoRandomSeed = true;
    ps->shape.type = ParticleSystem::ShapeType::Sphere;
    ps->emission.bursts = {{0.0f, 3}};
    ps->Play();
    Step();
    // Copied by value, since Restart replaces the particles it came from.
    const glm::vec3 first = ps->particles().at(0).position;
    ps->Restart();
    Step();
    EXPECT_NE(ps->particles().at(0).position, first);
}

TEST_F(ParticleTest, WorldSystemsDrawBillboardsWithColourAndSizeOverLifetime) {
    ParticleSystem* ps = Make();
    ps->shape.type = ParticleSystem::ShapeType::Point;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 0.5f;
    ps->main.startColor = {1, 1, 1, 1};
    ps->colorOverLifetime = engine::Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 0});
    ps->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    ps->renderer.additive = true;
    ps->emission.bursts = {{0.0f, 1}};
    object->transform().SetPosition({0, 2, 3});
    ps->Play();
    Step(3);
    // Drops what the first three frames drew, so that exactly one billboard is expected from the
    // fourth.
    engine::DrawLists::Current().Clear();
    Step();  // the particle is half way through its life
    const auto& billboards = engine::DrawLists::Current().billboards;
    ASSERT_EQ(billboards.size(), 1u);
    EXPECT_EQ(billboards[0].center, glm::vec3(0, 2, 3));
    // Half way along, the curve from 1 to 3 gives 2, which multiplies the start size: 0.5 × 2 = 1.
    EXPECT_FLOAT_EQ(billboards[0].size, 1.0f);
    EXPECT_EQ(billboards[0].color, glm::vec4(0.5f, 0, 0.5f, 0.5f));
    EXPECT_TRUE(billboards[0].additive);
    EXPECT_EQ(billboards[0].texture, engine::SoftParticleTexture());
    // The comparison above would also pass if both textures were 0.
    EXPECT_NE(billboards[0].texture, 0u);
    engine::DrawLists::Current().Clear();
}

TEST_F(ParticleTest, OverlaySystemsDrawQuadsInWindowPixels) {
    ParticleSystem* ps = Make();
    ps->main.renderSpace = ParticleSystem::RenderSpace::Overlay;
    ps->shape.type = ParticleSystem::ShapeType::Point;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 10.0f;
    ps->emission.bursts = {{0.0f, 1}};
    object->transform().SetPosition({100, 200, 0});
    ps->Play();
    engine::DrawLists::Current().Clear();
    Step();
    const auto& overlay = engine::DrawLists::Current().overlay;
    ASSERT_EQ(overlay.vertices().size(), 4u);
    // The size is the full width in pixels, so the corners lie 5 from the centre at (100, 200).
    // Vertices 0 and 2 are opposite corners.
    EXPECT_EQ(overlay.vertices()[0].position, glm::vec2(95, 195));
    EXPECT_EQ(overlay.vertices()[2].position, glm::vec2(105, 205));
    EXPECT_TRUE(engine::DrawLists::Current().billboards.empty());
    engine::DrawLists::Current().Clear();
}

TEST_F(ParticleTest, DisablingTheObjectClearsAndReenablingPlaysOnAwake) {
    // Make is not used here because it turns off playOnAwake, which this test relies on.
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 3}};
    Step();
    EXPECT_EQ(ps->particleCount(), 3);
    object->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    Step(2);
    object->SetActive(true);
    // Three particles again means the run began afresh, with its burst at time 0 firing once more.
    Step();
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTheGameIsPaused) {
    ParticleSystem* ps = Make();
    ps->main.useUnscaledTime = true;
    ps->emission.rateOverTime = 8.0f;
    ps->Play();
    engine::Time::SetTimeScale(0.0f);
    Step(4);
    // Half a second of real frame time at 8 per second; scaled time would have stood still and
    // emitted nothing.
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST(ParticleTexture, SoftDiscIsOpaqueInTheMiddleAndClearAtTheCorners) {
    const engine::Image image = engine::MakeSoftParticleImage(32);
    ASSERT_EQ(image.rgba.size(), 32u * 32u * 4u);
    auto alpha = [&](int x, int y) { return image.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
    // With an even width the true centre falls between pixels 15 and 16, so the nearest pixel may
    // be slightly less than fully opaque.
    EXPECT_GE(alpha(16, 16), 250);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_GT(alpha(16, 8), alpha(16, 2));  // falls off towards the rim
    EXPECT_EQ(image.rgba[0], 255);          // white, so a tint shows as is
}

}  // namespace
