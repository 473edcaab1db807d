/*
 * Runs a fixed series of checks over the loaded configuration and content and repairs in place
 * whatever falls short, so later code can index items, levels and opponents without testing for
 * them. Each check receives one shared Problems collector, which logs a fault as it is found and
 * keeps its text for the returned list. The content must be loaded first, since the checks measure
 * the sizes of the loaded lists. Fallback items go in through GameAssets::AppendItem, which keeps
 * the pointers held by the reward lists and opponents valid while a catalogue grows.
 */
#include "base/ContentCheck.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/GameAssets.h"
#include "base/GameConfig.h"
#include "engine/core/Log.h"

namespace Vantor {
namespace {

// Collects the messages of one run in the order they are found.
class Problems {
  public:
    // The log call comes before the move, which leaves text without its content.
    void Add(std::string text) {
        engine::Log::Error("ContentCheck - " + text);
        m_lines.push_back(std::move(text));
    }
    // Moves the lines out, so it is called once, after the last check.
    std::vector<std::string> Take() { return std::move(m_lines); }

  private:
    std::vector<std::string> m_lines;
};

// Tops a catalogue up to `needed` items by appending, which leaves the indexes of existing items
// unchanged. With one character loaded and two needed, the loop runs for i = 1 and adds "Rival"
// with the model "fallback_characters_1".
void CheckItems(GameAssets& assets, UnlockableContentType type, std::size_t needed, const char* what,
                const std::vector<std::pair<const char*, unsigned>>& fallbacks, Problems& problems) {
    const std::size_t have = assets.Catalogue(type).size();
    if (have >= needed) return;
    problems.Add("at least " + std::to_string(needed) + " " + what + " needed, " + std::to_string(have) +
                 " found; fallback items added");
    for (std::size_t i = have; i < needed; ++i) {
        // The modulo lets a short fallback list serve a larger minimum by repeating its entries;
        // the list must not be empty.
        const auto& [name, rgb] = fallbacks[i % fallbacks.size()];
        UnlockableContentScriptable item;
        item.name = name;
        item.contentType = type;
        item.claimType = ClaimType::RV;  // owned from the start, so it never blocks a purchase or a gift
        // The index keeps the ids within one catalogue distinct. AppendItem does not apply the
        // model prefix test of the catalogue loader, so this "fallback_" id is accepted.
        item.contentToLoad = std::string("fallback_") + what + "_" + std::to_string(i);
        item.icon = "icon_" + item.contentToLoad;
        const glm::vec3 color = engine::ColorFromHex(rgb);
        item.color = {color, 1.0f};
        assets.AppendItem(std::move(item));
    }
}

void CheckLevels(GameAssets& assets, Problems& problems) {
    auto& classic = assets.classicLevels;
    auto& alternative = assets.alternativeLevels;
    if (classic.empty() && alternative.empty()) {
        problems.Add("both level lists are empty; one backyard level is played");
        LevelTemplate fallback = DefaultTemplate(EnvironmentKind::Backyard);
        fallback.name = "Backyard";
        classic.push_back(fallback);
        alternative.push_back(fallback);
        // Returning here means that below at most one list is empty, so the list copied from
        // always holds a level.
        return;
    }
    if (classic.empty()) {
        problems.Add("classicLevels is empty; the alternative levels are played instead");
        classic = alternative;
    }
    if (alternative.empty()) {
        problems.Add("alternativeLevels is empty; the classic levels are played instead");
        alternative = classic;
    }
}

// Serves federations and nations alike, appending until `needed` is reached. A list with one entry
// starts at i = 1 and so receives "Rival Club", not a "Home Club".
void CheckOpponents(std::vector<FederationInfo>& infos, std::size_t needed, const char* what,
                    Problems& problems) {
    if (infos.size() >= needed) return;
    problems.Add("at least " + std::to_string(needed) + " " + what + " needed, " +
                 std::to_string(infos.size()) + " found; fallback opponents added");
    static const std::pair<const char*, unsigned> kFallbacks[] = {{"Home Club", 0x2F80ED},
                                                                  {"Rival Club", 0xEB5757}};
    for (std::size_t i = infos.size(); i < needed; ++i) {
        FederationInfo info;
        const auto& [name, rgb] = kFallbacks[i % 2];
        info.name = name;
        info.shortName = i % 2 ? "RIV" : "HOM";
        info.color = {engine::ColorFromHex(rgb), 1.0f};
        // Needs info.color to be set already: the flag pairs that colour with white.
        info.flag.colors = {info.color, glm::vec4(1.0f)};
        infos.push_back(std::move(info));
    }
}

// Each mission goal pays the reward at its position: a ladder longer than its
// reward list is cut to the rewards (the goals past them could give nothing).
void CheckMissions(GameConfig& config, const GameAssets& assets, Problems& problems) {
    // Holds references, so cutting `goals` below changes the configuration itself even though the
    // table is const.
    struct Kind {
        const char* name;
        std::vector<std::int32_t>& goals;
        const GameAssets::ItemList& rewards;
    };
    auto& g = config.game;
    const Kind kinds[] = {
        {"throwCount", g.throwCountMissionGoalArray, assets.throwCountMissionUnlockableContentArray},
        {"cornholeCount", g.cornholeCountMissionGoalArray, assets.cornholeCountMissionUnlockableContentArray},
        {"totalScore", g.totalScoreMissionGoalArray, assets.totalScoreMissionUnlockableContentArray},
        {"gameWon", g.gameWonMissionGoalArray, assets.gameWonMissionUnlockableContentArray},
        {"tournamentDoneCount", g.tournamentDoneCountMissionGoalArray,
         assets.tournamentDoneCountMissionUnlockableContentArray},
        {"contentUnlockedCount", g.contentUnlockedCountMissionGoalArray,
         assets.contentUnlockedCountMissionUnlockableContentArray},
    };
    for (const Kind& kind : kinds) {
        // Extra rewards are harmless and stay. Only a longer goal ladder is cut: 5 goals with 3
        // rewards keep the first 3 goals, and an empty reward list empties the ladder.
        if (kind.rewards.size() >= kind.goals.size()) continue;
        problems.Add(std::string(kind.name) + "MissionUnlockableContentArray has " +
                     std::to_string(kind.rewards.size()) + " rewards for " +
                     std::to_string(kind.goals.size()) + " goals of " + kind.name +
                     "MissionGoalArray; the goals past the last reward are dropped");
        kind.goals.resize(kind.rewards.size());
    }
}

}  // namespace

// The messages come back in the order of the calls below. The configuration's own repairs report
// through returned strings, which are passed to the same collector so they are logged like the
// rest.
std::vector<std::string> ContentCheck::Run(GameConfig& config, GameAssets& assets) {
    Problems problems;
    for (std::string& problem : config.RepairDifficulties()) problems.Add(std::move(problem));
    for (std::string& problem : config.RepairScoreDistances()) problems.Add(std::move(problem));
    CheckItems(assets, UnlockableContentType::BAG, 1, "bags", {{"Canvas Bag", 0x2F80ED}}, problems);
    CheckItems(assets, UnlockableContentType::BOARD, 1, "boards", {{"Plain Board", 0xC8915A}}, problems);
    CheckItems(assets, UnlockableContentType::CHARACTER, kMinCharacters, "characters",
               {{"Rookie", 0x2F80ED}, {"Rival", 0xEB5757}}, problems);
    CheckItems(assets, UnlockableContentType::FX, kMinEffects, "effects",
               {{"Dust", 0xE8D8B0}, {"Sparks", 0xFFC53D}}, problems);
    CheckLevels(assets, problems);
    CheckOpponents(assets.federationInfos, kMinFederations, "federations", problems);
    CheckOpponents(assets.nationInfos, kMinNations, "nations", problems);
    CheckMissions(config, assets, problems);
    return problems.Take();
}

}  // namespace Vantor
