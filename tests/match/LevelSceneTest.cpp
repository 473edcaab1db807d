// A level's world built from its template: where the board anchor, the board's
// mesh parent, the spawn node and the thrower's view end up, the atmosphere it
// sets, the stadium's tournament props, and the scenery's repeatability and
// draw budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "match/Environments.h"

namespace {

using namespace Vantor;

// The tests loop over this list, so a new kind of environment is covered only once it is added
// here.
constexpr EnvironmentKind kAll[] = {EnvironmentKind::Backyard, EnvironmentKind::Park, EnvironmentKind::Beach,
                                    EnvironmentKind::Night, EnvironmentKind::Stadium};

// Every renderer under `root`.
void Renderers(engine::GameObject& root, std::vector<engine::MeshRenderer*>& out) {
    // Parents come before their children and siblings in order, and results are appended to
    // whatever the list already holds. Fingerprint depends on this order staying the same.
    if (auto* r = root.GetComponent<engine::MeshRenderer>()) out.push_back(r);
    for (engine::GameObject* child : root.children()) Renderers(*child, out);
}

// A fingerprint of the scenery's geometry.
std::uint64_t Fingerprint(engine::GameObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    Renderers(root, renderers);
    // The hash works in the manner of FNV-1a, xor first and then multiply, but on whole 64-bit
    // values. The order of the vertices therefore changes the result, not just their set.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
        // Coordinates count in thousandths, cut towards zero, so 1.2345 becomes 1234. The step
        // through a signed integer is needed because converting a negative float straight to an
        // unsigned type is undefined.
        hash ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(v * 1000.0f));
        hash *= 1099511628211ull;
    };
    // Only mesh positions are mixed in; node transforms and material colours do not affect the
    // result.
    for (const auto* r : renderers)
        for (const auto& v : r->mesh->vertices) {
            mix(v.position.x);
            mix(v.position.y);
            mix(v.position.z);
        }
    return hash;
}

class LevelScene : public ::testing::Test {
  protected:
    engine::Runtime runtime;
};

TEST_F(LevelScene, NodesStandWhereTheTemplateSays) {
    for (EnvironmentKind kind : kAll) {
        SCOPED_TRACE(std::string(ToString(kind)));
        LevelTemplate level = DefaultTemplate(kind);
        // The template's positions and view are replaced by chosen values, so a builder that used
        // fixed places of its own would fail.
        level.boardPosition = {0.4f, 0.0f, 9.1f};
        level.spawnPosition = {0.1f, 1.1f, 0.6f};
        level.view.eye = {0.2f, 1.7f, -1.2f};
        level.view.lookAt = {0.0f, 0.0f, 9.0f};
        engine::GameObject* root = engine::GameObject::Create("Level");
        // With the root at the origin, world positions equal the template's values and can be
        // compared exactly.
        root->transform().SetPosition({0.0f, 0.0f, 0.0f});
        const LevelSceneNodes nodes = BuildLevelScene(level, *root);

        // The handles are checked together first because the lines below dereference what they
        // return.
        ASSERT_TRUE(nodes.boardAnchor && nodes.boardMeshParent && nodes.spawnCornbag && nodes.throwerView);
        EXPECT_EQ(nodes.boardAnchor.Get()->transform().position(), level.boardPosition);
        EXPECT_EQ(nodes.boardMeshParent.Get()->parent(), nodes.boardAnchor.Get());
        EXPECT_TRUE(nodes.boardMeshParent.Get()->children().empty())
            << "the level puts the equipped board there";
        EXPECT_EQ(nodes.spawnCornbag.Get()->transform().position(), level.spawnPosition);
        const engine::Transform& view = nodes.throwerView.Get()->transform();
        EXPECT_EQ(view.position(), level.view.eye);
        // The dot product of two unit vectors is 1 only when they point the same way; the
        // tolerance allows an angle of about a quarter of a degree.
        EXPECT_NEAR(glm::dot(view.forward(), glm::normalize(level.view.lookAt - level.view.eye)), 1.0f,
                    1e-5f);
        // The direction alone would still allow a view rolled on its side, so the up vector is
        // checked as well. It is not exactly 1 because the view looks slightly down.
        EXPECT_GT(view.up().y, 0.9f) << "upright";
        ASSERT_TRUE(nodes.playArea.ground);
        EXPECT_EQ(nodes.playArea.ground.Get()->tag(), "Ground");
        // As direct children of the root, these nodes belong to the level's tree, so the single
        // Destroy below is enough for them.
        for (engine::GameObject* child : {nodes.environment.root.Get(), nodes.playArea.root.Get(),
                                          nodes.boardAnchor.Get(), nodes.spawnCornbag.Get()})
            EXPECT_EQ(child->parent(), root);
        runtime.Destroy(root);
        runtime.RunFrames(1);
    }
}

TEST_F(LevelScene, TheAtmosphereIsTheTemplatesWithFogInTheHorizonColour) {
    for (EnvironmentKind kind : kAll) {
        SCOPED_TRACE(std::string(ToString(kind)));
        LevelTemplate level = DefaultTemplate(kind);
        // The fog range and sky colours are set to recognisable values, so finding them later
        // shows that they came from this template.
        level.m_fogRange = {11.0f, 77.0f};
        level.m_skyBoxMaterial = {{0.1f, 0.2f, 0.3f}, {0.7f, 0.6f, 0.5f}};
        const EnvironmentParts parts = BuildEnvironment(level);
        runtime.RunFrames(1);
        // The active settings must be those of this environment and not of the previous kind,
        // which is why each round destroys its root and runs a frame at the end.
        ASSERT_EQ(engine::RenderSettings::active(), parts.renderSettings.Get());
        const engine::Environment now = engine::RenderSettings::current();
        EXPECT_TRUE(now.fog);
        EXPECT_EQ(now.fogStartDistance, 11.0f);
        EXPECT_EQ(now.fogEndDistance, 77.0f);
        EXPECT_EQ(now.skyTopColor, level.m_skyBoxMaterial.topColor);
        EXPECT_EQ(now.skyHorizonColor, level.m_skyBoxMaterial.horizonColor);
        // No fog colour is set above; the environment has to take it from the sky's horizon.
        EXPECT_EQ(now.fogColor, level.m_skyBoxMaterial.horizonColor);
        ASSERT_EQ(engine::Light::sun(), parts.sun.Get());
        // The light's forward vector is the direction it shines in, so a negative y means
        // downwards and a positive z means from the thrower towards the board.
        EXPECT_LT(parts.sun.Get()->transform().forward().y, -0.3f) << "the sun shines down";
        EXPECT_GT(parts.sun.Get()->transform().forward().z, 0.2f) << "from behind the thrower";
        runtime.Destroy(parts.root.Get());
        runtime.RunFrames(1);
    }
}

TEST_F(LevelScene, OnlyTheStadiumHasBannersAndAThreeStepPodium) {
    for (EnvironmentKind kind : kAll) {
        SCOPED_TRACE(std::string(ToString(kind)));
        const EnvironmentParts parts = BuildEnvironment(DefaultTemplate(kind));
        if (kind != EnvironmentKind::Stadium) {
            // One check covers all three handles: a single prop that is set makes it fail.
            EXPECT_FALSE(parts.leftBanner || parts.rightBanner || parts.stadiumPodium);
        } else {
            ASSERT_TRUE(parts.leftBanner && parts.rightBanner && parts.stadiumPodium);
            // Left and right are meant as the thrower sees them looking along +z, with negative x
            // on the left.
            EXPECT_LT(parts.leftBanner.Get()->transform().position().x, 0.0f);
            EXPECT_GT(parts.rightBanner.Get()->transform().position().x, 0.0f);
            const engine::MeshRenderer& podium = *parts.stadiumPodium.Get();
            // Each step is a submesh with its own material, so both counts must be three for the
            // steps to be coloured separately.
            EXPECT_EQ(podium.mesh->subMeshCount(), 3u);
            ASSERT_EQ(podium.materials.size(), 3u);
            EXPECT_NE(podium.materials[0].color, podium.materials[1].color);
        }
        runtime.Destroy(parts.root.Get());
        runtime.RunFrames(1);
    }
}

TEST_F(LevelScene, SceneryRepeatsForATemplateAndChangesWithTheVariant) {
    for (EnvironmentKind kind : kAll) {
        SCOPED_TRACE(std::string(ToString(kind)));
        LevelTemplate level = DefaultTemplate(kind);
        const EnvironmentParts first = BuildEnvironment(level);
        // The template is unchanged between these two builds, so differing scenery would mean that
        // the generator depends on something else, such as state left by the first build.
        const EnvironmentParts again = BuildEnvironment(level);
        level.variant = 1;
        const EnvironmentParts other = BuildEnvironment(level);
        level.variant = -7;  // built in code, any value works
        const EnvironmentParts negative = BuildEnvironment(level);
        EXPECT_NE(Fingerprint(*negative.root.Get()), 0u);
        EXPECT_EQ(Fingerprint(*first.root.Get()), Fingerprint(*again.root.Get()));
        EXPECT_NE(Fingerprint(*first.root.Get()), Fingerprint(*other.root.Get()));

        // Merged by material: a few dozen draws, whatever the amount of scenery.
        std::vector<engine::MeshRenderer*> renderers;
        Renderers(*first.root.Get(), renderers);
        EXPECT_LT(renderers.size(), 40u);
        // The scenery adds no scoring or catching volumes of its own.
        std::function<void(engine::GameObject&)> noTriggers = [&](engine::GameObject& object) {
            if (auto* c = object.GetComponent<engine::Collider>()) {
                // Solid colliders are allowed in the scenery; only triggers are ruled out.
                EXPECT_FALSE(c->isTrigger()) << object.name();
            }
            for (engine::GameObject* child : object.children()) noTriggers(*child);
        };
        noTriggers(*first.root.Get());
        // All four environments exist side by side during the comparison, so each needs its own
        // Destroy before the next kind is built.
        for (const EnvironmentParts* p : {&first, &again, &other, &negative}) runtime.Destroy(p->root.Get());
        runtime.RunFrames(1);
    }
}

}  // namespace
