#include <cstdint>
#include <cstring>
#include <ios>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlabWithHole.h"

#include <gtest/gtest.h>

namespace {

// FNV-1a over the bytes of every final position and rotation.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const float* data, std::size_t count) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count * sizeof(float); ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

// Ground, a sloped board with its hole, and eight bags thrown one after the
// other; returns the hash of where everything ended after four seconds.
std::uint64_t PlayScene(float firstThrowSideways) {
    engine::Runtime runtime;
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
    engine::GameObject* board = engine::GameObject::Create("board");
    board->transform().SetPosition({0.0f, 0.19f, 4.0f});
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
        bag->transform().SetPosition({-0.3f + 0.08f * static_cast<float>(i), 1.2f, 0.0f});
        bag->AddComponent<engine::BoxCollider>(glm::vec3(0.152f, 0.04f, 0.152f));
        auto* body = bag->AddComponent<engine::Rigidbody>();
        body->SetMass(0.43f);
        body->SetDrag(0.1f);
        body->SetCollisionDetection(engine::CollisionDetection::Continuous);
        bags.push_back(body);
    }
    for (int i = 0; i < 8; ++i) {
        const float side = i == 0 ? firstThrowSideways : 0.3f * static_cast<float>(i % 3) - 0.3f;
        // A force for one step: about 5.5 m/s forward and 3.5 m/s up.
        bags[static_cast<std::size_t>(i)]->AddForce({side * 60.0f * 0.43f, 90.0f, 140.0f});
        runtime.RunFrames(20);
    }
    runtime.RunSeconds(4.0);
    Hash hash;
    for (engine::Rigidbody* body : bags) {
        const glm::vec3 p = body->transform().position();
        const glm::quat q = body->transform().rotation();
        hash.Add(&p.x, 3);
        hash.Add(&q.x, 4);
    }
    return hash.value;
}

// The hash of PlayScene(0.1f) as built by g++ 12 on Debian 12 against Bullet
// 3.24 from libbullet-dev (3.24+dfsg-2); the Debug, Release and sanitizer
// builds all give it. It is tied to that compiler and that Bullet: another
// compiler, other compiler flags or another Bullet may move the bags by a bit
// and change it. Update it deliberately, saying why in the commit. When
// neither changed, a new value means the simulation's results changed: make
// sure that was meant before pinning the new one.
// Last changed when static colliders began to sleep: a resting bag is no
// longer tested against the ground and the board, so its contacts keep the
// points they had when it fell asleep and a bag knocked awake later starts
// from those (with static colliders awake the hash was 0x190195ffcffa0681).
constexpr std::uint64_t kPinnedHash = 0x921427ffeb17af9eull;

TEST(PhysicsDeterminism, SameSceneAndInputsEndTheSameToTheBit) {
    const std::uint64_t first = PlayScene(0.1f);
    EXPECT_EQ(PlayScene(0.1f), first);
    EXPECT_NE(PlayScene(0.11f), first);  // the hash does see the bags
    EXPECT_EQ(first, kPinnedHash) << std::hex << std::showbase << "hash now " << first;
}

}  // namespace
