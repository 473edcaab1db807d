#include "match/Level.h"

#include <algorithm>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "flow/GameManager.h"
#include "match/BagCamera.h"
#include "match/BagTemplates.h"
#include "match/BoardBuilder.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match/DistanceScoreLevel.h"
#include "match/EnemyCornbagScript.h"
#include "match/Environments.h"
#include "match/FXManager.h"
#include "match/MoneyBonusLevel.h"
#include "match/PlayerCornbagScript.h"
#include "match/TournamentLevel.h"
#include "services/KVAnalytics.h"

namespace Vantor {
namespace {

constexpr float kFadeCameraHold = 0.1f;
constexpr float kPlayBlendTime = 1.5f;

GameConfig::GameSettings& Settings() {
    return ApplicationManager::config().game;
}

// A virtual camera at the thrower's view.
engine::GameObject* ViewCamera(const char* name, const engine::GameObject& view, float fieldOfView,
                               int priority, engine::GameObject& parent) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->transform().SetPosition(view.transform().position());
    object->transform().SetRotation(view.transform().rotation());
    auto* camera = object->AddComponent<engine::VirtualCamera>();
    camera->priority = priority;
    camera->fieldOfView = fieldOfView;
    return object;
}

// Runs `step` when the effects manager's next fade to black completes (at
// once when there is no effects manager, so the loop never waits for ever).
void AfterFadeIn(engine::Subscription& token, std::function<void()> step) {
    FXManager* fx = FXManager::Instance();
    if (!fx) {
        engine::Log::Warning("Level - no effects manager: fade skipped");
        step();
        return;
    }
    token = FXManager::onFadeInFinishedAction.Subscribe(std::move(step));
    fx->FadeIn();
}

void FadeOut() {
    if (FXManager* fx = FXManager::Instance()) fx->FadeOut();
}

// The framing of a match, in metres from the board's anchor (the middle of
// the board, on the ground) or from the bag, and vertical fields of view in
// degrees. The thrower's eye is 1.6 m above the ground, 1.1 m behind the bag.
namespace match_framing {
// Where the two characters stand: beside the board, level with its back half,
// just outside the aiming lens's view at either side.
constexpr float kStandSide = 1.2f;
constexpr float kStandBehind = 0.5f;
// The player aims through a long lens from the thrower's eye: the board about
// half the screen wide, in the upper middle under the score cards, the lawn
// in front of it free for the thrower's arm and bag.
constexpr float kAimFieldOfView = 18.0f;
constexpr glm::vec3 kAimLookAtBoard{0.0f, -0.3f, 0.0f};
// While the opponent throws the camera widens to the whole scene and holds
// it: the board and both characters beside it in full, under the score cards.
constexpr float kWatchFieldOfView = 42.0f;
constexpr glm::vec3 kWatchLookAtBoard{0.0f, 0.25f, 0.0f};
constexpr glm::vec3 kEyeBehindBag{0.0f, 0.6f, -1.1f};
// A thrown bag is followed from behind and above, far enough back for the
// long lens to keep the board in the picture as the bag lands.
constexpr glm::vec3 kAimFollowBehindBag{0.0f, 1.1f, -5.0f};
constexpr glm::vec3 kAimFollowLookAhead{0.0f, -0.5f, 2.0f};
// The menu: the board and both characters in the middle of the screen, under
// the logo, the player card and the opponent reveal, between the side buttons.
constexpr glm::vec3 kMenuEye{0.0f, 1.6f, -12.3f};
constexpr glm::vec3 kMenuLookAt{0.0f, 1.7f, 0.0f};
constexpr float kMenuFieldOfView = 40.0f;
// The end of the match: both characters in full as they celebrate or slump.
constexpr glm::vec3 kPlayersEye{0.0f, 1.3f, -8.5f};
constexpr glm::vec3 kPlayersLookAt{0.0f, 0.9f, 0.5f};
constexpr float kPlayersFieldOfView = 46.0f;
}  // namespace match_framing

// The match's bag camera: the player's own framing for aiming, the wide
// framing for the opponent's bags, and its rest pose (the menu's view) from
// the board's place.
void FrameMatchCamera(BagCamera& camera, const glm::vec3& board, const glm::vec3& spawn) {
    using namespace match_framing;
    BagFraming aim;
    aim.waitPosOffset = kEyeBehindBag;
    aim.waitLookAtOffset = board + kAimLookAtBoard - spawn;
    aim.throwPosOffset = kAimFollowBehindBag;
    aim.throwLookAtOffset = kAimFollowLookAhead;
    aim.fieldOfView = kAimFieldOfView;
    camera.playerFraming = aim;
    camera.m_waitCameraPosOffset = kEyeBehindBag;
    camera.m_waitCameralookAtOffSet = board + kWatchLookAtBoard - spawn;
    camera.fieldOfView = kWatchFieldOfView;
    camera.followsThrow = false;  // the whole scene stays in view while the opponent's bag flies

    const glm::vec3 eye = board + kMenuEye;
    camera.transform().SetPosition(eye);
    camera.transform().SetRotation(engine::LookRotation(board + kMenuLookAt - eye));
    camera.m_initialPos = eye;
    camera.m_initialRot = camera.transform().rotation();
    camera.m_initialFieldOfView = kMenuFieldOfView;
    if (auto* lens = camera.gameObject().GetComponent<engine::VirtualCamera>())
        lens->fieldOfView = kMenuFieldOfView;
}

// The opponent's match: where the two characters stand (beside the target
// board, facing the thrower), the match's camera framings, the fade camera on
// the player's first aim, and the camera that shows both characters at the end.
void AddMatchParts(ClassicLevel& match, const LevelSceneNodes& nodes, engine::GameObject& root) {
    using namespace match_framing;
    const glm::vec3 board = nodes.boardAnchor.Get()->transform().position();
    const glm::quat facing = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    auto stand = [&](const char* name, float side) {
        auto* node = engine::GameObject::Create(name, &root);
        node->transform().SetPosition(board + glm::vec3(side, 0.0f, kStandBehind));
        node->transform().SetRotation(facing);
        return node;
    };
    match.m_playerCharacterParent = stand("PlayerCharacter", -kStandSide);
    match.m_opponentCharacterParent = stand("OpponentCharacter", kStandSide);

    if (BagCamera* camera = match.bagCamera.Get()) {
        const glm::vec3 spawn = nodes.spawnCornbag.Get()->transform().position();
        FrameMatchCamera(*camera, board, spawn);
        // The fade camera shows the first aim, so the match opens on it.
        if (engine::VirtualCamera* fade = match.m_vCamFade.Get()) {
            const BagCameraPose first = camera->WaitPose(spawn, true);
            fade->transform().SetPosition(first.position);
            fade->transform().SetRotation(first.rotation);
            fade->fieldOfView = first.fieldOfView;
        }
    }

    auto* players = engine::GameObject::Create("PlayersCamera", &root);
    const glm::vec3 eye = board + kPlayersEye;
    players->transform().SetPosition(eye);
    players->transform().SetRotation(engine::LookRotation(board + kPlayersLookAt - eye));
    auto* camera = players->AddComponent<engine::VirtualCamera>();
    camera->priority = 0;
    camera->fieldOfView = kPlayersFieldOfView;
    match.m_vCamPlayers = camera;
    match.m_enemyCornbagPrefab = [](engine::GameObject* spawn) {
        return BagTemplates::InstantiateOpponentCornbag<EnemyCornbagScript>(spawn);
    };
}

// The level component a template's kind runs as: a classic match the classic
// rules, a tournament match the classic rules in the opponent's stadium, the distance-scored match its own,
// a money bonus course its own (on the three-holes board when the template
// brings it), the base kind the one-player loop.
Level* AddLevelComponent(const LevelTemplate& level, engine::GameObject& root) {
    switch (level.m_levelType) {
        case LevelType::ClassicLevel:
            return root.AddComponent<ClassicLevel>();
        case LevelType::TournamentLevel:
            return root.AddComponent<TournamentLevel>();
        case LevelType::DistanceScoreLevel:
            return root.AddComponent<DistanceScoreLevel>();
        case LevelType::MoneyBonusLevel:
            if (level.board == BoardKind::ThreeHoles) return root.AddComponent<MoneyBonusLevel3Holes>();
            return root.AddComponent<MoneyBonusLevel>();
        case LevelType::BaseLevel:
            break;
    }
    return root.AddComponent<Level>();
}

}  // namespace

Level* Level::Instantiate(const LevelTemplate& level, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("Level", parent);
    const LevelSceneNodes nodes = BuildLevelScene(level, *root);
    const engine::GameObject& view = *nodes.throwerView.Get();
    engine::GameObject* bagView =
        ViewCamera("BagCamera", view, level.view.fieldOfView, kBagCameraPriority, *root);
    engine::GameObject* fadeView =
        ViewCamera("FadeCamera", view, level.view.fieldOfView, kFadeCameraReleased, *root);

    Level* created = AddLevelComponent(level, *root);
    created->m_levelType = level.m_levelType;
    created->m_fogRange = level.m_fogRange;
    created->m_skyBoxMaterial = level.m_skyBoxMaterial;
    created->m_boardZones = level.boardZones;
    created->m_boardMeshParent = nodes.boardMeshParent;
    created->spawnCornbagTFM = nodes.spawnCornbag;
    created->bagCamera = bagView->AddComponent<BagCamera>();
    created->m_vCamFade = fadeView->GetComponent<engine::VirtualCamera>();
    created->m_playerCornbagPrefab = [](engine::GameObject* spawn) {
        return BagTemplates::InstantiatePlayerCornbag(spawn);
    };
    if (auto* match = dynamic_cast<ClassicLevel*>(created)) AddMatchParts(*match, nodes, *root);
    if (auto* tournament = dynamic_cast<TournamentLevel*>(created)) {
        // The stadium's dressing (empty when the template's environment has none).
        tournament->leftBanner = nodes.environment.leftBanner;
        tournament->rightBanner = nodes.environment.rightBanner;
        tournament->m_stadiumPodium = nodes.environment.stadiumPodium;
    }
    if (auto* distance = dynamic_cast<DistanceScoreLevel*>(created)) {
        // The middle of the hole's opening, under the node the board is built in.
        auto* center = engine::GameObject::Create("HoleCenter", nodes.boardMeshParent.Get());
        center->transform().SetLocalPosition(BoardDimensions{}.holeTop());
        distance->m_holeCenter = center;
    }
    if (auto* bonus = dynamic_cast<MoneyBonusLevel*>(created)) bonus->BuildCourse(level, *root);
    created->OnCreated();
    // A match shows its board from the start: the menu's scene is the board
    // with the two characters beside it (the start of the match builds it again).
    if (auto* match = dynamic_cast<ClassicLevel*>(created)) match->InstantiatePlayerBoard();
    return created;
}

void Level::OnCreated() {
    if (engine::Camera* camera = engine::Camera::main())
        m_camBrain = camera->gameObject().GetComponent<engine::CameraBrain>();
    if (!m_camBrain.Get())
        engine::Log::Warning("Level - the main camera has no brain: camera blends are off");

    m_landing = Cornbag::OnCornbagLanded.Subscribe(
        [this](Cornbag* bag, bool isPlayer, float delay) { NextTurn(bag, isPlayer, delay); });
    Track(Cornbag::OnCornBagScoreAction.Subscribe(
        [this](std::int32_t player, std::int32_t bag, std::int32_t score, glm::vec3 pos) {
            UpdateScore(player, bag, score, pos);
        }));
    // The running level hands the bags' camera requests to its bag camera.
    Track(Cornbag::ThrowCameraAction.Subscribe([this] {
        if (BagCamera* camera = bagCamera.Get()) camera->Throw();
    }));
    Track(Cornbag::StopCameraAction.Subscribe([this](Cornbag* bag) {
        if (BagCamera* camera = bagCamera.Get()) camera->Stop(bag);
    }));

    if (engine::RenderSettings* scene = engine::RenderSettings::active()) {
        scene->skyTopColor = m_skyBoxMaterial.topColor;
        scene->skyHorizonColor = m_skyBoxMaterial.horizonColor;
        scene->fogStartDistance = m_fogRange.x;
        scene->fogEndDistance = m_fogRange.y;
    }
}

void Level::OnDestroy() {
    m_landing.Reset();
}

void Level::StartGame() {
    Settings().isGamePlayState = true;
    SendStartEvent();
    InstantiatePlayerBags(Settings().throwCount());
    InstantiatePlayerBoard();
    ResetScore();
    SetBlendTime(0.0f);  // cuts are instant while the screen is black
    AfterFadeIn(m_fadeIn, [this] { OnLevelStartFadeInFinished(); });
    if (GameManager* manager = GameManager::Instance()) manager->nbLevel = SaturatingAdd(manager->nbLevel, 1);
    NextTurn(nullptr, false, Settings().timeBetweenThrow() + Settings().fadeTransitionDuration);
}

void Level::SendStartEvent() {
    Kelvo::KVAnalytics::NewProgressionEvent(Kelvo::ProgressionStatus::Start,
                                            std::to_string(ApplicationManager::datas().totalLevelDoneCount()),
                                            -1);
}

void Level::OnLevelStartFadeInFinished() {
    SetFadeCameraPriority(kFadeCameraLive);
    FadeOut();
    DOFadeCameraCR();
}

void Level::DOFadeCameraCR() {
    StartCoroutine(ReleaseFadeCamera());
}

engine::Coroutine Level::ReleaseFadeCamera() {
    co_await engine::Seconds(kFadeCameraHold);
    SetBlendTime(kPlayBlendTime);
    SetFadeCameraPriority(kFadeCameraReleased);
}

template <typename Bag>
void Level::ReplaceBags(std::vector<engine::Ref<Bag>>& all, std::deque<engine::Ref<Bag>>& queue,
                        const std::function<Bag*(engine::GameObject*)>& make, engine::GameObject* spawn,
                        std::int32_t count, const UnlockableContentScriptable* fx,
                        const std::function<std::int32_t(std::int32_t, glm::vec3)>& scoring) {
    for (const auto& bag : all)
        if (Bag* script = bag.Get()) engine::Runtime::Current().Destroy(&script->gameObject());
    all.clear();
    queue.clear();
    if (!make) return;
    for (std::int32_t i = 0; i < count; ++i) {
        Bag* bag = make(spawn);
        bag->idCornbag = i;
        bag->landingFx = fx;
        bag->scoreOfRest = scoring;
        bag->gameObject().SetActive(false);
        queue.emplace_back(bag);
        all.emplace_back(bag);
    }
}

template void Level::ReplaceBags<PlayerCornbagScript>(std::vector<engine::Ref<PlayerCornbagScript>>&,
                                                      std::deque<engine::Ref<PlayerCornbagScript>>&,
                                                      const BagTemplate&, engine::GameObject*, std::int32_t,
                                                      const UnlockableContentScriptable*,
                                                      const Cornbag::RestScoring&);
template void Level::ReplaceBags<EnemyCornbagScript>(std::vector<engine::Ref<EnemyCornbagScript>>&,
                                                     std::deque<engine::Ref<EnemyCornbagScript>>&,
                                                     const ClassicLevel::EnemyBagTemplate&,
                                                     engine::GameObject*, std::int32_t,
                                                     const UnlockableContentScriptable*,
                                                     const Cornbag::RestScoring&);

void Level::InstantiatePlayerBags(std::int32_t bagsCount) {
    const GameManager* manager = GameManager::Instance();
    ReplaceBags(
        m_playerCornbagArray, m_playerCornbagQueue, m_playerCornbagPrefab, spawnCornbagTFM.Get(), bagsCount,
        manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::FX) : nullptr, m_bagScoring);
}

void Level::InstantiatePlayerBoard() {
    if (engine::GameObject* board = m_currentBoard.Get()) engine::Runtime::Current().Destroy(board);
    engine::GameObject* parent = m_boardMeshParent.Get();
    if (!parent) return;
    GameManager* manager = GameManager::Instance();
    const UnlockableContentScriptable* item =
        manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::BOARD) : nullptr;
    m_currentBoard = InstantiateBoard(*parent, item, m_boardZones, Settings().cohortBoardSize);
}

void Level::NextTurn(Cornbag* cornBag, bool /*playerThrowed*/, float /*delay*/) {
    // One side only, handed out at once: the side and the delay are the classic match's.
    // Only the landing of the bag whose turn it is moves the loop on.
    if (m_actualCornbag.Get() != cornBag) return;
    if (Cornbag* current = m_actualCornbag.Get()) current->gameObject().SetActive(true);
    m_actualCornbag = nullptr;

    PlayerCornbagScript* bag = PopNextBag(m_playerCornbagQueue);
    if (!bag) {
        StopAllCoroutines();
        CheckWinLoseConditionCR(kEndOfMatchWait);
        return;
    }
    m_actualCornbag = bag;
    bag->gameObject().SetActive(true);
    if (BagCamera* camera = bagCamera.Get()) camera->SetTarget(bag);
    if (GameManager* manager = GameManager::Instance()) manager->canInput = true;
}

bool Level::IsBoardCovered() {
    bool covered = false;
    BoardCoveredAction.Invoke(covered);
    return covered;
}

void Level::CheckWinLoseConditionCR(float timeToWait) {
    StartCoroutine(WaitThenEndMatch(timeToWait));
}

engine::Coroutine Level::WaitThenEndMatch(float timeToWait) {
    co_await engine::Seconds(timeToWait);
    AfterFadeIn(m_fadeIn, [this] { OnLevelEndFadeInFinished(); });
}

void Level::OnLevelEndFadeInFinished() {
    DeclareResult();
    OnMatchFinished.Invoke();
    FadeOut();
    SetBlendTime(0.0f);
    HideHUDAction.Invoke();
}

void Level::UpdateScore(std::int32_t playerIndex, std::int32_t bagIndex, std::int32_t score,
                        glm::vec3 /*pos*/) {
    if (!matchScore.Record(playerIndex, bagIndex, score))
        engine::Log::Warning("Level - score " + std::to_string(score) + " of bag " +
                             std::to_string(bagIndex) + " of side " + std::to_string(playerIndex) +
                             " is outside the match; ignored");
}

void Level::ResetScore() {
    matchScore.Reset(Settings().throwCount());
}

void Level::DeclareResult() {
    GameDatas& datas = ApplicationManager::datas();
    datas.totalScore(SaturatingAdd(datas.totalScore(), std::max(0, matchScore.Total(0))));
    GameManager* manager = GameManager::Instance();
    if (matchScore.PlayerWins()) {
        datas.gameWonCount(SaturatingAdd(datas.gameWonCount(), 1));
        if (manager) manager->LevelWon();
    } else {
        datas.gameLostCount(SaturatingAdd(datas.gameLostCount(), 1));
        if (manager) manager->LevelFailed();
    }
    if (m_levelType == LevelType::TournamentLevel)
        datas.tournamentDoneCount(SaturatingAdd(datas.tournamentDoneCount(), 1));
    Settings().isGamePlayState = false;
}

void Level::Retry() {
    InstantiatePlayerBags(Settings().throwCount());
    ResetScore();
    if (BagCamera* camera = bagCamera.Get()) camera->ResetCamera();
    SetFadeCameraPriority(kFadeCameraLive);
    DOFadeCameraCR();
    m_actualCornbag = nullptr;
    NextTurn(nullptr, false, Settings().timeBetweenThrow());
}

void Level::SetBlendTime(float seconds) {
    if (engine::CameraBrain* brain = m_camBrain.Get()) brain->defaultBlend.time = seconds;
}

void Level::SetFadeCameraPriority(int priority) {
    if (engine::VirtualCamera* camera = m_vCamFade.Get()) camera->priority = priority;
}

}  // namespace Vantor
