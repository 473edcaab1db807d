// The item unlock popup and the gift popups drawn offscreen over the real main
// scene with the real item models, written to /tmp for a look, with their main
// colours checked where they belong; and the item's view turning the model
// into one texture while the popup is open, and letting it go when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/DailyItemUnlockPopup.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/TurningItemView.h"
#include "screens/UnlockPopupScreens.h"
#include "screens/VIPDailyMoneyPopup.h"
#include "screens/VIPWeeklyGiftPopup.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/PushButton.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;
using Vantor::ClaimType;
using Vantor::UnlockableContentScriptable;
using Vantor::UnlockableContentType;

// Opens each unlock or gift popup with an item from the real catalogues, runs the scene for a
// while, shoots it and checks the claim button and the card by colour. The later tests follow the
// item view inside the popup: it must redraw a turning model into a single texture, and both model
// and texture must be gone once the popup is closed or destroyed. To prove that, they note the
// texture and the model's stage while the popup is alive and query them afterwards.
class UnlockPopupsScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    // The index is clamped to the last entry, so a short catalogue still yields an item: with
    // three items, index 4 gives the one at index 2. The catalogue must hold at least one item.
    static const UnlockableContentScriptable& Item(UnlockableContentType type, std::size_t index) {
        const auto& catalogue = Vantor::ApplicationManager::assets().Catalogue(type);
        return catalogue[std::min(index, catalogue.size() - 1)];
    }
    // The claim button's green beside its label, and the white card.
    void ExpectCardAndClaim(const ItemUnlockPopup& popup, const Vantor::UI::PushButton& claim) {
        const Rgb green = At(claim.gameObject(), {0.92f, 0.6f});
        EXPECT_GT(green.g, green.r + 40) << "the claim button is not the green main action";
        // The card surface is reached as the parent of the Glow object and sampled near its left
        // edge, away from the glow. Both red and blue must be high, which gold or green would not
        // satisfy.
        const Rgb card = At(*popup.m_popupCard->gameObject().FindChild("Glow")->parent(), {0.08f, 0.5f});
        EXPECT_GT(card.r, 220);
        EXPECT_GT(card.b, 220);
    }
};

TEST_F(UnlockPopupsScreenshot, ItemUnlockPopup) {
    auto* popup = ui->OpenPopup<ItemUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::Mission, Item(UnlockableContentType::BAG, 3), ui);
    game.Seconds(1.2);
    Shoot("cornhole_popup_item_unlock");
    ExpectCardAndClaim(*popup, *popup->m_claimVIPBtn.Get());
    EXPECT_TRUE(popup->m_itemView->isTurning());
    // The model shows in the middle of the glow: not the glow's own cream.
    const Rgb centre = At(popup->m_icon->gameObject());
    // As bytes this is about 255, 246, 216. A centre within 25 of it would mean that only the glow
    // was drawn there.
    const Rgb cream = testsupport::ToRgb(glm::vec4(1.0f, 0.965f, 0.847f, 1.0f));
    EXPECT_FALSE(testsupport::Near(centre, cream, 25)) << "no model at the centre of the glow";
}

TEST_F(UnlockPopupsScreenshot, DailyItemUnlockPopup) {
    auto* popup = ui->OpenPopup<DailyItemUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::VIP, Item(UnlockableContentType::CHARACTER, 4), ui);
    game.Seconds(1.2);
    Shoot("cornhole_popup_daily_item");
    ExpectCardAndClaim(*popup, *popup->m_claimVIPBtn.Get());
}

TEST_F(UnlockPopupsScreenshot, VIPWeeklyGiftPopup) {
    // Init takes the item by reference, so the pointer is checked before it is dereferenced below.
    const UnlockableContentScriptable* item = Vantor::GameManager::Instance()->NextVipUnlockableContent();
    ASSERT_NE(item, nullptr);
    auto* popup = ui->OpenPopup<VIPWeeklyGiftPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::VIP, *item, ui);
    game.Seconds(1.2);
    Shoot("cornhole_popup_vip_weekly");
    ExpectCardAndClaim(*popup, *popup->m_claimVIPBtn.Get());
}

TEST_F(UnlockPopupsScreenshot, VIPDailyMoneyPopup) {
    auto* popup = ui->OpenPopup<VIPDailyMoneyPopup>();
    ASSERT_NE(popup, nullptr);
    game.Seconds(1.2);
    Shoot("cornhole_popup_vip_money");
    // This popup needs no Init with an item, and its close button is the one that carries the
    // green claim look.
    ExpectCardAndClaim(*popup, *popup->m_closeButton.Get());
    const Rgb coin = At(*popup->m_icon->gameObject().FindChild("Coin2"));
    EXPECT_GT(coin.r, 200);  // gold
    EXPECT_LT(coin.b, 120);
}

// ---- the turning view ----

struct TurnCase {
    // Goes into both the picture's file name and the test's name, so it may hold only letters,
    // digits and underscores.
    const char* name;
    UnlockableContentType type;
};

class TurningView : public UnlockPopupsScreenshot, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurningView, TurnsTheModelIntoOneTextureAndReleasesItOnClose) {
    auto* popup = ui->OpenPopup<ItemUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::Mission, Item(GetParam().type, 2), ui);
    TurningItemView* view = popup->m_itemView.Get();
    ASSERT_NE(view, nullptr);
    game.Frames(1);
    ASSERT_TRUE(view->isTurning());
    // Kept by value, because the id is needed after the popup has closed to ask the renderer about
    // it.
    const engine::TextureId texture = view->texture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(popup->m_icon->sprite().texture, texture);
    // The stage stays inactive in the scene although the view is turning its model, so the model
    // appears only through the texture.
    EXPECT_FALSE(view->stage()->activeSelf()) << "the model would show in the main frame";

    const float angleBefore = view->angle();
    game.Seconds(1.0);
    Shoot(std::string("cornhole_popup_turning_") + GetParam().name);
    // After about a second the count must lie between 20 and 32: fewer means the turning stalls,
    // more means the model is redrawn too often.
    EXPECT_GE(view->redraws(), 20) << "not redrawn at a steady rate";
    EXPECT_LE(view->redraws(), 32);
    EXPECT_NE(view->angle(), angleBefore);
    // A view that made a new texture for each picture would change the id here; the icon must also
    // still point at the same one.
    EXPECT_EQ(view->texture(), texture) << "a texture per picture";
    EXPECT_EQ(popup->m_icon->sprite().texture, texture);

    // Taken before the close, while the view still has its stage. The reference reads as null once
    // the object is destroyed, which a plain pointer could not show.
    engine::Ref<engine::GameObject> stage = view->stage();
    popup->m_closeButton->InvokeOnClick();
    game.Frames(1);
    EXPECT_FALSE(view->isTurning());
    EXPECT_EQ(stage.Get(), nullptr) << "the model outlived the popup";
    // A width of 0 is how the renderer answers for a texture it no longer holds.
    EXPECT_EQ(gl.renderer().width(texture), 0) << "the texture outlived the popup";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurningView,
                         ::testing::Values(TurnCase{"Bag", UnlockableContentType::BAG},
                                           TurnCase{"Board", UnlockableContentType::BOARD},
                                           TurnCase{"Character", UnlockableContentType::CHARACTER}),
                         [](const auto& p) { return std::string(p.param.name); });

// Effects take the other path through the same popup: the view does not turn, yet the icon must
// still receive a sprite.
TEST_F(UnlockPopupsScreenshot, AThrowEffectShowsItsStillAndTurnsNothing) {
    auto* popup = ui->OpenPopup<ItemUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::Mission, Item(UnlockableContentType::FX, 1), ui);
    game.Frames(2);
    EXPECT_FALSE(popup->m_itemView->isTurning());
    EXPECT_FALSE(popup->m_icon->sprite().empty()) << "no picture of the effect";
}

// Covers the way out that bypasses the close button: destroying the popup's object must release
// the same two things. The view goes with it, so texture and stage are read beforehand.
TEST_F(UnlockPopupsScreenshot, ADestroyedPopupReleasesItsModelAndTexture) {
    auto* popup = ui->OpenPopup<ItemUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(ClaimType::Mission, Item(UnlockableContentType::BAG, 1), ui);
    game.Frames(2);
    TurningItemView* view = popup->m_itemView.Get();
    ASSERT_TRUE(view->isTurning());
    const engine::TextureId texture = view->texture();
    engine::Ref<engine::GameObject> stage = view->stage();
    game.runtime().Destroy(&popup->gameObject());
    game.Frames(2);
    EXPECT_EQ(stage.Get(), nullptr);
    EXPECT_EQ(gl.renderer().width(texture), 0);
}

}  // namespace
