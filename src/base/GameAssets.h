#pragma once
// The asset catalogue: the audio mixer, the item catalogues of the four kinds,
// the special item lists and the tournament opponents. Loaded from
// content/catalogue.json at start and owned by the ApplicationManager
// (ApplicationManager::assets()). Items are referred to by their index in their
// kind's catalogue; the lists below hold pointers into those catalogues, which
// stay valid for the asset's lifetime (the catalogues never change after load).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "base/LevelTemplate.h"
#include "engine/audio/AudioMixer.h"

namespace Vantor {

class GameConfig;

enum class UnlockableContentType : std::int32_t { BAG = 0, BOARD = 1, CHARACTER = 2, FX = 3 };
enum class ClaimType : std::int32_t { Shop = 0, RV = 1, Tournament = 2, Mission = 3, VIP = 4 };

struct UnlockableContentScriptable {
    std::string name;  // display name
    std::string icon;  // picture id used by buttons and popups
    UnlockableContentType contentType = UnlockableContentType::BAG;
    ClaimType claimType = ClaimType::Shop;
    std::string contentToLoad;  // id of the template placed in the match
    glm::vec4 color{1.0f};      // main colour of the item's model

    // The rest of the item's look (match/ItemModels.h draws it). `pattern` is
    // one of ItemPatterns(contentType); empty means the kind's first (plain)
    // pattern. The two colours are absent when the file gives none; the model
    // then derives them from `color`.
    std::string pattern;
    std::optional<glm::vec4> secondColor;  // stripes, checks, star, frame paint, trousers, particle end
    std::optional<glm::vec4> accentColor;  // second detail: logo centre, hair, hat band

    // A slot kept for an entry the loader skipped (unknown claim type, missing
    // or unknown model): it has the fallback look and the claim type
    // Tournament, and no list or opponent refers to it, so nothing hands it out.
    bool placeholder = false;
};

// The patterns a kind's items may name, the first being the plain default:
//   BAG: plain, stripes, checks, star, twoTone, band
//   BOARD: plain, stripes, disc, planks, border, twoTone
//   CHARACTER (the headwear): none, cap, topHat, beanie, crown, headband
//   FX (the particle style): puff, sparkle, comet, rainbow, confetti, fire, bubbles, bolts, snow
std::span<const std::string_view> ItemPatterns(UnlockableContentType type);
// The prefix every `contentToLoad` of the kind starts with ("bag_", "board_",
// "character_", "fx_"): a model id without it names no model of that kind.
std::string_view ModelPrefix(UnlockableContentType type);

// How a tournament opponent's flag is drawn (ui/FlagPictures.h paints it).
// `colors` are read in the layout's order:
//   horizontalBands: 2..5 bands from the top; verticalBands: 2..5 from the hoist
//   nordicCross: field, cross, optional inner cross; centredCross, saltire: field, cross
//   disc: field, disc, optional lower half of the disc; star: field, star
//   cantonStar: field, canton, star, optional stripes alternating with the field
//   diagonalSplit: upper hoist half, lower fly half; hoistTriangle: triangle, then 1..3 bands
//   border: field, border; diamond: field, diamond, centre disc
// `charge` puts a disc or a star in the middle, over the layout.
enum class FlagLayout : std::int32_t {
    HorizontalBands,
    VerticalBands,
    NordicCross,
    CentredCross,
    Saltire,
    Disc,
    Star,
    CantonStar,
    DiagonalSplit,
    HoistTriangle,
    Border,
    Diamond,
};
enum class FlagCharge : std::int32_t { None, Disc, Star };

struct FlagDesign {
    FlagLayout layout = FlagLayout::HorizontalBands;
    std::vector<glm::vec4> colors{glm::vec4(1.0f), glm::vec4(0.62f, 0.62f, 0.62f, 1.0f)};
    FlagCharge charge = FlagCharge::None;
    glm::vec4 chargeColor{1.0f};

    bool operator==(const FlagDesign&) const = default;
};

// Every layout in declaration order, and the file's name of each ("horizontalBands", ...).
std::span<const FlagLayout> FlagLayouts();
std::string_view FlagLayoutName(FlagLayout layout);
// How many colours a layout takes: {fewest, most}.
std::pair<std::size_t, std::size_t> FlagColorCount(FlagLayout layout);

struct FederationInfo {
    std::string name;
    std::string shortName;
    std::string sprite;                                              // large emblem
    std::string texture;                                             // stadium banner
    std::string miniFlagSprite;                                      // small flag
    std::string boardSprite;                                         // board artwork in a tournament match
    glm::vec4 color{1.0f};                                           // stadium colour
    const UnlockableContentScriptable* unlockableContent = nullptr;  // item won by beating it
    // The flag every picture of the opponent is painted from (emblem, mini
    // flag, stadium banner, board art); two bands of `color` and white when
    // the file gives none.
    FlagDesign flag;
};

class GameAssets {
  public:
    engine::AudioMixer audioMixer;

    std::vector<UnlockableContentScriptable> unlockableBagScriptableArray;
    std::vector<UnlockableContentScriptable> unlockableBoardScriptableArray;
    std::vector<UnlockableContentScriptable> unlockableCharacterScriptableArray;
    std::vector<UnlockableContentScriptable> unlockableFxScriptableArray;

    using ItemList = std::vector<const UnlockableContentScriptable*>;
    ItemList onVIPBoughtUnlockableContentScriptableArray;
    ItemList onWeeklyVIPUnlockableContentScriptableArray;
    ItemList gameWonMissionUnlockableContentArray;
    ItemList throwCountMissionUnlockableContentArray;
    ItemList cornholeCountMissionUnlockableContentArray;
    ItemList totalScoreMissionUnlockableContentArray;
    ItemList tournamentDoneCountMissionUnlockableContentArray;
    ItemList contentUnlockedCountMissionUnlockableContentArray;

    std::vector<FederationInfo> federationInfos;
    std::vector<FederationInfo> nationInfos;

    // The level lists of content/levels.json. Play reads them through levels().
    std::vector<LevelTemplate> classicLevels;                     // gameplay type 0
    std::vector<LevelTemplate> alternativeLevels;                 // any other gameplay type
    LevelTemplate tournamentLevel = DefaultTournamentTemplate();  // every tournament match

    GameAssets() = default;
    GameAssets(const GameAssets&) = delete;  // the lists point into this object's catalogues
    GameAssets& operator=(const GameAssets&) = delete;

    // The catalogue of one kind; a value outside the four kinds reads as BAG.
    const std::vector<UnlockableContentScriptable>& Catalogue(UnlockableContentType type) const;

    // The weekly VIP gift at the given progression index, or nullptr when the
    // index is outside the weekly list.
    const UnlockableContentScriptable* nextVIPUnlockableContentScriptableArray(
        std::int32_t progression) const;

    // The level list that the gameplay type selects: alternativeLevels when
    // cohortGameplayType != 0, else classicLevels. The overload without an
    // argument reads the configuration given to UseConfiguration (classic
    // when none was). Level indexes of the progression index this list.
    const std::vector<LevelTemplate>& levels(const GameConfig& config) const;
    const std::vector<LevelTemplate>& levels() const;
    // The configuration levels() reads; it must outlive this catalogue or be
    // cleared (null) first. Set by the application manager that owns both.
    void UseConfiguration(const GameConfig* config) { m_configuration = config; }

    // Adds an item at the end of its kind's catalogue, keeping every list and
    // opponent reference valid (they are re-pointed after the catalogue grows).
    const UnlockableContentScriptable& AppendItem(UnlockableContentScriptable item);

    // Reads content/levels.json: {"classicLevels": [...], "alternativeLevels":
    // [...], "tournamentLevel": {...}} (entries as ReadLevelTemplate reads
    // them). A bad entry is logged and skipped; a missing or malformed file is
    // logged and leaves the lists empty (the start-up content check then puts
    // a fallback level in). Returns false when the file could not be used.
    bool LoadLevelsFromFile(const std::filesystem::path& path);

    // Reads the catalogue file. An item with an unknown claim type or a
    // missing or unknown model is logged (one warning naming it) and skipped:
    // its slot keeps a placeholder so the later items keep their indexes.
    // References to unknown or skipped items are logged and skipped; a missing
    // or malformed file is logged and leaves the catalogue empty. Returns false
    // when the file could not be used at all.
    bool LoadFromFile(const std::filesystem::path& path);

  private:
    const GameConfig* m_configuration = nullptr;
};

}  // namespace Vantor
