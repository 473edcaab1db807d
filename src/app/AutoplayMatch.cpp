/*
 * Runs whole classic matches by stepping a headless session frame by frame and reads each result
 * from the level's own score. The win rate run boots one session, takes the playable level
 * indexes, then plays its matches one after another for each difficulty. All of them share the
 * global game manager, random state and saved data, so the order matters: seed, prepare the
 * swipes, then play.
 */
#include "app/AutoplayMatch.h"

#include <algorithm>
#include <vector>

#include "app/AutoplaySession.h"
#include "app/GameRunner.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "flow/GameManager.h"
#include "match/Cornbag.h"
#include "match/Level.h"

namespace Vantor::App {

MatchOutcome PlayClassicMatch(HeadlessGameSession& session, std::int32_t levelIndex,
                              LevelDifficulty difficulty, double timeLimit) {
    MatchOutcome outcome;
    GameManager* manager = GameManager::Instance();
    // An early return gives the default outcome: not finished, not won, totals 0. The win rate run
    // counts that as a loss.
    if (!manager) return outcome;
    manager->LoadLevel(levelIndex);
    // The load removes the old level and creates the new one a frame later.
    session.Frames(2);
    auto* level = dynamic_cast<ClassicLevel*>(manager->CurrentLevel());
    if (!level || manager->CurrentLevelIndex() != levelIndex) return outcome;
    // Belongs to this level instance, so it is set again after each load, and before the start.
    level->m_levelDifficulty = difficulty;
    const engine::Ref<ClassicLevel> played(level);

    bool finished = false;
    // Subscribed before the start so that no finish is missed. The token is declared after
    // `finished`, which the callback captures by reference, so it is destroyed first.
    const engine::Subscription token = Level::OnMatchFinished.Subscribe([&finished] { finished = true; });
    const double start = engine::Time::timeAsDouble();
    manager->StartLoadedLevel();
    while (!finished && engine::Time::timeAsDouble() - start < timeLimit) session.Frames(1);
    outcome.finished = finished;
    outcome.seconds = engine::Time::timeAsDouble() - start;
    // The level may be gone after the frames above; the totals then stay 0 and `won` false, even
    // when `finished` is true.
    if (!played) return outcome;
    const MatchScore& score = played->matchScore;
    outcome.playerTotal = score.Total(0);
    outcome.opponentTotal = score.Total(1);
    // A match cut off by the time limit is no win, even with the player ahead.
    outcome.won = finished && score.PlayerWins();
    return outcome;
}

const char* DifficultyName(LevelDifficulty difficulty) {
    static constexpr const char* kNames[kDifficulties] = {"VeryEasy", "Easy", "Normal",   "Hard",
                                                          "VeryHard", "Pro",  "Champion", "God"};
    // A negative value turns into a huge index, so the single upper check covers both ends.
    const auto index = static_cast<std::size_t>(difficulty);
    return index < kDifficulties ? kNames[index] : "Unknown";
}

std::vector<std::int32_t> PrepareClassicMatches(HeadlessGameSession& session) {
    session.RemoveScreens();
    GameDatas& datas = ApplicationManager::datas();
    // Only ever raises the count: with a threshold of 3, a saved 1 becomes 3 and a saved 10 stays
    // 10.
    datas.totalLevelDoneCount(
        std::max(datas.totalLevelDoneCount(), ApplicationManager::config().game.letWinCount));
    std::vector<std::int32_t> classic;
    const auto& levels = ApplicationManager::assets().levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].m_levelType == LevelType::ClassicLevel) classic.push_back(static_cast<std::int32_t>(i));
    return classic;
}

WinRates SimulateWinRates(const SwipeAim& aim, const SwipeSpread& spread, std::int32_t matches,
                          std::uint64_t seed, std::int32_t* unfinished) {
    WinRates rates;
    rates.matchesPerDifficulty = std::max(matches, 0);
    if (unfinished) *unfinished = 0;
    if (matches <= 0) return rates;
    HeadlessGameSession session(seed, ContentFolder(RunOptions{}));
    if (!session.Boot()) {
        // Without a session no match runs, so all count as unfinished: 10 matches give 10 * 8 =
        // 80.
        if (unfinished) *unfinished = matches * static_cast<std::int32_t>(kDifficulties);
        return rates;
    }
    const std::vector<std::int32_t> classic = PrepareClassicMatches(session);
    if (classic.empty()) {
        if (unfinished) *unfinished = matches * static_cast<std::int32_t>(kDifficulties);
        return rates;
    }

    ScriptedSwiper* swiper = ScriptedSwiper::CreateMidSkill();
    swiper->aim = aim;
    swiper->spread = spread;
    for (std::size_t d = 0; d < kDifficulties; ++d) {
        std::int32_t won = 0;
        double player = 0.0, opponent = 0.0;
        for (std::int32_t j = 0; j < matches; ++j) {
            // The difficulty is left out of the seed on purpose. Seed 2 and match 5 give 2000011
            // for each difficulty.
            engine::Random::InitState(seed * 1000003u + static_cast<std::uint64_t>(j));
            swiper->PrepareSwipes(ApplicationManager::config().game.throwCount());  // one per player bag
            const MatchOutcome outcome =
                PlayClassicMatch(session, classic[static_cast<std::size_t>(j) % classic.size()],
                                 static_cast<LevelDifficulty>(d));
            if (!outcome.finished && unfinished) ++*unfinished;
            if (outcome.won) ++won;
            // Unfinished matches add their totals too, as the means divide by `matches`.
            player += outcome.playerTotal;
            opponent += outcome.opponentTotal;
        }
        rates.rate[d] = static_cast<double>(won) / static_cast<double>(matches);
        rates.playerMean[d] = player / static_cast<double>(matches);
        rates.opponentMean[d] = opponent / static_cast<double>(matches);
    }
    return rates;
}

}  // namespace Vantor::App
