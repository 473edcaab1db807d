// The rating prompt's display rules, its answers through the adapter, and the
// store-page opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "screens/RateBox.h"
#include "support/TestFolders.h"

namespace {

using Vantor::RateBox;
using Vantor::RateBoxAlertAdapter;
using Button = RateBoxAlertAdapter::Button;

// Exercises the RateBox singleton without the main scene: a pinned clock stands in for launches
// and waiting, a Preferences file holds what must last, and an adapter with a replaced `present`
// callback counts the prompts. A prompt goes from Show(), past the display rules, to the adapter;
// Answer() then stores what decides the later prompts. Further tests cover the link opener and the
// host component that binds the preferences. The singleton outlives each test, so it has to be
// reset between them.
constexpr std::int64_t kLaunch = 1'700'000'000;
constexpr std::int64_t kHour = 3600;

class RateBoxFixture : public ::testing::Test {
  protected:
    // The order counts: the clock is set before Initialize, which stamps the first launch with the
    // current time, and Reset comes first to drop what an earlier test left in the singleton.
    void SetUp() override {
        prefs = std::make_unique<engine::Preferences>(m_folder.path() / "prefs.json");
        engine::WallClock::SetFixed(kLaunch);
        box().Reset();
        // The start-up configuration of the game: two minutes after launch, 8 h cool-down.
        box().Configure({0, 0.033333335, 8.0});
        box().Initialize(*prefs);
        adapter = engine::GameObject::Create("RatingPopup")->AddComponent<RateBoxAlertAdapter>();
        // Counts each attempt, also one that reports failure; the returned flag tells whether the
        // popup could be opened.
        adapter->present = [this] {
            ++presented;
            return presentable;
        };
        box().SetAlertAdapter(adapter);
    }
    // Runs before the members are destroyed, so the singleton lets go of the preferences while
    // they still exist.
    void TearDown() override {
        box().Reset();
        engine::WallClock::ClearOverride();
    }
    static RateBox& box() { return RateBox::Instance(); }
    static void At(std::int64_t seconds) { engine::WallClock::SetFixed(seconds); }

    engine::Runtime runtime;
    std::unique_ptr<engine::Preferences> prefs;
    // Not owned here: the component goes away with its game object, which one test destroys.
    RateBoxAlertAdapter* adapter = nullptr;
    int presented = 0;
    bool presentable = true;

  private:
    testsupport::ScratchFolder m_folder;
};

// 0.033333335 h x 3600 is a hair over 120 s, yet second 120 must already pass while second 119
// must not.
TEST_F(RateBoxFixture, WaitsForTheDelayAfterTheFirstLaunch) {
    At(kLaunch + 119);
    EXPECT_FALSE(box().Show());
    EXPECT_EQ(presented, 0);
    At(kLaunch + 120);
    EXPECT_TRUE(box().Show());
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(adapter->isPending());
}

TEST_F(RateBoxFixture, TheFirstLaunchStampSurvivesTheNextLaunch) {
    // One hour exceeds the two-minute delay only if counted from the first stamp; a new stamp here
    // would leave zero seconds elapsed and refuse the prompt.
    At(kLaunch + kHour);
    box().Initialize(*prefs);  // the next launch must not restart the delay
    EXPECT_TRUE(box().CanShow());
    // A second object on the same file shows that the stamp was stored, as seconds in decimal
    // text.
    engine::Preferences reread(prefs->file());
    EXPECT_EQ(reread.GetString(RateBox::kFirstLaunchKey), std::to_string(kLaunch));
}

// What each answer does to the prompts that follow.
TEST_F(RateBoxFixture, AnswersDecideTheLaterPrompts) {
    struct Case {
        Button answer;
        std::int64_t askAgainAfter;  // seconds after the answer
        bool shownAgain;
    };
    // The cool-down is 8 x 3600 = 28800 s: 28799 s after "later" is too early, 28800 s is enough.
    // The other two answers are final, so even 1000 hours change nothing.
    const std::vector<Case> cases = {{Button::Neutral, 8 * kHour - 1, false},
                                     {Button::Neutral, 8 * kHour, true},
                                     {Button::Positive, 1000 * kHour, false},
                                     {Button::Negative, 1000 * kHour, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Clears the stored answer of the row before, so that Initialize stamps a new first launch
        // at kLaunch.
        prefs->DeleteAll();
        At(kLaunch);
        box().Initialize(*prefs);
        const std::int64_t answeredAt = kLaunch + kHour;
        At(answeredAt);
        ASSERT_TRUE(box().Show());
        adapter->Answer(c.answer);
        EXPECT_FALSE(adapter->isPending());
        At(answeredAt + c.askAgainAfter);
        EXPECT_EQ(box().CanShow(), c.shownAgain);
    }
}

TEST_F(RateBoxFixture, OneAnswerPerShownPrompt) {
    At(kLaunch + kHour);
    ASSERT_TRUE(box().Show());
    EXPECT_FALSE(box().Show());  // already on screen
    EXPECT_EQ(presented, 1);
    adapter->Answer(Button::Neutral);
    adapter->Answer(Button::Positive);  // a second press of the same prompt is ignored
    // The ignored second press leaves the rated flag at 0, and the postponed stamp of the first
    // answer stays.
    EXPECT_EQ(prefs->GetInt(RateBox::kRatedKey), 0);
    EXPECT_FALSE(prefs->GetString(RateBox::kPostponedAtKey).empty());
}

TEST_F(RateBoxFixture, CustomEventsGateThePrompt) {
    // The clock still stands at the launch, so the delay must be zero for the two events alone to
    // decide.
    box().Configure({2, 0.0, 8.0});
    EXPECT_FALSE(box().CanShow());
    box().IncrementCustomEvents();
    EXPECT_FALSE(box().CanShow());
    box().IncrementCustomEvents();
    EXPECT_TRUE(box().CanShow());
}

TEST_F(RateBoxFixture, NoPromptWithoutAWorkingAdapter) {
    At(kLaunch + kHour);
    presentable = false;  // the popup could not be opened
    EXPECT_FALSE(box().Show());
    // A failed opening must not leave the prompt pending, or the adapter would wait for an answer
    // nobody can give.
    EXPECT_FALSE(adapter->isPending());

    engine::LogCapture log;
    runtime.Destroy(&adapter->gameObject());
    // The frame gives the destruction time to finish before the adapter is looked up again.
    runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(box().alertAdapter(), nullptr);
    EXPECT_FALSE(box().Show());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "RateBox - no alert adapter: no prompt"));
}

TEST(RateBoxStoreLink, OnlyWebLinksAreOpened) {
    std::vector<std::string> opened;
    // The callback refers to the local vector, so it is removed at the end of the test.
    RateBox::SetLinkOpener([&](const std::string& link) { opened.push_back(link); });
    RateBox::ClearOpenedLinks();
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"HTTP://example.com/app", true},
        {"market://details?id=com.example.game", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {" https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        engine::LogCapture log;
        opened.clear();
        EXPECT_EQ(RateBox::OpenLink(c.link), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "not http(s)"), !c.opens);
    }
    // Unlike `opened`, this record is not cleared per row, so it holds the two accepted links of
    // all eight rows.
    EXPECT_EQ(RateBox::OpenedLinks().size(), 2u);
    RateBox::SetLinkOpener(nullptr);
    RateBox::ClearOpenedLinks();
}

}  // namespace

namespace {

TEST(RateBoxHostBinding, BindsTheStoreForItsLifetime) {
    testsupport::ScratchFolder folder;
    engine::Runtime runtime;
    engine::Preferences prefs(folder.path() / "prefs.json");
    // Starts from an unbound singleton, so the binding seen below comes from the host.
    RateBox::Instance().Reset();
    engine::GameObject* object = engine::GameObject::Create("RateBox");
    object->AddComponent<Vantor::RateBoxHost>(prefs);
    EXPECT_EQ(RateBox::Instance().preferences(), &prefs);
    EXPECT_DOUBLE_EQ(RateBox::Instance().settings().postponeCooldownHours, 8.0);
    runtime.Destroy(object);
    runtime.Frame(1.0 / 60.0);
    // `prefs` is a local, so the singleton must drop its pointer along with the host; without a
    // store, Show() refuses.
    EXPECT_EQ(RateBox::Instance().preferences(), nullptr);
    EXPECT_FALSE(RateBox::Instance().Show());
}

}  // namespace
