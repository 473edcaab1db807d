// The opponent's team colour (red, or purple against a reddish bag) on the
// screens that are built before the player changes bag in the shop: the turn
// banner, the search overlay's VS and opponent card, and the result popup's
// opponent row all take the colour of the bag equipped when they show.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/BagTemplates.h"
#include "match/ClassicLevel.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/GamePanel.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "match_ui/SearchingCanvas.h"
#include "screens/WinPopup.h"
#include "support/WinPopupScene.h"
#include "ui/UiKit.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::GameManager;
using namespace Vantor::Scene::MainScene::UI;
using Vantor::UI::Kit::Hex;

constexpr glm::vec4 kRed = Hex(0xEB5757);
constexpr glm::vec4 kPurple = Hex(0x9B51E0);

glm::vec3 Rgb(const glm::vec4& color) {
    return glm::vec3(color);
}

class TeamColourScene : public resultstest::ResultsScene {
  protected:
    void Equip(const std::string& name) {
        const auto& bags = ApplicationManager::assets().unlockableBagScriptableArray;
        for (std::size_t i = 0; i < bags.size(); ++i)
            if (bags[i].name == name)
                GameManager::Instance()->SetCurrentUnlockableContent(Vantor::UnlockableContentType::BAG,
                                                                     static_cast<std::int32_t>(i));
    }
    engine::UIImage* OpponentRowImage(WinPopup& popup, std::string_view child) const {
        engine::GameObject* row = testsupport::FindShown(&popup.gameObject(), "OpponentRow");
        engine::GameObject* object = row ? testsupport::FindShown(row, child) : nullptr;
        return object ? object->GetComponent<engine::UIImage>() : nullptr;
    }
};

TEST_F(TeamColourScene, OpponentScreensFollowTheBagEquippedWhenTheyShow) {
    struct Case {
        const char* bag;
        glm::vec4 team;
    };
    // Red first, then purple, then back: each screen is built once and re-coloured.
    for (const Case& c :
         {Case{"Ocean Blue", kRed}, Case{"Classic Red", kPurple}, Case{"Checker Flag", kRed}}) {
        SCOPED_TRACE(c.bag);
        Equip(c.bag);
        ASSERT_EQ(Rgb(Vantor::BagTemplates::OpponentBagColor()), Rgb(c.team));
        GameManager::Instance()->LoadLevel(0);
        game.Frames(3);
        auto* level = dynamic_cast<Vantor::ClassicLevel*>(GameManager::Instance()->CurrentLevel());
        ASSERT_NE(level, nullptr);

        auto* search = level->gameObject().GetComponentInChildren<SearchingCanvas>();
        ASSERT_NE(search, nullptr);
        search->UpdateInfos(false);
        EXPECT_EQ(Rgb(search->m_versusTxt.Get()->outlineColor()), Rgb(c.team));
        EXPECT_EQ(Rgb(search->m_oppInfoDisplay.Get()->m_rankBadge.Get()->color()), Rgb(c.team));

        GamePanel* panel = ui->OpenPanel<GamePanel>();
        ASSERT_NE(panel, nullptr);
        BannerAnimator* banner = panel->m_banner.Get();
        banner->ShowBanner(false);
        game.Frames(2);
        EXPECT_EQ(Rgb(banner->m_band.Get()->color()), Rgb(c.team));
        game.Seconds(BannerAnimator::kShowDuration + 0.2);
        banner->ShowBanner(true);
        game.Frames(2);
        EXPECT_EQ(Rgb(banner->m_band.Get()->color()), Rgb(Vantor::UI::Kit::Palette::PlayerBlue));
        game.Seconds(BannerAnimator::kShowDuration + 0.2);

        WinPopup* popup = ui->OpenPopup<WinPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Init({3, 1, 0, 1}, {1, 0, 1, 0});
        game.Frames(1);
        engine::UIImage* chip = OpponentRowImage(*popup, "Bag1");
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(Rgb(chip->color()), Rgb(c.team));
        engine::GameObject* row = testsupport::FindShown(&popup->gameObject(), "OpponentRow");
        ASSERT_NE(row, nullptr);
        // The pale strip behind the row keeps its own transparency.
        EXPECT_EQ(Rgb(row->GetComponent<engine::UIImage>()->color()), Rgb(c.team));
        EXPECT_NEAR(row->GetComponent<engine::UIImage>()->color().a, 0.12f, 1e-6f);
        ui->ClosePopup<WinPopup>();
        ui->ClosePanel<GamePanel>();
        game.Seconds(1.0);
    }
}

}  // namespace
