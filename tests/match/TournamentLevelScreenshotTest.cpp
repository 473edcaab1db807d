// The tournament stadium drawn offscreen mid-match in the real main scene:
// the banners carry the opponent's banner, the podium its colour and the
// board its board art. Written to /tmp/cornhole_tournament_match.png for a
// look, with the opponent's colours checked where they belong.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ApplicationManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "flow/GameManager.h"
#include "match/ScriptedSwiper.h"
#include "match/TournamentLevel.h"
#include "match_ui/GamePanel.h"
#include "scenes/MainSceneUIManager.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"

namespace {

using testsupport::Rgb;
using Vantor::ApplicationManager;
using Vantor::TournamentLevel;

TEST(TournamentLevelScreenshot, StadiumInTheOpponentsColoursMidMatch) {
    testsupport::ScratchFolder folder;
    testsupport::OffscreenGl gl;
    ASSERT_TRUE(gl.open());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    coretest::GameHarness game{folder.path()};
    engine::Random::InitState(5);
    game.DrawWith(gl.renderer());
    game.Boot(0);
    game.Seconds(1.5);
    auto* ui = coretest::MainSceneUINow();
    ASSERT_NE(ui, nullptr);

    // France (blue, white, red) in the international tournament.
    auto& datas = ApplicationManager::datas();
    datas.tournamentIsUnlocked(true);
    datas.tournamentModeIsInternational(true);
    datas.lastRndOpponentNationIndex(0);
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    manager->LoadLevel(ApplicationManager::assets().tournamentLevel, true);
    game.Frames(3);
    auto* level = manager->CurrentLevel<TournamentLevel>();
    ASSERT_NE(level, nullptr);
    Vantor::ScriptedSwiper* swiper = Vantor::ScriptedSwiper::CreateMidSkill();
    swiper->spread = Vantor::ScriptedSwiper::HumanJitter();
    if (auto* hud = ui->OpenPanel<Vantor::Scene::MainScene::UI::GamePanel>()) hud->ShowHUD();
    manager->StartLoadedLevel();
    game.Seconds(3.2);  // the fade, the first bag in hand
    ASSERT_TRUE(level->onlyonce);
    // The player aims through a long lens that shows the board alone: the
    // stadium's banners are seen from the camera that shows both players.
    ASSERT_TRUE(level->m_vCamPlayers.Get() != nullptr);
    level->m_vCamPlayers.Get()->priority = 1000;
    game.Seconds(2.5);
    const engine::Image image = gl.Shoot(game.runtime(), "cornhole_tournament_match");

    // The banners show the flag's bands: blue on the hoist side, red on the fly side.
    const auto banner = [&](const engine::MeshRenderer& renderer, float across) {
        const glm::vec3 centre = renderer.transform().position();
        const glm::ivec2 at =
            testsupport::PixelOfWorld(gl.renderer(), image, centre + glm::vec3(across, 0.1f, -0.02f));
        return testsupport::PixelFromTop(image, at.x, at.y);
    };
    // Seen from the lane the hoist is on the left (-x), the fly on the right:
    // the left part of the right banner, the right part of the left one.
    const Rgb hoist = banner(*level->rightBanner, -0.9f);
    const Rgb fly = banner(*level->leftBanner, 0.9f);
    EXPECT_GT(hoist.b, hoist.r + 40);
    EXPECT_GT(fly.r, fly.b + 40);
}

}  // namespace
