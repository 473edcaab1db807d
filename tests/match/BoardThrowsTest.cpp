// Real bags thrown down a level's lane at the board this level builds: every
// throw comes to an end by itself (a landing well before the bag's timeout)
// and scores by the zone it ends in, on the standard and on the big board.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "match/BagTemplates.h"
#include "match/BoardBuilder.h"
#include "match/Cornbag.h"
#include "match/Environments.h"

namespace {

using namespace Vantor;

struct Outcome {
    int landings = 0;
    glm::vec3 rest{0.0f};
    double landedAfter = -1.0;  // seconds after the throw
    std::vector<std::int32_t> scores;
};

Outcome Throw(std::int32_t cohortBoardSize, glm::vec2 swipe) {
    engine::Runtime runtime;
    engine::GameObject* root = engine::GameObject::Create("Level");
    const LevelSceneNodes nodes = BuildLevelScene(DefaultTemplate(EnvironmentKind::Backyard), *root);
    InstantiateBoard(*nodes.boardMeshParent.Get(), nullptr, BoardZoneLayout::Standard, cohortBoardSize);
    Cornbag* bag = BagTemplates::InstantiateOpponentCornbag<Cornbag>(nodes.spawnCornbag.Get());
    runtime.RunFrames(2);

    Outcome outcome;
    double now = 0.0;
    engine::Subscription landed = Cornbag::OnCornbagLanded.Subscribe([&](Cornbag*, bool, float) {
        if (outcome.landings++ == 0) outcome.landedAfter = now;
    });
    engine::Subscription scored = Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t, std::int32_t, std::int32_t value, glm::vec3) { outcome.scores.push_back(value); });
    bag->ThrowWithInput(swipe, 0.0f);
    for (int frame = 0; frame < 60 * 4; ++frame) {
        runtime.RunFrames(1);
        now += runtime.headlessFrameTime();
    }
    outcome.rest = bag->transform().position();
    return outcome;
}

// Straight throws of every length from short of the board to past it, in
// reference pixels of forward swipe.
TEST(BoardThrows, EveryLengthEndsByItselfAndTheBoardAndHoleAreReachable) {
    for (std::int32_t cohortBoardSize : {0, 1}) {
        SCOPED_TRACE(cohortBoardSize == 1 ? "big board" : "standard board");
        int onBoard = 0, inHole = 0;
        for (int px = 380; px <= 640; px += 20) {
            const Outcome o = Throw(cohortBoardSize, {0.0f, static_cast<float>(px) / 2688.0f});
            ASSERT_GE(o.landings, 1) << px << ": no landing";
            EXPECT_LT(o.landedAfter, 2.0) << px << ": the turn would wait for the bag's timeout";
            ASSERT_FALSE(o.scores.empty()) << px;
            const std::int32_t last = o.scores.back();
            if (px <= 400 || px >= 620) {
                EXPECT_EQ(last, 0) << px << ": short and long throws land on the lawn";
                EXPECT_LT(o.rest.y, 0.1f) << px;
            }
            onBoard += last == 1;
            inHole += last == 3;
            if (last == 3) {
                // At rest in the box under the hole.
                EXPECT_LT(o.rest.y, 0.2f) << px;
            }
        }
        EXPECT_GE(onBoard, 2);
        EXPECT_GE(inHole, 1);
    }
}

}  // namespace
