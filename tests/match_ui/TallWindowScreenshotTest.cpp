// The menu and a match in windows taller than the reference ratio: the bars
// above and below the view stay black (no star, pill or money bar in them),
// and long names on the menu card, the search card and the match cards end
// in "…" at a readable size. Pictures: /tmp/cornhole_tall_<shape>_{menu,match}.png.
#include <gtest/gtest.h>

#include <string>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/ui/Text.h"
#include "engine/window/Letterbox.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match_ui/GamePanel.h"
#include "match_ui/PlayerInfo.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "match_ui/SearchingCanvas.h"
#include "screens/MainPanel.h"
#include "support/FindShown.h"
#include "support/MainSceneScreenshot.h"
#include "ui/UiKit.h"

namespace {

using testsupport::Rgb;
using Vantor::Scene::MainScene::UI::GamePanel;
using Vantor::Scene::MainScene::UI::MainPanel;
using Vantor::Scene::MainScene::UI::PlayerSumupDisplay;

// Must stay too long for every card tested here, since the test demands that the text is cut.
constexpr const char* kLongName = "Bartholomew-Alexandros the Magnificent";

// The name goes into the picture's file name and, slightly changed, into the test's name.
struct TallShape {
    const char* name;
    int width, height;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter;
// otherwise it would show raw bytes.
void PrintTo(const TallShape& shape, std::ostream* os) {
    *os << shape.name;
}

class TallWindow : public testsupport::MainSceneScreenshot, public ::testing::WithParamInterface<TallShape> {
  protected:
    // GetParam is static, so it can be read here, before the base class is built with the window
    // size.
    TallWindow() : MainSceneScreenshot(GetParam().width, GetParam().height) {}

    // The brightest pixel of the rows outside the view (above and below it).
    int BrightestInBars() const {
        // Works on the picture from the last Shoot, so a shot must come first. Rows are counted
        // from the bottom, like view.y, and rows inside the view are skipped whole, so bars to the
        // left or right would not be measured.
        const engine::PixelRect view = engine::LetterboxRect(GetParam().width, GetParam().height);
        int brightest = 0;
        for (int y = 0; y < image.height; ++y) {
            if (y >= view.y && y < view.y + view.height) continue;
            for (int x = 0; x < image.width; ++x) {
                const Rgb c = testsupport::PixelFromBottom(image, x, y);
                // The strongest of the three channels counts, so a pure red or blue pixel shows up
                // as clearly as a white one.
                brightest = std::max({brightest, int(c.r), int(c.g), int(c.b)});
            }
        }
        return brightest;
    }

    // A name must be both cut and still large enough, so shrinking the font until everything fits
    // does not pass. On a null text only this helper returns; the calling test goes on.
    static void ExpectReadableCut(const engine::Text* text, const char* where) {
        ASSERT_NE(text, nullptr) << where;
        EXPECT_TRUE(text->isTruncated()) << where << ": " << text->shownText();
        EXPECT_GE(text->resolvedFontSize(), Vantor::UI::Kit::Size::MinReadable) << where;
        EXPECT_EQ(text->font(), Vantor::UI::Kit::Font::Name) << where;
    }
};

TEST_P(TallWindow, NothingDrawsInTheBarsAndLongNamesEndInAnEllipsis) {
    const TallShape& shape = GetParam();
    const engine::PixelRect view = engine::LetterboxRect(shape.width, shape.height);
    // Without bars there would be no rows to measure, BrightestInBars would return 0, and the
    // checks would pass without testing anything.
    ASSERT_GT(view.y, 0) << "a window with bars above and below";

    // Long names for both sides, shown on the menu's cards.
    Vantor::ApplicationManager::datas().playerName(kLongName);
    Vantor::ApplicationManager::datas().haveCompleteTutorial(true);  // no hand over the picture
    auto* menu = ui->GetPanel<MainPanel>();
    ASSERT_NE(menu, nullptr);
    // The name was changed in the stored data while the menu was already there, so the menu is
    // told to show it.
    menu->RefreshNameUI();
    auto* level = Vantor::GameManager::Instance()->CurrentLevel<Vantor::ClassicLevel>();
    ASSERT_NE(level, nullptr);
    level->opponentName = kLongName;
    game.Seconds(3.0);  // the search ends and reveals the opponent
    // The level existed before its opponentName was replaced, so the search card is refreshed
    // explicitly. The frames after it let the change reach the picture.
    if (SearchingCanvas* search = level->searchingCanvas.Get()) search->UpdateInfos(false);
    game.Frames(2);
    Shoot(std::string("cornhole_tall_") + shape.name + "_menu");
    // A limit of 2 instead of 0 leaves a little room for pixels that are almost black.
    EXPECT_LE(BrightestInBars(), 2) << "the menu draws in the bars";

    PlayerSumupDisplay* playerCard = menu->m_playerInfoDisplay.Get();
    ASSERT_NE(playerCard, nullptr);
    const engine::Text* menuName = playerCard->m_playerNameTxt.Get();
    ExpectReadableCut(menuName, "menu card");
    SearchingCanvas* search = level->searchingCanvas.Get();
    ASSERT_NE(search, nullptr);
    ASSERT_NE(search->m_oppInfoDisplay.Get(), nullptr);
    const PlayerSumupDisplay* opponentCard = search->m_oppInfoDisplay.Get();
    // Whether a flag is shown decides which of the two name texts is visible, and only the visible
    // one has to be readable.
    const bool flagShown = opponentCard->m_nameTxt.Get()->gameObject().activeSelf();
    ExpectReadableCut(flagShown ? opponentCard->m_nameTxt.Get() : opponentCard->m_playerNameTxt.Get(),
                      "search card");

    ASSERT_TRUE(testsupport::TapShown(game.runtime(), Vantor::ButtonNames::kStartGame));
    // Waits for the match to accept input, for 900 frames at most, so a match that never starts
    // fails the next check instead of hanging the test.
    for (int i = 0; i < 900 && !Vantor::GameManager::Instance()->canInput; ++i) game.Frames(1);
    ASSERT_TRUE(Vantor::GameManager::Instance()->canInput);
    game.Seconds(2.5);  // the turn banner has gone
    Shoot(std::string("cornhole_tall_") + shape.name + "_match");
    EXPECT_LE(BrightestInBars(), 2) << "the match draws in the bars";
    auto* hud = ui->GetPanel<GamePanel>();
    ASSERT_NE(hud, nullptr);
    // Side 0 is the player and side 1 the opponent; both carry the long name.
    for (int side : {0, 1}) {
        PlayerInfo* card = hud->playerInfo(side);
        ASSERT_NE(card, nullptr);
        ExpectReadableCut(card->m_nameTxt.Get(), side == 0 ? "player's match card" : "opponent's match card");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallWindow,
                         ::testing::Values(TallShape{"414x1000", 414, 1000},
                                           TallShape{"400x1000", 400, 1000}),
                         [](const auto& p) {
                             // Turns 414x1000 into 414_1000. GoogleTest accepts only letters,
                             // digits and underscores in these names, and each must be unique
                             // within the suite.
                             std::string name = p.param.name;
                             for (char& c : name)
                                 if (c == 'x') c = '_';
                             return name;
                         });

}  // namespace
