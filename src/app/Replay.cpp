/*
 * Plays a recorded run again from a temporary folder and decides whether it came out the same.
 * RunReplay parses the recording, writes its start files, compares fingerprints and then lends the
 * game loop a Player, whose hooks replace live input, frame times and the clock. Before each frame
 * Player picks the recorded entry, if there is one; Feed turns it into input and AfterFrame
 * compares the state hash at checkpoints. After RunGame returns, RunReplay joins checkpoints,
 * matches, frame count and final hashes into one verdict. Player and scratch folder must outlive
 * the run.
 */
#include "app/Replay.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include <glm/vec2.hpp>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/Recording.h"
#include "app/RecordingFingerprint.h"
#include "app/RecordingSession.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/WallClock.h"
#include "engine/window/Screen.h"
#include "match/PlayerCornbagScript.h"

namespace Vantor::App {
namespace {

// The size limit handed to ReadWholeFile: 512 * 2^20 = 536,870,912 bytes, which still fits the
// 32-bit unsigned arithmetic used here.
constexpr std::size_t kMaxRecordingBytes = 512u << 20;

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "cornhole_replay_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer. When it fails, m_path stays empty, and that is the sign RunReplay tests.
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    // The error code overload keeps a failed removal from throwing out of a destructor, which
    // would end the program. An empty path means no folder was made.
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the same folder a second time, and the first one destroyed would take it
    // away from the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Feeds the recording to a run and checks it frame by frame.
class Player {
  public:
    // Keeps a reference to the recording, so the recording must outlive the player. The
    // checkpoints go into a map because AfterFrame looks them up by frame number.
    Player(const Recording& recording, std::uint64_t lastFrame)
        : m_recording(recording), m_lastFrame(lastFrame) {
        for (const auto& [frame, hash] : recording.checkpoints) m_checkpoints[frame] = hash;
    }

    // The hooks capture this: the player must stay at its address until the run is over. The delta
    // the run offers is ignored, since BeforeFrame supplies the recorded one.
    void Hook(RunOptions& run) {
        run.hooks.started = [this](engine::Runtime&) { Started(); };
        run.hooks.frameDelta = [this](double) { return BeforeFrame(); };
        run.hooks.frameEnded = [this] { AfterFrame(); };
        run.hooks.stopping = [this] { Stopping(); };
    }

    std::uint64_t frames() const { return m_frame; }
    const std::vector<RecordedMatch>& matches() const { return m_matchLog.matches(); }
    std::uint64_t physicsHash() const { return m_physicsHash; }
    std::uint64_t stateHash() const { return m_stateHash; }
    // The first checkpoint that differed: frame, replayed hash, recorded hash.
    const std::optional<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>>& divergence() const {
        return m_divergence;
    }

  private:
    void Started() {
        const RecordingHeader& header = m_recording.header;
        engine::Screen::SetSize(header.screenWidth, header.screenHeight);
        m_clock = header.wallClock;
        // The clock and match log callbacks read the members at each call, so a change made in
        // BeforeFrame shows at once without installing them again.
        engine::WallClock::SetOverride([this] { return m_clock; });
        m_matchLog.Start([this] { return m_frame; });
        engine::Input::SetFrameSource([this](engine::InputFrame& input) { Feed(input); });
    }

    // Frames count from 1, as the counter rises first. Entries are sparse: with entries for frames
    // 3 and 7, frames 1 and 2 run on the header's frame time with no input, frame 3 takes entry 0
    // and moves the cursor to 1, and frames 4 to 6 find nothing. The cursor moves only on an exact
    // match, so entries must be in rising order with one per frame.
    double BeforeFrame() {
        ++m_frame;
        m_current = nullptr;
        if (m_cursor < m_recording.frames.size() && m_recording.frames[m_cursor].frame == m_frame)
            m_current = &m_recording.frames[m_cursor++];
        if (!m_current) return m_recording.header.frameTime;
        // The new size has to be in place before Feed runs, because Feed derives its scale from
        // the current screen size.
        if (m_current->screen) engine::Screen::SetSize(m_current->screen->first, m_current->screen->second);
        if (m_current->paused && engine::Runtime::HasCurrent())
            engine::Runtime::Current().SetApplicationPaused(*m_current->paused);
        if (m_current->wallClock) m_clock = *m_current->wallClock;
        // An entry may carry only input or a clock change; without a delta of its own the frame
        // gets the header's.
        return m_current->delta.value_or(m_recording.header.frameTime);
    }

    // Rebuilds the frame's touches and keys from the entry chosen by BeforeFrame. Without an entry
    // the input is left as it came, and the remembered finger positions are emptied.
    void Feed(engine::InputFrame& input) {
        std::map<std::int64_t, glm::vec2> positions;
        if (m_current) {
            const float scale = PlayerCornbagScript::ReferencePixelsPerWindowPixel(glm::vec2(
                static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
            for (const RecordedTouch& recorded : m_current->touches) {
                engine::Touch touch;
                touch.fingerId = recorded.fingerId;
                touch.phase = recorded.phase;
                // Recorded positions are in reference pixels, the engine's in window pixels. With
                // a scale of 2, a recorded x of 300 becomes 150. The division is done in double
                // and narrowed once at the end.
                touch.position = {static_cast<float>(recorded.x / static_cast<double>(scale)),
                                  static_cast<float>(recorded.y / static_cast<double>(scale))};
                const auto previous = m_positions.find(touch.fingerId);
                // The movement is not recorded but worked out from the finger's position in the
                // frame before. A touch that begins, or whose finger was absent from that frame,
                // keeps the default delta.
                if (touch.phase != engine::TouchPhase::Began && previous != m_positions.end())
                    touch.deltaPosition = touch.position - previous->second;
                // A lifted or cancelled finger is not remembered, so a later touch that reuses its
                // id does not measure its movement from the old place.
                if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled)
                    positions[touch.fingerId] = touch.position;
                input.touches.push_back(touch);
            }
            input.keys = m_current->keys;
        }
        // Replaces the whole map, even on a frame without an entry, so it holds just the fingers
        // that were down in the latest frame.
        m_positions = std::move(positions);
    }

    void AfterFrame() {
        // The hash is computed only on frames that are a multiple of the interval and have a
        // recorded checkpoint; the others cost nothing more than this test and the lookup.
        if (m_frame % kCheckpointInterval != 0) return;
        const auto recorded = m_checkpoints.find(m_frame);
        if (recorded == m_checkpoints.end()) return;
        const std::uint64_t hash = StateHash();
        // Only the first mismatch is kept, since later states follow from a state that already
        // differs.
        if (!m_divergence && hash != recorded->second)
            m_divergence = std::tuple{m_frame, hash, recorded->second};
    }

    // The hashes are stored here because RunReplay asks for them after RunGame has returned. The
    // input source and the clock override both capture this, so they are taken down before the
    // player goes away.
    void Stopping() {
        m_physicsHash = PhysicsStateHash();
        m_stateHash = StateHash();
        m_matchLog.Stop();
        engine::Input::SetFrameSource({});
        engine::WallClock::ClearOverride();
    }

    const Recording& m_recording;
    std::uint64_t m_lastFrame = 0;
    std::map<std::uint64_t, std::uint64_t> m_checkpoints;
    // Index of the next entry in the recording's frames that has not been used.
    std::size_t m_cursor = 0;
    // Points into the recording's own list, or is null when the current frame has no entry.
    const RecordedFrame* m_current = nullptr;
    std::map<std::int64_t, glm::vec2> m_positions;  // window positions of the fingers down last frame
    std::uint64_t m_frame = 0;
    std::int64_t m_clock = 0;
    MatchLog m_matchLog;
    std::uint64_t m_physicsHash = 0;
    std::uint64_t m_stateHash = 0;
    std::optional<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> m_divergence;
};

std::string MatchText(const RecordedMatch& match) {
    std::ostringstream text;
    text << match.result << ", player " << match.player << ", opponent " << match.opponent << ", physics "
         << HashText(match.physicsHash);
    return text.str();
}

// The remote values whose recorded and current values differ, as "KEY recorded → now".
std::string RemoteDifference(const std::map<std::string, double>& recorded,
                             const std::map<std::string, double>& now) {
    std::ostringstream text;
    // Works on text so that a missing value can be compared too: "unset" differs from any number.
    // Seventeen significant digits tell any two different finite doubles apart; 0.1 is shown as
    // 0.10000000000000001.
    auto value = [](const std::map<std::string, double>& values, const std::string& key) {
        const auto it = values.find(key);
        if (it == values.end()) return std::string("unset");
        std::ostringstream number;
        number.precision(17);
        number << it->second;
        return number.str();
    };
    // Collects the keys of both sides, so a value present on only one side is reported. Recorded
    // A=1 against A=1, B=2 gives " B unset -> 2;".
    std::map<std::string, bool> keys;
    for (const auto& [key, v] : recorded) keys[key] = true;
    for (const auto& [key, v] : now) keys[key] = true;
    for (const auto& [key, unused] : keys) {
        const std::string before = value(recorded, key);
        const std::string after = value(now, key);
        if (before != after) text << " " << key << " " << before << " -> " << after << ";";
    }
    return text.str();
}

}  // namespace

// Returns 2 for each failure before the run starts. Once RunGame has been called the result is 0
// or 1, and a nonzero run code gives 1 even when all states agree.
int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    if (auto read = engine::ReadWholeFile(options.file, text, kMaxRecordingBytes); !read) {
        err << "replay: cannot read " << options.file.string() << ": " << read.error << "\n";
        return 2;
    }
    ParsedRecording parsed = ParseRecording(text);
    if (!parsed.recording) {
        err << "replay: " << options.file.string() << " is not a usable recording: " << parsed.error << "\n";
        return 2;
    }
    const Recording& recording = *parsed.recording;
    const RecordingHeader& header = recording.header;
    // Without a frame there would be no state to compare, and lastFrame below would be 0.
    if (recording.end.frames == 0) {
        err << "replay: the recording holds no frame\n";
        return 2;
    }

    // Declared ahead of the run so that it is destroyed on every return path, and not before
    // RunGame is done with the files.
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        err << "replay: no scratch folder could be made\n";
        return 2;
    }
    const std::filesystem::path dataDir = scratch.path() / "data";
    const std::filesystem::path configDir = scratch.path() / "config";
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::filesystem::create_directories(configDir, ec);
    for (const auto& [name, bytes] : header.startFiles) {
        // The part before the first slash chooses the folder: "data/x" becomes x in the data
        // folder, and other prefixes go to the config folder. For a name without a slash, npos + 1
        // wraps to 0 and the whole name is kept.
        const bool data = name.rfind("data/", 0) == 0;
        const std::filesystem::path target = (data ? dataDir : configDir) / name.substr(name.find('/') + 1);
        if (auto written = engine::WriteFileAtomically(target, bytes); !written) {
            err << "replay: cannot write " << target.string() << ": " << written.error << "\n";
            return 2;
        }
    }

    RunOptions run;
    run.headless = !options.window && !options.screenshot;
    run.screenshot = options.screenshot;
    run.seed = header.seed;
    run.dataDir = dataDir;
    run.configDir = configDir;
    run.contentDir = options.contentDir;
    run.remoteOverrides = header.overrides;
    for (const auto& pair : options.remoteOverrides) run.remoteOverrides.push_back(pair);
    run.cheats = header.cheats;
    // With 600 recorded frames, a request for 120 gives 120, while 0 or 900 gives 600.
    const std::uint64_t lastFrame =
        options.frames > 0 && options.frames < recording.end.frames ? options.frames : recording.end.frames;
    run.frames = lastFrame;

    // Fingerprints: the content here and the values the replay will have in force.
    ApplyFolderOverrides(run);
    const std::filesystem::path content = ContentFolder(run);
    const std::uint64_t contentNow = ContentFingerprint(content);
    // Gets the scratch data folder, so the start files must have been written by now, and the
    // joined override list, so overrides given for this replay count as a difference as well.
    const std::map<std::string, double> remoteNow =
        RemoteValuesInForce(content, dataDir, run.remoteOverrides);
    const std::uint64_t configNow = ConfigFingerprint(remoteNow);
    const bool contentDiffers = contentNow != header.contentFingerprint;
    const bool configDiffers = configNow != header.configFingerprint;
    // Both differences go into one message, so a refusal names everything that --force would have
    // to accept.
    if (contentDiffers || configDiffers) {
        std::ostringstream what;
        if (contentDiffers)
            what << "the content differs (recorded " << HashText(header.contentFingerprint) << ", here "
                 << HashText(contentNow) << " in " << content.string() << ")";
        if (configDiffers)
            what << (contentDiffers ? "; " : "") << "the remote values differ (recorded "
                 << HashText(header.configFingerprint) << ", here " << HashText(configNow)
                 << "):" << RemoteDifference(header.remote, remoteNow);
        if (!options.force) {
            err << "replay: refused: " << what.str() << ". Replay with --force to play it anyway.\n";
            return 2;
        }
        out << "replay: forced: " << what.str() << "\n";
    }
    if (header.build != BuildDescription())
        out << "replay: recorded by " << header.build << ", replayed by " << BuildDescription() << "\n";

    Player player(recording, lastFrame);
    // Sets the player's hooks before AttachAutoplay receives the run, so the driver is attached to
    // a run that already has them.
    player.Hook(run);
    std::ostringstream autoplayOutput;  // the driver's own lines are not the replay's
    std::shared_ptr<AutoplayHandle> autoplay;
    if (header.autoplay > 0) {
        AutoplayOptions autoplayOptions;
        autoplayOptions.matches = header.autoplay;
        autoplay = AttachAutoplay(run, autoplayOptions, autoplayOutput, autoplayOutput);
    }
    // A nonzero code does not skip the verdict: the frames that did run are still compared.
    const int runCode = RunGame(run);
    if (runCode != 0) err << "replay: the run ended with code " << runCode << "\n";

    // The verdict.
    const bool complete = lastFrame == recording.end.frames;
    // The frame reported as the point of divergence. Each later test replaces it only with a lower
    // frame, and why is always set along with it.
    std::optional<std::uint64_t> diverged;
    std::string why;
    if (const auto& d = player.divergence()) {
        diverged = std::get<0>(*d);
        why = "state hash " + HashText(std::get<1>(*d)) + ", recorded " + HashText(std::get<2>(*d));
    }
    const auto& replayed = player.matches();
    std::size_t shownMatches = 0;
    for (const RecordedMatch& match : recording.matches) {
        // Relies on the recorded matches being in frame order: the first one past the last played
        // frame ends the list.
        if (match.frame > lastFrame) break;
        ++shownMatches;
        // Match numbers count from 1, so match 1 is element 0. A match the replay did not finish
        // gives null.
        const RecordedMatch* again = static_cast<std::size_t>(match.index) <= replayed.size()
                                         ? &replayed[static_cast<std::size_t>(match.index) - 1]
                                         : nullptr;
        out << "replay: match " << match.index << ": "
            << (again ? MatchText(*again) : std::string("not finished")) << " (recorded: " << MatchText(match)
            << ")\n";
        if ((!again || !(*again == match)) && (!diverged || match.frame < *diverged)) {
            // The runs part at whichever of the two ends came first: recorded at frame 500 and
            // replayed at 480 gives 480.
            diverged = again ? std::min(again->frame, match.frame) : match.frame;
            why = "match " + std::to_string(match.index) + " came out otherwise";
        }
    }
    // Starts after the recorded matches just shown, so whatever is left was finished by the replay
    // alone.
    for (std::size_t i = shownMatches; i < replayed.size(); ++i) {
        if (replayed[i].frame > lastFrame) break;
        out << "replay: match " << replayed[i].index << ": " << MatchText(replayed[i])
            << " (not in the recording)\n";
        if (!diverged || replayed[i].frame < *diverged) {
            diverged = replayed[i].frame;
            why = "a match finished that the recording does not have";
        }
    }
    if (player.frames() != lastFrame && (!diverged || player.frames() < *diverged)) {
        diverged = player.frames();
        why = "the run stopped after " + std::to_string(player.frames()) + " of " +
              std::to_string(lastFrame) + " frames";
    }
    out << "replay: frames " << player.frames() << ", physics hash " << HashText(player.physicsHash());
    // The recorded end hashes belong to the recording's last frame, so they say nothing about a
    // replay stopped earlier.
    if (complete) out << " (recorded " << HashText(recording.end.physicsHash) << ")";
    out << "\n";
    // Tested last and only if nothing else differed, since the final frame is the least exact
    // place to name.
    if (complete && !diverged &&
        (player.physicsHash() != recording.end.physicsHash ||
         player.stateHash() != recording.end.stateHash)) {
        diverged = lastFrame;
        why = "the final state differs";
    }
    if (diverged) {
        out << "replay: diverged at frame " << *diverged << " (" << why << ")\n";
        err << "replay: the replay diverged from the recording at frame " << *diverged << "\n";
        return 1;
    }
    out << "replay: agrees with the recording (" << lastFrame << " frames"
        << (complete ? "" : ", stopped early") << ")\n";
    return runCode == 0 ? 0 : 1;
}

}  // namespace Vantor::App
