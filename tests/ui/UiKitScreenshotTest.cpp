// The style kit drawn offscreen: a results-like card on the veil with the
// three button kinds (main action, video offer, secondary), a disabled main
// button and round icon buttons with a notification dot; and the framework's
// own information and wait popups. The checks sample the colours where each
// piece must be; the pictures go to /tmp for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "support/Screenshots.h"
#include "ui/AUIManager.h"
#include "ui/InformationPopup.h"
#include "ui/ProcessingPopup.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"
#include "ui/UiScreens.h"

namespace {

namespace Kit = Vantor::UI::Kit;
using Vantor::UI::PushButton;

using testsupport::Near;
using testsupport::Rgb;

class KitScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        canvas = engine::GameObject::Create("UICanvas");
        canvas->AddComponent<engine::Canvas>();
        // A daylight backdrop standing in for the 3D scene.
        engine::GameObject* sky = Kit::MakeStretched(canvas, "Sky");
        sky->AddComponent<engine::UIImage>()->SetColor(Kit::Palette::SkyTop);
        engine::GameObject* lawn =
            Kit::MakeRect(canvas, "Lawn", Kit::Anchor::Bottom, {0.0f, 0.0f}, {1242.0f, 1100.0f});
        engine::RectTransform::Of(*lawn).SetPivot({0.5f, 0.0f});
        lawn->AddComponent<engine::UIImage>()->SetColor(Kit::Palette::Grass);
    }
    void TearDown() override { runtime.Shutdown(); }

    void Shoot(const std::string& name) {
        runtime.RunSeconds(0.5);  // pop-ins and press animations settle
        image = gl.renderer().ReadPixels();
        ASSERT_EQ(image.width, 414);
        EXPECT_TRUE(engine::WritePng(image, "/tmp/cornhole_uikit_" + name + ".png"));
    }
    // The colour at a canvas point (reference units from the bottom-left).
    Rgb At(glm::vec2 canvasPoint) const { return testsupport::PixelOnCanvas(image, *canvas, canvasPoint); }
    // A point of a rectangle: fractions of its width and height from its bottom-left corner.
    static glm::vec2 PointOf(const engine::Component& c, glm::vec2 fraction) {
        const glm::vec4 r = engine::RectTransform::Of(c.gameObject()).canvasRect();
        return {r.x + r.z * fraction.x, r.y + r.w * fraction.y};
    }

    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
    engine::GameObject* canvas = nullptr;
    engine::Image image;
};

TEST_F(KitScreenshot, CardWithEveryButtonKind) {
    engine::UIImage* veil = Kit::MakeVeil(canvas);
    engine::UIImage* card =
        Kit::MakePanel(canvas, "Card", Kit::Anchor::Center, {0.0f, 80.0f}, {1080.0f, 1500.0f});
    engine::GameObject* body = &card->gameObject();
    Kit::MakeText(body, "Title", "LEVEL COMPLETE", Kit::TextStyle::Title, Kit::Anchor::Top, {0.0f, -90.0f},
                  {980.0f, 140.0f});
    Kit::MakeText(body, "Label", "Collect your reward or watch a video to triple it.", Kit::TextStyle::Label,
                  Kit::Anchor::Top, {0.0f, -260.0f}, {960.0f, 200.0f});
    PushButton* collect = Kit::MakeButton(body, "CollectButton", "Collect 300", Kit::Anchor::Bottom,
                                          {0.0f, 790.0f}, Kit::ButtonStyle::Main());
    PushButton* video = Kit::MakeButton(body, "RetryButton", "Triple it", Kit::Anchor::Bottom, {0.0f, 540.0f},
                                        Kit::ButtonStyle::Video());
    PushButton* disabled = Kit::MakeButton(body, "StartGameButton", "Start", Kit::Anchor::Bottom,
                                           {0.0f, 300.0f}, Kit::ButtonStyle::Main());
    disabled->SetIsInteractable(false);
    PushButton* noThanks = Kit::MakeButton(body, "NoThanksButton", "No thanks", Kit::Anchor::Bottom,
                                           {0.0f, 110.0f}, Kit::ButtonStyle::Secondary());
    PushButton* settings = Kit::MakeIconButton(canvas, "SettingsButton", "\xE2\x9A\x99",
                                               Kit::Anchor::TopRight, {-140.0f, -240.0f});
    PushButton* shop =
        Kit::MakeIconButton(canvas, "ShopButton", "\xE2\x98\x85", Kit::Anchor::TopLeft, {140.0f, -240.0f},
                            Kit::Layout::IconButtonSize, Kit::Palette::Gold, Kit::Palette::White);
    Kit::NotificationDot(*shop)->SetActive(true);
    (void)veil;
    (void)noThanks;
    Shoot("card");

    // Faces sit above their lip; samples avoid the label in the middle.
    const glm::vec2 faceRight{0.9f, 0.6f};
    EXPECT_TRUE(Near(At(PointOf(*collect, faceRight)), Kit::Palette::Go, 6));
    EXPECT_TRUE(Near(At(PointOf(*collect, {0.5f, 0.015f})), Kit::Darker(Kit::Palette::Go), 10)) << "lip";
    // No video in this run: the offer button is grey under its veil, like the disabled one.
    const glm::vec4 greyVeiled = Kit::Palette::Disabled * glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
    EXPECT_TRUE(Near(At(PointOf(*disabled, faceRight)), greyVeiled, 8));
    EXPECT_TRUE(Near(At(PointOf(*video, faceRight)), greyVeiled, 8));
    EXPECT_NE(Kit::VideoBadge(*video), nullptr);
    // The card is near-white over the veil; the veil darkens the sky around it.
    EXPECT_TRUE(Near(At(PointOf(*card, {0.03f, 0.5f})), Kit::Palette::White, 14));
    EXPECT_TRUE(Near(At({20.0f, 2600.0f}), Kit::Palette::SkyTop * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), 4));
    // The notification dot at the top right of the shop button.
    EXPECT_TRUE(Near(At(PointOf(*Kit::NotificationDot(*shop)->GetComponent<engine::UIImage>(), {0.5f, 0.5f})),
                     Kit::Palette::OpponentRed, 6));
    EXPECT_TRUE(Near(At(PointOf(*settings, {0.5f, 0.15f})), Kit::Palette::White, 14));
}

TEST_F(KitScreenshot, InformationAndWaitPopups) {
    auto* info = Vantor::UI::BuildInformationPopup(canvas);
    auto* wait = Vantor::UI::BuildProcessingPopup(canvas);
    info->SetTitle("No video");
    info->SetMessage("No video is available right now. Please try again in a moment.");
    info->gameObject().SetActive(true);
    Shoot("information");
    const engine::GameObject* card = info->gameObject().FindChild("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(
        Near(At(PointOf(*card->GetComponent<engine::UIImage>(), {0.08f, 0.5f})), Kit::Palette::White, 14));

    info->gameObject().SetActive(false);
    wait->gameObject().SetActive(true);
    Shoot("wait");
    EXPECT_NE(wait->m_processIndicator.Get(), nullptr);
    EXPECT_TRUE(Near(At({20.0f, 2600.0f}), Kit::Palette::SkyTop * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), 4));
}

}  // namespace
