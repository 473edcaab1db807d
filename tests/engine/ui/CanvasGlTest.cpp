// The canvas drawn by the GL renderer on an offscreen window: pixels are read
// back where the panel, its shadow, a label and a faded group must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "support/Screenshots.h"

namespace {

using namespace engine;

using testsupport::Rgb;

class CanvasOnGl : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        root = canvasObject;
        GameObject* background = GameObject::Create("Background", root);
        RectTransform::Of(*background).Stretch();
        background->AddComponent<UIImage>()->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    }
    GameObject* Box(const char* name, glm::vec2 center, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, root);
        RectTransform::Of(*o).Place({0, 0}, center - size * 0.5f, size);
        return o;
    }
    void DrawFrame() {
        image = gl.Shoot(runtime);
        ASSERT_EQ(image.width, 414);
        ASSERT_EQ(image.height, 896);
    }
    Rgb At(int x, int y) const { return testsupport::PixelFromBottom(image, x, y); }  // origin bottom-left

    Runtime runtime;
    testsupport::OffscreenGl gl;  // 414 × 896: one window pixel per three canvas units
    GameObject* root = nullptr;
    Image image;
};

TEST_F(CanvasOnGl, PanelTextAndGroupsShowWhereLaidOut) {
    RoundedRectStyle style;
    style.shadow = true;
    style.shadowBlur = 30;
    style.shadowOpacity = 0.8f;
    auto* panel = Box("Panel", {621, 1344}, {800, 400})->AddComponent<UIImage>();
    panel->SetSprite(RoundedRect::Make(style));
    panel->SetType(UIImage::Type::Sliced);

    auto* label = Box("Label", {621, 2200}, {600, 600})->AddComponent<Text>();
    label->SetFont("League Spartan Black");
    label->SetFontSize(400);
    label->SetText("T");
    label->SetColor({0, 0, 0, 1});

    GameObject* faded = Box("Faded", {300, 300}, {200, 200});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    faded->AddComponent<UIImage>()->SetColor({1, 0, 0, 1});

    DrawFrame();
    const Rgb background = At(20, 860);
    const Rgb body = At(207, 448);
    EXPECT_GT(body.r, 240);
    EXPECT_GT(body.b, 240);
    // The shadow falls below the panel, not above it.
    const Rgb below = At(207, 376), above = At(207, 520);
    EXPECT_LT(below.r + below.g + below.b, above.r + above.g + above.b - 30);
    // Rounded corner: the very corner pixel of the rectangle is not panel white.
    EXPECT_LT(At(74, 382).r, 200);

    // The T has its bar at the top: more ink in the upper part of the glyph.
    int top = 0, bottom = 0, lowest = 896, highest = 0;
    for (int y = 633; y < 833; ++y)
        for (int x = 107; x < 307; ++x)
            if (At(x, y).b < background.b / 2) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
    ASSERT_LT(lowest, highest) << "no ink where the label is";
    const int third = (highest - lowest) / 3;
    for (int y = lowest; y <= highest; ++y)
        for (int x = 107; x < 307; ++x)
            if (At(x, y).b < background.b / 2) {
                if (y > highest - third) ++top;
                if (y < lowest + third) ++bottom;
            }
    EXPECT_GT(top, 2 * bottom);

    // Half-transparent red over the blue background.
    const Rgb mix = At(100, 100);
    EXPECT_GT(mix.r, background.r + 40);
    EXPECT_LT(mix.r, 245);
    EXPECT_LT(mix.b, background.b - 30);
    EXPECT_GT(mix.b, 10);
}

}  // namespace
