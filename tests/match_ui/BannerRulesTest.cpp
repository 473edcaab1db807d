// The two banners of the match display never show at once: a turn banner
// asked for while the "PERFECT" banner shows hurries it out and follows it,
// and a perfect banner asked for while a turn banner shows waits for it; the
// rectangles are checked on every frame, in set-up cases and through a whole
// played match. The turn banner is a slim band.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "match/ScriptedSwiper.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/PerfectBanner.h"
#include "support/HudFixture.h"

namespace {

using Vantor::Scene::MainScene::UI::BannerAnimator;
using Vantor::Scene::MainScene::UI::PerfectBanner;

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

class BannerRules : public hudtest::HudTest {
  public:
    // The display asked for a side's turn banner, as the level's focus does it.
    void AskTurn(std::int32_t side) { panel->UpdateFocus(side, true, 0.0f); }
    // A side's bag rests in the hole: the perfect banner is asked for.
    static void Hole(std::int32_t side) { Score(side, 0, 3); }

  protected:
    void TearDown() override { engine::Input::Reset(); }
    BannerAnimator& turn() const { return *panel->m_banner.Get(); }
    PerfectBanner& perfect() const { return *panel->m_perfectBanner.Get(); }
    // One frame, then the rule: both shown only if their rectangles are apart
    // (and never both at once in this display).
    void FrameChecked(const char* where) {
        game.Frames(1);
        if (turn().isShowing() && perfect().isShowing()) {
            ADD_FAILURE() << where << ": both banners show, turn " << Rect(turn().canvasRect()) << " perfect "
                          << Rect(perfect().canvasRect())
                          << (Overlap(turn().canvasRect(), perfect().canvasRect()) ? " (overlapping)" : "");
        }
    }
    static std::string Rect(const glm::vec4& r) {
        return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.z) + "x" +
               std::to_string(r.w) + "]";
    }
};

struct OrderCase {
    const char* name;
    std::function<void(BannerRules&)> first;   // the banner already up
    std::function<void(BannerRules&)> second;  // the one asked for meanwhile
    bool turnFirst;                            // which of the two shows first
};

class BannerOrder : public BannerRules, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(BannerOrder, TheSecondBannerWaitsForTheFirstAndStillShows) {
    const OrderCase& c = GetParam();
    c.first(*this);
    for (int i = 0; i < 20; ++i) FrameChecked("first up");
    c.second(*this);
    bool sawTurn = turn().isShowing(), sawPerfect = perfect().isShowing();
    bool turnBeforePerfect = sawTurn && !sawPerfect;
    for (int i = 0; i < 60 * 6; ++i) {
        FrameChecked("second asked");
        if (turn().isShowing() && !sawTurn) turnBeforePerfect = !sawPerfect;
        sawTurn = sawTurn || turn().isShowing();
        sawPerfect = sawPerfect || perfect().isShowing();
    }
    EXPECT_TRUE(sawTurn && sawPerfect) << "a banner was dropped instead of queued";
    EXPECT_EQ(turnBeforePerfect, c.turnFirst);
    EXPECT_FALSE(turn().isShowing() || perfect().isShowing()) << "a banner is stuck";
}

TEST_F(BannerRules, AHurriedPerfectBannerMakesWayQuickly) {
    perfect().Show(3);
    game.Frames(10);
    panel->UpdateFocus(1, true, 0.0f);
    double waited = 0.0;
    while (!turn().isShowing() && waited < 3.0) {
        FrameChecked("hurried");
        waited += 1.0 / 60.0;
    }
    EXPECT_TRUE(turn().isShowing());
    EXPECT_LT(waited, PerfectBanner::kHurryDuration + 0.2)
        << "the turn banner waited the perfect banner's whole show";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BannerOrder,
    ::testing::Values(OrderCase{"PerfectThenTurn", [](BannerRules&) { BannerRules::Hole(0); },
                                [](BannerRules& rules) { rules.AskTurn(1); }, false},
                      OrderCase{"TurnThenPerfect", [](BannerRules& rules) { rules.AskTurn(0); },
                                [](BannerRules&) { BannerRules::Hole(1); }, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BannerRules, TheTurnBannerIsASlimBandThatLeavesTheScreen) {
    panel->UpdateFocus(0, true, 0.0f);
    game.Seconds(0.4);
    ASSERT_TRUE(turn().isShowing());
    const glm::vec4 held = turn().canvasRect();
    EXPECT_LE(held.w, 0.1f * engine::Canvas::kReferenceResolution.y)
        << "the band takes a tenth of the screen";
    game.Seconds(BannerAnimator::kShowDuration - 0.4 - 0.12);
    if (turn().isShowing()) {
        EXPECT_GE(turn().canvasRect().x, engine::Canvas::kReferenceResolution.x * 0.9f)
            << "at the end of its show the band has swept off to the right";
    }
}

TEST_F(BannerRules, ThroughAPlayedMatchTheBannersNeverShowTogether) {
    engine::Random::InitState(5);
    panel->ShowHUD();
    Vantor::ScriptedSwiper::CreateMidSkill();
    Vantor::GameManager::Instance()->StartLoadedLevel();
    bool finished = false;
    auto token = Vantor::Level::OnMatchFinished.Subscribe([&] { finished = true; });
    bool sawPerfect = false;
    for (int i = 0; i < 60 * 200 && !finished; ++i) {
        FrameChecked("match");
        sawPerfect = sawPerfect || perfect().isShowing();
    }
    EXPECT_TRUE(finished);
    // A match with no bag in the hole checks the turn banners alone; the cases above cover both.
    if (!sawPerfect) GTEST_LOG_(INFO) << "no bag went in the hole this match";
}

}  // namespace
