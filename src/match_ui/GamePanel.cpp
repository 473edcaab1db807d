#include "match_ui/GamePanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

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
}

void GamePanel::OnDisable() {
    AUIPanel::OnDisable();
    // The engine keeps no loaded assets to release: pictures live as long as
    // their owners, so hiding the panel has nothing more to free.
    SetTutoVisible(false);
}

PlayerInfo* GamePanel::playerInfo(std::int32_t player) const {
    if (player < 0 || player > 1) return nullptr;
    return m_playerInfos[static_cast<std::size_t>(player)].Get();
}

void GamePanel::ShowHUD() {
    using engine::Ease;
    for (std::size_t i = 0; i < 2; ++i) {
        engine::RectTransform* rect = m_playerInfoRects[i].Get();
        if (!rect) continue;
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
    if (GameManager* manager = Manager()) manager->canInput = false;

    GameDatas& datas = ApplicationManager::datas();
    if (engine::Text* label = m_levelText.Get())
        label->SetText(kLevelPrefix + std::to_string(datas.totalLevelDoneCount() + 1));

    auto* level = dynamic_cast<ClassicLevel*>(CurrentLevel());
    if (PlayerInfo* player = playerInfo(0))
        player->Init(datas.playerName().empty() ? "PLAYER" : datas.playerName());
    if (PlayerInfo* opponent = playerInfo(1))
        opponent->Init(level ? engine::TextRenderer::ToUpper(level->opponentName) : std::string());
    // The opponent search is drawn over the screen rather than in the scene:
    // once the match starts it would cover the play.
    if (level)
        if (SearchingCanvas* search = level->searchingCanvas.Get()) search->gameObject().SetActive(false);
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

engine::Coroutine GamePanel::FocusStep(std::int32_t player, bool focus, float delay) {
    co_await engine::Seconds(delay);
    PlayerInfo* card = playerInfo(player);
    if (!card) co_return;
    card->SetFocus(focus);
    if (!focus) co_return;
    if (BannerAnimator* banner = m_banner.Get()) banner->ShowBanner(player == 0);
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
        const std::int32_t shown = score == Cornbag::kScoreZeroZone ? 0 : score;
        if (marker->isScored && marker->score == shown) return;  // a repeated report
    }
    card->SetScore(bagIndex, score == Cornbag::kScoreZeroZone ? 0 : score);

    Level* level = CurrentLevel();
    const LevelType type = level ? level->levelType() : LevelType::ClassicLevel;
    if (type == LevelType::MoneyBonusLevel) return;
    const bool banner = type == LevelType::DistanceScoreLevel ? score > 9 : score == Cornbag::kScoreHole;
    if (banner) {
        if (PerfectBanner* perfect = m_perfectBanner.Get()) perfect->Show(score);
        return;
    }
    engine::GameObject* parent = m_scoreFeedbackParent.Get();
    if (!m_scoreFeedbackPrefab || !parent) return;
    ScoreFeedback* feedback = m_scoreFeedbackPrefab(parent);
    if (!feedback) return;
    const glm::vec2 at = WorldToCanvas(pos).value_or(engine::Canvas::kReferenceResolution * 0.5f);
    engine::RectTransform::Of(feedback->gameObject()).SetAnchoredPosition(at);
    feedback->ShowScoreFeedback(score, playerIndex);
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
    return glm::vec2((point.ndc.x + 1.0f) * 0.5f * reference.x, (point.ndc.y + 1.0f) * 0.5f * reference.y);
}

// ---- swipe hint ----

void GamePanel::StopTutoCoroutine() {
    StopCoroutine(m_delayInput);
    StopCoroutine(m_tuto);
    StopCoroutine(m_withoutInput);
}

void GamePanel::StartHintWatch() {
    StopTutoCoroutine();
    m_delayInput = StartCoroutine(DelayInputCoroutine());
}

void GamePanel::SetTutoVisible(bool visible) {
    if (engine::GameObject* hint = m_tutoGO.Get()) hint->SetActive(visible);
}

engine::Coroutine GamePanel::DelayInputCoroutine() {
    co_await engine::Seconds(kHintWatchDelay);
    if (ApplicationManager::datas().haveCompleteTutorial())
        m_withoutInput = StartCoroutine(WithoutInputCoroutine());
    else
        m_tuto = StartCoroutine(TutoCoroutine());
}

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
    while (m_timeWithoutInput < timeToTutorial && CanInput() &&
           ApplicationManager::datas().haveCompleteTutorial()) {
        co_await engine::NextFrame();
        m_timeWithoutInput += engine::Time::deltaTime();
    }
    if (CanInput()) m_tuto = StartCoroutine(TutoCoroutine());
}

}  // namespace Vantor::Scene::MainScene::UI
