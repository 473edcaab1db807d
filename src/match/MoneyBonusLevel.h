#pragma once
// The money bonus course: a solo level without an opponent. The player
// throws every bag at a course on which coins (CollectibleMoney) and money
// holes (CornholeMoney) are laid out; each coin or hole a bag touches pays its
// value through its OnMoneyEarned event, which the bonus display adds up.
// After the last bag has come to rest the level reports the stage as won to
// the game manager and raises OnBonusStageFinished; the bonus display then
// shows the total and collects it.
//
// MoneyBonusLevel3Holes plays the same course on the three-holes board.
// Main thread only.
//
// Building (Level::Instantiate calls BuildCourse before the creation hook):
// the course's own board, from the template, under the board's mesh parent
// (the standard board in its plain wood colour, whatever board the player has
// equipped; the variant's three-holes board instead), so the course shows
// behind the menu before the first throw; then the template's money
// (match/MoneyCourse.h: entries outside the lane or worth nothing are logged
// and skipped). A course with no money at all still plays and pays nothing.
// The board-size switch does not apply to a course: its money is laid out
// around the standard board's place.
//
// Timeline with the default switches: StartGame sends the start event,
// creates the bags (throwCount), empties the score, puts the fade camera live
// and releases it 0.1 s later with the 1.5 s blend (no fade to black, no new
// board, the play state and the count of levels started untouched), and hands
// out the first bag 0.75 s later (timeBetweenThrow × 1.5). Each later bag
// comes the landing pause × 1.5 after the current bag's landing report (3 s;
// 1.2 s with the fast pace). One second after the last bag's landing report
// the level declares the result and raises OnBonusStageFinished.
//
// The result: a bonus stage is always won. The level, not the display,
// reports it: GameManager::LevelWon() alone (progression, analytics, haptics,
// the money shower), right before OnBonusStageFinished; no win or loss is
// counted and no score is added.
#include <cstddef>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "match/BoardBuilder.h"
#include "match/Level.h"
#include "match/MoneyCourse.h"

namespace Vantor {

class MoneyBonusLevel : public Level {
  public:
    // Raised once all bags have been played and the stage was reported won.
    static inline engine::Event<> OnBonusStageFinished;

    // The hand-out delay of a bag is the delay asked for times this.
    static constexpr float kTurnDelayFactor = 1.5f;
    // Seconds from the last bag's landing to the end of the stage.
    static constexpr float kStageEndWait = 1.0f;

    // The course's money placed from the template (the board's own holes not included).
    PlacedMoney money;

    // Builds the course's board and places its money under `levelRoot` (see
    // above). Run once, after the level's fields are set and before OnCreated.
    void BuildCourse(const LevelTemplate& course, engine::GameObject& levelRoot);

    void StartGame() override;
    // Puts the fade camera live and releases it after 0.1 s (no fade to black).
    void OnLevelStartFadeInFinished() override;
    // Hands out the next bag after `delay` × kTurnDelayFactor; after the last
    // one, cancels the level's sequences and ends the stage kStageEndWait later.
    void NextTurn(Cornbag* cornBag, bool playerThrowed, float delay) override;
    // Waits `timeToWait` seconds, then declares the result and raises
    // OnBonusStageFinished.
    void CheckWinLoseConditionCR(float timeToWait) override;
    // Waits, then shows the current bag, points the bag camera at it and lets
    // the player throw.
    engine::Coroutine ActivateCornBagCR(float timeToWaitBeforeStart);

  protected:
    // Always won: GameManager::LevelWon() only.
    void DeclareResult() override;
    // The course's board under m_boardMeshParent, stored in m_currentBoard;
    // returns how many money holes the board itself carries.
    virtual std::size_t BuildCourseBoard();

  private:
    engine::Coroutine FinishStage(float timeToWait);
};

// The course on the three-holes board (match/BoardBuilder.h), which replaces
// the standard board: its three holes are money holes paying kHoleValues,
// front to back, per bag.
class MoneyBonusLevel3Holes : public MoneyBonusLevel {
  public:
    static constexpr float kHoleValues[ThreeHolesBoard::kHoles] = {50.0f, 60.0f, 75.0f};

    // The board's money holes, front to back.
    std::vector<engine::Ref<CornholeMoney>> boardHoles;

  protected:
    std::size_t BuildCourseBoard() override;
};

}  // namespace Vantor
