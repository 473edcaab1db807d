#include "match/ThrowSimulation.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "base/LevelTemplate.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "flow/GameManager.h"
#include "match/BagTemplates.h"
#include "match/BoardBuilder.h"
#include "match/EnemyCornbagScript.h"
#include "match/Environments.h"
#include "match/PlayerCornbagScript.h"

namespace Vantor {

std::int32_t ZoneTally::throws() const {
    std::int32_t total = 0;
    for (std::int32_t c : counts) total += c;
    return total;
}

double ZoneTally::share(std::int32_t value) const {
    const std::int32_t total = throws();
    if (total == 0 || value < 0 || value >= static_cast<std::int32_t>(counts.size())) return 0.0;
    return static_cast<double>(counts[static_cast<std::size_t>(value)]) / static_cast<double>(total);
}

double ZoneTally::scoringShare() const {
    return share(1) + share(2) + share(3);
}

namespace {

// Lanes stand this far apart across the lane direction: far beyond the widest
// throw, so a bag never reaches a neighbour's board.
constexpr float kLaneSpacing = 40.0f;
// A bag is read this long after its first rest (another bag of its own lane
// never hits it; a bag that comes to rest on the board and then slides off
// reaches the floor in this time).
constexpr double kSettleSeconds = 1.0;
// Past the bag's own landing timeout: every throw has ended by then.
constexpr double kGiveUpSeconds = 10.0;

struct Lane {
    engine::Ref<engine::GameObject> spawn;
    engine::Ref<EnemyCornbagScript> bag;
    engine::Ref<PlayerCornbagScript> playerBag;
    std::int32_t bagId = -1;
    bool thrown = false;
    double thrownAt = 0.0;
    double landedAt = -1.0;
};

using Landings = std::map<const Cornbag*, bool>;
using LastScores = std::map<std::int32_t, std::int32_t>;

// Whether the throw of the lane's `bag` has ended at `now`: the bag rested
// kSettleSeconds ago, or the throw is past kGiveUpSeconds. Notes the rest.
bool ThrowEnded(Lane& lane, const Cornbag* bag, const Landings& landed, double now) {
    if (lane.landedAt < 0.0 && landed.count(bag) != 0) lane.landedAt = now;
    const bool settled = lane.landedAt >= 0.0 && now - lane.landedAt >= kSettleSeconds;
    return settled || now - lane.thrownAt >= kGiveUpSeconds;
}

// The last zone value reported for a bag, 0 when none was.
std::int32_t FinalScore(const LastScores& lastScore, std::int32_t bagId) {
    const auto it = lastScore.find(bagId);
    return it == lastScore.end() ? 0 : it->second;
}

void Count(ZoneTally& tally, std::int32_t value) {
    if (value >= 0 && value < static_cast<std::int32_t>(tally.counts.size()))
        ++tally.counts[static_cast<std::size_t>(value)];
}

// `lanes` level worlds side by side, each with its board of the variant,
// under `parent` (roots when null).
std::vector<Lane> BuildLanes(std::int32_t cohortBoardSize, std::int32_t lanes,
                             engine::GameObject* parent = nullptr) {
    const LevelTemplate level = DefaultTemplate(EnvironmentKind::Backyard);
    std::vector<Lane> laneState(static_cast<std::size_t>(lanes));
    for (std::int32_t i = 0; i < lanes; ++i) {
        engine::GameObject* root = engine::GameObject::Create("Lane", parent);
        root->transform().SetLocalPosition({static_cast<float>(i) * kLaneSpacing, 0.0f, 0.0f});
        const LevelSceneNodes nodes = BuildLevelScene(level, *root);
        InstantiateBoard(*nodes.boardMeshParent.Get(), nullptr, level.boardZones, cohortBoardSize);
        laneState[static_cast<std::size_t>(i)].spawn = nodes.spawnCornbag;
    }
    return laneState;
}

// Throws `throws` opponent bags on `lanes` level worlds, each thrown by
// `throwBag(bag, index)`, and returns the final zone value of each by index.
std::vector<std::int32_t> RunLanes(std::int32_t cohortBoardSize, std::int32_t throws, std::uint64_t seed,
                                   std::int32_t lanes,
                                   const std::function<void(EnemyCornbagScript&, std::int32_t)>& throwBag) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(std::max(throws, 0)), 0);
    if (throws <= 0) return values;
    lanes = std::clamp(lanes, 1, throws);

    engine::Runtime runtime;
    engine::NullRenderer renderer;
    renderer.Attach(runtime);
    engine::Random::InitState(seed);
    std::vector<Lane> laneState = BuildLanes(cohortBoardSize, lanes);

    // The last zone value reported for each bag, and the bags that have rested.
    LastScores lastScore;
    Landings landed;
    engine::Subscription scored = Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t, std::int32_t bagId, std::int32_t value, glm::vec3) { lastScore[bagId] = value; });
    engine::Subscription landing =
        Cornbag::OnCornbagLanded.Subscribe([&](Cornbag* bag, bool, float) { landed[bag] = true; });

    const double step = runtime.headlessFrameTime();
    double now = 0.0;
    std::int32_t handedOut = 0, finished = 0;
    while (finished < throws) {
        for (Lane& lane : laneState) {
            EnemyCornbagScript* bag = lane.bag.Get();
            if (bag && !lane.thrown) {
                // Handed out last frame (awake and held); thrown now.
                throwBag(*bag, lane.bagId);
                lane.thrown = true;
                lane.thrownAt = now;
                continue;
            }
            if (bag) {
                if (!ThrowEnded(lane, bag, landed, now)) continue;
                values[static_cast<std::size_t>(lane.bagId)] = FinalScore(lastScore, lane.bagId);
                ++finished;
                landed.erase(bag);
                runtime.Destroy(&bag->gameObject());
                lane.bag = {};
            }
            if (handedOut < throws) {
                EnemyCornbagScript* next =
                    BagTemplates::InstantiateOpponentCornbag<EnemyCornbagScript>(lane.spawn.Get());
                next->idCornbag = handedOut++;
                lane.bag = next;
                lane.bagId = next->idCornbag;
                lane.thrown = false;
                lane.landedAt = -1.0;
            }
        }
        runtime.RunFrames(1);
        now += step;
    }
    return values;
}

}  // namespace

ZoneTally SimulateOpponentThrows(std::int32_t cohortBoardSize, ThrowType throwType, std::int32_t throws,
                                 std::uint64_t seed, std::int32_t lanes) {
    const std::vector<std::int32_t> values = RunLanes(
        cohortBoardSize, throws, seed, lanes,
        [&](EnemyCornbagScript& bag, std::int32_t) { bag.ThrowCornbag(throwType, cohortBoardSize); });
    ZoneTally tally;
    for (std::int32_t value : values) Count(tally, value);
    return tally;
}

std::vector<std::int32_t> SimulateFixedThrows(std::int32_t cohortBoardSize,
                                              const std::vector<glm::vec2>& pixels, std::int32_t lanes) {
    return RunLanes(
        cohortBoardSize, static_cast<std::int32_t>(pixels.size()), 1, lanes,
        [&](EnemyCornbagScript& bag, std::int32_t index) {
            const glm::vec2 p = pixels[static_cast<std::size_t>(index)];
            bag.ThrowWithInput({p.x / Cornbag::kReferenceWidth, p.y / Cornbag::kReferenceHeight}, 0.0f);
            bag.SetEnabled(false);
        });
}

ZoneTally SimulatePlayerSwipes(const SwipeAim& aim, const SwipeSpread& spread, std::int32_t swipes,
                               std::uint64_t seed, std::int32_t lanes) {
    ZoneTally tally;
    GameManager* manager = GameManager::Instance();
    if (swipes <= 0 || !manager || !ApplicationManager::isInitialized()) return tally;
    lanes = std::clamp(lanes, 1, swipes);
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Random::InitState(seed);

    std::int32_t& controlType = ApplicationManager::config().game.cohortControlType;
    const std::int32_t savedControlType = controlType;
    controlType = 0;
    // Far from where a level stands, so nothing of the main scene is in the way.
    engine::GameObject* field = engine::GameObject::Create("PlayerSwipeLanes");
    field->transform().SetPosition({-2000.0f, 0.0f, 0.0f});
    std::vector<Lane> laneState = BuildLanes(0, lanes, field);

    auto* swiper = engine::GameObject::Create("ScriptedSwiper", field)->AddComponent<ScriptedSwiper>();
    swiper->aim = aim;
    swiper->spread = spread;
    engine::Ref<PlayerCornbagScript> current;
    Lane* currentLane = nullptr;
    swiper->currentBag = [&current] { return current.Get(); };

    LastScores lastScore;
    Landings landed;
    engine::Subscription scored = Cornbag::OnCornBagScoreAction.Subscribe(
        [&](std::int32_t player, std::int32_t bagId, std::int32_t value, glm::vec3) {
            if (player == 0) lastScore[bagId] = value;
        });
    engine::Subscription landing =
        Cornbag::OnCornbagLanded.Subscribe([&](Cornbag* bag, bool, float) { landed[bag] = true; });

    const double step = runtime.headlessFrameTime();
    double now = 0.0;
    std::int32_t handedOut = 0, finished = 0;
    while (finished < swipes) {
        if (PlayerCornbagScript* bag = current.Get(); bag && bag->m_throwed) {
            currentLane->thrown = true;
            currentLane->thrownAt = now;
            current = {};
            currentLane = nullptr;
        } else if (bag && now - currentLane->thrownAt >= kGiveUpSeconds) {
            // Every swipe was rejected (an aim shorter than the game accepts): no throw, no zone.
            ++tally.counts[0];
            ++finished;
            runtime.Destroy(&bag->gameObject());
            currentLane->playerBag = {};
            current = {};
            currentLane = nullptr;
        }
        for (Lane& lane : laneState) {
            PlayerCornbagScript* bag = lane.playerBag.Get();
            if (!bag || !lane.thrown || !ThrowEnded(lane, bag, landed, now)) continue;
            Count(tally, FinalScore(lastScore, lane.bagId));
            ++finished;
            landed.erase(bag);
            runtime.Destroy(&bag->gameObject());
            lane.playerBag = {};
        }
        if (!current.Get() && handedOut < swipes) {
            for (Lane& lane : laneState) {
                if (lane.playerBag.Get()) continue;
                PlayerCornbagScript* next = BagTemplates::InstantiatePlayerCornbag(lane.spawn.Get());
                next->idCornbag = handedOut++;
                lane.playerBag = next;
                lane.bagId = next->idCornbag;
                lane.thrown = false;
                lane.thrownAt = now;  // handed out: the throw is measured from here
                lane.landedAt = -1.0;
                current = next;
                currentLane = &lane;
                manager->canInput = true;  // the bag's turn, as a level hands it out
                break;
            }
        }
        runtime.RunFrames(1);
        now += step;
    }
    manager->canInput = false;
    controlType = savedControlType;
    runtime.Destroy(field);
    runtime.RunFrames(1);
    return tally;
}

ThrowSimulationResult SimulateAllOpponentThrows(const ThrowSimulationOptions& options) {
    ThrowSimulationResult result;
    for (ThrowType type : kThrowTypes) {
        const auto index = static_cast<std::size_t>(type);
        result.standard[index] =
            SimulateOpponentThrows(0, type, options.throwsPerType, options.seed, options.lanes);
        result.big[index] =
            SimulateOpponentThrows(1, type, options.throwsPerType, options.seed, options.lanes);
    }
    return result;
}

}  // namespace Vantor
