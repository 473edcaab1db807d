/*
 * Turns a recorded run into text and back, one JSON object per line: a header, then frame,
 * checkpoint and match lines in frame order, then an end line. ParseRecording splits the text and
 * picks a parser by the keys a line holds; the first unusable line stops it with a message that
 * names the line. The small Parse helpers check type and range and return nullopt instead of
 * throwing. The line writers return text without a line break, which the caller has to add. Keys,
 * name tables and ranges are shared by both directions, so a change to one side needs the same
 * change on the other.
 */
#include "app/Recording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace Vantor::App {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxTouchesPerFrame = 32;
constexpr std::uint64_t kMaxFrame = std::uint64_t{1} << 52;  // exact in a JSON double
// 65536, the largest width or height that ParseScreen accepts.
constexpr std::int32_t kMaxScreenSide = 1 << 16;

// A name's position is its engine::TouchPhase value: ParseTouches casts the position to the enum
// and FrameLine indexes with the enum. The order must therefore follow the enum, and changing it
// alters what existing recordings mean.
constexpr std::array<const char*, 5> kPhaseNames = {"b", "m", "s", "e", "c"};
// Indexed by engine::Key in the same way. If kKeyCount grows without a new name here, the code
// still compiles and the last entries are null pointers, so add both together.
constexpr std::array<const char*, engine::kKeyCount> kKeyNames = {
    "Escape", "Space", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "F12"};

// An indent of -1 keeps the object on one line, which the format depends on. The replace handler
// swaps invalid UTF-8 for the replacement character, where the default would throw.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Takes exactly what HashText writes: sixteen lower-case hex digits. Upper case, a prefix or a
// shorter text is refused.
std::optional<std::uint64_t> ParseHash(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != 16) return std::nullopt;
    std::uint64_t hash = 0;
    for (char c : text) {
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        else
            return std::nullopt;
        // Each digit makes room for four more bits, so "00000000000000ff" goes from 15 to (15 <<
        // 4) | 15 = 255. Sixteen digits fill the 64 bits exactly and none is shifted out.
        hash = (hash << 4) | digit;
    }
    return hash;
}

std::optional<std::uint64_t> ParseFrame(const Json& value) {
    // The JSON library marks a whole number without a minus sign as unsigned, so this one test
    // refuses negative numbers, fractions and text.
    if (!value.is_number_unsigned()) return std::nullopt;
    const auto frame = value.get<std::uint64_t>();
    // Frames count from 1, which leaves 0 free as ParseRecording's value for no frame seen yet.
    if (frame == 0 || frame > kMaxFrame) return std::nullopt;
    return frame;
}

std::optional<std::int64_t> ParseInteger(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // The conversion below does not check its range: 9223372036854775808, one above INT64_MAX,
    // would come out as a negative number.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return value.get<std::int64_t>();
}

// Whole numbers pass too, so 1 and 1.0 read the same.
std::optional<double> ParseFinite(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// The range is tested on the 64-bit value before it is narrowed. Callers must pass bounds that fit
// in 32 bits themselves.
std::optional<std::int32_t> ParseInt32(const Json& value, std::int64_t low, std::int64_t high) {
    const auto number = ParseInteger(value);
    if (!number || *number < low || *number > high) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

// Expects [width, height], each from 1 to kMaxScreenSide. [1280, 720] passes, while [0, 720] or a
// third number does not.
std::optional<std::pair<std::int32_t, std::int32_t>> ParseScreen(const Json& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    const auto w = ParseInt32(value[0], 1, kMaxScreenSide);
    const auto h = ParseInt32(value[1], 1, kMaxScreenSide);
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// The pointer refers into `object` and is good only while that object lives. A field holding JSON
// null still gives a non-null pointer, and the type checks of the callers then turn it down.
const Json* Field(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Fills `error` and returns false.
bool Fail(std::string& error, std::size_t line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

bool ParseHeader(const Json& json, RecordingHeader& header, std::string& error) {
    const Json* version = Field(json, "cornholeRecording");
    if (!version) return Fail(error, 1, "not a cornhole recording (no \"cornholeRecording\" header)");
    const auto number = ParseInt32(*version, 1, INT32_MAX);
    if (!number) return Fail(error, 1, "the format version is not a positive whole number");
    // Tested before the other fields, so a newer recording is reported as such and not as one with
    // a missing field. Lower versions go on, but need every field below.
    if (*number > kFormatVersion)
        return Fail(error, 1,
                    "the recording's format version " + std::to_string(*number) +
                        " is newer than this build reads (" + std::to_string(kFormatVersion) + ")");
    header.version = *number;

    // Writes the error itself, so a caller that gets null just returns false. `bad` is for a field
    // that is there but has the wrong type or range.
    auto require = [&](const char* name) -> const Json* {
        const Json* field = Field(json, name);
        if (!field) Fail(error, 1, std::string("the header has no \"") + name + "\"");
        return field;
    };
    auto bad = [&](const char* name) {
        return Fail(error, 1, std::string("the header's \"") + name + "\" is unusable");
    };

    const Json* build = require("build");
    if (!build) return false;
    if (!build->is_string()) return bad("build");
    header.build = build->get<std::string>();

    const Json* seed = require("seed");
    if (!seed) return false;
    if (!seed->is_number_unsigned()) return bad("seed");
    header.seed = seed->get<std::uint64_t>();

    const Json* frameTime = require("frameTime");
    if (!frameTime) return false;
    const auto step = ParseFinite(*frameTime);
    // A step must be above 0 and at most 1 second; a zero step would leave simulated time standing
    // still.
    if (!step || *step <= 0.0 || *step > 1.0) return bad("frameTime");
    header.frameTime = *step;

    const Json* screen = require("screen");
    if (!screen) return false;
    const auto size = ParseScreen(*screen);
    if (!size) return bad("screen");
    header.screenWidth = size->first;
    header.screenHeight = size->second;

    const Json* clock = require("wallClock");
    if (!clock) return false;
    const auto seconds = ParseInteger(*clock);
    if (!seconds) return bad("wallClock");
    header.wallClock = *seconds;

    const Json* window = require("window");
    if (!window) return false;
    if (!window->is_boolean()) return bad("window");
    header.window = window->get<bool>();

    const Json* autoplay = require("autoplay");
    if (!autoplay) return false;
    const auto matches = ParseInt32(*autoplay, 0, INT32_MAX);
    if (!matches) return bad("autoplay");
    header.autoplay = *matches;

    const Json* cheats = require("cheats");
    if (!cheats) return false;
    if (!cheats->is_boolean()) return bad("cheats");
    header.cheats = cheats->get<bool>();

    const Json* content = require("content");
    if (!content) return false;
    const auto contentHash = ParseHash(*content);
    if (!contentHash) return bad("content");
    header.contentFingerprint = *contentHash;

    const Json* config = require("config");
    if (!config) return false;
    const auto configHash = ParseHash(*config);
    if (!configHash) return bad("config");
    header.configFingerprint = *configHash;

    const Json* remote = require("remote");
    if (!remote) return false;
    if (!remote->is_object()) return bad("remote");
    for (const auto& [key, value] : remote->items()) {
        const auto remoteValue = ParseFinite(value);
        if (!remoteValue) return bad("remote");
        header.remote[key] = *remoteValue;
    }

    const Json* overrides = require("overrides");
    if (!overrides) return false;
    if (!overrides->is_array()) return bad("overrides");
    // A list of pairs, not an object, so the order and any repeated key are kept. The key may not
    // be empty, but the value may.
    for (const Json& pair : *overrides) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string() ||
            pair[0].get_ref<const std::string&>().empty())
            return bad("overrides");
        header.overrides.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }

    const Json* start = require("start");
    if (!start) return false;
    if (!start->is_object()) return bad("start");
    const auto& names = StartFileNames();
    for (const auto& [name, value] : start->items()) {
        // Only names from the fixed list pass, so a recording cannot bring in a file path of its
        // own.
        if (std::find(names.begin(), names.end(), name) == names.end())
            return Fail(error, 1, "the header names an unknown start file \"" + name + "\"");
        if (!value.is_string()) return bad("start");
        auto bytes = DecodeBase64(value.get_ref<const std::string&>());
        if (!bytes) return Fail(error, 1, "the start file \"" + name + "\" is not valid base64");
        header.startFiles[name] = std::move(*bytes);
    }
    return true;
}

// An empty list is refused because FrameLine leaves the field out when there are no touches.
// Touches are added to `frame` as they pass, so a failure can leave some behind; the caller then
// drops the frame.
bool ParseTouches(const Json& list, RecordedFrame& frame, std::size_t line, std::string& error) {
    if (!list.is_array() || list.empty() || list.size() > kMaxTouchesPerFrame)
        return Fail(error, line, "the touch list is unusable");
    for (const Json& item : list) {
        if (!item.is_array() || item.size() != 4)
            return Fail(error, line, "a touch is not [finger, phase, x, y]");
        RecordedTouch touch;
        const auto finger = ParseInteger(item[0]);
        if (!finger) return Fail(error, line, "a touch's finger is not a whole number");
        touch.fingerId = *finger;
        if (!item[1].is_string()) return Fail(error, line, "a touch's phase is not text");
        const auto& phase = item[1].get_ref<const std::string&>();
        const auto found = std::find_if(kPhaseNames.begin(), kPhaseNames.end(),
                                        [&](const char* name) { return phase == name; });
        if (found == kPhaseNames.end()) return Fail(error, line, "unknown touch phase \"" + phase + "\"");
        touch.phase = static_cast<engine::TouchPhase>(found - kPhaseNames.begin());
        const auto x = ParseFinite(item[2]);
        const auto y = ParseFinite(item[3]);
        // Negative positions and ones beyond the surface are accepted, up to ten million either
        // way.
        if (!x || !y || std::abs(*x) > 1e7 || std::abs(*y) > 1e7)
            return Fail(error, line, "a touch's position is unusable");
        touch.x = *x;
        touch.y = *y;
        // One entry per finger and frame. The scan over earlier touches stays short, as the list
        // holds at most kMaxTouchesPerFrame.
        for (const RecordedTouch& other : frame.touches)
            if (other.fingerId == touch.fingerId)
                return Fail(error, line, "a finger appears twice in one frame");
        frame.touches.push_back(touch);
    }
    return true;
}

// The limit leaves room for a press and a release of each known key in one frame. Unlike a finger,
// a key may appear more than once, and the changes keep their order.
bool ParseKeys(const Json& list, RecordedFrame& frame, std::size_t line, std::string& error) {
    if (!list.is_array() || list.empty() || list.size() > 2 * kKeyNames.size())
        return Fail(error, line, "the key list is unusable");
    for (const Json& item : list) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_number_unsigned())
            return Fail(error, line, "a key is not [name, 1 or 0]");
        const auto& name = item[0].get_ref<const std::string&>();
        const auto found = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                        [&](const char* known) { return name == known; });
        if (found == kKeyNames.end()) return Fail(error, line, "unknown key \"" + name + "\"");
        const auto down = item[1].get<std::uint64_t>();
        if (down > 1) return Fail(error, line, "a key's state is not 1 or 0");
        frame.keys.push_back({static_cast<engine::Key>(found - kKeyNames.begin()), down == 1});
    }
    return true;
}

// Unknown fields are an error and not skipped: input this parser does not understand would
// otherwise vanish without notice. A new field has to be added to this list as well as read below.
bool ParseFrameLine(const Json& json, RecordedFrame& frame, std::size_t line, std::string& error) {
    for (const auto& [name, value] : json.items()) {
        (void)value;
        if (name != "f" && name != "t" && name != "k" && name != "dt" && name != "p" && name != "s" &&
            name != "c")
            return Fail(error, line, "unknown frame field \"" + name + "\"");
    }
    // Indexing a const object needs the key to be there, so callers must have checked for "f"
    // first, as ParseRecording does.
    const auto number = ParseFrame(json["f"]);
    if (!number) return Fail(error, line, "the frame number is unusable");
    frame.frame = *number;
    if (const Json* touches = Field(json, "t"); touches && !ParseTouches(*touches, frame, line, error))
        return false;
    if (const Json* keys = Field(json, "k"); keys && !ParseKeys(*keys, frame, line, error)) return false;
    if (const Json* delta = Field(json, "dt")) {
        const auto seconds = ParseFinite(*delta);
        // Zero is allowed here, unlike the header's frame time, and the upper limit is 10 seconds.
        if (!seconds || *seconds < 0.0 || *seconds > 10.0)
            return Fail(error, line, "the frame's delta is unusable");
        frame.delta = *seconds;
    }
    if (const Json* paused = Field(json, "p")) {
        if (!paused->is_number_unsigned() || paused->get<std::uint64_t>() > 1)
            return Fail(error, line, "the pause state is not 1 or 0");
        // The field is optional: 0 stores false, while a line without it leaves `paused` unset.
        frame.paused = paused->get<std::uint64_t>() == 1;
    }
    if (const Json* screen = Field(json, "s")) {
        frame.screen = ParseScreen(*screen);
        if (!frame.screen) return Fail(error, line, "the surface size is unusable");
    }
    if (const Json* clock = Field(json, "c")) {
        frame.wallClock = ParseInteger(*clock);
        if (!frame.wallClock) return Fail(error, line, "the wall clock is unusable");
    }
    if (frame.empty()) return Fail(error, line, "a frame line with nothing in it");
    return true;
}

// The caller must have found "match" in the line already. Scores may be negative, and the number
// fields are copied into `match` only once all of them and the result have passed.
bool ParseMatchLine(const Json& json, RecordedMatch& match, std::size_t line, std::string& error) {
    const auto index = ParseInt32(json["match"], 1, INT32_MAX);
    const Json* frame = Field(json, "f");
    const Json* result = Field(json, "result");
    const Json* player = Field(json, "player");
    const Json* opponent = Field(json, "opponent");
    const Json* physics = Field(json, "physics");
    if (!index || !frame || !result || !player || !opponent || !physics)
        return Fail(error, line, "a match line needs match, f, result, player, opponent and physics");
    const auto number = ParseFrame(*frame);
    const auto playerPoints = ParseInt32(*player, INT32_MIN, INT32_MAX);
    const auto opponentPoints = ParseInt32(*opponent, INT32_MIN, INT32_MAX);
    const auto hash = ParseHash(*physics);
    if (!number || !playerPoints || !opponentPoints || !hash || !result->is_string())
        return Fail(error, line, "a match line has an unusable field");
    match.result = result->get<std::string>();
    if (match.result != "won" && match.result != "lost" && match.result != "bonus")
        return Fail(error, line, "unknown match result \"" + match.result + "\"");
    match.index = *index;
    match.frame = *number;
    match.player = *playerPoints;
    match.opponent = *opponentPoints;
    match.physicsHash = *hash;
    return true;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays good.
// ParseHeader accepts start files by this list.
const std::vector<std::string>& StartFileNames() {
    static const std::vector<std::string> names = {"data/product.sav", "data/remote_config.json",
                                                   "data/services.json", "config/prefs.json"};
    return names;
}

// Works on a local recording and moves it into the result only after the end line has been
// accepted, so a failed parse hands back the error without a half-read recording. `error` refers
// into `parsed`, which is why returning `parsed` carries the message.
ParsedRecording ParseRecording(std::string_view text) {
    ParsedRecording parsed;
    Recording recording;
    std::string& error = parsed.error;
    std::size_t lineNumber = 0;
    bool ended = false;
    std::uint64_t lastFrame = 0;  // the latest frame any line spoke of
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t next = text.find('\n', position);
        if (next == std::string_view::npos) next = text.size();
        // True with or without a final line break: "{}" ends at 2 and "{}\n" has its break at 2,
        // and 2 + 1 reaches the size of both.
        const bool lastLine = next + 1 >= text.size();
        const std::string_view line = text.substr(position, next - position);
        position = next + 1;
        ++lineNumber;
        // A single blank line at the very end is let through. One anywhere else goes on and is
        // refused.
        if (line.empty() && lastLine) break;
        if (ended) {
            Fail(error, lineNumber, "a line after the end line");
            return parsed;
        }
        // The last argument turns exceptions off, so bad JSON comes back as a discarded value and
        // is reported with its line number.
        const Json json = Json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            Fail(error, lineNumber,
                 lastLine ? "the last line is cut short or not a JSON object" : "not a JSON object");
            return parsed;
        }
        if (lineNumber == 1) {
            if (!ParseHeader(json, recording.header, error)) return parsed;
            continue;
        }
        // The order of these tests matters. Match and checkpoint lines also carry "f", so they
        // have to be picked out before the frame case, which would refuse their other fields as
        // unknown.
        if (json.contains("end")) {
            const auto frames = json["end"].is_number_unsigned()
                                    ? std::optional(json["end"].get<std::uint64_t>())
                                    : std::nullopt;
            const Json* physics = Field(json, "physics");
            const Json* state = Field(json, "state");
            const auto physicsHash = physics ? ParseHash(*physics) : std::nullopt;
            const auto stateHash = state ? ParseHash(*state) : std::nullopt;
            if (!frames || *frames > kMaxFrame || !physicsHash || !stateHash) {
                Fail(error, lineNumber, "the end line needs end, physics and state");
                return parsed;
            }
            // The count may lie beyond the last line's frame, since frames without a line of their
            // own can follow: after a line for frame 900 an end of 960 passes and 899 does not.
            if (*frames < lastFrame) {
                Fail(error, lineNumber, "the end line's frame count is before earlier lines");
                return parsed;
            }
            recording.end = {*frames, *physicsHash, *stateHash};
            ended = true;
            continue;
        }
        if (json.contains("match")) {
            RecordedMatch match;
            if (!ParseMatchLine(json, match, lineNumber, error)) return parsed;
            // Matches are numbered from 1 without gaps, so after two matches the next must be 3. A
            // match may share its frame with the line before it.
            if (match.index != static_cast<std::int32_t>(recording.matches.size()) + 1 ||
                match.frame < lastFrame) {
                Fail(error, lineNumber, "a match line out of order");
                return parsed;
            }
            lastFrame = match.frame;
            recording.matches.push_back(match);
            continue;
        }
        if (json.contains("h")) {
            const Json* frameField = Field(json, "f");
            const auto frame = frameField ? ParseFrame(*frameField) : std::nullopt;
            const auto hash = ParseHash(json["h"]);
            // Exactly two fields, so a checkpoint line cannot carry input that would be dropped
            // here.
            if (!frame || !hash || json.size() != 2) {
                Fail(error, lineNumber, "a checkpoint line needs f and h");
                return parsed;
            }
            // A checkpoint may share its frame with an earlier frame or match line, but two
            // checkpoints for the same frame are refused.
            if (*frame % kCheckpointInterval != 0 || *frame < lastFrame ||
                (!recording.checkpoints.empty() && recording.checkpoints.back().first >= *frame)) {
                Fail(error, lineNumber, "a checkpoint out of order");
                return parsed;
            }
            lastFrame = *frame;
            recording.checkpoints.emplace_back(*frame, *hash);
            continue;
        }
        if (!json.contains("f")) {
            Fail(error, lineNumber, "a line that is no frame, checkpoint, match or end");
            return parsed;
        }
        RecordedFrame frame;
        if (!ParseFrameLine(json, frame, lineNumber, error)) return parsed;
        // Stricter than the other kinds: a frame line must come before any match or checkpoint
        // line of the same frame. After a match line for frame 600, the next frame line has to be
        // 601 or later.
        if (frame.frame <= lastFrame) {
            Fail(error, lineNumber, "a frame line out of order");
            return parsed;
        }
        lastFrame = frame.frame;
        recording.frames.push_back(std::move(frame));
    }
    if (lineNumber == 0) {
        error = "the file is empty";
        return parsed;
    }
    // The end line is the one sign that the recording was finished. Text cut off exactly between
    // two lines would otherwise look complete.
    if (!ended) {
        error = "the recording stops after line " + std::to_string(lineNumber) +
                " without its end line (truncated)";
        return parsed;
    }
    parsed.recording = std::move(recording);
    return parsed;
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the terminator. The zero padding keeps the fixed length ParseHash insists
    // on: 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string HeaderLine(const RecordingHeader& header) {
    Json json = Json::object();
    json["cornholeRecording"] = header.version;
    json["build"] = header.build;
    json["seed"] = header.seed;
    json["frameTime"] = header.frameTime;
    json["screen"] = {header.screenWidth, header.screenHeight};
    json["wallClock"] = header.wallClock;
    json["window"] = header.window;
    json["autoplay"] = header.autoplay;
    json["cheats"] = header.cheats;
    json["content"] = HashText(header.contentFingerprint);
    json["config"] = HashText(header.configFingerprint);
    // Set to an empty object before the loop, so the field is written even with no values.
    // ParseHeader requires it, and "overrides" and "start" below are handled alike for the same
    // reason.
    json["remote"] = Json::object();
    for (const auto& [key, value] : header.remote) json["remote"][key] = value;
    json["overrides"] = Json::array();
    for (const auto& [key, value] : header.overrides) json["overrides"].push_back({key, value});
    json["start"] = Json::object();
    // File bytes need not be valid UTF-8, and Dump would replace those that are not. Base64 brings
    // them through unchanged.
    for (const auto& [name, bytes] : header.startFiles) json["start"][name] = EncodeBase64(bytes);
    return Dump(json);
}

// Writes just the parts that are set, as ParseFrameLine takes a missing field to mean unset and
// refuses empty lists.
std::string FrameLine(const RecordedFrame& frame) {
    Json json = Json::object();
    json["f"] = frame.frame;
    if (!frame.touches.empty()) {
        Json list = Json::array();
        // The order finger, phase, x, y is the one ParseTouches reads. The phase indexes the name
        // table without a check, so it must be one of the phases named there.
        for (const RecordedTouch& touch : frame.touches)
            list.push_back(
                {touch.fingerId, kPhaseNames[static_cast<std::size_t>(touch.phase)], touch.x, touch.y});
        json["t"] = std::move(list);
    }
    if (!frame.keys.empty()) {
        Json list = Json::array();
        for (const engine::KeyChange& change : frame.keys)
            list.push_back({kKeyNames[static_cast<std::size_t>(change.key)], change.down ? 1 : 0});
        json["k"] = std::move(list);
    }
    if (frame.delta) json["dt"] = *frame.delta;
    // The first test asks whether there is a pause state at all, the second what it is, so false
    // is written as 0 and not left out.
    if (frame.paused) json["p"] = *frame.paused ? 1 : 0;
    if (frame.screen) json["s"] = {frame.screen->first, frame.screen->second};
    if (frame.wallClock) json["c"] = *frame.wallClock;
    return Dump(json);
}

std::string CheckpointLine(std::uint64_t frame, std::uint64_t stateHash) {
    // A braced list whose items are all pairs starting with text becomes a JSON object, here with
    // the two fields ParseRecording expects and no more.
    return Dump(Json{{"f", frame}, {"h", HashText(stateHash)}});
}

// The values are written as given. To be read back, the index must follow on from the match
// before, the frame must be at least 1 and the result must be a word ParseMatchLine knows.
std::string MatchLine(const RecordedMatch& match) {
    Json json = Json::object();
    json["match"] = match.index;
    json["f"] = match.frame;
    json["result"] = match.result;
    json["player"] = match.player;
    json["opponent"] = match.opponent;
    json["physics"] = HashText(match.physicsHash);
    return Dump(json);
}

// Has to be the last line written, since ParseRecording refuses anything but one blank line after
// it.
std::string EndLine(const RecordingEnd& end) {
    Json json = Json::object();
    json["end"] = end.frames;
    json["physics"] = HashText(end.physicsHash);
    json["state"] = HashText(end.stateHash);
    return Dump(json);
}

namespace {
// A character's position is the six-bit value it stands for; Base64Value is the way back.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for any other character, '=' included, so padding in the wrong place fails in
// DecodeBase64.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

// Packs three bytes into 24 bits and cuts them into four characters. Missing bytes at the end
// count as zero and their characters become '=': "Ma" gives the values 19, 22 and 4, so the text
// is "TWE=".
std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The step through unsigned char matters where char is signed: a byte of 0x80 or more
        // would turn negative and set bits that belong to its neighbours.
        std::uint32_t chunk = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            chunk |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<unsigned char>(bytes[i + 2]);
        text += kBase64[(chunk >> 18) & 63];
        text += kBase64[(chunk >> 12) & 63];
        text += i + 1 < bytes.size() ? kBase64[(chunk >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kBase64[chunk & 63] : '=';
    }
    return text;
}

// Reverses EncodeBase64 and takes no line breaks or spaces. Empty text gives an empty string, not
// a failure. "TWE=" has one padding character, so two bytes come out: "Ma".
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int a = Base64Value(text[i]);
        const int b = Base64Value(text[i + 1]);
        // Padding is recognised in the last group only. An '=' in an earlier group goes through
        // Base64Value and fails the test below.
        const bool pad3 = last && text[i + 2] == '=';
        const bool pad4 = last && text[i + 3] == '=';
        // A lone '=' in third place, as in "TQ=A", is not valid padding.
        if (pad3 && !pad4) return std::nullopt;
        const int c = pad3 ? 0 : Base64Value(text[i + 2]);
        const int d = pad4 ? 0 : Base64Value(text[i + 3]);
        // Comes before the values are combined, since a -1 would set every upper bit of the chunk.
        if (a < 0 || b < 0 || c < 0 || d < 0) return std::nullopt;
        const auto chunk = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
        bytes += static_cast<char>((chunk >> 16) & 0xff);
        if (!pad3) bytes += static_cast<char>((chunk >> 8) & 0xff);
        if (!pad4) bytes += static_cast<char>(chunk & 0xff);
    }
    return bytes;
}

}  // namespace Vantor::App
