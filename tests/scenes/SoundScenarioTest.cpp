// One whole autoplay match, headless with a fixed seed, heard through the
// sources' play record: every bag is thrown with a whoosh and lands with the
// sound of what it hit (the board, the ground or the hole), the PERFECT and
// MISS labels have their cues, the result popup its fanfare, the coin
// counter ticks as it rolls up after the collect, and music or ambience
// leave the match silent for well under a third of its length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRunner.h"
#include "core/ApplicationManager.h"
#include "core/SoundBank.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/core/Time.h"
#include "match/Cornbag.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/ScoreFeedback.h"
#include "screens/LosePopup.h"
#include "screens/WinPopup.h"
#include "support/TestFolders.h"
#include "ui/AUIPopup.h"

namespace {

using engine::AudioPlayLog;

struct Moment {
    std::string expected;  // the clip that must start
    double from, to;       // within this window (unscaled s)
    std::string what;
};

// Everything the match announced, with the sound each moment asks for.
struct Listener {
    std::vector<Moment> moments;
    std::vector<double> throws;
    std::vector<double> coinGains;
    double firstThrow = -1.0;
    double result = -1.0;
    bool won = false;
    int holes = 0, misses = 0, boardRests = 0, perfects = 0;
    std::vector<engine::Subscription> tokens;

    static double Now() { return engine::Time::unscaledTimeAsDouble(); }

    Listener() {
        using Vantor::Cornbag;
        tokens.push_back(Cornbag::OnCornbagThrowed.Subscribe([this] {
            const double t = Now();
            if (firstThrow < 0.0) firstThrow = t;
            throws.push_back(t);
            moments.push_back({"Whoosh", t, t, "throw"});
        }));
        tokens.push_back(Cornbag::OnCornBagScoreAction.Subscribe(
            [this](std::int32_t, std::int32_t, std::int32_t value, glm::vec3) {
                if (result >= 0.0 || throws.empty()) return;  // a bag knocked after the end
                const double t = Now(), thrown = throws.back();
                if (value == Cornbag::kScoreHole) {
                    ++holes;
                    moments.push_back({"Hole", thrown, t, "bag in the hole"});
                } else if (value == Cornbag::kScoreNone) {
                    // Off the board: its first touch was the ground (or it came
                    // off the board onto the ground: one of the two sounded).
                    // The floor's volume reaches a little above the floor, so
                    // the landing may sound a few steps after the verdict.
                    moments.push_back({"GrassHit|Hit", thrown, t + 0.1, "bag off the board"});
                } else {
                    ++boardRests;
                    moments.push_back({"Hit", thrown, t, "bag on the board"});
                }
            }));
        tokens.push_back(
            Vantor::Scene::MainScene::UI::PerfectBanner::OnPerfectShown.Subscribe([this](std::int32_t) {
                ++perfects;
                moments.push_back({"Perfect", Now(), Now(), "PERFECT banner"});
            }));
        tokens.push_back(Vantor::Scene::MainScene::UI::ScoreFeedback::OnScoreFeedbackShown.Subscribe(
            [this](std::int32_t score, std::int32_t) {
                if (score > 0) return;
                ++misses;
                moments.push_back({"Miss", Now(), Now(), "MISS label"});
            }));
        tokens.push_back(Vantor::UI::AUIPopup::onPopupOpened.Subscribe([this](Vantor::UI::AUIPopup* popup) {
            const bool win = dynamic_cast<Vantor::Scene::MainScene::UI::WinPopup*>(popup) != nullptr;
            const bool lose = dynamic_cast<Vantor::Scene::MainScene::UI::LosePopup*>(popup) != nullptr;
            if ((!win && !lose) || result >= 0.0) return;
            result = Now();
            won = win;
            moments.push_back({win ? "Win" : "Lose", Now(), Now(), "result popup"});
        }));
        tokens.push_back(
            Vantor::ApplicationManager::onCoinsChange.Subscribe([this](std::uint64_t from, std::uint64_t to) {
                if (to > from && result >= 0.0) coinGains.push_back(Now());
            }));
    }
};

bool Played(const Moment& m) {
    std::istringstream names(m.expected);
    for (std::string name; std::getline(names, name, '|');)
        if (AudioPlayLog::Find(name, m.from, m.to)) return true;
    return false;
}

TEST(SoundScenario, AnAutoplayMatchSoundsEachMomentAndIsRarelySilent) {
    testsupport::ScratchFolder folder;
    AudioPlayLog::Clear();
    Listener listener;

    Vantor::App::RunOptions run;
    run.headless = true;
    run.seed = 1;
    run.dataDir = folder.path();
    run.configDir = folder.path();
    Vantor::App::ApplyFolderOverrides(run);
    // One sample per frame: whether anything audible sounds, from the first
    // throw to the result.
    int sampled = 0, silent = 0, musicFrames = 0;
    run.hooks.frameEnded = [&] {
        const double t = engine::Time::unscaledTimeAsDouble();
        if (listener.firstThrow < 0.0 || listener.result >= 0.0) return;
        ++sampled;
        if (!AudioPlayLog::Audible(t)) ++silent;
        if (AudioPlayLog::Audible(t, "Music")) ++musicFrames;
    };
    Vantor::App::AutoplayOptions options;
    options.matches = 1;
    std::ostringstream out, err;
    const auto handle = Vantor::App::AttachAutoplay(run, options, out, err);
    ASSERT_EQ(Vantor::App::FinishAutoplay(*handle, Vantor::App::RunGame(run), out, err), 0) << err.str();

    // The match happened as a whole.
    ASSERT_GE(listener.throws.size(), 2u);
    ASSERT_GE(listener.result, 0.0) << "no result popup";
    EXPECT_GT(listener.boardRests + listener.holes, 0);
    std::string record;
    for (const auto& e : AudioPlayLog::Entries())
        if (e.group != "Music") record += e.clip + "@" + std::to_string(e.start) + " ";
    for (const Moment& m : listener.moments)
        EXPECT_TRUE(Played(m)) << m.what << ": no " << m.expected << " in [" << m.from << ", " << m.to
                               << "]\n"
                               << record;

    // The ground has its own sound: some bag off the board thudded on grass.
    int grassLandings = 0, offBoard = 0;
    for (const Moment& m : listener.moments)
        if (m.what == "bag off the board") {
            ++offBoard;
            if (AudioPlayLog::Find("GrassHit", m.from, m.to)) ++grassLandings;
        }
    if (offBoard > 0) EXPECT_GT(grassLandings, 0);
    // The slide is the bag moving on the board, not its release; some bag slid.
    int slides = 0;
    for (const auto& e : AudioPlayLog::Entries()) {
        if (e.clip != "Slide") continue;
        ++slides;
        for (double thrown : listener.throws)
            EXPECT_GT(std::abs(e.start - thrown), 0.05) << "slide at the release";
    }
    EXPECT_GT(slides, 0);
    std::cout << listener.throws.size() << " throws, " << listener.boardRests << " on the board, "
              << listener.holes << " in the hole, " << offBoard << " off (" << grassLandings << " on grass), "
              << listener.perfects << " perfect, " << listener.misses << " missed, " << slides << " slides, "
              << (listener.won ? "won" : "lost") << "\n";

    // The coins of the collect roll up with ticks.
    ASSERT_FALSE(listener.coinGains.empty()) << "no coins collected";
    int ticks = 0;
    for (const auto& e : AudioPlayLog::Entries())
        if (e.clip == "CoinTick" && e.start >= listener.coinGains.front() &&
            e.start <= listener.coinGains.front() + 3.0)
            ++ticks;
    EXPECT_GE(ticks, 5);

    // Silence: under a third of the match; the music ran through it.
    ASSERT_GT(sampled, 600);
    EXPECT_LT(silent * 3, sampled) << silent << " silent frames of " << sampled;
    EXPECT_GT(musicFrames, sampled * 9 / 10);
    std::cout << silent << " silent frames of " << sampled << " in the match\n";

    // Headless: the clips were made at the low rate, none of it at full quality.
    EXPECT_EQ(Vantor::SoundBank::EffectRate(), 8000);
}

}  // namespace
