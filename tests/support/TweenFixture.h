#pragma once
// A runtime stepped in frames of 1/8 s (exact in binary, so tween times add up
// without rounding) and one object to animate.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

inline constexpr double kFrame = 0.125;

struct TweenFixture : ::testing::Test {
    engine::Runtime runtime;
    engine::GameObject* object = engine::GameObject::Create("animated");

    engine::Transform& tf() { return object->transform(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }
};

}  // namespace tweentest
