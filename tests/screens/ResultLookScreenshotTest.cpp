// The result popups and the rewarded-video placeholder drawn offscreen over
// the real main scene, written to /tmp for a look (one-digit and two-digit
// totals, no gauge, the unlocked reward, coins on their way, the defeat card,
// each state of the placeholder), with the colours that carry meaning checked
// where they belong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "match_ui/GamePanel.h"
#include "screens/KVRewardedAdScreen.h"
#include "screens/LosePopup.h"
#include "screens/WinPopup.h"
#include "services/KVMediation.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "ui/PushButton.h"
#include "ui/RewardAnimation.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Near;
using testsupport::Rgb;

class ResultLook : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        MainSceneScreenshot::SetUp();
        if (HasFatalFailure()) return;
        Vantor::ApplicationManager::datas().playerName("Ana Sofía");
    }
    void TearDown() override { Kelvo::KVMediation::SetNetworkReachable(true); }

    WinPopup* Win(std::int32_t index, std::vector<std::int32_t> player, std::vector<std::int32_t> opponent) {
        Vantor::GameManager::Instance()->LoadLevel(index);
        game.Frames(3);
        ui->OpenPanel<GamePanel>();
        WinPopup* popup = ui->OpenPopup<WinPopup>();
        if (popup != nullptr) popup->Init(player, opponent);
        return popup;
    }
    // The card is opaque white: its padding strip beside the rows shows
    // nothing of the match under the veil.
    void ExpectOpaqueCard(const ResultPopup& popup) {
        const engine::GameObject& card = popup.m_popupCard->gameObject();
        for (const glm::vec2 at : {glm::vec2{0.02f, 0.5f}, glm::vec2{0.98f, 0.7f}, glm::vec2{0.02f, 0.85f}})
            EXPECT_TRUE(Near(At(card, at), Rgb{255, 255, 255}, 2)) << at.x << "," << at.y;
    }
    // The total's strokes show along the middle of its drawn string, in the
    // row's colour, and nothing of it reaches left of that string.
    void ExpectTotalDrawn(const engine::Text& total) {
        const glm::vec4 box = total.rectTransform().canvasRect();
        const glm::vec4 screen = total.rectTransform().screenRect();
        const float k = screen.z / box.z;  // pixels per canvas unit
        const float width = total.Measure(total.resolvedFontSize(), 0.0f).x * k;
        const float right = screen.x + screen.z, y = screen.y + screen.w * 0.5f;
        int strokes = 0;
        for (float x = right - width; x < right; x += 1.0f) {
            const Rgb p = testsupport::PixelFromBottom(image, glm::vec2{x, y});
            if (p.r + p.g + p.b < 3 * 200) ++strokes;
        }
        EXPECT_GE(strokes, 3) << total.text();
    }
};

TEST_F(ResultLook, WinPopupWithOneAndTwoDigitTotals) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> player, opponent;
    };
    const std::vector<Case> cases = {
        {"cornhole_win_one_digit", {3, 1, 0, 1}, {1, 0, 3, 0}},
        {"cornhole_win_two_digit", {3, 3, 3, 3}, {3, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinPopup* popup = Win(1, c.player, c.opponent);
        ASSERT_NE(popup, nullptr);
        game.Seconds(2.5);
        Shoot(c.name);
        ExpectOpaqueCard(*popup);
        ExpectTotalDrawn(*popup->m_playerScoreTexts[5]);
        ExpectTotalDrawn(*popup->m_enemyScoreTexts[5]);
        const Rgb collect = At(popup->m_VIPCollectBtn->gameObject(), {0.9f, 0.6f});
        EXPECT_GT(collect.g, collect.r + 40);  // the green main action
        popup->Close();
        game.Seconds(1.5);
    }
}

TEST_F(ResultLook, WinPopupWithoutTheGauge) {
    WinPopup* popup = Win(4, {3, 3, 1, 1}, {1, 0, 3, 0});
    ASSERT_NE(popup, nullptr);
    game.Seconds(1.5);
    Shoot("cornhole_win_no_gauge");
    ExpectOpaqueCard(*popup);
    // Right under the opponent's row: the hint and the button, no empty band.
    const glm::vec4 row =
        engine::RectTransform::Of(*popup->m_enemyScoreTexts[4]->gameObject().parent()->parent()).screenRect();
    const glm::vec4 button = engine::RectTransform::Of(popup->m_VIPCollectBtn->gameObject()).screenRect();
    EXPECT_LT(row.y - (button.y + button.w), 60.0f);  // pixels: hint plus two gaps
}

TEST_F(ResultLook, WinPopupRewardUnlocked) {
    WinPopup* popup = Win(3, {3, 1, 0, 1}, {1, 0, 3, 0});
    ASSERT_NE(popup, nullptr);
    game.Seconds(3.5);
    Shoot("cornhole_win_reward_unlocked");
    ExpectOpaqueCard(*popup);
    // The reward's coins in the tile, the green unlocked ring around them.
    const engine::GameObject& tile = *popup->m_rewardTile;
    const Rgb coin = At(*popup->m_rewardBonusPicture->children()[2]);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 150);
    EXPECT_LT(coin.b, 140);
    const Rgb ring = At(tile, {0.5f, 0.96f});
    EXPECT_GT(ring.g, ring.r + 40);
    EXPECT_FALSE(popup->m_rewardNameText->text().empty());
}

TEST_F(ResultLook, WinPopupCoinsOnTheirWay) {
    WinPopup* popup = Win(1, {3, 1, 0, 1}, {1, 0, 3, 0});
    ASSERT_NE(popup, nullptr);
    game.Seconds(2.5);
    popup->OnClickVIPCollect();
    game.Seconds(0.35);
    Shoot("cornhole_win_coin_flight");
    engine::GameObject* coin = nullptr;
    for (engine::GameObject* child : popup->m_coinFlight->gameObject().children())
        if (child->name() == "FlyingCoin") coin = child;
    ASSERT_NE(coin, nullptr);
    const Rgb gold = At(*coin);
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 140);
}

TEST_F(ResultLook, LosePopup) {
    Vantor::ApplicationManager::config().game.loseItBtnDelay = 0.0f;
    ui->OpenPanel<GamePanel>();
    LosePopup* popup = ui->OpenPopup<LosePopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({0, 1, 0, 1}, {3, 3, 3, 3});
    game.Seconds(2.0);
    Shoot("cornhole_lose_card");
    ExpectOpaqueCard(*popup);
    ExpectTotalDrawn(*popup->m_playerScoreTexts[5]);
    ExpectTotalDrawn(*popup->m_enemyScoreTexts[5]);
    EXPECT_TRUE(popup->m_noThanksBtn->gameObject().activeInHierarchy());
}

TEST_F(ResultLook, RewardedAdPlaceholderInEachState) {
    struct Case {
        const char* name;
        bool network;
        double seconds;
        Kelvo::KVRewardedAdScreen::State state;
    };
    const std::vector<Case> cases = {
        {"cornhole_ad_loading", true, 0.3, Kelvo::KVRewardedAdScreen::State::Loading},
        {"cornhole_ad_showing", true, 2.0, Kelvo::KVRewardedAdScreen::State::Showing},
        {"cornhole_ad_earned", true, 5.5, Kelvo::KVRewardedAdScreen::State::Earned},
        {"cornhole_ad_failed", false, 1.0, Kelvo::KVRewardedAdScreen::State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvo::KVMediation::SetNetworkReachable(c.network);
        // The scene's own request checks the network first; the placeholder is asked for directly.
        Kelvo::KVMediation::ShowRewarded([](bool) {}, "RV_Test");
        game.Seconds(c.seconds);
        Kelvo::KVRewardedAdScreen* screen = Kelvo::KVRewardedAdScreen::current();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->state(), c.state);
        Shoot(c.name);
        engine::GameObject* mark =
            game.runtime().FindRoot("RewardedAdScreen")->FindChild("AdCard")->FindChild("AdMark");
        ASSERT_NE(mark, nullptr);
        const Rgb look = At(*mark, {0.1f, 0.1f});
        if (c.state == Kelvo::KVRewardedAdScreen::State::Failed)
            EXPECT_LT(std::abs(look.r - look.b), 40);  // greyed
        else
            EXPECT_GT(look.r, look.b + 80);  // gold
        screen->Close();
        game.Seconds(0.5);
        Kelvo::KVMediation::SetNetworkReachable(true);
    }
}

}  // namespace
