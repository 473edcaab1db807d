/*
 * Runs the course turn by turn. StartGame prepares the bags and calls NextTurn without a bag; from
 * then on a landing report of the current bag brings the next one, until the queue is empty and
 * FinishStage ends the stage. The waits are coroutines, and m_actualCornbag is the state they
 * share with NextTurn: it decides whose report counts and which bag is activated after the wait.
 * The three-holes variant replaces only the board-building step.
 */
#include "match/MoneyBonusLevel.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "flow/GameManager.h"
#include "match/BagCamera.h"
#include "match/Cornbag.h"
#include "match/CornholeMoney.h"
#include "match/PlayerCornbagScript.h"

namespace Vantor {
namespace {

GameConfig::GameSettings& Settings() {
    return ApplicationManager::config().game;
}

}  // namespace

void MoneyBonusLevel::BuildCourse(const LevelTemplate& course, engine::GameObject& levelRoot) {
    const std::size_t boardHoles = BuildCourseBoard();
    money = PlaceCourseMoney(course, levelRoot);
    // Holes of the board count as money: a three-holes course with an empty template gives 0 + 3,
    // so it is not warned about.
    if (money.count() + boardHoles == 0)
        engine::Log::Warning("MoneyBonusLevel - \"" + course.name +
                             "\": no money on the course; it pays nothing");
}

std::size_t MoneyBonusLevel::BuildCourseBoard() {
    if (engine::GameObject* parent = m_boardMeshParent.Get())
        m_currentBoard = BuildBoard(*parent, kDefaultBoardColor, m_boardZones);
    return 0;
}

void MoneyBonusLevel::StartGame() {
    SendStartEvent();
    InstantiatePlayerBags(Settings().throwCount());
    ResetScore();
    OnLevelStartFadeInFinished();
    SetBlendTime(0.0f);
    // Null passes NextTurn's check because no bag is current yet. The queue must be filled by now,
    // since an empty one ends the stage at once.
    NextTurn(nullptr, false, Settings().timeBetweenThrow());
}

void MoneyBonusLevel::OnLevelStartFadeInFinished() {
    SetFadeCameraPriority(kFadeCameraLive);
    DOFadeCameraCR();
}

void MoneyBonusLevel::NextTurn(Cornbag* cornBag, bool /*playerThrowed*/, float delay) {
    // Only the landing of the bag whose turn it is moves the stage on.
    if (m_actualCornbag.Get() != cornBag) return;
    if (Cornbag* current = m_actualCornbag.Get()) current->gameObject().SetActive(true);
    // Without this, a repeated report of the last bag would pass the check above and start the
    // ending again.
    m_actualCornbag = nullptr;

    if (PlayerCornbagScript* bag = PopNextBag(m_playerCornbagQueue)) {
        m_actualCornbag = bag;
        StartCoroutine(ActivateCornBagCR(delay * kTurnDelayFactor));
        return;
    }
    // Must come before the next call: stopping afterwards would cancel FinishStage too.
    StopAllCoroutines();
    CheckWinLoseConditionCR(kStageEndWait);
}

engine::Coroutine MoneyBonusLevel::ActivateCornBagCR(float timeToWaitBeforeStart) {
    co_await engine::Seconds(timeToWaitBeforeStart);
    // Read after the wait, so input stays closed if no bag is current by then.
    Cornbag* bag = m_actualCornbag.Get();
    if (!bag) co_return;
    bag->gameObject().SetActive(true);
    if (BagCamera* camera = bagCamera.Get()) camera->SetTarget(bag);
    if (GameManager* manager = GameManager::Instance()) manager->canInput = true;
}

void MoneyBonusLevel::CheckWinLoseConditionCR(float timeToWait) {
    StartCoroutine(FinishStage(timeToWait));
}

engine::Coroutine MoneyBonusLevel::FinishStage(float timeToWait) {
    co_await engine::Seconds(timeToWait);
    DeclareResult();
    OnBonusStageFinished.Invoke();
}

void MoneyBonusLevel::DeclareResult() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->LevelWon();
    } else {
        engine::Log::Warning("MoneyBonusLevel - no game manager: the won stage is not recorded");
    }
}

std::size_t MoneyBonusLevel3Holes::BuildCourseBoard() {
    engine::GameObject* parent = m_boardMeshParent.Get();
    if (!parent) return 0;
    const ThreeHolesBoard board = BuildThreeHolesBoard(*parent, kDefaultBoardColor);
    m_currentBoard = board.root;
    boardHoles.clear();
    // A missing trigger is skipped but the values still follow i: without the middle one,
    // boardHoles holds the holes paying 50 and 75.
    for (int i = 0; i < ThreeHolesBoard::kHoles; ++i)
        if (engine::GameObject* trigger = board.holeTriggers[i].Get())
            boardHoles.emplace_back(MakeMoneyHole(*trigger, kHoleValues[i], board.holeRings[i].Get()));
    return boardHoles.size();
}

}  // namespace Vantor
