/*
 * Writes a running game to a recording file through the hooks of RunOptions. Attach opens the file
 * and fills the header fields known before the run, Started adds the seed, clock and screen, and
 * the header line goes out with the first frame. Each frame then passes through BeforeFrame, which
 * opens a pending record, ObserveInput, which adds touches and keys, and AfterFrame, which writes
 * it. MatchLog turns the game's finish events into match records, which wait in a queue so that
 * they follow their frame's line. Stopping writes what is left and the end line.
 */
#include "app/RecordingSession.h"

#include <glm/vec2.hpp>

#include "app/GameRunner.h"
#include "app/RecordingFingerprint.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/Level.h"
#include "match/MoneyBonusLevel.h"
#include "match/PlayerCornbagScript.h"

namespace Vantor::App {
namespace {

constexpr std::size_t kMaxStartFileBytes = 16u << 20;

std::pair<std::int32_t, std::int32_t> ScreenNow() {
    return {engine::Screen::width(), engine::Screen::height()};
}

}  // namespace

// The subscriptions capture this, so the log must stay at its address until Stop drops them.
// Earlier matches are cleared, which restarts the numbering at 1.
void MatchLog::Start(std::function<std::uint64_t()> frame,
                     std::function<void(const RecordedMatch&)> onMatch) {
    m_frame = std::move(frame);
    m_onMatch = std::move(onMatch);
    m_matches.clear();
    m_finished = Level::OnMatchFinished.Subscribe([this] { Note(false); });
    m_bonusFinished = MoneyBonusLevel::OnBonusStageFinished.Subscribe([this] { Note(true); });
}

void MatchLog::Stop() {
    m_finished.Reset();
    m_bonusFinished.Reset();
}

// Takes the score from the current level at the moment the event fires. With no manager or level
// the totals stay 0, and a match that is not a bonus stays "lost".
void MatchLog::Note(bool bonus) {
    RecordedMatch match;
    match.index = static_cast<std::int32_t>(m_matches.size()) + 1;
    match.frame = m_frame ? m_frame() : 0;
    match.result = bonus ? "bonus" : "lost";
    if (const GameManager* manager = GameManager::Instance()) {
        if (const Level* level = manager->CurrentLevel()) {
            match.player = level->matchScore.Total(0);
            match.opponent = level->matchScore.Total(1);
            if (!bonus && level->matchScore.PlayerWins()) match.result = "won";
        }
    }
    match.physicsHash = PhysicsStateHash();
    m_matches.push_back(match);
    if (m_onMatch) m_onMatch(match);
}

std::map<std::string, std::string> ReadStartFiles() {
    std::map<std::string, std::string> files;
    for (const std::string& name : StartFileNames()) {
        // The prefix picks the folder and the rest is the file name: "data/product.sav" is read as
        // product.sav in the data folder. A file that cannot be read is left out of the map, which
        // differs from an empty file, kept with no bytes.
        const bool data = name.rfind("data/", 0) == 0;
        const std::filesystem::path folder =
            data ? engine::Paths::PersistentDataPath() : engine::Paths::ConfigPath();
        std::string bytes;
        if (engine::ReadWholeFile(folder / name.substr(name.find('/') + 1), bytes, kMaxStartFileBytes))
            files[name] = std::move(bytes);
    }
    return files;
}

std::shared_ptr<RecordingSession> RecordingSession::Attach(RunOptions& run, const std::filesystem::path& path,
                                                           std::int32_t autoplayMatches, std::string& error) {
    auto session = std::shared_ptr<RecordingSession>(new RecordingSession());
    session->m_path = path;
    session->m_out.open(path, std::ios::binary | std::ios::trunc);
    if (!session->m_out) {
        error = "cannot write the recording " + path.string();
        return nullptr;
    }
    RecordingHeader& header = session->m_header;
    header.build = BuildDescription();
    header.window = !run.headless;
    header.autoplay = autoplayMatches;
    header.cheats = run.cheats;
    header.overrides = run.remoteOverrides;
    header.startFiles = ReadStartFiles();
    const std::filesystem::path content = ContentFolder(run);
    header.contentFingerprint = ContentFingerprint(content);
    // This loads and then resets the shared remote configuration, so Attach must run before the
    // game starts.
    header.remote = RemoteValuesInForce(content, engine::Paths::PersistentDataPath(), run.remoteOverrides);
    header.configFingerprint = ConfigFingerprint(header.remote);

    RecordingSession* self = session.get();
    // This hook holds the shared pointer and so keeps the session alive as long as the hooks
    // exist; the other three use a plain pointer and rely on it.
    run.hooks.started = [session](engine::Runtime&) { session->Started(); };
    run.hooks.frameDelta = [self](double delta) { return self->BeforeFrame(delta); };
    run.hooks.frameEnded = [self] { self->AfterFrame(); };
    run.hooks.stopping = [self] { self->Stopping(); };
    return session;
}

// The clock and screen stored here are also the baseline that BeforeFrame compares against, so the
// first frame records them only if they have changed since.
void RecordingSession::Started() {
    m_header.seed = engine::Random::seed();
    m_clock = engine::WallClock::UtcSeconds();
    m_header.wallClock = m_clock;
    m_screen = ScreenNow();
    m_header.screenWidth = m_screen.first;
    m_header.screenHeight = m_screen.second;
    m_matches.Start([this] { return m_frame; },
                    [this](const RecordedMatch& match) { m_newMatches.push_back(match); });
    engine::Input::SetFrameObserver([this](const engine::InputFrame& input) { ObserveInput(input); });
}

double RecordingSession::BeforeFrame(double delta) {
    if (m_frame == 0) {
        // The application manager has set the frame rate by now: the first
        // frame's delta is the one most frames step.
        m_header.frameTime = delta > 0.0 && delta <= 1.0 ? delta : 1.0 / 60.0;
        Write(HeaderLine(m_header));
    }
    // Counting up before the record is opened makes the first frame number 1. The old record is
    // cleared here, so input has to be observed after this call and before AfterFrame.
    ++m_frame;
    m_pending = {};
    m_pending.frame = m_frame;
    // The comparison is exact: with a frame time of 1/60, a frame of 0.02 stores its delta, while
    // one of exactly 1/60 stores none.
    if (delta != m_header.frameTime) m_pending.delta = delta;
    const bool paused = engine::Runtime::HasCurrent() && engine::Runtime::Current().applicationPaused();
    // The chained assignment updates the remembered value along with the record, so a pause
    // lasting 100 frames is written once when it begins and once when it ends.
    if (paused != m_paused) m_pending.paused = m_paused = paused;
    if (const auto screen = ScreenNow(); screen != m_screen) m_pending.screen = m_screen = screen;
    if (const std::int64_t clock = engine::WallClock::UtcSeconds(); clock != m_clock)
        m_pending.wallClock = m_clock = clock;
    return delta;
}

void RecordingSession::ObserveInput(const engine::InputFrame& input) {
    // Uses the size BeforeFrame has just refreshed, so touches in the frame of a resize are scaled
    // by the new size.
    const float scale = PlayerCornbagScript::ReferencePixelsPerWindowPixel(
        glm::vec2(static_cast<float>(m_screen.first), static_cast<float>(m_screen.second)));
    for (const engine::Touch& touch : input.touches) {
        // Float times float is exact in a double, so the replay's division
        // gives back the very window position.
        m_pending.touches.push_back({touch.fingerId, touch.phase,
                                     static_cast<double>(touch.position.x) * static_cast<double>(scale),
                                     static_cast<double>(touch.position.y) * static_cast<double>(scale)});
    }
    m_pending.keys = input.keys;
}

// Keeps the line order the format demands: frame, matches, checkpoint. A frame in which nothing
// happened writes no line, yet frame 120 still gets its checkpoint.
void RecordingSession::AfterFrame() {
    if (!m_pending.empty()) Write(FrameLine(m_pending));
    m_pending = {};
    for (const RecordedMatch& match : m_newMatches) Write(MatchLine(match));
    m_newMatches.clear();
    if (m_frame % kCheckpointInterval == 0) {
        Write(CheckpointLine(m_frame, StateHash()));
        // Flushing at each checkpoint limits what an abrupt end of the program can lose to the
        // lines since the last one.
        m_out.flush();
    }
}

void RecordingSession::Stopping() {
    // The observer captures this, so it is removed before the session can go away.
    engine::Input::SetFrameObserver({});
    m_matches.Stop();
    if (m_frame == 0) Write(HeaderLine(m_header));  // a run that stepped no frame
    // Matches that finished after the last AfterFrame are still queued and must precede the end
    // line.
    for (const RecordedMatch& match : m_newMatches) Write(MatchLine(match));
    m_newMatches.clear();
    Write(EndLine({m_frame, PhysicsStateHash(), StateHash()}));
    m_out.flush();
    // Checked after the flush, because a failure on buffered text may only show up then.
    if (!m_out && m_error.empty()) m_error = "writing the recording " + m_path.string() + " failed";
    m_out.close();
}

// Once the stream has failed, later lines are dropped and the first error message is kept; the
// game itself runs on.
void RecordingSession::Write(const std::string& line) {
    if (!m_out) {
        if (m_error.empty()) m_error = "writing the recording " + m_path.string() + " failed";
        return;
    }
    m_out << line << '\n';
}

}  // namespace Vantor::App
