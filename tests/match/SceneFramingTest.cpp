// Where the 3D scene shows on the screen, on the real game headless at three
// window shapes: the real board and character meshes are projected through
// the cameras the game shows (the menu's view, the player's aim, the wide view
// while the opponent throws, the end of the match) and their screen bounds
// are checked against the screen's parts and the menu's own panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/ButtonNames.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "match/BagCamera.h"
#include "match/BoardBuilder.h"
#include "match/Character.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "support/MainSceneFixture.h"

namespace {

using testsupport::FindShown;

// Screen bounds as fractions of the 3D view: x from the left, y from the top.
struct Bounds {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    bool behind = false;

    void Add(glm::vec2 at) {
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        top = std::min(top, at.y);
        bottom = std::max(bottom, at.y);
    }
    float width() const { return right - left; }
    bool Inside(float margin = 0.0f) const {
        return !behind && left >= margin && right <= 1.0f - margin && top >= margin &&
               bottom <= 1.0f - margin;
    }
    bool Outside() const { return behind || right <= 0.0f || left >= 1.0f || bottom <= 0.0f || top >= 1.0f; }
    bool Overlaps(const Bounds& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "[x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom
               << (b.behind ? ", behind" : "") << "]";
}

// A lens and pose as the main camera would take them, projected over the
// window's 3D view (the reference ratio, cropped to the centre).
struct View {
    glm::mat4 viewProjection{1.0f};
    engine::PixelRect rect;

    // A world point as fractions of the view; nullopt behind the camera.
    std::optional<glm::vec2> At(const glm::vec3& world) const {
        const engine::ProjectedPoint p = engine::Project(viewProjection, world);
        if (p.behind) return std::nullopt;
        return glm::vec2((p.ndc.x + 1.0f) * 0.5f, (1.0f - p.ndc.y) * 0.5f);
    }
    // Every vertex of every mesh under `root`.
    Bounds Of(const engine::GameObject& root) const {
        Bounds bounds;
        AddTree(root, bounds);
        return bounds;
    }

  private:
    void AddTree(const engine::GameObject& object, Bounds& bounds) const {
        if (!object.activeSelf()) return;
        if (const auto* renderer = object.GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh) {
            const glm::mat4 model = object.transform().localToWorldMatrix();
            for (const engine::MeshVertex& vertex : renderer->mesh->vertices) {
                const std::optional<glm::vec2> at = At(glm::vec3(model * glm::vec4(vertex.position, 1.0f)));
                if (at)
                    bounds.Add(*at);
                else
                    bounds.behind = true;
            }
        }
        for (const engine::GameObject* child : object.children()) AddTree(*child, bounds);
    }
};

View ViewFrom(const glm::vec3& position, const glm::quat& rotation, float fieldOfView) {
    const engine::Camera* main = engine::Camera::main();
    View view;
    view.rect = engine::CameraViewRect(*main);
    // World to view: the inverse of the pose, as the engine's view matrix is.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    const float aspect = static_cast<float>(view.rect.width) / static_cast<float>(view.rect.height);
    view.viewProjection =
        engine::ProjectionMatrix(fieldOfView, aspect, main->nearClipPlane, main->farClipPlane) *
        glm::inverse(pose);
    return view;
}

View ViewOf(const engine::VirtualCamera& camera) {
    return ViewFrom(camera.transform().position(), camera.transform().rotation(), camera.fieldOfView);
}

// A UI rectangle as fractions of the 3D view (which the UI shares).
Bounds ScreenBoundsOf(engine::GameObject& object, const engine::PixelRect& rect) {
    const glm::vec4 r = engine::RectTransform::Of(object).screenRect();
    Bounds bounds;
    const auto at = [&](float x, float y) {
        return glm::vec2((x - static_cast<float>(rect.x)) / static_cast<float>(rect.width),
                         1.0f - (y - static_cast<float>(rect.y)) / static_cast<float>(rect.height));
    };
    bounds.Add(at(r.x, r.y));
    bounds.Add(at(r.x + r.z, r.y + r.w));
    return bounds;
}

// The screen's top band that the match's score cards and level label take.
constexpr float kCardsBand = 0.2f;

struct Shape {
    const char* name;
    int width;
    int height;
};

class SceneFraming : public menutest::MainScene, public ::testing::WithParamInterface<Shape> {
  public:
    void SetUp() override {
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        menutest::MainScene::SetUp();
        game.Seconds(3.0);  // the opponent search has found the opponent
        ASSERT_TRUE(panel->enemyFound());
        level = Vantor::GameManager::Instance()->CurrentLevel<Vantor::ClassicLevel>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->m_currentBoard.Get(), nullptr) << "the menu shows the match's board";
        ASSERT_NE(level->playerCharacter.Get(), nullptr);
        ASSERT_NE(level->opponentCharacter.Get(), nullptr);
    }
    void TearDown() override {
        menutest::MainScene::TearDown();
        engine::Screen::SetSize(414, 896);
    }

    Bounds Board(const View& view) const { return view.Of(*level->m_currentBoard.Get()); }
    Bounds Player(const View& view) const { return view.Of(level->playerCharacter->gameObject()); }
    Bounds Opponent(const View& view) const { return view.Of(level->opponentCharacter->gameObject()); }
    glm::vec3 Spawn() const { return level->spawnCornbagTFM->transform().position(); }
    View Waiting(bool playerBag) const {
        const Vantor::BagCameraPose pose = level->bagCamera->WaitPose(Spawn(), playerBag);
        return ViewFrom(pose.position, pose.rotation, pose.fieldOfView);
    }

    Vantor::ClassicLevel* level = nullptr;
};

}  // namespace

TEST_P(SceneFraming, TheMenuShowsBoardAndCharactersInTheMiddleClearOfItsPanels) {
    const engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    const View view = ViewFrom(main->transform().position(), main->transform().rotation(), main->fieldOfView);
    const Bounds board = Board(view), player = Player(view), opponent = Opponent(view);
    for (const Bounds& shown : {board, player, opponent}) EXPECT_TRUE(shown.Inside(0.02f)) << shown;

    // Clear of the logo, the player card and the opponent's card over the scene.
    for (const char* name : {"Logo", "PlayerSumup", "OpponentSumup"}) {
        engine::GameObject* object = nullptr;
        for (engine::GameObject* root : runtime().roots())
            if ((object = FindShown(root, name))) break;
        ASSERT_NE(object, nullptr) << name;
        const Bounds panelBounds = ScreenBoundsOf(*object, view.rect);
        for (const Bounds& shown : {board, player, opponent})
            EXPECT_FALSE(shown.Overlaps(panelBounds)) << name << " " << panelBounds << " over " << shown;
    }
    // The scene fills the middle of the screen: from above its middle to the lower part of the third.
    EXPECT_LT(std::min(player.top, opponent.top), 0.52f);
    EXPECT_GT(board.bottom, 0.62f);
    EXPECT_GT(player.bottom - player.top, 0.15f) << "characters too small to read: " << player;
    // The two characters stand either side of the board.
    EXPECT_LT(player.right, board.left);
    EXPECT_GT(opponent.left, board.right);
}

TEST_P(SceneFraming, ThePlayerAimsAtALargeBoardUnderTheCardsWithTheLawnBelowFree) {
    const View view = Waiting(true);
    const Bounds board = Board(view);
    ASSERT_TRUE(board.Inside()) << board;
    EXPECT_GE(board.width(), 0.42f) << board;
    EXPECT_LE(board.width(), 0.6f) << board;
    EXPECT_GT(board.top, kCardsBand + 0.05f) << "board under the score cards: " << board;
    EXPECT_LT((board.top + board.bottom) * 0.5f, 0.5f) << "board in the upper middle: " << board;
    EXPECT_LT(board.bottom, 0.55f) << "the lower part stays free for the arm and bag: " << board;

    // The hole reads clearly: its opening spans more than 8 % of the width.
    const glm::vec3 hole =
        level->m_boardMeshParent->transform().position() + Vantor::BoardDimensions{}.holeTop();
    const float radius = Vantor::BoardDimensions{}.top.holeDiameter * 0.5f;
    const auto left = view.At(hole - glm::vec3(radius, 0.0f, 0.0f));
    const auto right = view.At(hole + glm::vec3(radius, 0.0f, 0.0f));
    ASSERT_TRUE(left && right);
    EXPECT_GT(right->x - left->x, 0.08f);

    // The characters are out of this close view, never cut by its edges.
    for (const Bounds& shown : {Player(view), Opponent(view)})
        EXPECT_TRUE(shown.Outside()) << "a character cut by the aiming view: " << shown;
}

TEST_P(SceneFraming, TheOpponentsTurnShowsBothCharactersInFullUnderTheCards) {
    const View view = Waiting(false);
    const Bounds board = Board(view), player = Player(view), opponent = Opponent(view);
    EXPECT_TRUE(board.Inside()) << board;
    for (const Bounds& shown : {player, opponent}) {
        EXPECT_TRUE(shown.Inside(0.01f)) << shown;
        EXPECT_GT(shown.top, kCardsBand) << "head behind the score cards: " << shown;
    }
    EXPECT_LT(player.right, board.left);
    EXPECT_GT(opponent.left, board.right);

    // The camera holds that view while the opponent's bag flies.
    Vantor::BagCamera* camera = level->bagCamera.Get();
    auto* bag = engine::GameObject::Create("FlyingBag")->AddComponent<Vantor::Cornbag>();
    bag->transform().SetPosition(Spawn());
    camera->SetTarget(bag);
    game.Frames(1);
    const glm::vec3 waiting = camera->transform().position();
    EXPECT_LT(glm::distance(waiting, level->bagCamera->WaitPose(Spawn(), false).position), 1e-4f);
    camera->Throw();
    bag->transform().SetPosition(Spawn() + glm::vec3(0.0f, 2.0f, 4.0f));
    game.Frames(3);
    EXPECT_LT(glm::distance(camera->transform().position(), waiting), 1e-4f);
}

TEST_P(SceneFraming, TheEndOfTheMatchShowsBothCharactersInFull) {
    const engine::VirtualCamera* players = level->m_vCamPlayers.Get();
    ASSERT_NE(players, nullptr);
    const View view = ViewOf(*players);
    for (const Bounds& shown : {Player(view), Opponent(view)}) EXPECT_TRUE(shown.Inside(0.02f)) << shown;
}

TEST_P(SceneFraming, TheMatchOpensOnThePlayersAimAndTheMenuCameraComesBackOnReset) {
    // The fade camera the match opens on is the player's first aim.
    const engine::VirtualCamera* fade = level->m_vCamFade.Get();
    ASSERT_NE(fade, nullptr);
    const Vantor::BagCameraPose aim = level->bagCamera->WaitPose(Spawn(), true);
    EXPECT_LT(glm::distance(fade->transform().position(), aim.position), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(fade->transform().rotation(), aim.rotation)), 1.0f - 1e-6f);
    EXPECT_FLOAT_EQ(fade->fieldOfView, aim.fieldOfView);

    // The bag camera placed for the aim takes its lens, and its reset gives the menu's back.
    Vantor::BagCamera* bagCamera = level->bagCamera.Get();
    auto* lens = bagCamera->gameObject().GetComponent<engine::VirtualCamera>();
    ASSERT_NE(lens, nullptr);
    const float menuLens = lens->fieldOfView;
    const glm::vec3 menuEye = bagCamera->transform().position();
    bagCamera->PlaceFor(Spawn(), true);
    EXPECT_FLOAT_EQ(lens->fieldOfView, aim.fieldOfView);
    EXPECT_LT(glm::distance(bagCamera->transform().position(), aim.position), 1e-4f);
    bagCamera->ResetCamera();
    EXPECT_FLOAT_EQ(lens->fieldOfView, menuLens);
    EXPECT_LT(glm::distance(bagCamera->transform().position(), menuEye), 1e-4f);
}

TEST_P(SceneFraming, SideButtonCaptionsAreReadableAndWithinTheScreen) {
    const engine::PixelRect rect = engine::CameraViewRect(*engine::Camera::main());
    for (const char* name : {Vantor::ButtonNames::kShop, "StatsButton", "SettingsButton",
                             Vantor::ButtonNames::kTournament, Vantor::ButtonNames::kDailyRewardButton}) {
        engine::GameObject* button = nullptr;
        for (engine::GameObject* root : runtime().roots())
            if ((button = FindShown(root, name))) break;
        ASSERT_NE(button, nullptr) << name;
        engine::GameObject* caption = FindShown(button, "Caption");
        ASSERT_NE(caption, nullptr) << name;
        const auto* text = caption->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr) << name;
        // Capitals about 40 reference pixels tall at this font's size.
        EXPECT_GE(text->resolvedFontSize(), 54.0f) << name << " \"" << text->text() << "\"";
        EXPECT_FALSE(text->isTruncated()) << name;
        // The caption's words stay inside the screen.
        const Bounds box = ScreenBoundsOf(*caption, rect);
        const float shownWidth = text->Measure(text->resolvedFontSize(), 0.0f).x /
                                 engine::RectTransform::Of(*caption).size().x * box.width();
        const float middle = (box.left + box.right) * 0.5f;
        EXPECT_GE(middle - shownWidth * 0.5f, 0.0f) << name;
        EXPECT_LE(middle + shownWidth * 0.5f, 1.0f) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, SceneFraming,
                         ::testing::Values(Shape{"Phone", 414, 896}, Shape{"Tall", 720, 1600},
                                           Shape{"Tablet", 1536, 2048}),
                         [](const auto& tested) { return std::string(tested.param.name); });
