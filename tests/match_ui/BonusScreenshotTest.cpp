// The money bonus display drawn offscreen over a real bonus course started by
// the menu: the "BONUS LEVEL" banner as it shows, the money counter with
// money counted and a floating money label during play, and the result with
// the veil and the collect button. The pictures are written to /tmp for a
// look; the checks find the counter's coin, the gold label, the darkened
// scene and the green button where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "match/BagTemplates.h"
#include "match/CollectibleMoney.h"
#include "match/Cornbag.h"
#include "match/CornholeMoney.h"
#include "match/FXManager.h"
#include "match/MoneyBonusLevel.h"
#include "match/PlayerCornbagScript.h"
#include "match_ui/BannerUI.h"
#include "match_ui/GamePanel.h"
#include "match_ui/MoneyBonusPanel.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "support/BonusCourse.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;

class BonusScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    void SetUp() override {
        MainSceneScreenshot::SetUp();
        if (HasFatalFailure()) return;
        // The menu comes back with the first shipped bonus course next and starts it a frame later.
        const auto& levels = Vantor::ApplicationManager::assets().levels();
        std::int32_t course = 0;
        while (static_cast<std::size_t>(course) < levels.size() &&
               levels[static_cast<std::size_t>(course)].levelType() != Vantor::LevelType::MoneyBonusLevel)
            ++course;
        ASSERT_LT(static_cast<std::size_t>(course), levels.size()) << "no bonus course is shipped";
        Vantor::ApplicationManager::datas().levelProgression(course);
        ui->OpenPanel<MainPanel>();
        ui->SetCurrentPanelAsRoot();
        ui->GetPanel<MainPanel>()->Init();
        game.Frames(2);
        bonus = dynamic_cast<MoneyBonusPanel*>(ui->currentPanel());
        ASSERT_NE(bonus, nullptr);
    }
    void TearDown() override { game.Quit(); }
    static bool FadeShows() {
        const Vantor::FXManager* fx = Vantor::FXManager::Instance();
        const engine::UIImage* layer = fx ? fx->m_fadeImg.Get() : nullptr;
        return layer && layer->gameObject().activeInHierarchy() && layer->color().a > 0.0f;
    }
    // A point of the course ahead of the thrower, `ahead` metres down the lane and `side` across.
    static glm::vec3 Course(float ahead, float side) {
        const engine::Camera* camera = engine::Camera::main();
        return camera->transform().position() + camera->transform().forward() * ahead +
               camera->transform().right() * side - camera->transform().up() * 0.6f;
    }

    MoneyBonusPanel* bonus = nullptr;
};

TEST_F(BonusScreenshot, TheCounterCountsDuringPlayAndTheResultOffersTheCollect) {
    ASSERT_NE(engine::Camera::main(), nullptr);
    // The banner is shot on a clear screen: shown again once a course that
    // fades in at its start is uncovered (and the first banner is over).
    BannerUI* banner = bonus->m_banner.Get();
    ASSERT_NE(banner, nullptr);
    for (int frame = 0; frame < 180 && (FadeShows() || banner->isShowing()); ++frame) game.Frames(1);
    ASSERT_FALSE(FadeShows());
    bonus->gameObject().SetActive(false);
    bonus->gameObject().SetActive(true);
    game.Seconds(0.45);
    ASSERT_TRUE(banner->isShowing());
    Shoot("cornhole_bonus_start");
    const glm::vec2 middle = engine::RectTransform::Of(banner->gameObject()).screenCenter();
    const Rgb band = testsupport::PixelFromBottom(image, glm::vec2(20.0f, middle.y));
    EXPECT_GT(band.r, 200) << band;  // gold across the middle
    EXPECT_GT(band.g, 150) << band;
    EXPECT_LT(band.b, 120) << band;

    // Two coins and a money hole paid, one bag down.
    game.Seconds(1.2);
    Vantor::PlayerCornbagScript* bag = Vantor::BagTemplates::InstantiatePlayerCornbag(nullptr);
    bag->gameObject().SetActive(false);
    Vantor::Cornbag::OnCornbagLanded.Invoke(bag, true, 2.0f);
    Vantor::CollectibleMoney::OnMoneyEarned.Invoke(5.0f, Course(5.0f, -0.6f));
    game.Seconds(0.2);
    Vantor::CollectibleMoney::OnMoneyEarned.Invoke(2.5f, Course(6.0f, 0.5f));
    game.Seconds(0.2);
    const glm::vec3 hole = Course(7.0f, 0.0f);
    const auto holeOnCanvas = GamePanel::WorldToCanvas(hole);
    ASSERT_TRUE(holeOnCanvas.has_value());
    Vantor::CornholeMoney::OnMoneyEarned.Invoke(40.0f, hole);
    game.Seconds(0.35);
    Shoot("cornhole_bonus_play");
    EXPECT_EQ(bonus->m_moneyText->text(), "47.5");
    EXPECT_EQ(bonus->m_bagCountText->text(),
              "x" + std::to_string(Vantor::ApplicationManager::config().game.throwCount() - 1));
    // The counter's coin, gold on the dark pill.
    const Rgb coin = At(*bonus->m_moneyContainer->gameObject().FindChild("Coin"), {0.3f, 0.5f});
    EXPECT_GT(coin.r, 200) << coin;
    EXPECT_GT(coin.g, 160) << coin;
    EXPECT_LT(coin.b, 140) << coin;
    // The hole's label, gold, above where the hole shows.
    engine::GameObject* canvas = game.runtime().FindRoot("UICanvas");
    ASSERT_NE(canvas, nullptr);
    bool found = false;
    for (float dy = 0.0f; dy < 400.0f && !found; dy += 10.0f) {
        const Rgb label = testsupport::PixelOnCanvas(image, *canvas, *holeOnCanvas + glm::vec2(0.0f, dy));
        found = label.r > 220 && label.g > 160 && label.b < 110;
    }
    EXPECT_TRUE(found) << "no gold money label above the hole";
    const Rgb sceneBefore = testsupport::PixelOnCanvas(image, *canvas, {621.0f, 1500.0f});

    // The end: the veil, the total grown at the top, the collect button.
    Vantor::MoneyBonusLevel::OnBonusStageFinished.Invoke();
    game.Seconds(1.2);
    Shoot("cornhole_bonus_result");
    EXPECT_EQ(bonus->m_VIPCollectBtn->text(), "142");
    const Rgb sceneAfter = testsupport::PixelOnCanvas(image, *canvas, {621.0f, 1500.0f});
    EXPECT_LT(sceneAfter.r + sceneAfter.g + sceneAfter.b,
              (sceneBefore.r + sceneBefore.g + sceneBefore.b) * 3 / 4)
        << "the veil darkens the course: " << sceneBefore << " → " << sceneAfter;
    const Rgb collect = At(bonus->m_VIPCollectBtn->gameObject(), {0.92f, 0.6f});  // beside the label
    EXPECT_GT(collect.g, collect.r + 40) << collect;                              // the green main action
}

}  // namespace
