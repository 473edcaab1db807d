// The shop drawn offscreen over the real main scene, one picture per tab
// (/tmp/cornhole_shop_bags.png, _boards, _characters, _effects) and one of a
// draw in progress (/tmp/cornhole_shop_draw.png), for a look; the effect tab
// is shot short of money, with the free-money button. Checked in each:
// the tab's preview model shows in the upper part of the screen, above the
// item sheet and under the back button; the tabs, the item buttons and the
// bottom button do not overlap and stay on screen; the pictures are real item
// pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/ShopPreview.h"
#include "screens/ShopV2Panel.h"
#include "screens/SkinBtn.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"

namespace {

using Vantor::UnlockableContentType;
using Vantor::Scene::MainScene::UI::MainPanel;
using Vantor::Scene::MainScene::UI::ShopPreview;
using Vantor::Scene::MainScene::UI::ShopV2Panel;

glm::vec4 Rect(const engine::GameObject& object) {
    return engine::RectTransform::Of(const_cast<engine::GameObject&>(object)).screenRect();
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Every shown item button, tab and the bottom button inside the screen and
// apart from each other.
void ExpectLaidOut(const ShopV2Panel& shop, glm::vec2 screen) {
    std::vector<const engine::GameObject*> parts;
    for (const auto& ref : shop.skinBtns())
        if (ref.Get() && ref->gameObject().activeInHierarchy()) parts.push_back(&ref->gameObject());
    for (const auto* tab : {&shop.m_bagTabBtn, &shop.m_boardTabBtn, &shop.m_skinTabBtn, &shop.m_fxTabBtn})
        parts.push_back(&(*tab)->gameObject());
    for (const auto* bottom : {&shop.m_randomBuyBtn, &shop.m_freeMoneyRVBtn})
        if ((*bottom)->gameObject().activeInHierarchy()) parts.push_back(&(*bottom)->gameObject());
    parts.push_back(&shop.m_leftArrowBtn->gameObject());
    parts.push_back(&shop.m_rightArrowBtn->gameObject());
    parts.push_back(&shop.m_pagePointManager->gameObject());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const glm::vec4 r = Rect(*parts[i]);
        EXPECT_GE(r.x, 0.0f) << parts[i]->name();
        EXPECT_GE(r.y, 0.0f) << parts[i]->name();
        EXPECT_LE(r.x + r.z, screen.x) << parts[i]->name();
        EXPECT_LE(r.y + r.w, screen.y) << parts[i]->name();
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(r, Rect(*parts[j]))) << parts[i]->name() << " / " << parts[j]->name();
    }
}

TEST(ShopScreenshot, EachTabAndADraw) {
    testsupport::ScratchFolder folder;
    constexpr int kWidth = 621, kHeight = 1344;
    testsupport::OffscreenGl gl(kWidth, kHeight);
    ASSERT_TRUE(gl.open());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Random::InitState(7);
    coretest::GameHarness game{folder.path()};
    game.DrawWith(gl.renderer());
    game.Boot(0);
    game.Seconds(1.5);
    auto* ui = coretest::MainSceneUINow();
    ASSERT_NE(ui, nullptr);
    auto* menu = ui->GetPanel<MainPanel>();
    ASSERT_NE(menu, nullptr);
    Vantor::ApplicationManager::datas().softCurrency(2500);
    menu->OnClickShop();
    auto* shop = ui->GetPanel<ShopV2Panel>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(ui->currentPanel(), shop);
    ShopPreview* stage = shop->preview.Get();
    ASSERT_NE(stage, nullptr);

    const engine::GameObject* sheet = shop->m_mainContainer->gameObject().FindChild("Sheet");
    ASSERT_NE(sheet, nullptr);
    struct Shot {
        const char* file;
        std::int32_t tab;
        UnlockableContentType framed;  // the model the tab's camera shows
        float centreHeight;            // of that model above its origin, metres
    };
    const Shot shots[] = {
        {"cornhole_shop_bags", 0, UnlockableContentType::BAG, 0.0f},
        {"cornhole_shop_boards", 1, UnlockableContentType::BOARD, 0.0f},
        {"cornhole_shop_characters", 2, UnlockableContentType::CHARACTER, 0.85f},
        {"cornhole_shop_effects", 3, UnlockableContentType::BAG, 0.0f},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // The effect tab is shot short of money: the free-money button shows.
        Vantor::ApplicationManager::datas().softCurrency(shot.tab == 3 ? 20 : 2500);
        shop->ShowPage(shot.tab);
        game.Seconds(shot.tab == 3 ? 2.45 : 2.2);  // the camera blend (and the first effect)
        const engine::Image image = gl.Shoot(game.runtime(), shot.file);
        engine::GameObject* model = stage->model(shot.framed);
        ASSERT_NE(model, nullptr);
        const glm::ivec2 at = testsupport::PixelOfWorld(
            gl.renderer(), image, model->transform().position() + glm::vec3(0.0f, shot.centreHeight, 0.0f));
        // From the top: under the back button, above the sheet.
        const glm::vec4 back = Rect(shop->m_backBtnRectTfm->gameObject());
        const glm::vec4 sheetRect = Rect(*sheet);
        EXPECT_GT(at.y, kHeight - static_cast<int>(back.y + back.w)) << "model centre row " << at.y;
        EXPECT_LT(at.y, kHeight - static_cast<int>(sheetRect.y + sheetRect.w)) << "model centre row " << at.y;
        EXPECT_GT(at.x, kWidth / 4);
        EXPECT_LT(at.x, 3 * kWidth / 4);
        ExpectLaidOut(*shop, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
        for (const auto& ref : shop->skinBtns()) {
            EXPECT_TRUE(ref->m_icons[0]->gameObject().activeSelf()) << ref->gameObject().name();
        }
    }

    // A draw in progress on the bag tab.
    Vantor::ApplicationManager::datas().softCurrency(2500);
    shop->ShowPage(0);
    game.Seconds(2.2);
    shop->OnClickRandomUnlock();
    ASSERT_TRUE(shop->isDrawing());
    game.Seconds(0.9);
    ASSERT_NE(shop->drawHighlightTarget(), nullptr);
    gl.Shoot(game.runtime(), "cornhole_shop_draw");
    EXPECT_FALSE(shop->CanClick());
}

}  // namespace
