/*
 * Checks scene loading in Runtime and the position arithmetic of Transform. Scenes are registered
 * as build functions under an index; LoadSceneNow switches at once, while LoadScene waits for the
 * end of the frame. Ref handles show which objects survived a switch, since they read empty once
 * their object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/TestComponents.h"

using engine::GameObject;
using engine::Ref;
using engine::Runtime;

TEST(Scenes, LoadingReplacesTheSceneAndKeepsPersistentObjects) {
    Runtime runtime;
    Ref<GameObject> keeper, local;
    runtime.RegisterScene(0, "Init", [&] {
        keeper = GameObject::Create("keeper");
        // Has to run inside the build function or later, but before the next load, or keeper would
        // go with its scene as local does.
        Runtime::Current().DontDestroyOnLoad(keeper.Get());
        local = GameObject::Create("local");
    });
    int mainBuilt = 0;
    runtime.RegisterScene(1, "Main", [&] {
        ++mainBuilt;
        GameObject::Create("menu");
    });
    runtime.LoadSceneNow(0);
    EXPECT_EQ(runtime.activeScene(), 0);

    runtime.LoadScene(1);
    EXPECT_EQ(runtime.activeScene(), 0);  // takes effect at the end of the frame
    runtime.Frame(0.016);
    EXPECT_EQ(runtime.activeScene(), 1);
    EXPECT_EQ(runtime.activeSceneName(), "Main");
    EXPECT_EQ(mainBuilt, 1);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(runtime.FindRoot("menu"), nullptr);
}

TEST(Scenes, UnknownBuildIndexIsAnErrorAndChangesNothing) {
    Runtime runtime;
    runtime.RegisterScene(0, "Init", [] { GameObject::Create("a"); });
    runtime.LoadSceneNow(0);
    // The failed load is seen through the log; scene 0 and its object must still be there
    // afterwards.
    engine::LogCapture logs;
    runtime.LoadSceneNow(7);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "build index 7"));
    EXPECT_NE(runtime.FindRoot("a"), nullptr);
}

TEST(Scenes, ChildrenFollowTheirRootsScene) {
    Runtime runtime;
    runtime.RegisterScene(0, "Init", [] {});
    runtime.RegisterScene(1, "Main", [] {});
    runtime.LoadSceneNow(0);
    auto* keeper = GameObject::Create("keeper");
    auto* child = GameObject::Create("child", keeper);
    runtime.DontDestroyOnLoad(child);  // applies to the root, as the engine does
    Ref<GameObject> childRef = child;
    runtime.LoadSceneNow(1);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(child->scene(), GameObject::kPersistentScene);
}

TEST(Transform, WorldPoseComposesThroughParents) {
    Runtime runtime;
    auto* parent = GameObject::Create("p");
    parent->transform().SetLocalPosition({1, 2, 3});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    const glm::vec3 world = child->transform().position();
    // Parent position plus parent scale times local position: 1 + 2 * 1 = 3.
    EXPECT_FLOAT_EQ(world.x, 3.0f);
    child->transform().SetPosition({0, 0, 0});
    // The inverse of the sum above: (0 - 1) / 2 = -0.5.
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, -0.5f);
    // With true the world position is kept, so x stays 0; keeping the local value would give -0.5
    // now that no parent offsets it.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 0.0f, 1e-6);
}
