#pragma once
// The attribution thresholds and tokens the game sends to KVAttribution, read
// from the services settings (content/services.json) of the running layer.
// Before KelvoSDK::Initialize the thresholds are the built-in ones and the
// tokens are empty. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace Kelvo {

class AttributionTokens {
  public:
    static std::int32_t FSLevelsPlayed5();   // levels won, first session
    static std::int32_t FSLevelsPlayed10();  // levels won, first session
    static std::int32_t PT1();               // minutes of play
    static std::int32_t PT2();               // minutes of play
    static std::int32_t Level1();            // levels won before the win
    static std::int32_t Level2();
    static std::int32_t Level3();

    static const std::string& FSLevelsPlayed5Token();
    static const std::string& FSLevelsPlayed10Token();
    static const std::string& PT1Token();
    static const std::string& PT2Token();
    static const std::string& Level1Token();
    static const std::string& Level2Token();
    static const std::string& Level3Token();
    static const std::string& UnlockCharacterToken();

    // The token of a level-completion milestone, keyed by the count of levels
    // won before the win (4, 9, 19, …); nullopt when the count is no milestone.
    static std::optional<std::string> LevelMilestoneToken(std::int32_t levelsWonBefore);
    // The token of a rewarded-video milestone, keyed by the count of videos
    // watched including the current one (5, 10, …); nullopt otherwise.
    static std::optional<std::string> RewardedVideoMilestoneToken(std::int32_t videosWatched);
};

}  // namespace Kelvo
