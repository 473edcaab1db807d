/*
 * Runs a turn-based bag match between the player and a generated opponent. OnCreated picks the
 * difficulty and builds the opponent from it. After that NextTurn takes a bag from the queue of
 * the side that did not just throw, and ActivateCornBagCR brings it in, then either opens the
 * player's input or starts EnemyPlayCR for an automatic throw. m_actualCornbag is the shared state
 * that ties these steps together: it names the bag in play, and calls or waits that belong to
 * another bag are dropped against it.
 */
#include "match/ClassicLevel.h"

#include <algorithm>
#include <cmath>

#include "base/NicknameGenerator.h"
#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "flow/GameManager.h"
#include "match/BagCamera.h"
#include "match/BagTemplates.h"
#include "match/Character.h"
#include "match/EnemyCornbagScript.h"
#include "match/FXManager.h"
#include "match/PlayerCornbagScript.h"
#include "services/KVAnalytics.h"

namespace Vantor {
namespace {

// The players' camera gets 11 when the end-of-match fade has finished, and 0 once the opening fade
// has finished or on a retry.
constexpr int kPlayersCameraLive = 11;
constexpr int kPlayersCameraReleased = 0;

GameConfig::GameSettings& Settings() {
    return ApplicationManager::config().game;
}

// The item of a kind drawn for the opponent: item 1 in the very first match,
// else any item of the catalogue.
std::int32_t OpponentItemIndex(UnlockableContentType type) {
    const auto count = static_cast<std::int32_t>(ApplicationManager::assets().Catalogue(type).size());
    // The 0 returned for an empty catalogue is not a usable index, so callers test their array for
    // empty before indexing.
    if (count == 0) return 0;
    // The min keeps the index valid for a catalogue of one item: count 1 gives 0, count 2 or more
    // gives 1.
    if (ApplicationManager::datas().totalLevelDoneCount() == 0) return std::min(1, count - 1);
    return engine::Random::Range(0, count);
}

// Resets the local position and rotation, so the figure stands exactly at its parent's pose. glm's
// quaternion constructor takes w first, which makes (1, 0, 0, 0) the identity.
void Place(Character* character, bool active) {
    character->transform().SetLocalPosition(glm::vec3(0.0f));
    character->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    character->gameObject().SetActive(active);
}

}  // namespace

// Low and high multipliers applied to the player's rank to bound the opponent's. Neighbouring
// bands touch up to Champion, then God jumps to ten times the player's rank or more.
std::pair<float, float> ClassicLevel::RankFactors(LevelDifficulty difficulty) {
    switch (difficulty) {
        case LevelDifficulty::VeryEasy:
            return {0.39999998f, 0.6f};
        case LevelDifficulty::Easy:
            return {0.6f, 0.8f};
        case LevelDifficulty::Normal:
            return {0.8f, 1.0f};
        case LevelDifficulty::Hard:
            return {1.0f, 1.2f};
        case LevelDifficulty::VeryHard:
            return {1.2f, 1.4f};
        case LevelDifficulty::Pro:
            return {1.4f, 1.6f};
        case LevelDifficulty::Champion:
            return {1.6f, 1.8f};
        case LevelDifficulty::God:
            return {10.0f, 11.0f};
    }
    // Reached only for a value outside the enumerators; equal factors make the opponent's rank
    // match the player's.
    return {1.0f, 1.0f};
}

// The order matters: the difficulty must be set before GenerateOpponentRank reads it, and
// opponentCharacterDatas before InstantiateOpponentCharacter, which builds nothing when it is
// null. OnOpponentReady comes last so its listeners find the name, rank and figures in place.
void ClassicLevel::OnCreated() {
    Level::OnCreated();
    Track(GameManager::EquipUnlockableContentAction.Subscribe(
        [this](UnlockableContentType type, std::int32_t index) { OnEquipUnlockableContent(type, index); }));
    // The side whose bag is thrown tosses with its character.
    Track(Cornbag::OnCornbagThrowed.Subscribe([this] {
        Cornbag* bag = m_actualCornbag.Get();
        Character* thrower = !bag              ? nullptr
                             : bag->isPlayer() ? playerCharacter.Get()
                                               : opponentCharacter.Get();
        if (thrower) thrower->LaunchThrowAnimation();
    }));
    InstantiateEnemyBags(Settings().throwCount());
    m_levelDifficulty = GetDifficulty();

    m_opponentIndex = OpponentItemIndex(UnlockableContentType::CHARACTER);
    const auto& characters = ApplicationManager::assets().unlockableCharacterScriptableArray;
    // This points into the catalogue array rather than copying the item, so the array must not be
    // resized or moved while the level uses the pointer.
    opponentCharacterDatas =
        characters.empty() ? nullptr : &characters[static_cast<std::size_t>(m_opponentIndex)];
    opponentName = NicknameGenerator::GetRandomNickname();
    opponentRank = GenerateOpponentRank();
    const auto federations = static_cast<std::int32_t>(ApplicationManager::assets().federationInfos.size());
    // A negative index means no federation has been chosen yet; one already set is kept.
    if (opponentFederationNationIndex < 0 && federations > 0)
        opponentFederationNationIndex = engine::Random::Range(0, federations);
    InstantiatePlayerCharacter();
    InstantiateOpponentCharacter();

    // The scene shows the opponent search over the level at once: it runs on
    // the menu while the player waits to start.
    OnOpponentReady.Invoke(this);
}

// Difficulty climbs in steps of five levels and starts over every 25. With cohortHighestDifficulty
// set, each full 25 levels adds one more, up to two; otherwise the steps run 0, 1, 2, 2, 3. For
// cohortGameplayType 0 the third level of each five is one harder. Example with both: progression
// 37 gives x = 2, plus 1 for 37 / 25, plus 1 because 37 % 5 is 2, so 4.
LevelDifficulty ClassicLevel::GetDifficulty() {
    const std::int32_t lp = std::max(0, ApplicationManager::datas().levelProgression());
    const std::int32_t x = (lp / 5) % 5;
    std::int32_t d = Settings().cohortHighestDifficulty != 0 ? x + std::min(lp / 25, 2) : (x > 2 ? x - 1 : x);
    if (Settings().cohortGameplayType == 0 && lp % 5 == 2) ++d;
    return static_cast<LevelDifficulty>(d);
}

std::int32_t ClassicLevel::GenerateOpponentRank() {
    const auto rank = static_cast<float>(ApplicationManager::datas().playerRank());
    const auto [low, high] = RankFactors(m_levelDifficulty);
    // A rank past the 32-bit range (it saturates at 2^64 - 1) draws from the top of that range.
    constexpr float kTop = 2147483520.0f;  // the largest float below 2^31
    // The clamp must come before the cast, because converting a float outside the 32-bit range to
    // an integer is undefined. For rank 1000 at Normal the bounds are 800 and 1000.
    const auto min = static_cast<std::int32_t>(std::clamp(std::floor(low * rank), 0.0f, kTop));
    const auto max = static_cast<std::int32_t>(std::clamp(std::floor(high * rank), 0.0f, kTop));
    // Small ranks can floor both bounds to the same number, which leaves no range to draw from, so
    // that number is used. The return below then lifts 0 to 1, the lowest rank given out.
    const std::int32_t drawn = max > min ? engine::Random::Range(min, max) : min;
    return drawn < 2 ? 1 : drawn;
}

// Draws one effect and hands it over for the whole set of bags. Retry calls this too, so the
// effect can change between attempts while the opponent's figure stays.
void ClassicLevel::InstantiateEnemyBags(std::int32_t bagsCount) {
    const auto& effects = ApplicationManager::assets().unlockableFxScriptableArray;
    const std::int32_t fxIndex = OpponentItemIndex(UnlockableContentType::FX);
    const UnlockableContentScriptable* fx =
        effects.empty() ? nullptr : &effects[static_cast<std::size_t>(fxIndex)];
    ReplaceBags(m_enemyCornbagArray, m_enemyCornbagQueue, m_enemyCornbagPrefab, spawnCornbagTFM.Get(),
                bagsCount, fx, m_bagScoring);
}

// Also runs when another character is equipped during the level, so the previous figure is
// destroyed first.
void ClassicLevel::InstantiatePlayerCharacter() {
    if (Character* old = playerCharacter.Get()) engine::Runtime::Current().Destroy(&old->gameObject());
    GameManager* manager = GameManager::Instance();
    const UnlockableContentScriptable* item =
        manager ? manager->GetCurrentUnlockableContent(UnlockableContentType::CHARACTER) : nullptr;
    if (!item) return;
    Character* character = Character::CreateAuthored(*item, m_playerCharacterParent.Get());
    playerCharacter = character;
    character->Init(true);
    Place(character, true);
}

void ClassicLevel::InstantiateOpponentCharacter() {
    if (!opponentCharacterDatas) return;
    Character* character =
        Character::CreateAuthored(*opponentCharacterDatas, m_opponentCharacterParent.Get());
    opponentCharacter = character;
    character->Init(false);
    Place(character, false);  // shown when the opponent search reveals it
}

void ClassicLevel::OnEnemyFound() {
    if (Character* character = opponentCharacter.Get()) character->gameObject().SetActive(true);
}

// A new bag runs Init again on the standing figure, while a new character rebuilds it; other kinds
// change nothing here.
void ClassicLevel::OnEquipUnlockableContent(UnlockableContentType type, std::int32_t /*itemIndex*/) {
    if (type == UnlockableContentType::BAG) {
        if (Character* character = playerCharacter.Get()) character->Init(true);
    } else if (type == UnlockableContentType::CHARACTER) {
        InstantiatePlayerCharacter();
    }
}

void ClassicLevel::OnLevelStartFadeInFinished() {
    SetPlayersCameraPriority(kPlayersCameraReleased);
    // Behind the black screen the bag camera already stands where the
    // player's first bag will wait, so the fade camera hands over without a
    // move and the first bag comes in without a cut.
    BagCamera* camera = bagCamera.Get();
    engine::GameObject* spawn = spawnCornbagTFM.Get();
    if (camera && spawn) camera->PlaceFor(spawn->transform().position(), true);
    Level::OnLevelStartFadeInFinished();
}

void ClassicLevel::NextTurn(Cornbag* cornBag, bool playerThrowed, float delay) {
    // Only the bag in play may end the turn. A repeated call for the same bag is ignored, since
    // m_actualCornbag has moved on by then. A null bag passes only while no bag is in play.
    if (m_actualCornbag.Get() != cornBag) return;
    if (Cornbag* current = m_actualCornbag.Get()) current->gameObject().SetActive(true);
    m_actualCornbag = nullptr;

    // After a player's bag the opponent throws, and the other way round.
    const bool opponentNext = playerThrowed;
    Cornbag* bag = opponentNext ? static_cast<Cornbag*>(PopNextBag(m_enemyCornbagQueue))
                                : PopNextBag(m_playerCornbagQueue);
    if (!bag) {
        // Unequal queues here mean one side still has bags while the other side's turn found none.
        if (m_enemyCornbagQueue.size() != m_playerCornbagQueue.size())
            Kelvo::KVAnalytics::NewErrorEvent(Kelvo::ErrorSeverity::Warning, "EarlyEnd");
        StopAllCoroutines();
        CheckWinLoseConditionCR(kEndOfMatchWait);
        return;
    }
    m_actualCornbag = bag;
    // The coroutine holds a Ref, not a raw pointer, because the bag may be destroyed during the
    // delay, for example when the bags are replaced.
    StartCoroutine(ActivateCornBagCR(delay, playerThrowed, engine::Ref<Cornbag>(bag)));
}

engine::Coroutine ClassicLevel::ActivateCornBagCR(float timeToWaitBeforeStart, bool playerThrowed,
                                                  engine::Ref<Cornbag> handle) {
    co_await engine::Seconds(timeToWaitBeforeStart);
    Cornbag* bag = handle.Get();
    if (!bag) co_return;
    bag->gameObject().SetActive(true);
    if (BagCamera* camera = bagCamera.Get()) camera->SetTarget(bag);
    // This is the side about to throw, not the one that just threw: after a player's throw it is
    // 1, the opponent. The other side loses focus and gets -1 in place of a bag id.
    const std::int32_t side = playerThrowed ? 1 : 0;
    SetHUDFocusAction.Invoke(side, true, 0.0f);
    SetBagFocusAction.Invoke(side, bag->idCornbag);
    SetHUDFocusAction.Invoke(1 - side, false, 0.0f);
    SetBagFocusAction.Invoke(1 - side, -1);
    if (auto* enemy = dynamic_cast<EnemyCornbagScript*>(bag)) {
        const glm::vec2 range = Settings().botThrowDelayRnd();
        StartCoroutine(
            EnemyPlayCR(engine::Random::Range(range.x, range.y), engine::Ref<EnemyCornbagScript>(enemy)));
        co_return;
    }
    // The player's bag: a swipe is read only once the board is in sight. The
    // display shows its turn banner from the focus above, so the first check
    // waits for the next frame; nothing covering, the input opens then.
    const double handedOut = engine::Time::timeAsDouble();
    co_await engine::NextFrame();
    // kMaxInputHold caps the wait, so a cover that stays up cannot keep the player from throwing
    // for good.
    co_await engine::Until([handedOut] {
        return !IsBoardCovered() || engine::Time::timeAsDouble() - handedOut >= kMaxInputHold;
    });
    // The turn may have changed during the waits, and input must not open for an old bag. The
    // second test is needed because two empty handles compare equal.
    if (m_actualCornbag.Get() != handle.Get() || !handle.Get()) co_return;
    if (GameManager* manager = GameManager::Instance()) manager->canInput = true;
}

engine::Coroutine ClassicLevel::EnemyPlayCR(float timeToWait, engine::Ref<EnemyCornbagScript> handle) {
    co_await engine::Seconds(timeToWait);
    // The throw type is drawn after the delay, so it reflects the score at the moment of the
    // throw.
    if (EnemyCornbagScript* bag = handle.Get()) bag->ThrowCornbag(RandThrowType());
}

ThrowType ClassicLevel::RandThrowType() {
    // With letWinCount 3 this covers the matches played with 0, 1 or 2 levels done.
    if (ApplicationManager::datas().totalLevelDoneCount() <= Settings().letWinCount - 1)
        return GetThrowTypeToLetWin();
    const auto difficulty = static_cast<std::int32_t>(m_levelDifficulty);
    GameManager* manager = GameManager::Instance();
    const std::int32_t sum = manager ? manager->GetValueToRand(difficulty) : 0;
    if (sum <= 0) return ThrowType::Bad;
    std::int32_t a = engine::Random::Range(0, sum);
    const auto& weights = Settings().DifficultyDatasArray[static_cast<std::size_t>(difficulty)].throwChance;
    // Weighted draw: each weight is taken off until the remainder falls inside one. With weights
    // 50, 30, 20 and a = 60, the first fails and leaves 10, then 30 > 10 picks the second type.
    // The sum must match these weights for the odds to hold.
    for (std::size_t i = 0; i < weights.size() && i < kThrowTypes.size(); ++i) {
        if (weights[i] > a) return kThrowTypes[i];
        a -= weights[i];
    }
    return ThrowType::Bad;
}

// A lead below 2, negative leads included, gives a Bad throw, exactly 2 a Good one, and 3 or more
// a VeryGood one, so the opponent only plays well once the gap is wide.
ThrowType ClassicLevel::GetThrowTypeToLetWin() const {
    const std::int32_t lead = matchScore.Lead();
    if (lead < 2) return ThrowType::Bad;
    return lead == 2 ? ThrowType::Good : ThrowType::VeryGood;
}

void ClassicLevel::Retry() {
    // Each retry lowers the difficulty one step, down to VeryEasy, and the drops add up because
    // GetDifficulty runs only in OnCreated. The opponent's rank is not drawn again.
    if (m_levelDifficulty > LevelDifficulty::VeryEasy)
        m_levelDifficulty = static_cast<LevelDifficulty>(static_cast<std::int32_t>(m_levelDifficulty) - 1);
    InstantiateEnemyBags(Settings().throwCount());
    SetPlayersCameraPriority(kPlayersCameraReleased);
    Level::Retry();
    // The retry opens on the player's first aim, like a new match.
    BagCamera* camera = bagCamera.Get();
    engine::GameObject* spawn = spawnCornbagTFM.Get();
    if (camera && spawn) camera->PlaceFor(spawn->transform().position(), true);
}

void ClassicLevel::OnLevelEndFadeInFinished() {
    DeclareResult();
    OnMatchFinished.Invoke();
    if (FXManager* fx = FXManager::Instance()) fx->FadeOut();
    // The zero blend time is set before the priority changes, so the switch to the players' camera
    // is a cut.
    SetBlendTime(0.0f);
    SetPlayersCameraPriority(kPlayersCameraLive);
    HideHUDAction.Invoke();
}

void ClassicLevel::OnLevelWon() {
    if (Character* player = playerCharacter.Get()) player->LaunchWinAnimation();
    if (Character* opponent = opponentCharacter.Get()) opponent->LaunchLooseAnimation();
    GameDatas& datas = ApplicationManager::datas();
    // A negative gain in the settings counts as 0, so a win never lowers the rank, and the
    // saturating add keeps a huge rank from wrapping round to a small one.
    datas.playerRank(SaturatingAdd(datas.playerRank(), std::max(0, Settings().classicRankGain)));
}

// Mirrors the animations of OnLevelWon but leaves the player's rank as it is.
void ClassicLevel::OnLevelFailed() {
    if (Character* player = playerCharacter.Get()) player->LaunchLooseAnimation();
    if (Character* opponent = opponentCharacter.Get()) opponent->LaunchWinAnimation();
}

void ClassicLevel::SetPlayersCameraPriority(int priority) {
    if (engine::VirtualCamera* camera = m_vCamPlayers.Get()) camera->priority = priority;
}

}  // namespace Vantor
