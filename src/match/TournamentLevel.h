#pragma once
// The match of a tournament: a classic match against the federation (national
// tournament) or nation (international tournament) the tournament page drew and
// stored in the saved record, in the stadium dressed in that opponent's
// colours. Level::Instantiate builds it for a template of kind TournamentLevel
// (GameAssets::tournamentLevel, loaded by GameManager::LoadLevel(template, ...))
// and hands it the stadium's banners and podium before the creation hook.
//
// Creation reads the mode and the opponent's index from the saved record
// before the classic creation runs, so no random flag is drawn there; an index
// outside today's list (an old or hostile save) is logged and read as 0. The
// banners show the opponent's banner picture, the podium steps take its colour
// scaled by each step's grey level, and the match board (built plain, framed
// in the opponent's colour, when the match starts) gets the opponent's board
// art on the first frame of play. Difficulty grows with the distinct opponents
// of the mode already beaten; a win raises the rank by tournamentRankGain and
// records the opponent as beaten once. Both characters celebrate with the
// trophy.
//
// Pictures: this layer cannot paint flags, so the composition root sets
// `federationPicture` (banner, board art). Unset, or an empty sprite (no
// texture store), the banners and the board show the record's colour.
// Main thread only.
#include <cstdint>
#include <functional>

#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "match/ClassicLevel.h"

namespace Vantor {

class TournamentLevel : public ClassicLevel {
  public:
    enum class FederationPicture { Banner, BoardArt };
    // The picture of an opponent's record; set by the scene that paints flags.
    static inline std::function<engine::Sprite(const FederationInfo&, FederationPicture)> federationPicture;

    // The material slot of a banner that shows the picture (slot 0 is its frame).
    static constexpr std::size_t kBannerFaceMaterial = 1;
    // The podium's steps: the first three materials.
    static constexpr std::size_t kPodiumSteps = 3;

    glm::vec4 m_federationNationColor{1.0f};
    engine::TextureId m_federationNationTexture = 0;
    bool m_isInternational = false;
    engine::Ref<engine::MeshRenderer> leftBanner;
    engine::Ref<engine::MeshRenderer> rightBanner;
    engine::Ref<engine::MeshRenderer> m_stadiumPodium;
    // The board of the match, built when the match starts.
    engine::Ref<engine::GameObject> Tormamentboard;
    engine::Material boardMaterial;
    engine::TextureId m_boardSprite = 0;
    bool onlyonce = false;

    // The difficulty after `beaten` distinct opponents of the mode.
    static LevelDifficulty DifficultyFor(std::size_t beaten);
    // A podium step's colour in the opponent's colour: `color` × the grey
    // level of `step` (0.299 r + 0.587 g + 0.114 b), all four channels.
    static glm::vec4 TintByGreyLevel(const glm::vec4& step, const glm::vec4& color);

    void OnCreated() override;
    void SendStartEvent() override;
    LevelDifficulty GetDifficulty() override;
    void OnLevelWon() override;
    void SetupLevelEnviro();
    void Update() override;

    // The opponent's record (nation or federation list of the mode), or null.
    const FederationInfo* OpponentInfo() const;
    // The defeated list of the mode played.
    std::vector<std::int32_t>& DefeatedList() const;
    // The plain board in the opponent's colour; its top takes the board art
    // once play has started.
    void InstantiatePlayerBoard() override;

  private:
    void MarkCharactersInTournament();
    engine::TextureId Picture(FederationPicture kind) const;
};

}  // namespace Vantor
