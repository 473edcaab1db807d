// Tournament matches played to their end in the real main scene (headless,
// fixed seed, the player's bags thrown by the scripted swiper) and the result
// popups that follow: the tournament header with the opponent's emblem, the
// hand-over of the opponent's item through the nested unlock popup (claimed,
// or closed by its own close button), the coin collect when the item is
// owned, and the loss's no-thanks that forgets only the opponent of the mode
// played. Also the numbering of the rating prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "match/ScriptedSwiper.h"
#include "match/TournamentLevel.h"
#include "match_ui/GamePanel.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/LosePopup.h"
#include "screens/RateBox.h"
#include "screens/UnlockPopupScreens.h"
#include "screens/WinPopup.h"
#include "services/KVAnalytics.h"
#include "support/MainSceneFixture.h"

namespace {

using Vantor::ApplicationManager;
using Vantor::FederationInfo;
using Vantor::GameManager;
using Vantor::TournamentLevel;
using namespace Vantor::Scene::MainScene::UI;

constexpr const char* kTournamentClaim = "WinPopUp_Tournament_RV_ClaimBtn";

class TournamentResults : public menutest::MainScene {
  public:
    void SetUp() override {
        MainScene::SetUp();
        game.Frames(30);  // the menu's own level load has ended
        ApplicationManager::datas().playerName("Ana");
    }
    static Vantor::GameDatas& Datas() { return ApplicationManager::datas(); }
    static const FederationInfo& Record(bool international, std::int32_t index) {
        const auto& assets = ApplicationManager::assets();
        return (international ? assets.nationInfos : assets.federationInfos)[static_cast<std::size_t>(index)];
    }
    // The tournament match of the mode against `index`, loaded as the menu does,
    // with the other mode's drawn opponent remembered too.
    TournamentLevel* Load(bool international, std::int32_t index) {
        Datas().tournamentIsUnlocked(true);
        Datas().tournamentModeIsInternational(international);
        Datas().lastRndOpponentFederationIndex(international ? 1 : index);
        Datas().lastRndOpponentNationIndex(international ? index : 1);
        GameManager::Instance()->LoadLevel(ApplicationManager::assets().tournamentLevel, international);
        game.Frames(2);
        return GameManager::Instance()->CurrentLevel<TournamentLevel>();
    }
    // Plays the loaded match to its end through the match display: a won one
    // with the let-the-player-win rule and swipes to the hole, a lost one
    // against the strongest opponent with every swipe wide of the board. True once the
    // match has finished.
    bool Play(bool win) {
        TournamentLevel* level = GameManager::Instance()->CurrentLevel<TournamentLevel>();
        if (level == nullptr) return false;
        const std::int32_t letWin = ApplicationManager::config().game.letWinCount;
        Datas().totalLevelDoneCount(static_cast<std::uint64_t>(win ? 0 : letWin));
        level->m_levelDifficulty = win ? Vantor::LevelDifficulty::VeryEasy : Vantor::LevelDifficulty::God;
        Vantor::ScriptedSwiper* swiper = Vantor::ScriptedSwiper::CreateMidSkill();
        swiper->aim.forward = Vantor::ScriptedSwiper::kBestForward;
        swiper->aim.sideways = win ? 0.0f : 320.0f;
        swiper->spread = Vantor::ScriptedSwiper::HumanJitter();
        if (GamePanel* hud = ui->OpenPanel<GamePanel>()) hud->ShowHUD();
        GameManager::Instance()->StartLoadedLevel();
        bool finished = false;
        auto token = Vantor::Level::OnMatchFinished.Subscribe([&] { finished = true; });
        for (int i = 0; i < 200 * 60 && !finished; ++i) game.Frames(1);
        game.Frames(2);
        return finished;
    }
    WinPopup* Win() const { return ui->GetPopup<WinPopup>(); }
    LosePopup* Lose() const { return ui->GetPopup<LosePopup>(); }
    bool Shown(const engine::Ref<Vantor::UI::PushButton>& button) const {
        return button.Get() != nullptr && button->gameObject().activeInHierarchy();
    }
    bool MenuIsBack() const {
        return dynamic_cast<MainPanel*>(ui->currentPanel()) != nullptr &&
               ui->rootPanel() == ui->currentPanel();
    }
    static bool Owns(const Vantor::UnlockableContentScriptable& item) {
        return GameManager::Instance()->IsContentUnlocked(item);
    }
    static void Disown(const Vantor::UnlockableContentScriptable& item) {
        std::vector<std::int32_t>& owned =
            GameManager::Instance()->GetUnlockableContentSaveArray(item.contentType);
        std::erase(owned, GameManager::Instance()->GetContentIndex(item));
    }
    static std::vector<std::string> DesignEvents(std::string_view prefix) {
        std::vector<std::string> names;
        for (const auto& e : Kelvo::KVAnalytics::Recorded())
            if (e.kind == "design" && e.name.rfind(prefix, 0) == 0) names.push_back(e.name);
        return names;
    }
};

// A won tournament whose item is new: the tournament header, no coins, the
// next button to the nested unlock popup; its claim unlocks the item, then
// the results close and the menu returns.
TEST_F(TournamentResults, AWinHandsTheOpponentsItemOverAndReturnsToTheMenu) {
    const FederationInfo& record = Record(false, 2);
    ASSERT_NE(record.unlockableContent, nullptr);
    Disown(*record.unlockableContent);
    ASSERT_NE(Load(false, 2), nullptr);
    const std::uint64_t rank = Datas().playerRank(), coins = Datas().softCurrency();
    const std::uint64_t done = Datas().tournamentDoneCount();
    const std::int32_t progression = Datas().levelProgression();
    Kelvo::KVAnalytics::ClearRecorded();
    ASSERT_TRUE(Play(true));

    WinPopup* popup = Win();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject().activeSelf());
    // What the win recorded.
    EXPECT_EQ(Datas().playerRank(), rank + ApplicationManager::config().game.tournamentRankGain);
    EXPECT_NE(std::ranges::find(Datas().federationDefeated(), 2), Datas().federationDefeated().end());
    EXPECT_EQ(Datas().tournamentDoneCount(), done + 1);
    EXPECT_EQ(Datas().levelProgression(), progression);
    EXPECT_EQ(DesignEvents("TournamentWon").size(), 1u);
    // The next national tournament draws anew; the international opponent stays.
    EXPECT_EQ(Datas().lastRndOpponentFederationIndex(), -1);
    EXPECT_EQ(Datas().lastRndOpponentNationIndex(), 1);

    // The tournament header with the beaten opponent.
    EXPECT_TRUE(popup->m_topTournamentContainer->activeSelf());
    EXPECT_FALSE(popup->m_topClassicContainer->activeSelf());
    EXPECT_FALSE(popup->m_tournamentFedImg->sprite().empty());
    EXPECT_EQ(popup->m_tournamentFedNameText->text(), engine::TextRenderer::ToUpper(record.name));
    EXPECT_EQ(popup->m_tournamentPlayerScoreTexts[0]->text(), "Ana");
    EXPECT_FALSE(popup->m_gaugeUnlockParent->gameObject().activeSelf());

    game.Seconds(1.0);  // the opening, then the buttons slide in
    EXPECT_TRUE(Shown(popup->m_nextToItemUnlockBtn));
    EXPECT_FALSE(Shown(popup->m_VIPTournamentCollectBtn));
    EXPECT_FALSE(Shown(popup->m_VIPCollectBtn));
    ASSERT_TRUE(Tap(WinPopup::kTournamentNextName));
    ItemUnlockPopup* unlock = popup->m_unlockPopUp.Get();
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->gameObject().activeInHierarchy());
    EXPECT_NE(ui->GetPopup<ItemUnlockPopup>(), unlock);  // nested, not a screen of its own
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(kTournamentClaim));
    EXPECT_TRUE(Owns(*record.unlockableContent));
    game.Seconds(4.0);  // the claim's celebration, its close, the fade and back
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(MenuIsBack());
    EXPECT_EQ(Datas().softCurrency(), coins);  // the item was the reward
}

// The nested popup's own close button ends the hand-over: the results close
// with it and the menu returns, with no back key and no item.
TEST_F(TournamentResults, ClosingTheNestedItemPopupClosesTheResultsToo) {
    const FederationInfo& record = Record(true, 3);
    ASSERT_NE(record.unlockableContent, nullptr);
    Disown(*record.unlockableContent);
    ASSERT_NE(Load(true, 3), nullptr);
    ASSERT_TRUE(Play(true));
    WinPopup* popup = Win();
    ASSERT_NE(popup, nullptr);
    game.Seconds(1.0);
    ASSERT_TRUE(Tap(WinPopup::kTournamentNextName));
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(UnlockPopupNames::kItemClose));
    game.Seconds(2.0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->m_unlockPopUp->gameObject().activeSelf());
    EXPECT_TRUE(MenuIsBack());
    EXPECT_FALSE(Owns(*record.unlockableContent));
    EXPECT_EQ(Datas().lastRndOpponentNationIndex(), -1);
    EXPECT_EQ(Datas().lastRndOpponentFederationIndex(), 1);
}

// An owned item: the tournament collect, labelled with what it pays (three
// times the tournament gain), pays it once.
TEST_F(TournamentResults, AnOwnedItemPaysTheCoinsTheButtonShows) {
    const FederationInfo& record = Record(false, 4);
    ASSERT_NE(record.unlockableContent, nullptr);
    GameManager::Instance()->UnlockContent(*record.unlockableContent);
    TournamentLevel* level = Load(false, 4);
    ASSERT_NE(level, nullptr);
    ui->OpenPanel<GamePanel>();
    WinPopup* popup = ui->OpenPopup<WinPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({3, 1, 0, 1}, {1, 0, 1, 0});
    game.Seconds(1.0);
    EXPECT_FALSE(Shown(popup->m_nextToItemUnlockBtn));
    ASSERT_TRUE(Shown(popup->m_VIPTournamentCollectBtn));
    const std::uint64_t pays =
        3u * static_cast<std::uint64_t>(ApplicationManager::config().game.softCurrencyGainOnTournament);
    ASSERT_GT(pays, 0u);
    EXPECT_EQ(popup->m_VIPTournamentCollectBtn->text(), std::to_string(pays));
    const std::uint64_t before = Datas().softCurrency();
    ASSERT_TRUE(Tap(WinPopup::kTournamentCollectName));
    Tap(WinPopup::kTournamentCollectName);
    EXPECT_EQ(Datas().softCurrency(), before + pays);
    game.Seconds(3.0);
    EXPECT_EQ(Datas().softCurrency(), before + pays);
    EXPECT_TRUE(MenuIsBack());
}

struct LossCase {
    const char* name;
    bool international;
};

class TournamentLoss : public TournamentResults, public ::testing::WithParamInterface<LossCase> {};

// A lost tournament: the header shows the opponent that won; no thanks
// forgets that mode's opponent only, and nothing is recorded as beaten.
TEST_P(TournamentLoss, NoThanksForgetsOnlyTheModePlayed) {
    const bool international = GetParam().international;
    ASSERT_NE(Load(international, 5), nullptr);
    const std::uint64_t rank = Datas().playerRank();
    Kelvo::KVAnalytics::ClearRecorded();
    ASSERT_TRUE(Play(false));
    LosePopup* popup = Lose();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(DesignEvents("TournamentLost").size(), 1u);
    EXPECT_EQ(Datas().playerRank(), rank);
    EXPECT_TRUE((international ? Datas().nationsDefeated() : Datas().federationDefeated()).empty());
    EXPECT_TRUE(popup->m_topTournamentContainer->activeSelf());
    EXPECT_FALSE(popup->m_topClassicContainer->activeSelf());
    EXPECT_FALSE(popup->m_tournamentFedImg->sprite().empty());
    EXPECT_EQ(popup->m_tournamentFedNameText->text(),
              engine::TextRenderer::ToUpper(Record(international, 5).name));
    // The opponent stays remembered until the player declines.
    EXPECT_EQ(international ? Datas().lastRndOpponentNationIndex() : Datas().lastRndOpponentFederationIndex(),
              5);

    game.Seconds(1.6 + ApplicationManager::config().game.loseItBtnDelay);
    ASSERT_TRUE(Tap("NoThanksButton"));
    EXPECT_EQ(Datas().lastRndOpponentFederationIndex(), international ? 1 : -1);
    EXPECT_EQ(Datas().lastRndOpponentNationIndex(), international ? -1 : 1);
    game.Seconds(2.0);
    EXPECT_TRUE(MenuIsBack());
}

INSTANTIATE_TEST_SUITE_P(Modes, TournamentLoss,
                         ::testing::Values(LossCase{"National", false}, LossCase{"International", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A classic loss forgets the national opponent only; the nation drawn for
// the international tournament stays.
TEST_F(TournamentResults, AClassicNoThanksKeepsTheInternationalOpponent) {
    Datas().lastRndOpponentFederationIndex(4);
    Datas().lastRndOpponentNationIndex(6);
    GameManager::Instance()->LoadLevel(0);
    game.Frames(3);
    ui->OpenPanel<GamePanel>();
    LosePopup* popup = ui->OpenPopup<LosePopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init({0, 0, 0, 0}, {3, 1, 0, 0});
    EXPECT_TRUE(popup->m_topClassicContainer->activeSelf());
    EXPECT_FALSE(popup->m_topTournamentContainer->activeSelf());
    popup->OnClickNoThanks();
    EXPECT_EQ(Datas().lastRndOpponentFederationIndex(), -1);
    EXPECT_EQ(Datas().lastRndOpponentNationIndex(), 6);
}

// Each rating prompt carries its own number: the count moves on once sent.
TEST_F(TournamentResults, RatingPromptsAreNumberedInTurn) {
    Datas().playerRank(12);
    Kelvo::KVAnalytics::ClearRecorded();
    WinPopup::RateboxDesignEvent();
    WinPopup::RateboxDesignEvent();
    EXPECT_EQ(DesignEvents("Rating_panel_shown_"),
              (std::vector<std::string>{"Rating_panel_shown_1 Level_12", "Rating_panel_shown_2 Level_12"}));
}

}  // namespace
