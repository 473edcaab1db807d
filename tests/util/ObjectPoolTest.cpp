/*
 * Checks the life of pooled copies: built up front, handed out, taken back, recycled or added when
 * none is idle, and dropped when destroyed elsewhere. The fixture supplies templates, functions
 * that build one object under a given parent and count each build, so reuse can be told from
 * rebuilding. Tests compare the pool's idle and used lists in order, because an index passed to
 * Get refers to the idle list as it is at that moment. A logging component covers the
 * notifications and the request to go back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "util/ObjectPool.h"

using Vantor::Utils::IPooledObject;
using Vantor::Utils::ObjectPool;

namespace {

// A pooled object that keeps a log of what the pool told it.
class PooledBill : public engine::Component, public IPooledObject {
  public:
    // The object switches itself on here and off in OnDismiss, beside logging the two numbers it
    // was given.
    void OnAdmit(float objectIndex, float objectsCount) override {
        admits.push_back({objectIndex, objectsCount});
        gameObject().SetActive(true);
    }
    void OnDismiss() override {
        ++dismissals;
        gameObject().SetActive(false);
    }
    engine::GameObject& pooledObject() override { return gameObject(); }
    // Plays the object asking to be taken back; it has an effect only while the pool is subscribed
    // to the event.
    void Done() { AskToDismiss.Invoke(this); }

    std::vector<std::pair<float, float>> admits;
    int dismissals = 0;
};

class ObjectPoolTest : public ::testing::Test {
  protected:
    // The returned function captures the fixture through this to count builds, so it must not be
    // used after the fixture is gone.
    ObjectPool::Template Named(std::string name) {
        return [this, name](engine::GameObject* parent) {
            ++built;
            return engine::GameObject::Create(name, parent);
        };
    }
    ObjectPool::Template Bill() {
        return [this](engine::GameObject* parent) {
            ++built;
            engine::GameObject* o = engine::GameObject::Create("Bill", parent);
            o->AddComponent<PooledBill>();
            return o;
        };
    }

    engine::Runtime runtime;
    engine::GameObject* container = engine::GameObject::Create("Container");
    // Counts builds across all pools of a test, not per pool.
    int built = 0;
};

TEST_F(ObjectPoolTest, BuildsItsCopiesUpFrontInactiveUnderTheParent) {
    ObjectPool pool({Named("A"), Named("B")}, 5, false, container);
    EXPECT_EQ(built, 5);
    const auto idle = pool.IdleObjects();
    ASSERT_EQ(idle.size(), 5u);
    // Templates are used in turn, so five copies of two templates start and end with A.
    const std::vector<std::string> names = {"A", "B", "A", "B", "A"};
    for (std::size_t i = 0; i < idle.size(); ++i) {
        EXPECT_EQ(idle[i]->name(), names[i]);
        EXPECT_FALSE(idle[i]->activeSelf());
        EXPECT_EQ(idle[i]->parent(), container);
    }
    // The size grows to the number of templates.
    ObjectPool small({Named("A"), Named("B"), Named("C")}, 1, false);
    // Asked for one copy but given three templates, the pool builds one of each.
    EXPECT_EQ(small.size(), 3);
    EXPECT_EQ(small.IdleObjects().size(), 3u);
    EXPECT_EQ(small.IdleObjects()[0]->parent(), nullptr);
}

TEST_F(ObjectPoolTest, HandsOutIdleCopiesAndTakesThemBack) {
    ObjectPool pool(Named("Text"), 3, false, container);
    const auto idle = pool.IdleObjects();
    engine::GameObject* first = pool.Get();
    EXPECT_EQ(first, idle[0]);
    EXPECT_TRUE(first->activeSelf());
    engine::GameObject* third = pool.Get(1);  // the second idle copy now is the third built
    EXPECT_EQ(third, idle[2]);
    EXPECT_EQ(pool.UsedObjects(), (std::vector<engine::GameObject*>{first, third}));
    EXPECT_EQ(pool.IdleObjects(), (std::vector<engine::GameObject*>{idle[1]}));

    pool.Dismiss(first);
    EXPECT_FALSE(first->activeSelf());
    // A dismissed copy joins the end of the idle list, behind the one that was not handed out.
    EXPECT_EQ(pool.IdleObjects(), (std::vector<engine::GameObject*>{idle[1], first}));
    pool.DismissAll();
    EXPECT_TRUE(pool.UsedObjects().empty());
    EXPECT_EQ(pool.IdleObjects().size(), 3u);
    EXPECT_EQ(built, 3);  // reused, never rebuilt
}

TEST_F(ObjectPoolTest, WhatHappensWhenNoIdleCopyIsLeft) {
    {  // Recycling: a third Get takes the oldest handed-out copy back.
        ObjectPool pool(Named("R"), 2, false, container);
        engine::GameObject* a = pool.Get();
        engine::GameObject* b = pool.Get();
        // With nothing idle the index 5 plays no part: the oldest used copy is returned.
        EXPECT_EQ(pool.Get(5), a);
        EXPECT_TRUE(a->activeSelf());
        // The recycled copy moves to the end of the used list, so b is now the oldest and next in
        // line.
        EXPECT_EQ(pool.UsedObjects(), (std::vector<engine::GameObject*>{b, a}));
        EXPECT_EQ(built, 2);
    }
    {  // Dynamic: a new copy.
        // The block above already counted two builds, so the count starts afresh for this pool.
        built = 0;
        ObjectPool pool(Named("D"), 1, true, container);
        engine::GameObject* a = pool.Get();
        engine::GameObject* extra = pool.Get();
        EXPECT_NE(extra, a);
        EXPECT_EQ(built, 2);
        EXPECT_EQ(extra->parent(), container);
        EXPECT_EQ(pool.UsedObjects().size(), 2u);
    }
    {  // Neither: nothing.
        ObjectPool pool(Named("N"), 1, false, container);
        // Recycling has to be switched off here, as the first block shows it is on without any
        // call.
        pool.SetRecycle(false);
        EXPECT_NE(pool.Get(), nullptr);
        EXPECT_EQ(pool.Get(), nullptr);
        EXPECT_EQ(pool.UsedObjects().size(), 1u);
    }
}

TEST_F(ObjectPoolTest, PooledObjectsAreToldAndCanAskToGoBack) {
    ObjectPool pool(Bill(), 3, false, container);
    engine::GameObject* object = pool.Get(1);
    auto* bill = object->GetComponent<PooledBill>();
    ASSERT_NE(bill, nullptr);
    ASSERT_EQ(bill->admits.size(), 1u);
    EXPECT_EQ(bill->admits[0], (std::pair<float, float>{1.0f, 2.0f}));  // index, idle count after

    bill->Done();
    EXPECT_EQ(bill->dismissals, 1);
    EXPECT_TRUE(pool.UsedObjects().empty());
    bill->Done();  // no longer listening
    EXPECT_EQ(bill->dismissals, 1);

    // Handed out again and dismissed by hand: one request, one dismissal, each time.
    for (int round = 0; round < 2; ++round) {
        // The dismissed object went to the end of three idle copies, so index 2 finds the same one
        // again.
        engine::GameObject* again = pool.Get(2);
        ASSERT_EQ(again, object);
        pool.Dismiss(again);
    }
    // One from Done and one from each of the two rounds; a subscription left over from an earlier
    // round would push the count higher.
    EXPECT_EQ(bill->dismissals, 3);
    EXPECT_EQ(bill->AskToDismiss.SubscriberCount(), 0u);
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereDropOut) {
    ObjectPool pool(Named("T"), 2, false, container);
    engine::GameObject* a = pool.Get();
    runtime.Destroy(a);
    // The lists are looked at after a full frame, once the destruction has been carried out.
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(pool.UsedObjects().empty());
    EXPECT_EQ(pool.IdleObjects().size(), 1u);
    // A fixed seed keeps the random pick the same from run to run.
    engine::Random::InitState(3);
    EXPECT_NE(pool.GetRandom(), nullptr);
}

}  // namespace
