// A 3 × 2 grid of item buttons in their different states, with real item
// pictures, and a page-dots row, drawn offscreen over the real main scene and
// written to /tmp/cornhole_skin_buttons.png for a look; the selector, the
// badges and the current dot checked where they belong.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "flow/GameManager.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/MainPanel.h"
#include "screens/MainSceneManager.h"
#include "screens/PagePoints.h"
#include "screens/SkinBtn.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/UiKit.h"

namespace {

using testsupport::Rgb;
using Vantor::ClaimType;
using Vantor::SkinBtn;
using Vantor::UnlockableContentType;
namespace Kit = Vantor::UI::Kit;

// Scans in catalogue order and returns the first index whose claim type matches, passing over
// skip. A skip of -1 excludes nothing, since no index is negative. The result is -1 when nothing
// matches, so it has to be checked before it is used as an index.
std::int32_t FirstOfClaim(UnlockableContentType type, ClaimType claim, std::int32_t skip) {
    const auto& catalogue = Vantor::ApplicationManager::assets().Catalogue(type);
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].claimType == claim && static_cast<std::int32_t>(i) != skip)
            return static_cast<std::int32_t>(i);
    return -1;
}

TEST(SkinButtonsScreenshot, GridOfStatesAndPageDots) {
    testsupport::ScratchFolder folder;
    testsupport::OffscreenGl gl;
    ASSERT_TRUE(gl.open());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A fixed seed, set before the harness exists, keeps draws from this generator the same from
    // run to run.
    engine::Random::InitState(7);
    coretest::GameHarness game{folder.path()};
    game.DrawWith(gl.renderer());
    game.Boot(0);
    // The main scene needs some frames after boot before its UI and menu panel are looked up.
    game.Seconds(1.5);
    auto* ui = coretest::MainSceneUINow();
    ASSERT_NE(ui, nullptr);
    auto* panel = ui->GetPanel<Vantor::Scene::MainScene::UI::MainPanel>();
    ASSERT_NE(panel, nullptr);
    Vantor::GameManager& gameManager = *Vantor::GameManager::Instance();

    // A shop-like sheet over the menu.
    engine::GameObject* canvas = panel->gameObject().parent();
    // Made under the menu panel's own parent, so it is a sibling of the menu and not part of it.
    engine::GameObject* sheet = Kit::MakeStretched(canvas, "Sheet");
    Kit::AddRounded(*sheet, Kit::Hex(0x2B3A55), 0.0f);
    engine::GameObject* page = &Kit::MakePanel(sheet, "Page", Kit::Anchor::Center, {0.0f, 40.0f},
                                               {1140.0f, 900.0f}, Kit::Hex(0x3E5C8A))
                                    ->gameObject();

    // Index 0 is skipped because slot 0 already shows that bag; this one must be a different bag,
    // unlocked but not equipped. It is unlocked before any button is built, so its button is
    // filled in from the unlocked state.
    const std::int32_t unlockedBag = FirstOfClaim(UnlockableContentType::BAG, ClaimType::Shop, 0);
    ASSERT_TRUE(gameManager.UnlockContent(UnlockableContentType::BAG, unlockedBag));
    struct Slot {
        UnlockableContentType type;
        std::int32_t index;
    };
    // The order matters: the checks at the end address the buttons by position, so 2 must stay the
    // locked shop item, 3 the tournament one, 4 the mission one and 5 the VIP one.
    const std::vector<Slot> slots = {
        {UnlockableContentType::BAG, 0},  // equipped
        {UnlockableContentType::BAG, unlockedBag},
        {UnlockableContentType::CHARACTER,
         FirstOfClaim(UnlockableContentType::CHARACTER, ClaimType::Shop, 0)},
        {UnlockableContentType::BOARD, FirstOfClaim(UnlockableContentType::BOARD, ClaimType::Tournament, -1)},
        {UnlockableContentType::CHARACTER,
         FirstOfClaim(UnlockableContentType::CHARACTER, ClaimType::Mission, -1)},
        {UnlockableContentType::BAG, FirstOfClaim(UnlockableContentType::BAG, ClaimType::VIP, -1)},
    };
    std::vector<SkinBtn*> buttons;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Stops on a failed search: -1 cast to std::size_t below would become a huge index into
        // the catalogue.
        ASSERT_GE(slots[i].index, 0);
        // Three columns 360 apart around the centre: slot 5 gives 5 % 3 = 2, so x = 360, and y =
        // -190 as it is in the second row.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 360.0f;
        const float y = i < 3 ? 190.0f : -190.0f;
        SkinBtn* button =
            Vantor::BuildSkinBtn(page, "SkinBtn" + std::to_string(i), Kit::Anchor::Center, {x, y});
        const auto& catalogue = Vantor::ApplicationManager::assets().Catalogue(slots[i].type);
        button->SetButtonInfo(catalogue[static_cast<std::size_t>(slots[i].index)], ui);
        buttons.push_back(button);
    }
    // The page is 900 high and centred at 40, so it ends at 40 - 450 = -410; a row at -520 lies
    // clear of it.
    PagePointManager* dots = BuildPagePoints(sheet, Kit::Anchor::Center, {0.0f, -520.0f}, 600.0f);
    dots->SetPageCount(4);
    // Zero-based: index 1 of the 4 pages lights the second dot, read back below as m_points[1].
    dots->SetPageIndex(1);
    game.Seconds(0.8);
    const engine::Image image = gl.Shoot(game.runtime(), "cornhole_skin_buttons");

    // Real pictures: the icons show, not the swatches.
    for (SkinBtn* button : buttons) {
        EXPECT_TRUE(button->m_icons[0]->gameObject().activeSelf()) << button->gameObject().name();
        EXPECT_FALSE(button->swatch->gameObject().activeSelf()) << button->gameObject().name();
    }
    // The equipped button's gold ring, at its edge.
    const Rgb ring = testsupport::PixelOn(image, *buttons[0]->m_selector, {0.5f, 0.985f});
    // High red with low blue tells gold from white or a pale colour, which would pass the red
    // check alone.
    EXPECT_GT(ring.r, 200);
    EXPECT_LT(ring.b, 120);
    // Owning an item is not enough for the selector; this bag is unlocked while bag 0 stays
    // equipped.
    EXPECT_FALSE(buttons[1]->m_selector->activeSelf());
    // The badges of the locked ones.
    EXPECT_TRUE(buttons[2]->m_lockContainer->activeSelf());
    EXPECT_TRUE(buttons[3]->m_trophyCache->activeSelf());
    EXPECT_TRUE(buttons[4]->m_missionContainer->activeSelf());
    EXPECT_TRUE(buttons[5]->m_VIPWeeklyContainer->activeSelf());
    const Rgb trophy = testsupport::PixelOn(image, *buttons[3]->m_trophyCache, {0.1f, 0.5f});
    EXPECT_GT(trophy.r, 200);  // the gold chip
    // The current dot is gold, the next one pale.
    const Rgb current = testsupport::PixelOn(image, dots->m_points[1]->gameObject());
    EXPECT_GT(current.r, 200);
    EXPECT_LT(current.b, 120);
    const Rgb other = testsupport::PixelOn(image, dots->m_points[2]->gameObject());
    // The opposite of the blue limit on the current dot, so two dots of the same colour cannot
    // pass both checks.
    EXPECT_GT(other.b, 120);
}

}  // namespace
