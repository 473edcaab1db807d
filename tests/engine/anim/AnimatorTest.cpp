/*
 * Runs the Animator frame by frame inside an engine::Runtime and checks the states, poses, events
 * and parameters it produces. PopupController builds one state machine that the AnimatorTest
 * fixture and the binding test share, while the remaining tests build small controllers of their
 * own. Parameters and Play calls are set between frames, and a following runtime.Frame is what
 * evaluates transitions, writes the pose and fires events. Expected values therefore follow from
 * counting frames of 1/8 s against the key times of the clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::GameObject;

namespace {

// A power of two, so summed frame times stay exact and the keys at 0.25 s and 0.5 s fall precisely
// on the second and fourth frame of a clip.
constexpr double kFrame = 0.125;

// A popup's script: its close animation ends by calling OnCloseAE.
class Popup : public engine::Component {
  public:
    std::vector<std::string> log;
    void Start() override {
        // Start looks the Animator up on the same object, so it must be there by the first frame.
        // The lambda captures this, and the last argument names the script as the handler's owner,
        // so that the handler goes when the script does.
        gameObject().GetComponent<engine::Animator>()->AddEventHandler(
            "OnCloseAE", [this] { log.push_back("OnCloseAE@" + std::to_string(engine::Time::frameCount())); },
            this);
    }
};

// Receives every event through the interface.
class Listener : public engine::Component, public engine::AnimationEventReceiver {
  public:
    std::vector<std::string> seen;
    // The result tells the Animator whether the event was handled. Returning false for "Unhandled"
    // is what leads to the warnings counted in the looping test.
    bool OnAnimationEvent(const engine::AnimationEvent& e) override {
        seen.push_back(e.function + ":" + std::to_string(e.intParameter));
        return e.function != "Unhandled";
    }
};

std::shared_ptr<AnimatorController> PopupController() {
    // This clip has no keys that could give it a length, so the length of 1 s is passed in, along
    // with the looping flag.
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    auto open = std::make_shared<AnimationClip>("Open");
    open->LocalScale("", {{0.0f, glm::vec3(0.8f)}, {0.25f, glm::vec3(1.0f)}});
    auto close = std::make_shared<AnimationClip>("Close");
    // The empty path animates the Animator's own object and "Body" a child by name. An eighth of a
    // second in, a quarter of the clip has played: scale 0.75 and Body at y = -0.5.
    close->LocalScale("", {{0.0f, glm::vec3(1.0f)}, {0.5f, glm::vec3(0.0f)}})
        .LocalPosition("Body", {{0.0f, {0, 0, 0}}, {0.5f, {0, -2, 0}}})
        .AddEvent(0.5f, "OnCloseAE");
    auto controller = std::make_shared<AnimatorController>();
    // Open is the state that plays first. A transition with an empty condition list waits for the
    // end of its clip, while those with conditions are taken as soon as they hold. Close has no
    // way out, so only Play, Rebind or a restart leaves it. Selected has no clip and animates
    // nothing.
    controller->AddParameter("Close", AnimatorParameterType::Trigger)
        .AddParameter("selected", AnimatorParameterType::Bool)
        .AddState("Open", open)
        .AddState("Idle", idle)
        .AddState("Close", close)
        .AddState("Selected", nullptr)
        .AddTransition("Open", "Idle", {})  // at the end of the opening
        .AddTransition("Idle", "Close", {AnimatorCondition::If("Close")})
        .AddTransition("Idle", "Selected", {AnimatorCondition::If("selected")})
        .AddTransition("Selected", "Idle", {AnimatorCondition::IfNot("selected")});
    return controller;
}

struct AnimatorTest : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order, and the two
    // initialisers below already create objects.
    engine::Runtime runtime;
    GameObject* popup = GameObject::Create("popup");
    // The name has to match the "Body" path in the Close clip, or its position track finds no
    // target.
    GameObject* body = GameObject::Create("Body", popup);
    engine::Animator* animator = nullptr;
    Popup* script = nullptr;

    void SetUp() override {
        // Close moves Body between y = 0 and y = -2, so a y of 1 can only come from the default
        // pose.
        body->transform().SetLocalPosition({0, 1, 0});
        animator = popup->AddComponent<engine::Animator>(PopupController());
        script = popup->AddComponent<Popup>();
    }
    // Each step advances the game by 1/8 s. The frame numbers in the tests count from 1, the first
    // Step after SetUp.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
    }
    // Reading x is enough, because the scale keys are uniform on the three axes.
    float scale() const { return popup->transform().localScale().x; }
};

TEST_F(AnimatorTest, OpensThenIdlesAtTheEndOfTheOpeningClip) {
    // Half of the 0.25 s opening has played, halfway from 0.8 to 1.0.
    Step();
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_FLOAT_EQ(scale(), 0.9f);
    // The second frame reaches 0.25 s, and the change to Idle happens within that same frame.
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(AnimatorTest, TriggerStartsTheCloseAndTheEventCallsTheMethodAtItsMarkedTime) {
    // Close can be entered by transition only from Idle, so the opening has to be over before the
    // trigger is set.
    Step(3);
    animator->SetTrigger("Close");
    Step();  // frame 4: enters Close and plays 1/8 s of it
    EXPECT_EQ(animator->currentState(), "Close");
    EXPECT_FLOAT_EQ(scale(), 0.75f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, -0.5f);
    // Frames 5 and 6 bring the clip to 0.375 s, short of the event at 0.5 s.
    Step(2);
    EXPECT_TRUE(script->log.empty());
    Step();  // frame 7: the clip's end
    EXPECT_EQ(script->log, (std::vector<std::string>{"OnCloseAE@7"}));
    EXPECT_EQ(scale(), 0.0f);
    Step(4);  // the clip holds its last frame; the trigger was used up
    EXPECT_EQ(script->log.size(), 1u);
    EXPECT_EQ(animator->currentState(), "Close");
}

TEST_F(AnimatorTest, BooleanParametersDriveTransitionsBothWays) {
    Step(2);
    animator->SetBool("selected", true);
    EXPECT_TRUE(animator->GetBool("selected"));
    // One frame is enough: the transition out of Idle depends on the parameter and does not wait
    // for the 1 s clip to end.
    Step();
    EXPECT_EQ(animator->currentState(), "Selected");
    Step(3);
    EXPECT_EQ(animator->currentState(), "Selected");  // a bool holds, unlike a trigger
    animator->SetBool("selected", false);
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, EnteringAStateRestoresPropertiesItDoesNotAnimate) {
    Step(3);
    animator->SetTrigger("Close");
    // Two frames are 0.25 s of Close, half of the way from 0 to -2.
    Step(2);
    ASSERT_FLOAT_EQ(body->transform().localPosition().y, -1.0f);
    // No transition leads from Close to Open; Play jumps there directly. Open has no track for
    // Body, so whatever Close left on it would stay if entering a state did not restore the
    // default pose.
    animator->Play("Open");
    Step();
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 1.0f);  // the body's default pose
    EXPECT_FLOAT_EQ(scale(), 0.9f);
}

TEST_F(AnimatorTest, RebindRestoresTheDefaultPoseParametersAndState) {
    // The first frame of Open changes the scale to 0.9, so the value expected after Rebind must
    // have been recorded before any clip was applied.
    popup->transform().SetLocalScale(glm::vec3(1.0f));
    Step(3);
    animator->SetBool("selected", true);
    animator->Play("Close", 0.5f);
    Step();
    // Proves that Play won over the pending Idle to Selected transition: Selected has no clip and
    // would leave Body at y = 1. Without a moved Body the check after Rebind would mean nothing.
    ASSERT_NE(body->transform().localPosition().y, 1.0f);
    // The pose and parameters are checked with no frame in between, so Rebind has to write them at
    // once. The state shows in the next frame, which is the first 0.125 s of Open.
    animator->Rebind();
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(popup->transform().localScale(), glm::vec3(1.0f));  // the scale before the first frame
    EXPECT_FALSE(animator->GetBool("selected"));
    Step();
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.125f);
}

TEST_F(AnimatorTest, ReenablingTheObjectRestartsTheDefaultState) {
    Step(4);
    ASSERT_EQ(animator->currentState(), "Idle");
    popup->SetActive(false);
    // Time passes while the object is inactive. The 0.9 expected afterwards is the first frame of
    // Open, so these two frames do not count towards the clip.
    Step(2);
    popup->SetActive(true);
    Step();
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_FLOAT_EQ(scale(), 0.9f);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesWarnAndChangeNothing) {
    engine::LogCapture capture;
    animator->SetTrigger("Missing");
    // Had this set the trigger after all, the three frames below would end in Close instead of
    // Idle.
    animator->SetBool("Close", true);  // a trigger, not a bool
    animator->Play("Nowhere");
    Step(3);
    EXPECT_EQ(capture.Texts(engine::LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'Missing' does not exist"));
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, HandlersOfADestroyedOwnerAreDropped) {
    engine::LogCapture capture;
    // Runs Popup's Start, which registers the handler; without this frame there would be no
    // handler to drop.
    Step();
    runtime.Destroy(script);
    Step(2);
    animator->SetTrigger("Close");
    // Close is entered in the first of these frames and reaches its event in the fourth, so five
    // leave one to spare.
    Step(5);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'OnCloseAE' has no handler"));
}

TEST(AnimatorEvents, LoopingClipsFireEveryLoopAndReceiversSeeParameters) {
    engine::Runtime runtime;
    GameObject* prop = GameObject::Create("prop");
    GameObject* light = GameObject::Create("Light", prop);
    auto blink = std::make_shared<AnimationClip>("Blink", 0.5f, true);
    // The active track switches at its keys instead of blending. The first event carries the
    // integer 2; the second gives none and is received as 0.
    blink->Active("Light", {{0.0f, true}, {0.25f, false}})
        .AddEvent(0.0f, "PlayParticles", 2)
        .AddEvent(0.25f, "Unhandled");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Blink", blink);
    prop->AddComponent<engine::Animator>(controller);
    // No handler is registered by name here: the Animator reaches the listener through the
    // AnimationEventReceiver interface.
    auto* listener = prop->AddComponent<Listener>();
    engine::LogCapture capture;

    std::vector<bool> lit;
    // Eight frames make 1 s, two full loops of the 0.5 s clip.
    for (int i = 0; i < 8; ++i) {
        runtime.Frame(kFrame);
        lit.push_back(light->activeSelf());
    }
    // Frame k shows time k/8 s: on for [0, 0.25), off for [0.25, 0.5).
    EXPECT_EQ(lit, (std::vector<bool>{true, false, false, true, true, false, false, true}));
    // The event at time 0 fires in frame 1 and again when the clip wraps in frames 4 and 8; the
    // one at 0.25 s fires in frames 2 and 6.
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"PlayParticles:2", "Unhandled:0", "PlayParticles:2",
                                                        "Unhandled:0", "PlayParticles:2"}));
    EXPECT_EQ(capture.Texts(engine::LogLevel::Warning).size(), 2u);
}

TEST(AnimatorConditions, NumericParametersCompareWithTheirThresholds) {
    engine::Runtime runtime;
    auto controller = std::make_shared<AnimatorController>();
    // The count starts at 1, which matches none of the conditions on it. Int defaults and
    // thresholds are passed as floats. The conditions within one transition must all hold.
    controller->AddParameter("speed", AnimatorParameterType::Float)
        .AddParameter("count", AnimatorParameterType::Int, 1.0f)
        .AddState("Idle", nullptr)
        .AddState("Run", nullptr)
        .AddState("Back", nullptr)
        .AddState("Three", nullptr)
        .AddState("Counted", nullptr)
        .AddTransition("Idle", "Run", {AnimatorCondition::Greater("speed", 0.5f)})
        .AddTransition("Idle", "Back", {AnimatorCondition::Less("speed", -0.5f)})
        .AddTransition("Idle", "Three", {AnimatorCondition::Equals("count", 3.0f)})
        .AddTransition("Idle", "Counted",
                       {AnimatorCondition::NotEqual("count", 1.0f), AnimatorCondition::Less("count", 3.0f)});
    struct Case {
        float speed;
        int count;
        const char* expected;
    };
    // Speed 0.5 stays in Idle because Greater is strict. Count 4 differs from 1 but is not below
    // 3, so Counted is refused. With speed 1 and count 3 both Run and Three apply, and Run, added
    // first, is taken.
    for (const Case& c :
         {Case{0.5f, 1, "Idle"}, Case{0.51f, 1, "Run"}, Case{-0.6f, 1, "Back"}, Case{0.0f, 3, "Three"},
          Case{0.0f, 2, "Counted"}, Case{0.0f, 4, "Idle"}, Case{1.0f, 3, "Run"}}) {
        // Each case gets a fresh Animator on the same controller, so parameter values and current
        // state must live in the Animator and not in the shared controller.
        auto* animator = GameObject::Create("a")->AddComponent<engine::Animator>(controller);
        animator->SetFloat("speed", c.speed);
        animator->SetInteger("count", c.count);
        EXPECT_EQ(animator->GetFloat("speed"), c.speed);
        EXPECT_EQ(animator->GetInteger("count"), c.count);
        runtime.Frame(kFrame);
        EXPECT_EQ(animator->currentState(), c.expected) << "speed " << c.speed << " count " << c.count;
    }
}

TEST(AnimatorBinding, TheDefaultPoseIsReadAtTheFirstFrameSoTemplatesCanFinishBuilding) {
    engine::Runtime runtime;
    GameObject* root = GameObject::Create("root");
    auto* animator = root->AddComponent<engine::Animator>(PopupController());
    // Built after the Animator was added, as a template builder might.
    GameObject* body = GameObject::Create("Body", root);
    body->transform().SetLocalPosition({0, 3, 0});
    root->transform().SetLocalScale(glm::vec3(2.0f));
    // This first frame binds the tracks and records the pose, with Body at y = 3 and the root at
    // scale 2. Reading it in AddComponent would have missed both, as Body did not exist yet.
    runtime.Frame(kFrame);
    animator->Play("Close", 0.5f);
    runtime.Frame(kFrame);
    ASSERT_NE(body->transform().localPosition().y, 3.0f);
    animator->Rebind();
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(0, 3, 0));
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2.0f));
}

TEST(AnimatorEvents, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    engine::Runtime runtime;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto grow = std::make_shared<AnimationClip>("Grow");
    grow->LocalScale("", {{0.0f, glm::vec3(0.0f)}, {1.0f, glm::vec3(1.0f)}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Grow", grow);
    a->AddComponent<engine::Animator>(controller);
    b->AddComponent<engine::Animator>(controller)->SetUnscaledTime(true);
    // With game time stopped, a stays on the first key at scale 0, while b plays 4 * 0.125 = 0.5 s
    // of its 1 s clip and reaches 0.5.
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 4; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(a->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.5f);
}

}  // namespace
