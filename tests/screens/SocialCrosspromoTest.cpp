// The menu's cross-promotion card in the real main scene: asked for when the
// menu shows or hides while the setting is on, never while it already shows;
// play opens the store page, play or close hides it and reports the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ButtonNames.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "screens/CrosspromoView.h"
#include "screens/MainPanel.h"
#include "screens/ShopV2Panel.h"
#include "services/KVCrosspromo.h"
#include "support/MainSceneFixture.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;

constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=com.vantorgames.hoopstars";

class CrosspromoScene : public menutest::MainScene {
  protected:
    explicit CrosspromoScene(const char* crossPromo = "1") : MainScene({{"CrossPromo", crossPromo}}) {}

    bool CardShown() const { return panel->CrosspromoGO.Get() && panel->CrosspromoGO->activeInHierarchy(); }
    // Leaves the menu for the shop and comes back, as a player would.
    void VisitShop() {
        ui->OpenPanel<ShopV2Panel>();
        game.Frames(2);
        ui->OpenPanel<MainPanel>();
        game.Frames(2);
    }
};

TEST_F(CrosspromoScene, ShownOnceAndNotAskedForAgainWhileItShows) {
    ASSERT_NE(panel->CrosspromoGO.Get(), nullptr);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Kelvo::KVCrosspromo::PlayCount(), 1);

    VisitShop();
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Kelvo::KVCrosspromo::PlayCount(), 1) << "a shown card is not asked for again";

    engine::LogCapture log;
    ASSERT_TRUE(Tap(CrosspromoView::kCloseButtonName));
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Finished Playing Crosspromo Video"));

    // Once closed, leaving and coming back asks again.
    VisitShop();
    EXPECT_GE(Kelvo::KVCrosspromo::PlayCount(), 2);
    EXPECT_TRUE(CardShown());
}

TEST_F(CrosspromoScene, PlayOpensTheStorePageAndFinishes) {
    engine::ScopedLinkOpener opener;
    engine::LogCapture log;
    ASSERT_TRUE(Tap(CrosspromoView::kPlayButtonName));
    EXPECT_EQ(opener.calls(), std::vector<std::string>{kStoreLink});
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Finished Playing Crosspromo Video"));
    // The start button under the card works again.
    EXPECT_FALSE(Tap(CrosspromoView::kPlayButtonName));
}

class CrosspromoOff : public CrosspromoScene {
  protected:
    CrosspromoOff() : CrosspromoScene("0") {}
};

TEST_F(CrosspromoOff, NeverAskedForNorShown) {
    VisitShop();
    EXPECT_EQ(Kelvo::KVCrosspromo::PlayCount(), 0);
    EXPECT_FALSE(CardShown());
}

}  // namespace
