/*
 * Plays matches unattended by tapping the real buttons through injected finger events.
 * AttachAutoplay hooks into the run's interrupted callback, which creates the driver once a
 * Runtime exists, copies its progress into the shared handle and ends the run when it is done. The
 * driver is a state machine moved on by Update: wait for the start button, play, answer the result
 * popup, return to the menu, then start again or finish. Enter restarts the clock that the
 * timeouts read, and a failure ends the driver for good. FinishAutoplay turns the handle into a
 * JSON line and an exit code.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/AutoplayMatch.h"
#include "app/GameRunner.h"
#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "data/SavedDatas.h"
#include "data/SavedRecordFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/CollectibleMoney.h"
#include "match/CornholeMoney.h"
#include "match/Level.h"
#include "match/MoneyBonusLevel.h"
#include "match/ScriptedSwiper.h"
#include "match_ui/MoneyBonusPanel.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "screens/WinPopup.h"
#include "ui/AUIManager.h"

namespace Vantor::App {
namespace {

// Taps use this finger id and the swiper is given the same one.
constexpr std::int64_t kFinger = 0;
// No match is over sooner (seconds): the first bag alone comes a second after the start.
constexpr double kShortestMatch = 3.0;
// Popups that only ask to be closed; closed whenever they show between matches.
constexpr const char* kDismissButtons[] = {ButtonNames::kRateClose, ButtonNames::kAdClose,
                                           ButtonNames::kLeaveGameDecline};
// The claim of a tournament's prize, in the popup the win popup holds.
constexpr const char* kTournamentPrizeClaim = "WinPopUp_Tournament_RV_ClaimBtn";

// An object counts as within itself, and a null object is within nothing, so a raycast that hits
// nothing gives false.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

bool Tappable(engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    const auto* control = object.GetComponent<engine::Selectable>();
    if (!control || !control->enabled() || !control->IsInteractable()) return false;
    const auto* rect = object.GetComponent<engine::RectTransform>();
    // The hit may be a child, such as a label on the button, so the search climbs from the hit
    // object up to the button. A hit on the button's parent or a sibling does not count.
    if (!rect) return false;
    // Nothing (a veil, another popup) lies over its centre.
    return IsWithin(engine::EventSystem::Raycast(rect->screenCenter()), &object);
}

// Where an object lies in a walk of the tree, parent before children, roots
// in the runtime's order: the index of its root, then its sibling indices down.
std::vector<std::size_t> TreePosition(const engine::GameObject& object,
                                      const std::vector<engine::GameObject*>& roots) {
    // The third child of the second root gets {1, 2}. Vectors compare element by element and a
    // prefix sorts first, so {1} comes before {1, 2}: a parent precedes its children. A root
    // absent from the list gets the index roots.size() and sorts after the listed ones.
    std::vector<std::size_t> position;
    const engine::GameObject* node = &object;
    for (; node->parent(); node = node->parent()) {
        const auto& siblings = node->parent()->children();
        position.push_back(
            static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin()));
    }
    position.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
    std::reverse(position.begin(), position.end());
    return position;
}

// The names of every tappable control, for a failure message.
void CollectTappable(engine::GameObject& object, std::vector<std::string>& names) {
    // Nothing below an inactive object can be active in the hierarchy, so the whole branch is
    // skipped.
    if (!object.activeInHierarchy()) return;
    if (Tappable(object)) names.push_back(object.name());
    for (engine::GameObject* child : object.children()) CollectTappable(*child, names);
}

// Fail appends this text to its message, so a timeout also tells what could have been tapped at
// that moment.
std::string TappableNow() {
    std::vector<std::string> names;
    if (engine::Runtime::HasCurrent())
        for (engine::GameObject* root : engine::Runtime::Current().roots()) CollectTappable(*root, names);
    if (names.empty()) return "nothing is tappable";
    std::string text = "tappable now:";
    for (const std::string& name : names) text += " \"" + name + "\"";
    return text;
}

// The coin balance of the record saved at `path`; 0, with a note, when there is none to read.
std::uint64_t SavedBalance(const std::filesystem::path& path, std::string& note) {
    const SavedRecordRead read = ReadSavedRecord(path);
    using Failure = SavedRecordRead::Failure;
    // Both kinds of failure return 0 but get different notes: here there was no file to read,
    // below its content was refused. On success the note is left alone, so an empty note tells the
    // caller that the balance is real.
    if (read.failure == Failure::Missing || read.failure == Failure::Unreadable) {
        note = "no saved record to report the balance from (" + read.error + ")";
        return 0;
    }
    if (!read) {
        note = "the saved record at " + path.string() + " is unusable (" + read.error + ")";
        return 0;
    }
    return read.record.softCurrency;
}

}  // namespace

engine::GameObject* AutoplayDriver::FindTappable(std::string_view name) {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    // A tappable object has an enabled control on an active object, so the
    // enabled controls hold every candidate; of several, the first in the
    // tree wins, as a walk of the tree would find it.
    engine::GameObject* found = nullptr;
    std::vector<engine::GameObject*> roots;
    for (engine::Selectable* control : engine::Selectable::Enabled()) {
        engine::GameObject& object = control->gameObject();
        // The name is compared before Tappable, so the raycast runs only for objects with the
        // right name. The first test skips an object that carries a second enabled control.
        if (&object == found || object.name() != name || !Tappable(object)) continue;
        if (!found) {
            found = &object;
            continue;
        }
        // The roots are fetched only when a second candidate turns up, since a single match needs
        // no ordering.
        if (roots.empty()) roots = engine::Runtime::Current().roots();
        if (TreePosition(object, roots) < TreePosition(*found, roots)) found = &object;
    }
    return found;
}

// The menu visit taps through TryTap too, so its taps get the same delayed finger-up from Update.
AutoplayDriver::AutoplayDriver() : m_visit([this](const char* name) { return TryTap(name); }) {}
AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::Awake() {
    // The handlers only set flags or add up money; Update reads them later and changes the phase.
    // BeginMatch clears them, so each match starts with nothing noted.
    m_finished = Level::OnMatchFinished.Subscribe([this] { m_matchFinished = true; });
    Track(MoneyBonusLevel::OnBonusStageFinished.Subscribe([this] { m_bonusFinished = true; }));
    Track(
        CollectibleMoney::OnMoneyEarned.Subscribe([this](float value, glm::vec3) { m_bonusMoney += value; }));
    Track(CornholeMoney::OnMoneyEarned.Subscribe([this](float value, glm::vec3) { m_bonusMoney += value; }));
    // The swiper handles play during a match, while the driver itself only taps buttons. Fail
    // switches it off through m_swiper.
    ScriptedSwiper* swiper = gameObject().AddComponent<ScriptedSwiper>();
    swiper->aim = ScriptedSwiper::MidSkillAim();
    swiper->spread = ScriptedSwiper::MidSkillSpread();
    swiper->fingerId = kFinger;
    m_swiper = swiper;
    Enter(Phase::WaitStart);
}

void AutoplayDriver::OnDestroy() {
    m_finished.Reset();
}

// Every phase change goes through here, because Waited measures from this moment. The clock is
// unscaled, so a changed time scale does not stretch the timeouts.
void AutoplayDriver::Enter(Phase phase) {
    m_phase = phase;
    m_phaseStart = engine::Time::unscaledTimeAsDouble();
}

double AutoplayDriver::Waited() const {
    return engine::Time::unscaledTimeAsDouble() - m_phaseStart;
}

// Sends only the finger-down; Update sends the finger-up on its next call. True means that a tap
// has begun, not that the button has reacted, so callers end their turn after it.
bool AutoplayDriver::TryTap(const char* name) {
    engine::GameObject* button = FindTappable(name);
    if (!button) return false;
    // FindTappable returns only objects with a RectTransform, so the pointer is not null. The
    // point is stored so that the finger lifts where it went down even if the button moves in
    // between.
    m_tapPoint = button->GetComponent<engine::RectTransform>()->screenCenter();
    engine::Input::InjectFingerDown(kFinger, m_tapPoint);
    m_tapUpPending = true;
    return true;
}

// Clears what the previous match left, including the visit flags, so the menu is visited again
// before the next start. m_matchLevel is kept on purpose: BonusCourseBegun compares against it.
void AutoplayDriver::BeginMatch() {
    m_visitStarted = false;
    m_visitDone = false;
    m_matchCounted = false;
    m_matchFinished = false;
    m_bonusFinished = false;
    m_bonusMoney = 0.0f;
    Enter(Phase::InMatch);
}

bool AutoplayDriver::BonusCourseBegun() const {
    const GameManager* manager = GameManager::Instance();
    const Level* level = manager ? manager->CurrentLevel() : nullptr;
    // The level that has just ended may still be current for a while. Its id was stored by
    // NoteMatchEnd, so a finished bonus level is not taken for a new course.
    return level && !level->isDestroying() && level->levelType() == LevelType::MoneyBonusLevel &&
           level->instanceId() != m_matchLevel;
}

// True tells the caller to keep waiting; false means that the visit is over, or that there is none
// to make, and the start button may be tapped.
bool AutoplayDriver::MenuVisitRunning() {
    if (m_visitDone) return false;
    const double now = engine::Time::unscaledTimeAsDouble();
    if (!m_visitStarted) {
        // The menu is idle once its level's opponent is revealed (gift popups may cover it).
        UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
        auto* menu = ui ? ui->GetPanel<Scene::MainScene::UI::MainPanel>() : nullptr;
        if (!menu) {
            // Screens of a tool's own (a start button but no menu): nothing to visit.
            // Otherwise the main scene is not up yet.
            if (!FindTappable(kStartButton)) return true;
            // Marked as done so that the following calls return at once until BeginMatch clears
            // the flag.
            m_visitDone = true;
            return false;
        }
        // The visit needs the menu as the current panel as well as the revealed opponent. The ui
        // pointer is not null here, since the menu was found through it.
        if (ui->currentPanel() != menu || !menu->enemyFound()) return true;
        m_visit.Begin(now);
        m_visitStarted = true;
    }
    // A true result means the visit has ended, well or badly; failed() below tells which.
    if (!m_visit.Step(now)) return true;
    m_visitDone = true;
    m_summary.itemsBought = m_visit.itemsBought();
    m_summary.missionsClaimed = m_visit.missionsClaimed();
    if (m_visit.failed()) Fail(m_visit.error() + " (match " + std::to_string(m_summary.matches + 1) + ")");
    m_phaseStart = now;  // the wait for the start button begins after the visit
    // After a failed visit this returns true, which keeps the caller from tapping the start
    // button.
    return failed();
}

// The list of tappable controls is taken first, while the screen is still as it was when the
// driver gave up. The error goes to the stream if there is one and stays in m_error for the
// handle.
void AutoplayDriver::Fail(const std::string& message) {
    m_error = message + " (" + TappableNow() + ")";
    if (err) *err << "autoplay: " << m_error << "\n";
    Enter(Phase::Failed);
    if (ScriptedSwiper* swiper = m_swiper.Get()) swiper->SetEnabled(false);
}

// Takes a snapshot of the match while its level still exists; FinishMatch prints it later, when
// the level may be gone. Every field is reset first, so a missing manager or level leaves neutral
// values, not those of the previous match.
void AutoplayDriver::NoteMatchEnd() {
    m_playerTotal = 0;
    m_opponentTotal = 0;
    m_levelIndex = -1;
    m_levelName.clear();
    m_difficulty = "-";
    m_bonusLevel = false;
    m_tournamentLevel = false;
    m_bonusEnded = m_bonusFinished;
    m_matchLevel = {};
    if (const GameManager* manager = GameManager::Instance()) {
        m_levelIndex = manager->CurrentLevelIndex();
        const auto& levels = ApplicationManager::assets().levels();
        // An index outside the list leaves the name empty. The sign is tested first because the
        // cast would turn -1 into a huge number.
        if (m_levelIndex >= 0 && static_cast<std::size_t>(m_levelIndex) < levels.size())
            m_levelName = levels[static_cast<std::size_t>(m_levelIndex)].name;
        if (const Level* level = manager->CurrentLevel()) {
            m_matchLevel = level->instanceId();
            m_playerTotal = level->matchScore.Total(0);
            m_opponentTotal = level->matchScore.Total(1);
            m_bonusLevel = level->levelType() == LevelType::MoneyBonusLevel;
            m_tournamentLevel = level->levelType() == LevelType::TournamentLevel;
            // A tournament takes its name from its own asset, replacing the one looked up by
            // index.
            if (m_tournamentLevel) m_levelName = ApplicationManager::assets().tournamentLevel.name;
            if (const auto* classic = dynamic_cast<const ClassicLevel*>(level))
                m_difficulty = DifficultyName(classic->m_levelDifficulty);
        }
    }
}

// Needs NoteMatchEnd and a set m_result beforehand. A result other than "won" or "bonus" counts as
// lost, so won, bonus and lost add up to the number of matches.
void AutoplayDriver::FinishMatch() {
    ++m_summary.matches;
    if (m_result == "won")
        ++m_summary.won;
    else if (m_result == "bonus")
        ++m_summary.bonus;
    else
        ++m_summary.lost;
    if (m_tournamentLevel) ++m_summary.tournaments;
    m_summary.softCurrency =
        ApplicationManager::isInitialized() ? ApplicationManager::datas().softCurrency() : 0;
    if (out) {
        *out << "match " << m_summary.matches << ": level " << m_levelIndex << " \"" << m_levelName
             << "\", difficulty " << m_difficulty << ", player " << m_playerTotal << ", opponent "
             << m_opponentTotal << ", " << m_result;
        if (m_result == "bonus")
            *out << ", money " << Scene::MainScene::UI::MoneyBonusPanel::MoneyText(m_bonusMoney);
        *out << ", coins " << m_summary.softCurrency << (m_tournamentLevel ? ", tournament" : "") << "\n";
        // Flushed for each match so that the progress shows during a long run and survives an
        // abrupt end.
        out->flush();
    }
}

void AutoplayDriver::Update() {
    if (done()) return;
    if (m_tapUpPending) {  // the second half of a tap
        engine::Input::InjectFingerUp(kFinger, m_tapPoint);
        m_tapUpPending = false;
        // The finger-up takes the whole update, so no phase starts another tap while one is held.
        return;
    }
    // Only a running match gets the match timeout; the other phases wait for buttons.
    const double limit = m_phase == Phase::InMatch ? options.matchTimeout : options.buttonTimeout;
    const std::string matchNumber = std::to_string(m_summary.matches + 1);
    switch (m_phase) {
        case Phase::WaitStart:
            if (BonusCourseBegun()) {  // the menu starts a bonus course itself
                BeginMatch();
            } else if (MenuVisitRunning()) {
                // The limit applies only until the visit begins. After that the visit's own result
                // decides.
                if (!m_visitStarted && Waited() > limit)
                    Fail("no tappable \"StartGameButton\" within " + std::to_string(static_cast<int>(limit)) +
                         " s (match " + matchNumber + ")");
            } else if (TryTap(kStartButton)) {
                BeginMatch();
            } else if (Waited() > limit) {
                Fail("no tappable \"StartGameButton\" within " + std::to_string(static_cast<int>(limit)) +
                     " s (match " + matchNumber + ")");
            }
            return;
        case Phase::InMatch:
            // A level that ends through its own event shows its result popup without the
            // notice (looked for once the popup left behind by a retry has surely closed).
            if (m_matchFinished || m_bonusFinished ||
                (Waited() > kShortestMatch &&
                 (FindTappable(kCollectButton) || FindTappable(kNoThanksButton)))) {
                // Must come before any tap on the result popup, since a tap there can lead away
                // from the level.
                NoteMatchEnd();
                Enter(Phase::WaitResult);
            } else if (Waited() > limit) {
                Fail("match " + matchNumber + " did not end within " +
                     std::to_string(static_cast<int>(limit)) + " s");
            }
            return;
        case Phase::WaitResult: {
            // These popups can cover the result buttons, which would then not be tappable, so they
            // are closed first, one tap per update.
            for (const char* name : kDismissButtons)
                if (TryTap(name)) return;
            const bool last = m_summary.matches + 1 >= options.matches;
            // Set only when the bonus stage reported its own end. A bonus level that ended in
            // another way goes through the ordinary collect buttons below and still yields
            // "bonus".
            if (m_bonusEnded) {  // the bonus display's result
                if (TryTap(kBonusCollectButton)) {
                    m_result = "bonus";
                    Enter(Phase::WaitMenu);
                } else if (Waited() > limit) {
                    Fail(std::string("no tappable \"") + kBonusCollectButton + "\" within " +
                         std::to_string(static_cast<int>(limit)) + " s after match " + matchNumber);
                }
                return;
            }
            // The order decides the result: if a collect button and the no-thanks button are both
            // tappable, the match is not counted as lost.
            if (TryTap(kCollectButton) || TryTap(Scene::MainScene::UI::WinPopup::kTournamentCollectName) ||
                TryTap(Scene::MainScene::UI::WinPopup::kTournamentNextName)) {
                m_result = m_bonusLevel ? "bonus" : "won";
                Enter(Phase::WaitMenu);
            } else if (options.retryOnLoss && !last && TryTap(kRetryButton)) {
                // Not reached for the last match. With 3 wanted and 2 counted, 2 + 1 >= 3 makes it
                // the last, so the no-thanks button is used and the run ends through the menu.
                m_result = "lost";
                FinishMatch();  // the retry replays the level at once: the next match has begun
                BeginMatch();
            } else if (TryTap(kNoThanksButton)) {
                m_result = "lost";
                Enter(Phase::WaitMenu);
            } else if (Waited() > limit) {
                Fail("no tappable \"CollectButton\" or \"NoThanksButton\" within " +
                     std::to_string(static_cast<int>(limit)) + " s after match " + matchNumber);
            }
            return;
        }
        case Phase::WaitMenu: {
            for (const char* name : kDismissButtons)
                if (TryTap(name)) return;
            if (TryTap(kTournamentPrizeClaim)) return;
            const bool bonus = BonusCourseBegun();
            UI::AUIManager* ui = Scene::MainScene::MainSceneManager::CurrentUI();
            const bool onMenu = ui && dynamic_cast<Scene::MainScene::UI::MainPanel*>(ui->currentPanel());
            // The match is counted once the game has visibly moved on: a bonus course runs, the
            // start button is tappable, or the menu is up under a popup. The phase lasts many
            // updates, and m_matchCounted keeps it from being counted twice.
            if (!m_matchCounted && (bonus || FindTappable(kStartButton) || (onMenu && m_visitStarted) ||
                                    (onMenu && ui->activePopup()))) {
                FinishMatch();
                m_matchCounted = true;
                // Checked before any start tap, so no match beyond the requested number begins.
                if (m_summary.matches >= options.matches) {
                    Enter(Phase::Done);
                    return;
                }
            }
            if (m_matchCounted && bonus) {
                BeginMatch();
            } else if (m_matchCounted && !MenuVisitRunning() && !done()) {
                // Reached only after the visit has ended without a failure. If the button is not
                // tappable yet, the phase stays and the next update tries again.
                if (TryTap(kStartButton)) BeginMatch();
            } else if (Waited() > limit + (m_visitStarted ? AutoplayMenuVisit::kStepLimit : 0.0)) {
                Fail("no tappable \"StartGameButton\" (nor a bonus course started) within " +
                     std::to_string(static_cast<int>(limit)) + " s after match " + matchNumber);
            }
            return;
        }
        case Phase::Done:
        case Phase::Failed:
            return;
    }
}

// The values are all numbers, so nothing needs escaping. The text has no line break;
// FinishAutoplay adds it.
std::string AutoplaySummaryJson(const AutoplaySummary& summary) {
    std::ostringstream text;
    text << "{\"matches\": " << summary.matches << ", \"won\": " << summary.won
         << ", \"lost\": " << summary.lost << ", \"bonus\": " << summary.bonus
         << ", \"softCurrency\": " << summary.softCurrency << ", \"itemsBought\": " << summary.itemsBought
         << ", \"tournaments\": " << summary.tournaments
         << ", \"missionsClaimed\": " << summary.missionsClaimed << "}";
    return text.str();
}

std::shared_ptr<AutoplayHandle> AttachAutoplay(RunOptions& run, const AutoplayOptions& options,
                                               std::ostream& out, std::ostream& err) {
    auto handle = std::make_shared<AutoplayHandle>();
    std::function<bool()> previous = run.interrupted;
    // The callback copies the options and shares the handle, but keeps references to both streams,
    // so these must outlive the run. An earlier callback is asked first and can still end the run.
    run.interrupted = [handle, previous, options, &out, &err]() {
        if (previous && previous()) return true;
        if (!handle->m_started) {
            // Without a Runtime there is nothing to attach to yet; the next call tries again.
            if (!engine::Runtime::HasCurrent()) return false;
            engine::GameObject* object = engine::GameObject::Create("Autoplay");
            // Keeps the driver alive when scenes change, since its counts span several matches.
            engine::Runtime::Current().DontDestroyOnLoad(object);
            object->SetActive(false);  // the options are set before the creation step
            auto* driver = object->AddComponent<AutoplayDriver>();
            driver->options = options;
            driver->out = &out;
            driver->err = &err;
            object->SetActive(true);
            handle->m_driver = driver;
            handle->m_started = true;
        }
        // Copied while the manager is up, because FinishAutoplay may need the folder after the
        // manager has gone.
        if (ApplicationManager::isInitialized())
            handle->m_dataFolder = ApplicationManager::environment().dataFolder;
        const AutoplayDriver* driver = handle->m_driver.Get();
        // Ends the run without setting m_done, so FinishAutoplay reports this error and returns 1.
        if (!driver) {
            handle->m_error = "the driver was destroyed";
            return true;
        }
        // Copied on each call, not only at the end, so a run that stops early still has its latest
        // counts.
        handle->m_summary = driver->summary();
        if (!driver->done()) return false;
        handle->m_done = true;
        handle->m_exitCode = driver->exitCode();
        handle->m_error = driver->error();
        return true;
    };
    return handle;
}

// The balance comes from the live data if the manager is still up, else from the saved file, else
// from the last summary. The JSON goes to out and the notes to err, which keeps the two apart.
int FinishAutoplay(const AutoplayHandle& handle, int runExitCode, std::ostream& out, std::ostream& err) {
    AutoplaySummary summary = handle.summary();
    if (ApplicationManager::isInitialized()) {
        summary.softCurrency = ApplicationManager::datas().softCurrency();
    } else if (!handle.dataFolder().empty()) {
        // The run is over: what the file holds is what the player has.
        std::string note;
        summary.softCurrency = SavedBalance(handle.dataFolder() / SavedDatas::FILENAME, note);
        if (!note.empty()) err << "autoplay: " << note << "\n";
    }
    out << AutoplaySummaryJson(summary) << "\n";
    if (!handle.done()) {
        err << "autoplay: the run ended after " << handle.summary().matches
            << " matches, before the driver was done"
            << (handle.error().empty() ? "" : " (" + handle.error() + ")") << "\n";
        return 1;
    }
    // A failure of the driver outranks the run's own code: driver 0 and run 2 give 2, driver 1 and
    // run 2 give 1.
    return handle.exitCode() != 0 ? handle.exitCode() : runExitCode;
}

}  // namespace Vantor::App
