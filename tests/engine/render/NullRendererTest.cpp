// Headless drawing walks the same scene as the GL renderer: the frame it
// gathers and the draw lists it clears.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/window/Screen.h"

namespace {

using namespace engine;

// Runs whole frames through a Runtime with a headless renderer attached, then reads back what that
// renderer gathered. SetUp has to size the screen and attach before a test calls Frame; the test
// builds its objects, runs a frame and inspects lastFrame(). DrawLists::Current() is the second
// input: tests push billboards and overlay quads straight into it, and a frame that draws is
// expected to leave it empty. The screen size outlives a fixture, so TearDown puts back 414 by
// 896.
class NullRendererScene : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1000, 896);
        renderer.Attach(runtime);
    }
    void TearDown() override { Screen::SetSize(414, 896); }

    GameObject* AddCamera(glm::vec3 position) {
        GameObject* eye = GameObject::Create("Camera");
        // The tests that want a picture call this helper; without an object tagged this way the
        // frame reports no camera.
        eye->SetTag("MainCamera");
        eye->transform().SetPosition(position);
        eye->AddComponent<Camera>();
        return eye;
    }
    // The materials pair up with the sub-meshes by index. A single entry serves both sub-meshes,
    // and an empty list falls back to a default material.
    MeshRenderer* AddMesh(const char* name, glm::vec3 position, std::vector<Material> materials) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        auto* component = object->AddComponent<MeshRenderer>();
        component->mesh = mesh;
        component->materials = std::move(materials);
        return component;
    }

    // Declared before the renderer, so it is destroyed after it and the attached renderer never
    // outlives its runtime.
    Runtime runtime;
    NullRenderer renderer{NullRenderer::Gathering::Scene};
    // One mesh shared by every object a test adds. The box comes first, so its indices start at 0,
    // which is how the opaque entry is recognised later.
    MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>(shapes::Box({1, 1, 1}));
        m->Append(shapes::Sphere(0.5f, 8, 4));  // two sub-meshes
        return MeshPtr(m);
    }();
};

TEST_F(NullRendererScene, GathersTheSceneAtTheDrawStageAndClearsTheLists) {
    AddCamera({0, 1, -5});
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform().SetRotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // shining down
    auto* sun = sunObject->AddComponent<Light>();
    sun->intensity = 0.5f;
    sun->color = {1.0f, 0.8f, 0.6f};
    auto* settings = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogEndDistance = 42.0f;

    const Material solid{{1, 0, 0, 1}};
    const Material glass{{0, 0, 1, 0.5f}};
    AddMesh("Near", {0, 0, 0}, {solid, glass});  // opaque box, blended sphere
    AddMesh("Far", {0, 0, 20}, {glass});         // both sub-meshes blended
    // Gathered by mistake, this would add two opaque entries, so the opaque count of one also
    // covers inactive objects.
    AddMesh("Hidden", {0, 0, 3}, {solid})->gameObject().SetActive(false);
    AddMesh("Invisible", {0, 0, 3}, {Material{{1, 1, 1, 0}}});  // fully transparent: skipped
    auto* shadow = GameObject::Create("Shadowed")->AddComponent<BlobShadow>();
    shadow->transform().SetPosition({1, 1, 2});
    // At height 1 with a fade height of 2 half the strength is left: 0.45 × (1 - 1/2) = 0.225.
    shadow->fadeHeight = 2.0f;
    auto* tooHigh = GameObject::Create("High")->AddComponent<BlobShadow>();
    tooHigh->transform().SetPosition({1, 3, 2});

    // Pushed near first, so the far-to-near order checked below can only come from sorting.
    DrawLists::Current().billboards.push_back({{0, 1, 1}, 0.2f});
    DrawLists::Current().billboards.push_back({{0, 1, 10}, 0.2f});
    DrawLists::Current().overlay.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});

    runtime.Frame(1.0 / 60.0);
    const SceneFrame& frame = renderer.lastFrame();

    EXPECT_TRUE(frame.hasCamera);
    // The view keeps the 414 by 896 shape, centred in the 1000 wide window: (1000 - 414) / 2 =
    // 293.
    EXPECT_EQ(frame.viewport, (PixelRect{293, 0, 414, 896}));
    EXPECT_TRUE(frame.hasSun);
    EXPECT_NEAR(frame.sunDirection.y, 1.0f, 1e-5f);  // towards the sun: up
    // Colour times intensity: 0.8 × 0.5 = 0.4.
    EXPECT_NEAR(frame.sunColor.g, 0.4f, 1e-5f);
    EXPECT_TRUE(frame.environment.fog);
    EXPECT_FLOAT_EQ(frame.environment.fogEndDistance, 42.0f);

    ASSERT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(frame.opaque[0].range.firstIndex, 0u);
    // One from the sphere of Near and two from Far, whose single blended material covers box and
    // sphere.
    ASSERT_EQ(frame.transparent.size(), 3u);
    EXPECT_GT(frame.transparent[0].distance, frame.transparent[2].distance);  // far to near
    // The last entry sits at z = 0, so it belongs to Near, the object closest to the camera at z =
    // -5.
    EXPECT_FLOAT_EQ(frame.transparent[2].model[3].z, 0.0f);

    ASSERT_EQ(frame.shadows.size(), 1u);
    EXPECT_EQ(frame.shadows[0].center, glm::vec3(1, 0, 2));  // on the ground under the object
    EXPECT_NEAR(frame.shadows[0].opacity, 0.45f * 0.5f, 1e-5f);

    ASSERT_EQ(frame.billboards.size(), 2u);
    EXPECT_FLOAT_EQ(frame.billboards[0].center.z, 10.0f);  // far to near

    EXPECT_TRUE(DrawLists::Current().billboards.empty());
    EXPECT_TRUE(DrawLists::Current().overlay.empty());
}

TEST_F(NullRendererScene, WithoutACameraDrawsNothingButStillClearsTheLists) {
    AddMesh("Box", {0, 0, 0}, {});
    DrawLists::Current().billboards.push_back({});
    DrawLists::Current().overlay.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
    runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(renderer.lastFrame().hasCamera);
    EXPECT_TRUE(renderer.lastFrame().opaque.empty());
    EXPECT_FALSE(renderer.lastFrame().hasSun);
    // With no camera the frame keeps the environment's default values.
    EXPECT_EQ(renderer.lastFrame().environment.skyTopColor, Environment{}.skyTopColor);
    EXPECT_TRUE(DrawLists::Current().billboards.empty());
    EXPECT_TRUE(DrawLists::Current().overlay.empty());
}

TEST_F(NullRendererScene, StopsDrawingOnceDetached) {
    AddCamera({0, 0, -5});
    renderer.Detach();
    DrawLists::Current().billboards.push_back({});
    runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(renderer.lastFrame().hasCamera);  // never gathered
    EXPECT_EQ(DrawLists::Current().billboards.size(), 1u);
    // The detached renderer no longer empties the list, so the test does it by hand to keep its
    // billboard from reaching a later test.
    DrawLists::Current().Clear();
}

TEST_F(NullRendererScene, DestroyedRenderersLeaveTheFrame) {
    AddCamera({0, 0, -5});
    MeshRenderer* box = AddMesh("Box", {0, 0, 0}, {});
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(renderer.lastFrame().opaque.size(), 2u);  // white default material on both sub-meshes
    // Removal is deferred, so two frames follow: one to carry it out and one to gather the scene
    // without the box.
    runtime.Destroy(&box->gameObject());
    runtime.Frame(1.0 / 60.0);  // destruction happens at the end of this frame
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(renderer.lastFrame().opaque.empty());
}

}  // namespace
