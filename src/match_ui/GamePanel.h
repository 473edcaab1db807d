#pragma once
// The match display: the level label, the two player cards (the player's on
// the left in blue, the opponent's on the right in red) with one marker per
// bag, the turn banner, the "PERFECT" banner, the floating scores and the
// swipe hint. When the level announces the end of the match (it has declared
// the result from its score), the panel opens the win or the lose popup with
// the level's per-bag points.
//
// Banners: the turn banner and the "PERFECT" banner never show together (a
// turn banner hurries a shown perfect banner out and waits for it; a perfect
// banner waits for a shown turn banner), and the panel answers the level's
// Level::BoardCoveredAction while a turn banner is over the board or about to
// come, so the player's input opens only once the board is in sight.
//
// The panel listens to the match events from its creation until it is
// destroyed (its subscription tokens end with it). The main panel and the
// lose popup's retry open it and call ShowHUD() just before the level starts.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "ui/AUIPanel.h"

class PlayerInfo;

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class BannerAnimator;
class PerfectBanner;
class ScoreFeedback;

class GamePanel : public Vantor::UI::AUIPanel {
  public:
    static constexpr const char* kLevelPrefix = "LEVEL ";
    using ScoreFeedbackTemplate = std::function<ScoreFeedback*(engine::GameObject* parent)>;

    engine::Ref<engine::Text> m_levelText;
    std::array<engine::Ref<PlayerInfo>, 2> m_playerInfos;
    std::array<engine::Ref<engine::RectTransform>, 2> m_playerInfoRects;
    float m_playerInfoHiddenXPoses[2] = {-700.0f, 700.0f};
    engine::Ref<BannerAnimator> m_banner;
    engine::Ref<PerfectBanner> m_perfectBanner;
    engine::Ref<engine::GameObject> m_tutoGO;
    ScoreFeedbackTemplate m_scoreFeedbackPrefab;
    // Where the floating scores are created: a layer stretched over the canvas.
    engine::Ref<engine::GameObject> m_scoreFeedbackParent;
    float m_timeWithoutInput = 0.0f;

    // Opens the result of the match: won, the win popup, else the lose popup,
    // with both rows of per-bag scores. Set by the scene, which knows the
    // result screens; unset, the result is logged as an error and not shown.
    std::function<void(bool won, const std::vector<std::int32_t>& playerScores,
                       const std::vector<std::int32_t>& enemyScores)>
        openResultPopup;
    // Shows or hides the player card of the menu under the match display (set
    // by the scene; unset, nothing happens).
    std::function<void(bool visible)> showMenuPlayerCard;

    // Subscribes to the match events (after the base panel's creation).
    void Awake() override;
    void OnDisable() override;

    void ShowHUD();
    void HideHUD();
    void UpdateFocus(std::int32_t player, bool focus, float delay);
    void UpdateBagIndexFocus(std::int32_t player, std::int32_t index);
    void UpdateScore(std::int32_t playerIndex, std::int32_t bagIndex, std::int32_t score, glm::vec3 pos);
    void OnMatchFinished();
    void StopTutoCoroutine();
    // True while at least one finger touches the screen.
    static bool IsTouchingInput();
    // Where a world point shows on the reference canvas (1242 × 2688, origin
    // bottom-left), seen through the main camera; none without a camera or
    // for a point behind it.
    static std::optional<glm::vec2> WorldToCanvas(const glm::vec3& world);

    PlayerInfo* playerInfo(std::int32_t player) const;

    // The board's top on the reference canvas now (x, y of the bottom-left
    // corner, width, height), seen through the main camera; none without a
    // level, a board or a camera, or with the board behind the camera.
    static std::optional<glm::vec4> BoardCanvasRect();
    // True while a turn banner is asked for, or shown over the board.
    bool IsBoardCoveredByBanner() const;

    // Where a floating score goes for a bag resting at `world`: in sight, the
    // bag's point on the canvas; out of sight, that point held inside the
    // screen's free area (under the cards, over the bottom edge) and the way
    // from there to the bag.
    struct FeedbackPlace {
        glm::vec2 at{0.0f};
        bool inSight = true;
        glm::vec2 towards{0.0f};  // canvas direction from `at` to the bag when out of sight
    };
    static FeedbackPlace PlaceFeedback(const glm::vec3& world);
    // The free area of the canvas a label's centre is held in (x, y min; x, y max).
    static constexpr glm::vec4 kFeedbackArea{240.0f, 320.0f, 1000.0f, 2000.0f};

  private:
    engine::Coroutine FocusStep(std::int32_t player, bool focus, float delay);
    engine::Coroutine DelayInputCoroutine();
    engine::Coroutine TutoCoroutine();
    engine::Coroutine WithoutInputCoroutine();
    void StartHintWatch();
    void SetMenuPlayerCanvasVisible(bool visible);
    void OpenResult(bool won, const std::vector<std::int32_t>& playerScores,
                    const std::vector<std::int32_t>& enemyScores);
    void SetTutoVisible(bool visible);
    void ShowTurnBanner(bool isPlayerTurn);
    void ShowPerfectBanner(std::int32_t value);
    engine::Coroutine TurnBannerWhenClear(bool isPlayerTurn);
    engine::Coroutine PerfectBannerWhenClear();

    engine::CoroutineHandle m_delayInput, m_tuto, m_withoutInput, m_turnWait, m_perfectWait;
    bool m_turnBannerPending = false;
    std::int32_t m_pendingPerfect = 0;  // a perfect banner's value waiting for the turn banner; 0 none
};

}  // namespace Vantor::Scene::MainScene::UI
