#pragma once
// A recorded run of the game, and its file format: what `cornhole --record
// FILE` writes (app/RecordingSession.h) and `cornhole replay FILE` reads
// (app/Replay.h).
//
// The file is JSON lines, UTF-8, one object per line, in this order:
//   1. the header (first line):
//      {"cornholeRecording": 1, "build": "...", "seed": S, "frameTime": T,
//       "screen": [W, H], "wallClock": C, "window": false, "autoplay": N,
//       "cheats": false, "content": "<16 hex>", "config": "<16 hex>",
//       "remote": {"KEY": value, ...}, "overrides": [["KEY", "VALUE"], ...],
//       "start": {"data/product.sav": "<base64>", "config/prefs.json": "<base64>", ...}}
//      `cornholeRecording` is the format version (kFormatVersion); `frameTime`
//      the delta of a frame that records none; `screen` the drawing surface in
//      pixels at the start; `wallClock` the UTC seconds at the start; `remote`
//      the remote values in force; `start` the player's files as the run found
//      them (saved record, preferences, remote and services overrides).
//   2. frame lines, only for frames where something reached the game:
//      {"f": F, "t": [[finger, "b"|"m"|"s"|"e"|"c", x, y], ...], "k": [["Escape", 1], ...],
//       "dt": D, "p": 1, "s": [W, H], "c": C}
//      F counts frames from 1. `t` is the frame's touch list (phase Began,
//      Moved, Stationary, Ended, Canceled; x, y in reference-screen pixels,
//      origin bottom-left); `k` the keys pressed (1) or released (0); `dt` the
//      frame's delta when it is not frameTime; `p` the application pause when
//      it changed; `s` the surface size when it changed; `c` the wall clock
//      when it changed.
//   3. checkpoint lines after every 60th frame: {"f": F, "h": "<16 hex>"}, the
//      state hash at the end of frame F (app/RecordingFingerprint.h).
//   4. one match line per finished match:
//      {"match": I, "f": F, "result": "won"|"lost"|"bonus", "player": P,
//       "opponent": O, "physics": "<16 hex>"}
//   5. the end line (last): {"end": F, "physics": "<16 hex>", "state": "<16 hex>"},
//      the frame count and the hashes after the last frame.
// Lines come in frame order: a frame's line, then its match lines, then its
// checkpoint; so a frame line's number is above every earlier line's, and
// the others never go below. A file without its end line is truncated. Hashes are 64-bit, written as 16
// lower-case hex digits.
//
// ParseRecording checks every line and field and answers a clear error for a
// truncated, corrupted or newer-version file; it never throws. Main thread
// only (no shared state).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace Vantor::App {

inline constexpr std::int32_t kFormatVersion = 1;
inline constexpr std::uint64_t kCheckpointInterval = 60;

struct RecordedTouch {
    std::int64_t fingerId = 0;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    double x = 0.0;  // reference-screen pixels, origin bottom-left
    double y = 0.0;
};

struct RecordedFrame {
    std::uint64_t frame = 0;  // from 1
    std::vector<RecordedTouch> touches;
    std::vector<engine::KeyChange> keys;
    std::optional<double> delta;
    std::optional<bool> paused;
    std::optional<std::pair<std::int32_t, std::int32_t>> screen;
    std::optional<std::int64_t> wallClock;

    bool empty() const {
        return touches.empty() && keys.empty() && !delta && !paused && !screen && !wallClock;
    }
};

struct RecordedMatch {
    std::int32_t index = 0;  // from 1
    std::uint64_t frame = 0;
    std::string result;  // "won", "lost" or "bonus"
    std::int32_t player = 0;
    std::int32_t opponent = 0;
    std::uint64_t physicsHash = 0;

    friend bool operator==(const RecordedMatch&, const RecordedMatch&) = default;
};

struct RecordingHeader {
    std::int32_t version = kFormatVersion;
    std::string build;
    std::uint64_t seed = 0;
    double frameTime = 1.0 / 60.0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int64_t wallClock = 0;
    bool window = false;
    std::int32_t autoplay = 0;  // autoplay matches asked for; 0 without autoplay
    bool cheats = false;
    std::uint64_t contentFingerprint = 0;
    std::uint64_t configFingerprint = 0;
    std::map<std::string, double> remote;                        // values in force
    std::vector<std::pair<std::string, std::string>> overrides;  // command line KEY, VALUE
    std::map<std::string, std::string> startFiles;               // "data/NAME" or "config/NAME" → bytes
};

struct RecordingEnd {
    std::uint64_t frames = 0;
    std::uint64_t physicsHash = 0;
    std::uint64_t stateHash = 0;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;                                 // frame order
    std::vector<std::pair<std::uint64_t, std::uint64_t>> checkpoints;  // frame, state hash
    std::vector<RecordedMatch> matches;
    RecordingEnd end;
};

struct ParsedRecording {
    std::optional<Recording> recording;
    std::string error;  // what is wrong and on which line, when there is no recording
};

ParsedRecording ParseRecording(std::string_view text);

// One line each (no line end), as described above.
std::string HeaderLine(const RecordingHeader& header);
std::string FrameLine(const RecordedFrame& frame);
std::string CheckpointLine(std::uint64_t frame, std::uint64_t stateHash);
std::string MatchLine(const RecordedMatch& match);
std::string EndLine(const RecordingEnd& end);

// 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

// Standard base64 with padding; Decode answers nullopt for anything else.
std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

// The start file names a recording may carry, and where each lives:
// "data/..." in the data folder, "config/..." in the config folder.
const std::vector<std::string>& StartFileNames();

}  // namespace Vantor::App
