// World values are cached per transform: whatever changes in the chain above
// (a local value, a re-parenting, with or without keeping the world pose), a
// read must give exactly what composing the locals afresh gives, and
// worldVersion() must move on for every transform below the change.
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Transform;

// The world matrix composed from the locals up the chain, nothing cached.
glm::mat4 Composed(const GameObject& object) {
    const Transform& t = object.transform();
    // Translation, rotation and scale are multiplied in from the left, so a point is scaled first,
    // then turned, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition());
    local *= glm::mat4_cast(t.localRotation());
    local = glm::scale(local, t.localScale());
    // The recursion ends at a root, whose parent() is null and whose local matrix is already its
    // world matrix.
    return object.parent() ? Composed(*object.parent()) * local : local;
}

// The world position: the parent's composed matrix applied to the local one.
glm::vec3 ComposedPosition(const GameObject& object) {
    // The w of 1 lets the parent's translation count; with 0 just its rotation and scale would
    // apply.
    const glm::vec3 local = object.transform().localPosition();
    return object.parent() ? glm::vec3(Composed(*object.parent()) * glm::vec4(local, 1.0f)) : local;
}

// The parent's rotation goes on the left, as with the matrices. Scale never enters, so the result
// doesn't have to be pulled back out of a scaled matrix.
glm::quat ComposedRotation(const GameObject& object) {
    const glm::quat local = object.transform().localRotation();
    return object.parent() ? ComposedRotation(*object.parent()) * local : local;
}

// root → arm → hand → finger, and a second root "other".
struct Chain {
    // Members are initialised in the order they are declared, so the runtime exists before the
    // first object is created and each parent before its child. Keep that order when adding
    // objects.
    engine::Runtime runtime;
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", root);
    GameObject* hand = GameObject::Create("hand", arm);
    GameObject* finger = GameObject::Create("finger", hand);
    GameObject* other = GameObject::Create("other");
    Chain() {
        root->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        // angleAxis expects a unit axis, and (1, 2, 0) is not one, hence the normalize.
        arm->transform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0))));
        arm->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        // The scale stretches what hangs below: the finger's local (0, 0, 0.25) becomes (0, 0,
        // 0.5), and with the hand's own offset (0.5, 0, 0.5) in the arm's space.
        hand->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        hand->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
        finger->transform().SetLocalPosition({0.0f, 0.0f, 0.25f});
        other->transform().SetLocalPosition({-4.0f, 0.0f, 1.0f});
        other->transform().SetLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 1, 0)));
    }
    // The values are thrown away; the reads themselves matter. A cached value can only go stale if
    // it was read before the change, so without them a missed invalidation would pass unnoticed.
    void ReadAll() const {
        for (const GameObject* o : {root, arm, hand, finger, other}) (void)o->transform().position();
    }
};

// One change to a fresh chain. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Case {
    const char* name;
    std::function<void(Chain&)> change;
};

class TransformCacheTest : public ::testing::TestWithParam<Case> {};

TEST_P(TransformCacheTest, ReadsMatchAFreshCompositionAndTheVersionsBelowMoveOn) {
    Chain chain;
    chain.ReadAll();  // every cache filled before the change
    const std::uint32_t fingerVersion = chain.finger->transform().worldVersion();
    const glm::vec3 fingerBefore = chain.finger->transform().position();
    GetParam().change(chain);
    // The second root is checked too, because two of the changes hang the hand below it.
    for (const GameObject* o : {chain.root, chain.arm, chain.hand, chain.finger, chain.other}) {
        const Transform& t = o->transform();
        // Composed from the locals as they stand after the change. For the world setters and the
        // re-parenting this checks that cache and locals agree, whatever locals the call chose.
        const glm::mat4 expected = Composed(*o);
        // Compared exactly, without a tolerance: a cached value that took another route of float
        // operations could differ in its last bits and fail here.
        EXPECT_EQ(t.localToWorldMatrix(), expected) << o->name();
        EXPECT_EQ(t.position(), ComposedPosition(*o)) << o->name();
        EXPECT_EQ(t.rotation(), ComposedRotation(*o)) << o->name();
    }
    // The version has to differ just when the finger really moved. Re-parenting the hand with its
    // pose kept may leave the finger where it was, and then nothing is asked of the version.
    if (chain.finger->transform().position() != fingerBefore) {
        EXPECT_NE(chain.finger->transform().worldVersion(), fingerVersion);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        Case{"RootMoved",
             [](Chain& c) {
                 c.root->transform().SetLocalPosition({5.0f, -1.0f, 0.0f});
             }},
        Case{"ArmTurned",
             [](Chain& c) { c.arm->transform().SetLocalRotation(glm::angleAxis(2.0f, glm::vec3(0, 0, 1))); }},
        Case{"HandScaled",
             [](Chain& c) {
                 // With z scaled by 3 instead of 2, the finger's 0.25 along z puts it 0.75 from
                 // the hand, no longer 0.5.
                 c.hand->transform().SetLocalScale({0.5f, 1.0f, 3.0f});
             }},
        Case{"WorldPositionSetUnderAParent",
             [](Chain& c) {
                 // The arm stands at (1, 3, 3) in the world, so the matching local position is the
                 // offset (2, 0, 0) turned back by the arm's rotation, not (3, 3, 3).
                 c.hand->transform().SetPosition({3.0f, 3.0f, 3.0f});
             }},
        Case{"WorldRotationSetUnderAParent",
             [](Chain& c) { c.hand->transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0))); }},
        Case{"HandMovedToAnotherParent", [](Chain& c) { c.hand->SetParent(c.other); }},
        Case{"HandMovedKeepingItsPose", [](Chain& c) { c.hand->SetParent(c.other, true); }},
        Case{"HandMadeARoot", [](Chain& c) { c.hand->SetParent(nullptr); }},
        Case{"SeveralChangesBetweenReads",
             [](Chain& c) {
                 // No read comes between the three changes, so the next one must take in all of
                 // them, from two levels of the chain.
                 c.root->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
                 c.arm->transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
                 c.root->transform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
             }},
        Case{"ChildReadBetweenTwoParentChanges",
             [](Chain& c) {
                 c.arm->transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
                 (void)c.finger->transform().position();
                 // The read above has refilled the finger's cache, so this second change must make
                 // it stale once more, two levels further up than the hand.
                 c.root->transform().SetLocalPosition({9.0f, 0.0f, 0.0f});
             }}),
    [](const ::testing::TestParamInfo<Case>& change) { return std::string(change.param.name); });

TEST(TransformVersion, StandsStillWhenNothingChangesAndMovesOnForEachChangeSeen) {
    Chain chain;
    chain.ReadAll();
    const Transform& finger = chain.finger->transform();
    const std::uint32_t v0 = finger.worldVersion();
    // Setting the values it already has changes nothing.
    chain.root->transform().SetLocalPosition(chain.root->transform().localPosition());
    // One write goes to the top of the chain and one to the direct parent; neither may count as a
    // change.
    chain.hand->transform().SetLocalScale(chain.hand->transform().localScale());
    (void)finger.position();
    EXPECT_EQ(finger.worldVersion(), v0);
    // A change, read; then another: each read sees a new version.
    chain.root->transform().SetLocalPosition({0.0f, 9.0f, 0.0f});
    (void)finger.position();
    const std::uint32_t v1 = finger.worldVersion();
    // Only a difference is asked for, so the size of the step is left open.
    EXPECT_NE(v1, v0);
    chain.arm->transform().SetLocalPosition({1.0f, 1.0f, 1.0f});
    // No position is read after this change: worldVersion() itself has to notice that the arm, two
    // levels up, has moved.
    EXPECT_NE(finger.worldVersion(), v1);
    // The unrelated root is untouched by all of it.
    const std::uint32_t otherVersion = chain.other->transform().worldVersion();
    chain.root->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(chain.other->transform().worldVersion(), otherVersion);
}

}  // namespace
