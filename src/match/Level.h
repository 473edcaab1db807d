#pragma once
// One playable match scene and its turn loop. The game manager creates the
// level from a template (Level::Instantiate, through the factory the scene
// gives it) and drives it as a PlayableLevel: it calls StartGame when the player
// presses start and Retry after a lost match; the level hands out one bag at
// a time, waits for each to land (Cornbag::OnCornbagLanded), and after the
// last one waits 5 s, fades to black and raises OnMatchFinished.
//
// This base runs a one-player loop with the player's bags only; the classic
// match and the bonus levels derive from it and override the virtual steps.
// Camera: the fade camera (priority 11 while live, 0 released) covers the bag
// camera (priority 10) on the main camera's brain.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "base/LevelTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "flow/PlayableLevel.h"
#include "match/MatchScore.h"

namespace engine {
class CameraBrain;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace Vantor {

struct UnlockableContentScriptable;
class BagCamera;
class Cornbag;
class PlayerCornbagScript;

class Level : public engine::Component, public PlayableLevel {
  public:
    using LevelType = Vantor::LevelType;
    using BagTemplate = std::function<PlayerCornbagScript*(engine::GameObject* parent)>;

    // Raised when the end-of-match fade to black has completed.
    static inline engine::Event<> OnMatchFinished;
    // Raised right after OnMatchFinished.
    static inline engine::Event<> HideHUDAction;
    // (player, focus, delay) and (player, bag index or -1) when a bag is handed out.
    static inline engine::Event<std::int32_t, bool, float> SetHUDFocusAction;
    static inline engine::Event<std::int32_t, std::int32_t> SetBagFocusAction;
    // Asked once a frame while the player's bag waits for its input to open:
    // a display that covers the board on the screen (the turn banner passing
    // over it) sets the flag. The input opens on the first frame no one sets
    // it, or kMaxInputHold seconds after the bag was handed out at the latest,
    // so a stuck display never blocks the match.
    static inline engine::Event<bool&> BoardCoveredAction;

    static constexpr int kFadeCameraLive = 11;
    static constexpr int kFadeCameraReleased = 0;
    static constexpr int kBagCameraPriority = 10;
    // Seconds between the last bag coming to rest and the end fade.
    static constexpr float kEndOfMatchWait = 5.0f;
    // The longest the player's input waits for the board to be clear, seconds.
    static constexpr float kMaxInputHold = 3.0f;

    // True when a display covers the board now (BoardCoveredAction).
    static bool IsBoardCovered();

    LevelType m_levelType = LevelType::BaseLevel;
    engine::Ref<engine::CameraBrain> m_camBrain;
    engine::Ref<engine::VirtualCamera> m_vCamFade;
    engine::Ref<BagCamera> bagCamera;
    glm::vec2 m_fogRange{30.0f, 120.0f};
    SkyBoxMaterial m_skyBoxMaterial;
    engine::Ref<engine::GameObject> m_boardMeshParent;
    BagTemplate m_playerCornbagPrefab;
    engine::Ref<engine::GameObject> spawnCornbagTFM;
    BoardZoneLayout m_boardZones = BoardZoneLayout::Standard;
    std::vector<engine::Ref<PlayerCornbagScript>> m_playerCornbagArray;
    std::deque<engine::Ref<PlayerCornbagScript>> m_playerCornbagQueue;
    engine::Ref<engine::GameObject> m_currentBoard;
    engine::Ref<Cornbag> m_actualCornbag;
    // The score of the attempt being played: every bag's current value, the
    // totals and the winner. Emptied when the level starts and on each retry.
    MatchScore matchScore;

    // Builds a level object from a template under `parent`: its world, its
    // cameras (bag camera and fade camera as virtual cameras), the level
    // component of the template's kind (ClassicLevel for a classic match,
    // TournamentLevel with the stadium's banners and podium,
    // DistanceScoreLevel, MoneyBonusLevel or, with the three-holes board,
    // MoneyBonusLevel3Holes, the base Level for BaseLevel)
    // with the template's values and its kind's parts (the opponent's places,
    // the hole's centre, the course's board and money), then runs the
    // creation hook.
    static Level* Instantiate(const LevelTemplate& level, engine::GameObject* parent = nullptr);

    LevelType levelType() const override { return m_levelType; }
    // The opponent's index in the federation (or nation) list, for the
    // tournament events; -1 for a level without an opponent.
    std::int32_t OpponentIndex() const override { return -1; }

    // Creation hook: finds the brain on the main camera, listens to the bags'
    // landings, applies the sky and fog. Run once the fields are set.
    virtual void OnCreated();
    void StartGame() override;
    virtual void SendStartEvent();
    virtual void OnLevelStartFadeInFinished();
    void Retry() override;
    // A bag landed (Cornbag::OnCornbagLanded: the bag, whether it was the
    // player's, the delay before the next bag): hands out the next one. Only
    // the current bag's landing moves the loop on. The base loop has the
    // player's bags only and hands them out at once, so it reads neither the
    // side nor the delay; the classic match reads both.
    virtual void NextTurn(Cornbag* cornBag, bool playerThrowed, float delay);
    // After the last bag: waits `timeToWait` seconds (kEndOfMatchWait as the
    // turn loops call it), then fades to black and ends the match.
    virtual void CheckWinLoseConditionCR(float timeToWait);
    virtual void OnLevelEndFadeInFinished();
    // Records the latest value of a bag (Cornbag::OnCornBagScoreAction).
    void UpdateScore(std::int32_t playerIndex, std::int32_t bagIndex, std::int32_t score, glm::vec3 pos);
    void OnLevelWon() override {}
    void OnLevelFailed() override {}

    void InstantiatePlayerBags(std::int32_t bagsCount);
    // Builds the board of the match (the equipped one) under m_boardMeshParent.
    virtual void InstantiatePlayerBoard();
    void DOFadeCameraCR();

    void OnDestroy() override;

  protected:
    // Destroys the bags of `all`, then (with a template) creates `count` fresh
    // ones under `spawn`: numbered from 0, landing with `fx`, inactive until
    // their turn, queued in order.
    // Each new bag reports its rests through `scoring` (Cornbag::scoreOfRest).
    template <typename Bag>
    static void ReplaceBags(std::vector<engine::Ref<Bag>>& all, std::deque<engine::Ref<Bag>>& queue,
                            const std::function<Bag*(engine::GameObject*)>& make, engine::GameObject* spawn,
                            std::int32_t count, const UnlockableContentScriptable* fx,
                            const std::function<std::int32_t(std::int32_t, glm::vec3)>& scoring);
    // Takes the next bag still alive off the front of `queue`; null when none is left.
    template <typename Bag>
    static Bag* PopNextBag(std::deque<engine::Ref<Bag>>& queue) {
        while (!queue.empty()) {
            Bag* bag = queue.front().Get();
            queue.pop_front();
            if (bag) return bag;
        }
        return nullptr;
    }

    // The end of the match, decided here from the score: the player wins
    // unless the opponent's total is strictly higher. Adds the player's total
    // to the saved total score, counts the win or the loss (and a tournament
    // match), tells the game manager (LevelWon / LevelFailed), and leaves the
    // play state. Run once per attempt, just before OnMatchFinished. The level
    // reports its result, never the display; a level kind with other rules
    // (the money bonus course, always won) overrides it.
    virtual void DeclareResult();
    // Empties the score for a new attempt with the configured bag count.
    void ResetScore();

    void SetBlendTime(float seconds);
    void SetFadeCameraPriority(int priority);

    // How the bags this level creates (the player's and, in a match, the
    // opponent's) value their rests: empty for the zone values; set by a
    // level kind that scores otherwise before it creates any bag (the
    // distance-scored level, in its creation hook). Handed to each bag as
    // Cornbag::scoreOfRest.
    std::function<std::int32_t(std::int32_t zone, glm::vec3 position)> m_bagScoring;
    engine::Coroutine WaitThenEndMatch(float timeToWait);
    engine::Coroutine ReleaseFadeCamera();

  private:
    engine::Subscription m_landing;
    engine::Subscription m_fadeIn;  // the step waiting for the current fade to black
};

}  // namespace Vantor
