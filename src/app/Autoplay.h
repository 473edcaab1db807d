#pragma once
// The autoplay driver: plays whole matches through the game's real screens,
// as a player would. It taps buttons found by object name (the first object of
// that name that is active in the hierarchy, has an interactable control and
// is the top-most UI under its own centre) by injecting a finger down and,
// one frame later, up at the button's centre in window pixels; it throws the
// player's bags with a mid-skill ScriptedSwiper.
//
// One match: tap "StartGameButton" on the main panel; the swiper plays the
// player's turns until the level raises Level::OnMatchFinished (or a result
// popup's button shows, for levels that end through their own event); then the
// result popup: "CollectButton" (won; for a money bonus level: bonus) or, on a
// loss, "NoThanksButton" (or "RetryButton" when retries are asked for, which
// replays the same level at once). Back on the main panel (its start button
// tappable again) the match is over: one line is printed with the level,
// the difficulty, both totals, the result and the coins after:
//   match 2: level 1 "Lemonade Stand", difficulty Easy, player 5, opponent 3, won, coins 150
// A money bonus course has no start: the menu starts it on its own (a new
// course of that kind in place of the last match's level begins a match).
// The swiper throws its bags until MoneyBonusLevel::OnBonusStageFinished;
// then the bonus display's "BonusCollectButton" is tapped, and the match
// counts as "bonus". Its line gives the money the course paid (the sum of the
// coins' and money holes' OnMoneyEarned, as the display's counter shows it)
// after the result, and is otherwise the same:
//   match 3: level 4 "Coin Rush", difficulty -, player 5, opponent 0, bonus, money 7.5, coins 172
// Before each match that the menu starts (the opponent revealed), the driver
// visits the menu as a player would (app/AutoplayMenuVisit.h): it claims the
// gifts that are due and draws shop items while it can afford them.
// After N matches it prints one JSON line
//   {"matches": N, "won": W, "lost": L, "bonus": B, "softCurrency": C, "itemsBought": I,
//    "tournaments": T, "missionsClaimed": M}
// and is done. C is the saved balance: once the run has ended, the balance
// the saved file holds (0 when it holds no readable record, with a note on
// the error stream), so a run whose last save failed never claims coins the
// file does not have; while the game still runs, the live balance. A tournament match's line ends with ",
// tournament"; its win is collected with "TournamentCollectButton", or "TournamentNextButton" and the prize's
// claim when the opponent's item is new. Popups that only ask to be closed ("RateCloseButton",
// "AdCloseButton", "LeaveGameDeclineButton") are closed whenever they show.
//
// Waiting for a button longer than the button limit (simulated seconds, 120
// by default), or for a match longer than the match limit, fails with a clear
// message and exit code 1; the driver never hangs.
//
// AttachAutoplay hooks the driver into a game run (app/GameRunner.h): it is
// created on the run's first frame, on an object kept across scene loads, and
// the run ends when the driver is done. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/AutoplayMenuVisit.h"
#include "base/ButtonNames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "match/ScriptedSwiper.h"

namespace engine {
class GameObject;
}

namespace Vantor::App {

struct RunOptions;

struct AutoplayOptions {
    std::int32_t matches = 1;
    double buttonTimeout = 120.0;  // simulated seconds waiting for one button
    double matchTimeout = 600.0;   // simulated seconds for one match to end
    bool retryOnLoss = false;      // "RetryButton" instead of "NoThanksButton"
};

struct AutoplaySummary {
    std::int32_t matches = 0;
    std::int32_t won = 0;
    std::int32_t lost = 0;
    std::int32_t bonus = 0;
    std::uint64_t softCurrency = 0;
    std::int32_t itemsBought = 0;      // items the shop's draws unlocked
    std::int32_t tournaments = 0;      // of the matches, those played in a tournament
    std::int32_t missionsClaimed = 0;  // missions the statistics page's claims cleared
};

class AutoplayDriver : public engine::Component {
  public:
    static constexpr const char* kStartButton = ButtonNames::kStartGame;
    static constexpr const char* kCollectButton = ButtonNames::kCollect;
    static constexpr const char* kBonusCollectButton = ButtonNames::kBonusCollect;
    static constexpr const char* kNoThanksButton = ButtonNames::kNoThanks;
    static constexpr const char* kRetryButton = ButtonNames::kRetry;

    // The object named `name` that a tap would press now, or null.
    static engine::GameObject* FindTappable(std::string_view name);

    AutoplayOptions options;
    std::ostream* out = nullptr;  // match lines and the final JSON line (none when null)
    std::ostream* err = nullptr;  // the failure message

    bool done() const { return m_phase == Phase::Done || m_phase == Phase::Failed; }
    bool failed() const { return m_phase == Phase::Failed; }
    int exitCode() const { return failed() ? 1 : 0; }
    const std::string& error() const { return m_error; }
    const AutoplaySummary& summary() const { return m_summary; }
    ScriptedSwiper* swiper() const { return m_swiper.Get(); }

    AutoplayDriver();
    ~AutoplayDriver() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    enum class Phase { WaitStart, InMatch, WaitResult, WaitMenu, Done, Failed };

    void Enter(Phase phase);
    double Waited() const;
    // Starts a tap on the named button when it is tappable; true when it did.
    bool TryTap(const char* name);
    // The match has begun (the start or retry tap is on its way): forget the last one.
    void BeginMatch();
    void Fail(const std::string& message);
    void NoteMatchEnd();
    void FinishMatch();
    // A money bonus course other than the last match's level is in place: the
    // menu has come back and started it on its own.
    bool BonusCourseBegun() const;
    // Runs the menu visit of this stop on the menu once the menu is idle;
    // true while it still runs (or has not begun), false once it is over.
    bool MenuVisitRunning();

    Phase m_phase = Phase::WaitStart;
    double m_phaseStart = 0.0;
    bool m_tapUpPending = false;
    glm::vec2 m_tapPoint{0.0f};
    bool m_matchFinished = false;
    bool m_bonusFinished = false;  // MoneyBonusLevel::OnBonusStageFinished during this match
    float m_bonusMoney = 0.0f;     // what the coins and money holes paid during this match
    std::string m_result;          // "won", "lost" or "bonus" of the match being closed
    // What the finished match was, for its line.
    std::string m_levelName;
    std::int32_t m_levelIndex = -1;
    const char* m_difficulty = "-";
    bool m_bonusLevel = false;
    bool m_tournamentLevel = false;
    bool m_bonusEnded = false;      // the course ended through OnBonusStageFinished
    engine::ObjectId m_matchLevel;  // the level of the last match
    std::int32_t m_playerTotal = 0;
    std::int32_t m_opponentTotal = 0;
    AutoplaySummary m_summary;
    std::string m_error;
    engine::Ref<ScriptedSwiper> m_swiper;
    engine::Subscription m_finished;
    AutoplayMenuVisit m_visit;
    bool m_visitStarted = false;
    bool m_visitDone = false;
    bool m_matchCounted = false;  // the finished match's line is out, its menu stop goes on
};

// Hooks a driver into the run described by `run`: its frame poll creates the
// driver on the first frame (with these options and streams) and ends the run
// once the driver is done. The returned handle reads the driver afterwards.
class AutoplayHandle {
  public:
    bool started() const { return m_started; }
    bool done() const { return m_done; }
    int exitCode() const { return m_exitCode; }
    const AutoplaySummary& summary() const { return m_summary; }
    const std::string& error() const { return m_error; }
    // The run's data folder (empty until the application manager existed).
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }

  private:
    friend std::shared_ptr<AutoplayHandle> AttachAutoplay(RunOptions& run, const AutoplayOptions& options,
                                                          std::ostream& out, std::ostream& err);
    bool m_started = false;
    bool m_done = false;
    int m_exitCode = 0;
    AutoplaySummary m_summary;
    std::string m_error;
    engine::Ref<AutoplayDriver> m_driver;
    std::filesystem::path m_dataFolder;  // of the run, known once the application manager exists
};

std::shared_ptr<AutoplayHandle> AttachAutoplay(RunOptions& run, const AutoplayOptions& options,
                                               std::ostream& out, std::ostream& err);

// {"matches": N, "won": W, "lost": L, "bonus": B, "softCurrency": C, "itemsBought": I, "tournaments": T,
//  "missionsClaimed": M}
std::string AutoplaySummaryJson(const AutoplaySummary& summary);

// After the run: prints the summary JSON line and returns the exit code of
// the whole: 1 when the driver failed or the run ended before the driver was
// done (with a message to `err`), else the run's own code.
int FinishAutoplay(const AutoplayHandle& handle, int runExitCode, std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
