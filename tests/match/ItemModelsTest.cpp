// The item models follow the catalogue's look data: every shipped item of a
// kind builds a model that differs from every other of that kind (parts,
// colours, particle settings), each pattern adds its parts both in the model
// and on the match's bags and boards, and offscreen pictures of a level with
// different items equipped show them apart. The pictures are also written to
// /tmp for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "base/GameAssets.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshRenderer.h"
#include "match/BagTemplates.h"
#include "match/BoardBuilder.h"
#include "match/Environments.h"
#include "match/ItemModels.h"
#include "support/Screenshots.h"

namespace {

using namespace Vantor;
using engine::GameObject;
using testsupport::Rgb;

// Both catalogue.json and levels.json are opened below this directory, so the tests run on the
// real content and can fail after a change to the data alone.
const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

// The colour is written as the integer channel values from testsupport::Channel, so comparing two
// of these strings ignores float differences too small to change a channel.
std::string Colour(const glm::vec4& c) {
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", testsupport::Channel(c.r), testsupport::Channel(c.g),
                  testsupport::Channel(c.b), testsupport::Channel(c.a));
    return text;
}

// What a model shows: every part with its mesh size, material colour and
// place, and the settings of any particle system.
void Describe(const GameObject& object, std::ostringstream& out) {
    // The part's name opens its entry, so two models whose parts differ only in name already count
    // as different.
    out << object.name();
    // Local values keep the text independent of where the model stands. Rotation is not written,
    // so turning a part does not change the look.
    const glm::vec3 p = object.transform().localPosition(), s = object.transform().localScale();
    // Rounding hides float noise: positions keep thousandths and scales hundredths, so an x of
    // 0.0214 is written as 21 and a scale of 1.254 as 125.
    out << "@" << std::lround(p.x * 1000) << "," << std::lround(p.y * 1000) << "," << std::lround(p.z * 1000)
        << "x" << std::lround(s.x * 100) << "," << std::lround(s.y * 100) << "," << std::lround(s.z * 100);
    // Only the vertex count and the first material stand for the surface. A renderer must have a
    // mesh, and at(0) throws if it has no material.
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>())
        out << " mesh " << renderer->mesh->vertices.size() << " " << Colour(renderer->materials.at(0).color);
    // An effect has little geometry to tell it apart, so its colours, speed, size, gravity, shape
    // and blending go into the text. A missing startColorMax is written as the zero colour.
    if (const auto* fx = object.GetComponent<engine::ParticleSystem>()) {
        out << " fx " << Colour(fx->main.startColor) << " "
            << Colour(fx->main.startColorMax.value_or(glm::vec4(0.0f))) << " " << fx->main.startSpeed.min
            << "-" << fx->main.startSpeed.max << " " << fx->main.startSize.min << "-"
            << fx->main.startSize.max << " g" << fx->main.gravity.y << " shape"
            << static_cast<int>(fx->shape.type) << " add" << fx->renderer.additive;
        // Bursts are written in list order, so both their number and their counts take part in the
        // comparison.
        for (const auto& burst : fx->emission.bursts) out << " n" << burst.count;
    }
    // The brackets make nesting part of the look: a part A with children B and C gives A[B[]C[]],
    // while C under B gives A[B[C[]]].
    out << "[";
    for (const GameObject* child : object.children()) Describe(*child, out);
    out << "]";
}

// The result is a plain string that holds nothing of the model, so it stays usable after the model
// is destroyed.
std::string Look(const GameObject& model) {
    std::ostringstream out;
    Describe(model, out);
    return out.str();
}

// The count takes in the object itself and its whole subtree, and the name must match exactly: a
// bag with three children named Stripe gives 3.
std::size_t CountParts(const GameObject& object, const std::string& name) {
    std::size_t count = object.name() == name ? 1 : 0;
    for (const GameObject* child : object.children()) count += CountParts(*child, name);
    return count;
}

// The search goes depth first, parent before children, and returns the first match, which may be
// the object passed in. Without a match it returns nullptr, so callers check before using the
// part.
const GameObject* FindPart(const GameObject& object, const std::string& name) {
    if (object.name() == name) return &object;
    for (const GameObject* child : object.children())
        if (const GameObject* found = FindPart(*child, name)) return found;
    return nullptr;
}

// The enum's number is used directly as the index, so this list must stay in the enum's order and
// grow with it; there is no range check. The result becomes part of a test name, where gtest
// accepts only letters, digits and underscores.
std::string KindName(UnlockableContentType type) {
    const char* names[] = {"Bags", "Boards", "Characters", "Effects"};
    return names[static_cast<int>(type)];
}

// The test parameter is the item kind, so each kind runs as its own test with a fresh runtime and
// a freshly loaded catalogue.
class ShippedItemModels : public ::testing::TestWithParam<UnlockableContentType> {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the body can rely on a loaded
    // catalogue.
    void SetUp() override { ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json")); }
    engine::Runtime runtime;
    GameAssets assets;
};

TEST_P(ShippedItemModels, EveryItemOfAKindLooksDifferent) {
    const auto& catalogue = assets.Catalogue(GetParam());
    // With fewer than two items the loop below would pass without comparing anything.
    ASSERT_GE(catalogue.size(), 2u);
    std::map<std::string, std::string> seen;  // look -> item name
    for (const auto& item : catalogue) {
        GameObject* model = ItemModels::Build(item);
        ASSERT_NE(model, nullptr) << item.name;
        // The look is taken before Destroy, because the model is gone from the runtime's care
        // after that.
        const std::string look = Look(*model);
        // When the look is already known, emplace keeps the old entry and returns an iterator to
        // it, so the message can name both items. The check is not fatal, so one run reports all
        // the duplicates of a kind.
        const auto [where, fresh] = seen.emplace(look, item.name);
        EXPECT_TRUE(fresh) << item.name << " looks exactly like " << where->second;
        runtime.Destroy(model);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedItemModels,
                         ::testing::Values(UnlockableContentType::BAG, UnlockableContentType::BOARD,
                                           UnlockableContentType::CHARACTER, UnlockableContentType::FX),
                         [](const auto& tested) { return KindName(tested.param); });

// The three colours are far apart (red, blue, yellow), so a part painted with the wrong one cannot
// pass the second-colour check. The model name needs the kind's own prefix, which is why it is put
// together from ModelPrefix.
UnlockableContentScriptable Item(UnlockableContentType type, const char* pattern) {
    UnlockableContentScriptable item;
    item.contentType = type;
    item.name = pattern;
    item.contentToLoad = std::string(ModelPrefix(type)) + "test";
    item.color = {0.8f, 0.2f, 0.2f, 1.0f};
    item.pattern = pattern;
    item.secondColor = glm::vec4(0.1f, 0.3f, 0.9f, 1.0f);
    item.accentColor = glm::vec4(0.9f, 0.9f, 0.1f, 1.0f);
    return item;
}

// Each pattern's parts, in the item's second colour, on the model and (bags
// and boards) on what the match builds for the equipped item.
TEST(ItemModelPatterns, EachPatternAddsItsPartsInTheSecondColour) {
    using T = UnlockableContentType;
    // The kind is part of the case because a pattern name alone is not enough: stripes means three
    // parts on a bag but two on a board, and twoTone names its part Half on one and FrontHalf on
    // the other.
    struct Case {
        T type;
        const char* pattern;
        const char* part;
        std::size_t count;
    };
    const Case cases[] = {
        {T::BAG, "stripes", "Stripe", 3},
        {T::BAG, "checks", "Check", 5},
        {T::BAG, "star", "Star", 2},
        {T::BAG, "twoTone", "Half", 1},
        {T::BAG, "band", "Band", 1},
        {T::BOARD, "stripes", "Stripe", 2},
        {T::BOARD, "disc", "LogoDisc", 1},
        {T::BOARD, "planks", "PlankSeam", 5},
        {T::BOARD, "border", "Border", 4},
        {T::BOARD, "twoTone", "FrontHalf", 1},
        {T::CHARACTER, "cap", "Cap", 1},
        {T::CHARACTER, "topHat", "HatCrown", 1},
        {T::CHARACTER, "beanie", "Beanie", 1},
        {T::CHARACTER, "crown", "Crown", 1},
        {T::CHARACTER, "headband", "Headband", 1},
    };
    engine::Runtime runtime;
    for (const Case& c : cases) {
        // The failing checks below do not name the pattern, so the trace adds it to their
        // messages.
        SCOPED_TRACE(c.pattern);
        const UnlockableContentScriptable item = Item(c.type, c.pattern);
        GameObject* model = ItemModels::Build(item);
        EXPECT_EQ(CountParts(*model, c.part), c.count);
        const GameObject* part = FindPart(*model, c.part);
        // The next check dereferences the part, so a missing one has to end the test here.
        ASSERT_NE(part, nullptr);
        // The strings compare rounded channels, and only the first part with the name is looked
        // at; the count above covers the others.
        EXPECT_EQ(Colour(part->GetComponent<engine::MeshRenderer>()->materials.at(0).color),
                  Colour(*item.secondColor));

        // This copy differs from the item in its pattern alone, so finding no such part on it
        // shows that the pattern adds the parts and the base model does not.
        UnlockableContentScriptable plain = item;
        plain.pattern.clear();
        GameObject* plainModel = ItemModels::Build(plain);
        EXPECT_EQ(CountParts(*plainModel, c.part), 0u) << "the plain look has none";

        // Characters leave this null and skip the check below, since only bags and boards have a
        // separate builder for the match. Its part count must agree with the one on the item
        // model.
        GameObject* inMatch = nullptr;
        GameObject* parent = GameObject::Create("Parent");
        if (c.type == T::BAG) inMatch = BagTemplates::BuildBagModel(&item, *parent);
        if (c.type == T::BOARD) inMatch = BuildBoard(*parent, &item, BoardZoneLayout::Standard);
        if (inMatch) {
            EXPECT_EQ(CountParts(*inMatch, c.part), c.count) << "the match's own model";
        }
        // The match's model is not listed because it was built under the parent, which is.
        for (GameObject* object : {model, plainModel, parent}) runtime.Destroy(object);
        runtime.RunFrames(1);
    }
}

TEST(ItemModelPatterns, EffectStylesAndColoursComeFromTheItem) {
    engine::Runtime runtime;
    UnlockableContentScriptable fire = Item(UnlockableContentType::FX, "fire");
    UnlockableContentScriptable snow = Item(UnlockableContentType::FX, "snow");
    // White replaces the red from Item, so the two effects differ in main colour as well as in
    // style.
    snow.color = {1.0f, 1.0f, 1.0f, 1.0f};
    const auto* a = ItemModels::Build(fire)->GetComponent<engine::ParticleSystem>();
    const auto* b = ItemModels::Build(snow)->GetComponent<engine::ParticleSystem>();
    // Both pointers are dereferenced from here on, so an effect without a particle system must
    // stop the test.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Positive y points up, so the sign of the gravity alone tells rising flames from falling
    // snow.
    EXPECT_GT(a->main.gravity.y, 0.0f) << "flames rise";
    EXPECT_LT(b->main.gravity.y, 0.0f) << "snow falls";
    EXPECT_TRUE(a->renderer.additive);
    EXPECT_FALSE(b->renderer.additive);
    EXPECT_EQ(Colour(a->main.startColor), Colour(fire.color));
    // The maximum colour is optional and has to be present before the next line may dereference
    // it.
    ASSERT_TRUE(a->main.startColorMax.has_value());
    EXPECT_EQ(Colour(*a->main.startColorMax), Colour(*fire.secondColor));
    EXPECT_EQ(Colour(b->main.startColor), Colour(snow.color));
}

// Without a secondColor the details take a shade that differs from the main
// colour, dark on light items and light on dark ones.
TEST(ItemModelPatterns, DerivedSecondColourStandsOut) {
    struct Case {
        glm::vec4 color;
        bool darker;
    };
    // The light case sums to 0.95 + 0.9 + 0.3 = 2.15, so its second colour must stay below 1.65.
    // The dark case sums to 0.5 and must rise above 1.0.
    const Case cases[] = {{{0.95f, 0.9f, 0.3f, 1.0f}, true}, {{0.1f, 0.1f, 0.3f, 1.0f}, false}};
    for (const Case& c : cases) {
        UnlockableContentScriptable item;
        item.color = c.color;
        const glm::vec4 second = ItemModels::SecondColor(item);
        // The sum of red, green and blue serves as the brightness; alpha is left out so that a
        // change in opacity cannot count as contrast.
        const float before = c.color.r + c.color.g + c.color.b, after = second.r + second.g + second.b;
        if (c.darker)
            EXPECT_LT(after, before - 0.5f);
        else
            EXPECT_GT(after, before + 0.5f);
    }
}

// A backyard level with boards, bags and characters from the catalogue, seen
// from the thrower's place.
class ItemScreenshot : public ::testing::Test {
  protected:
    // Each step is fatal, so a test body runs only with an open GL context, an attached renderer
    // and at least one classic level, which Stage takes by index 0.
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
        ASSERT_TRUE(assets.LoadLevelsFromFile(kContent / "levels.json"));
        ASSERT_FALSE(assets.classicLevels.empty());
    }

    // An unknown name is recorded as a failure, but the first item of the kind is still returned
    // so that the caller has something to build. That fallback needs a catalogue that is not
    // empty.
    const UnlockableContentScriptable& Named(UnlockableContentType type, const std::string& name) const {
        for (const auto& item : assets.Catalogue(type))
            if (item.name == name) return item;
        ADD_FAILURE() << "no item " << name;
        return assets.Catalogue(type)[0];
    }

    // The result depends on the current picture and on the renderer's state, so image must be shot
    // before a world point is looked up.
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        return testsupport::PixelOfWorld(gl.renderer(), image, world);
    }

    // The level with `board` equipped, three bags on it and two characters
    // beside the lane; returns the board's top.
    GameObject* Stage(const UnlockableContentScriptable& board, const std::vector<std::string>& bags,
                      const std::vector<std::string>& characters) {
        const LevelTemplate& level = assets.classicLevels[0];
        GameObject* root = GameObject::Create("Level");
        // The root is kept so that a test can destroy the whole level, camera included, before it
        // stages another.
        stage = root;
        const LevelSceneNodes nodes = BuildLevelScene(level, *root);
        // BuildLevelScene leaves the board's mesh parent empty, so the equipped board is added
        // here with the level's own zone layout.
        GameObject* built = BuildBoard(*nodes.boardMeshParent.Get(), &board, level.boardZones);
        GameObject* top = built->FindChild("BoardTop");
        // The places are local to the board's top, so the bags follow whatever position and slope
        // the board has.
        const glm::vec3 places[] = {{-0.16f, 0.021f, -0.35f}, {0.16f, 0.021f, -0.3f}, {0.0f, 0.021f, 0.05f}};
        // The second bound matches the length of places; names beyond the third are ignored.
        for (std::size_t i = 0; i < bags.size() && i < 3; ++i)
            BagTemplates::BuildBagModel(&Named(UnlockableContentType::BAG, bags[i]), *top)
                ->transform()
                .SetLocalPosition(places[i]);
        const glm::vec3 anchor = nodes.boardAnchor.Get()->transform().position();
        for (std::size_t i = 0; i < characters.size() && i < 2; ++i) {
            GameObject* figure =
                ItemModels::Build(Named(UnlockableContentType::CHARACTER, characters[i]), root);
            // The first figure stands 0.75 to the negative x side of the anchor and the second
            // 0.75 to the positive side, both 2 units nearer to the thrower.
            figure->transform().SetPosition(anchor + glm::vec3(i == 0 ? -0.75f : 0.75f, 0.0f, -2.0f));
            // Half a turn about the vertical axis brings the model's own +z side round to -z,
            // where the thrower's view is.
            figure->transform().SetRotation(glm::angleAxis(3.14159f, glm::vec3(0, 1, 0)));
        }
        // The camera hangs under the level's root, so destroying the stage also removes it and the
        // next stage brings the only main camera.
        GameObject* cameraObject = GameObject::Create("Main Camera", root);
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>()->fieldOfView = level.view.fieldOfView;
        cameraObject->transform().SetPosition(nodes.throwerView.Get()->transform().position());
        cameraObject->transform().SetRotation(nodes.throwerView.Get()->transform().rotation());
        return top;
    }

    // The colour comes from the last picture stored in image, so the camera must still be the one
    // that took it.
    Rgb At(const glm::vec3& world) const {
        const glm::ivec2 p = PixelOf(world);
        return testsupport::PixelFromTop(image, p.x, p.y);
    }

    // Members are destroyed in reverse order, so gl goes before the runtime that its renderer is
    // attached to.
    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
    GameAssets assets;
    engine::Image image;
    GameObject* stage = nullptr;  // the last Stage's root
};

// The channel differences are added up: (200,160,40) against (90,50,140) gives 110 + 110 + 100 =
// 320.
int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(ItemScreenshot, DifferentItemsShowApartInTheLevel) {
    using T = UnlockableContentType;
    // Royal Crest: purple with a gold logo disc in the front half.
    GameObject* top =
        Stage(Named(T::BOARD, "Royal Crest"), {"Checker Flag", "Sunset Stripe", "Midnight Star"},
              {"Captain Flint", "Lady Ace"});
    // The matrix is read while this board exists. The world points made from it are plain values
    // and outlive the board.
    const glm::mat4 toWorld = top->transform().localToWorldMatrix();
    const engine::shapes::HoleLayout layout = BoardDimensions{}.top;
    // The sample sits 0.13 along z from a point 22% of the board's length towards the front. For a
    // length of 1.2 that would be -0.264 + 0.13 = -0.134, which keeps it off the spots where Stage
    // puts the bags.
    const glm::vec3 ring = glm::vec3(toWorld * glm::vec4(0.0f, 0.004f, -layout.length * 0.22f + 0.13f, 1.0f));
    const glm::vec3 plainFace = glm::vec3(toWorld * glm::vec4(0.2f, 0.004f, 0.15f, 1.0f));
    image = gl.Shoot(runtime, "cornhole_items_royal_crest");
    const Rgb gold = At(ring), purple = At(plainFace);
    // The checks compare channels with each other and not with fixed values, so they hold under a
    // range of lighting: gold has red and green well above blue, purple has blue above green.
    EXPECT_GT(gold.r, gold.b + 60) << "gold disc " << gold;
    EXPECT_GT(gold.g, gold.b + 30) << "gold disc " << gold;
    EXPECT_GT(purple.b, purple.g + 20) << "purple paint " << purple;
    EXPECT_GT(Distance(gold, purple), 120);
    // The first level must be gone before the second is staged, or the next picture would contain
    // two boards and two main cameras.
    runtime.Destroy(stage);
    runtime.RunFrames(1);

    // Stadium Pro: green with white side stripes, no disc at the same place.
    top = Stage(Named(T::BOARD, "Stadium Pro"), {"Picnic Plaid", "Bubblegum", "Lava Flow"},
                {"Rookie", "Duke Diamond"});
    image = gl.Shoot(runtime, "cornhole_items_stadium_pro");
    // The same world point is used again, since both boards stand in the same level at the same
    // place; that makes this colour directly comparable with the gold one.
    const Rgb green = At(ring);
    // The old top was destroyed with its stage, so the matrix comes from the new one. The local
    // point is the one that showed plain purple before.
    const Rgb stripe =
        At(glm::vec3(top->transform().localToWorldMatrix() * glm::vec4(0.2f, 0.004f, 0.15f, 1.0f)));
    EXPECT_GT(green.g, green.r + 30) << "green paint " << green;
    EXPECT_GT(stripe.r, 170) << "white stripe " << stripe;
    EXPECT_GT(stripe.b, 170) << "white stripe " << stripe;
    EXPECT_GT(Distance(green, gold), 120) << "the two boards differ at the disc's place";
}

// A close look at bags side by side on the ground: the plain, striped,
// checked, starred and two-tone bags differ at their centres or their edges.
TEST_F(ItemScreenshot, BagPatternsShowUpClose) {
    // The order matters: the samples below pick bags by their index in this list, so a new bag
    // belongs at the end.
    const char* names[] = {"Classic Red",   "Sunset Stripe", "Checker Flag",
                           "Midnight Star", "Lime Twist",    "Bullseye"};
    GameObject* root = GameObject::Create("Row");
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 6; ++i) {
        GameObject* bag = ItemModels::Build(Named(UnlockableContentType::BAG, names[i]), root);
        // The bags form two columns and three rows, 0.2 apart. Index 3 gives x = 0.2 - 0.1 = 0.1
        // and z = 0.2 - 0.2 = 0.
        const glm::vec3 at{static_cast<float>(i % 2) * 0.2f - 0.1f, 0.02f,
                           static_cast<float>(i / 2) * 0.2f - 0.2f};
        bag->transform().SetPosition(at);
        // The sample point is raised by 0.03 so that it is projected from about the bag's upper
        // side and not from its base.
        centres.push_back(at + glm::vec3(0, 0.03f, 0));
    }
    GameObject* cameraObject = GameObject::Create("Main Camera", root);
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = 40.0f;
    cameraObject->transform().SetPosition({0.0f, 1.05f, -0.25f});
    // The view goes almost straight down, where the y axis is nearly parallel to it and makes a
    // poor up direction, so z is given as up.
    cameraObject->transform().SetRotation(
        engine::LookRotation(glm::vec3(0, -1.0f, 0.18f), glm::vec3(0, 0, 1)));
    image = gl.Shoot(runtime, "cornhole_items_bag_row");
    // Classic Red is red all over; Checker Flag's centre is a pale check
    // between black cells; Midnight Star's centre is its pale star on navy.
    const float cell = 0.152f / 3.0f;
    const Rgb red = At(centres[0]);
    // A third of 0.152 is about 0.051, so the second sample lands one cell to the side of the
    // centre check.
    const Rgb check = At(centres[2]), black = At(centres[2] + glm::vec3(cell, 0, 0));
    // The navy sample goes out diagonally, towards a corner that the star in the middle leaves
    // free.
    const Rgb star = At(centres[3]), navy = At(centres[3] + glm::vec3(0.055f, 0, 0.055f));
    // The two samples lie 0.05 to either side of the centre along x, one on each half of the bag.
    const Rgb twoTone = At(centres[4] - glm::vec3(0.05f, 0, 0)),
              otherHalf = At(centres[4] + glm::vec3(0.05f, 0, 0));
    EXPECT_GT(red.r, 2 * red.g) << red;
    EXPECT_GT(check.r + check.g + check.b, black.r + black.g + black.b + 150) << check << " on " << black;
    EXPECT_GT(star.r + star.g, navy.r + navy.g + 100) << star << " on " << navy;
    EXPECT_GT(Distance(twoTone, otherHalf), 40) << twoTone << " and " << otherHalf;
}

}  // namespace
