/*
 * Turns a classic match into a tournament match against a saved federation or nation, whose colour
 * and pictures dress the banners, the podium and the board. OnCreated settles the opponent's index
 * first, because the colour and banner picture it looks up are what SetupLevelEnviro and
 * InstantiatePlayerBoard paint with. The board art comes later, from Update, once play has begun
 * and a board exists. At the end OnLevelWon records the same index in the list whose length sets
 * the difficulty.
 */
#include "match/TournamentLevel.h"

#include <algorithm>
#include <string>

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "flow/GameManager.h"
#include "match/BoardBuilder.h"
#include "match/Character.h"
#include "services/KVAnalytics.h"

namespace Vantor {
namespace {

GameConfig::GameSettings& Settings() {
    return ApplicationManager::config().game;
}

const std::vector<FederationInfo>& OpponentList(bool international) {
    const GameAssets& assets = ApplicationManager::assets();
    return international ? assets.nationInfos : assets.federationInfos;
}

const char* ListName(bool international) {
    return international ? "nation" : "federation";
}

// Paints one renderer's material slot with the picture, or with the colour
// when there is no picture.
void Dress(engine::MeshRenderer* renderer, std::size_t slot, engine::TextureId texture,
           const glm::vec4& color) {
    if (renderer == nullptr) return;
    // A slot past the end grows the list: slot 2 on a renderer with one material leaves three.
    if (renderer->materials.size() <= slot) renderer->materials.resize(slot + 1);
    engine::Material& material = renderer->materials[slot];
    material.mainTexture = texture;
    material.color = texture != 0 ? glm::vec4(1.0f) : glm::vec4(glm::vec3(color), 1.0f);
}

}  // namespace

// The limits are tested from the highest down, so 0 beaten gives Hard, 1 to 5 VeryHard, 6 to 10
// Pro and 11 or more Champion.
LevelDifficulty TournamentLevel::DifficultyFor(std::size_t beaten) {
    if (beaten > 10) return LevelDifficulty::Champion;
    if (beaten > 5) return LevelDifficulty::Pro;
    if (beaten > 0) return LevelDifficulty::VeryHard;
    return LevelDifficulty::Hard;
}

// Reduces the step's colour to one brightness and scales `color` by it, so the steps keep their
// light and dark differences in the new hue. A step of (0.5, 0.5, 0.5) has grey 0.5 and gets half
// of `color`.
glm::vec4 TournamentLevel::TintByGreyLevel(const glm::vec4& step, const glm::vec4& color) {
    const float grey = 0.299f * step.r + 0.587f * step.g + 0.114f * step.b;
    return color * grey;
}

void TournamentLevel::OnCreated() {
    const GameDatas& datas = ApplicationManager::datas();
    m_isInternational = datas.tournamentModeIsInternational();
    const std::int32_t saved =
        m_isInternational ? datas.lastRndOpponentNationIndex() : datas.lastRndOpponentFederationIndex();
    const auto count = static_cast<std::int32_t>(OpponentList(m_isInternational).size());
    // The empty list is handled first, since the fallback to entry 0 below needs at least one
    // entry.
    if (count == 0) {
        engine::Log::Error(std::string("TournamentLevel - the ") + ListName(m_isInternational) +
                           " list is empty: the match has no opponent's colours");
        // With -1 OpponentInfo returns null, so the colour and banner picture keep their initial
        // values and OnLevelWon records nobody.
        opponentFederationNationIndex = -1;
    } else if (saved < 0 || saved >= count) {
        // An old save (a longer list) or a hostile one: play the first entry.
        engine::Log::Warning("TournamentLevel - saved " + std::string(ListName(m_isInternational)) +
                             " index " + std::to_string(saved) + " is outside the list of " +
                             std::to_string(count) + ": playing entry 0");
        opponentFederationNationIndex = 0;
    } else {
        opponentFederationNationIndex = saved;
    }
    if (const FederationInfo* info = OpponentInfo()) {
        m_federationNationColor = info->color;
        m_federationNationTexture = Picture(FederationPicture::Banner);
    }
    SetupLevelEnviro();

    ClassicLevel::OnCreated();
    MarkCharactersInTournament();
    // A character equipped during the tournament's menu is a new figure: it
    // celebrates with the trophy too (heard after the classic re-creation).
    Track(
        GameManager::EquipUnlockableContentAction.Subscribe([this](UnlockableContentType type, std::int32_t) {
            if (type == UnlockableContentType::CHARACTER) MarkCharactersInTournament();
        }));
}

void TournamentLevel::MarkCharactersInTournament() {
    if (Character* player = playerCharacter.Get()) player->isInTournament = true;
    if (Character* opponent = opponentCharacter.Get()) opponent->isInTournament = true;
}

// The pointer leads into the shared asset list, not to a copy, so it must not be kept across a
// change of that list.
const FederationInfo* TournamentLevel::OpponentInfo() const {
    const auto& list = OpponentList(m_isInternational);
    if (opponentFederationNationIndex < 0 ||
        static_cast<std::size_t>(opponentFederationNationIndex) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(opponentFederationNationIndex)];
}

// Returns 0 for no picture, on which Dress and Update fall back to the opponent's colour.
engine::TextureId TournamentLevel::Picture(FederationPicture kind) const {
    const FederationInfo* info = OpponentInfo();
    if (info == nullptr || !federationPicture) return 0;
    return federationPicture(*info, kind).texture;
}

void TournamentLevel::SetupLevelEnviro() {
    Dress(leftBanner.Get(), kBannerFaceMaterial, m_federationNationTexture, m_federationNationColor);
    Dress(rightBanner.Get(), kBannerFaceMaterial, m_federationNationTexture, m_federationNationColor);
    if (engine::MeshRenderer* podium = m_stadiumPodium.Get()) {
        std::vector<engine::Material> materials = podium->materials;
        // Each tint is computed from the colour already there, so this must run only once per
        // podium. Materials past kPodiumSteps stay as they are, and a podium with fewer is tinted
        // as far as it goes.
        for (std::size_t i = 0; i < kPodiumSteps && i < materials.size(); ++i)
            materials[i].color = TintByGreyLevel(materials[i].color, m_federationNationColor);
        podium->materials = std::move(materials);
    }
}

void TournamentLevel::InstantiatePlayerBoard() {
    if (engine::GameObject* board = m_currentBoard.Get()) engine::Runtime::Current().Destroy(board);
    engine::GameObject* parent = m_boardMeshParent.Get();
    if (parent == nullptr) return;
    engine::GameObject* board = BuildBoard(*parent, m_federationNationColor, m_boardZones);
    ApplyBoardSizeCohort(*parent, Settings().cohortBoardSize);
    m_currentBoard = board;
    Tormamentboard = board;
    // The new board does not have its art yet; clearing the flag makes Update paint it.
    onlyonce = false;
}

// Tries again each frame until play has begun and BoardTop has a renderer. The flag is set only
// after painting, so an early return just postpones the work.
void TournamentLevel::Update() {
    if (onlyonce || !Settings().isGamePlayState) return;
    engine::GameObject* board = Tormamentboard.Get();
    engine::GameObject* top = board != nullptr ? board->FindChild("BoardTop") : nullptr;
    auto* renderer = top != nullptr ? top->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer == nullptr) return;  // the board comes with the start
    m_boardSprite = Picture(FederationPicture::BoardArt);
    boardMaterial.mainTexture = m_boardSprite;
    boardMaterial.color =
        m_boardSprite != 0 ? glm::vec4(1.0f) : glm::vec4(glm::vec3(m_federationNationColor), 1.0f);
    if (renderer->materials.empty())
        renderer->materials.push_back(boardMaterial);
    else
        renderer->materials[0] = boardMaterial;
    onlyonce = true;
}

void TournamentLevel::SendStartEvent() {
    const bool international = ApplicationManager::datas().tournamentModeIsInternational();
    Kelvo::KVAnalytics::NewDesignEvent(
        international ? "StartTournament-International" : "StartTournament-National",
        static_cast<float>(opponentFederationNationIndex));
}

// Hands out the stored list itself, so a push_back by the caller changes the game data. The mode
// is the one fixed in OnCreated, which keeps the list matched to the opponent's index.
std::vector<std::int32_t>& TournamentLevel::DefeatedList() const {
    GameDatas& datas = ApplicationManager::datas();
    return m_isInternational ? datas.nationsDefeated() : datas.federationDefeated();
}

LevelDifficulty TournamentLevel::GetDifficulty() {
    return DifficultyFor(DefeatedList().size());
}

void TournamentLevel::OnLevelWon() {
    if (Character* player = playerCharacter.Get()) player->LaunchWinAnimation();
    if (Character* opponent = opponentCharacter.Get()) opponent->LaunchLooseAnimation();
    GameDatas& datas = ApplicationManager::datas();
    // A negative gain counts as 0, so a win cannot lower the rank through this setting.
    datas.playerRank(SaturatingAdd(datas.playerRank(), std::max(0, Settings().tournamentRankGain)));
    if (opponentFederationNationIndex < 0) return;
    std::vector<std::int32_t>& beaten = DefeatedList();
    // Each opponent is entered once, because DifficultyFor takes the list's length as the number
    // beaten: winning twice against the same one does not make later matches harder, while a sixth
    // different one moves VeryHard to Pro.
    if (std::ranges::find(beaten, opponentFederationNationIndex) == beaten.end()) {
        beaten.push_back(opponentFederationNationIndex);
        datas.dirty(true);
    }
}

}  // namespace Vantor
