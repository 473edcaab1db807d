// The money bar animates every coin change in the main scene: the count, its
// direction and length, the coin shower, and the saved balance it ends on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "screens/MoneyTopCanvas.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::MoneyTopCanvas;

// What the bar showed on one frame.
struct Shown {
    double seconds;  // since the change
    std::string text;
    // The running number behind the text: the order and range checks use it because text shortened
    // to the likes of "1.35K" cannot be compared by size.
    double value;
    bool particles;
};

// Every test starts from 1200 coins with the bar at rest. A test makes its change, lets Record
// sample the bar frame by frame, then checks the samples.
class MoneyBar : public menutest::MainScene {
  protected:
    void SetUp() override {
        MainScene::SetUp();
        game.Seconds(3.0);  // the menu's own start-up settles
        ApplicationManager::datas().softCurrency(1200);
        // Snaps the bar to the new balance, so a test's first count starts from 1.2K and not from
        // what the menu showed before.
        moneyBar->InstantUpdateCoinDisplay();
    }
    std::string CoinText() const { return moneyBar->m_coinText->text(); }
    bool Particles() const { return moneyBar->m_coinParticleSystem->isEmitting(); }
    // Runs frames for `seconds` after a change made at `since`, recording the bar.
    void Record(double seconds, double since) {
        const double end = engine::Time::timeAsDouble() + seconds;
        // The small margin keeps rounding in the summed frame times from running one frame too
        // many.
        while (engine::Time::timeAsDouble() + 1e-9 < end) {
            game.Frames(1);
            frames.push_back(
                {engine::Time::timeAsDouble() - since, CoinText(), moneyBar->currentCoin(), Particles()});
        }
    }
    bool ShowedText(const std::string& text) const {
        for (const Shown& f : frames)
            if (f.text == text) return true;
        return false;
    }
    // The first time the bar showed `text` (seconds after the change), or -1.
    double FirstTime(const std::string& text) const {
        // Searches from the oldest sample, so `frames` must hold one change only. The -1 for a
        // text never shown also fails the callers' EXPECT_NEAR checks.
        for (const Shown& f : frames)
            if (f.text == text) return f.seconds;
        return -1.0;
    }

    // Record appends and never empties this; a test that records a second phase clears it first.
    std::vector<Shown> frames;
};

TEST_F(MoneyBar, AGainCountsUpOverItsTimeWithACoinShower) {
    const double since = engine::Time::timeAsDouble();
    ApplicationManager::AddSoftCurrency(300);
    // No frame has run yet, so the bar still shows the old balance.
    EXPECT_EQ(CoinText(), "1.2K");
    EXPECT_FLOAT_EQ(moneyBar->coinDuration(), MoneyTopCanvas::kGainDuration);
    Record(2.2, since);

    // Halfway from 1200 to 1500: the bar passes through values and does not jump to the end.
    EXPECT_TRUE(ShowedText("1.35K"));
    const double end = FirstTime("1.5K");
    EXPECT_NEAR(end, 1.75, 0.05);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i].value, frames[i - 1].value) << i;
    for (const Shown& f : frames) {
        // Frames between 1.7 and 1.8 s go unchecked, since the shower stops near 1.75 s on
        // whichever frame comes next.
        if (f.seconds < 1.7) {
            EXPECT_TRUE(f.particles) << f.seconds;
        } else if (f.seconds > 1.8) {
            EXPECT_FALSE(f.particles) << f.seconds;
        }
    }
    EXPECT_EQ(CoinText(), "1.5K");
    EXPECT_FALSE(moneyBar->isCountingCoins());
    EXPECT_FLOAT_EQ(moneyBar->coinT(), MoneyTopCanvas::kIdle);
}

TEST_F(MoneyBar, ASpendCountsDownOverOneSecondWithoutParticles) {
    ApplicationManager::datas().softCurrency(1500);
    moneyBar->InstantUpdateCoinDisplay();
    const double since = engine::Time::timeAsDouble();
    ApplicationManager::RemoveSoftCurrency(500);
    EXPECT_FLOAT_EQ(moneyBar->coinDuration(), MoneyTopCanvas::kSpendDuration);
    Record(1.5, since);

    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i].value, frames[i - 1].value) << i;
    for (const Shown& f : frames) {
        // 1000 - 1500 is below zero and would become a huge number in unsigned arithmetic, so each
        // frame must stay within 1000 to 1500.
        EXPECT_LE(f.value, 1500.0) << "a spend never wraps around: " << f.text;
        EXPECT_GE(f.value, 1000.0) << f.text;
        EXPECT_FALSE(f.particles) << f.seconds;
    }
    EXPECT_TRUE(ShowedText("1.25K"));
    EXPECT_NEAR(FirstTime("1K"), 1.0, 0.05);
    EXPECT_EQ(CoinText(), "1K");
}

TEST_F(MoneyBar, TwoGainsHalfASecondApartEndOnTheSavedBalance) {
    const double since = engine::Time::timeAsDouble();
    ApplicationManager::AddSoftCurrency(300);
    Record(0.5, since);
    const double shownAtSecond = moneyBar->currentCoin();
    // Strictly between the two balances, which proves the second gain arrives while the first
    // count is still running.
    EXPECT_GT(shownAtSecond, 1200.0);
    EXPECT_LT(shownAtSecond, 1500.0);

    frames.clear();
    const double second = engine::Time::timeAsDouble();
    ApplicationManager::AddSoftCurrency(200);
    Record(2.2, second);
    // The count restarts from the second change's own old balance, over the full time.
    ASSERT_FALSE(frames.empty());
    // The first count is dropped where it stood, below 1500, and the next frame already shows 1500
    // or more on the way to 1700.
    EXPECT_GE(frames.front().value, 1500.0);
    EXPECT_NEAR(FirstTime("1.7K"), 1.75, 0.05);
    EXPECT_EQ(CoinText(), "1.7K");
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), 1700u);
}

TEST_F(MoneyBar, HidingAndShowingDuringACountShowsTheSavedBalanceAtOnce) {
    const double since = engine::Time::timeAsDouble();
    ApplicationManager::AddSoftCurrency(300);
    Record(0.6, since);
    ASSERT_TRUE(moneyBar->isCountingCoins());

    ui->HideTopCanvas<MoneyTopCanvas>();
    EXPECT_FALSE(moneyBar->Visible());
    ui->ShowTopCanvas<MoneyTopCanvas>();
    EXPECT_TRUE(moneyBar->Visible());
    // No frame runs between hiding and this check, so the text comes from the hide and show calls
    // themselves.
    EXPECT_EQ(CoinText(), "1.5K");
    frames.clear();
    // Still timed from the gain: this covers about 0.6 to 2.1 s, past the 1.75 s at which the
    // interrupted count would have ended.
    Record(1.5, since);
    for (const Shown& f : frames) EXPECT_EQ(f.text, "1.5K") << f.seconds;
    EXPECT_FALSE(moneyBar->isCountingCoins());
}

TEST_F(MoneyBar, GemsShowPlainDigitsAndASingleGemCountsFaster) {
    ApplicationManager::datas().hardCurrency(3);
    moneyBar->InstantUpdateCoinDisplay();
    // The instant update puts a space before the digits; the text a finished count leaves, "9"
    // below, has none.
    EXPECT_EQ(moneyBar->m_hardText->text(), " 3");
    ApplicationManager::RemoveSoftCurrency(200);  // a coin spend runs meanwhile
    ApplicationManager::AddHardCurrency(1);
    EXPECT_FLOAT_EQ(moneyBar->hardDuration(), MoneyTopCanvas::kSingleGemDuration);
    // Arrives before any frame has run, and its longer time replaces the single gem's.
    ApplicationManager::AddHardCurrency(5);
    EXPECT_FLOAT_EQ(moneyBar->hardDuration(), MoneyTopCanvas::kGainDuration);
    EXPECT_FLOAT_EQ(moneyBar->coinDuration(), MoneyTopCanvas::kSpendDuration) << "coins keep their own time";
    // Just past the one-second spend: 1200 - 200 leaves 1K, while the gems are still due to count.
    game.Seconds(1.1);
    EXPECT_EQ(CoinText(), "1K");
    game.Seconds(1.0);
    // 3 + 1 + 5, read 2.1 s after the gains, once the longer count is over.
    EXPECT_EQ(moneyBar->m_hardText->text(), "9");
}

}  // namespace
