/*
 * Tests a value that tells its listeners about changes, and a countdown that rewinds itself.
 * Setting the property compares the new value with the stored one, stores it and then calls the
 * listeners with it. The counter loses time with each tick; on reaching its end it raises isEnd
 * and refills rest in the same call, so callers must read isEnd before ticking again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Counter.h"
#include "util/ListenableProperty.h"

using Vantor::Utils::Counter;
using Vantor::Utils::ListenableProperty;

namespace {

TEST(ListenableProperty, CallsListenersOnlyWhenTheValueChanges) {
    std::vector<std::string> calls;
    ListenableProperty<std::string> name("Ann", [&](const std::string& v) { calls.push_back("ctor:" + v); });
    EXPECT_TRUE(calls.empty());  // construction calls no one
    auto extra = name.AddListener([&](const std::string& v) { calls.push_back("extra:" + v); });

    name = std::string("Ann");
    EXPECT_TRUE(calls.empty());
    name = std::string("Bob");
    EXPECT_EQ(calls, (std::vector<std::string>{"ctor:Bob", "extra:Bob"}));
    EXPECT_EQ(static_cast<const std::string&>(name), "Bob");

    // Removal goes through the token that AddListener returned; the listener given to the
    // constructor stays, so the next change adds one call, the third in all.
    ListenableProperty<std::string>::RemoveListener(extra);
    name.SetValue("Cid");
    EXPECT_EQ(calls.back(), "ctor:Cid");
    EXPECT_EQ(calls.size(), 3u);

    // This drops the constructor's listener too, yet the value can still be set.
    name.RemoveAllListeners();
    name.SetValue("Dee");
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(name.value(), "Dee");
}

TEST(ListenableProperty, ListenerSeesTheStoredValue) {
    ListenableProperty<int> score(0);
    int seen = -1, storedDuringCall = -1;
    // Reads the property from inside the call, which shows that the value is stored before
    // listeners run.
    auto token = score.AddListener([&](const int& v) {
        seen = v;
        storedDuringCall = score.value();
    });
    score = 7;
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(storedDuringCall, 7);
}

TEST(Counter, CountsDownAndRewindsAtTheEndOfEachCycle) {
    Counter counter = 1.0f;
    EXPECT_FALSE(counter.isStarted);
    struct Step {
        float rest;
        bool isEnd;
        float completion;
    };
    // With a threshold of 1 and ticks of 0.4, rest goes 0.6, 0.2 and then below zero, so it
    // returns to 1.0 with isEnd set. The overshoot of 0.2 is not carried over, and the fourth tick
    // starts a new cycle at 0.6. Completion reads 1 on the ending tick although rest is already
    // full.
    const std::vector<Step> steps = {
        {0.6f, false, 0.4f}, {0.2f, false, 0.8f}, {1.0f, true, 1.0f}, {0.6f, false, 0.4f}};
    for (const auto& s : steps) {
        EXPECT_NEAR(counter.Tick(0.4f), s.rest, 1e-6f);
        EXPECT_NEAR(counter.rest, s.rest, 1e-6f);
        EXPECT_EQ(counter.isEnd, s.isEnd);
        EXPECT_NEAR(counter.completion(), s.completion, 1e-6f);
        EXPECT_TRUE(counter.isStarted);
    }
    EXPECT_EQ(static_cast<float>(counter), 1.0f);  // the threshold, not what remains
}

TEST(Counter, OperatorsTickStopEndsAndResetRewinds) {
    Counter counter = 2.0f;
    EXPECT_FLOAT_EQ(counter + 0.5f, 1.5f);
    EXPECT_FLOAT_EQ(counter - 0.5f, 1.0f);  // also counts down
    EXPECT_FLOAT_EQ(counter.rest, 1.0f);

    // Stop leaves the same state as a finished cycle, while Reset below also clears isEnd and
    // isStarted and puts completion at 0.
    counter.Stop();
    EXPECT_TRUE(counter.isEnd);
    EXPECT_EQ(counter.rest, 2.0f);
    EXPECT_EQ(counter.completion(), 1.0f);

    counter.Tick(0.5f);
    counter.Reset();
    EXPECT_FALSE(counter.isStarted);
    EXPECT_FALSE(counter.isEnd);
    EXPECT_EQ(counter.rest, 2.0f);
    EXPECT_EQ(counter.completion(), 0.0f);

    // Overshooting the end in one tick still rewinds to the full threshold.
    EXPECT_EQ(counter.Tick(5.0f), 2.0f);
    EXPECT_TRUE(counter.isEnd);
}

}  // namespace
