#include "match/EnemyCornbagScript.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace Vantor {

namespace {

using Draw = EnemyCornbagScript::Draw;
using Measure = EnemyCornbagScript::Measure;
using Kind = EnemyCornbagScript::Draw::Kind;

constexpr Measure Uniform(float low, float high) {
    return {{Kind::Uniform, low, high}, false, {}};
}
constexpr Measure Integer(float low, float high) {
    return {{Kind::Integer, low, high}, false, {}};
}
constexpr Measure Exact(float value) {
    return {{Kind::Exact, value, value}, false, {}};
}
constexpr Measure Coin(Measure heads, Measure tails) {
    return {heads.draw, true, tails.draw};
}

float Sample(const Draw& draw) {
    switch (draw.kind) {
        case Kind::Uniform:
            return engine::Random::Range(draw.low, draw.high);
        case Kind::Integer:
            return static_cast<float>(engine::Random::Range(static_cast<std::int32_t>(draw.low),
                                                            static_cast<std::int32_t>(draw.high)));
        case Kind::Exact:
            return draw.low;
    }
    return draw.low;
}

float Sample(const Measure& measure) {
    if (!measure.split) return Sample(measure.draw);
    const std::int32_t coin = engine::Random::Range(0, 2);
    return Sample(coin == 0 ? measure.draw : measure.otherDraw);
}

}  // namespace

// The forward lengths are fitted to the opponent bag template and the level's
// board placement (BagTemplates.h, LevelTemplate.h): straight throws on the
// standard board stay on it from about 446 to 544 pixels and drop into the
// hole most reliably from 531 to 536; on the big board (farther and 1.25
// times larger) they stay on it from about 482 to 554, the hole near 522-530.
// So Good lands on the front of the board, VeryGood on the board short of or
// beside the hole (on the big board always at least 50 pixels to a side),
// Perfect at the hole, and Bad short of the board or past it. Measured with
// `cornhole sim` (1,000 seeded throws per type), the shares that score are
// about: Bad 0 %, Good 100 %, VeryGood 99 %, Perfect 100 % (83 % in the hole)
// on the standard board, and the same with Perfect all in the hole on the big
// board.
EnemyCornbagScript::ThrowRanges EnemyCornbagScript::Ranges(ThrowType throwType,
                                                           std::int32_t cohortBoardSize) {
    if (cohortBoardSize == 0) {
        switch (throwType) {
            case ThrowType::Bad:
                return {Integer(-200, 200), Coin(Uniform(320, 370), Uniform(680, 700))};
            case ThrowType::Good:
                return {Integer(-65, 65), Uniform(452, 472)};
            case ThrowType::VeryGood:
                return {Integer(-60, 60), Integer(468, 485)};
            case ThrowType::Perfect:
                return {Integer(-57, 57), Uniform(532, 537)};
        }
    } else {
        switch (throwType) {
            case ThrowType::Bad:
                return {Uniform(-250, 250), Coin(Uniform(360, 390), Uniform(675, 725))};
            case ThrowType::Good:
                return {Uniform(-140, 140), Uniform(490, 520)};
            case ThrowType::VeryGood:
                return {Coin(Integer(-200, -50), Integer(50, 200)), Uniform(505, 540)};
            case ThrowType::Perfect:
                return {Uniform(-5, 5), Exact(526)};
        }
    }
    return {Exact(0), Exact(0)};
}

glm::vec2 EnemyCornbagScript::DrawThrowPixels(ThrowType throwType, std::int32_t cohortBoardSize) {
    const ThrowRanges ranges = Ranges(throwType, cohortBoardSize);
    const float x = Sample(ranges.x);  // x first: the order of the draws is part of the seed's replay
    const float y = Sample(ranges.y);
    return {x, y};
}

std::int32_t EnemyCornbagScript::BoardSizeCohort() {
    return ApplicationManager::isInitialized() ? ApplicationManager::config().game.cohortBoardSize : 0;
}

void EnemyCornbagScript::ThrowCornbag(ThrowType throwType) {
    ThrowCornbag(throwType, BoardSizeCohort());
}

void EnemyCornbagScript::ThrowCornbag(ThrowType throwType, std::int32_t cohortBoardSize) {
    const glm::vec2 pixels = DrawThrowPixels(throwType, cohortBoardSize);
    ThrowWithInput({pixels.x / kReferenceWidth, pixels.y / kReferenceHeight}, 0.0f);
    SetEnabled(false);
}

void EnemyCornbagScript::Awake() {
    Cornbag::Awake();
    capsuleCollider = gameObject().GetComponent<engine::CapsuleCollider>();
}

}  // namespace Vantor
