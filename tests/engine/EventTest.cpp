/*
 * Checks how Event calls its handlers and how a Subscription token governs their lifetime.
 * Subscribe returns the token, and resetting or destroying it removes the handler. The harder
 * cases change the list while Invoke or InvokeOnce is walking it, or let a component or the event
 * itself go first.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using engine::Event;
using engine::Subscription;

TEST(Event, TokenEndsTheSubscription) {
    Event<int> event;
    int sum = 0;
    {
        Subscription token = event.Subscribe([&](int v) { sum += v; });
        event.Invoke(2);
    }
    event.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, DestroyedComponentIsNeverCalled) {
    // Static because a local struct's methods cannot use the automatic variables of the enclosing
    // function.
    static Event<> ping;
    struct Listener : engine::Component {
        int* calls = nullptr;
        void Awake() override {
            Track(ping.Subscribe([this] { ++*calls; }));
        }
    };
    engine::Runtime runtime;
    int calls = 0;
    auto* go = engine::GameObject::Create("l");
    auto* listener = go->AddComponent<Listener>();
    // Awake has already subscribed inside AddComponent, so this pointer must be set before the
    // first Invoke.
    listener->calls = &calls;
    ping.Invoke();
    runtime.Destroy(go);
    runtime.Frame(0.016);
    ping.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, ChangesWhileFiringAreSafe) {
    Event<> event;
    std::vector<std::string> order;
    std::optional<Subscription> second, added;
    Subscription first = event.Subscribe([&] {
        order.push_back("first");
        second.reset();  // removes a handler not yet reached
        // A handler added during a call waits for the next one. The check keeps the second Invoke
        // from subscribing again.
        if (!added) added = event.Subscribe([&] { order.push_back("added"); });
    });
    second = event.Subscribe([&] { order.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    event.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, HandlerMayUnsubscribeItself) {
    Event<> event;
    int calls = 0;
    Subscription self;
    self = event.Subscribe([&] {
        ++calls;
        self.Reset();
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, OneShotListsEmptyAfterFiring) {
    Event<> event;
    int calls = 0;
    Subscription a = event.Subscribe([&] { ++calls; });
    Subscription b = event.Subscribe([&] {
        ++calls;
        // added while firing: kept for the next call
        static Subscription later;
        // A token local to the handler would end the subscription on return. The totals run 2,
        // then 2 + 10 = 12, then 12 again with the list empty.
        later = event.Subscribe([&] { calls += 10; });
    });
    event.InvokeOnce();
    EXPECT_EQ(calls, 2);
    event.InvokeOnce();
    EXPECT_EQ(calls, 12);
    event.InvokeOnce();
    EXPECT_EQ(calls, 12);
}

TEST(Event, TokenOutlivingTheEventIsHarmless) {
    Subscription token;
    {
        Event<> event;
        token = event.Subscribe([] {});
    }
    // The token reports only that it has not been reset, not that its event still exists.
    EXPECT_TRUE(token.active());
    token.Reset();  // must not touch the destroyed event (ASan checks)
    EXPECT_FALSE(token.active());
}
