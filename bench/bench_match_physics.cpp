// The physics of one headless match against the least Bullet can do for it.
//
// Both sides play the same match: the world a level builds for the standard
// backyard (fence, floor, "Ground" trigger, the board with its 36-piece top,
// its frame boxes and zone triggers), eight capsule bags with continuous
// collision thrown one after another from the spawn point with the game's
// throw forces, air drag and gravity, for kMatchSteps fixed steps of 1/60 s
// (the steps of one match of `--autoplay`), the bags left resting at the end.
//  - GameMatchPhysics: the game's own objects (level builders, bag template)
//    in an engine Runtime, stepped frame by frame: components, the physics
//    world's synchronisation, drag, Bullet, poses written back, contact and
//    trigger notices.
//  - BareBulletMatch: a bare btDiscreteDynamicsWorld holding copies of the
//    Bullet objects the game's world made (same shapes, poses, flags, surface,
//    mass, sleep and continuous-collision settings, static objects asleep),
//    stepped with only the drag and the throw forces applied by hand.
//  - WholeHeadlessMatch: one whole match of the game itself, headless, through
//    the real screens: the autoplay driver taps START, throws, waits for the
//    opponent, collects and is back on the menu for the next one (twenty
//    matches on one seeded session, as `--autoplay 20 --seed 1` plays them;
//    money bonus courses among them). Booting is not timed.
// Building and tearing down the worlds is not timed. At the end the ratios of
// the CPU times to the bare floor are printed.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "HeadlessPlay.h"
#include "RatioReporter.h"
#include "app/Autoplay.h"
#include "base/LevelTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "match/BagTemplates.h"
#include "match/BoardBuilder.h"
#include "match/Cornbag.h"
#include "match/Environments.h"

namespace {

// Fixed steps of one match (menu to result) in `cornhole --headless --autoplay`.
constexpr int kMatchSteps = 2311;
constexpr int kBags = 8;
// The first throw, and the steps from one throw to the next (a bag lands and
// sleeps before the next one flies; the last rests for the end of the match).
constexpr int kFirstThrowStep = 100;
constexpr int kStepsPerTurn = 270;

// Forward swipe lengths in reference pixels (direction × 2688), player and
// opponent by turns, from the board and hole ranges the bag template's factors
// are tuned for, and a little sideways.
constexpr std::array<float, kBags> kForwardPixels{500.0f, 505.0f, 470.0f, 530.0f,
                                                  540.0f, 460.0f, 520.0f, 500.0f};
constexpr std::array<float, kBags> kSidewaysPixels{0.0f, 20.0f, -30.0f, 0.0f, 10.0f, -15.0f, 40.0f, -5.0f};
constexpr float kSwipeSeconds = 0.3f;

int ThrowStep(int bag) {
    return kFirstThrowStep + bag * kStepsPerTurn;
}

// The game's force for bag i's throw (classic control, the player on even turns).
glm::vec3 ThrowForceOf(int bag) {
    const auto i = static_cast<std::size_t>(bag);
    const glm::vec2 swipe{kSidewaysPixels[i] / Vantor::Cornbag::kReferenceWidth,
                          kForwardPixels[i] / Vantor::Cornbag::kReferenceHeight};
    const Vantor::CornbagForceFactors factors = bag % 2 == 0 ? Vantor::BagTemplates::PlayerForceFactors()
                                                             : Vantor::BagTemplates::OpponentForceFactors();
    return Vantor::Cornbag::ThrowForce(swipe, kSwipeSeconds, 0, factors);
}

// The level's world as the game builds it, with the bags waiting (inactive)
// under the spawn node.
struct GameMatch {
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    std::vector<engine::GameObject*> bags;
};

std::unique_ptr<GameMatch> BuildGameMatch() {
    auto match = std::make_unique<GameMatch>();
    const Vantor::LevelTemplate level = Vantor::DefaultTemplate(Vantor::EnvironmentKind::Backyard);
    engine::GameObject* root = engine::GameObject::Create("Level");
    const Vantor::LevelSceneNodes nodes = Vantor::BuildLevelScene(level, *root);
    Vantor::InstantiateBoard(*nodes.boardMeshParent.Get(), nullptr, Vantor::BoardZoneLayout::Standard, 0);
    for (int i = 0; i < kBags; ++i)
        match->bags.push_back(Vantor::BagTemplates::detail::CreateBagObject("Bag" + std::to_string(i),
                                                                            nodes.spawnCornbag.Get()));
    match->runtime->RunFrames(1);  // the world takes in the level
    return match;
}

void ThrowGameBag(engine::GameObject& bag, const glm::vec3& force) {
    bag.SetActive(true);
    auto* body = bag.GetComponent<engine::Rigidbody>();
    body->SetKinematic(false);
    body->AddForce(force, engine::ForceMode::Force);
}

void GameMatchPhysics(benchmark::State& state) {
    std::array<glm::vec3, kBags> forces;
    for (int i = 0; i < kBags; ++i) forces[static_cast<std::size_t>(i)] = ThrowForceOf(i);
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameMatch> match = BuildGameMatch();
        state.ResumeTiming();
        int next = 0;
        for (int step = 0; step < kMatchSteps; ++step) {
            if (next < kBags && step == ThrowStep(next)) {
                ThrowGameBag(*match->bags[static_cast<std::size_t>(next)],
                             forces[static_cast<std::size_t>(next)]);
                ++next;
            }
            match->runtime->RunFrames(1);
        }
        state.PauseTiming();
        asleep = 0;
        for (engine::GameObject* bag : match->bags)
            if (bag->GetComponent<engine::Rigidbody>()->IsSleeping()) ++asleep;
        match.reset();
        state.ResumeTiming();
    }
    state.counters["bags asleep at the end"] = asleep;
}
BENCHMARK(GameMatchPhysics)->Unit(benchmark::kMillisecond);

// ---- the bare floor -------------------------------------------------------------

// A bare Bullet world with copies of the game world's static objects and
// triggers, and the settings of its bags.
struct BareMatch {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> bags;
    std::vector<int> bagGroup, bagMask;

    ~BareMatch() {
        for (auto& bag : bags)
            if (bag->isInWorld()) world.removeRigidBody(bag.get());
        for (auto& object : fixed) world.removeCollisionObject(object.get());
    }
};

// The game's world, kept while the bare copy runs: the copies share its shapes.
struct FloorMatch {
    std::unique_ptr<GameMatch> source;
    std::unique_ptr<BareMatch> bare;
    float drag = 0.0f, angularDrag = 0.0f;
};

std::unique_ptr<FloorMatch> BuildFloorMatch() {
    auto floor = std::make_unique<FloorMatch>();
    floor->source = BuildGameMatch();
    // One bag is put in play to read its Bullet body's settings.
    engine::GameObject& sample = *floor->source->bags.front();
    sample.SetActive(true);
    sample.GetComponent<engine::Rigidbody>()->SetKinematic(false);
    engine::PhysicsWorld& gameWorld = engine::PhysicsWorld::Current();
    (void)gameWorld.OverlapSphere(glm::vec3(0.0f, -1000.0f, 0.0f), 0.01f);  // takes in the change
    const Vantor::BagTemplates::BagBody bagSettings = Vantor::BagTemplates::DefaultBody();
    floor->drag = bagSettings.drag;
    floor->angularDrag = bagSettings.angularDrag;

    floor->bare = std::make_unique<BareMatch>();
    BareMatch& bare = *floor->bare;
    bare.world.setGravity(btVector3(gameWorld.gravity().x, gameWorld.gravity().y, gameWorld.gravity().z));
    bare.world.setForceUpdateAllAabbs(false);
    gDeactivationTime = gameWorld.sleepDelay();
    const btCollisionObjectArray& objects = gameWorld.bullet().getCollisionObjectArray();
    const btRigidBody* sampleBody = nullptr;
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& from = *objects[i];
        if (const btRigidBody* body = btRigidBody::upcast(&from)) {  // the sample bag: copied below
            sampleBody = body;
            continue;
        }
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(from.getCollisionShape()));
        copy->setWorldTransform(from.getWorldTransform());
        copy->setCollisionFlags(from.getCollisionFlags());
        copy->setFriction(from.getFriction());
        copy->setRestitution(from.getRestitution());
        copy->setRollingFriction(from.getRollingFriction());
        copy->setSpinningFriction(from.getSpinningFriction());
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        bare.world.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup,
                                      proxy->m_collisionFilterMask);
        // Standing geometry sleeps: a resting bag is not tested against it.
        copy->forceActivationState(from.isStaticObject() ? ISLAND_SLEEPING : from.getActivationState());
        bare.fixed.push_back(std::move(copy));
    }
    const btRigidBody& bagBody = *sampleBody;
    const btScalar mass = bagBody.getInvMass() > 0 ? 1 / bagBody.getInvMass() : 0;
    for (int i = 0; i < kBags; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(bagBody.getCollisionShape()),
            bagBody.getLocalInertia());
        info.m_startWorldTransform = bagBody.getWorldTransform();
        info.m_friction = bagBody.getFriction();
        info.m_restitution = bagBody.getRestitution();
        info.m_rollingFriction = bagBody.getRollingFriction();
        info.m_spinningFriction = bagBody.getSpinningFriction();
        info.m_linearSleepingThreshold = bagBody.getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = bagBody.getAngularSleepingThreshold();
        auto body = std::make_unique<btRigidBody>(info);
        body->setCcdMotionThreshold(bagBody.getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(bagBody.getCcdSweptSphereRadius());
        bare.bagGroup.push_back(bagBody.getBroadphaseHandle()->m_collisionFilterGroup);
        bare.bagMask.push_back(bagBody.getBroadphaseHandle()->m_collisionFilterMask);
        bare.bags.push_back(std::move(body));
    }
    return floor;
}

// Drag as the game applies it, to the bodies that are awake.
void ApplyDrag(BareMatch& bare, int inPlay, btScalar dt, float drag, float angularDrag) {
    for (int i = 0; i < inPlay; ++i) {
        btRigidBody& body = *bare.bags[static_cast<std::size_t>(i)];
        if (!body.isActive()) continue;
        body.setLinearVelocity(body.getLinearVelocity() * (1 / (1 + drag * dt)));
        body.setAngularVelocity(body.getAngularVelocity() * (1 / (1 + angularDrag * dt)));
    }
}

void BareBulletMatch(benchmark::State& state) {
    std::array<btVector3, kBags> forces;
    for (int i = 0; i < kBags; ++i) {
        const glm::vec3 f = ThrowForceOf(i);
        forces[static_cast<std::size_t>(i)] = btVector3(f.x, f.y, f.z);
    }
    const auto dt = static_cast<btScalar>(engine::TimeState{}.fixedDeltaTime);
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<FloorMatch> floor = BuildFloorMatch();
        BareMatch& bare = *floor->bare;
        state.ResumeTiming();
        int next = 0;
        for (int step = 0; step < kMatchSteps; ++step) {
            if (next < kBags && step == ThrowStep(next)) {
                const auto i = static_cast<std::size_t>(next);
                bare.world.addRigidBody(bare.bags[i].get(), bare.bagGroup[i], bare.bagMask[i]);
                bare.bags[i]->applyCentralForce(forces[i]);
                ++next;
            }
            ApplyDrag(bare, next, dt, floor->drag, floor->angularDrag);
            bare.world.stepSimulation(dt, 0);
        }
        state.PauseTiming();
        asleep = 0;
        for (const auto& bag : bare.bags)
            if (!bag->isActive()) ++asleep;
        floor.reset();
        state.ResumeTiming();
    }
    state.counters["bags asleep at the end"] = asleep;
}
BENCHMARK(BareBulletMatch)->Unit(benchmark::kMillisecond);

// ---- the whole game ----------------------------------------------------------------

void WholeHeadlessMatch(benchmark::State& state) {
    Vantor::App::HeadlessGameSession session(1, Vantor::App::ContentFolder(Vantor::App::RunOptions{}));
    if (!benchsupport::BootOrSkip(session, state)) return;
    engine::GameObject* object = engine::GameObject::Create("Autoplay");
    object->SetActive(false);
    auto* driver = object->AddComponent<Vantor::App::AutoplayDriver>();
    driver->options.matches = 1 << 20;
    object->SetActive(true);
    std::int32_t played = driver->summary().matches;
    for (auto _ : state) {
        while (driver->summary().matches == played && !driver->done()) session.Frames(1);
        if (driver->failed()) {
            state.SkipWithError(driver->error().c_str());
            break;
        }
        played = driver->summary().matches;
    }
}
BENCHMARK(WholeHeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, "BareBulletMatch",
                                       {"GameMatchPhysics", "WholeHeadlessMatch"});
}
