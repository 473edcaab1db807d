#pragma once
// The one-on-one match: the player and a computer opponent throw their bags
// in turn, the player first, until both have thrown all of theirs. Adds to
// the base level the opponent (character, nickname, rank, flag, bags and
// scripted throws), the difficulty behind those throws, the let-the-player-win
// rule (which reads the lead of the level's score), the HUD focus hand-over, and the end of
// match (the view on both characters, their animations, the rank gain).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "match/Level.h"
#include "match/ThrowType.h"

class SearchingCanvas;

namespace Vantor {

class Character;
class EnemyCornbagScript;

enum class LevelDifficulty : std::int32_t {
    VeryEasy = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
    VeryHard = 4,
    Pro = 5,
    Champion = 6,
    God = 7
};

class ClassicLevel : public Level {
  public:
    using EnemyBagTemplate = std::function<EnemyCornbagScript*(engine::GameObject* parent)>;

    LevelDifficulty m_levelDifficulty = LevelDifficulty::VeryEasy;
    engine::Ref<engine::VirtualCamera> m_vCamPlayers;
    engine::Ref<engine::GameObject> m_playerCharacterParent;
    engine::Ref<engine::GameObject> m_opponentCharacterParent;
    engine::Ref<Character> opponentCharacter;
    engine::Ref<Character> playerCharacter;
    EnemyBagTemplate m_enemyCornbagPrefab;
    std::vector<engine::Ref<EnemyCornbagScript>> m_enemyCornbagArray;
    std::deque<engine::Ref<EnemyCornbagScript>> m_enemyCornbagQueue;
    std::int32_t m_opponentIndex = 0;
    const UnlockableContentScriptable* opponentCharacterDatas = nullptr;
    std::string opponentName;
    std::int32_t opponentRank = 1;
    std::int32_t opponentFederationNationIndex = -1;
    // The opponent search shown over the scene on the menu: built by the scene
    // when the level announces its opponent (OnOpponentReady), under the
    // level's object; the search calls OnEnemyFound when it reveals him.
    engine::Ref<SearchingCanvas> searchingCanvas;

    // Raised at the end of the creation hook: the opponent is chosen and waits
    // to be revealed. The scene builds the opponent search over the level.
    static inline engine::Event<ClassicLevel*> OnOpponentReady;

    // The opponent-rank factors of a difficulty: {min, max} times the player's rank.
    static std::pair<float, float> RankFactors(LevelDifficulty difficulty);

    void OnCreated() override;
    void OnLevelStartFadeInFinished() override;
    void Retry() override;
    void NextTurn(Cornbag* cornBag, bool playerThrowed, float delay) override;
    void OnLevelEndFadeInFinished() override;
    void OnLevelWon() override;
    void OnLevelFailed() override;
    std::int32_t OpponentIndex() const override { return opponentFederationNationIndex; }
    // The opponent's difficulty from the progression (a tournament has its own rule).
    virtual LevelDifficulty GetDifficulty();

    void InstantiateEnemyBags(std::int32_t bagsCount);
    std::int32_t GenerateOpponentRank();
    void InstantiatePlayerCharacter();
    void InstantiateOpponentCharacter();
    void OnEquipUnlockableContent(UnlockableContentType type, std::int32_t itemIndex);
    // The opponent search revealed the opponent: its character appears.
    void OnEnemyFound();
    ThrowType RandThrowType();
    ThrowType GetThrowTypeToLetWin() const;

  protected:
    engine::Coroutine ActivateCornBagCR(float timeToWaitBeforeStart, bool playerThrowed,
                                        engine::Ref<Cornbag> bag);
    engine::Coroutine EnemyPlayCR(float timeToWait, engine::Ref<EnemyCornbagScript> bag);

  private:
    void SetPlayersCameraPriority(int priority);
};

}  // namespace Vantor
