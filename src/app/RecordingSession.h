#pragma once
// `cornhole --record FILE`: writes a recording (app/Recording.h) of one run
// while it plays, in the window or headless, with or without autoplay.
//
// Attach (before RunGame, after the folder overrides) opens the file and
// reads the player's start files; the run's hooks (app/GameRunner.h) then
// write the header before the first frame, one line per frame in which input
// reached the game (the engine's input frame observer, engine/input/Input.h,
// the one place input enters), a checkpoint every 60 frames, a line per
// finished match and the end line after the last frame. Lines are flushed at
// every checkpoint and at the end, so a cut-off run leaves a readable,
// truncated file. The wall clock is read at the start and before each frame;
// a change is recorded with the frame.
//
// MatchLog, shared with the replay, notes each finished match (classic or
// tournament: won or lost, by the score; a bonus course: "bonus") with the
// physics hash of that moment.
// Main thread only; the session lives as long as the run's hooks.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "engine/core/Event.h"

namespace Vantor::App {

struct RunOptions;

class MatchLog {
  public:
    // Listens from now on; `onMatch` (optional) hears each match as it is noted.
    void Start(std::function<std::uint64_t()> frame, std::function<void(const RecordedMatch&)> onMatch = {});
    void Stop();
    const std::vector<RecordedMatch>& matches() const { return m_matches; }

  private:
    void Note(bool bonus);

    std::function<std::uint64_t()> m_frame;
    std::function<void(const RecordedMatch&)> m_onMatch;
    std::vector<RecordedMatch> m_matches;
    engine::Subscription m_finished;
    engine::Subscription m_bonusFinished;
};

// The start files of the current data and config folders (engine::Paths), by
// their recording names; missing ones are left out.
std::map<std::string, std::string> ReadStartFiles();

class RecordingSession {
  public:
    // Hooks a recording to `path` into `run`. Null, with `error` set, when the
    // file cannot be written. `autoplayMatches` is what --autoplay asked (0: none).
    static std::shared_ptr<RecordingSession> Attach(RunOptions& run, const std::filesystem::path& path,
                                                    std::int32_t autoplayMatches, std::string& error);

    // False once a line could not be written (the cause in error()).
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    std::uint64_t frames() const { return m_frame; }

  private:
    void Started();
    double BeforeFrame(double delta);
    void ObserveInput(const engine::InputFrame& input);
    void AfterFrame();
    void Stopping();
    void Write(const std::string& line);

    std::filesystem::path m_path;
    std::ofstream m_out;
    RecordingHeader m_header;
    RecordedFrame m_pending;
    std::vector<RecordedMatch> m_newMatches;  // noted this frame, written after its frame line
    MatchLog m_matches;
    std::uint64_t m_frame = 0;
    std::int64_t m_clock = 0;
    bool m_paused = false;
    std::pair<std::int32_t, std::int32_t> m_screen{0, 0};
    std::string m_error;
};

}  // namespace Vantor::App
