// The settings popup drawn offscreen over the real main scene while the name
// is being typed, written to /tmp for a look, with its main colours checked
// where they belong.
#include <gtest/gtest.h>

#include "core/ApplicationManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/SettingsPopup.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;

class SettingsScreenshot : public testsupport::MainSceneScreenshot {};

TEST_F(SettingsScreenshot, WhileTypingTheName) {
    Vantor::GameDatas& datas = Vantor::ApplicationManager::datas();
    datas.selectedFederationIndex(2);
    datas.isVibrationActive(false);  // one switch of each state
    SettingsPopup* popup = ui->OpenPopup<SettingsPopup>();
    ASSERT_NE(popup, nullptr);
    game.Seconds(0.5);
    popup->OnClickInput();
    popup->m_inputNameField->FeedText("zo\xC3\xAB ma\xC3\xAF");
    game.Frames(1);
    ASSERT_EQ(popup->m_inputNameField->text(), "ZO\xC3\x8B MA\xC3\x8F");
    Shoot("cornhole_settings");

    // The dark name plate at its left edge, the gold pencil disc at its right.
    const Rgb plate = At(popup->m_inputNameBtn->gameObject(), {0.015f, 0.5f});
    EXPECT_LT(plate.r + plate.g + plate.b, 200);
    const engine::GameObject* pencil = popup->m_inputNameBtn->gameObject().FindChild("Pencil");
    ASSERT_NE(pencil, nullptr);
    const Rgb gold = At(*pencil, {0.5f, 0.12f});
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);
    // The switches: blue while on, slate while off.
    const Rgb sound = At(popup->m_soundBtn->gameObject(), {0.97f, 0.6f});
    EXPECT_GT(sound.b, sound.r + 80);
    const Rgb vibration = At(popup->m_vibrationBtn->gameObject(), {0.97f, 0.6f});
    EXPECT_LT(vibration.b, vibration.r + 40);
    EXPECT_EQ(popup->m_vibrationText->text(), "VIBRATION : OFF");
    // The chosen flag is drawn opaque in its slot.
    EXPECT_EQ(popup->m_miniFlagImg->color().a, 1.0f);
}

TEST_F(SettingsScreenshot, TheMenuCardWhileTypingTheName) {
    auto* panel = ui->GetPanel<MainPanel>();
    ASSERT_NE(panel, nullptr);
    panel->OnClickEditName();
    game.Frames(1);
    Shoot("cornhole_name_entry_empty");
    engine::InputField& field = *panel->m_nameInputField.Get();
    ASSERT_TRUE(field.isFocused());
    // The hint stands in the card's name place; the card's own name gives way.
    EXPECT_TRUE(field.textComponent()->gameObject().activeInHierarchy());
    EXPECT_EQ(panel->m_playerInfoDisplay->m_playerNameTxt->color().a, 0.0f);
    field.FeedText(
        "ana sof\xC3\xAD"
        "a");
    game.Frames(1);
    Shoot("cornhole_name_entry");
    EXPECT_EQ(field.text(),
              "ANA SOF\xC3\x8D"
              "A");
}

}  // namespace
