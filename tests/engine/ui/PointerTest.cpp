/*
 * Drives pointer presses, moves, releases and cancels against buttons laid out on a canvas and
 * checks who gets the click. Most tests feed EventSystem directly, which answers at once, so they
 * can assert between calls; one goes through Input and needs runtime frames before anything
 * arrives. Positions are written in canvas units and turned into window pixels by Screen or
 * CenterOf before they reach EventSystem. Clicks are counted by a subscriber on the button and
 * drags by a component on an ancestor, so a press can be followed from the object hit to the
 * handler that ends up with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "support/UiTestSupport.h"

using engine::Button;
using engine::EventSystem;
using engine::GameObject;
using uitest::UiFixture;

namespace {

// Counts the clicks of a button.
struct ClickCounter {
    // The handler captures this, so a counter has to stay at the address where it was built:
    // copying or moving one would leave the handler counting into the old object.
    explicit ClickCounter(Button* button) : token(button->onClick.Subscribe([this] { ++clicks; })) {}
    int clicks = 0;
    engine::Subscription token;
};

// Records every drag notice with its delta.
class DragRecorder : public engine::Component, public engine::DragHandler {
  public:
    void OnBeginDrag(const engine::PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(const engine::PointerEventData& e) override {
        log.push_back("drag");
        // Summing the deltas shows whether any movement is lost between the press and the first
        // drag notice.
        total += e.delta;
    }
    void OnEndDrag(const engine::PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
    glm::vec2 total{0.0f};
};

}  // namespace

class Pointer : public UiFixture {};

TEST_F(Pointer, ClickNeedsTheReleaseOverTheSameButton) {
    Button* a = MakeButton("A", {300, 1000});
    Button* b = MakeButton("B", {900, 1000});
    ClickCounter ca(a), cb(b);
    int downs = 0, ups = 0;
    auto d = a->onPointerDown.Subscribe([&] { ++downs; });
    auto u = a->onPointerUp.Subscribe([&] { ++ups; });

    // This tap also adds one down and one up on A, which is why the totals further on are 2 and
    // not 1.
    Tap(Screen({300, 1000}));
    EXPECT_EQ(ca.clicks, 1);

    // Down on A, up on B: A hears the release but nobody clicks.
    EventSystem::PointerDown(0, Screen({300, 1000}));
    EXPECT_TRUE(a->isPressed());
    EventSystem::PointerUp(0, Screen({900, 1000}));
    EXPECT_EQ(ca.clicks, 1);
    EXPECT_EQ(cb.clicks, 0);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(a->isPressed());

    // Down on A, wander off and come back: still a click.
    EventSystem::PointerDown(0, Screen({300, 1000}));
    EventSystem::PointerMove(0, Screen({900, 1000}));
    // The finger returns to a point 10 units off the first one in both directions, so what matters
    // is being over A again, not being at the same spot. Nothing above A handles drags here, so
    // the long trip to B does not take the press away as it does in DragInsideAScroller.
    EventSystem::PointerMove(0, Screen({310, 1010}));
    EventSystem::PointerUp(0, Screen({310, 1010}));
    EXPECT_EQ(ca.clicks, 2);

    // Down on empty canvas, up on A: no click.
    EventSystem::PointerDown(0, Screen({600, 2000}));
    EventSystem::PointerUp(0, Screen({300, 1000}));
    EXPECT_EQ(ca.clicks, 2);
}

namespace {

// Ways to place or configure a full-screen blocker relative to the button. Adding a value needs a
// branch in the switch of the test and a row in the list of cases, or it is never exercised.
enum class Cover {
    None,
    Blocker,
    InactiveBlocker,
    BlockerInNonBlockingGroup,
    BlockerWithoutRaycastTarget,
    BlockerBelowButton,
    BlockerOnLowerCanvas,
    BlockerOnHigherCanvas,
    BlockerOnCanvasWithoutRaycasts
};

struct CoverCase {
    const char* name;
    Cover cover;
    // True when the tap should get through to the button. The same flag also decides whether a
    // raycast at that point must return the button.
    bool clicks;
};

}  // namespace

class Blocking : public UiFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Blocking, FullScreenBlockerStopsClicksBeneath) {
    const CoverCase& c = GetParam();
    // The button is created before any blocker, so a blocker added later to the same canvas is a
    // later sibling and lies on top. The BlockerBelowButton case has to move it to the front of
    // the sibling list to undo that.
    Button* button = MakeButton("Start", {621, 600}, {960, 220});
    ClickCounter counter(button);
    // Created without a parent, so this is a root canvas beside the main one and only its sort
    // order decides which is on top: -1 puts it beneath the button's canvas, 5 above.
    auto overlayCanvas = [&](int sortOrder) {
        GameObject* o = GameObject::Create("Overlay");
        o->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
        return o;
    };
    switch (c.cover) {
        case Cover::None:
            break;
        case Cover::Blocker:
            Blocker();
            break;
        case Cover::InactiveBlocker:
            Blocker()->SetActive(false);
            break;
        case Cover::BlockerInNonBlockingGroup: {
            GameObject* group = GameObject::Create("Group", canvasObject);
            // Stretched over the canvas so that the group's rectangle covers the button too; a
            // click that gets through is then due to the blocking flag and not to a group that is
            // too small.
            engine::RectTransform::Of(*group).Stretch();
            group->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
            Blocker(group);
            break;
        }
        case Cover::BlockerWithoutRaycastTarget:
            Blocker()->GetComponent<engine::UIImage>()->SetRaycastTarget(false);
            break;
        case Cover::BlockerBelowButton:
            engine::RectTransform::Of(*Blocker()).SetAsFirstSibling();
            break;
        case Cover::BlockerOnLowerCanvas:
            Blocker(overlayCanvas(-1));
            break;
        case Cover::BlockerOnHigherCanvas:
            Blocker(overlayCanvas(5));
            break;
        case Cover::BlockerOnCanvasWithoutRaycasts: {
            GameObject* o = overlayCanvas(5);
            o->GetComponent<engine::Canvas>()->SetRaycasting(false);
            Blocker(o);
            break;
        }
    }
    Tap(CenterOf(button->gameObject()));
    EXPECT_EQ(counter.clicks, c.clicks ? 1 : 0);
    // Asks the raycast directly as well as through the tap. Where no click is expected, this only
    // demands that the result is not the button; what it hits instead is left open.
    EXPECT_EQ(EventSystem::Raycast(CenterOf(button->gameObject())) == &button->gameObject(), c.clicks);
}

// The name in each row becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Covers, Blocking,
    ::testing::Values(CoverCase{"Nothing", Cover::None, true}, CoverCase{"Blocker", Cover::Blocker, false},
                      CoverCase{"InactiveBlocker", Cover::InactiveBlocker, true},
                      CoverCase{"NonBlockingGroup", Cover::BlockerInNonBlockingGroup, true},
                      CoverCase{"NoRaycastTarget", Cover::BlockerWithoutRaycastTarget, true},
                      CoverCase{"EarlierSibling", Cover::BlockerBelowButton, true},
                      CoverCase{"LowerCanvas", Cover::BlockerOnLowerCanvas, true},
                      CoverCase{"HigherCanvas", Cover::BlockerOnHigherCanvas, false},
                      CoverCase{"CanvasWithoutRaycasts", Cover::BlockerOnCanvasWithoutRaycasts, true}),
    [](const ::testing::TestParamInfo<CoverCase>& p) { return std::string(p.param.name); });

// Both buttons share one position and the later one is on top. A button that refuses the press
// must still swallow it, so the count of the lower button has to stay at 0 throughout.
TEST_F(Pointer, NonInteractableButtonsBlockButDoNotClick) {
    Button* below = MakeButton("Below", {621, 1000});
    Button* above = MakeButton("Above", {621, 1000});
    ClickCounter cBelow(below), cAbove(above);
    above->SetInteractable(false);
    Tap(Screen({621, 1000}));
    EXPECT_EQ(cAbove.clicks, 0);
    EXPECT_EQ(cBelow.clicks, 0);

    // The button's own flag is turned on again before it moves into the group, so the group is the
    // only thing left that can make IsInteractable false.
    above->SetInteractable(true);
    GameObject* group = GameObject::Create("Group", canvasObject);
    above->gameObject().SetParent(group);
    auto* g = group->AddComponent<engine::CanvasGroup>();
    g->SetInteractable(false);
    EXPECT_FALSE(above->IsInteractable());
    Tap(Screen({621, 1000}));
    EXPECT_EQ(cAbove.clicks, 0);
    g->SetInteractable(true);
    Tap(Screen({621, 1000}));
    EXPECT_EQ(cAbove.clicks, 1);

    // A disabled button component passes the press to nobody but its graphic still blocks.
    above->SetEnabled(false);
    Tap(Screen({621, 1000}));
    EXPECT_EQ(cAbove.clicks, 1);
    EXPECT_EQ(cBelow.clicks, 0);
}

TEST_F(Pointer, NestedCanvasWithItsOwnSortingRisesAboveOtherCanvases) {
    // A popup canvas (sort 1) with a blocker covers the main canvas, except for
    // a nested canvas of the main one that sorts above it.
    GameObject* popup = GameObject::Create("Popup");
    popup->AddComponent<engine::Canvas>()->SetSortOrder(1);
    Blocker(popup);
    // This box hangs under the main canvas, and the button at (300, 200) sits in the middle of its
    // 600 × 400 area.
    GameObject* nested = Box("Tutorial", nullptr, {621, 1000}, {600, 400});
    auto* nestedCanvas = nested->AddComponent<engine::Canvas>();
    Button* button = MakeButton("Hint", {300, 200}, {400, 200}, nested);
    ClickCounter counter(button);
    Tap(CenterOf(button->gameObject()));
    EXPECT_EQ(counter.clicks, 0);  // drawn as part of the main canvas: under the popup
    // Both calls matter: the order of 2 beats the popup's 1 only once the nested canvas sorts for
    // itself instead of with its parent.
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortOrder(2);
    Tap(CenterOf(button->gameObject()));
    EXPECT_EQ(counter.clicks, 1);
    // It keeps its parents' blocking rules.
    canvasObject->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_NE(EventSystem::Raycast(CenterOf(button->gameObject())), &button->gameObject());
}

TEST_F(Pointer, HandlersAreFoundUpTheHierarchy) {
    // A label over a button's background still clicks the button.
    Button* button = MakeButton("Button", {621, 1000});
    GameObject* label = ImageBox("Label", &button->gameObject(), {200, 100}, {100, 50});
    ClickCounter counter(button);
    // Makes sure the label really is the topmost hit. Without this, the click could come from the
    // button's own background and prove nothing about the search through the parents.
    ASSERT_EQ(EventSystem::Raycast(CenterOf(*label)), label);
    Tap(CenterOf(*label));
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(Pointer, MasksClipWhatPointersCanReach) {
    GameObject* viewport = Box("Viewport", nullptr, {621, 1000}, {400, 200});
    viewport->AddComponent<engine::RectMask>();
    // The viewport is 400 wide around x = 621, so it spans 421 to 821, while the button is 1200
    // wide around the same centre and spans 21 to 1221. The second tap at x = 300 is therefore on
    // the button but clipped away.
    Button* inside = MakeButton("Wide", {200, 100}, {1200, 200}, viewport);
    ClickCounter counter(inside);
    Tap(Screen({621, 1000}));
    EXPECT_EQ(counter.clicks, 1);
    Tap(Screen({300, 1000}));  // on the button but outside the viewport
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(Pointer, DragInsideAScrollerTakesThePressAway) {
    GameObject* list = ImageBox("List", nullptr, {621, 1344}, {1000, 2000});
    auto* drag = list->AddComponent<DragRecorder>();
    Button* item = MakeButton("Item", {500, 1000}, {400, 200}, list);
    ClickCounter counter(item);
    const glm::vec2 start = CenterOf(item->gameObject());

    // Small moves under the threshold keep the click.
    EventSystem::PointerDown(0, start);
    // Offsets in this test are added to a screen position, so they are window pixels. The drag
    // threshold must lie above 3 and be passed by 30.
    EventSystem::PointerMove(0, start + glm::vec2(3, 0));
    EventSystem::PointerUp(0, start + glm::vec2(3, 0));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(drag->log.empty());

    EventSystem::PointerDown(0, start);
    EventSystem::PointerMove(0, start + glm::vec2(0, 30));
    // Checked while the finger is still down: the button loses its press when the drag begins, not
    // at the release.
    EXPECT_FALSE(item->isPressed());
    EventSystem::PointerMove(0, start + glm::vec2(0, 50));
    // Released exactly where it went down, over the item, so only the lost press keeps this from
    // being a click.
    EventSystem::PointerUp(0, start);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(drag->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // The move that crosses the threshold gives both "begin" and a "drag" carrying the full 30,
    // and the next adds 20, making 50. The release back at the start sends no further drag, or the
    // total would drop.
    EXPECT_NEAR(drag->total.y, 50, 1e-4f);
}

TEST_F(Pointer, FingersAreFollowedSeparately) {
    Button* a = MakeButton("A", {300, 1000});
    Button* b = MakeButton("B", {900, 1000});
    ClickCounter ca(a), cb(b);
    EventSystem::PointerDown(1, Screen({300, 1000}));
    EventSystem::PointerDown(2, Screen({900, 1000}));
    // B is held by finger 2 at this moment, and the release of finger 1 over it must not end that
    // press.
    EventSystem::PointerUp(1, Screen({900, 1000}));  // finger 1 ends over B: no click anywhere
    EventSystem::PointerUp(2, Screen({900, 1000}));
    EXPECT_EQ(ca.clicks, 0);
    EXPECT_EQ(cb.clicks, 1);
    // A cancelled finger never clicks.
    EventSystem::PointerDown(3, Screen({300, 1000}));
    EventSystem::PointerCancel(3);
    // The release comes at the very spot of the press, so it would click if the cancel had not
    // already dropped finger 3.
    EventSystem::PointerUp(3, Screen({300, 1000}));
    EXPECT_EQ(ca.clicks, 0);
    EXPECT_FALSE(a->isPressed());
}

TEST_F(Pointer, InjectedTouchesClickThroughTheFrameLoop) {
    Button* button = MakeButton("Play", {621, 600}, {960, 220});
    ClickCounter counter(button);
    const glm::vec2 p = CenterOf(button->gameObject());
    // Connects Input to the runtime's frames; injected touches reach the buttons only when Frame
    // runs. The subscription is kept in a local so that it lasts for the whole test.
    const engine::Subscription input = engine::Input::AttachTo(*runtime);
    engine::Input::InjectFingerDown(0, p);
    runtime->Frame(1.0 / 60);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(counter.clicks, 0);
    engine::Input::InjectFingerUp(0, p);
    runtime->Frame(1.0 / 60);
    EXPECT_EQ(counter.clicks, 1);
    // A tap that starts and ends within one frame still clicks.
    engine::Input::InjectFingerDown(0, p);
    engine::Input::InjectFingerUp(0, p);
    runtime->Frame(1.0 / 60);
    // Two frames are run, so the test does not demand that press and release both arrive in the
    // first.
    runtime->Frame(1.0 / 60);
    EXPECT_EQ(counter.clicks, 2);
    // A press that Input forgets (application pause) ends without a click.
    engine::Input::InjectFingerDown(0, p);
    runtime->Frame(1.0 / 60);
    EXPECT_TRUE(button->isPressed());
    engine::Input::Reset();
    runtime->Frame(1.0 / 60);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(Pointer, ColourTintFollowsThePressAndTheInteractableFlag) {
    Button* button = MakeButton("Tinted", {621, 1000});
    // With no fade the tint jumps to its target at once; no frames run here, so a fade would have
    // no time to finish before the checks.
    button->fadeDuration = 0.0f;
    auto* image = button->gameObject().GetComponent<engine::UIImage>();
    EXPECT_EQ(image->tint(), button->normalColor);
    EventSystem::PointerDown(0, Screen({621, 1000}));
    EXPECT_EQ(image->tint(), button->pressedColor);
    EventSystem::PointerUp(0, Screen({621, 1000}));
    EXPECT_EQ(image->tint(), button->normalColor);
    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->disabledColor);
    EXPECT_EQ(image->color(), glm::vec4(1.0f));  // the authored colour stays

    button->SetInteractable(true);
    button->SetTransition(engine::Selectable::Transition::Scale);
    EventSystem::PointerDown(0, Screen({621, 1000}));
    // The scale transition shows the press through the local scale, which must return to exactly 1
    // on release or the button would stay resized.
    EXPECT_FLOAT_EQ(button->gameObject().GetComponent<engine::RectTransform>()->localScale().x,
                    button->pressedScale);
    EventSystem::PointerUp(0, Screen({621, 1000}));
    EXPECT_FLOAT_EQ(button->gameObject().GetComponent<engine::RectTransform>()->localScale().x, 1.0f);
}
