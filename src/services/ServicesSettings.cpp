/*
 * Fills a ServicesSettings from JSON files laid over the values it already holds. Load applies the
 * content folder's services.json, then the user's, so a later file changes only the keys it names.
 * ApplyJson sends each key either to one of four table readers or to the Fields list, where Assign
 * checks the value against the type of its target. A refused value is logged and the earlier one
 * stays, so one bad entry does not spoil the rest. Remote defaults are read apart, into a plain
 * map of numbers.
 */
#include "services/ServicesSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace Kelvo {
namespace {

using nlohmann::json;

// An extra check on top of the JSON type. Token and WebLink are looked at only for text fields and
// Positive only for integer fields; on another type they have no effect.
enum class Form { Plain, Token, WebLink, Positive };

// Ties a JSON key to a member of one settings object. The pointer type held in `target` decides
// which JSON type is accepted, and it stays valid only while that object lives at the same
// address.
struct Field {
    const char* name;
    std::variant<std::int32_t*, bool*, double*, std::string*> target;
    Form form = Form::Plain;
};

// The list of scalar keys the files may set. A new member of one of the four types needs just a
// row here; without it the key is reported as unknown.
std::vector<Field> Fields(ServicesSettings& s) {
    return {
        {"FSLevelsPlayed5", &s.FSLevelsPlayed5},
        {"FSLevelsPlayed10", &s.FSLevelsPlayed10},
        {"PT1", &s.PT1},
        {"PT2", &s.PT2},
        {"Level1", &s.Level1},
        {"Level2", &s.Level2},
        {"Level3", &s.Level3},
        {"FSLevelsPlayed5Token", &s.FSLevelsPlayed5Token, Form::Token},
        {"FSLevelsPlayed10Token", &s.FSLevelsPlayed10Token, Form::Token},
        {"PT1Token", &s.PT1Token, Form::Token},
        {"PT2Token", &s.PT2Token, Form::Token},
        {"Level1Token", &s.Level1Token, Form::Token},
        {"Level2Token", &s.Level2Token, Form::Token},
        {"Level3Token", &s.Level3Token, Form::Token},
        {"UnlockCharacterToken", &s.UnlockCharacterToken, Form::Token},
        {"storePackageId", &s.storePackageId},
        {"storePageLink", &s.storePageLink, Form::WebLink},
        {"instagramWebLink", &s.instagramWebLink, Form::WebLink},
        {"instagramAppLink", &s.instagramAppLink},
        {"twitterWebLink", &s.twitterWebLink, Form::WebLink},
        {"twitterAppLink", &s.twitterAppLink},
        {"privacyPolicyLink", &s.privacyPolicyLink, Form::WebLink},
        {"crosspromoGameName", &s.crosspromoGameName},
        {"crosspromoStoreLink", &s.crosspromoStoreLink, Form::WebLink},
        {"adNetworkInitialized", &s.adNetworkInitialized},
        {"networkReachable", &s.networkReachable},
        {"rewardedReady", &s.rewardedReady},
        {"rewardedResult", &s.rewardedResult},
        {"rewardedAdCountdown", &s.rewardedAdCountdown},
        {"rewardedImpressionRevenue", &s.rewardedImpressionRevenue},
        {"crosspromoImpressionRevenue", &s.crosspromoImpressionRevenue},
        {"adNetworkName", &s.adNetworkName},
        {"rewardedAdUnit", &s.rewardedAdUnit},
        {"crosspromoAdUnit", &s.crosspromoAdUnit},
        {"crosspromoPlacement", &s.crosspromoPlacement},
        {"journalMaxBytes", &s.journalMaxBytes, Form::Positive},
    };
}

// Checks the form of a string value; empty text means acceptable.
std::string FormProblem(const std::string& name, const std::string& value, Form form) {
    if (form == Form::Token && !ServicesSettings::IsValidToken(value))
        return "must be 6 lower-case letters or digits";
    // Empty text fails this check and the token check too, so a file can replace such a value but
    // not blank it.
    if (form == Form::WebLink && !value.starts_with("https://")) return "must be an https link";
    // Chosen by key and not by form, so renaming the key in Fields without changing it here would
    // drop the check.
    if (name == "rewardedResult" && value != "reward" && value != "fail")
        return "must be \"reward\" or \"fail\"";
    return {};
}

// Reads one value into its field; returns a description of the problem, or "".
std::string Assign(const Field& field, const json& value) {
    // The lambda is compiled once per pointer type and `if constexpr` keeps the matching branch.
    // Each branch writes to the target only after its last check, so a returned problem means the
    // field is unchanged.
    return std::visit(
        [&](auto* target) -> std::string {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return "must be true or false";
                *target = value.get<bool>();
            } else if constexpr (std::is_same_v<T, double>) {
                // Whole numbers pass as well: 1 is stored as 1.0.
                if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
                    return "must be a number of at least 0";
                *target = value.get<double>();
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                // A number written with a fraction, such as 5.0, is refused even when its value is
                // whole.
                if (!value.is_number_integer()) return "must be an integer";
                // Read in 64 bits so the range can be tested before narrowing: 3000000000 is
                // reported as out of range instead of being stored as a negative number.
                const auto wide = value.get<std::int64_t>();
                if (wide < std::numeric_limits<std::int32_t>::min() ||
                    wide > std::numeric_limits<std::int32_t>::max())
                    return "is out of range";
                if (field.form == Form::Positive && wide < 1) return "must be at least 1";
                *target = static_cast<std::int32_t>(wide);
            } else {
                if (!value.is_string()) return "must be a string";
                const auto text = value.get<std::string>();
                if (auto problem = FormProblem(field.name, text, field.form); !problem.empty())
                    return problem;
                *target = text;
            }
            return {};
        },
        field.target);
}

// Applies {"<count>": token} entries over `tokens`, entry by entry.
void ApplyMilestones(const json& table, const std::string& name, std::map<std::int32_t, std::string>& tokens,
                     std::string_view source) {
    auto complain = [&](const std::string& what) {
        engine::Log::Error("ServicesSettings - " + std::string(source) + ": " + name + what);
    };
    // Nothing has been touched yet, so the whole earlier map survives a value of the wrong type.
    if (!table.is_object()) return complain(" must be an object of count: token; kept");
    for (const auto& [key, token] : table.items()) {
        std::int32_t count = 0;
        // The entire key must be digits: "5x" stops before the x and fails the end test, and an
        // empty key or one too large for 32 bits sets ec. "-1" does parse and is refused by the
        // sign test. "07" is accepted and means the same count as "7".
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), count);
        if (ec != std::errc{} || end != key.data() + key.size() || count < 0) {
            complain(" key \"" + key + "\" is not a count; skipped");
        } else if (!token.is_string() || !ServicesSettings::IsValidToken(token.get<std::string>())) {
            complain("[" + key + "] must be 6 lower-case letters or digits; skipped");
        } else {
            // Overwrites or adds this count only. With 5 and 10 already present, a table holding
            // just "10" leaves 5 as it was, so a later file can change a milestone but not remove
            // one.
            tokens[count] = token.get<std::string>();
        }
    }
}

// A threshold in US dollars: a finite number of at least 0 that a float holds.
std::optional<float> Threshold(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double dollars = value.get<double>();
    // The upper limit is tested on the double, because converting a value beyond the range of
    // float is undefined.
    if (!std::isfinite(dollars) || dollars < 0.0 || dollars > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(dollars);
}

// [dollars...]; any bad entry keeps the earlier array.
void ApplySocialThresholds(const json& table, std::vector<float>& thresholds, std::string_view source) {
    // Entries are collected aside and moved in at the end, so [0.5, -1] leaves the earlier array
    // whole instead of half replaced. Unlike the milestones, a good array replaces the old one
    // entirely, and an empty array clears it. The order of the amounts is not checked.
    std::vector<float> read;
    bool usable = table.is_array();
    if (usable) {
        for (const json& entry : table) {
            const auto threshold = Threshold(entry);
            if (!threshold) {
                usable = false;
                break;
            }
            read.push_back(*threshold);
        }
    }
    if (!usable) {
        engine::Log::Error("ServicesSettings - " + std::string(source) +
                           ": socialLtvThresholds must be an array of numbers of at least 0; kept");
        return;
    }
    thresholds = std::move(read);
}

// [{"LtvThreshold": dollars, "AdjustToken": token}...]; any bad entry keeps the earlier array.
void ApplyAttributionThresholds(const json& table, std::vector<LtvEvent>& events, std::string_view source) {
    std::vector<LtvEvent> read;
    bool usable = table.is_array();
    if (usable) {
        for (const json& entry : table) {
            std::optional<float> threshold;
            const json* token = nullptr;
            // Both keys are confirmed first, because looking up a missing key in a const JSON
            // object is undefined.
            if (entry.is_object() && entry.contains("LtvThreshold") && entry.contains("AdjustToken")) {
                threshold = Threshold(entry["LtvThreshold"]);
                token = &entry["AdjustToken"];
            }
            // The order matters: `token` is still null when a key was missing, but `threshold` is
            // then empty too and ends the test before the pointer is used. An empty token is
            // accepted here, unlike in the single token fields.
            if (!threshold || !token->is_string() ||
                (!token->get<std::string>().empty() &&
                 !ServicesSettings::IsValidToken(token->get<std::string>()))) {
                usable = false;
                break;
            }
            read.push_back({*threshold, token->get<std::string>()});
        }
    }
    if (!usable) {
        engine::Log::Error("ServicesSettings - " + std::string(source) +
                           ": attributionLtvThresholds must be an array of {\"LtvThreshold\": number of at "
                           "least 0, \"AdjustToken\": 6 lower-case letters or digits, or empty}; kept");
        return;
    }
    // Reached only when every entry passed, so the list changes as a whole or not at all.
    events = std::move(read);
}

}  // namespace

// Exactly six characters from a-z and 0-9, compared as plain character ranges, so the locale plays
// no part: "abc123" passes, "Abc123" and "abc12" do not.
bool ServicesSettings::IsValidToken(std::string_view token) {
    if (token.size() != 6) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool ServicesSettings::ApplyJson(std::string_view text, std::string_view source) {
    // The false argument turns off exceptions: broken text comes back as a discarded value, which
    // the next test catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("ServicesSettings - " + std::string(source) + " is not a JSON object; ignored");
        return false;
    }
    // The rows point into this object, so an assignment below changes the settings directly.
    const std::vector<Field> fields = Fields(*this);
    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const json& value = item.value();
        // The four table keys are taken out before the lookup, since they have no row in Fields
        // and would be reported as unknown.
        if (key == "levelMilestoneTokens") {
            ApplyMilestones(value, key, levelMilestoneTokens, source);
            continue;
        }
        if (key == "rewardedVideoMilestoneTokens") {
            ApplyMilestones(value, key, rewardedVideoMilestoneTokens, source);
            continue;
        }
        if (key == "socialLtvThresholds") {
            ApplySocialThresholds(value, socialLtvThresholds, source);
            continue;
        }
        if (key == "attributionLtvThresholds") {
            ApplyAttributionThresholds(value, attributionLtvThresholds, source);
            continue;
        }
        auto field = std::ranges::find_if(fields, [&](const Field& f) { return key == f.name; });
        if (field == fields.end()) {
            engine::Log::Warning("ServicesSettings - " + std::string(source) + ": unknown key \"" + key +
                                 "\" ignored");
        } else if (auto problem = Assign(*field, value); !problem.empty()) {
            engine::Log::Error("ServicesSettings - " + std::string(source) + ": " + key + " " + problem +
                               "; kept");
        }
    }
    // True means the text was a JSON object, even if single entries were refused or unknown.
    return true;
}

bool ServicesSettings::ApplyFile(const std::filesystem::path& path) {
    std::string text;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        engine::Log::Error("ServicesSettings - cannot read " + path.string() + ": " + read.error);
        // On a failed read the settings keep what they held, unlike LoadRemoteDefaults, which
        // empties its map first.
        return false;
    }
    return ApplyJson(text, path.string());
}

bool ServicesSettings::LoadRemoteDefaults(const std::filesystem::path& path) {
    // Cleared before reading, so the map holds the entries of this file alone, and none after a
    // failed read or parse.
    remoteDefaults.clear();
    std::string text;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        engine::Log::Error("ServicesSettings - cannot read " + path.string() + ": " + read.error);
        return false;
    }
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("ServicesSettings - " + path.string() +
                           " is not a JSON object; no remote defaults");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        // Only numbers are taken, so true or "1" is skipped with an error while the other entries
        // still load. Integers are stored as doubles.
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            engine::Log::Error("ServicesSettings - " + path.string() + ": default of " + key +
                               " must be a number; skipped");
            continue;
        }
        remoteDefaults[key] = value.get<double>();
    }
    return true;
}

// The results of the steps are not passed on: whatever fails is logged, and the settings keep
// their built-in or earlier values for it.
ServicesSettings ServicesSettings::Load(const std::filesystem::path& contentDir,
                                        const std::filesystem::path& dataFolder) {
    ServicesSettings settings;
    settings.ApplyFile(contentDir / "services.json");
    const std::filesystem::path userFile = dataFolder / "services.json";
    std::error_code ec;
    // The user's file is optional, so its absence is silent, while a missing content file is
    // logged. An empty folder is ruled out because the path would then name a file in the working
    // directory. With `ec` passed, a failed lookup counts as absent instead of throwing.
    if (!dataFolder.empty() && std::filesystem::exists(userFile, ec)) settings.ApplyFile(userFile);
    settings.LoadRemoteDefaults(contentDir / "remote_defaults.json");
    return settings;
}

}  // namespace Kelvo
