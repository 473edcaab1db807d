// The board's scoring volumes seen the way a bag sees them: the zone tags
// found by a 0.1 m sphere query around a resting bag's centre, at every kind of
// place a bag can come to rest (the "Ground" volume may be in reach too; it is
// the entering of it that counts, which the dropped bags show); bags dropped
// on the board, through the hole and beside it; and the big board variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "match/BoardBuilder.h"

namespace {

using namespace Vantor;
using Tags = std::set<std::string>;

// The bag lies on a capsule of this radius: its centre rests this high above
// whatever it lies on.
constexpr float kBagRadius = 0.04f;

// Remembers the tags of every trigger its bag entered.
class TriggerJournal : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override { entered.insert(other.gameObject().tag()); }
    Tags entered;
};

class BoardZones : public ::testing::Test {
  protected:
    void Build(BoardZoneLayout layout) {
        BuildPlayArea(nullptr);
        anchor = engine::GameObject::Create("BoardAnchor");
        anchor->transform().SetPosition({0.0f, 0.0f, kStandardBoardZ});
        meshParent = engine::GameObject::Create("BoardMeshParent", anchor);
        board = BuildBoard(*meshParent, glm::vec4(0.8f, 0.6f, 0.4f, 1.0f), layout);
        runtime.RunFrames(1);  // the colliders join the world
    }

    // The tags within a bag's zone query of a point given in the board's frame.
    Tags TagsAt(const glm::vec3& boardLocal) {
        return TagsAtWorld(glm::vec3(board->transform().localToWorldMatrix() * glm::vec4(boardLocal, 1.0f)));
    }
    // The scoring zones ("Score0".."Score3") within reach of a bag's centre.
    Tags TagsAtWorld(const glm::vec3& world) {
        Tags tags;
        for (engine::Collider* c : engine::PhysicsWorld::Current().OverlapSphere(world, 0.1f))
            if (c->isTrigger() && c->gameObject().tag().rfind("Score", 0) == 0)
                tags.insert(c->gameObject().tag());
        return tags;
    }
    // A bag's centre lying on the top at (x across, z along the slope from the middle).
    glm::vec3 OnTop(float x, float along) const {
        const engine::GameObject* top = board->FindChild("BoardTop");
        const glm::mat4 toBoard =
            glm::inverse(board->transform().localToWorldMatrix()) * top->transform().localToWorldMatrix();
        return glm::vec3(toBoard * glm::vec4(x, kBagRadius, along, 1.0f));
    }

    engine::Rigidbody* DropBag(const glm::vec3& world, TriggerJournal*& journal) {
        engine::GameObject* bag = engine::GameObject::Create("Bag");
        bag->SetTag("Cornbag");
        bag->transform().SetPosition(world);
        bag->AddComponent<engine::BoxCollider>(glm::vec3(0.09f, 0.04f, 0.09f))
            ->SetMaterial({0.8f, 0.0f, 0.05f, 0.05f});
        auto* body = bag->AddComponent<engine::Rigidbody>();
        body->SetMass(0.43f);
        body->SetDrag(0.05f);
        body->SetCollisionDetection(engine::CollisionDetection::Continuous);
        journal = bag->AddComponent<TriggerJournal>();
        return body;
    }

    engine::Runtime runtime;
    engine::GameObject* anchor = nullptr;
    engine::GameObject* meshParent = nullptr;
    engine::GameObject* board = nullptr;
    BoardDimensions size;
};

struct Place {
    const char* what;
    glm::vec3 boardLocal;
    Tags expected;
};

TEST_F(BoardZones, EachRestingPlaceIsWithinReachOfItsOwnZoneOnly) {
    Build(BoardZoneLayout::Standard);
    const glm::vec3 hole = size.holeTop();
    const float half = size.halfDepth();
    const float railOut = 0.5f * size.top.width + size.railWidth;
    const Place places[] = {
        {"top, front", OnTop(0.0f, -0.5f), {kScore1Tag}},
        {"top, middle over the chamber", OnTop(0.0f, 0.0f), {kScore1Tag}},
        {"top, beside the hole", OnTop(0.2f, 0.38f), {kScore1Tag}},
        {"top, back corner", OnTop(-0.26f, 0.56f), {kScore1Tag}},
        {"top, front corner", OnTop(0.26f, -0.54f), {kScore1Tag}},
        {"under the hole", {0.0f, size.floorHeight + kBagRadius, hole.z}, {kScore3Tag}},
        {"chamber, against a rail", {0.27f, size.floorHeight + kBagRadius, hole.z - 0.2f}, {kScore3Tag}},
        {"chamber, against the baffle", {0.0f, size.floorHeight + kBagRadius, hole.z - 0.27f}, {kScore3Tag}},
        {"chamber, against the back", {0.0f, size.floorHeight + kBagRadius, half - 0.05f}, {kScore3Tag}},
        {"ground under the front edge", {0.0f, kBagRadius, -half - kBagRadius}, {}},
        {"ground against a rail", {railOut + kBagRadius, kBagRadius, -0.3f}, {}},
        {"ground against a rail, at the back", {-(railOut + kBagRadius), kBagRadius, 0.45f}, {}},
        {"ground against the back panel", {0.0f, kBagRadius, half + 0.06f + kBagRadius}, {}},
        {"ground far down the lane", {2.0f, kBagRadius, 12.0f}, {}},
        {"in the air over the board", {0.0f, 1.2f, 0.0f}, {}},
    };
    for (const Place& p : places) EXPECT_EQ(TagsAt(p.boardLocal), p.expected) << p.what;
}

TEST_F(BoardZones, BandsSplitTheTopFrontToBack) {
    Build(BoardZoneLayout::Bands);
    const Place places[] = {
        {"front band", OnTop(0.0f, -0.45f), {kScore0Tag}},
        {"middle band", OnTop(0.1f, 0.0f), {kScore1Tag}},
        {"back band", OnTop(0.2f, 0.45f), {kScore2Tag}},
        {"under the hole", {0.0f, size.floorHeight + kBagRadius, size.holeTop().z}, {kScore3Tag}},
        {"ground in front", {0.0f, kBagRadius, -size.halfDepth() - kBagRadius}, {}},
    };
    for (const Place& p : places) EXPECT_EQ(TagsAt(p.boardLocal), p.expected) << p.what;
}

struct Drop {
    const char* what;
    glm::vec3 boardLocal;  // start, 0.5 m or so above where it should land
    Tags restsAmong;
    bool touchesGround;
};

TEST_F(BoardZones, DroppedBagsComeToRestInTheirZone) {
    Build(BoardZoneLayout::Standard);
    const glm::vec3 hole = size.holeTop();
    const Drop drops[] = {
        {"through the hole", hole + glm::vec3(0.0f, 0.4f, 0.0f), {kScore3Tag}, false},
        {"onto the top", OnTop(0.05f, -0.2f) + glm::vec3(0.0f, 0.4f, 0.0f), {kScore1Tag}, false},
        {"beside the board", {0.9f, 0.5f, 0.0f}, {}, true},
    };
    for (const Drop& d : drops) {
        TriggerJournal* journal = nullptr;
        engine::Rigidbody* bag = DropBag(
            glm::vec3(board->transform().localToWorldMatrix() * glm::vec4(d.boardLocal, 1.0f)), journal);
        runtime.RunSeconds(3.0);
        EXPECT_LT(glm::length(bag->velocity()), 0.1f) << d.what << ": still moving";
        EXPECT_EQ(TagsAtWorld(bag->position()), d.restsAmong) << d.what;
        EXPECT_EQ(journal->entered.count(kGroundTag) > 0, d.touchesGround) << d.what;
        for (const std::string& zone : d.restsAmong)
            EXPECT_EQ(journal->entered.count(zone), 1u) << d.what << ": never inside " << zone;
        runtime.Destroy(&bag->gameObject());
        runtime.RunFrames(1);
    }
}

struct SizeCase {
    std::int32_t cohortBoardSize;
    float z;
    float scale;
};

TEST_F(BoardZones, TheBigBoardVariantMovesAndScalesTheParentNode) {
    const SizeCase cases[] = {{0, kStandardBoardZ, 1.0f},
                              {1, 9.5f, 1.25f},
                              {2, kStandardBoardZ, 1.0f},
                              {-1, kStandardBoardZ, 1.0f}};
    for (const SizeCase& c : cases) {
        engine::GameObject* node = engine::GameObject::Create("BoardAnchor");
        node->transform().SetLocalPosition({0.3f, 0.0f, kStandardBoardZ});
        node->transform().SetLocalScale(glm::vec3(1.0f));
        engine::GameObject* parent = engine::GameObject::Create("BoardMeshParent", node);
        InstantiateBoard(*parent, nullptr, BoardZoneLayout::Standard, c.cohortBoardSize);
        const engine::Transform& t = node->transform();
        EXPECT_FLOAT_EQ(t.localPosition().z, c.z) << c.cohortBoardSize;
        EXPECT_FLOAT_EQ(t.localPosition().x, 0.3f) << "x stays";
        EXPECT_EQ(t.localScale(), glm::vec3(c.scale)) << c.cohortBoardSize;
        EXPECT_EQ(parent->children().size(), 1u);
        runtime.Destroy(node);
        runtime.RunFrames(1);
    }
}

TEST_F(BoardZones, TheBigBoardsZonesGrowWithIt) {
    Build(BoardZoneLayout::Standard);
    ApplyBoardSizeCohort(*meshParent, 1);
    runtime.RunFrames(1);
    // The chamber reaches further back and the top stands higher: points that
    // only the scaled board covers.
    const glm::vec3 hole = size.holeTop();
    EXPECT_EQ(TagsAt({0.0f, size.floorHeight + kBagRadius, hole.z}), Tags{kScore3Tag});
    const glm::vec3 highOnTop =
        glm::vec3(board->transform().localToWorldMatrix() * glm::vec4(OnTop(0.0f, 0.56f), 1.0f));
    EXPECT_GT(highOnTop.y, size.backHeight);
    EXPECT_EQ(TagsAtWorld(highOnTop), Tags{kScore1Tag});
    EXPECT_NEAR(board->transform().position().z, 9.5f, 1e-5f);
}

TEST_F(BoardZones, AMeshParentWithoutParentIsReportedAndLeftAlone) {
    engine::GameObject* lonely = engine::GameObject::Create("BoardMeshParent");
    engine::LogCapture log;
    ApplyBoardSizeCohort(*lonely, 1);
    EXPECT_EQ(lonely->transform().localScale(), glm::vec3(1.0f));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
}

}  // namespace
