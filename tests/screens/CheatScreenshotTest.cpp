// The debug cheat menu drawn offscreen over the real main menu (a run with the
// cheats switch): the discreet pill on the menu, then the open menu with one
// switch off and the sliders moved, written to /tmp for a look, with its main
// colours checked where they belong.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "screens/CheatMenu.h"
#include "screens/CheatScreens.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;
using Vantor::CheatMenu;

class CheatScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        game.SetCheats(true);
        MainSceneScreenshot::SetUp();
        menu = CheatMenu::Instance();
        ASSERT_NE(menu, nullptr);
    }
    CheatMenu* menu = nullptr;
};

TEST_F(CheatScreenshot, ThePillOnTheMenuAndTheOpenMenu) {
    Shoot("cornhole_cheats_pill");
    // The dark pill in the bottom-left corner.
    const Rgb pill = At(menu->m_showBtn->gameObject(), {0.1f, 0.5f});
    EXPECT_LT(pill.r + pill.g + pill.b, 250);

    menu->OnClickShow();
    menu->OnClickHud();  // one switch of each state
    menu->camSliderX->SetValue(1.5f);
    menu->camSliderY->SetValue(-2.25f);
    menu->OnClickEnvironmentRightArrow();
    game.Seconds(0.5);
    Shoot("cornhole_cheats");

    // The white card behind the section captions.
    const engine::GameObject* card = menu->m_menuGO->FindChild("Card");
    ASSERT_NE(card, nullptr);
    const Rgb white = At(*card, {0.5f, 0.985f});
    EXPECT_GT(white.r + white.g + white.b, 690);
    // The blue display switches, the red close button.
    const Rgb hud = At(menu->m_hudBtn->gameObject(), {0.03f, 0.6f});
    EXPECT_GT(hud.b, hud.r + 80);
    const Rgb close = At(menu->m_quitBtn->gameObject(), {0.5f, 0.2f});
    EXPECT_GT(close.r, close.b + 80);
    // The gold fill of the X slider reaches past the middle of its track.
    const Rgb fill = At(menu->camSliderX->gameObject(), {0.6f, 0.5f});
    EXPECT_GT(fill.r, 200);
    EXPECT_LT(fill.b, 120);
    // The pill is under the menu's veil.
    const Rgb veiled = At(menu->m_showBtn->gameObject(), {0.5f, 0.5f});
    EXPECT_LT(veiled.r + veiled.g + veiled.b, 300);
    EXPECT_EQ(menu->m_hudBtn->text(), "HUD : Hidden");
    EXPECT_EQ(menu->m_camSliderYText->text(), "Y Cam Offset : -2.2");
}

}  // namespace
