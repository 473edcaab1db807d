/*
 * Gives the game read access to the attribution thresholds and tokens held in the services
 * settings. Every accessor goes through S(), and nothing is cached here, so a call sees the
 * settings as they stand at that moment. The two milestone lookups share Find and search maps
 * instead of fixed fields.
 */
#include "services/AttributionTokens.h"

#include <map>

#include "services/KelvoSDK.h"

namespace Kelvo {
namespace {

const ServicesSettings& S() {
    return KelvoSDK::Settings();
}

// Matches the key exactly, not as a threshold: with keys 4 and 9, a count of 5 gives nullopt. A
// hit is returned as a copy, independent of the map.
std::optional<std::string> Find(const std::map<std::int32_t, std::string>& tokens, std::int32_t count) {
    auto it = tokens.find(count);
    if (it == tokens.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::int32_t AttributionTokens::FSLevelsPlayed5() {
    return S().FSLevelsPlayed5;
}
std::int32_t AttributionTokens::FSLevelsPlayed10() {
    return S().FSLevelsPlayed10;
}
std::int32_t AttributionTokens::PT1() {
    return S().PT1;
}
std::int32_t AttributionTokens::PT2() {
    return S().PT2;
}
std::int32_t AttributionTokens::Level1() {
    return S().Level1;
}
std::int32_t AttributionTokens::Level2() {
    return S().Level2;
}
std::int32_t AttributionTokens::Level3() {
    return S().Level3;
}

// The token getters return references into the settings object, so copy the string if it must
// outlive that object.
const std::string& AttributionTokens::FSLevelsPlayed5Token() {
    return S().FSLevelsPlayed5Token;
}
const std::string& AttributionTokens::FSLevelsPlayed10Token() {
    return S().FSLevelsPlayed10Token;
}
const std::string& AttributionTokens::PT1Token() {
    return S().PT1Token;
}
const std::string& AttributionTokens::PT2Token() {
    return S().PT2Token;
}
const std::string& AttributionTokens::Level1Token() {
    return S().Level1Token;
}
const std::string& AttributionTokens::Level2Token() {
    return S().Level2Token;
}
const std::string& AttributionTokens::Level3Token() {
    return S().Level3Token;
}
const std::string& AttributionTokens::UnlockCharacterToken() {
    return S().UnlockCharacterToken;
}

// The fifth win looks up 4, because the win being reported is not yet counted.
std::optional<std::string> AttributionTokens::LevelMilestoneToken(std::int32_t levelsWonBefore) {
    return Find(S().levelMilestoneTokens, levelsWonBefore);
}

std::optional<std::string> AttributionTokens::RewardedVideoMilestoneToken(std::int32_t videosWatched) {
    return Find(S().rewardedVideoMilestoneTokens, videosWatched);
}

}  // namespace Kelvo
