// Cost of one physics step of a match: the ground, a sloped board with its
// hole, and eight bags in flight (relaunched before they land).
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlabWithHole.h"

namespace {

// Only the loop below is timed, so building the scene costs nothing in the result. The relaunch
// sits inside the loop and is counted, spread over the 40 steps between launches.
void BM_PhysicsStepEightBagsInFlight(benchmark::State& state) {
    engine::Runtime runtime;
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
    engine::GameObject* board = engine::GameObject::Create("board");
    board->transform().SetPosition({0.0f, 0.19f, 8.2f});
    // A negative turn about x lifts the +z side, so the slope faces the bags, which start at z = 0
    // and fly towards +z.
    board->transform().SetRotation(glm::angleAxis(glm::radians(-10.6f), glm::vec3(1, 0, 0)));
    engine::SlabWithHole top;
    top.width = 0.61f;
    top.length = 1.22f;
    top.holeRadius = 0.076f;
    top.holeCenter = {0.0f, 0.381f};
    engine::AddSlabWithHoleCollider(*board, top);
    std::vector<engine::Rigidbody*> bags;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* bag = engine::GameObject::Create("bag");
        bag->AddComponent<engine::BoxCollider>(glm::vec3(0.152f, 0.04f, 0.152f));
        auto* body = bag->AddComponent<engine::Rigidbody>();
        body->SetMass(0.43f);
        body->SetCollisionDetection(engine::CollisionDetection::Continuous);
        bags.push_back(body);
    }
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    const double dt = 1.0 / 60.0;
    int tick = 0;
    for (auto _ : state) {
        // Tick 0 also passes, so the first step already has moving bags. 40 steps of 1/60 s are
        // about 0.67 s, in which 9 units per second covers some 6 units, short of the board
        // centred at z = 8.2.
        if (tick % 40 == 0)  // 40 steps keeps every bag in the air
            for (std::size_t i = 0; i < bags.size(); ++i) {
                const float x = -0.4f + 0.1f * static_cast<float>(i);
                // The pose and both velocities are set together, so each flight of a bag begins
                // from the same state.
                bags[i]->Teleport({x, 1.5f + 0.05f * static_cast<float>(i), 0.0f}, glm::quat(1, 0, 0, 0));
                bags[i]->SetVelocity({0.0f, 5.0f, 9.0f});
                bags[i]->SetAngularVelocity({2.0f, 0.5f, 0.0f});
            }
        world.Step(dt);
        ++tick;
    }
}
BENCHMARK(BM_PhysicsStepEightBagsInFlight);

}  // namespace
