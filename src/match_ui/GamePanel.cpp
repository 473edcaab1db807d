/*
 * Turns match events into changes of the match display. A focus event waits out its delay in a
 * coroutine, then lights the card, asks for the turn banner and, on the player's side, starts the
 * swipe hint watch. A score event updates the bag's marker, then leads to the perfect banner or to
 * a floating label placed through the main camera. The two banners keep out of each other's way
 * through m_turnBannerPending and m_pendingPerfect, each with a coroutine that waits for the other
 * to go. The hint is a chain of coroutines that start one another until a throw stops them or
 * input closes.
 */
#include "match_ui/GamePanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "flow/GameManager.h"
#include "match/BoardBuilder.h"
#include "match/ClassicLevel.h"
#include "match/Cornbag.h"
#include "match/Level.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/PlayerInfo.h"
#include "match_ui/ScoreFeedback.h"
#include "match_ui/SearchingCanvas.h"
#include "match_ui/SmallScore.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kLevelLabelHiddenY = 80.0f;
constexpr float kLevelLabelShownY = -40.0f;
constexpr float kFirstFocusDelay = 1.2f;
constexpr float kHintWatchDelay = 1.1f;

GameManager* Manager() {
    return GameManager::Instance();
}

Level* CurrentLevel() {
    GameManager* manager = Manager();
    return manager ? manager->CurrentLevel() : nullptr;
}

// Without a manager input counts as closed, which ends the hint chain.
bool CanInput() {
    GameManager* manager = Manager();
    return manager && manager->canInput;
}

}  // namespace

void GamePanel::Awake() {
    AUIPanel::Awake();
    Track(Level::OnMatchFinished.Subscribe([this] { OnMatchFinished(); }));
    Track(Level::HideHUDAction.Subscribe([this] { HideHUD(); }));
    Track(Cornbag::OnCornbagThrowed.Subscribe([this] { StopTutoCoroutine(); }));
    Track(Cornbag::OnCornBagScoreAction.Subscribe(
        [this](std::int32_t player, std::int32_t bag, std::int32_t score, glm::vec3 pos) {
            UpdateScore(player, bag, score, pos);
        }));
    Track(Level::SetHUDFocusAction.Subscribe(
        [this](std::int32_t player, bool focus, float delay) { UpdateFocus(player, focus, delay); }));
    Track(Level::SetBagFocusAction.Subscribe(
        [this](std::int32_t player, std::int32_t index) { UpdateBagIndexFocus(player, index); }));
    // Only ever sets the flag to true, so a listener that finds nothing covered does not wipe out
    // another one's answer.
    Track(Level::BoardCoveredAction.Subscribe([this](bool& covered) {
        if (IsBoardCoveredByBanner()) covered = true;
    }));
}

void GamePanel::OnDisable() {
    AUIPanel::OnDisable();
    // The engine keeps no loaded assets to release: pictures live as long as
    // their owners, so hiding the panel has nothing more to free.
    SetTutoVisible(false);
    // The panel's sequences stop with it: nothing is waiting any more.
    m_turnBannerPending = false;
    // Both values are normally cleared by the waiting coroutines. Left set, the first would keep
    // reporting the board as covered, and the second would make ShowPerfectBanner believe a wait
    // is running and never start one.
    m_pendingPerfect = 0;
}

// 0 is the player and 1 the opponent; any other index gives null, so callers test the result.
PlayerInfo* GamePanel::playerInfo(std::int32_t player) const {
    if (player < 0 || player > 1) return nullptr;
    return m_playerInfos[static_cast<std::size_t>(player)].Get();
}

void GamePanel::ShowHUD() {
    using engine::Ease;
    for (std::size_t i = 0; i < 2; ++i) {
        engine::RectTransform* rect = m_playerInfoRects[i].Get();
        if (!rect) continue;
        // A slide still running from HideHUD would go on moving the same rectangle. After the kill
        // the card is put at its hidden x, so the entrance is the same wherever it was stopped.
        engine::Tweens::Kill(rect);
        rect->SetAnchoredPosition({m_playerInfoHiddenXPoses[i], rect->anchoredPosition().y});
        engine::UiTweens::AnchorPosX(*rect, 0.0f, 0.6f).SetDelay(0.1f).SetEase(Ease::OutQuad);
    }
    if (engine::Text* label = m_levelText.Get()) {
        engine::RectTransform& rect = label->rectTransform();
        engine::Tweens::Kill(&rect);
        rect.SetAnchoredPosition({rect.anchoredPosition().x, kLevelLabelHiddenY});
        engine::UiTweens::AnchorPosY(rect, kLevelLabelShownY, 0.5f).SetDelay(0.1f).SetEase(Ease::OutQuad);
    }
    // The swipe hint's watch waits in DelayInputCoroutine until this is true again.
    if (GameManager* manager = Manager()) manager->canInput = false;

    GameDatas& datas = ApplicationManager::datas();
    // Shows the level about to be played: with 0 levels done the label reads "LEVEL 1".
    if (engine::Text* label = m_levelText.Get())
        label->SetText(kLevelPrefix + std::to_string(SaturatingAdd(datas.totalLevelDoneCount(), 1)));

    auto* level = dynamic_cast<ClassicLevel*>(CurrentLevel());
    if (PlayerInfo* player = playerInfo(0))
        player->Init(datas.playerName().empty() ? "PLAYER" : datas.playerName());
    if (PlayerInfo* opponent = playerInfo(1))
        opponent->Init(level ? engine::TextRenderer::ToUpper(level->opponentName) : std::string());
    // The opponent search is drawn over the screen rather than in the scene:
    // once the match starts it would cover the play.
    if (level)
        if (SearchingCanvas* search = level->searchingCanvas.Get()) search->gameObject().SetActive(false);
    // The cards arrive after 0.1 + 0.6 = 0.7 s, so the first turn banner at 1.2 s comes up over a
    // settled display.
    UpdateFocus(0, true, kFirstFocusDelay);
}

void GamePanel::HideHUD() {
    if (Level* level = CurrentLevel())
        if (auto* classic = dynamic_cast<ClassicLevel*>(level))
            if (SearchingCanvas* search = classic->searchingCanvas.Get())
                search->gameObject().SetActive(false);
    SetMenuPlayerCanvasVisible(false);
    for (std::size_t i = 0; i < 2; ++i)
        if (engine::RectTransform* rect = m_playerInfoRects[i].Get()) {
            // No jump to a start position here, unlike ShowHUD: the card leaves from wherever it
            // stands, even halfway in.
            engine::Tweens::Kill(rect);
            engine::UiTweens::AnchorPosX(*rect, m_playerInfoHiddenXPoses[i], 0.5f);
        }
    if (engine::Text* label = m_levelText.Get()) {
        engine::Tweens::Kill(&label->rectTransform());
        engine::UiTweens::AnchorPosY(label->rectTransform(), kLevelLabelHiddenY, 0.5f);
    }
}

void GamePanel::UpdateFocus(std::int32_t player, bool focus, float delay) {
    StartCoroutine(FocusStep(player, focus, delay));
}

// Each call waits in a coroutine of its own, so taking the focus from one side and giving it to
// the other can run side by side. The card is looked up after the wait, when it may no longer be
// there.
engine::Coroutine GamePanel::FocusStep(std::int32_t player, bool focus, float delay) {
    co_await engine::Seconds(delay);
    PlayerInfo* card = playerInfo(player);
    if (!card) co_return;
    card->SetFocus(focus);
    if (!focus) co_return;
    ShowTurnBanner(player == 0);
    if (player == 1)
        ApplicationManager::datas().haveCompleteTutorial(true);  // the player has completed one throw
    else
        StartHintWatch();
}

void GamePanel::UpdateBagIndexFocus(std::int32_t player, std::int32_t index) {
    if (PlayerInfo* card = playerInfo(player)) card->SetCurrentBag(index);
}

void GamePanel::UpdateScore(std::int32_t playerIndex, std::int32_t bagIndex, std::int32_t score,
                            glm::vec3 pos) {
    PlayerInfo* card = playerInfo(playerIndex);
    if (!card) return;
    if (SmallScore* marker = card->GetBag(bagIndex)) {
        // The marker shows kScoreZeroZone as 0, so the comparison uses that form too. Returning
        // here keeps a repeated report from playing the banner or label twice, while a bag whose
        // score has changed goes through again.
        const std::int32_t shown = score == Cornbag::kScoreZeroZone ? 0 : score;
        if (marker->isScored && marker->score == shown) return;  // a repeated report
    }
    card->SetScore(bagIndex, score == Cornbag::kScoreZeroZone ? 0 : score);

    Level* level = CurrentLevel();
    // No level is treated as a classic one. On a money bonus level the marker is all that changes.
    const LevelType type = level ? level->levelType() : LevelType::ClassicLevel;
    if (type == LevelType::MoneyBonusLevel) return;
    // On a distance level 10 is the first score to bring the banner; elsewhere it takes exactly
    // kScoreHole.
    const bool banner = type == LevelType::DistanceScoreLevel ? score > 9 : score == Cornbag::kScoreHole;
    if (banner) {
        ShowPerfectBanner(score);
        return;
    }
    engine::GameObject* parent = m_scoreFeedbackParent.Get();
    if (!m_scoreFeedbackPrefab || !parent) return;
    ScoreFeedback* feedback = m_scoreFeedbackPrefab(parent);
    if (!feedback) return;
    const FeedbackPlace place = PlaceFeedback(pos);
    engine::RectTransform::Of(feedback->gameObject()).SetAnchoredPosition(place.at);
    if (!place.inSight) feedback->PointTowards(place.towards);
    // Passes the score as reported, not the marker's form, so kScoreZeroZone reaches the label
    // unchanged.
    feedback->ShowScoreFeedback(score, playerIndex);
}

// ---- banners ----

bool GamePanel::IsBoardCoveredByBanner() const {
    // The subscription outlasts hiding the panel, and a hidden panel must not hold back the input.
    if (!gameObject().activeInHierarchy()) return false;
    // While the perfect banner fades out the turn banner is not showing yet, and this flag alone
    // tells that it is coming.
    if (m_turnBannerPending) return true;
    const BannerAnimator* banner = m_banner.Get();
    if (!banner || !banner->isShowing()) return false;
    // No board to measure against: the banner counts as covering while it shows.
    const std::optional<glm::vec4> board = BoardCanvasRect();
    return board ? banner->Covers(*board) : true;
}

void GamePanel::ShowTurnBanner(bool isPlayerTurn) {
    PerfectBanner* perfect = m_perfectBanner.Get();
    if (!perfect || !perfect->isShowing()) {
        if (BannerAnimator* banner = m_banner.Get()) banner->ShowBanner(isPlayerTurn);
        return;
    }
    // The perfect banner has had its moment: it fades out now and the turn banner follows.
    perfect->Hurry();
    // Set before the coroutine starts, because the coroutine is what clears it. An earlier wait is
    // stopped below, so the latest request decides whose turn is announced.
    m_turnBannerPending = true;
    StopCoroutine(m_turnWait);
    m_turnWait = StartCoroutine(TurnBannerWhenClear(isPlayerTurn));
}

engine::Coroutine GamePanel::TurnBannerWhenClear(bool isPlayerTurn) {
    co_await engine::Until([this] {
        const PerfectBanner* perfect = m_perfectBanner.Get();
        return !perfect || !perfect->isShowing();
    });
    // Cleared in the same step that shows the banner, so no frame falls between "pending" and
    // "showing" in which the board would count as clear or a held perfect banner could slip in.
    m_turnBannerPending = false;
    if (BannerAnimator* banner = m_banner.Get()) banner->ShowBanner(isPlayerTurn);
}

void GamePanel::ShowPerfectBanner(std::int32_t value) {
    PerfectBanner* perfect = m_perfectBanner.Get();
    if (!perfect) return;
    const BannerAnimator* banner = m_banner.Get();
    const bool turnShown = m_turnBannerPending || (banner && banner->isShowing());
    if (!turnShown) {
        perfect->Show(value);
        return;
    }
    // Held back until the turn banner has gone; a later value replaces a waiting one.
    const bool waiting = m_pendingPerfect != 0;
    // 0 means that nothing waits, so a held value must not be 0. If 10 and then 12 arrive during
    // one turn banner, the coroutine already waiting shows just 12; a second coroutine would show
    // a banner twice.
    m_pendingPerfect = value;
    if (!waiting) m_perfectWait = StartCoroutine(PerfectBannerWhenClear());
}

engine::Coroutine GamePanel::PerfectBannerWhenClear() {
    co_await engine::Until([this] {
        const BannerAnimator* banner = m_banner.Get();
        // The pending flag counts too: a turn banner still waiting for its place goes first.
        return !m_turnBannerPending && (!banner || !banner->isShowing());
    });
    const std::int32_t value = m_pendingPerfect;
    // Taken and cleared before showing, so the next held value starts a new wait.
    m_pendingPerfect = 0;
    if (PerfectBanner* perfect = m_perfectBanner.Get()) perfect->Show(value);
}

// Projects the four corners of the board's top and returns the upright box around them. In
// perspective the top is no rectangle, so the box also takes in a little beside it. One corner
// behind the camera is enough to give none.
std::optional<glm::vec4> GamePanel::BoardCanvasRect() {
    const Level* level = CurrentLevel();
    const engine::GameObject* board = level ? level->m_currentBoard.Get() : nullptr;
    if (!board) return std::nullopt;
    // Default dimensions, so the box fits a board built with them; the board's own transform adds
    // position, turn and scale.
    const Vantor::BoardDimensions size;
    const float halfWidth = size.top.width * 0.5f;
    const float halfDepth = size.halfDepth();
    const glm::mat4 toWorld = board->transform().localToWorldMatrix();
    // Starts inside out, so the first corner sets both ends.
    glm::vec2 low{1e9f}, high{-1e9f};
    for (float x : {-halfWidth, halfWidth})
        for (float z : {-halfDepth, halfDepth}) {
            const glm::vec3 world = glm::vec3(toWorld * glm::vec4(x, size.surfaceHeightAt(z), z, 1.0f));
            const std::optional<glm::vec2> at = WorldToCanvas(world);
            if (!at) return std::nullopt;
            low = glm::min(low, *at);
            high = glm::max(high, *at);
        }
    return glm::vec4(low, high - low);
}

// A point on the screen is used as it is, even outside kFeedbackArea; only one out of sight is
// held inside that area. Without a camera the label goes to the centre and counts as in sight, so
// it gets no direction.
GamePanel::FeedbackPlace GamePanel::PlaceFeedback(const glm::vec3& world) {
    const glm::vec2 reference = engine::Canvas::kReferenceResolution;
    const glm::vec2 centre = reference * 0.5f;
    FeedbackPlace place;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        place.at = centre;
        return place;
    }
    const glm::mat4 viewProjection = engine::ProjectionMatrix(*camera, reference.x / reference.y) *
                                     engine::ViewMatrix(camera->transform());
    const engine::ProjectedPoint point = engine::Project(viewProjection, world);
    // A point behind the camera projects mirrored through the centre: turn it back.
    const glm::vec2 ndc = point.behind ? -glm::vec2(point.ndc) : glm::vec2(point.ndc);
    // Maps -1..1 to the canvas: 0, 0 becomes 621, 1344.
    const glm::vec2 at{(ndc.x + 1.0f) * 0.5f * reference.x, (ndc.y + 1.0f) * 0.5f * reference.y};
    const glm::vec2 low{kFeedbackArea.x, kFeedbackArea.y}, high{kFeedbackArea.z, kFeedbackArea.w};
    const bool onScreen =
        !point.behind && at.x >= 0.0f && at.x <= reference.x && at.y >= 0.0f && at.y <= reference.y;
    if (onScreen) {
        place.at = at;
        return place;
    }
    place.inSight = false;
    // Along the line from the screen's centre towards the bag, up to the free area's edge.
    glm::vec2 way = at - centre;
    if (point.behind) {
        // Behind the thrower: towards the bottom of the screen, on the bag's side.
        const glm::vec3 offset = world - camera->transform().position();
        // The camera's right axis gives the side, and the negated distance keeps the direction
        // downwards: a bag 2 to the right and 3 behind gives (2, -3).
        way = {glm::dot(offset, camera->transform().right()),
               -std::abs(glm::dot(offset, camera->transform().forward()))};
        // A bag right at the camera has no direction, and normalising a zero vector below would
        // give NaN.
        if (glm::length(way) < 1e-3f) way = {0.0f, -1.0f};
    }
    const glm::vec2 half = (high - low) * 0.5f;
    const glm::vec2 middle = (high + low) * 0.5f;
    // The factor that brings `way` to the nearer edge of the area, whose half size is 380 by 840.
    // For a point in front with way (760, 420) the factors are 0.5 and 2; 0.5 wins and the label
    // lands at (620, 1160) + (380, 210) = (1000, 1370). A component near zero gets 1e9, so it
    // never decides and nothing divides by zero.
    const float scale = std::min(std::abs(way.x) > 1e-3f ? half.x / std::abs(way.x) : 1e9f,
                                 std::abs(way.y) > 1e-3f ? half.y / std::abs(way.y) : 1e9f);
    place.at = glm::clamp(middle + way * std::min(scale, 1.0f), low, high);
    place.towards = glm::normalize(way);
    return place;
}

void GamePanel::OnMatchFinished() {
    // The level has declared the result; the display shows it.
    const Level* level = CurrentLevel();
    if (!level) return;
    const MatchScore& score = level->matchScore;
    OpenResult(score.PlayerWins(), score.Points(0), score.Points(1));
}

void GamePanel::SetMenuPlayerCanvasVisible(bool visible) {
    if (showMenuPlayerCard) showMenuPlayerCard(visible);
}

void GamePanel::OpenResult(bool won, const std::vector<std::int32_t>& playerScores,
                           const std::vector<std::int32_t>& enemyScores) {
    if (openResultPopup)
        openResultPopup(won, playerScores, enemyScores);
    else
        engine::Log::Error("GamePanel - no result popups: the match result cannot be shown");
}

bool GamePanel::IsTouchingInput() {
    // A lifted or cancelled touch can still be in the list, so the phase decides.
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled)
            return true;
    return false;
}

std::optional<glm::vec2> GamePanel::WorldToCanvas(const glm::vec3& world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec2 reference = engine::Canvas::kReferenceResolution;
    // The 3D view fills the canvas's reference rectangle, so both share its ratio.
    const glm::mat4 viewProjection = engine::ProjectionMatrix(*camera, reference.x / reference.y) *
                                     engine::ViewMatrix(camera->transform());
    const engine::ProjectedPoint point = engine::Project(viewProjection, world);
    if (point.behind) return std::nullopt;
    // Not held to the screen: an x of 1.5 gives 1552.5, past the 1242 wide canvas. BoardCanvasRect
    // needs this for a board partly out of view.
    return glm::vec2((point.ndc.x + 1.0f) * 0.5f * reference.x, (point.ndc.y + 1.0f) * 0.5f * reference.y);
}

// ---- swipe hint ----

void GamePanel::StopTutoCoroutine() {
    // Each of the three starts another, so all are stopped; one left running would bring the hint
    // back.
    StopCoroutine(m_delayInput);
    StopCoroutine(m_tuto);
    StopCoroutine(m_withoutInput);
}

void GamePanel::StartHintWatch() {
    // Ends the chain of an earlier turn first, or two would switch the same hint on and off.
    StopTutoCoroutine();
    m_delayInput = StartCoroutine(DelayInputCoroutine());
}

void GamePanel::SetTutoVisible(bool visible) {
    if (engine::GameObject* hint = m_tutoGO.Get()) hint->SetActive(visible);
}

engine::Coroutine GamePanel::DelayInputCoroutine() {
    // The watch counts from the moment the bag listens (after the turn banner).
    co_await engine::Until([] { return CanInput(); });
    co_await engine::Seconds(kHintWatchDelay);
    // A player who has finished the tutorial gets the idle count first; a new one sees the hint at
    // once.
    if (ApplicationManager::datas().haveCompleteTutorial())
        m_withoutInput = StartCoroutine(WithoutInputCoroutine());
    else
        m_tuto = StartCoroutine(TutoCoroutine());
}

// Keeps the hint up until a finger touches or input closes, then hands over to
// WithoutInputCoroutine, which hides it.
engine::Coroutine GamePanel::TutoCoroutine() {
    SetTutoVisible(true);
    for (;;) {
        co_await engine::NextFrame();
        if (IsTouchingInput() || !CanInput()) break;
    }
    m_withoutInput = StartCoroutine(WithoutInputCoroutine());
}

engine::Coroutine GamePanel::WithoutInputCoroutine() {
    SetTutoVisible(false);
    m_timeWithoutInput = 0.0f;
    while (IsTouchingInput()) co_await engine::NextFrame();
    const float timeToTutorial = ApplicationManager::config().game.timeToTutorial;
    // Until the tutorial is completed this loop is skipped, so the hint returns as soon as the
    // finger lifts, provided input is open. Afterwards it returns once timeToTutorial seconds have
    // been counted.
    while (m_timeWithoutInput < timeToTutorial && CanInput() &&
           ApplicationManager::datas().haveCompleteTutorial()) {
        co_await engine::NextFrame();
        m_timeWithoutInput += engine::Time::deltaTime();
    }
    // With input closed the chain ends here, and StartHintWatch begins a new one at the player's
    // next focus.
    if (CanInput()) m_tuto = StartCoroutine(TutoCoroutine());
}

}  // namespace Vantor::Scene::MainScene::UI
