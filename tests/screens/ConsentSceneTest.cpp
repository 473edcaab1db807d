// The privacy consent screen in the real main scene: it shows over the menu
// at the first start of an installation, its answer is stored and decides
// whether the analytics and attribution files are written, and once answered
// it never shows again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/ButtonNames.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "screens/MainPanel.h"
#include "services/KVAttribution.h"
#include "services/KVConsent.h"
#include "services/KVRemoteConfig.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"
#include "ui/GDPRPopup.h"

namespace {

using Kelvo::KVConsent;
using Vantor::UI::GDPRPopup;

std::size_t LineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

// One launch on a folder whose consent is left to the folder's preferences.
class Launch {
  public:
    explicit Launch(const std::filesystem::path& folder,
                    std::vector<std::pair<std::string, std::string>> remote = {}, bool giftsDue = false)
        : game(folder, std::move(remote)) {
        game.SetConsentAnswered(false);
        game.SetMenuGiftsDue(giftsDue);
        game.Boot();
    }
    ~Launch() { engine::Input::Reset(); }

    GDPRPopup* Consent() const {
        auto* ui = coretest::MainSceneUINow();
        return ui ? ui->gameObject().GetComponentInChildren<GDPRPopup>() : nullptr;
    }
    bool Tap(std::string_view name) {
        if (!testsupport::TapShown(game.runtime(), name)) return false;
        game.Frames(1);
        return true;
    }
    // Events of every kind that the game sends on its own: a return to the
    // menu ("Main menu reach", progression) and an attribution token.
    void SendEvents() {
        auto* ui = coretest::MainSceneUINow();
        ASSERT_NE(ui, nullptr);
        auto* panel = ui->GetPanel<Vantor::Scene::MainScene::UI::MainPanel>();
        ASSERT_NE(panel, nullptr);
        panel->Init();
        game.Frames(3);
        Kelvo::KVAttribution::trackEvent("k3x9p2");
    }

    coretest::GameHarness game;
};

class ConsentScene : public ::testing::Test {
  protected:
    std::filesystem::path Analytics() const { return folder.path() / "analytics.jsonl"; }
    std::filesystem::path Attribution() const { return folder.path() / "attribution.jsonl"; }
    testsupport::ScratchFolder folder;
};

TEST_F(ConsentScene, FirstStartAsksOverTheMenuAndAcceptStartsTheFilesForGood) {
    {
        Launch first(folder.path());
        GDPRPopup* consent = first.Consent();
        ASSERT_NE(consent, nullptr);
        EXPECT_TRUE(consent->isShown());
        auto* ui = coretest::MainSceneUINow();
        EXPECT_NE(dynamic_cast<Vantor::Scene::MainScene::UI::MainPanel*>(ui->currentPanel()), nullptr)
            << "the menu is open under the consent screen";
        EXPECT_FALSE(KVConsent::IsAnswered());
        EXPECT_EQ(LineCount(Analytics()), 0u) << "nothing is written before the answer";

        // The back key does not get past it.
        engine::Input::InjectKey(engine::Key::Escape, true);
        first.game.Frames(1);
        engine::Input::InjectKey(engine::Key::Escape, false);
        first.game.Frames(1);
        EXPECT_TRUE(consent->isShown());

        ASSERT_TRUE(first.Tap(GDPRPopup::kAcceptButtonName));
        EXPECT_FALSE(consent->isShown());
        EXPECT_TRUE(KVConsent::AllowsTracking());
        first.SendEvents();
        EXPECT_GT(LineCount(Analytics()), 0u);
        EXPECT_EQ(LineCount(Attribution()), 1u);
        first.game.Quit();
    }
    const std::size_t analyticsBefore = LineCount(Analytics());
    Launch second(folder.path());
    ASSERT_NE(second.Consent(), nullptr);
    EXPECT_FALSE(second.Consent()->isShown()) << "an answered consent never shows again";
    EXPECT_TRUE(KVConsent::AllowsTracking());
    second.SendEvents();
    EXPECT_GT(LineCount(Analytics()), analyticsBefore);
    EXPECT_EQ(LineCount(Attribution()), 2u);
}

// Declined, or never answered (the game left with the screen up): the files
// get nothing on this launch or the next.
struct Refusal {
    const char* label;
    const char* tap;  // null: the screen is left unanswered
    bool shownAgain;
};

class ConsentRefusal : public ConsentScene, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ConsentRefusal, AnalyticsAndAttributionFilesGetNoLines) {
    const Refusal& c = GetParam();
    for (int run = 0; run < 2; ++run) {
        Launch launch(folder.path());
        ASSERT_NE(launch.Consent(), nullptr);
        EXPECT_EQ(launch.Consent()->isShown(), run == 0 || c.shownAgain) << "run " << run;
        if (run == 0 && c.tap) {
            ASSERT_TRUE(launch.Tap(c.tap));
        }
        launch.SendEvents();
        launch.Tap(Vantor::ButtonNames::kShop);  // a button click is an analytics event too
        launch.game.Quit();
        EXPECT_EQ(LineCount(Analytics()), 0u) << "run " << run;
        EXPECT_EQ(LineCount(Attribution()), 0u) << "run " << run;
        EXPECT_FALSE(Kelvo::KVAttribution::Recorded().empty()) << "the in-memory record stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentRefusal,
                         ::testing::Values(Refusal{"Declined", GDPRPopup::kDeclineButtonName, false},
                                           Refusal{"Unanswered", nullptr, true}),
                         [](const ::testing::TestParamInfo<Refusal>& param) {
                             return std::string(param.param.label);
                         });

// A fresh install also has its gifts due: the consent covers the gift popup
// the menu opened, which is there to claim once the player has answered.
TEST_F(ConsentScene, ConsentComesBeforeTheGiftPopupOfTheFirstStart) {
    Launch launch(folder.path(), {}, true);
    GDPRPopup* consent = launch.Consent();
    ASSERT_NE(consent, nullptr);
    ASSERT_TRUE(consent->isShown());
    auto* ui = coretest::MainSceneUINow();
    Vantor::UI::AUIPopup* gift = ui->activePopup();
    ASSERT_NE(gift, nullptr) << "the first start has a gift popup";
    EXPECT_GT(consent->gameObject().siblingIndex(), gift->gameObject().siblingIndex())
        << "the consent screen is drawn over the gift popup";

    ASSERT_TRUE(launch.Tap(GDPRPopup::kDeclineButtonName));
    EXPECT_FALSE(consent->isShown());
    EXPECT_EQ(ui->activePopup(), gift) << "the gift popup waits under the consent, still open";
}

TEST_F(ConsentScene, PrivacyPolicyOpensTheWebLinkAndKeepsTheScreen) {
    Launch launch(folder.path());
    engine::ScopedLinkOpener opener;
    ASSERT_TRUE(launch.Tap(GDPRPopup::kPrivacyPolicyButtonName));
    EXPECT_EQ(opener.calls(), std::vector<std::string>{"https://www.vantorgames.example/privacy"});
    ASSERT_NE(launch.Consent(), nullptr);
    EXPECT_TRUE(launch.Consent()->isShown());
    EXPECT_FALSE(KVConsent::IsAnswered());
}

TEST_F(ConsentScene, MainSceneRegistersTheConsentTypeDefault) {
    {
        Launch launch(folder.path());
        EXPECT_EQ(Kelvo::KVRemoteConfig::GetIntValue("GdprType"), 1);
        launch.game.Quit();
    }
    Launch overridden(folder.path(), {{"GdprType", "3"}});
    EXPECT_EQ(Kelvo::KVRemoteConfig::GetIntValue("GdprType"), 3) << "a given value still wins";
}

}  // namespace
