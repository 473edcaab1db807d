#pragma once
// A throwing lane for bag tests, inside the real application booted headless
// (configuration, saved data, sounds) with a game manager: the lawn, a
// regulation board whose front edge stands 8.2 m down the lane, its real hole,
// the scoring volumes and the floor volume, a spawn node where bags wait, a
// recorder of the three bag events, and a scripted finger.
//
// Scoring geometry, as a level lays it out:
//   - "Score1": a 0.1 m thick volume over the board's top, with the hole cut out;
//   - "Score3": a volume under the top, inside the board's frame, that a bag
//     dropped through the hole falls into (its top 0.12 m under the board's
//     face, so the zone search of a bag lying on the board does not reach it);
//   - "Ground": a thin volume over the lawn all around the board, not under it;
//   - the board's frame (side, front and back panels) closes the space under
//     the top, so only the hole leads there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/Haptics.h"
#include "engine/input/Input.h"
#include "engine/mesh/Shapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexPiecesCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlabWithHole.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"
#include "match/Cornbag.h"
#include "match/PlayerCornbagScript.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace bagtest {

// The three bag events as they were raised, in order.
struct BagEvents {
    struct Landing {
        Vantor::Cornbag* bag;
        bool isPlayer;
        float delay;
    };
    struct Score {
        std::int32_t player, bag, value;
        glm::vec3 position;
    };
    int throws = 0;
    std::vector<Landing> landings;
    std::vector<Score> scores;
    std::vector<engine::Subscription> tokens;

    BagEvents() {
        tokens.push_back(Vantor::Cornbag::OnCornbagThrowed.Subscribe([this] { ++throws; }));
        tokens.push_back(Vantor::Cornbag::OnCornbagLanded.Subscribe(
            [this](Vantor::Cornbag* bag, bool isPlayer, float delay) {
                landings.push_back({bag, isPlayer, delay});
            }));
        tokens.push_back(Vantor::Cornbag::OnCornBagScoreAction.Subscribe(
            [this](std::int32_t player, std::int32_t bag, std::int32_t value, glm::vec3 position) {
                scores.push_back({player, bag, value, position});
            }));
    }
    std::vector<std::int32_t> values() const {
        std::vector<std::int32_t> out;
        for (const Score& s : scores) out.push_back(s.value);
        return out;
    }
};

class BagLane : public ::testing::Test {
  public:
    static constexpr float kBoardFront = 8.2f;
    static constexpr float kFrontHeight = 0.08f;
    static constexpr float kBackHeight = 0.305f;
    static constexpr float kTopThickness = 0.02f;
    static inline const glm::vec3 kSpawn{0.0f, 1.0f, 0.5f};

    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    Vantor::GameManager* manager = nullptr;
    engine::GameObject* spawn = nullptr;
    engine::GameObject* board = nullptr;
    engine::GameObject* score1 = nullptr;
    engine::GameObject* score3 = nullptr;

    // The control variant of the run (cohortControlType); a derived fixture picks another.
    virtual std::int32_t ControlType() const { return 0; }

    void SetUp() override {
        game.Boot();
        ASSERT_TRUE(Vantor::ApplicationManager::isInitialized());
        game.ClearStage();  // the lane stands where the menu's level would
        Vantor::ApplicationManager::config().game.cohortControlType = ControlType();
        engine::Screen::SetSize(414, 896);
        manager = Vantor::GameManager::Instance();  // the main scene's
        ASSERT_NE(manager, nullptr);
        BuildLane();
        spawn = engine::GameObject::Create("SpawnCornbag");
        spawn->transform().SetPosition(kSpawn);
        engine::Haptics::SetHapticsActive(true);
        engine::Haptics::ClearPlayed();
    }
    void TearDown() override { engine::Input::Reset(); }

    static float Slope() { return std::asin((kBackHeight - kFrontHeight) / 1.22f); }

    engine::GameObject* Solid(const char* name, glm::vec3 size, glm::vec3 localCenter,
                              engine::GameObject* parent, float friction = 0.9f) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        o->transform().SetLocalPosition(localCenter);
        o->AddComponent<engine::BoxCollider>(size)->SetMaterial({friction, 0.0f, 0.0f, 0.0f});
        return o;
    }
    engine::GameObject* Volume(const char* name, const char* tag, glm::vec3 size, glm::vec3 localCenter,
                               engine::GameObject* parent) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        o->SetTag(tag);
        o->transform().SetLocalPosition(localCenter);
        o->AddComponent<engine::BoxCollider>(size)->SetTrigger(true);
        return o;
    }

    void BuildLane() {
        Solid("Lawn", {40.0f, 1.0f, 60.0f}, {0.0f, -0.5f, 20.0f}, nullptr, 0.8f);
        const engine::shapes::HoleLayout layout{};
        const float slope = Slope();
        board = engine::GameObject::Create("Board");
        board->transform().SetPosition({0.0f, (kFrontHeight + kBackHeight) * 0.5f,
                                        kBoardFront + 0.5f * layout.length * std::cos(slope)});
        board->transform().SetRotation(glm::angleAxis(-slope, glm::vec3(1, 0, 0)));
        engine::SlabWithHole top;
        top.width = layout.width;
        top.length = layout.length;
        top.thickness = kTopThickness;
        top.holeRadius = layout.holeDiameter * 0.5f;
        top.holeCenter = {0.0f, layout.holeCenter().z};
        engine::AddSlabWithHoleCollider(*board, top)->SetMaterial({0.9f, 0.0f, 0.0f, 0.0f});
        // The frame under the top: sides, front and back panels reaching into the lawn.
        const float w = layout.width, l = layout.length;
        Solid("SideL", {0.02f, 0.4f, l}, {-(w * 0.5f - 0.01f), -0.22f, 0.0f}, board);
        Solid("SideR", {0.02f, 0.4f, l}, {w * 0.5f - 0.01f, -0.22f, 0.0f}, board);
        Solid("Front", {w, 0.4f, 0.02f}, {0.0f, -0.22f, -(l * 0.5f - 0.01f)}, board);
        Solid("Back", {w, 0.4f, 0.02f}, {0.0f, -0.22f, l * 0.5f - 0.01f}, board);

        // Zones: the top first, so a bag at the hole's rim that reaches both
        // counts 1. The top's volume starts a little behind the front edge, so
        // a bag lying on the lawn against the board does not find it.
        constexpr float kFrontInset = 0.08f;
        top.thickness = 0.1f;
        top.length = l - kFrontInset;
        top.holeCenter.y -= kFrontInset * 0.5f;
        score1 = engine::GameObject::Create("Score1", board);
        score1->SetTag("Score1");
        score1->transform().SetLocalPosition({0.0f, 0.1f, kFrontInset * 0.5f});
        score1->AddComponent<engine::ConvexPiecesCollider>(engine::MakeSlabWithHolePieces(top))
            ->SetTrigger(true);
        score3 = Volume("Score3", "Score3", {w - 0.04f, 0.4f, 0.95f}, {0.0f, -0.32f, 0.125f}, board);

        // The floor volume around the board (the board's footprint left out).
        const float zBack = kBoardFront + l * std::cos(slope);
        const float half = w * 0.5f;
        Volume("GroundFront", "Ground", {40.0f, 0.1f, 30.0f}, {0.0f, 0.0f, kBoardFront - 15.0f}, nullptr);
        Volume("GroundBack", "Ground", {40.0f, 0.1f, 30.0f}, {0.0f, 0.0f, zBack + 15.0f}, nullptr);
        const float zMid = (kBoardFront + zBack) * 0.5f, zLen = zBack - kBoardFront;
        Volume("GroundLeft", "Ground", {20.0f, 0.1f, zLen}, {-half - 10.0f, 0.0f, zMid}, nullptr);
        Volume("GroundRight", "Ground", {20.0f, 0.1f, zLen}, {half + 10.0f, 0.0f, zMid}, nullptr);
    }

    // A point of the board's top face (board-local x across, z along the slope
    // from its middle), raised by `lift` along the face's normal.
    glm::vec3 OnBoard(float x, float z, float lift = 0.0f) const {
        const glm::vec3 local{x, lift, z};
        return board->transform().position() + board->transform().rotation() * local;
    }
    glm::vec3 HoleTop() const { return OnBoard(0.0f, engine::shapes::HoleLayout{}.holeCenter().z); }

    Vantor::PlayerCornbagScript* PlayerBag(int index = 0) {
        Vantor::PlayerCornbagScript* bag = Vantor::BagTemplates::InstantiatePlayerCornbag(spawn);
        bag->idCornbag = index;
        return bag;
    }
    Vantor::Cornbag* OpponentBag(int index = 0) {
        Vantor::Cornbag* bag = Vantor::BagTemplates::InstantiateOpponentCornbag<Vantor::Cornbag>(spawn);
        bag->idCornbag = index;
        return bag;
    }
    // Puts a bag at a place, released as if thrown there with no force.
    void DropAt(Vantor::Cornbag& bag, glm::vec3 where, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        bag.m_rb->Teleport(where, rotation);
        bag.SetForceFactors({});
        bag.ThrowWithInput({0.0f, 0.0f}, 0.0f);
    }

    void Frames(int n) { game.Frames(n); }
    void Seconds(double s) { game.Seconds(s); }
    // Runs frames until pred() holds, at most `seconds` of game time.
    template <typename Pred>
    bool RunUntil(Pred pred, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }

    // A finger swipe through the input path: down at `from`, moving to
    // `from + by` over `frames` frames, up there.
    void Swipe(glm::vec2 from, glm::vec2 by, int frames = 12) {
        engine::Input::InjectFingerDown(0, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            engine::Input::InjectFingerMove(0,
                                            from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            Frames(1);
        }
        engine::Input::InjectFingerUp(0, from + by);
        Frames(1);
    }
};

}  // namespace bagtest
