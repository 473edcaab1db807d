#pragma once
// The built-in values of the local services layer: attribution thresholds and
// tokens, store and social links, the simulated ad state and the registered
// remote defaults.
//
// Sources, later ones winning key by key:
//   1. content/services.json (the authored table),
//   2. <data folder>/services.json (optional user file, same shape: only the
//      keys it holds override; inside the two milestone maps, only the counts
//      it holds override),
// and, separately, content/remote_defaults.json for `remoteDefaults`
// ({"KEY": number}). Remote values themselves are overridden elsewhere
// (KVRemoteConfig), not here.
//
// Keys of the table (all optional, unknown keys are logged as warnings):
//   thresholds   FSLevelsPlayed5, FSLevelsPlayed10, PT1, PT2, Level1, Level2, Level3 (integers)
//   tokens       FSLevelsPlayed5Token, FSLevelsPlayed10Token, PT1Token, PT2Token, Level1Token,
//                Level2Token, Level3Token, UnlockCharacterToken (6 lower-case letters/digits)
//   milestones   levelMilestoneTokens {"<levels won before>": token},
//                rewardedVideoMilestoneTokens {"<videos watched>": token}
//   store        storePackageId, storePageLink (https)
//   social       instagramWebLink, twitterWebLink (https), instagramAppLink, twitterAppLink (any scheme)
//   privacy      privacyPolicyLink (https)
//   crosspromo   crosspromoGameName (text), crosspromoStoreLink (https): the studio's
//                other game shown by the menu's cross-promotion card
//   ads          adNetworkInitialized, networkReachable, rewardedReady (booleans),
//                rewardedResult ("reward" or "fail": the answer when no ad screen is shown),
//                rewardedAdCountdown (seconds the ad screen runs before its reward is earned)
//   impressions  rewardedImpressionRevenue, crosspromoImpressionRevenue (US dollars, finite, >= 0:
//                what a rewarded video watched to the end and a shown cross-promotion card earn),
//                adNetworkName, rewardedAdUnit, crosspromoAdUnit, crosspromoPlacement (text)
//   ad revenue   socialLtvThresholds [dollars...] (finite, >= 0, in sending order),
//                attributionLtvThresholds [{"LtvThreshold": dollars, "AdjustToken": token}...]
//                (the token may be empty: that threshold sends nothing); a bad entry
//                rejects the whole array
//   journals     journalMaxBytes (integer >= 1, bytes): the size at which an event journal
//                (analytics.jsonl...) is rotated to "<name>.1" (ServiceJournal)
// A value of the wrong type or form is logged as an error and the earlier value kept.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

// One threshold of the attribution value tracker: the token sent when the
// installation's impression value first reaches `LtvThreshold` US dollars.
struct LtvEvent {
    float LtvThreshold = 0.0f;
    std::string AdjustToken;
};

struct ServicesSettings {
    std::int32_t FSLevelsPlayed5 = 5;
    std::int32_t FSLevelsPlayed10 = 10;
    std::int32_t PT1 = 15;  // minutes of play
    std::int32_t PT2 = 20;  // minutes of play
    std::int32_t Level1 = 7;
    std::int32_t Level2 = 12;
    std::int32_t Level3 = 22;
    std::string FSLevelsPlayed5Token;
    std::string FSLevelsPlayed10Token;
    std::string PT1Token;
    std::string PT2Token;
    std::string Level1Token;
    std::string Level2Token;
    std::string Level3Token;
    std::string UnlockCharacterToken;
    std::map<std::int32_t, std::string> levelMilestoneTokens;  // key: levels won before the win
    std::map<std::int32_t, std::string>
        rewardedVideoMilestoneTokens;  // key: videos watched, this one included

    std::string storePackageId;
    std::string storePageLink;
    std::string instagramWebLink;
    std::string instagramAppLink;
    std::string twitterWebLink;
    std::string twitterAppLink;
    std::string privacyPolicyLink;
    std::string crosspromoGameName;
    std::string crosspromoStoreLink;

    bool adNetworkInitialized = true;
    bool networkReachable = true;
    bool rewardedReady = true;
    std::string rewardedResult = "reward";
    std::int32_t rewardedAdCountdown = 5;  // seconds

    // Paid impressions (the authored table gives the real figures; built in, ads earn nothing).
    double rewardedImpressionRevenue = 0.0;    // US dollars
    double crosspromoImpressionRevenue = 0.0;  // US dollars
    std::string adNetworkName = "KelvoLocal";
    std::string rewardedAdUnit = "kelvo-local-rewarded";
    std::string crosspromoAdUnit = "kelvo-local-crosspromo";
    std::string crosspromoPlacement = "Crosspromo";
    // The impression-value thresholds of the social and attribution trackers, US dollars.
    std::vector<float> socialLtvThresholds = {0.01f, 0.03f, 0.05f, 0.07f, 0.09f, 0.1f,  0.2f,  0.3f, 0.4f,
                                              0.5f,  0.6f,  0.7f,  0.8f,  0.9f,  1.0f,  1.5f,  2.0f, 2.5f,
                                              3.0f,  3.5f,  4.0f,  4.5f,  5.0f,  10.0f, 20.0f, 50.0f};
    std::vector<LtvEvent> attributionLtvThresholds = {{0.0f, ""}, {0.1f, ""}, {0.2f, ""}, {0.3f, ""},
                                                      {0.4f, ""}, {0.5f, ""}, {1.0f, ""}, {2.0f, ""}};

    // The cap of each event journal file, bytes (ServiceJournal rotates at it).
    std::int32_t journalMaxBytes = 1048576;

    std::map<std::string, double, std::less<>> remoteDefaults;

    // True for a 6-character string of lower-case ASCII letters and digits.
    static bool IsValidToken(std::string_view token);

    // Applies the keys present in a JSON table (see above). `source` names the
    // text in log lines. Returns false, with an error log and nothing changed,
    // when the text is not a JSON object.
    bool ApplyJson(std::string_view text, std::string_view source);
    // ApplyJson on a file's content; a missing or unreadable file is logged as
    // an error and returns false.
    bool ApplyFile(const std::filesystem::path& path);
    // Replaces `remoteDefaults` with the {"KEY": number} table of a file. Entries
    // that are not numbers are logged and skipped; an unusable file is logged
    // and leaves the defaults empty. Returns false when the file was unusable.
    bool LoadRemoteDefaults(const std::filesystem::path& path);

    // The whole load: contentDir/services.json, then dataFolder/services.json
    // when it exists, then contentDir/remote_defaults.json. Never throws.
    static ServicesSettings Load(const std::filesystem::path& contentDir,
                                 const std::filesystem::path& dataFolder);
};

}  // namespace Kelvo
