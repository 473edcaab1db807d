// The money bonus display in the real main scene, headless, driven by the
// course's events: what showing it resets, the bags-left counter (each bag's
// first landing only, never below 0), the money total and its labels, the
// result layout, the collect (total × 3 in whole coins, once, counted down)
// and the return to the menu as the root, and the back action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/BagTemplates.h"
#include "match/CollectibleMoney.h"
#include "match/Cornbag.h"
#include "match/CornholeMoney.h"
#include "match/MoneyBonusLevel.h"
#include "match/PlayerCornbagScript.h"
#include "match_ui/BannerUI.h"
#include "match_ui/MoneyBonusPanel.h"
#include "match_ui/ScoreFeedback.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::ApplicationManager;
using namespace Vantor::Scene::MainScene::UI;

constexpr const char* kCollect = Vantor::ButtonNames::kBonusCollect;

// One payment to the player. The source picks which of the two static events Earn raises, and the
// value may be fractional, such as 2.5.
struct Gain {
    enum class Source { Coin, Hole };
    Source source;
    float value;
};

// Drives the panel without playing a course: the helpers raise the static events the panel listens
// to, and the tests read its widgets directly. The usual order is Open, then Land and Earn, then
// Finish, which brings up the collect button.
class BonusPanelScene : public menutest::MainScene {
  protected:
    void SetUp() override {
        MainScene::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it is checked
        // here before ui is used.
        ASSERT_FALSE(HasFatalFailure());
        bonus = ui->GetPanel<MoneyBonusPanel>();
        ASSERT_NE(bonus, nullptr) << "the main scene registers the bonus display";
        // The expected counts follow the game's configuration, so the initial 4 matters only until
        // this line runs.
        throwCount = ApplicationManager::config().game.throwCount();
    }
    // Opens the display as the menu does before a bonus course.
    void Open() {
        ASSERT_NE(ui->OpenPanel<MoneyBonusPanel>(), nullptr);
        game.Frames(1);
    }
    // A player's bag of its own (inactive, out of any level's turn loop).
    Vantor::Cornbag* NewBag() {
        Vantor::PlayerCornbagScript* bag = Vantor::BagTemplates::InstantiatePlayerCornbag(nullptr);
        bag->gameObject().SetActive(false);
        return bag;
    }
    // The bag may be null, which stands for a landing reported without a bag. The other two
    // arguments are the same for every landing.
    static void Land(Vantor::Cornbag* bag) { Vantor::Cornbag::OnCornbagLanded.Invoke(bag, true, 2.0f); }
    static void Earn(const Gain& gain, glm::vec3 at = {0.0f, 1.0f, 6.0f}) {
        if (gain.source == Gain::Source::Coin)
            Vantor::CollectibleMoney::OnMoneyEarned.Invoke(gain.value, at);
        else
            Vantor::CornholeMoney::OnMoneyEarned.Invoke(gain.value, at);
    }
    static void Finish() { Vantor::MoneyBonusLevel::OnBonusStageFinished.Invoke(); }

    std::string MoneyShown() const { return bonus->m_moneyText->text(); }
    std::string BagsShown() const { return bonus->m_bagCountText->text(); }
    Vantor::UI::PushButton* Collect() const { return bonus->m_VIPCollectBtn.Get(); }
    // The labels still alive, in child order. Those already being destroyed are skipped because
    // they can still be listed under the parent. Callers count on the newest being last.
    std::vector<ScoreFeedback*> Labels() const {
        std::vector<ScoreFeedback*> labels;
        for (engine::GameObject* child : bonus->m_scoreFeedbackParent->children())
            if (auto* label = child->GetComponent<ScoreFeedback>(); label && !child->isDestroying())
                labels.push_back(label);
        return labels;
    }

    MoneyBonusPanel* bonus = nullptr;
    std::int32_t throwCount = 4;
};

// Both rounds run the same checks. The second starts from a finished course with money earned, a
// bag used and the result layout up, so it fails if showing the panel leaves any of the checked
// values behind.
TEST_F(BonusPanelScene, ShowingStartsAFreshCourse) {
    // A course played to its end, then the display hidden and shown again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first showing" : "shown again after a finished course");
        Open();
        EXPECT_EQ(ui->currentPanel(), bonus);
        EXPECT_EQ(MoneyShown(), "0");
        EXPECT_EQ(bonus->m_moneyTextFx->text(), "0");
        EXPECT_FLOAT_EQ(bonus->m_moneyTextFx->color().a, 0.0f);
        EXPECT_FLOAT_EQ(bonus->totalMoney(), 0.0f);
        EXPECT_EQ(bonus->bagCount(), throwCount);
        EXPECT_EQ(BagsShown(), "x" + std::to_string(throwCount));
        EXPECT_FLOAT_EQ(bonus->m_bagCountCanvasGr->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(bonus->m_modalImg->color().a, 0.0f);
        EXPECT_FALSE(Collect()->gameObject().activeSelf()) << "no collect before the end";
        EXPECT_TRUE(bonus->CanClick());
        EXPECT_FLOAT_EQ(bonus->m_bottomContainer->anchoredPosition().y, MoneyBonusPanel::kBottomHiddenY);
        // The rect's y plus its height (w) is the block's top edge; at 0 or less, the whole block
        // lies below the canvas's bottom edge.
        const glm::vec4 hidden = bonus->m_bottomContainer->canvasRect();
        EXPECT_LE(hidden.y + hidden.w, 0.0f) << "the result's block waits under the screen";
        EXPECT_FLOAT_EQ(bonus->m_topContainer->localScale().x, 1.0f);
        BannerUI* banner = bonus->m_banner.Get();
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->isShowing());
        EXPECT_EQ(banner->m_text->text(), "BONUS LEVEL");
        // The top block slides in from above.
        EXPECT_GT(bonus->m_topContainer->anchoredPosition().y, 0.0f);
        game.Seconds(0.8);
        EXPECT_FLOAT_EQ(bonus->m_topContainer->anchoredPosition().y, MoneyBonusPanel::kTopShownY);
        EXPECT_TRUE(banner->isShowing());
        // Together with the 0.8 s above this makes 1.2 s, just past the banner's 1.1 s.
        game.Seconds(0.4);
        EXPECT_FALSE(banner->isShowing()) << "the banner closes after 1.1 s";

        // Leaves something for the next showing to undo: a total of 5, one bag fewer and the
        // result layout.
        Earn({Gain::Source::Coin, 5.0f});
        Land(NewBag());
        Finish();
        game.Seconds(1.2);
        EXPECT_TRUE(Collect()->gameObject().activeSelf());
        ui->OpenPanel<MainPanel>();
        game.Frames(1);
    }
}

// Each bag counts once, at its first landing: a bag knocked onto the floor
// reports a second landing. The counter stops at 0.
TEST_F(BonusPanelScene, TheBagsLeftCountEachBagsFirstLandingOnly) {
    // The expected counts are written relative to the configured throw count and clamped at 0 when
    // compared. The two plain zeros for the fifth and sixth bags hold for a throw count of up to
    // 5.
    struct Case {
        const char* name;
        std::vector<int> landings;  // bag numbers; -1: a report without a bag
        std::vector<int> left;      // the counter after each
    };
    const std::int32_t n = throwCount;
    const Case cases[] = {
        {"each bag once", {0, 1, 2, 3}, {n - 1, n - 2, n - 3, n - 4}},
        {"a bag landing again", {0, 0, 1, 0}, {n - 1, n - 1, n - 2, n - 2}},
        {"more bags than thrown", {0, 1, 2, 3, 4, 5}, {n - 1, n - 2, n - 3, n - 4, 0, 0}},
        {"a report without a bag", {-1, 0}, {n, n - 1}},
    };
    // The same six bags serve every case, so the panel must forget which bags it has counted each
    // time it is shown; otherwise bag 0 would no longer count in the second case.
    std::vector<Vantor::Cornbag*> bags;
    for (int i = 0; i < 6; ++i) bags.push_back(NewBag());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going to the main panel first makes the following Open a new showing, which resets the
        // counter.
        ui->OpenPanel<MainPanel>();
        Open();
        for (std::size_t i = 0; i < c.landings.size(); ++i) {
            Land(c.landings[i] < 0 ? nullptr : bags[static_cast<std::size_t>(c.landings[i])]);
            EXPECT_EQ(bonus->bagCount(), std::max(c.left[i], 0)) << "after landing " << i;
            EXPECT_EQ(BagsShown(), "x" + std::to_string(std::max(c.left[i], 0)));
        }
    }
}

// Each case earns its gains one by one and then ends the course. For the first, 2.5 + 5 gives a
// total of 7.5, and the button offers 7.5 × 3 = 22.5 cut to 22. The label of the 2.5 coin reads
// +2, yet the total keeps the half.
TEST_F(BonusPanelScene, TheTotalAddsEveryCoinAndHoleAndEachShowsItsLabel) {
    struct Case {
        const char* name;
        std::vector<Gain> gains;
        std::vector<std::string> totals;  // the counter after each gain
        std::vector<std::string> labels;  // the floating label of each gain
        const char* collect;              // the collect button at the end
    };
    using S = Gain::Source;
    const Case cases[] = {
        {"a coin and a hole", {{S::Coin, 2.5f}, {S::Hole, 5.0f}}, {"2.5", "7.5"}, {"+2", "+5"}, "22"},
        {"whole values", {{S::Coin, 5.0f}, {S::Coin, 10.0f}}, {"5", "15"}, {"+5", "+10"}, "45"},
        {"a big note", {{S::Hole, 31.0f}}, {"31"}, {"+31"}, "93"},
        {"nothing touched", {}, {}, {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->OpenPanel<MainPanel>();
        Open();
        game.Seconds(2.0);  // no label left from the case before
        ASSERT_TRUE(Labels().empty());
        for (std::size_t i = 0; i < c.gains.size(); ++i) {
            Earn(c.gains[i]);
            EXPECT_EQ(MoneyShown(), c.totals[i]);
            EXPECT_EQ(bonus->m_moneyTextFx->text(), c.totals[i]);
            EXPECT_FLOAT_EQ(bonus->m_moneyTextFx->color().a, 1.0f) << "the copy flashes";
            // Read before any frame passes, so the label must be created while the event is being
            // handled. The earlier labels must still be alive too, which is why the count is i +
            // 1.
            const std::vector<ScoreFeedback*> labels = Labels();
            ASSERT_EQ(labels.size(), i + 1);
            EXPECT_EQ(labels.back()->m_scoreTMPs[0]->text(), c.labels[i]);
            EXPECT_TRUE(labels.back()->m_typeGOs[ScoreFeedback::PlayerScored]->activeSelf());
            game.Frames(1);
        }
        // The flash fades; the labels pop to 0.3 (0.5 over 30), rise and go.
        game.Seconds(0.25);
        for (std::size_t i = 0; i < c.gains.size(); ++i)
            EXPECT_NEAR(Labels()[i]->m_container->localScale().x, c.gains[i].value > 30.0f ? 0.5f : 0.3f,
                        1e-4f);
        game.Seconds(1.7);
        EXPECT_LT(bonus->m_moneyTextFx->color().a, 0.01f);
        EXPECT_TRUE(Labels().empty());

        Finish();
        // No time has passed since the end of the course: the button is active and carries its
        // amount at once, and only the layout around it is animated.
        EXPECT_TRUE(Collect()->gameObject().activeSelf());
        EXPECT_EQ(Collect()->text(), c.collect);
        game.Seconds(1.1);
        // The result layout: the money grows at the top, the button comes up, the bags fade, the veil
        // darkens.
        EXPECT_FLOAT_EQ(bonus->m_topContainer->anchoredPosition().y, MoneyBonusPanel::kTopResultY);
        EXPECT_FLOAT_EQ(bonus->m_topContainer->localScale().x, MoneyBonusPanel::kTopResultScale);
        EXPECT_FLOAT_EQ(bonus->m_bottomContainer->anchoredPosition().y, MoneyBonusPanel::kBottomShownY);
        EXPECT_FLOAT_EQ(bonus->m_bagCountCanvasGr->alpha(), 0.0f);
        EXPECT_NEAR(bonus->m_modalImg->color().a, MoneyBonusPanel::kVeilAlpha, 1e-4f);
        // Money paid after the end is not counted.
        Earn({S::Coin, 100.0f});
        // Counting the late 100 would have raised the amount by 300.
        EXPECT_EQ(Collect()->text(), c.collect);
    }
}

// The coins are credited at the tap, while the countdown on the button is only display. The second
// case starts from the menu the first one returned to, so the balance is read afresh in each
// round.
TEST_F(BonusPanelScene, CollectPaysOnceCountsDownAndReturnsToTheMenuAsRoot) {
    struct Case {
        const char* name;
        std::vector<Gain> gains;
        std::uint64_t paid;
    };
    const Case cases[] = {
        {"7.5 pays 22", {{Gain::Source::Coin, 2.5f}, {Gain::Source::Hole, 5.0f}}, 22},
        {"nothing pays nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        for (const Gain& gain : c.gains) Earn(gain);
        Finish();
        // Gives the button's block time to slide up from under the screen before the tap.
        game.Seconds(1.0);
        const std::uint64_t before = ApplicationManager::datas().softCurrency();
        int coinNotices = 0;
        const engine::Subscription notices =
            ApplicationManager::onCoinsChange.Subscribe([&](std::uint64_t, std::uint64_t) { ++coinNotices; });

        ASSERT_TRUE(Tap(kCollect));
        EXPECT_FALSE(bonus->CanClick());
        // A second tap, a direct call and a second end of the course change nothing.
        Tap(kCollect);
        // Calling the handler directly bypasses the button, so the panel itself has to refuse the
        // second collect.
        bonus->OnClickVIPCollect();
        Finish();
        EXPECT_EQ(ApplicationManager::datas().softCurrency(), before + c.paid);
        // A payout of 0 must not announce a change of coins.
        EXPECT_EQ(coinNotices, c.paid > 0 ? 1 : 0);

        game.Seconds(0.5);
        if (c.paid > 0) {
            // The label counts down over about a second, so after 0.5 s it lies strictly between 0
            // and the 22 paid.
            const std::uint64_t halfway = std::stoull(Collect()->text());
            EXPECT_GT(halfway, 0u);
            EXPECT_LT(halfway, c.paid);
        } else {
            EXPECT_EQ(Collect()->text(), "0");
        }
        game.Seconds(0.55);
        EXPECT_EQ(Collect()->text(), "0");
        EXPECT_EQ(ui->currentPanel(), bonus) << "0.4 s before the fade";
        game.Seconds(1.5);  // the wait, the fade to black, the menu, the fade back
        EXPECT_EQ(ui->currentPanel(), panel);
        // With the menu as root and no previous panels, going back from it cannot lead to the
        // finished course.
        EXPECT_EQ(ui->rootPanel(), ui->currentPanel());
        EXPECT_EQ(ui->previousPanels().Count(), 0u);
        EXPECT_FALSE(bonus->gameObject().activeSelf());
        EXPECT_TRUE(moneyBar->Visible());
        EXPECT_EQ(ApplicationManager::datas().softCurrency(), before + c.paid) << "paid once";
        EXPECT_EQ(coinNotices, c.paid > 0 ? 1 : 0);
    }
}

// The course has not been ended here, so the back action must leave the panel open and active.
TEST_F(BonusPanelScene, BackDoesNotLeaveARunningCourse) {
    Open();
    Back();
    EXPECT_EQ(ui->currentPanel(), bonus);
    EXPECT_TRUE(bonus->gameObject().activeSelf());
}

// Static rules, checked without a scene. The payout is three times the total with the fraction
// dropped: 0.5 gives 1.5 and pays 1, 0.25 gives 0.75 and pays 0. A negative total keeps its sign
// in the text but pays 0, and negative zero prints without a sign.
TEST(MoneyBonusRules, TextsAndPayouts) {
    struct Case {
        float total;
        const char* text;
        std::uint64_t payout;
    };
    const Case cases[] = {
        {0.0f, "0", 0},   {-0.0f, "0", 0},          {15.0f, "15", 45},          {7.5f, "7.5", 22},
        {0.5f, "0.5", 1}, {0.25f, "0.25", 0},       {1e6f, "1000000", 3000000}, {-4.0f, "-4", 0},
        {1.1f, "1.1", 3}, {2.5f + 5.0f, "7.5", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MoneyBonusPanel::MoneyText(c.total), c.text);
        EXPECT_EQ(MoneyBonusPanel::Payout(c.total), c.payout);
    }
}

// The label is the remaining fraction times the amount, rounded to the nearest whole with ties
// going to the even number, unlike the payout, which drops the fraction. A remaining fraction
// below 0 shows 0, so overshooting the end of the countdown does no harm.
TEST(MoneyBonusRules, TheCountDownRoundsHalvesToEven) {
    struct Case {
        float remaining;
        std::uint64_t amount;
        std::uint64_t shown;
    };
    const Case cases[] = {
        {0.5f, 45, 22},   // 22.5 → 22
        {0.5f, 3, 2},     // 1.5 → 2
        {0.5f, 5, 2},     // 2.5 → 2
        {0.75f, 22, 16},  // 16.5 → 16
        {0.9f, 22, 20},   // 19.8 → 20
        {0.0f, 22, 0},   {-0.1f, 22, 0}, {1.0f, 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + " of " + std::to_string(c.amount));
        EXPECT_EQ(MoneyBonusPanel::CountDownLabel(c.remaining, c.amount), c.shown);
    }
}

}  // namespace
