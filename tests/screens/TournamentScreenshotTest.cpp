// The flag popup, the tournament unlock popup and every opponent's pictures
// drawn offscreen over the real main scene, written to /tmp for a look, with
// their main colours checked where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "scenes/MainSceneUIManager.h"
#include "screens/FederationTerritory.h"
#include "screens/MainPanel.h"
#include "screens/ResultScreens.h"
#include "screens/SelectFlagPopup.h"
#include "screens/TerritorySelector.h"
#include "screens/TournamentScreens.h"
#include "screens/UnlockTournamentPopup.h"
#include "support/GameHarness.h"
#include "support/MainSceneScreenshot.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using testsupport::Rgb;
namespace Kit = Vantor::UI::Kit;

// Opens the tournament popups and the menu in the running main scene, lets game time pass so their
// content settles, shoots a picture and then compares sampled colours with what belongs at that
// spot. Player data that a screen depends on is stored before the screen opens, and the shot comes
// before the samples, which read the picture at points given as fractions of an object's
// rectangle. A last test builds its own sheet of flags, emblems, banners and map markers on the
// same canvas.
class TournamentScreenshot : public testsupport::MainSceneScreenshot {
  protected:
    explicit TournamentScreenshot(int width = 414, int height = 896) : MainSceneScreenshot(width, height) {}
};

TEST_F(TournamentScreenshot, FlagPopup) {
    // With -1 no federation is chosen, so the popup opens empty and its confirm button has to stay
    // hidden until a flag is picked.
    Vantor::ApplicationManager::datas().selectedFederationIndex(-1);
    SelectFlagPopup* popup = ui->OpenPopup<SelectFlagPopup>();
    ASSERT_NE(popup, nullptr);
    game.Seconds(0.5);
    Shoot("cornhole_flag_popup_empty");
    EXPECT_FALSE(popup->m_confirmBtn->gameObject().activeInHierarchy());

    // Index 4 is also the entry of m_btns sampled below for the gold frame; its neighbour 3 serves
    // as the unchosen control.
    popup->OnClickTerritory(4);
    game.Seconds(1.0);
    Shoot("cornhole_flag_popup");
    // The point lies towards the button's right end, beside the label. White or grey has equal red
    // and green, so a lead of 40 for green rules both out.
    const Rgb confirm = At(popup->m_confirmBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(confirm.g, confirm.r + 40);  // the green main action
    // At 0.025 of the width the sample falls on the thin border, not on the flag. High red alone
    // would also fit white, so the low blue is what tells gold apart.
    const Rgb frame = At(popup->m_btns[4]->gameObject(), {0.025f, 0.5f});
    EXPECT_GT(frame.r, 200);  // the gold frame of the chosen flag
    EXPECT_LT(frame.b, 120);
    const Rgb unframed = At(popup->m_btns[3]->gameObject(), {0.025f, 0.5f});
    EXPECT_GT(unframed.b, 200);  // the white card around the others
    // The emblem shows the chosen federation's shield rim in gold.
    const Rgb rim = At(popup->m_federationImg->gameObject(), {0.115f, 0.7f});
    EXPECT_GT(rim.r, 200);
    EXPECT_LT(rim.b, 120);
}

TEST_F(TournamentScreenshot, UnlockTournamentPopup) {
    UnlockTournamentPopup* popup = ui->OpenPopup<UnlockTournamentPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(false);
    game.Seconds(0.45);
    Shoot("cornhole_unlock_tournament");
    const Rgb ok = At(popup->m_okBtn->gameObject(), {0.9f, 0.6f});
    EXPECT_GT(ok.g, ok.r + 40);
    // The cup is looked up by name through the card's Trophy child, so renaming either object
    // breaks this test.
    const engine::GameObject* cup = popup->m_card->gameObject().FindChild("Trophy")->FindChild("Cup");
    ASSERT_NE(cup, nullptr);
    const Rgb gold = At(*cup, {0.8f, 0.3f});
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);

    // The popup that is already open is set up again for the other mode; this second look is only
    // written out, with no colour checked.
    popup->Init(true);
    game.Seconds(0.45);
    Shoot("cornhole_unlock_tournament_international");
}

TEST_F(TournamentScreenshot, MenuCardShowsTheChosenFlag) {
    Vantor::ApplicationManager::datas().playerName("Ana Sofía");
    Vantor::ApplicationManager::datas().selectedFederationIndex(0);
    ReturnToMainPanel(*ui);
    game.Seconds(2.0);
    Shoot("cornhole_menu_card_flag");
    MainPanel* menu = ui->GetPanel<MainPanel>();
    ASSERT_NE(menu, nullptr);
    PlayerSumupDisplay* card = menu->m_playerInfoDisplay.Get();
    ASSERT_NE(card, nullptr);
    // Without this check a hidden flag would let the samples below read whatever the card shows in
    // its place.
    ASSERT_TRUE(card->m_flagPicture->gameObject().activeInHierarchy());
    // The first federation's flag: a white star on green.
    const auto& flag = Vantor::ApplicationManager::assets().federationInfos[0].flag;
    // The first point lies in the field near a corner, the second inside the star. The expected
    // colours come from the federation's own record, so recolouring that flag needs no change
    // here.
    EXPECT_TRUE(testsupport::Near(At(card->m_flagPicture->gameObject(), {0.1f, 0.15f}), flag.colors[0], 16));
    EXPECT_TRUE(testsupport::Near(At(card->m_flagPicture->gameObject(), {0.5f, 0.55f}), flag.colors[1], 16));
}

// Every federation and nation: the emblem above the small flag and the
// short name, and a few map markers (plain, selected, beaten) at the foot.
class AllFlagsScreenshot : public TournamentScreenshot {
  protected:
    // One and a half times the default 414 x 896, so the aspect ratio stays the same while the
    // many small flags get more pixels.
    AllFlagsScreenshot() : TournamentScreenshot(621, 1344) {}
};

TEST_F(AllFlagsScreenshot, EveryFlagAndEmblem) {
    const auto& assets = Vantor::ApplicationManager::assets();
    engine::GameObject* canvas = &ui->gameObject();
    engine::GameObject* sheet = Kit::MakeStretched(canvas, "FlagSheet");
    sheet->AddComponent<engine::UIImage>()->SetColor(Kit::Hex(0xDDE3EA));
    // Holds pointers into the asset lists, federations first and nations after them. That order
    // decides which records the banners and markers further down use.
    std::vector<const Vantor::FederationInfo*> all;
    for (const auto* infos : {&assets.federationInfos, &assets.nationInfos})
        for (const auto& info : *infos) all.push_back(&info);
    constexpr int kColumns = 6;
    constexpr glm::vec2 kCell{196.0f, 300.0f};
    std::vector<engine::UIImage*> flags;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Columns are centred around zero: column 0 gives -2.5 x 196 = -490 and column 5 gives
        // +490. Record 7 lands in column 1 of row 1, at x = -294 and y = -440.
        const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCell.x;
        const float y = -140.0f - static_cast<float>(i / kColumns) * kCell.y;
        engine::GameObject* cell = Kit::MakeRect(sheet, "Cell", Kit::Anchor::Top, {x, y}, {186.0f, 290.0f});
        Kit::AddRounded(*cell, Kit::Palette::Panel, 24.0f);
        engine::GameObject* emblem =
            Kit::MakeRect(cell, "Emblem", Kit::Anchor::Top, {0.0f, -6.0f}, {150.0f, 150.0f});
        emblem->AddComponent<engine::UIImage>()->SetSprite(Vantor::UI::FlagPictures::Emblem(*all[i]));
        // The edge is 3 units larger than the flag on each side (138 + 6 = 144, 92 + 6 = 98) and
        // starts 3 units higher, which leaves a thin rim around it.
        engine::GameObject* edge =
            Kit::MakeRect(cell, "FlagEdge", Kit::Anchor::Top, {0.0f, -161.0f}, {144.0f, 98.0f});
        Kit::AddRounded(*edge, Kit::Hex(0x1F2937, 0.2f), 6.0f);
        engine::GameObject* flag =
            Kit::MakeRect(cell, "Flag", Kit::Anchor::Top, {0.0f, -164.0f}, {138.0f, 92.0f});
        auto* flagImage = flag->AddComponent<engine::UIImage>();
        flagImage->SetSprite(Vantor::UI::FlagPictures::MiniFlag(*all[i]));
        // One image is pushed per record, so a position in this list matches the same position in
        // the list of records.
        flags.push_back(flagImage);
        engine::Text* name = Kit::MakeText(cell, "Name", all[i]->name, Kit::TextStyle::Small,
                                           Kit::Anchor::Bottom, {0.0f, 4.0f}, {180.0f, 36.0f});
        name->SetFontSize(26.0f);
        name->SetBestFit(true, 14.0f);
        name->SetWordWrap(false);
    }
    // Stadium banners and board art of the first two records.
    for (int i = 0; i < 2; ++i) {
        const auto& info = *all[static_cast<std::size_t>(i)];
        // The two groups sit around -300 and +300. For the first, the banner is placed at -360 and
        // the board art at -90; with widths of 400 and 130 they stay just clear of each other.
        const float x = (i == 0 ? -1.0f : 1.0f) * 300.0f;
        engine::GameObject* banner =
            Kit::MakeRect(sheet, "Banner", Kit::Anchor::Bottom, {x - 60.0f, 330.0f}, {400.0f, 200.0f});
        banner->AddComponent<engine::UIImage>()->SetSprite(Vantor::UI::FlagPictures::Banner(info));
        engine::GameObject* board =
            Kit::MakeRect(sheet, "BoardArt", Kit::Anchor::Bottom, {x + 210.0f, 300.0f}, {130.0f, 260.0f});
        board->AddComponent<engine::UIImage>()->SetSprite(Vantor::UI::FlagPictures::BoardArt(info));
    }
    // Map markers: plain, selected, beaten.
    engine::GameObject* map =
        Kit::MakeRect(sheet, "Map", Kit::Anchor::Bottom, {0.0f, 60.0f}, {900.0f, 200.0f});
    FederationTerritory* markers[3];
    for (int i = 0; i < 3; ++i)
        markers[i] = BuildFederationTerritory(map, *all[static_cast<std::size_t>(i)],
                                              {static_cast<float>(i - 1) * 260.0f, 0.0f});
    // Marker 0 is left untouched as the plain one to compare the selected and the beaten marker
    // with.
    markers[1]->SelectTerritory(true);
    markers[2]->SetStatus(true);
    game.Seconds(1.0);
    Shoot("cornhole_flags_all");

    // France's tricolour: blue, white, red left to right.
    const auto france =
        std::find_if(all.begin(), all.end(), [](const auto* info) { return info->shortName == "FRA"; });
    // Has to stop the test here, since the end position would index past the last flag image.
    ASSERT_NE(france, all.end());
    const engine::GameObject& frenchFlag =
        flags[static_cast<std::size_t>(france - all.begin())]->gameObject();
    // One sample in each vertical third, so a mirrored flag would fail by swapping blue and red.
    // These colours are written out, so a wrong colour in the nation's record is caught too.
    EXPECT_TRUE(testsupport::Near(At(frenchFlag, {0.15f, 0.5f}), Kit::Hex(0x0055A4), 12));
    EXPECT_TRUE(testsupport::Near(At(frenchFlag, {0.5f, 0.5f}), Kit::Hex(0xFFFFFF), 12));
    EXPECT_TRUE(testsupport::Near(At(frenchFlag, {0.85f, 0.5f}), Kit::Hex(0xEF4135), 12));
}

}  // namespace
