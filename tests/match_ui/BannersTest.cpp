// The match banners and labels on the real game: a second turn banner while
// one shows is dropped (both kinds), the hole banner restarts with a new
// value, the money label's size follows the amount.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/BannerUI.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/ScoreFeedback.h"
#include "support/HudFixture.h"

using hudtest::HudTest;
using namespace Vantor::Scene::MainScene::UI;

// Two unrelated banner classes go through one sequence: show the player's side, ask for the
// opponent's three frames later, wait it out, then ask again.
TEST_F(HudTest, ASecondTurnBannerWhileOneShowsIsDropped) {
    auto* tweened = BannerUI::CreateAuthored(canvas);
    // Wraps each banner in callables, so the loop below needs no common base class. The lambdas
    // capture by reference and must not outlive this test body.
    struct Kind {
        const char* name;
        std::function<void(bool)> show;
        std::function<bool()> showing;
        std::function<std::string()> text;
        double lasts;  // seconds the banner stays up
    };
    BannerAnimator* animated = panel->m_banner.Get();
    const Kind kinds[] = {
        {"animated", [&](bool p) { animated->ShowBanner(p); }, [&] { return animated->isShowing(); },
         [&] { return animated->m_text.Get()->text(); }, BannerAnimator::kShowDuration},
        {"tweened", [&](bool p) { tweened->ShowBanner(p); }, [&] { return tweened->isShowing(); },
         [&] { return tweened->m_text.Get()->text(); }, 1.1},
    };
    // Built with the same upper-casing the expected text needs: an opponent called "Ann" would
    // give "ANN'S TURN".
    const std::string theirs = engine::TextRenderer::ToUpper(level->opponentName) + "'S TURN";
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.show(true);
        game.Frames(3);
        kind.show(false);
        EXPECT_TRUE(kind.showing());
        EXPECT_EQ(kind.text(), "YOUR TURN");
        // Showing nothing after this wait also proves the refused request was not queued: a queued
        // one would be up by now.
        game.Seconds(kind.lasts + 0.1);
        EXPECT_FALSE(kind.showing()) << "the banner hides at the end of its animation";
        kind.show(false);
        EXPECT_TRUE(kind.showing());
        EXPECT_EQ(kind.text(), theirs);
        game.Seconds(kind.lasts + 0.1);
        EXPECT_FALSE(kind.showing());
    }
}

TEST_F(HudTest, TheTurnBannerPlaysTheSidesAnimationWithItsCharactersFace) {
    BannerAnimator* banner = panel->m_banner.Get();
    banner->ShowBanner(false);
    game.Frames(3);
    EXPECT_EQ(banner->m_animator.Get()->currentState(), "OpponentTurn");
    ASSERT_NE(level->opponentCharacterDatas, nullptr);
    for (const auto& face : banner->m_characterImgs)
        EXPECT_EQ(face.Get()->color(), level->opponentCharacterDatas->color);
    // Lets the opponent's banner finish first, since a request made while it shows would be
    // dropped and the checks below would read the old side.
    game.Seconds(2.0);

    const auto& characters = Vantor::ApplicationManager::assets().unlockableCharacterScriptableArray;
    // Selected after the banner has already been shown once, so the face passes only if its colour
    // is refreshed for the new show.
    datas().selectedCharacter(2);
    banner->ShowBanner(true);
    game.Frames(3);
    EXPECT_EQ(banner->m_animator.Get()->currentState(), "PlayerTurn");
    for (const auto& face : banner->m_characterImgs) EXPECT_EQ(face.Get()->color(), characters[2].color);
}

TEST_F(HudTest, ThePerfectBannerRestartsWithTheNewValueWhileItShows) {
    PerfectBanner* perfect = panel->m_perfectBanner.Get();
    perfect->Show(3);
    EXPECT_TRUE(perfect->isShowing());
    EXPECT_EQ(perfect->m_text.Get()->text(), "PERFECT +3");
    EXPECT_TRUE(perfect->m_additiveEffectGO.Get()->activeSelf());
    game.Seconds(1.0);
    ASSERT_TRUE(perfect->isShowing());
    const float before = perfect->m_animator.Get()->stateTime();
    // Well into the animation, so a state time under 0.1 after the second call can only come from
    // a restart.
    EXPECT_GT(before, 0.8f);

    perfect->Show(12);
    game.Frames(2);
    EXPECT_LT(perfect->m_animator.Get()->stateTime(), 0.1f) << "the animation starts over";
    EXPECT_TRUE(perfect->m_ps.Get()->isPlaying());
    EXPECT_EQ(perfect->m_text.Get()->text(), "PERFECT +12");
    EXPECT_FALSE(perfect->m_additiveEffectGO.Get()->activeSelf()) << "the glow is for the hole only";
    // Over two seconds after the first call but only about one after the second. The final check
    // shows a run ends within about two seconds, so the first run alone would be over here.
    game.Seconds(1.0);
    EXPECT_TRUE(perfect->isShowing()) << "the restarted banner runs its full length";
    game.Seconds(1.0);
    EXPECT_FALSE(perfect->isShowing());
}

TEST_F(HudTest, AMoneyLabelGrowsMoreAboveThirtyCoinsAndThenGoes) {
    struct Case {
        std::int32_t coins;
        float scale;
    };
    // 30 and 31 sit on either side of the limit: 30 coins still give 0.3 and 31 give 0.5.
    for (const Case c : {Case{30, 0.3f}, Case{31, 0.5f}, Case{1, 0.3f}}) {
        SCOPED_TRACE(c.coins);
        ScoreFeedback* label = ScoreFeedback::CreateAuthored(panel->m_scoreFeedbackParent.Get());
        // The label destroys itself, which leaves the raw pointer dangling. The handle reads null
        // instead, so the last check goes through it.
        engine::Ref<ScoreFeedback> handle(label);
        label->ShowBonusMoneyFeedback(c.coins);
        EXPECT_EQ(label->m_scoreTMPs[0].Get()->text(), "+" + std::to_string(c.coins));
        game.Seconds(0.3);
        EXPECT_NEAR(label->m_container.Get()->localScale().x, c.scale, 1e-4f);
        // The waits add up: full size by 0.3 s, top of the rise by 1.1 s, gone by 1.7 s.
        game.Seconds(0.8);
        EXPECT_NEAR(label->m_container.Get()->anchoredPosition().y, label->m_yMove, 0.5f)
            << "risen all the way";
        game.Seconds(0.6);
        EXPECT_EQ(handle.Get(), nullptr) << "gone after its fade";
    }
}
