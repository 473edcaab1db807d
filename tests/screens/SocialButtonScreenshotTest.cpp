// The menu with the rewarded social buttons, drawn offscreen
// (/tmp/cornhole_menu_social.png): each button in its network's colour with
// its "+300" badge, clear of the side buttons and the player cards.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "screens/MainPanel.h"
#include "screens/SocialButton.h"
#include "support/MainSceneScreenshot.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;

class SocialButtonScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    explicit SocialButtonScreenshot(const char* remote = R"({"SocialButtons": 2})") : m_remote(remote) {}
    void SetUp() override {
        std::ofstream(folder.path() / "remote_config.json") << m_remote;
        MainSceneScreenshot::SetUp();
        panel = ui->GetPanel<MainPanel>();
        ASSERT_NE(panel, nullptr);
        game.Seconds(3.0);  // the opponent found, the logo in
    }
    // The screen rectangle of an object: (left, bottom, right, top) in pixels.
    static glm::vec4 Box(const engine::GameObject& object) {
        const glm::vec4 r = engine::RectTransform::Of(const_cast<engine::GameObject&>(object)).screenRect();
        return {r.x, r.y, r.x + r.z, r.y + r.w};
    }
    static bool Overlap(const glm::vec4& a, const glm::vec4& b) {
        return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    }
    MainPanel* panel = nullptr;

  private:
    const char* m_remote;
};

TEST_F(SocialButtonScreenshot, RewardedButtonsOnTheMenu) {
    SocialButton* block = panel->m_socialButtonsRewarded.Get();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->gameObject().activeInHierarchy());
    Shoot("cornhole_menu_social");

    const engine::GameObject& instagram = block->m_instagramButton->gameObject();
    const engine::GameObject& twitter = block->m_twitterButton->gameObject();
    // Pink-purple and sky-blue faces, gold badges.
    const testsupport::Rgb pink = At(instagram, {0.5f, 0.12f});
    EXPECT_GT(pink.r, pink.g + 80);
    const testsupport::Rgb blue = At(twitter, {0.5f, 0.12f});
    EXPECT_GT(blue.b, blue.r + 80);
    for (engine::GameObject* badge : {block->m_instagramReward.Get(), block->m_twitterReward.Get()}) {
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->activeInHierarchy());
        const testsupport::Rgb gold = At(*badge, {0.75f, 0.2f});
        EXPECT_GT(gold.r, 200);
        EXPECT_LT(gold.b, 120);
    }
    // Nothing of the menu is covered.
    for (const engine::GameObject* social :
         {&instagram, &twitter, static_cast<const engine::GameObject*>(block->m_instagramReward.Get()),
          static_cast<const engine::GameObject*>(block->m_twitterReward.Get())}) {
        for (const auto* button :
             {panel->m_shopBtn.Get(), panel->m_settingsBtn.Get(), panel->m_statsBtn.Get()})
            EXPECT_FALSE(Overlap(Box(*social), Box(button->gameObject()))) << social->name();
        EXPECT_FALSE(Overlap(Box(*social), Box(panel->m_playerInfoDisplay->gameObject()))) << social->name();
    }
}

// The cross-promotion card over the menu: its picture, name and buttons
// (/tmp/cornhole_menu_crosspromo.png).
class CrosspromoScreenshot : public SocialButtonScreenshot {
  protected:
    CrosspromoScreenshot() : SocialButtonScreenshot(R"({"SocialButtons": 2, "CrossPromo": 1})") {}
};

TEST_F(CrosspromoScreenshot, CardOverTheMenu) {
    engine::GameObject* card = panel->CrosspromoGO.Get();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->activeInHierarchy());
    Shoot("cornhole_menu_crosspromo");
    const testsupport::Rgb face = At(*card, {0.5f, 0.9f});
    EXPECT_GT(face.r + face.g + face.b, 700) << "the card is a white panel";
}

}  // namespace
