#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/TestComponents.h"

using engine::GameObject;
using engine::Ref;
using engine::Runtime;
using enginetest::Journal;
using enginetest::Recorder;

TEST(Lifecycle, HooksRunInEngineOrder) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>(journal, "a");
    rec->logUpdates = true;
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));  // at once, before any frame
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    runtime.Destroy(go);
    EXPECT_TRUE(go->isDestroying());
    journal.clear();
    runtime.Frame(1.0 / 60.0);  // still updated during the frame it was destroyed in
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    parent->SetActive(false);
    child->AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.empty());
    runtime.Frame(0.016);
    EXPECT_TRUE(journal.empty());  // no Start for an inactive component
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    runtime.Frame(0.016);
    EXPECT_EQ(journal.back(), "c.Start");
}

TEST(Lifecycle, ActivationFollowsTheHierarchy) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    leaf->AddComponent<Recorder>(journal, "leaf");
    auto* off = GameObject::Create("off", mid);
    off->SetActive(false);
    off->AddComponent<Recorder>(journal, "off");
    journal.clear();

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    root->SetActive(true);
    // The child that is inactive itself stays silent.
    EXPECT_EQ(journal, (Journal{"leaf.OnDisable", "leaf.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentIsNotUpdatedAndGetsEnableCallsOnce) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>(journal, "a");
    runtime.Frame(0.016);
    rec->SetEnabled(false);
    rec->SetEnabled(false);
    runtime.Frame(0.016);
    EXPECT_EQ(rec->updates, 1);
    rec->SetEnabled(true);
    runtime.Frame(0.016);
    EXPECT_EQ(rec->updates, 2);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));
}

TEST(Lifecycle, RefsReadEmptyOnlyAfterTheFrameEnds) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> compRef = child->AddComponent<Recorder>(journal, "c");
    runtime.Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(compRef);
    runtime.Frame(0.016);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(compRef);  // children and their components go with the parent
    // A new object reusing the slot is not mistaken for the old one.
    auto* reused = GameObject::Create("new");
    EXPECT_FALSE(parentRef);
    EXPECT_NE(Ref<GameObject>(reused).id(), parentRef.id());
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>(journal, "a");
    runtime.Destroy(rec);
    runtime.Frame(0.016);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(runtime.FindRoot("a"), go);
}

TEST(Lifecycle, OnDestroyMayDestroyOthers) {
    struct Chain : engine::Component {
        engine::Ref<GameObject> next;
        void OnDestroy() override {
            if (next) engine::Runtime::Current().Destroy(next.Get());
        }
    };
    Runtime runtime;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    Ref<GameObject> bRef = b;
    runtime.Destroy(a);
    runtime.Frame(0.016);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(runtime.objectCount(), 0u);
}

TEST(Lifecycle, PauseAndQuitReachActiveComponents) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    auto* hidden = GameObject::Create("b");
    hidden->AddComponent<Recorder>(journal, "b");
    hidden->SetActive(false);
    journal.clear();
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(true);  // no repeat for the same state
    runtime.SetApplicationPaused(false);
    runtime.Shutdown();
    EXPECT_EQ(journal, (Journal{"a.Pause:true", "a.Pause:false", "a.Quit", "a.OnDisable", "a.OnDestroy",
                                "b.OnDestroy"}));
}

TEST(Time, FixedStepsMatchSimulatedTimeExactly) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* rec = GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    engine::Time::SetTargetFrameRate(60);
    engine::Time::SetFixedDeltaTime(1.0 / 60.0);
    runtime.RunSeconds(5.0);
    EXPECT_EQ(engine::Time::frameCount(), 300u);
    EXPECT_EQ(rec->fixedSteps, 300);  // no step lost to rounding
    EXPECT_NEAR(engine::Time::timeAsDouble(), 5.0, 1e-9);
}

TEST(Time, TimeScaleSlowsGameTimeButNotRealTime) {
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    auto* rec = GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    engine::Time::SetFixedDeltaTime(0.02);
    engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) runtime.Frame(0.02);
    EXPECT_NEAR(engine::Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), 2.0, 1e-9);
    EXPECT_EQ(rec->fixedSteps, 50);
    engine::Time::SetTimeScale(-3.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST(Time, LongFramesAreClamped) {
    Runtime runtime;
    runtime.Frame(10.0);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 1.0f / 3.0f, 1e-6);
}

TEST(Lifecycle, EngineStagesRunBetweenTheComponentHooks) {
    Journal journal;
    Runtime runtime;
    runtime.timeState().fixedDeltaTime = 1.0f / 60.0f;
    auto* rec = GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    rec->logUpdates = true;
    std::vector<engine::Subscription> tokens;
    const std::pair<engine::FrameStage, const char*> stages[] = {
        {engine::FrameStage::Input, "Input"},
        {engine::FrameStage::AfterFixedStep, "AfterFixedStep"},
        {engine::FrameStage::AfterUpdate, "AfterUpdate"},
        {engine::FrameStage::AfterLateUpdate, "AfterLateUpdate"},
        {engine::FrameStage::Draw, "Draw"}};
    for (const auto& entry : stages) {
        const char* name = entry.second;
        tokens.push_back(runtime.stage(entry.first).Subscribe([&journal, name] { journal.push_back(name); }));
    }
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "Input", "a.Start", "AfterFixedStep", "a.Update",
                                "AfterUpdate", "a.LateUpdate", "AfterLateUpdate", "Draw"}));
    tokens.clear();
    journal.clear();
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

namespace {

// Activates another object from its Start, and notes its fixed steps.
class Activator : public engine::Component {
  public:
    Activator(Journal& journal, std::string label, GameObject* target)
        : m_journal(journal), m_label(std::move(label)), m_target(target) {}
    void Start() override {
        m_journal.push_back(m_label + ".Start");
        if (m_target) m_target->SetActive(true);
    }
    void FixedUpdate() override { m_journal.push_back(m_label + ".FixedUpdate"); }

  private:
    Journal& m_journal;
    std::string m_label;
    GameObject* m_target;
};

// A component with no per-frame hook of its own, and one that inherits its
// Update from a base between it and Component.
class Quiet : public engine::Component {};
class CountingBase : public engine::Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};
class Inherits : public CountingBase {};

}  // namespace

// Components enabled during a start pass: one created after the starting
// component starts in the same pass; one created before it waits for the
// next pass (after the frame's fixed step), as a walk in creation order gives.
TEST(Lifecycle, ComponentsEnabledDuringStartsFollowCreationOrder) {
    Journal journal;
    Runtime runtime;
    runtime.timeState().fixedDeltaTime = 1.0f / 60.0f;
    auto* early = GameObject::Create("early");
    auto* first = GameObject::Create("first");
    auto* later = GameObject::Create("later");
    auto* last = GameObject::Create("last");
    early->SetActive(false);
    later->SetActive(false);
    early->AddComponent<Activator>(journal, "early", nullptr);
    first->AddComponent<Activator>(journal, "first", later);
    later->AddComponent<Activator>(journal, "later", nullptr);
    last->AddComponent<Activator>(journal, "last", early);
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"first.Start", "later.Start", "last.Start", "first.FixedUpdate",
                                "later.FixedUpdate", "last.FixedUpdate", "early.Start"}));
}

TEST(Lifecycle, PassesFollowWhatAClassOverrides) {
    using engine::Component;
    EXPECT_EQ(Component::PassesOf<Quiet>(), 0);
    EXPECT_EQ(Component::PassesOf<Inherits>(), Component::kUpdatePass);
    EXPECT_EQ(Component::PassesOf<Recorder>(),
              Component::kFixedUpdatePass | Component::kUpdatePass | Component::kLateUpdatePass);
    Runtime runtime;
    auto* go = GameObject::Create("a");
    go->AddComponent<Quiet>();
    auto* inherits = go->AddComponent<Inherits>();
    runtime.Frame(1.0 / 60.0);
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(inherits->updates, 2) << "an Update inherited from a base still runs";
}

// Destroying many objects at once, some of them while others are destroyed,
// leaves the survivors updated in their order and findable.
TEST(Lifecycle, DestroyingManyKeepsTheSurvivorsInOrder) {
    Journal journal;
    Runtime runtime;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(journal, std::to_string(i))->logUpdates = true;
    }
    runtime.Frame(1.0 / 60.0);
    for (int i = 0; i < 20; i += 2) runtime.Destroy(objects[static_cast<std::size_t>(i)]);
    runtime.Frame(1.0 / 60.0);
    journal.clear();
    runtime.Frame(1.0 / 60.0);
    Journal expected;
    for (int i = 1; i < 20; i += 2) expected.push_back(std::to_string(i) + ".Update");
    for (int i = 1; i < 20; i += 2) expected.push_back(std::to_string(i) + ".LateUpdate");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(runtime.objectCount(), 10u);
    EXPECT_EQ(runtime.FindRoot("o3"), objects[3]);
    EXPECT_EQ(runtime.FindRoot("o4"), nullptr);
}
