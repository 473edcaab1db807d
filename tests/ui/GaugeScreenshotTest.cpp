// A level progress card drawn offscreen: a strip with a filled band up to the
// current level, five level marks, a tracked "you are here" marker and a
// coin amount counted by the currency text. The checks sample the colours
// where each piece must be; the picture goes to /tmp for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Screenshots.h"
#include "ui/UICurrencyUpdater.h"
#include "ui/UIGauge.h"
#include "ui/UIGaugeMarker.h"
#include "ui/UIGaugeRect.h"
#include "ui/UiKit.h"

namespace {

namespace Kit = Vantor::UI::Kit;
using namespace Vantor::UI;

using testsupport::Near;
using testsupport::Rgb;

class GaugeScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.open());
        gl.renderer().Attach(runtime);
        canvas = engine::GameObject::Create("UICanvas");
        canvas->AddComponent<engine::Canvas>();
        Kit::MakeStretched(canvas, "Sky")->AddComponent<engine::UIImage>()->SetColor(Kit::Palette::SkyTop);
    }
    // The pixel under a canvas point (y up from the bottom of the canvas).
    Rgb At(glm::vec2 canvasPoint) const { return testsupport::PixelOnCanvas(image, *canvas, canvasPoint); }

    engine::Runtime runtime;
    testsupport::OffscreenGl gl;
    engine::GameObject* canvas = nullptr;
    engine::Image image;
};

TEST_F(GaugeScreenshot, BandMarksAndAmountShowWhereTheirValuesSay) {
    // The card: centred, 1000 × 600.
    engine::UIImage* card = Kit::MakePanel(canvas, "Card", Kit::Anchor::Center, {0, 0}, {1000, 600});
    engine::GameObject* cardObject = &card->gameObject();
    Kit::MakeText(cardObject, "Title", "LEVEL PROGRESS", Kit::TextStyle::Title, Kit::Anchor::Top, {0, -90},
                  {900, 120});

    // The strip: 800 × 60, its left end at x = 121 + 100 on the canvas.
    engine::GameObject* strip = Kit::MakeRect(cardObject, "Strip", Kit::Anchor::Center, {0, -20}, {800, 60});
    Kit::AddRounded(*strip, Kit::Palette::Disabled, 30.0f);
    strip->SetActive(false);
    auto* gauge = strip->AddComponent<UIGauge>();
    gauge->m_container = &engine::RectTransform::Of(*strip);
    gauge->min = 0;
    gauge->max = 100;
    strip->SetActive(true);

    engine::GameObject* bandObject = Kit::MakeRect(strip, "Band", Kit::Anchor::Center, {0, 0}, {0, 60});
    Kit::AddRounded(*bandObject, Kit::Palette::Go, 30.0f);
    auto* band = bandObject->AddComponent<UIGaugeRect>();
    band->SetMin(0);
    band->SetMax(60);

    const auto mark = [](engine::GameObject* parent) -> UIGaugeObject* {
        engine::GameObject* o = Kit::MakeRect(parent, "LevelMark", Kit::Anchor::Center, {0, 0}, {44, 44});
        Kit::AddRounded(*o, Kit::Palette::Gold, 22.0f);
        return o->AddComponent<UIGaugeMarker>();
    };
    for (int level = 0; level <= 4; ++level) {
        auto* m = static_cast<UIGaugeMarker*>(gauge->AddMarker(mark));
        m->SetDistance(static_cast<float>(level) * 25.0f);
    }
    float progress = 40.0f;
    const auto here = [](engine::GameObject* parent) -> UIGaugeObject* {
        engine::GameObject* o = Kit::MakeRect(parent, "Here", Kit::Anchor::Center, {0, 70}, {36, 60});
        Kit::AddRounded(*o, Kit::Palette::PlayerBlue, 18.0f);
        return o->AddComponent<UIGaugeMarker>();
    };
    gauge->AddMarker(here, -1, [&] { return progress; });

    engine::Text* coins = Kit::MakeText(cardObject, "Coins", "", Kit::TextStyle::Number, Kit::Anchor::Bottom,
                                        {0, 110}, {900, 140});
    auto* updater = coins->gameObject().AddComponent<UICurrencyUpdater>();
    updater->UpdateValue(100, 1100);
    updater->TriggerUpdate(0.5f);

    runtime.RunSeconds(1.0);
    EXPECT_EQ(coins->text(), "1,100");
    image = gl.renderer().ReadPixels();
    ASSERT_EQ(image.width, 414);
    EXPECT_TRUE(engine::WritePng(image, "/tmp/cornhole_gauge.png"));

    // Canvas x of a gauge value: the strip's left end is at 621 − 400.
    const auto x = [](float value) { return 221.0f + 800.0f * value / 100.0f; };
    const float stripY = 1344.0f - 20.0f;
    EXPECT_TRUE(Near(At({x(37.5f), stripY}), Kit::Palette::Go, 8)) << "band inside";
    EXPECT_TRUE(Near(At({x(87.5f), stripY}), Kit::Palette::Disabled, 8)) << "strip past the band";
    for (float value : {25.0f, 50.0f, 75.0f})
        EXPECT_TRUE(Near(At({x(value), stripY}), Kit::Palette::Gold, 8)) << value;
    EXPECT_TRUE(Near(At({x(40.0f), stripY + 70.0f}), Kit::Palette::PlayerBlue, 8)) << "tracked marker";
    EXPECT_TRUE(Near(At({x(60.0f), stripY + 70.0f}), Kit::Palette::Panel, 8)) << "nothing beside the marker";
}

}  // namespace
