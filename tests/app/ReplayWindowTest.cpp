// A match played in a real (offscreen SDL) window with mouse input pushed as
// SDL events, recorded, then replayed headless by the program: the replay
// ends in the same physics state. The offscreen window draws every frame, so
// the match is played up to the player's first throw and its landing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "app/Recording.h"
#include "app/RecordingSession.h"
#include "base/ButtonNames.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"
#include "flow/GameManager.h"
#include "match/Cornbag.h"
#include "match/Level.h"
#include "match/PlayerCornbagScript.h"
#include "match/ScriptedSwiper.h"
#include "support/RunProgram.h"
#include "support/TestFolders.h"
#include "ui/GDPRPopup.h"

namespace {

namespace fs = std::filesystem;
using namespace Vantor;

// Plays through the screens with the mouse: taps the buttons a first session
// meets, swipes each of the player's bags straight at the board, and stops a
// little after the match is over.
class MouseDriver {
  public:
    // Polled once per frame (the run's `interrupted`); true ends the run.
    bool Poll() {
        if (!engine::Runtime::HasCurrent()) return false;
        if (!m_listening) {
            m_finished = Level::OnMatchFinished.Subscribe([this] { m_matchOver = true; });
            m_listening = true;
        }
        if (++m_frames > kFrameCap) return true;
        if ((m_matchOver || swipes > 0) && ++m_afterMatch > 150) return true;
        if (!m_plan.empty()) {
            SDL_PushEvent(&m_plan.front());
            m_plan.pop_front();
            return false;
        }
        if (m_wait > 0) {
            --m_wait;
            return false;
        }
        const glm::vec2 window{static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
        if (BagReady()) {
            const glm::vec2 start = ScriptedSwiper::WindowStart(window);
            const glm::vec2 travel = ScriptedSwiper::WindowTravel({0.0f, ScriptedSwiper::kBestForward},
                                                                  Cornbag::ControlType(), window);
            Plan(SDL_MOUSEBUTTONDOWN, start);
            for (int step = 1; step <= 12; ++step)
                Plan(SDL_MOUSEMOTION, start + travel * (static_cast<float>(step) / 12.0f));
            Plan(SDL_MOUSEBUTTONUP, start + travel);
            ++swipes;
            m_wait = 30;
            return false;
        }
        for (const char* name : kButtons) {
            if (engine::GameObject* button = App::AutoplayDriver::FindTappable(name)) {
                const glm::vec2 centre = engine::RectTransform::Of(*button).screenCenter();
                Plan(SDL_MOUSEBUTTONDOWN, centre);
                Plan(SDL_MOUSEBUTTONUP, centre);
                m_wait = 40;
                break;
            }
        }
        return false;
    }

    bool matchOver() const { return m_matchOver; }
    int swipes = 0;

  private:
    static constexpr int kFrameCap = 900;
    static constexpr const char* kButtons[] = {UI::GDPRPopup::kAcceptButtonName,
                                               ButtonNames::kDailyRewardClaim,
                                               ButtonNames::kDailyItemClaim,
                                               ButtonNames::kVipWeeklyClaim,
                                               ButtonNames::kVipMoneyClaim,
                                               ButtonNames::kRateClose,
                                               ButtonNames::kAdClose,
                                               ButtonNames::kLeaveGameDecline,
                                               ButtonNames::kStartGame};

    static bool BagReady() {
        const GameManager* manager = GameManager::Instance();
        if (!manager || !manager->canInput) return false;
        const Level* level = manager->CurrentLevel();
        if (!level) return false;
        const auto* bag = dynamic_cast<const PlayerCornbagScript*>(level->m_actualCornbag.Get());
        return bag && !bag->m_throwed && bag->isActiveAndEnabled();
    }

    // The mouse at a window position in pixels (origin bottom-left), as SDL
    // delivers it to the game's window (engine/window/Window.h turns
    // SDL_HINT_MOUSE_TOUCH_EVENTS on): finger events of the mouse's touch
    // device, in coordinates normalised to the window (origin top-left).
    void Plan(Uint32 type, glm::vec2 pixels) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_Event event{};
        event.type = type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN
                     : type == SDL_MOUSEBUTTONUP ? SDL_FINGERUP
                                                 : SDL_FINGERMOTION;
        event.tfinger.touchId = SDL_MOUSE_TOUCHID;
        event.tfinger.fingerId = 0;
        event.tfinger.windowID = window ? SDL_GetWindowID(window) : 0;
        event.tfinger.x = pixels.x / static_cast<float>(engine::Screen::width());
        event.tfinger.y = 1.0f - pixels.y / static_cast<float>(engine::Screen::height());
        event.tfinger.pressure = type == SDL_MOUSEBUTTONUP ? 0.0f : 1.0f;
        m_plan.push_back(event);
    }

    std::deque<SDL_Event> m_plan;
    engine::Subscription m_finished;
    bool m_listening = false;
    bool m_matchOver = false;
    int m_frames = 0;
    int m_afterMatch = 0;
    int m_wait = 0;
};

TEST(ReplayWindow, AMouseMatchInTheWindowReplaysHeadlessToTheSameHash) {
    testsupport::ScratchFolder folder;
    const fs::path file = folder.path() / "window.jsonl";
    App::RunOptions run;
    run.screenshot = "/tmp/cornhole_replay_window.png";  // the offscreen window on the fixed frame time
    run.seed = 21;
    run.frames = 12000;  // the driver ends the run first
    run.dataDir = folder.path() / "player";
    run.configDir = folder.path() / "player";
    App::ApplyFolderOverrides(run);
    std::string error;
    auto session = App::RecordingSession::Attach(run, file, 0, error);
    ASSERT_TRUE(session) << error;
    MouseDriver driver;
    run.interrupted = [&driver] { return driver.Poll(); };
    ASSERT_EQ(App::RunGame(run), 0);
    EXPECT_TRUE(session->ok()) << session->error();
    EXPECT_GE(driver.swipes, 1) << "the match never gave the player a bag";

    std::string text;
    ASSERT_TRUE(engine::ReadWholeFile(file, text));
    const auto parsed = App::ParseRecording(text);
    ASSERT_TRUE(parsed.recording) << parsed.error;
    EXPECT_TRUE(parsed.recording->header.window);
    EXPECT_FALSE(parsed.recording->frames.empty()) << "no input reached the game";

    const auto replay = testsupport::RunCornhole("replay '" + file.string() + "'");
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(
        replay.output.find("physics hash " + App::HashText(parsed.recording->end.physicsHash) + " (recorded"),
        std::string::npos)
        << replay.output;
}

}  // namespace
