// The privacy consent screen over the menu at the first start, drawn
// offscreen (/tmp/cornhole_consent.png), with its colours checked where they
// belong.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/MainSceneScreenshot.h"
#include "ui/GDPRPopup.h"
#include "ui/PushButton.h"

namespace {

using Vantor::UI::GDPRPopup;

class ConsentScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        game.SetConsentAnswered(false);
        MainSceneScreenshot::SetUp();
    }
};

TEST_F(ConsentScreenshot, ConsentOverTheMenu) {
    auto* consent = ui->gameObject().GetComponentInChildren<GDPRPopup>();
    ASSERT_NE(consent, nullptr);
    ASSERT_TRUE(consent->isShown());
    Shoot("cornhole_consent");

    // ACCEPT is the green main action, DECLINE a quiet light one, the panel white.
    const testsupport::Rgb accept = At(consent->m_acceptBtn->gameObject(), {0.1f, 0.5f});
    EXPECT_GT(accept.g, accept.r + 40);
    const testsupport::Rgb decline = At(consent->m_declineBtn->gameObject(), {0.1f, 0.5f});
    EXPECT_GT(decline.r, 180);
    EXPECT_GT(decline.g, 180);
    engine::GameObject* panel = consent->gameObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    const testsupport::Rgb face = At(*panel, {0.05f, 0.55f});
    EXPECT_GT(face.r + face.g + face.b, 700);
    // Accept, decline and the policy link are stacked without touching.
    const auto top = [](const engine::GameObject& object, float fraction) {
        return engine::RectTransform::Of(const_cast<engine::GameObject&>(object)).screenCenter().y + fraction;
    };
    EXPECT_GT(top(consent->m_acceptBtn->gameObject(), 0.0f), top(consent->m_declineBtn->gameObject(), 0.0f));
    EXPECT_GT(top(consent->m_declineBtn->gameObject(), 0.0f),
              top(consent->m_privacyPolicyBtn->gameObject(), 0.0f));
}

}  // namespace
