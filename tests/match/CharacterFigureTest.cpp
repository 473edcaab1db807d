// The characters beside the board: every catalogue character builds a
// figure of its own (shape and colours), the animations move the figure as
// their names say and set the face's mood, each side's throw makes its
// character toss, and the face pictures differ by mood and by look. An
// offscreen picture of every character side by side is written to /tmp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameManager.h"
#include "match/Character.h"
#include "match/CharacterFace.h"
#include "match/CharacterModel.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match/Environments.h"
#include "match/ItemModels.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"

namespace {

using namespace Vantor;
using engine::GameObject;

const std::filesystem::path kContent = CORNHOLE_CONTENT_DIR;

// Depth-first search that tests the object itself before its children, so the first match in tree
// order wins when a name occurs twice. Returns nullptr when no part has the name, which callers
// must rule out before dereferencing.
const GameObject* FindPart(const GameObject& object, const std::string& name) {
    if (object.name() == name) return &object;
    for (const GameObject* child : object.children())
        if (const GameObject* found = FindPart(*child, name)) return found;
    return nullptr;
}

// Rounds to whole centimetres so that float noise can't make two equal shapes read as different:
// 0.124 m gives 12 and 0.126 m gives 13.
long Cm(float metres) {
    return std::lround(metres * 100.0f);
}

// The figure's shape without its colours: every part's name, vertex count
// and mesh extent.
void Shape(const GameObject& object, std::ostringstream& out) {
    // Parts are written parent first, with the children inside brackets, so the nesting counts as
    // part of the shape too. A childless part "Head" with no mesh, 1.5 m above its parent's
    // origin, reads "Head@150[]".
    out << object.name();
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
        // The bounds start inside out, so the first vertex replaces both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : renderer->mesh->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Only the part's own scale is applied, not its parents' scales or any rotation: a mesh
        // 0.5 m wide under a local scale of 2 is written as 100.
        const glm::vec3 s = object.transform().localScale();
        out << " " << renderer->mesh->vertices.size() << " " << Cm((hi.x - lo.x) * s.x) << "x"
            << Cm((hi.y - lo.y) * s.y) << "x" << Cm((hi.z - lo.z) * s.z);
    }
    // Only the height above the parent goes into the text; a part shifted sideways or forward
    // leaves the shape unchanged.
    out << "@" << Cm(object.transform().localPosition().y) << "[";
    for (const GameObject* child : object.children()) Shape(*child, out);
    out << "]";
}

// Adds the "r,g,b" text of every material in the tree to the caller's set. Repeated colours
// collapse and order is lost, so two figures compare equal when they use the same palette,
// whichever parts wear it. Alpha is left out.
void Colours(const GameObject& object, std::set<std::string>& out) {
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>())
        for (const auto& m : renderer->materials) {
            const testsupport::Rgb c = testsupport::ToRgb(m.color);
            out.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        }
    for (const GameObject* child : object.children()) Colours(*child, out);
}

// Each figure is reduced to a shape text and a colour set, then compared with those of all the
// figures before it. Every pair is thus checked once: ten characters make 45 pairs.
TEST(CharacterFigures, EveryCatalogueCharacterHasItsOwnShapeAndColours) {
    engine::Runtime runtime;
    GameAssets assets;
    ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
    const auto& characters = assets.unlockableCharacterScriptableArray;
    // Without a minimum, an empty catalogue would skip the loop below and pass with nothing
    // checked.
    ASSERT_GE(characters.size(), 10u);
    struct Seen {
        std::string name, shape;
        std::set<std::string> colours;
    };
    std::vector<Seen> seen;
    for (const auto& item : characters) {
        SCOPED_TRACE(item.name);
        const CharacterParts parts = CharacterModel::Build(item);
        ASSERT_NE(parts.root, nullptr);
        for (const char* part : {"Legs", "Body", "Head", "Face", "LeftArm", "RightArm", "Hand"})
            EXPECT_NE(FindPart(*parts.root, part), nullptr) << part;
        EXPECT_NE(parts.face, nullptr);
        // As a child of the right arm, the hand follows the arm's swing without being moved
        // itself.
        EXPECT_EQ(parts.hand->parent(), parts.rightArm);
        std::ostringstream shape;
        Shape(*parts.root, shape);
        Seen entry{item.name, shape.str(), {}};
        Colours(*parts.root, entry.colours);
        // The item's own colours are worn: the outfit and the legwear.
        EXPECT_TRUE(entry.colours.count(std::to_string(testsupport::ToRgb(item.color).r) + "," +
                                        std::to_string(testsupport::ToRgb(item.color).g) + "," +
                                        std::to_string(testsupport::ToRgb(item.color).b)));
        for (const Seen& other : seen) {
            EXPECT_NE(entry.shape, other.shape) << "built exactly like " << other.name;
            EXPECT_NE(entry.colours, other.colours) << "coloured exactly like " << other.name;
        }
        // Stored only after the comparisons, or the figure would be found identical to itself.
        seen.push_back(std::move(entry));
        // The stored entries hold text and no pointers into the figure, so they outlive it.
        runtime.Destroy(parts.root);
    }
}

// A figure stays a few merged meshes: the draw count of two characters per
// frame stays modest however the look is dressed.
TEST(CharacterFigures, StaticPartsAreMergedIntoFewMeshes) {
    engine::Runtime runtime;
    GameAssets assets;
    ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
    for (const auto& item : assets.unlockableCharacterScriptableArray) {
        const CharacterParts parts = CharacterModel::Build(item);
        std::size_t renderers = 0, subMeshes = 0;
        // An explicit stack walks the whole tree. The visiting order doesn't matter, as only
        // totals are kept.
        std::vector<const GameObject*> open{parts.root};
        while (!open.empty()) {
            const GameObject* o = open.back();
            open.pop_back();
            if (const auto* r = o->GetComponent<engine::MeshRenderer>()) {
                ++renderers;
                subMeshes += r->mesh->subMeshCount();
            }
            for (const GameObject* c : o->children()) open.push_back(c);
        }
        // The limits hold per figure, so two characters on screen stay within 36 renderers and 72
        // sub-meshes.
        EXPECT_LE(renderers, 18u) << item.name;
        EXPECT_LE(subMeshes, 36u) << item.name;
        runtime.Destroy(parts.root);
    }
}

// Boots a headless game with the first catalogue character, standing idle. The folder is declared
// before the game because the game is built on its path, and it is destroyed after the game for
// the same reason.
struct CharacterMotion : ::testing::Test {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    Character* character = nullptr;
    void SetUp() override {
        game.Boot();
        const auto* item = GameManager::Instance()->GetUnlockableContent(UnlockableContentType::CHARACTER, 0);
        ASSERT_NE(item, nullptr);
        character = Character::CreateAuthored(*item);
        character->Init(false);
        // The tests expect the Idle state and a neutral face from their first line, so the
        // animator gets two frames to settle.
        game.Frames(2);
    }
    engine::Animator& animator() { return *character->m_animator.Get(); }
    CharacterFace& face() { return *character->m_face.Get(); }
    // The cast only removes the const that FindPart adds on the way. The name must exist in the
    // figure, since the result is dereferenced unchecked; the catalogue test above covers the arms
    // and the face.
    GameObject& Part(const char* name) {
        return const_cast<GameObject&>(*FindPart(character->gameObject(), name));
    }
    // The middle of a hand, in the world (the character stands at the origin facing +z).
    glm::vec3 Palm(const char* arm) {
        // The palm is taken as the point 0.52 m down the arm's own y axis. The w of 1 lets the
        // arm's position count as well as its rotation, so an arm swung forward carries the point
        // towards +z.
        return glm::vec3(Part(arm).transform().localToWorldMatrix() * glm::vec4(0.0f, -0.52f, 0.0f, 1.0f));
    }
    glm::vec3 HeadCentre() { return Part("Face").transform().position(); }
};

TEST_F(CharacterMotion, EachAnimationSetsItsMoodAndReturnsToIdleOnReset) {
    EXPECT_EQ(animator().currentState(), "Idle");
    EXPECT_EQ(face().mood(), CharacterMood::Neutral);
    EXPECT_EQ(face().texture(), 0u) << "nothing draws headless, so no picture is made";
    struct Case {
        const char* name;
        bool tournament;
        // A pointer to member lets each row of the table name the launch method it exercises.
        void (Character::*launch)();
        const char* state;
        CharacterMood mood;
    };
    const Case cases[] = {
        {"throw", false, &Character::LaunchThrowAnimation, "Throw", CharacterMood::Focused},
        {"win", false, &Character::LaunchWinAnimation, "Win", CharacterMood::Happy},
        {"trophy", true, &Character::LaunchWinAnimation, "TrophyVictory", CharacterMood::Happy},
        {"lose", false, &Character::LaunchLooseAnimation, "Lose", CharacterMood::Sad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Idle again; otherwise the state and mood left by the previous row
        // could satisfy or spoil the next one.
        character->ResetAnim();
        game.Frames(2);
        ASSERT_EQ(animator().currentState(), "Idle");
        EXPECT_EQ(face().mood(), CharacterMood::Neutral);
        // Set before the launch because it separates the two win rows: the same LaunchWinAnimation
        // must end in "Win" without it and in "TrophyVictory" with it.
        character->isInTournament = c.tournament;
        (character->*c.launch)();
        game.Frames(2);
        EXPECT_EQ(animator().currentState(), c.state);
        EXPECT_EQ(face().mood(), c.mood);
    }
}

// Samples the palm along one toss: at rest, at 0.35 s on the backswing, at 0.6 s in front, and at
// 1.6 s when the arm must be back. Retiming the animation means moving these sample points too.
TEST_F(CharacterMotion, ThrowSwingsTheBagHandBackThenForwardAndReturnsToIdle) {
    const glm::vec3 rest = Palm("RightArm");
    character->LaunchThrowAnimation();
    game.Seconds(0.35);
    const glm::vec3 back = Palm("RightArm");
    game.Seconds(0.25);
    const glm::vec3 release = Palm("RightArm");
    EXPECT_LT(back.z, rest.z - 0.2f) << "swung behind the body";
    EXPECT_GT(release.z, rest.z + 0.3f) << "tossed out in front";
    EXPECT_GT(release.y, rest.y + 0.2f);
    game.Seconds(1.0);
    EXPECT_EQ(animator().currentState(), "Idle");
    EXPECT_EQ(face().mood(), CharacterMood::Neutral);
    EXPECT_NEAR(Palm("RightArm").z, rest.z, 0.05f);
}

TEST_F(CharacterMotion, WinRaisesBothHandsTrophyRaisesTheCupAndLoseDropsTheHead) {
    // Taken before any animation starts, as the slump at the end is measured against this pose.
    const glm::vec3 idleHead = HeadCentre();
    character->LaunchWinAnimation();
    game.Seconds(0.5);
    EXPECT_GT(Palm("LeftArm").y, HeadCentre().y);
    EXPECT_GT(Palm("RightArm").y, HeadCentre().y);

    character->ResetAnim();
    character->isInTournament = true;
    character->LaunchWinAnimation();
    game.Seconds(0.5);
    ASSERT_TRUE(character->m_trophy.Get()->activeInHierarchy());
    EXPECT_GT(character->m_trophy.Get()->transform().position().y, HeadCentre().y);
    // The y of a unit up vector is the cosine of its tilt, so 0.8 allows the cup to lean up to
    // about 37 degrees.
    EXPECT_GT(character->m_trophy.Get()->transform().up().y, 0.8f) << "the cup stands upright";

    character->ResetAnim();
    character->isInTournament = false;
    character->LaunchLooseAnimation();
    game.Seconds(1.2);
    EXPECT_LT(HeadCentre().y, idleHead.y - 0.05f);
    EXPECT_GT(HeadCentre().z, idleHead.z + 0.05f) << "slumped forward";
}

struct CharacterInMatch : ::testing::Test {
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    ClassicLevel* level = nullptr;
    void SetUp() override {
        game.Boot();
        // A copy of the catalogue's level, so forcing its type here leaves the shared assets
        // unchanged.
        LevelTemplate match = ApplicationManager::assets().levels().front();
        match.m_levelType = LevelType::ClassicLevel;
        // The cast gives null if another kind of level is built, and the assert then stops the
        // test before the level is used.
        level = dynamic_cast<ClassicLevel*>(Level::Instantiate(match));
        ASSERT_NE(level, nullptr);
        level->OnEnemyFound();
    }
    std::string State(const engine::Ref<Character>& who) {
        return who.Get()->m_animator.Get()->currentState();
    }
};

TEST_F(CharacterInMatch, TheSideThatThrowsTossesWithItsCharacter) {
    level->StartGame();
    game.Seconds(1.05);
    Cornbag* bag = level->m_actualCornbag.Get();
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->isPlayer());
    bag->ThrowWithInput({0.0f, 0.3f}, 0.3f);
    game.Frames(2);
    EXPECT_EQ(State(level->playerCharacter), "Throw");
    EXPECT_EQ(State(level->opponentCharacter), "Idle");

    // Time for the player's first toss to play out. A character still in "Throw" when the loop
    // below starts would be counted as tossing again.
    game.Seconds(1.5);
    // The landing is announced by hand, so the turn passes on without depending on where the bag
    // really came down.
    Cornbag::OnCornbagLanded.Invoke(bag, true, 0.5f);
    bool opponentTossed = false, playerTossedAgain = false;
    // Waits at most 360 frames for the opponent and stops at the first toss, so the player is
    // watched up to and including that frame.
    for (int frame = 0; frame < 60 * 6 && !opponentTossed; ++frame) {
        game.Frames(1);
        opponentTossed = State(level->opponentCharacter) == "Throw";
        playerTossedAgain = playerTossedAgain || State(level->playerCharacter) == "Throw";
    }
    EXPECT_TRUE(opponentTossed);
    EXPECT_FALSE(playerTossedAgain);
}

// Every mood paints a different face, and the look's details show.
TEST(CharacterFaces, MoodsAndDetailsPaintDifferentPictures) {
    FaceStyle plain;
    plain.skin = {0.95f, 0.8f, 0.68f, 1.0f};
    const CharacterMood moods[] = {CharacterMood::Neutral, CharacterMood::Focused, CharacterMood::Happy,
                                   CharacterMood::Sad};
    std::vector<engine::Image> pictures;
    // Pictures keep the order of the moods: 0 neutral, 1 focused, 2 happy, 3 sad. The checks below
    // pick them by these indices.
    for (CharacterMood mood : moods) pictures.push_back(PaintFace(plain, mood));
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        ASSERT_EQ(pictures[a].width, kFaceSize);
        ASSERT_EQ(pictures[a].rgba.size(), static_cast<std::size_t>(kFaceSize * kFaceSize * 4));
        // The border is plain skin, so the picture melts into the head.
        const testsupport::Rgb corner = testsupport::PixelFromTop(pictures[a], 2, 2);
        EXPECT_TRUE(testsupport::Near(corner, testsupport::ToRgb(plain.skin), 1));
        for (std::size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a].rgba, pictures[b].rgba);
    }
    // Happy shows teeth (white) in the mouth; the sad face a tear (blue) under an eye.
    auto count = [](const engine::Image& image, auto&& test) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += test(testsupport::PixelFromTop(image, x, y)) ? 1 : 0;
        return n;
    };
    // The plain skin, about 242, 204, 173, passes neither test: its green and blue are too low for
    // white, and its blue lies below its red.
    const auto white = [](testsupport::Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; };
    const auto blue = [](testsupport::Rgb c) { return c.b > c.r + 40; };
    // Compared with the neutral face, so white that both pictures share doesn't count as teeth.
    EXPECT_GT(count(pictures[2], white), count(pictures[0], white) + 20);
    EXPECT_GT(count(pictures[3], blue), 10);
    EXPECT_EQ(count(pictures[0], blue), 0);

    for (bool FaceStyle::*detail : {&FaceStyle::moustache, &FaceStyle::beard, &FaceStyle::freckles,
                                    &FaceStyle::lashes, &FaceStyle::blush}) {
        // Starts from the plain style each time, so one detail alone has to change both the key
        // and the picture.
        FaceStyle dressed = plain;
        dressed.*detail = true;
        EXPECT_NE(dressed.Key(), plain.Key());
        EXPECT_NE(PaintFace(dressed, CharacterMood::Neutral).rgba, pictures[0].rgba);
    }
}

// Drawn: each mood has its own texture, and the figures side by side.
class CharacterPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        ASSERT_TRUE(assets.LoadFromFile(kContent / "catalogue.json"));
        ASSERT_TRUE(assets.LoadLevelsFromFile(kContent / "levels.json"));
        ASSERT_FALSE(assets.classicLevels.empty());
    }
    // Declared before the GL context, so the renderer attached to it is destroyed first.
    engine::Runtime runtime;
    testsupport::OffscreenGl gl{828, 1792};
    GameAssets assets;
};

TEST_F(CharacterPictures, EveryCharacterSideBySideWithMoodTextures) {
    // Four to a row, facing the camera in the sun, on a sky backdrop.
    GameObject* root = GameObject::Create("Stage");
    GameObject* sun = GameObject::Create("Sun", root);
    sun->AddComponent<engine::Light>();
    // The light points down and towards +z, the way the camera looks, so it falls on the side of
    // the figures that the picture shows.
    sun->transform().SetRotation(engine::LookRotation(glm::vec3(-0.3f, -0.8f, 0.6f)));
    const auto& characters = assets.unlockableCharacterScriptableArray;
    std::vector<CharacterFace*> faces;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CharacterParts parts = CharacterModel::Build(characters[i], root);
        // Integer division gives the row: character 5 lands in column 1 of row 1, at x = -0.475
        // and y = 4.15.
        const float column = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
        parts.root->transform().SetPosition({(column - 1.5f) * 0.95f, 6.2f - row * 2.05f, 0.0f});
        // Half a turn about the vertical, since figures face +z and the camera stands at negative
        // z.
        parts.root->transform().SetRotation(glm::angleAxis(3.14159f, glm::vec3(0, 1, 0)));
        faces.push_back(parts.face);
    }
    GameObject* cameraObject = GameObject::Create("Main Camera", root);
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = 40.0f;
    cameraObject->transform().SetPosition({0.0f, 3.7f, -11.8f});
    cameraObject->transform().SetRotation(engine::LookRotation(glm::vec3(0.0f, 0.0f, 1.0f)));

    std::set<engine::TextureId> textures;
    for (CharacterMood mood :
         {CharacterMood::Neutral, CharacterMood::Focused, CharacterMood::Happy, CharacterMood::Sad}) {
        faces[0]->SetMood(mood);
        // With a renderer attached a picture is really made, unlike in the headless test, where
        // the texture stays 0.
        EXPECT_NE(faces[0]->texture(), 0u);
        textures.insert(faces[0]->texture());
    }
    EXPECT_EQ(textures.size(), 4u) << "one picture per mood";

    // Neutral, then happy: the faces change on the screen too.
    for (CharacterFace* face : faces) face->SetMood(CharacterMood::Neutral);
    const engine::Image neutral = gl.Shoot(runtime, "cornhole_all_characters");
    for (CharacterFace* face : faces) face->SetMood(CharacterMood::Happy);
    const engine::Image happy = gl.Shoot(runtime, "cornhole_all_characters_happy");
    int changed = 0;
    // Steps through the pixels four bytes at a time and compares red and green only. A pixel
    // counts once the two differences add up to more than 60: 40 in red and 25 in green is enough.
    for (std::size_t i = 0; i + 3 < neutral.rgba.size(); i += 4)
        changed +=
            std::abs(neutral.rgba[i] - happy.rgba[i]) + std::abs(neutral.rgba[i + 1] - happy.rgba[i + 1]) > 60
                ? 1
                : 0;
    // The total over the whole picture must exceed 280 pixels.
    EXPECT_GT(changed, 14 * 20) << "every face shows its smile";
    runtime.Destroy(root);
}

}  // namespace
