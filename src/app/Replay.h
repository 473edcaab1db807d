#pragma once
// `cornhole replay FILE [--screenshot OUT --frames N] [--window] [--force]`:
// plays a recording (app/Recording.h) again and checks that it comes out the
// same.
//
// The replay starts from the recorded start files in a scratch data folder of
// its own (never the player's), removed at the end, with the recorded seed,
// wall clock, surface size, remote overrides and cheat switch; each frame
// steps the recorded delta and the game reads the recorded input in place of
// any event (engine::Input::SetFrameSource). A recording made with autoplay
// runs the autoplay driver again, its taps dropped, so its random draws fall
// where they fell. Headless by default; --window plays in the window at real
// speed; --screenshot draws offscreen and writes frame N (--frames, default
// the last) as a PNG.
//
// Before it runs, the content fingerprint and the configuration fingerprint
// (app/RecordingFingerprint.h) are compared with the current content and
// values: a difference is refused, or with --force replayed with the
// difference reported. A build other than the recording's is only noted.
//
// Prints each match's result, the final physics hash and the verdict.
// Exit codes: 0 the replay agrees with the recording (every checkpoint, every
// match and the end up to the frames played); 1 it diverged (the message
// names the first frame where the state differed); 2 the recording is
// unusable (unreadable, truncated, corrupted, of a newer format) or was
// refused, with the cause on `err`. Main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::App {

struct ReplayOptions {
    std::filesystem::path file;
    std::optional<std::filesystem::path> screenshot;
    std::uint64_t frames = 0;  // stop after this frame (0: the recording's last)
    bool window = false;
    bool force = false;
    std::optional<std::filesystem::path> contentDir;
    // Added to the recorded command-line overrides (a later one wins).
    std::vector<std::pair<std::string, std::string>> remoteOverrides;
};

int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
