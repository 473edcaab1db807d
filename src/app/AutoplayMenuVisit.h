#pragma once
// What the autoplay driver does on the main menu between two matches, as a
// player would, through the real screens and taps: it claims every gift that
// is due (the VIP weekly item and daily money popups, the daily reward
// calendar, the daily item gift behind the menu's gift button), then visits
// the shop, draws a random item on every tab whenever the balance covers its
// price (waiting out the draw and the unlock celebration each time), goes
// back to the menu, then, when a mission row of the statistics page has its
// goal reached (StatsPanel::AnyMissionClaimable, which covers the menu's
// statistics dot), opens that page, claims each full row through the item
// popup's claim button, goes back to the menu, and, when a tournament is open (MainPanel::
// HasTournamentAvailable), enters it: the tournament page draws an opponent
// and Play hands over to the menu's tournament pre-match, whose START the
// driver then taps as for any match. A page with nothing to play (a
// cool-down on both tabs) is left by its home button.
//
// The visit is a small state machine stepped once a frame by the driver; it
// taps through the driver's tap function (one tap at a time, the driver
// finishes each tap on the next frame). It counts the items the shop's draws
// unlocked and the missions it cleared. Waiting longer than the step limit for the screen it needs is a
// failure with a message; the visit never hangs. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace Vantor::App {

class AutoplayMenuVisit {
  public:
    // Taps the named button when it can be tapped now; true when it did.
    using TapFunction = std::function<bool(const char* name)>;

    static constexpr double kStepLimit = 60.0;  // simulated seconds waiting for one screen

    explicit AutoplayMenuVisit(TapFunction tap);

    // Starts a visit now (the menu is up and idle).
    void Begin(double now);
    // One frame of the visit; true once it is over (done or failed).
    bool Step(double now);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Items the shop's draws unlocked, over every visit.
    std::int32_t itemsBought() const { return m_itemsBought; }
    // Missions the statistics page's claims cleared, over every visit.
    std::int32_t missionsClaimed() const { return m_missionsClaimed; }
    // The last visit ended on a tournament pre-match.
    bool enteredTournament() const { return m_enteredTournament; }

  private:
    enum class State {
        Gifts,
        OpenShop,
        InShop,
        AfterDraw,
        LeaveShop,
        BackOnMenu,
        OpenStats,
        InStats,
        ClaimInPopup,
        AfterClaim,
        LeaveStats,
        AfterStats,
        OpenTournament,
        InTournament,
        LeaveTournament,
        Over
    };

    void Enter(State state, double now);
    bool StepGifts(double now);
    void StepShop(double now);
    void StepStats(double now);
    void StepTournament(double now);
    void Fail(const std::string& message);

    TapFunction m_tap;
    State m_state = State::Over;
    double m_stateStart = 0.0;
    std::int32_t m_tab = 0;
    std::int32_t m_itemsBought = 0;
    std::int32_t m_missionsClaimed = 0;
    std::int32_t m_clearedAtClaim = 0;
    std::size_t m_ownedAtDraw = 0;
    bool m_enteredTournament = false;
    bool m_triedOtherTab = false;
    std::string m_error;
};

}  // namespace Vantor::App
