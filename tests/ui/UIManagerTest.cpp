// The UI manager's open / back / close protocol, driven by scripted sequences
// of steps over a small scene: three panels, closable and non-closable
// popups, a popup the manager does not list, a top canvas and the wait overlay.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "ui/AConfirmPopup.h"
#include "ui/AUIManager.h"
#include "ui/HideUI.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::UI;

// Hooks run, in order: "A+" / "A-" panel shown / hidden, "P1+" / "P1-" popup
// shown / hidden, "P1.close" its OnClose, "leave" the root left.
std::vector<std::string>& Trace() {
    // One list for the whole process, shared by every traced class. It outlives each test, so the
    // fixture clears it before and after a run.
    static std::vector<std::string> trace;
    return trace;
}

// The characters make up the label, so Panel<'A'> records "A+" and "A-". The hooks only record and
// do not call on to AUIPanel.
template <char... Name>
class Panel : public AUIPanel {
  public:
    static std::string Label() { return std::string{Name...}; }
    void OnEnable() override { Trace().push_back(Label() + "+"); }
    void OnDisable() override { Trace().push_back(Label() + "-"); }
    // The manager's Back asks this before it leaves the panel. False keeps the panel up, unless
    // the back is forced.
    bool OnBackAction() override { return !refuseBack; }
    bool refuseBack = false;
};
// Named classes (not aliases): the manager's messages and history show class names.
class PanelA : public Panel<'A'> {};
class PanelB : public Panel<'B'> {};
class PanelC : public Panel<'C'> {};
class PanelX : public AUIPanel {};  // never registered

// Adds tracing to a popup base without replacing its behaviour: each hook records first and then
// calls Base. What the Base step sets off therefore lands after the popup's own entry, as in "P1-
// A+" when closing a popup shows a hidden panel again.
template <typename Base, char... Name>
class TracedPopup : public Base {
  public:
    static std::string Label() { return std::string{Name...}; }
    void OnEnable() override {
        Trace().push_back(Label() + "+");
        Base::OnEnable();
    }
    void OnDisable() override {
        Trace().push_back(Label() + "-");
        Base::OnDisable();
    }

  protected:
    void OnClose() override {
        Trace().push_back(Label() + ".close");
        Base::OnClose();
    }
};
class PopupP1 : public TracedPopup<AClosablePopup, 'P', '1'> {};
class PopupP2 : public TracedPopup<AClosablePopup, 'P', '2'> {};
class PopupN : public TracedPopup<AUIPopup, 'N'> {};        // not closable by the back action
// Lets the tests tell being in the scene from being registered: its lookup fails although the
// object exists.
class PopupU : public TracedPopup<AClosablePopup, 'U'> {};  // in the scene, not listed
class PopupX : public AUIPopup {};

class Overlay : public AUITopCanvas {};
// Not put in the scene or the screens, so that showing and hiding it take the failing path.
class OverlayX : public AUITopCanvas {};

// Makes the active popup readable and traces leaving the root. The manager puts its class name
// into the messages it logs, so renaming this class breaks the expected texts below.
class TestUIManager : public AUIManager {
  public:
    using AUIManager::AUIManager;
    AUIPopup* shownPopup() const { return activePopup(); }

  protected:
    void OnLeaveRootPanel() override {
        Trace().push_back("leave");
        AUIManager::OnLeaveRootPanel();  // no scene manager here: nothing more
    }
};

// Builds the scene under one canvas and then the manager over it. The members are plain pointers
// to components of engine objects, and nothing here deletes them.
class UIManagerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        canvasObject = engine::GameObject::Create("UICanvas");
        canvasObject->AddComponent<engine::Canvas>();
        a = Make<PanelA>("A");
        b = Make<PanelB>("B");
        c = Make<PanelC>("C");
        p1 = Make<PopupP1>("P1");
        p2 = Make<PopupP2>("P2");
        n = Make<PopupN>("N");
        u = Make<PopupU>("U");
        // The manager hides only what it is given, and this popup is not in the list, so it has to
        // be switched off by hand.
        u->gameObject().SetActive(false);
        overlay = Make<Overlay>("Overlay");
        processing = Make<ProcessingPopup>("Processing");
        // Handed over in its own field and not among the popups. It starts hidden, so that being
        // active later means a step opened it.
        processing->gameObject().SetActive(false);
        AUIManager::Screens screens;
        screens.panels = {a, nullptr, b, c};  // an empty entry is skipped
        screens.popups = {p1, p2, n};
        screens.topCanvases = {overlay};
        screens.processingPopup = processing;
        // Added last, because the screens must exist by then: creation registers them and hides
        // the listed panels and popups.
        manager = canvasObject->AddComponent<TestUIManager>(screens);
        // Building the scene and hiding it again has already fired the hooks. Dropping those
        // entries lets a sequence that opens A begin with "A+".
        Trace().clear();
    }
    void TearDown() override { Trace().clear(); }

    template <typename T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name, canvasObject)->AddComponent<T>();
    }

    engine::Component* Named(const std::string& name) const {
        // Holds panels and popups only, so the steps cannot reach the overlays by name. The "hide"
        // and "show" steps use the result at once and must name one of these.
        for (engine::Component* s : std::vector<engine::Component*>{a, b, c, p1, p2, n, u})
            if (s->gameObject().name() == name) return s;
        return nullptr;
    }
    // Gives null for an unknown name and also for a name of the other kind, such as "P1".
    AUIPanel* PanelNamed(const std::string& name) const { return dynamic_cast<AUIPanel*>(Named(name)); }
    AUIPopup* PopupNamed(const std::string& name) const { return dynamic_cast<AUIPopup*>(Named(name)); }

    // One step of a sequence: "open A", "open A nopush", "open A additive",
    // "open X", "alltime B", "close A", "root", "back", "back force",
    // "refuse C", "popup P1", "popup X", "closepopup P1", "closeactive",
    // "closeactive force", "processing", "hide A", "show U", "hide U".
    void Run(const std::string& step) {
        // Reads up to three words, and those that are not there stay empty. A plain "back"
        // therefore leaves the second word empty and is not forced.
        std::istringstream in(step);
        std::string verb, what, option;
        in >> verb >> what >> option;
        // "open B" gives push without additive, and "open B nopush" gives neither. "open B
        // additive" gives both, so the old panel is recorded in the history and still stays up.
        const bool push = option != "nopush", additive = option == "additive";
        if (verb == "open" && what == "A")
            manager->OpenPanel<PanelA>(push, additive);
        else if (verb == "open" && what == "B")
            manager->OpenPanel<PanelB>(push, additive);
        else if (verb == "open" && what == "C")
            manager->OpenPanel<PanelC>(push, additive);
        else if (verb == "open" && what == "X")
            manager->OpenPanel<PanelX>(push, additive);
        else if (verb == "alltime" && what == "B")
            manager->OpenPanelAllTime<PanelB>();
        else if (verb == "close" && what == "A")
            manager->ClosePanel<PanelA>();
        else if (verb == "close" && what == "B")
            manager->ClosePanel<PanelB>();
        else if (verb == "root")
            manager->SetCurrentPanelAsRoot();
        else if (verb == "back")
            manager->Back(what == "force");
        else if (verb == "refuse")
            static_cast<PanelC*>(c)->refuseBack = true;
        else if (verb == "popup" && what == "X")
            manager->OpenPopup<PopupX>();
        else if (verb == "popup")
            manager->OpenPopup(PopupNamed(what));
        else if (verb == "closepopup" && what == "P1")
            manager->ClosePopup<PopupP1>();
        else if (verb == "closeactive")
            manager->CloseActivePopup(what == "force");
        else if (verb == "processing")
            manager->OpenProcessingPopup("Loading ad");
        else if (verb == "hide")
            Named(what)->gameObject().SetActive(false);
        else if (verb == "show")
            Named(what)->gameObject().SetActive(true);
        else
            FAIL() << "unknown step " << step;
    }

    // The names of the panels whose objects are active, in A, B, C order.
    std::string ShownPanels() const {
        // Looks at each object's own active flag, so more than one panel can be listed: after
        // "open A" and "open B nopush" the text is "A,B".
        std::string shown;
        for (AUIPanel* p : {a, b, c})
            if (p->gameObject().activeSelf()) shown += (shown.empty() ? "" : ",") + p->gameObject().name();
        return shown;
    }
    std::string History() const {
        // The manager's history holds types rather than panels, so class names come out here
        // ("PanelA"), while the other helpers give object names ("A").
        std::string names;
        for (const auto& type : manager->previousPanels())
            names += (names.empty() ? "" : ",") + ClassNameOf(type);
        return names;
    }
    static std::string Name(const engine::Component* component) {
        // Stands in for null, so that "no panel" and "no popup" can be written as text in the
        // table.
        return component ? component->gameObject().name() : "-";
    }

    // Declared first and so destroyed last, after the other members of the fixture.
    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
    AUIPanel *a = nullptr, *b = nullptr, *c = nullptr;
    AUIPopup *p1 = nullptr, *p2 = nullptr, *n = nullptr, *u = nullptr;
    Overlay* overlay = nullptr;
    ProcessingPopup* processing = nullptr;
    TestUIManager* manager = nullptr;
};

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

// One row of the table: the steps to run and what must hold afterwards. The state fields describe
// the end only, while the hooks and the problems cover the whole run, so a wrong order on the way
// shows even when the end state is right.
struct Sequence {
    const char* name;
    // Needs at least one entry, because the test reads the last step to decide whether the wait
    // overlay should be up.
    std::vector<std::string> steps;
    const char* current;  // "-": none
    const char* root;
    const char* history;                // class names, oldest first
    const char* shown;                  // panels whose objects are active
    const char* popup;                  // the active popup, "-": none
    const char* hooks;                  // the trace of the whole sequence
    // Warnings come first and then errors, whatever order they were logged in.
    std::vector<std::string> problems;  // warnings and errors logged
};

class UIManagerSequences : public UIManagerFixture, public ::testing::WithParamInterface<Sequence> {};

// Compared as whole texts, so the manager's class name, the brackets and the final full stop all
// have to match.
const char* kMissingPanel = "TestUIManager - Do not have panel [PanelX].";
const char* kMissingPopup = "TestUIManager - Do not have popup [PopupX].";
const char* kRootWarning = "TestUIManager - You attempting to close manually the root panel";

// clang-format off
const Sequence kSequences[] = {
    {"FirstOpenIsCurrentAndRoot", {"open A"}, "A", "A", "", "A", "-", "A+", {}},
    {"OpenHidesAndRecordsTheLeftPanel", {"open A", "open B"}, "B", "A", "PanelA", "B", "-", "A+ A- B+", {}},
    {"BackReturnsToThePreviousPanel", {"open A", "open B", "back"}, "A", "A", "", "A", "-",
     "A+ A- B+ B- A+", {}},
    {"BackAtTheRootLeaves", {"open A", "open B", "back", "back"}, "A", "A", "", "A", "-",
     "A+ A- B+ B- A+ leave", {}},
    {"OpenWithoutHistoryKeepsTheOldPanelUp", {"open A", "open B nopush"}, "B", "A", "", "A,B", "-", "A+ B+", {}},
    {"AdditiveOpenRecordsButKeepsTheOldPanelUp", {"open A", "open B additive"}, "B", "A", "PanelA", "A,B", "-",
     "A+ B+", {}},
    {"ReopeningTheCurrentPanelCyclesItAndRecordsIt", {"open A", "open A"}, "A", "A", "PanelA", "A", "-",
     "A+ A- A+", {}},
    {"BackAfterReopeningOverItselfShowsItAgainAndLeaves", {"open A", "open A", "back"}, "A", "A", "", "A", "-",
     "A+ A- A+ A- A+ leave", {}},
    {"ClosingTheRootByHandIsRefused", {"open A", "close A"}, "A", "A", "", "A", "-", "A+", {kRootWarning}},
    {"ClosingARecordedPanelDropsItFromTheHistory", {"open A", "open B", "open C", "close A"}, "C", "A",
     "PanelB", "C", "-", "A+ A- B+ B- C+", {}},
    {"BackSkipsAClosedPanel", {"open A", "open B", "open C", "close B", "back"}, "A", "A", "", "A", "-",
     "A+ A- B+ B- C+ C- A+", {}},
    {"SetRootForgetsTheHistory", {"open A", "open B", "root", "back"}, "B", "B", "", "B", "-",
     "A+ A- B+ leave", {}},
    {"AllTimePanelStaysUpUnderTheCurrent", {"open A", "alltime B"}, "A", "A", "", "A,B", "-", "A+ B+", {}},
    {"RefusedBackStays", {"open A", "open C", "refuse C", "back"}, "C", "A", "PanelA", "C", "-", "A+ A- C+", {}},
    {"ForcedBackOverridesTheRefusal", {"open A", "open C", "refuse C", "back force"}, "A", "A", "", "A", "-",
     "A+ A- C+ C- A+", {}},
    {"UnknownPanelFailsAndChangesNothing", {"open A", "open X"}, "A", "A", "", "A", "-", "A+", {kMissingPanel}},
    {"UnknownPopupFails", {"popup X"}, "-", "-", "", "", "-", "", {kMissingPopup}},
    {"PopupBecomesActive", {"open A", "popup P1"}, "A", "A", "", "A", "P1", "A+ P1+", {}},
    {"OpeningAnActivePopupAgainDoesNothing", {"open A", "popup P1", "popup P1"}, "A", "A", "", "A", "P1",
     "A+ P1+", {}},
    {"SecondPopupClosesTheFirst", {"open A", "popup P1", "popup P2"}, "A", "A", "", "A", "P2",
     "A+ P1+ P2+ P1.close P1-", {}},
    {"BackClosesAClosablePopupFirst", {"open A", "open B", "popup P1", "back"}, "B", "A", "PanelA", "B", "-",
     "A+ A- B+ P1+ P1.close P1-", {}},
    {"BackLeavesANonClosablePopupAlone", {"open A", "popup N", "back"}, "A", "A", "", "A", "N", "A+ N+", {}},
    {"ForcedCloseClosesANonClosablePopup", {"open A", "popup N", "closeactive force"}, "A", "A", "", "A", "-",
     "A+ N+ N.close N-", {}},
    {"UnforcedCloseLeavesANonClosablePopup", {"open A", "popup N", "closeactive"}, "A", "A", "", "A", "N",
     "A+ N+", {}},
    {"ClosePopupByClass", {"open A", "popup P1", "closepopup P1"}, "A", "A", "", "A", "-", "A+ P1+ P1.close P1-",
     {}},
    {"ClosingAPopupReshowsAHiddenPanel", {"open A", "hide A", "popup P1", "closepopup P1"}, "A", "A", "", "A",
     "-", "A+ A- P1+ P1.close P1- A+", {}},
    {"UnlistedPopupNeverBecomesActiveButReshowsThePanel", {"open A", "hide A", "show U", "hide U"}, "A", "A", "",
     "A", "-", "A+ A- U+ U- A+", {}},
    {"BackClosesOnlyTheWaitOverlay", {"open A", "open B", "popup P1", "processing", "back"}, "B", "A", "PanelA",
     "B", "P1", "A+ A- B+ P1+", {}},
    {"BackAfterTheWaitOverlayClosesThePopup", {"open A", "popup P1", "processing", "back", "back"}, "A", "A", "",
     "A", "-", "A+ P1+ P1.close P1-", {}},
};
// clang-format on

TEST_P(UIManagerSequences, EndsInTheExpectedState) {
    const Sequence& s = GetParam();
    // Starts after SetUp, so anything logged while the manager was created is not held against the
    // sequence.
    engine::LogCapture logs;
    // One row traced: "open A", "open A", "back". The second open hides A, records PanelA and
    // shows A again. Back takes PanelA from the history, so A is hidden and shown once more, and
    // as A is also the root, "leave" follows. The trace is "A+ A- A+ A- A+ leave".
    for (const std::string& step : s.steps) Run(step);

    EXPECT_EQ(Name(manager->currentPanel()), s.current);
    EXPECT_EQ(Name(manager->rootPanel()), s.root);
    EXPECT_EQ(History(), s.history);
    EXPECT_EQ(ShownPanels(), s.shown);
    EXPECT_EQ(Name(manager->shownPopup()), s.popup);
    // Fixes the order of the hooks as well as their number. When a second popup replaces the
    // first, the new one is shown before the old one closes: "P2+ P1.close P1-".
    EXPECT_EQ(Joined(Trace()), s.hooks);
    std::vector<std::string> problems = logs.Texts(engine::LogLevel::Warning);
    for (const auto& e : logs.Texts(engine::LogLevel::Error)) problems.push_back(e);
    // An empty expectation counts too: a sequence with no listed problems must log no warning and
    // no error.
    EXPECT_EQ(problems, s.problems);
    // The wait overlay is up exactly when the last step opened it.
    EXPECT_EQ(processing->gameObject().activeSelf(), s.steps.back() == "processing");
}

// The row names become test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, UIManagerSequences, ::testing::ValuesIn(kSequences),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UIManagerFixture, CreationRegistersScreensAndHidesPanelsAndPopups) {
    // U is left out, since the fixture and not the manager switched it off.
    for (engine::Component* s : std::vector<engine::Component*>{a, b, c, p1, p2, n})
        EXPECT_FALSE(s->gameObject().activeSelf()) << s->gameObject().name();
    EXPECT_TRUE(overlay->gameObject().activeSelf());  // top canvases keep their authored state
    EXPECT_EQ(manager->canvas(), canvasObject->GetComponent<engine::Canvas>());
    EXPECT_EQ(manager->GetPanel<PanelB>(), b);
    EXPECT_EQ(manager->GetPopup<PopupP2>(), p2);
    EXPECT_EQ(manager->GetTopCanvas<Overlay>(), overlay);
}

TEST_F(UIManagerFixture, LookUpsOfUnregisteredClassesLogAndGiveNothing) {
    engine::LogCapture logs;
    EXPECT_EQ(manager->GetPanel<PanelX>(), nullptr);
    // PopupU has an object in the scene but was never listed, so the lookup goes by registration
    // and does not search the scene.
    EXPECT_EQ(manager->GetPopup<PopupU>(), nullptr);
    EXPECT_EQ(manager->ShowTopCanvas<OverlayX>(), nullptr);
    manager->HideTopCanvas<OverlayX>();
    manager->ClosePopup<PopupX>();
    // Each of the five calls logs exactly one error, in the order of the calls. Hiding or closing
    // an unregistered class is reported just like looking it up.
    EXPECT_EQ(logs.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{kMissingPanel, "TestUIManager - Do not have popup [PopupU].",
                                        "TestUIManager - Do not have topCanvas [OverlayX].",
                                        "TestUIManager - Do not have topCanvas [OverlayX].", kMissingPopup}));
}

TEST_F(UIManagerFixture, TopCanvasesOnlyChangeVisibility) {
    EXPECT_EQ(manager->ShowTopCanvas<Overlay>(), overlay);
    EXPECT_TRUE(overlay->Visible());
    manager->HideTopCanvas<Overlay>();
    EXPECT_FALSE(overlay->Visible());
    // Hiding a top canvas changes Visible but leaves its object active, unlike panels and popups,
    // whose objects are switched off.
    EXPECT_TRUE(overlay->gameObject().activeSelf());
}

TEST_F(UIManagerFixture, WaitOverlayShowsItsMessageAndLogsItsClosing) {
    auto* label =
        engine::GameObject::Create("Message", &processing->gameObject())->AddComponent<engine::Text>();
    // Set before opening, because the opening writes the message into this label.
    processing->m_message = label;
    manager->OpenProcessingPopup("Loading ad");
    EXPECT_TRUE(processing->gameObject().activeSelf());
    EXPECT_EQ(label->text(), "Loading ad");
    // Begins after the opening, so the two expected lines belong to the closing alone.
    engine::LogCapture logs;
    manager->CloseProcessingPopup();
    EXPECT_FALSE(processing->gameObject().activeSelf());
    EXPECT_EQ(logs.Texts(engine::LogLevel::Debug),
              (std::vector<std::string>{"processingPopup must close !!!", "processingPopup closed !!!"}));
}

// A panel that files itself under another class: the typed look-up of its
// own class finds nothing, the look-up of the other class is not a match.
class Impostor : public AUIPanel {
  public:
    // The manager files a panel under what this returns and not under its C++ class. The entry for
    // PanelX is therefore found but fails the check that it really is a PanelX.
    std::type_index GetType() const override { return typeid(PanelX); }
};

TEST(UIManagerRegistry, PanelsAreKeyedByTheirReportedTypeAndDuplicatesAreRefused) {
    engine::Runtime runtime;
    auto* canvasObject = engine::GameObject::Create("UICanvas");
    auto* impostor = engine::GameObject::Create("Impostor", canvasObject)->AddComponent<Impostor>();
    auto* first = engine::GameObject::Create("First", canvasObject)->AddComponent<PanelA>();
    auto* second = engine::GameObject::Create("Second", canvasObject)->AddComponent<PanelA>();
    // Capturing starts before the manager is added, since the refusal of the duplicate is logged
    // during registration.
    engine::LogCapture logs;
    AUIManager::Screens screens;
    // The order decides which duplicate wins: the first PanelA is kept and the second is refused
    // with an error.
    screens.panels = {impostor, first, second};
    auto* manager = canvasObject->AddComponent<TestUIManager>(screens);

    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[PanelA]"));  // the second one
    EXPECT_EQ(manager->GetPanel<PanelA>(), first);
    EXPECT_EQ(manager->GetPanel<PanelX>(), nullptr);    // filed under PanelX, but not a PanelX
    EXPECT_EQ(manager->OpenPanel(impostor), impostor);  // the untyped form opens it by its reported type
    EXPECT_EQ(manager->currentPanel(), impostor);
    EXPECT_EQ(manager->ClassName(), "TestUIManager");
}

// ---- closable and confirmation popups ----

class Confirm : public AConfirmPopup {};

// A confirmation popup with three buttons under its own manager. Each test counts how often the
// confirm, decline and closed events fire.
class ConfirmPopupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        canvasObject = engine::GameObject::Create("UICanvas");
        auto* object = engine::GameObject::Create("Confirm", canvasObject);
        // Kept off while the buttons and the popup are added, so that the three buttons are wired
        // before the popup is first shown.
        object->SetActive(false);
        accept = engine::GameObject::Create("Accept", object)->AddComponent<PushButton>();
        decline = engine::GameObject::Create("Decline", object)->AddComponent<PushButton>();
        close = engine::GameObject::Create("Close", object)->AddComponent<PushButton>();
        popup = object->AddComponent<Confirm>();
        popup->m_acceptButton = accept;
        popup->m_declineButton = decline;
        popup->m_closeButton = close;
        AUIManager::Screens screens;
        screens.popups = {popup};
        manager = canvasObject->AddComponent<TestUIManager>(screens);
    }
    // Subscribes anew on each call, because closing the popup drops its listeners. A popup opened
    // through the manager directly has none of these counters attached.
    void Open() {
        manager->OpenPopup<Confirm>();
        tokens.push_back(popup->onConfirm.Subscribe([this] { ++confirmed; }));
        tokens.push_back(popup->onDecline.Subscribe([this] { ++declined; }));
        tokens.push_back(popup->onClosed.Subscribe([this] { ++closed; }));
    }

    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
    PushButton *accept = nullptr, *decline = nullptr, *close = nullptr;
    Confirm* popup = nullptr;
    TestUIManager* manager = nullptr;
    // Declared after the runtime and so destroyed before it: the subscriptions go while the
    // runtime still stands.
    std::vector<engine::Subscription> tokens;
    int confirmed = 0, declined = 0, closed = 0;
};

// The counts are totals after all the presses. "open" is the expected end state, both of the
// popup's object and of the manager's active popup.
struct ConfirmCase {
    const char* name;
    std::vector<std::string> presses;  // "accept", "decline", "close", "back"
    int confirmed, declined, closed;
    bool open;
};

class ConfirmPopupPresses : public ConfirmPopupFixture, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmPopupPresses, FireEachListenerAsExpected) {
    const ConfirmCase& k = GetParam();
    Open();
    for (const std::string& press : k.presses) {
        if (press == "accept") accept->InvokeOnClick();
        if (press == "decline") decline->InvokeOnClick();
        if (press == "close") close->InvokeOnClick();
        // Takes the manager's unforced path, so it closes the popup only because this kind accepts
        // the back action.
        if (press == "back") manager->Back();
    }
    EXPECT_EQ(confirmed, k.confirmed);
    // Closing declines unless a decline has already been sent: "decline" then "close" gives one
    // and not two. Accepting does not count as an answer here, so "accept" then "close" gives one
    // confirm, one decline and one closed.
    EXPECT_EQ(declined, k.declined);
    EXPECT_EQ(closed, k.closed);
    EXPECT_EQ(popup->gameObject().activeSelf(), k.open);
    // The popup and the manager must agree: it is the active popup exactly as long as its object
    // is up.
    EXPECT_EQ(manager->shownPopup() == popup, k.open);
    if (!k.open) {
        // Closing dropped every listener: a later opening starts clean.
        EXPECT_FALSE(popup->onConfirm.HasSubscribers());
        EXPECT_FALSE(popup->onDecline.HasSubscribers());
        EXPECT_FALSE(popup->onClosed.HasSubscribers());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Presses, ConfirmPopupPresses, ::testing::Values(
    ConfirmCase{"AcceptKeepsThePopupOpen", {"accept", "accept"}, 2, 0, 0, true},
    ConfirmCase{"DeclineDoesNotClose", {"decline"}, 0, 1, 0, true},
    ConfirmCase{"CloseCountsAsDeclining", {"close"}, 0, 1, 1, false},
    ConfirmCase{"DeclineThenCloseDeclinesOnce", {"decline", "close"}, 0, 1, 1, false},
    ConfirmCase{"BackClosesAndDeclines", {"back"}, 0, 1, 1, false},
    ConfirmCase{"AcceptThenCloseStillDeclines", {"accept", "close"}, 1, 1, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

TEST_F(ConfirmPopupFixture, ClosedListenersFireOnTheNextCloseOnly) {
    Open();
    close->InvokeOnClick();
    // Opened through the manager and not through Open(), so no new listeners are added. If the
    // first close had kept the old ones, both counts below would be 2.
    manager->OpenPopup<Confirm>();
    close->InvokeOnClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(declined, 1);
}

// The debug toggle: the first click hides its target, the next shows it.
TEST(HideUIToggle, AlternatesTheTargetAndLogsTheFlag) {
    engine::Runtime runtime;
    auto* target = engine::GameObject::Create("HUD");
    auto* button = engine::GameObject::Create("HideButton")->AddComponent<engine::Button>();
    auto* toggle = engine::GameObject::Create("HideUI")->AddComponent<Vantor::HideUI>();
    toggle->m_button = button;
    toggle->m_ui = target;
    // Gives the toggle a frame with its button and target set before the first click arrives.
    runtime.RunFrames(1);
    engine::LogCapture logs;
    std::vector<bool> shown;
    // Three clicks cover the first hide, the return and a second hide. The target is read right
    // after each click, without a frame between.
    for (int i = 0; i < 3; ++i) {
        button->onClick.Invoke();
        shown.push_back(target->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    // The logged flag is the new state of the target: "False" goes with the click that hides it.
    EXPECT_EQ(logs.Texts(engine::LogLevel::Info), (std::vector<std::string>{"False", "True", "False"}));
}

}  // namespace
