// The result cards in the real main scene, measured in canvas units: totals of
// any width stay clear of the bag chips, the card closes up when the level
// gauge is hidden, the buttons keep the panel padding, the gauge names its
// reward, and collected coins fly into the money bar's counter, which rolls
// up only once they land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "match_ui/GamePanel.h"
#include "screens/LosePopup.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/ResultScreens.h"
#include "screens/WinPopup.h"
#include "support/WinPopupScene.h"
#include "ui/RewardAnimation.h"
#include "util/AutoScaleLoop.h"
#include "util/UiSpace.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::GameManager;
using namespace Vantor::Scene::MainScene::UI;

// A rectangle in canvas units.
struct Box {
    float left, bottom, right, top;
};

Box BoxOf(const engine::GameObject& object) {
    const glm::vec4 r = engine::RectTransform::Of(const_cast<engine::GameObject&>(object)).canvasRect();
    return {r.x, r.y, r.x + r.z, r.y + r.w};
}

// Where a right-aligned one-line text really starts: its box's right edge
// minus the width of the string at the size it is drawn with.
float DrawnLeft(const engine::Text& text) {
    return BoxOf(text.gameObject()).right - text.Measure(text.resolvedFontSize(), 0.0f).x;
}

class ResultCards : public resultstest::ResultsScene {
  protected:
    LosePopup* Lose() {
        ui->OpenPanel<GamePanel>();
        LosePopup* popup = ui->OpenPopup<LosePopup>();
        if (popup != nullptr) popup->Init({0, 1, 0, 1}, {3, 3, 3, 3});
        return popup;
    }
    Vantor::MoneyTopCanvas* MoneyBar() const { return ui->GetTopCanvas<Vantor::MoneyTopCanvas>(); }
};

// Every total from 0 to 120, in both rows of both popups, is drawn right of
// the fourth bag chip with a visible gap, and inside its row.
TEST_F(ResultCards, TotalsOfAnyWidthStayClearOfTheBagChips) {
    WinPopup* win = Win(0);
    ASSERT_NE(win, nullptr);
    game.Seconds(0.5);
    struct Row {
        const char* what;
        const ResultPopup::ScoreTexts* texts;
    };
    const std::vector<Row> rows = {{"player", &win->m_playerScoreTexts},
                                   {"opponent", &win->m_enemyScoreTexts},
                                   {"tournament player", &win->m_tournamentPlayerScoreTexts},
                                   {"tournament opponent", &win->m_tournamentEnemyScoreTexts}};
    for (const Row& row : rows) {
        const engine::Text& total = *(*row.texts)[5];
        const engine::GameObject& lastChip = *(*row.texts)[4]->gameObject().parent();
        const engine::GameObject& strip = *lastChip.parent();
        for (std::int32_t value = 0; value <= 120; ++value) {
            SCOPED_TRACE(testing::Message() << row.what << " total " << value);
            ResultPopup::SetScoresAndNameTxt(*row.texts, *row.texts, {value}, {value});
            ASSERT_EQ(total.text(), std::to_string(value));
            EXPECT_GE(DrawnLeft(total), BoxOf(lastChip).right + 12.0f);
            EXPECT_LE(BoxOf(total.gameObject()).right, BoxOf(strip).right);
        }
    }
    // The lose popup's rows are built the same way.
    LosePopup* lose = Lose();
    ASSERT_NE(lose, nullptr);
    game.Seconds(0.5);
    for (std::int32_t value : {9, 10, 99, 120}) {
        SCOPED_TRACE(value);
        ResultPopup::SetScoresAndNameTxt(lose->m_playerScoreTexts, lose->m_enemyScoreTexts, {value}, {value});
        for (const ResultPopup::ScoreTexts* row : {&lose->m_playerScoreTexts, &lose->m_enemyScoreTexts})
            EXPECT_GE(DrawnLeft(*(*row)[5]), BoxOf(*(*row)[4]->gameObject().parent()).right + 12.0f);
    }
}

// The card is as tall as what it shows: with the gauge the buttons sit one
// gap under it, without it one gap under the opponent's row, never over a
// hole; the buttons keep the panel padding from the card's edges.
TEST_F(ResultCards, TheCardFitsWhatItShowsWithTheButtonsInsideItsPadding) {
    struct Case {
        const char* what;
        std::int32_t levelIndex;
        bool gauge;
    };
    const std::vector<Case> cases = {
        {"first level of a block", 0, true}, {"last gauge step", 3, true}, {"fifth level", 4, false}};
    float withGauge = 0.0f, withoutGauge = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinPopup* popup = Win(c.levelIndex);
        ASSERT_NE(popup, nullptr);
        game.Seconds(3.5);  // popped in, gauge done, buttons at rest
        ASSERT_TRUE(popup->m_btnContainer->gameObject().activeInHierarchy());
        EXPECT_EQ(popup->m_gaugeUnlockParent->gameObject().activeSelf(), c.gauge);

        const Box card = BoxOf(popup->m_popupCard->gameObject());
        const Box buttons = BoxOf(popup->m_btnContainer->gameObject());
        const Box collect = BoxOf(popup->m_VIPCollectBtn->gameObject());
        const engine::GameObject& above =
            c.gauge ? popup->m_gaugeUnlockParent->gameObject()
                    : *popup->m_enemyScoreTexts[4]->gameObject().parent()->parent();  // the row
        EXPECT_NEAR(BoxOf(above).bottom - buttons.top, ResultCard::kGap, 1.0f);
        EXPECT_NEAR(collect.bottom - card.bottom, ResultCard::kPadding, 1.0f);
        EXPECT_GE(collect.left - card.left, ResultCard::kPadding - 0.5f);
        EXPECT_GE(card.right - collect.right, ResultCard::kPadding - 0.5f);
        (c.gauge ? withGauge : withoutGauge) = card.top - card.bottom;

        popup->Close();
        game.Seconds(1.5);
    }
    EXPECT_NEAR(withGauge - withoutGauge, ResultCard::kGaugeHeight + ResultCard::kGap, 1.0f);

    // The lose popup: the offer under the rows, the buttons under the offer.
    ApplicationManager::config().game.loseItBtnDelay = 0.0f;
    LosePopup* lose = Lose();
    ASSERT_NE(lose, nullptr);
    game.Seconds(2.0);
    const Box card = BoxOf(lose->m_popupCard->gameObject());
    const Box retry = BoxOf(lose->m_RV_RetryBtn->gameObject());
    const Box noThanks = BoxOf(lose->m_noThanksBtn->gameObject());
    const Box offer = BoxOf(lose->m_offerText->gameObject());
    const Box row = BoxOf(*lose->m_enemyScoreTexts[4]->gameObject().parent()->parent());
    EXPECT_NEAR(row.bottom - offer.top, ResultCard::kGap, 1.0f);
    EXPECT_NEAR(offer.bottom - retry.top, ResultCard::kGap, 1.0f);
    EXPECT_GT(retry.bottom, noThanks.top);
    EXPECT_NEAR(noThanks.bottom - card.bottom, ResultCard::kPadding, 1.0f);
    EXPECT_GE(retry.left - card.left, ResultCard::kPadding - 0.5f);
}

TEST(WinPopupReward, TheGaugeRewardIsTheLevelThatEndsTheBlock) {
    std::vector<Vantor::LevelTemplate> levels(12);
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k].name = "Course " + std::to_string(k + 1);
    levels[4].m_levelType = Vantor::LevelType::MoneyBonusLevel;
    levels[4].name = "Coin Rush";
    levels[9].name = "Big Final";  // a classic level ends the second block
    struct Case {
        std::int32_t levelIndex;
        bool shown, bonus;
        std::int32_t rewardIndex;
        std::string name;
    };
    const std::vector<Case> cases = {
        {0, true, true, 4, "BONUS LEVEL \u00B7 COIN RUSH"},
        {3, true, true, 4, "BONUS LEVEL \u00B7 COIN RUSH"},
        {5, true, false, 9, "LEVEL 10 \u00B7 BIG FINAL"},
        {8, true, false, 9, "LEVEL 10 \u00B7 BIG FINAL"},
        {10, false, false, -1, ""},  // the list ends before the block does
        {-1, false, false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        const WinPopup::GaugeReward reward = WinPopup::RewardFor(c.levelIndex, levels);
        EXPECT_EQ(reward.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(reward.bonusLevel, c.bonus);
        EXPECT_EQ(reward.levelIndex, c.rewardIndex);
        EXPECT_EQ(reward.name, c.name);
    }
}

// In the shipped list the block's reward is its bonus level: named under the
// gauge while it fills, ringed once the gauge is full.
TEST_F(ResultCards, TheGaugeShowsItsRewardAndRingsItWhenUnlocked) {
    const auto& levels = ApplicationManager::assets().levels();
    ASSERT_GT(levels.size(), 4u);
    ASSERT_EQ(levels[4].levelType(), Vantor::LevelType::MoneyBonusLevel);
    const std::string name = "BONUS LEVEL \u00B7 " + engine::TextRenderer::ToUpper(levels[4].name);
    struct Case {
        std::int32_t levelIndex;
        bool unlocked;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.levelIndex);
        WinPopup* popup = Win(c.levelIndex);
        ASSERT_NE(popup, nullptr);
        game.Seconds(3.5);
        EXPECT_TRUE(popup->m_rewardTile->activeInHierarchy());
        EXPECT_TRUE(popup->m_rewardBonusPicture->activeInHierarchy());
        EXPECT_FALSE(popup->m_rewardLevelText->gameObject().activeInHierarchy());
        EXPECT_TRUE(popup->m_rewardNameText->gameObject().activeInHierarchy());
        EXPECT_EQ(popup->m_rewardNameText->text(), name);
        EXPECT_EQ(popup->m_rewardUnlockedGO->activeInHierarchy(), c.unlocked);
        EXPECT_EQ(popup->m_gaugeTitleTexts[1]->activeInHierarchy(), c.unlocked);
        popup->Close();
        game.Seconds(1.5);
    }
}

// The coins land on the money bar's counter, one OnCoinLanded each, drawn
// over the bar; the bar keeps the old balance until the first coin lands,
// then rolls up to the new one.
TEST_F(ResultCards, CollectedCoinsFlyIntoTheCounterWhichRollsUpAsTheyLand) {
    WinPopup* popup = Win(0);
    ASSERT_NE(popup, nullptr);
    Vantor::MoneyTopCanvas* money = MoneyBar();
    ASSERT_NE(money, nullptr);
    game.Seconds(2.0);
    ASSERT_TRUE(money->Visible());
    const double before = static_cast<double>(ApplicationManager::datas().softCurrency());
    const double paid = 3.0 * ApplicationManager::config().game.softCurrencyGain;
    ASSERT_GT(paid, 0.0);
    const glm::vec2 counter = money->CoinCounterPosition();
    // The counter is the middle of the coin icon of the bar's coin block.
    const Box icon = BoxOf(money->m_IconAutoScaleLoop->gameObject());
    EXPECT_NEAR(counter.x, (icon.left + icon.right) / 2.0f, 1.0f);
    EXPECT_NEAR(counter.y, (icon.bottom + icon.top) / 2.0f, 1.0f);
    EXPECT_GT(counter.y, 2688.0f - 400.0f);

    engine::GameObject& layer = popup->m_coinFlight->gameObject();
    int landed = 0;
    std::vector<float> misses;  // per landing, the distance of the nearest coin to the counter
    engine::Subscription landing = WinPopup::OnCoinLanded.Subscribe([&] {
        ++landed;
        float nearest = 1e9f;
        for (engine::GameObject* coin : layer.children())
            if (coin->name() == "FlyingCoin")
                nearest = std::min(
                    nearest,
                    glm::distance(Vantor::Utils::UiWorldPosition(engine::RectTransform::Of(*coin)), counter));
        misses.push_back(nearest);
    });

    const double tapped = engine::Time::timeAsDouble();
    ASSERT_TRUE(Tap("CollectButton"));
    EXPECT_EQ(static_cast<double>(ApplicationManager::datas().softCurrency()),
              before + paid);  // paid at once
    const engine::Canvas* flightCanvas = layer.GetComponent<engine::Canvas>();
    ASSERT_NE(flightCanvas, nullptr);
    EXPECT_TRUE(flightCanvas->isLayer());
    EXPECT_GT(flightCanvas->sortOrder(), flightCanvas->rootCanvas().sortOrder());

    // Until the first coin lands the bar shows the old balance.
    const double firstLanding = RewardAnimation::kBillPopDuration + WinPopup::kCoinFlightSeconds;
    bool coinsInFlight = false;
    while (engine::Time::timeAsDouble() - tapped < firstLanding - 0.05) {
        game.Frames(1);
        coinsInFlight = coinsInFlight || !layer.children().empty();
        EXPECT_EQ(landed, 0);
        EXPECT_EQ(money->currentCoin(), before);
    }
    EXPECT_TRUE(coinsInFlight);
    game.Seconds(0.6);
    EXPECT_GT(landed, 0);
    EXPECT_GT(money->currentCoin(), before);
    EXPECT_LT(money->currentCoin(), before + paid);
    game.Seconds(2.5);
    EXPECT_EQ(landed, RewardAnimation::kBillCount);
    for (float miss : misses) EXPECT_LT(miss, 1.0f);
    EXPECT_EQ(money->currentCoin(), before + paid);
    EXPECT_TRUE(layer.children().empty());
}

}  // namespace
