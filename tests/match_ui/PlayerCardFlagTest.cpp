// The player card's small flag is the painted picture of the record it shows.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "support/HudFixture.h"
#include "ui/FlagPictures.h"

namespace {

using hudtest::HudTest;
using Vantor::Scene::MainScene::UI::PlayerSumupDisplay;
using Vantor::UI::FlagPictures;

// The index is looked up among the nations when the match is international and among the
// federations otherwise. The player abroad is the exception: index 3 is passed, yet the first
// nation's flag is expected.
TEST_F(HudTest, TheCardShowsThePaintedFlagOfTheRecordItShows) {
    const auto& assets = Vantor::ApplicationManager::assets();
    // The cases index up to entry 3, so both lists need at least four records.
    ASSERT_GE(assets.federationInfos.size(), 4u);
    ASSERT_GE(assets.nationInfos.size(), 4u);
    PlayerSumupDisplay* display = PlayerSumupDisplay::CreateAuthored(canvas, true);
    struct Case {
        const char* what;
        std::int32_t flagIndex;
        bool isPlayer, international;
        const Vantor::FederationInfo* shown;
    };
    const Case cases[] = {
        {"federation", 3, false, false, &assets.federationInfos[3]},
        {"nation", 2, false, true, &assets.nationInfos[2]},
        {"player abroad", 3, true, true, &assets.nationInfos[0]},
        {"no flag", -1, true, false, nullptr},
    };
    // One display serves all the cases, so each call has to replace the previous picture. The case
    // without a flag comes last and must hide the one left showing by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display->SetNameRankAndFlag("Ana", 3, c.flagIndex, c.isPlayer, c.international);
        engine::UIImage* picture = display->m_flagPicture.Get();
        ASSERT_NE(picture, nullptr);
        if (c.shown == nullptr) {
            EXPECT_FALSE(picture->gameObject().activeInHierarchy());
            continue;
        }
        EXPECT_TRUE(picture->gameObject().activeInHierarchy());
        EXPECT_EQ(picture->sprite().texture, FlagPictures::MiniFlag(*c.shown).texture);
        EXPECT_FALSE(display->m_flagLabel.Get()->gameObject().activeSelf());  // the picture replaces the text
    }
}

}  // namespace
