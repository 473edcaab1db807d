// Whose bag is whose: the opponent's team colour is chosen against the
// player's bag, far enough from every bag of the catalogue, and the
// opponent's bags (on the lane and in the opponent's hand) wear it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "base/GameAssets.h"
#include "engine/render/MeshRenderer.h"
#include "match/BagTemplates.h"
#include "match/ItemModels.h"
#include "support/BagLane.h"

namespace {

namespace Bags = Vantor::BagTemplates;
// A colour from its sRGB hex value.
constexpr glm::vec4 Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, 1.0f};
}

constexpr glm::vec4 kRed = Hex(0xEB5757);
constexpr glm::vec4 kPurple = Hex(0x9B51E0);

// The colours two sides must never share, measured two ways: round the colour
// wheel (for bags with a colour of their own) and straight through RGB.
constexpr float kMinHueApart = 40.0f;
constexpr float kMinRgbApart = 0.30f;

float Chroma(const glm::vec4& c) {
    return std::fmax(c.r, std::fmax(c.g, c.b)) - std::fmin(c.r, std::fmin(c.g, c.b));
}
float RgbApart(const glm::vec4& a, const glm::vec4& b) {
    return glm::length(glm::vec3(a) - glm::vec3(b));
}

TEST(TeamColour, HuesOfTheWheel) {
    struct Case {
        glm::vec4 colour;
        float hue;
    };
    const Case cases[] = {
        {Hex(0xFF0000), 0.0f},   {Hex(0xFFFF00), 60.0f},  {Hex(0x00FF00), 120.0f}, {Hex(0x0000FF), 240.0f},
        {Hex(0xFF00FF), 300.0f}, {Hex(0xFF0080), 329.9f}, {Hex(0x808080), 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Bags::HueOf(c.colour), c.hue, 0.2f) << c.hue;
    EXPECT_FLOAT_EQ(Bags::HueDistance(350.0f, 10.0f), 20.0f) << "the short way round";
    EXPECT_FLOAT_EQ(Bags::HueDistance(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Bags::HueDistance(300.0f, 60.0f), 120.0f);
}

TEST(TeamColour, RedUnlessTheBagIsReddish) {
    struct Case {
        const char* name;
        glm::vec4 bag;
        glm::vec4 opponent;
    };
    const Case cases[] = {
        {"red", Hex(0xC0392B), kPurple},
        {"the opponent's own red", kRed, kPurple},
        {"orange", Hex(0xFF8C42), kPurple},
        {"pink", Hex(0xFF6FB5), kPurple},
        {"gold, just far enough", Hex(0xE1B12C), kRed},
        {"blue", Hex(0x2E86DE), kRed},
        {"green", Hex(0x7ED957), kRed},
        {"violet", Hex(0x8E44AD), kRed},
        {"black", Hex(0x2B2B2B), kRed},
        {"white", Hex(0xFFFFFF), kRed},
        {"a greyish red has no hue to clash with", Hex(0x8A7A78), kRed},
    };
    for (const Case& c : cases) EXPECT_EQ(Bags::OpponentColorAgainst(c.bag), c.opponent) << c.name;
}

// Every bag the player can own, against the colour the opponent then takes.
TEST(TeamColour, DiffersEnoughFromEveryBagOfTheCatalogue) {
    Vantor::GameAssets assets;
    ASSERT_TRUE(assets.LoadFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "catalogue.json"));
    ASSERT_FALSE(assets.unlockableBagScriptableArray.empty());
    for (const Vantor::UnlockableContentScriptable& bag : assets.unlockableBagScriptableArray) {
        SCOPED_TRACE(bag.name);
        const glm::vec4 opponent = Bags::OpponentColorAgainst(bag.color);
        EXPECT_GE(RgbApart(opponent, bag.color), kMinRgbApart);
        if (Chroma(bag.color) >= Bags::kGreyChroma) {
            EXPECT_GE(Bags::HueDistance(Bags::HueOf(opponent), Bags::HueOf(bag.color)), kMinHueApart);
        }
        // Nor may the team colour pass for the player's own blue accent.
        EXPECT_GE(Bags::HueDistance(Bags::HueOf(opponent), Bags::HueOf(Bags::PlayerBagColor())),
                  kMinHueApart);
    }
}

// On the lane: the opponent's bags and the bag in the opponent's hand follow
// the bag the player has equipped when they are made.
class EquippedBagColour : public bagtest::BagLane {
  protected:
    static glm::vec4 ModelColour(engine::GameObject& root) {
        auto* renderer = root.GetComponentInChildren<engine::MeshRenderer>();
        return renderer ? renderer->materials.at(0).color : glm::vec4(0.0f);
    }
    std::int32_t IndexOf(const std::string& name) const {
        const auto& bags = Vantor::ApplicationManager::assets().unlockableBagScriptableArray;
        for (std::size_t i = 0; i < bags.size(); ++i)
            if (bags[i].name == name) return static_cast<std::int32_t>(i);
        return -1;
    }
};

TEST_F(EquippedBagColour, OpponentBagsTakeTheTeamColourOfTheEquippedBag) {
    struct Case {
        const char* bag;
        glm::vec4 opponent;
    };
    for (const Case& c : {Case{"Classic Red", kPurple}, Case{"Ocean Blue", kRed}, Case{"Bubblegum", kPurple},
                          Case{"Checker Flag", kRed}}) {
        SCOPED_TRACE(c.bag);
        const std::int32_t index = IndexOf(c.bag);
        ASSERT_GE(index, 0);
        manager->SetCurrentUnlockableContent(Vantor::UnlockableContentType::BAG, index);
        EXPECT_EQ(Bags::OpponentBagColor(), c.opponent);
        Vantor::Cornbag* opponent = OpponentBag(0);
        EXPECT_EQ(ModelColour(opponent->gameObject()), c.opponent);
        engine::GameObject* inHand = Vantor::ItemModels::BuildOpponentBag();
        EXPECT_EQ(ModelColour(*inHand), c.opponent);
        // The player's own bag keeps the item's colour.
        Vantor::PlayerCornbagScript* player = PlayerBag(0);
        EXPECT_EQ(ModelColour(player->gameObject()),
                  Vantor::ApplicationManager::assets()
                      .unlockableBagScriptableArray[static_cast<std::size_t>(index)]
                      .color);
        game.runtime().Destroy(&opponent->gameObject());
        game.runtime().Destroy(inHand);
        game.runtime().Destroy(&player->gameObject());
        Frames(1);
    }
}

}  // namespace
