// Ground shadows and point lights drawn offscreen: a shadow lying exactly on
// far, glancing ground darkens every pixel of its core (the depth offset wins
// against the ground it lies on), a rectangular shadow is dark inside and
// fades to nothing just past its edge and turns with its object, and a point
// light brightens what lies within its range only.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "support/Screenshots.h"

namespace {

using namespace engine;
using testsupport::Rgb;

class GroundScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
    }

    // A camera low over a wide ground plane, looking far along it.
    void LowCamera(float height, float pitchDegrees) {
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, height, 0});
        eye->transform().SetRotation(glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)));
        eye->AddComponent<Camera>()->farClipPlane = 400.0f;
    }
    void Ground(bool lit) {
        Material grey{{0.8f, 0.8f, 0.8f, 1}};
        grey.unlit = !lit;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, 0, 100});
        // Many tiles, so the shadow's two triangles lie over differently split ground.
        engine::Mesh mesh;
        for (int i = -10; i < 10; ++i)
            for (int j = -10; j < 10; ++j) {
                engine::Mesh tile = shapes::Plane(10.0f, 10.0f);
                for (MeshVertex& v : tile.vertices) v.position += glm::vec3(10.0f * i + 5, 0, 10.0f * j + 5);
                mesh.Append(tile);
            }
        ground->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), grey);
    }
    void Draw() { image = gl.Shoot(runtime); }
    Rgb At(glm::vec3 world) const {
        const glm::ivec2 p = testsupport::PixelOfWorld(gl.renderer(), image, world);
        return testsupport::PixelFromTop(image, p.x, p.y);
    }

    Runtime runtime;
    testsupport::OffscreenGl gl{200, 400};
    Image image;
};

TEST_F(GroundScene, FarShadowOnGlancingGroundDarkensItsWholeCore) {
    LowCamera(3.0f, 3.0f);
    Ground(false);
    auto* blob = GameObject::Create("Blob")->AddComponent<BlobShadow>();
    blob->transform().SetPosition({0, 0, 60});
    blob->radius = 15.0f;
    blob->opacity = 0.5f;
    blob->fadeHeight = 0.0f;
    Draw();
    const Rgb lit = At({0, 0, 90});
    EXPECT_NEAR(lit.r, 204, 3) << "ground outside the shadow";
    int missed = 0, total = 0;
    for (float x = -3.0f; x <= 3.0f; x += 0.1f)
        for (float z = 55.0f; z <= 65.0f; z += 0.1f) {
            ++total;
            if (At({x, 0, z}).r > 140) ++missed;
        }
    EXPECT_EQ(missed, 0) << "of " << total << " core pixels, some show the ground through the shadow";
}

TEST_F(GroundScene, RectangleShadowFadesPastItsEdgeAndTurnsWithItsObject) {
    LowCamera(6.0f, 60.0f);
    Ground(false);
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 0.3f, 4});
    box->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* shadow = box->AddComponent<GroundShadow>();
    shadow->size = {0.6f, 2.4f};  // turned a quarter: 2.4 m across the view, 0.6 m along it
    shadow->softness = 0.1f;
    shadow->opacity = 0.5f;
    Draw();
    EXPECT_NEAR(At({0, 0, 4}).r, 102, 4) << "middle: half the ground's light";
    EXPECT_NEAR(At({1.0f, 0, 4}).r, 102, 6) << "along its length, turned across the view";
    EXPECT_NEAR(At({1.4f, 0, 4}).r, 204, 3) << "past the end and its soft edge";
    EXPECT_NEAR(At({0, 0, 4.5f}).r, 204, 3) << "past the side: only 0.3 m each way";
    const int edge = At({1.2f, 0, 4}).r;
    EXPECT_GT(edge, 110) << "the edge is soft";
    EXPECT_LT(edge, 200) << "the edge is soft";
}

TEST_F(GroundScene, PointLightBrightensOnlyWithinItsRange) {
    LowCamera(6.0f, 60.0f);
    Ground(true);
    auto* dark = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    dark->ambientLight = {0.2f, 0.2f, 0.2f};
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({0, 1, 4});
    auto* light = lamp->AddComponent<Light>();
    light->kind = LightKind::Point;
    light->color = {1, 0.5f, 0};
    light->intensity = 1.0f;
    light->range = 2.0f;
    Draw();
    const Rgb under = At({0, 0, 4});
    const Rgb outside = At({0, 0, 6.5f});  // 2.7 m from the lamp
    EXPECT_NEAR(outside.r, 41, 3) << "ambient only beyond the range";
    EXPECT_NEAR(outside.g, 41, 3);
    // 0.8 × (0.2 + colour × (1 - 1/2)²): warm, brighter in red than green.
    EXPECT_NEAR(under.r, 92, 4);
    EXPECT_NEAR(under.g, 66, 4);
    EXPECT_NEAR(under.b, 41, 3);
    EXPECT_EQ(Light::sun(), nullptr) << "a point light is not the sun";
}

}  // namespace
