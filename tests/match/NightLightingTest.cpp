// Night levels take their light from their template: under a night sky the
// sun becomes a dim, cool moon, the ambient darkens and lamps or floodlights
// (point lights) light the lane, while day levels keep the day's sun. Built
// headless, the scenery makes no textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/TextureStore.h"
#include "match/BoardBuilder.h"
#include "match/Environments.h"

namespace {

using namespace Vantor;

// The name must equal a shipped level's name exactly, as it is the key for Find; `night` is the
// expected answer and picks the branch of checks.
struct Case {
    const char* name;
    bool night;
};

// Walks the tree depth first, parent before children, and adds to `out` without clearing it. An
// object contributes one light at most.
void Lights(engine::GameObject& root, std::vector<engine::Light*>& out) {
    if (auto* light = root.GetComponent<engine::Light>()) out.push_back(light);
    for (engine::GameObject* child : root.children()) Lights(*child, out);
}

void Renderers(engine::GameObject& root, std::vector<engine::MeshRenderer*>& out) {
    if (auto* r = root.GetComponent<engine::MeshRenderer>()) out.push_back(r);
    for (engine::GameObject* child : root.children()) Renderers(*child, out);
}

class NightLighting : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // Has to come before a scene is built: with no texture store installed, the checks at the
        // end of the test can demand that no texture was made.
        engine::TextureStore::Install(nullptr);
        ASSERT_TRUE(assets.LoadLevelsFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "levels.json"));
    }
    // The pointer leads into `assets` and holds only while its lists stay unchanged. The classic
    // list is searched first and so wins if a name stands in both; an unknown name gives null.
    const LevelTemplate* Find(const std::string& name) const {
        for (const auto* list : {&assets.classicLevels, &assets.alternativeLevels})
            for (const LevelTemplate& level : *list)
                if (level.name == name) return &level;
        return nullptr;
    }

    engine::Runtime runtime;
    GameAssets assets;
};

// The Rec. 709 weights add up to 1, so a grey of 0.3 has luminance 0.3, while pure blue counts for
// only 0.0722. A bluish light can therefore be strongly coloured and still dim.
float Luminance(const glm::vec3& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

TEST_P(NightLighting, LightFollowsTheLevelsSky) {
    const Case c = GetParam();
    const LevelTemplate* level = Find(c.name);
    ASSERT_NE(level, nullptr) << c.name;
    EXPECT_EQ(IsNightLevel(*level), c.night);

    engine::GameObject* root = engine::GameObject::Create("Level");
    const LevelSceneNodes nodes = BuildLevelScene(*level, *root);
    BuildBoard(*nodes.boardMeshParent.Get(), kDefaultBoardColor);
    const engine::Light& sun = *nodes.environment.sun.Get();
    // Compares addresses, so a second light with equal values would not pass for the scene's sun.
    EXPECT_EQ(engine::Light::sun(), &sun) << "the sun or moon is the scene's directional light";
    // Colour and intensity are judged together, as either can dim the light. Colour (0.5, 0.6,
    // 0.9) at intensity 0.4 gives (0.2, 0.24, 0.36): luminance about 0.24, blue ahead of red by
    // 0.16, a valid moon.
    const glm::vec3 sunLight = sun.color * sun.intensity;
    const glm::vec3 ambient = nodes.environment.renderSettings.Get()->ambientLight;

    std::vector<engine::Light*> lights;
    Lights(*root, lights);
    std::vector<const engine::Light*> points;
    // Leaves out directional lights met on the walk, which would otherwise count as lamps and
    // spoil the daytime check for none.
    for (const engine::Light* light : lights)
        if (light->kind == engine::LightKind::Point) points.push_back(light);

    if (c.night) {
        EXPECT_LT(Luminance(sunLight), 0.35f) << "moonlight is dim";
        EXPECT_GT(sunLight.b, sunLight.r + 0.03f) << "moonlight is cool";
        EXPECT_LT(Luminance(ambient), 0.3f) << "dark ambient";
        ASSERT_FALSE(points.empty()) << "lamps or floodlights light the lane";
        // One light within reach is enough, since others may stand further along the lane. A light
        // 6 units from the board counts with range 8 but not with range 5.
        bool nearLane = false;
        for (const engine::Light* light : points) {
            EXPECT_GT(light->range, 1.0f);
            EXPECT_GT(light->intensity, 0.3f);
            const glm::vec3 p = light->transform().position();
            const glm::vec3 board = nodes.boardAnchor.Get()->transform().position();
            if (glm::distance(p, board) < light->range) nearLane = true;
        }
        EXPECT_TRUE(nearLane) << "at least one light reaches the board";
    } else {
        // The limits leave a gap on purpose of the test: a sun between 0.35 and 0.6 fails as moon
        // and as day alike. Equal red and blue still count as warm, so plain white passes.
        EXPECT_GT(Luminance(sunLight), 0.6f) << "the day's sun";
        EXPECT_GE(sunLight.r, sunLight.b) << "the day's sun is warm";
        EXPECT_GT(Luminance(ambient), 0.4f);
        EXPECT_TRUE(points.empty()) << "no lamps by day";
    }

    // Headless: nothing draws, so no texture was made for the scenery or the board.
    EXPECT_EQ(engine::CachedProceduralTextureCount(), 0u);
    // The count above covers only the procedural cache; this walk also catches a texture that
    // reached a material some other way.
    std::vector<engine::MeshRenderer*> renderers;
    Renderers(*root, renderers);
    for (const engine::MeshRenderer* r : renderers)
        for (const engine::Material& m : r->materials) EXPECT_EQ(m.mainTexture, 0u) << r->gameObject().name();
}

// A new level needs a row here to be checked. The names serve twice, as keys for the lookup and,
// with spaces removed, as test names: "Summer Night" becomes SummerNight.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, NightLighting,
                         ::testing::Values(Case{"Summer Night", true}, Case{"Starry Night", true},
                                           Case{"Night Targets", true}, Case{"Stadium Lights", true},
                                           Case{"Backyard Morning", false}, Case{"Stadium Day", false},
                                           Case{"Sunny Beach", false}, Case{"Backyard Sunset", false},
                                           Case{"Park Evening", false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
