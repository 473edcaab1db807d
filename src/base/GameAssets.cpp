/*
 * Loads the item catalogues, the reward and opponent lists and the level lists from JSON, logging
 * faulty parts and carrying on with defaults. Reward lists and opponents hold raw pointers to
 * items inside the catalogue vectors, so the load fills the catalogues completely before it
 * resolves a reference. Any later growth must go through AppendItem, which notes where each
 * pointer leads and sets it again after the vector may have moved. The name tables are tied to
 * enum values by position, so a table and its enum have to change together.
 */
#include "base/GameAssets.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

// File layout (content/catalogue.json), keys named after the members:
//   "unlockableBagScriptableArray" … "unlockableFxScriptableArray": items
//       {"name", "icon", "claimType": "Shop"|"RV"|"Tournament"|"Mission"|"VIP",
//        "contentToLoad": "bag_…"|"board_…"|"character_…"|"fx_…", "color": "#RRGGBB" or "#RRGGBBAA",
//        optional look: "pattern" (ItemPatterns), "secondColor", "accentColor"}
//   "onVIPBoughtUnlockableContentScriptableArray", "onWeeklyVIPUnlockableContentScriptableArray",
//   the six "…MissionUnlockableContentArray" lists: item references {"type": "BAG", "index": 2}
//   "federationInfos", "nationInfos": {"name", "shortName", "sprite", "texture",
//       "miniFlagSprite", "boardSprite", "color", "unlockableContent": reference or absent,
//       "flag": {"layout", "colors", optional "charge", "chargeColor"} (ReadFlag)}
// Items keep their place whatever their faults (indexes are their identity in
// the saved game): a bad item field is logged and keeps its default; an item
// with an unknown claim type or a missing or unknown model (one warning) or one
// that is not an object is skipped, its slot holding a placeholder (grey, plain,
// claim type Tournament) that references may not name. A bad
// reference in a list is logged and skipped, which moves the later entries of
// that list up by one. A mission list may be shorter than its goal list.

namespace Vantor {
namespace {

using nlohmann::json;

// The position of a name is its enum value, and it also selects the catalogue a reference points
// into. Reordering these tables without the enums would silently change what the content file
// means.
constexpr std::array<std::string_view, 4> kTypeNames{"BAG", "BOARD", "CHARACTER", "FX"};
constexpr std::array<std::string_view, 5> kClaimNames{"Shop", "RV", "Tournament", "Mission", "VIP"};
constexpr std::array<std::string_view, 4> kCatalogueKeys{
    "unlockableBagScriptableArray", "unlockableBoardScriptableArray", "unlockableCharacterScriptableArray",
    "unlockableFxScriptableArray"};

constexpr glm::vec4 kPlaceholderColor{0.62f, 0.62f, 0.62f, 1.0f};

// The pattern names accepted for each item kind; ItemPatterns hands them out and ReadItem drops a
// name that is not in its kind's list.
constexpr std::string_view kBagPatterns[] = {"plain", "stripes", "checks", "star", "twoTone", "band"};
constexpr std::string_view kBoardPatterns[] = {"plain", "stripes", "disc", "planks", "border", "twoTone"};
constexpr std::string_view kCharacterPatterns[] = {"none", "cap", "topHat", "beanie", "crown", "headband"};
constexpr std::string_view kFxPatterns[] = {"puff", "sparkle", "comet", "rainbow", "confetti",
                                            "fire", "bubbles", "bolts", "snow"};

void Complain(const std::string& where, const std::string& what) {
    engine::Log::Error("GameAssets - " + where + ": " + what);
}

// Exact, case-sensitive search that yields the position in the table: "VIP" in kClaimNames gives
// 4, while "vip" or a value that is not a string gives nothing.
template <std::size_t N>
std::optional<std::size_t> IndexOfName(const std::array<std::string_view, N>& names, const json& value) {
    if (!value.is_string()) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == value.get<std::string>()) return i;
    return std::nullopt;
}

// Returns -1 for a character that is no hex digit, which ParseColor takes as a bad colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a '#' followed by 6 or 8 hex digits and gives channels from 0 to 1. In "#FF8000" the
// green pair "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
std::optional<glm::vec4> ParseColor(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Starts at 1 so that a colour without an alpha pair comes out opaque.
    glm::vec4 color{1.0f};
    // The bound follows the text's length: 7 characters give c = 0 to 2 and 9 characters give c =
    // 0 to 3, so c * 2 + 2 stays inside the text.
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const int high = HexDigit(text[c * 2 + 1]);
        const int low = HexDigit(text[c * 2 + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        color[static_cast<glm::length_t>(c)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

// Leaves `out` as it was when the key is absent or holds another type, so the caller's default
// survives. The contains test must come first, because operator[] on a const json object requires
// the key to exist.
void ReadText(const json& object, const char* key, std::string& out, const std::string& where) {
    if (!object.contains(key)) return;
    if (object[key].is_string()) {
        out = object[key].get<std::string>();
    } else {
        Complain(where, std::string(key) + " must be a string");
    }
}

void ReadColor(const json& object, glm::vec4& out, const std::string& where) {
    if (!object.contains("color")) return;
    if (auto color = ParseColor(object["color"])) {
        out = *color;
    } else {
        Complain(where, "color must be \"#RRGGBB\"");
    }
}

// An absent or bad colour leaves the optional as it was, so an item without one can be told from
// an item that names white.
void ReadOptionalColor(const json& object, const char* key, std::optional<glm::vec4>& out,
                       const std::string& where) {
    if (!object.contains(key)) return;
    if (auto color = ParseColor(object[key])) {
        out = *color;
    } else {
        Complain(where, std::string(key) + " must be \"#RRGGBB\"");
    }
}

// Renders any JSON value for a message; a number or an object is shown as its JSON text.
std::string Quoted(const json& value) {
    return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
}

// Why the item cannot be used, or empty when it can.
std::string SkipReason(const json& object, const UnlockableContentScriptable& item) {
    // Reasons are joined with commas, so an item with both a bad claim type and a bad model gets
    // one message that names both.
    std::string reason;
    auto add = [&](const std::string& text) { reason += (reason.empty() ? "" : ", ") + text; };
    if (object.contains("claimType") && !IndexOfName(kClaimNames, object["claimType"]))
        add("unknown claimType " + Quoted(object["claimType"]) + " (Shop, RV, Tournament, Mission or VIP)");
    // The model id must start with its kind's prefix and go on after it: for a bag, "board_x" and
    // a bare "bag_" are both refused.
    const std::string_view prefix = ModelPrefix(item.contentType);
    if (item.contentToLoad.empty())
        add("no contentToLoad");
    else if (!item.contentToLoad.starts_with(prefix) || item.contentToLoad.size() == prefix.size())
        add("unknown model \"" + item.contentToLoad + "\" (a " + std::string(prefix) + "… id)");
    return reason;
}

// Resets the look and claim type but leaves name, icon and contentToLoad as read. The placeholder
// flag is what makes references to the slot be refused.
void MakePlaceholder(UnlockableContentScriptable& item) {
    item.placeholder = true;
    item.claimType = ClaimType::Tournament;
    item.color = kPlaceholderColor;
    item.pattern.clear();
    item.secondColor.reset();
    item.accentColor.reset();
}

// Returns an item for every input, however faulty, so the caller adds exactly one entry per array
// element and the later indexes do not shift.
UnlockableContentScriptable ReadItem(const json& object, UnlockableContentType type,
                                     const std::string& where) {
    UnlockableContentScriptable item;
    item.contentType = type;
    if (!object.is_object()) {
        Complain(where, "an item must be an object; its slot keeps a placeholder");
        MakePlaceholder(item);
        return item;
    }
    ReadText(object, "name", item.name, where);
    ReadText(object, "icon", item.icon, where);
    ReadText(object, "contentToLoad", item.contentToLoad, where);
    ReadColor(object, item.color, where);
    ReadOptionalColor(object, "secondColor", item.secondColor, where);
    ReadOptionalColor(object, "accentColor", item.accentColor, where);
    ReadText(object, "pattern", item.pattern, where);
    // Both ItemPatterns calls return spans over the same static table, so the iterators of the two
    // temporary spans can be compared.
    if (!item.pattern.empty() &&
        std::ranges::find(ItemPatterns(type), item.pattern) == ItemPatterns(type).end()) {
        Complain(where, "unknown pattern \"" + item.pattern + "\"; plain");
        item.pattern.clear();
    }
    // An unknown claim type passes silently here because SkipReason reports it just below.
    if (object.contains("claimType"))
        if (auto claim = IndexOfName(kClaimNames, object["claimType"]))
            item.claimType = static_cast<ClaimType>(*claim);
    // Has to follow all the reads: it judges the model id read above, and MakePlaceholder must
    // overwrite the colours and claim type that were read.
    if (const std::string reason = SkipReason(object, item); !reason.empty()) {
        engine::Log::Warning("GameAssets - " + where + " \"" + item.name + "\": " + reason +
                             "; skipped, its slot keeps a placeholder");
        MakePlaceholder(item);
    }
    return item;
}

// Runs parallel to kFlagLayoutNames: ReadFlag takes the layout found at a name's position, and
// FlagLayoutName indexes the names by enum value. Both tables must therefore follow the enum's
// order; the static_assert compares only their lengths.
constexpr FlagLayout kFlagLayouts[] = {
    FlagLayout::HorizontalBands, FlagLayout::VerticalBands, FlagLayout::NordicCross, FlagLayout::CentredCross,
    FlagLayout::Saltire,         FlagLayout::Disc,          FlagLayout::Star,        FlagLayout::CantonStar,
    FlagLayout::DiagonalSplit,   FlagLayout::HoistTriangle, FlagLayout::Border,      FlagLayout::Diamond};
constexpr std::string_view kFlagLayoutNames[] = {
    "horizontalBands", "verticalBands", "nordicCross",   "centredCross", "saltire", "disc", "star",
    "cantonStar",      "diagonalSplit", "hoistTriangle", "border",       "diamond"};
static_assert(std::size(kFlagLayouts) == std::size(kFlagLayoutNames));
constexpr std::array<std::string_view, 3> kFlagChargeNames{"none", "disc", "star"};

// The colour that stands in for a missing or bad one at `slot`: the record's
// colour and white in turn, so neighbouring parts stay apart.
glm::vec4 FlagFallbackColor(const glm::vec4& recordColor, std::size_t slot) {
    return slot % 2 == 0 ? glm::vec4(glm::vec3(recordColor), 1.0f) : glm::vec4(1.0f);
}

// Reads "flag": {"layout", "colors": ["#RRGGBB", ...], "charge": "none"|"disc"|"star",
// "chargeColor"}. Without one the flag is two bands of the record's colour and
// white; a bad part is logged and takes its default.
FlagDesign ReadFlag(const json& object, const glm::vec4& recordColor, const std::string& where) {
    FlagDesign flag;
    // Set before anything is read, so the early returns below hand back a flag that already has
    // two colours.
    flag.colors = {FlagFallbackColor(recordColor, 0), FlagFallbackColor(recordColor, 1)};
    if (!object.contains("flag")) return flag;
    const json& value = object["flag"];
    const std::string at = where + ".flag";
    if (!value.is_object()) {
        Complain(at, "must be an object {\"layout\", \"colors\"}; two plain bands used");
        return flag;
    }
    if (!value.contains("layout")) {
        Complain(at, "has no layout; horizontalBands used");
    } else {
        // An unknown name or a value that is not a string leaves flag.layout at its default, and
        // the colour limits below then follow that default.
        bool known = false;
        if (value["layout"].is_string())
            for (std::size_t i = 0; i < std::size(kFlagLayoutNames); ++i)
                if (kFlagLayoutNames[i] == value["layout"].get<std::string>()) {
                    flag.layout = kFlagLayouts[i];
                    known = true;
                }
        if (!known) Complain(at, "unknown layout " + Quoted(value["layout"]) + "; horizontalBands used");
    }
    // The layout must be settled by now, since it decides how many colours are allowed.
    const auto [fewest, most] = FlagColorCount(flag.layout);
    std::vector<glm::vec4> colors;
    if (!value.contains("colors") || !value["colors"].is_array()) {
        Complain(at, "colors must be an array of \"#RRGGBB\"");
    } else {
        const json& list = value["colors"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (auto color = ParseColor(list[i])) {
                colors.push_back(*color);
            } else {
                Complain(at, "colors[" + std::to_string(i) + "] must be \"#RRGGBB\"; a plain colour used");
                // A bad entry is replaced rather than left out, so the colours after it stay with
                // the parts they were written for.
                colors.push_back(FlagFallbackColor(recordColor, i));
            }
        }
    }
    // A missing or malformed array was reported above and is filled here without a second message.
    // For cantonStar with one valid colour the minimum is 3, so slot 1 becomes white and slot 2
    // the record's colour.
    if (colors.size() < fewest) {
        if (value.contains("colors") && value["colors"].is_array())
            Complain(at, std::string(FlagLayoutName(flag.layout)) + " needs at least " +
                             std::to_string(fewest) + " colors, " + std::to_string(colors.size()) +
                             " given; plain ones added");
        while (colors.size() < fewest) colors.push_back(FlagFallbackColor(recordColor, colors.size()));
    } else if (colors.size() > most) {
        Complain(at, std::string(FlagLayoutName(flag.layout)) + " takes at most " + std::to_string(most) +
                         " colors, " + std::to_string(colors.size()) + " given; the rest ignored");
        // Keeps the leading colours: a disc given 4 colours keeps the first 3.
        colors.resize(most);
    }
    flag.colors = std::move(colors);
    if (value.contains("charge")) {
        // The position in kFlagChargeNames becomes the FlagCharge value, so the two must share one
        // order. A bad name leaves the default charge.
        if (auto charge = IndexOfName(kFlagChargeNames, value["charge"])) {
            flag.charge = static_cast<FlagCharge>(*charge);
        } else {
            Complain(at, "unknown charge " + Quoted(value["charge"]) + " (none, disc or star); none used");
        }
    }
    if (value.contains("chargeColor")) {
        if (auto color = ParseColor(value["chargeColor"])) {
            flag.chargeColor = *color;
        } else {
            Complain(at, "chargeColor must be \"#RRGGBB\"; white used");
        }
    }
    return flag;
}

}  // namespace

// The span views a static table, so callers may keep it for the whole run.
std::span<const FlagLayout> FlagLayouts() {
    return kFlagLayouts;
}

// A value outside the table is given the first layout's name instead of reading past the end.
std::string_view FlagLayoutName(FlagLayout layout) {
    const auto index = static_cast<std::size_t>(layout);
    return index < std::size(kFlagLayoutNames) ? kFlagLayoutNames[index] : "horizontalBands";
}

// Gives the fewest and the most colours a layout takes, both inclusive. Layouts that break out of
// the switch, and values outside the enum, take exactly 2. ReadFlag pads or trims to these limits,
// so a new layout needs its range here.
std::pair<std::size_t, std::size_t> FlagColorCount(FlagLayout layout) {
    switch (layout) {
        case FlagLayout::HorizontalBands:
        case FlagLayout::VerticalBands:
            return {2, 5};
        case FlagLayout::NordicCross:
        case FlagLayout::Disc:
            return {2, 3};
        case FlagLayout::CantonStar:
            return {3, 4};
        case FlagLayout::HoistTriangle:
            return {2, 4};
        case FlagLayout::Diamond:
            return {3, 3};
        case FlagLayout::CentredCross:
        case FlagLayout::Saltire:
        case FlagLayout::Star:
        case FlagLayout::DiagonalSplit:
        case FlagLayout::Border:
            break;
    }
    return {2, 2};
}

// Gives the names ReadItem accepts for a kind, as a view of a static table. A value outside the
// enum is treated as a bag, as in ModelPrefix and Catalogue.
std::span<const std::string_view> ItemPatterns(UnlockableContentType type) {
    switch (type) {
        case UnlockableContentType::BOARD:
            return kBoardPatterns;
        case UnlockableContentType::CHARACTER:
            return kCharacterPatterns;
        case UnlockableContentType::FX:
            return kFxPatterns;
        case UnlockableContentType::BAG:
            break;
    }
    return kBagPatterns;
}

// SkipReason demands this prefix of an item's model id, which ties a model to the catalogue that
// lists it.
std::string_view ModelPrefix(UnlockableContentType type) {
    switch (type) {
        case UnlockableContentType::BOARD:
            return "board_";
        case UnlockableContentType::CHARACTER:
            return "character_";
        case UnlockableContentType::FX:
            return "fx_";
        case UnlockableContentType::BAG:
            break;
    }
    return "bag_";
}

// Returns the live vector, so pointers and references to its items hold only until it grows. The
// bag list also answers for a value outside the enum; AppendItem allows for that.
const std::vector<UnlockableContentScriptable>& GameAssets::Catalogue(UnlockableContentType type) const {
    switch (type) {
        case UnlockableContentType::BOARD:
            return unlockableBoardScriptableArray;
        case UnlockableContentType::CHARACTER:
            return unlockableCharacterScriptableArray;
        case UnlockableContentType::FX:
            return unlockableFxScriptableArray;
        case UnlockableContentType::BAG:
            break;
    }
    return unlockableBagScriptableArray;
}

// Returns null for a negative progression or one past the last gift. References dropped during the
// load shorten the list, so progression counts the entries that were kept, not those written in
// the file.
const UnlockableContentScriptable* GameAssets::nextVIPUnlockableContentScriptableArray(
    std::int32_t progression) const {
    if (progression < 0 ||
        static_cast<std::size_t>(progression) >= onWeeklyVIPUnlockableContentScriptableArray.size())
        return nullptr;
    return onWeeklyVIPUnlockableContentScriptableArray[static_cast<std::size_t>(progression)];
}

// Returns false only when the file cannot be read or is not a JSON object. Faults inside the
// object are logged, and the result is still true.
bool GameAssets::LoadFromFile(const std::filesystem::path& path) {
    // Ordered like kCatalogueKeys and the enum: the loops below use one index for the key, the
    // vector and the item kind.
    auto catalogues = std::array{&unlockableBagScriptableArray, &unlockableBoardScriptableArray,
                                 &unlockableCharacterScriptableArray, &unlockableFxScriptableArray};
    // Pairs each JSON key with the member it fills. A reference list added to the class needs an
    // entry here to be loaded and cleared, and one in AppendItem to stay valid when a catalogue
    // grows.
    std::array lists{
        std::pair{"onVIPBoughtUnlockableContentScriptableArray",
                  &onVIPBoughtUnlockableContentScriptableArray},
        std::pair{"onWeeklyVIPUnlockableContentScriptableArray",
                  &onWeeklyVIPUnlockableContentScriptableArray},
        std::pair{"gameWonMissionUnlockableContentArray", &gameWonMissionUnlockableContentArray},
        std::pair{"throwCountMissionUnlockableContentArray", &throwCountMissionUnlockableContentArray},
        std::pair{"cornholeCountMissionUnlockableContentArray", &cornholeCountMissionUnlockableContentArray},
        std::pair{"totalScoreMissionUnlockableContentArray", &totalScoreMissionUnlockableContentArray},
        std::pair{"tournamentDoneCountMissionUnlockableContentArray",
                  &tournamentDoneCountMissionUnlockableContentArray},
        std::pair{"contentUnlockedCountMissionUnlockableContentArray",
                  &contentUnlockedCountMissionUnlockableContentArray}};
    // Clearing comes before the file is read, so a failed load leaves everything empty rather than
    // the former content. The reference lists are emptied too, as their pointers lead to the items
    // being removed.
    for (auto* catalogue : catalogues) catalogue->clear();
    for (auto& [key, list] : lists) list->clear();
    federationInfos.clear();
    nationInfos.clear();

    std::string text;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        Complain(path.string(), "cannot read: " + read.error + "; catalogue left empty");
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Complain(path.string(), "not a JSON object; catalogue left empty");
        return false;
    }

    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const bool known =
            std::ranges::find(kCatalogueKeys, key) != kCatalogueKeys.end() ||
            std::ranges::any_of(lists, [&](const auto& entry) { return key == entry.first; }) ||
            key == "federationInfos" || key == "nationInfos";
        if (!known) engine::Log::Warning("GameAssets - unknown key \"" + key + "\" ignored");
    }

    // Catalogues first: the lists below point into them.
    for (std::size_t kind = 0; kind < catalogues.size(); ++kind) {
        const std::string key(kCatalogueKeys[kind]);
        // An absent key is no fault here and leaves the catalogue empty.
        if (!root.contains(key)) continue;
        if (!root[key].is_array()) {
            Complain(key, "must be an array of items");
            continue;
        }
        for (std::size_t i = 0; i < root[key].size(); ++i)
            catalogues[kind]->push_back(ReadItem(root[key][i], static_cast<UnlockableContentType>(kind),
                                                 key + "[" + std::to_string(i) + "]"));
    }

    // Turns a {"type", "index"} pair into a pointer to the catalogue's own item, or logs why not
    // and returns null. The pointer is good because the catalogues no longer grow during this
    // load.
    auto resolve = [&](const json& ref, const std::string& where) -> const UnlockableContentScriptable* {
        const auto kind =
            ref.is_object() && ref.contains("type") ? IndexOfName(kTypeNames, ref["type"]) : std::nullopt;
        // Whole numbers pass, negative ones included; 2.0 is a floating-point value in JSON and is
        // refused.
        const bool hasIndex = ref.is_object() && ref.contains("index") && ref["index"].is_number_integer();
        if (!kind || !hasIndex) {
            Complain(where, "a reference must be {\"type\": BAG|BOARD|CHARACTER|FX, \"index\": n}; skipped");
            return nullptr;
        }
        const auto& catalogue = *catalogues[*kind];
        const auto index = ref["index"].get<std::int64_t>();
        // The sign is tested first, since a cast of -1 to unsigned would give a huge number and
        // not a readable reason. In a catalogue of 3 items, indexes 0 to 2 pass.
        if (index < 0 || static_cast<std::uint64_t>(index) >= catalogue.size()) {
            Complain(where,
                     "no " + std::string(kTypeNames[*kind]) + " item " + std::to_string(index) + "; skipped");
            return nullptr;
        }
        const UnlockableContentScriptable& item = catalogue[static_cast<std::size_t>(index)];
        if (item.placeholder) {
            Complain(where, std::string(kTypeNames[*kind]) + " item " + std::to_string(index) +
                                " was skipped; reference skipped");
            return nullptr;
        }
        return &item;
    };

    for (auto& [key, list] : lists) {
        if (!root.contains(key)) continue;
        if (!root[key].is_array()) {
            Complain(key, "must be an array of item references");
            continue;
        }
        for (std::size_t i = 0; i < root[key].size(); ++i)
            if (auto* item = resolve(root[key][i], std::string(key) + "[" + std::to_string(i) + "]"))
                list->push_back(item);
    }

    for (auto [key, infos] :
         {std::pair{"federationInfos", &federationInfos}, std::pair{"nationInfos", &nationInfos}}) {
        if (!root.contains(key)) continue;
        if (!root[key].is_array()) {
            Complain(key, "must be an array");
            continue;
        }
        for (std::size_t i = 0; i < root[key].size(); ++i) {
            const json& object = root[key][i];
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            // The record is added before its JSON is checked, so a bad entry keeps its place with
            // default values. The reference is used within this pass only, as the next
            // emplace_back may move the vector.
            FederationInfo& info = infos->emplace_back();
            if (!object.is_object()) {
                Complain(where, "must be an object");
                continue;
            }
            ReadText(object, "name", info.name, where);
            ReadText(object, "shortName", info.shortName, where);
            ReadText(object, "sprite", info.sprite, where);
            ReadText(object, "texture", info.texture, where);
            ReadText(object, "miniFlagSprite", info.miniFlagSprite, where);
            ReadText(object, "boardSprite", info.boardSprite, where);
            ReadColor(object, info.color, where);
            info.flag = ReadFlag(object, info.color, where);
            // An explicit null counts as absent and is not reported.
            if (object.contains("unlockableContent") && !object["unlockableContent"].is_null())
                info.unlockableContent = resolve(object["unlockableContent"], where + ".unlockableContent");
        }
    }
    return true;
}

// Any value other than 0 selects the alternative levels.
const std::vector<LevelTemplate>& GameAssets::levels(const GameConfig& config) const {
    return config.game.cohortGameplayType != 0 ? alternativeLevels : classicLevels;
}

// Without a configuration set, the classic levels are the answer.
const std::vector<LevelTemplate>& GameAssets::levels() const {
    if (m_configuration) return levels(*m_configuration);
    return classicLevels;
}

// Growing a vector can move its items and leave pointers to them dangling. So all pointers are
// first noted as places, then the item is added, then the pointers are written back. A pointer to
// the third board is noted as (BOARD, 2) and afterwards leads to the third board wherever it now
// lies. The returned reference holds until the same catalogue grows again.
const UnlockableContentScriptable& GameAssets::AppendItem(UnlockableContentScriptable item) {
    // Every reference as (kind, index), so it can be pointed again once the
    // catalogue has moved.
    // (A pointer that is not into a catalogue is kept as it is.)
    struct Where {
        const UnlockableContentScriptable* unchanged = nullptr;
        UnlockableContentType type = UnlockableContentType::BAG;
        std::size_t index = 0;
        bool inCatalogue = false;
    };
    // Must run before the push, while the pointers can still be followed and compared with the
    // catalogue's storage. Null gives an empty place, which resolves to null again.
    auto locate = [&](const UnlockableContentScriptable* p) -> Where {
        if (!p) return {};
        const auto& catalogue = Catalogue(p->contentType);
        if (catalogue.empty() || p < catalogue.data() || p >= catalogue.data() + catalogue.size()) return {p};
        return {nullptr, p->contentType, static_cast<std::size_t>(p - catalogue.data()), true};
    };
    // Has to name every member list that points into the catalogues; one left out would keep
    // pointers to the old storage.
    std::array lists{&onVIPBoughtUnlockableContentScriptableArray,
                     &onWeeklyVIPUnlockableContentScriptableArray,
                     &gameWonMissionUnlockableContentArray,
                     &throwCountMissionUnlockableContentArray,
                     &cornholeCountMissionUnlockableContentArray,
                     &totalScoreMissionUnlockableContentArray,
                     &tournamentDoneCountMissionUnlockableContentArray,
                     &contentUnlockedCountMissionUnlockableContentArray};
    std::vector<std::vector<Where>> listPlaces;
    for (const ItemList* list : lists) {
        auto& places = listPlaces.emplace_back();
        for (const auto* p : *list) places.push_back(locate(p));
    }
    // One flat list, federations first and then nations. The loop that writes the pointers back
    // walks them in the same order, with `next` as the shared position.
    std::vector<Where> opponentPlaces;
    for (const auto* infos : {&federationInfos, &nationInfos})
        for (const FederationInfo& info : *infos) opponentPlaces.push_back(locate(info.unlockableContent));

    // This object's own list, so writing through it is sound.
    auto& catalogue = const_cast<std::vector<UnlockableContentScriptable>&>(Catalogue(item.contentType));
    // Catalogue sends an unknown kind to the bags, so the item's own kind is corrected to match. A
    // later AppendItem finds items by this field and would otherwise store the wrong kind with the
    // place.
    if (&catalogue == &unlockableBagScriptableArray) item.contentType = UnlockableContentType::BAG;
    catalogue.push_back(std::move(item));

    // Calls Catalogue anew for each place, so it sees the storage as it is after the push.
    auto resolve = [&](const Where& where) -> const UnlockableContentScriptable* {
        return where.inCatalogue ? &Catalogue(where.type)[where.index] : where.unchanged;
    };
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (std::size_t i = 0; i < lists[l]->size(); ++i) (*lists[l])[i] = resolve(listPlaces[l][i]);
    std::size_t next = 0;
    for (auto* infos : {&federationInfos, &nationInfos})
        for (FederationInfo& info : *infos) info.unlockableContent = resolve(opponentPlaces[next++]);
    return catalogue.back();
}

// Like LoadFromFile, returns false only for an unreadable file or one that is not a JSON object.
// In that case both level lists are empty, and the tournament level is the built-in one set here
// before reading.
bool GameAssets::LoadLevelsFromFile(const std::filesystem::path& path) {
    classicLevels.clear();
    alternativeLevels.clear();
    tournamentLevel = DefaultTournamentTemplate();

    std::string text;
    if (auto read = engine::ReadWholeFile(path, text); !read) {
        Complain(path.string(), "cannot read: " + read.error + "; no levels loaded");
        return false;
    }
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Complain(path.string(), "not a JSON object; no levels loaded");
        return false;
    }
    for (const auto& item : root.items())
        if (item.key() != "classicLevels" && item.key() != "alternativeLevels" &&
            item.key() != "tournamentLevel")
            engine::Log::Warning("GameAssets - unknown key \"" + item.key() +
                                 "\" in the levels file ignored");

    for (auto [key, list] :
         {std::pair{"classicLevels", &classicLevels}, std::pair{"alternativeLevels", &alternativeLevels}}) {
        if (!root.contains(key)) continue;
        if (!root[key].is_array()) {
            Complain(key, "must be an array of levels");
            continue;
        }
        // A level that ReadLevelTemplate does not return is left out and the later ones move up,
        // unlike catalogue items, which keep their slots.
        for (std::size_t i = 0; i < root[key].size(); ++i)
            if (auto level =
                    ReadLevelTemplate(root[key][i], std::string(key) + "[" + std::to_string(i) + "]"))
                list->push_back(std::move(*level));
    }
    if (root.contains("tournamentLevel")) {
        // When the level is not returned, the default tournament template set at the top stays in
        // place.
        if (auto level = ReadLevelTemplate(root["tournamentLevel"], "tournamentLevel")) {
            tournamentLevel = std::move(*level);
            // Whatever type the file gives, the tournament level ends up as TournamentLevel; its
            // other values are kept.
            if (tournamentLevel.m_levelType != LevelType::TournamentLevel) {
                Complain("tournamentLevel", "levelType must be TournamentLevel; set to it");
                tournamentLevel.m_levelType = LevelType::TournamentLevel;
            }
        }
    }
    return true;
}

}  // namespace Vantor
