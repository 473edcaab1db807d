// A close look at the bags as the game builds them (the match's model of an
// item, the opponent's bag): a soft bag whose darker piping rings its rim, lit
// brighter on its plump middle than on the slope down to the rim, with its
// pattern printed on the fabric. Drawn offscreen; the picture is kept in
// /tmp/cornhole_bag_closeup.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "match/BagTemplates.h"
#include "match/ItemModels.h"
#include "support/Screenshots.h"

namespace {

using namespace Vantor;
using engine::GameObject;
using testsupport::Rgb;

const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

int Brightness(const Rgb& c) {
    return c.r + c.g + c.b;
}

class BagCloseUp : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
    }
    const UnlockableContentScriptable& Named(const std::string& name) const {
        for (const auto& item : assets.Catalogue(UnlockableContentType::BAG))
            if (item.name == name) return item;
        ADD_FAILURE() << "no bag " << name;
        return assets.Catalogue(UnlockableContentType::BAG)[0];
    }
    Rgb At(const glm::vec3& world) const {
        const glm::ivec2 p = testsupport::PixelOfWorld(gl.renderer(), image, world);
        return testsupport::PixelFromTop(image, p.x, p.y);
    }

    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
    GameAssets assets;
    engine::Image image;
};

TEST_F(BagCloseUp, PipingRingsTheRimAndPatternsArePrintedOnTheFabric) {
    GameObject* root = GameObject::Create("Bags");
    const char* names[] = {"Classic Red", "Sunset Stripe", "Checker Flag", "Midnight Star", "Lime Twist"};
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 6; ++i) {
        GameObject* bag = i < 5 ? Vantor::BagTemplates::BuildBagModel(&Named(names[i]), *root)
                                : Vantor::ItemModels::BuildOpponentBag(root);
        const glm::vec3 at{static_cast<float>(i % 2) * 0.19f - 0.095f, 0.02f,
                           static_cast<float>(i / 2) * 0.19f - 0.19f};
        bag->transform().SetPosition(at);
        centres.push_back(at);
    }
    GameObject* eye = GameObject::Create("Main Camera", root);
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>()->fieldOfView = 40.0f;
    eye->transform().SetPosition({0.0f, 0.9f, -0.55f});
    eye->transform().SetRotation(engine::LookRotation(glm::vec3(0.0f, -0.9f, 0.55f), glm::vec3(0, 1, 0)));
    image = gl.Shoot(runtime, "cornhole_bag_closeup");

    // The plain red bag: the piping at its near rim is darker than the
    // fabric just inside it, and the middle is red.
    const glm::vec3 red = centres[0];
    const Rgb middle = At(red + glm::vec3(0.0f, 0.02f, 0.0f));
    const Rgb fabric = At(red + glm::vec3(0.0f, 0.016f, -0.05f));
    const Rgb piping = At(red + glm::vec3(0.0f, 0.0f, -0.0775f));
    EXPECT_GT(middle.r, 2 * middle.g) << middle;
    EXPECT_LT(piping.r, fabric.r - 20) << "no darker piping at the rim: " << piping << " by " << fabric;
    EXPECT_GT(piping.r, 2 * piping.g) << "the piping is not a shade of the fabric: " << piping;

    // Printed patterns: a pale check at the checked bag's middle between dark
    // cells, a pale star on the navy one, two halves on the two-tone one.
    const float cell = 0.152f / 3.0f;
    const Rgb check = At(centres[2] + glm::vec3(0.0f, 0.02f, 0.0f));
    const Rgb dark = At(centres[2] + glm::vec3(cell, 0.018f, 0.0f));
    EXPECT_GT(Brightness(check), Brightness(dark) + 150) << check << " on " << dark;
    const Rgb star = At(centres[3] + glm::vec3(0.0f, 0.02f, 0.0f));
    const Rgb navy = At(centres[3] + glm::vec3(0.05f, 0.016f, 0.045f));
    EXPECT_GT(Brightness(star), Brightness(navy) + 100) << star << " on " << navy;
    const Rgb left = At(centres[4] + glm::vec3(-0.04f, 0.018f, 0.0f));
    const Rgb right = At(centres[4] + glm::vec3(0.04f, 0.018f, 0.0f));
    const int apart = std::abs(left.r - right.r) + std::abs(left.g - right.g) + std::abs(left.b - right.b);
    EXPECT_GT(apart, 40) << left << " and " << right;
}

}  // namespace
