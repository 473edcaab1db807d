/*
 * Checks how remote values reach a GameConfig and the settings derived from them. Start supplies
 * the values, Inititialize makes the config listen to the remote source, and a notice then copies
 * the values into its game and application fields. The order matters, because the config must be
 * listening before the notice is raised. A config takes its values once and ignores later notices,
 * so tests that loop over several values build a fresh one for each round.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/GameConfig.h"
#include "engine/core/Log.h"
#include "services/KVRemoteConfig.h"
#include "support/ServicesFixture.h"

namespace services_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kelvo::KVRemoteConfig;
using Vantor::GameConfig;

class GameConfigRemoteTest : public ServicesTest {
  protected:
    // Starts the layer with the given command-line values and delivers the
    // notices to a config that listens to both of them.
    void ApplyRemote(const std::vector<std::pair<std::string, std::string>>& values) {
        // The empty first argument leaves the services settings at their defaults; the pairs carry
        // the remote values.
        Start({}, values);
        // Lets the engine's own notice apply values as well; with the flag off that notice is
        // ignored.
        config.application.enableRemoteSettings = true;
        config.Inititialize(Kelvo::KVRemoteConfig::Source());
        KVRemoteConfig::NotifyInitialized();
    }

    GameConfig config;
};

// DailyReward lands in the application part and the other keys in the game part. CrossPromo is
// kept as text and also sets the showCrossPromo flag.
TEST_F(GameConfigRemoteTest, EveryKeyLandsInItsField) {
    ApplyRemote({{"GameplayType", "2"},
                 {"ThreeBags", "1"},
                 {"ControlType2", "3"},
                 {"BoardSize", "4"},
                 {"OpponentSpeed", "1"},
                 {"HighestDifficulty", "6"},
                 {"SocialButtons", "2"},
                 {"CrossPromo", "1"},
                 {"lowerRankTournament", "1"},
                 {"AppReview", "1"},
                 {"DailyReward", "1"}});
    const auto& g = config.game;
    EXPECT_EQ(g.cohortGameplayType, 2);
    EXPECT_EQ(g.cohortThreeBags, 1);
    EXPECT_EQ(g.cohortControlType, 3);
    EXPECT_EQ(g.cohortBoardSize, 4);
    EXPECT_EQ(g.cohortOpponentSpeed, 1);
    EXPECT_EQ(g.cohortHighestDifficulty, 6);
    EXPECT_EQ(g.cohortSocialButtons, 2);
    EXPECT_EQ(g.CrossPromo, "1");
    EXPECT_TRUE(g.showCrossPromo);
    EXPECT_EQ(g.lowerRankTournament, 1);
    EXPECT_EQ(g.appReview, 1);
    EXPECT_EQ(config.application.dailyReward, 1);
    EXPECT_TRUE(config.isInitialized);
}

// Both keys change together. With "0" there are four throws, 0.5 between them and a bot delay of
// 1.0 to 1.5; with "1" there are three throws, 0.2 and 0.25 to 0.7.
TEST_F(GameConfigRemoteTest, DerivedSettingsFollowTheCohorts) {
    const struct {
        const char* threeBags;
        const char* opponentSpeed;
        int throwCount;
        float timeBetweenThrow;
        float delayMin, delayMax;
    } cases[] = {
        {"0", "0", 4, 0.5f, 1.0f, 1.5f},
        {"1", "1", 3, 0.2f, 0.25f, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("ThreeBags=") + c.threeBags + " OpponentSpeed=" + c.opponentSpeed);
        GameConfig fresh;
        Start({}, {{"ThreeBags", c.threeBags}, {"OpponentSpeed", c.opponentSpeed}});
        fresh.Inititialize(Kelvo::KVRemoteConfig::Source());
        KVRemoteConfig::NotifyInitialized();
        EXPECT_EQ(fresh.game.throwCount(), c.throwCount);
        EXPECT_FLOAT_EQ(fresh.game.timeBetweenThrow(), c.timeBetweenThrow);
        // The delay range is a pair: x is its lower end and y its upper end.
        EXPECT_FLOAT_EQ(fresh.game.botThrowDelayRnd().x, c.delayMin);
        EXPECT_FLOAT_EQ(fresh.game.botThrowDelayRnd().y, c.delayMax);
    }
}

// The flag needs exactly "1". "10" would get through a test of the first character and "-1"
// through a test for non-zero, while the text itself is kept unchanged in each row.
TEST_F(GameConfigRemoteTest, CrossPromoIsShownOnlyForOne) {
    const struct {
        const char* value;
        const char* text;
        bool shown;
    } cases[] = {{"0", "0", false}, {"1", "1", true}, {"10", "10", false}, {"-1", "-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GameConfig fresh;
        Start({}, {{"CrossPromo", c.value}});
        fresh.Inititialize(Kelvo::KVRemoteConfig::Source());
        KVRemoteConfig::NotifyInitialized();
        EXPECT_EQ(fresh.game.CrossPromo, c.text);
        EXPECT_EQ(fresh.game.showCrossPromo, c.shown);
    }
}

// Counts the raises and the log lines, since a second application of the same values would leave
// the fields looking right.
TEST_F(GameConfigRemoteTest, TwoNoticesApplyOnceAndRaiseOnInitializedOnce) {
    Start({}, {{"ThreeBags", "1"}});
    config.application.enableRemoteSettings = true;
    config.Inititialize(Kelvo::KVRemoteConfig::Source());
    int raised = 0;
    auto keep = config.onInitialized.Subscribe([&] { ++raised; });

    LogCapture log;
    KVRemoteConfig::NotifyInitialized();  // raises both notices
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(config.game.cohortThreeBags, 1);

    // Values changed afterwards are not picked up by a later notice.
    KVRemoteConfig::OverrideDefaultValue("BoardSize", 5);
    // Raises both notices by hand after BoardSize was changed to 5; the field must stay at 0, the
    // value from the first application.
    KVRemoteConfig::Callbacks::OnInitialized.Invoke(true);
    KVRemoteConfig::Callbacks::OnEngineRemoteSettingsUpdated.Invoke();
    EXPECT_EQ(config.game.cohortBoardSize, 0);
    EXPECT_EQ(raised, 1);
    // The subscription made above is gone although its handle is still in scope, so raising the
    // event has also emptied its list.
    EXPECT_FALSE(config.onInitialized.HasSubscribers());

    std::size_t applied = 0;
    // Each comparison adds 0 or 1. The message is matched whole, so rewording it in GameConfig
    // breaks this count.
    for (const auto& text : log.Texts(LogLevel::Debug))
        applied += text == "GameConfig - OnRemoteSettingsUpdate()";
    EXPECT_EQ(applied, 1u);
}

// Raises the engine's notice without the other one. With the flag off the config stays
// uninitialised and BoardSize stays at 0; with it on the value 2 arrives.
TEST_F(GameConfigRemoteTest, EngineNoticeAloneAppliesOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        GameConfig fresh;
        fresh.application.enableRemoteSettings = enabled;
        Start({}, {{"BoardSize", "2"}});
        fresh.Inititialize(Kelvo::KVRemoteConfig::Source());
        KVRemoteConfig::Callbacks::OnEngineRemoteSettingsUpdated.Invoke();
        EXPECT_EQ(fresh.isInitialized, enabled);
        EXPECT_EQ(fresh.game.cohortBoardSize, enabled ? 2 : 0);
    }
}

// No values are given, so the two keys answer the 1 registered in the settings, while ThreeBags,
// which has no default there, ends as 0.
TEST_F(GameConfigRemoteTest, MissingKeysAnswerTheirRegisteredDefault) {
    Kelvo::ServicesSettings settings;
    settings.remoteDefaults = {{"DailyReward", 1}, {"AppReview", 1}};
    Start(settings, {});
    config.Inititialize(Kelvo::KVRemoteConfig::Source());
    KVRemoteConfig::NotifyInitialized();
    EXPECT_EQ(config.application.dailyReward, 1);
    EXPECT_EQ(config.game.appReview, 1);
    EXPECT_EQ(config.game.cohortThreeBags, 0);
}

}  // namespace
}  // namespace services_tests
