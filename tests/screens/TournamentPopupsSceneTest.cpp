// The flag choice popup and the tournament unlock popup in the real main
// scene, opened through its UI manager and tapped by button name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "screens/FederationTerritory.h"
#include "screens/SelectFlagPopup.h"
#include "screens/TerritorySelector.h"
#include "screens/TournamentScreens.h"
#include "screens/UnlockTournamentPopup.h"
#include "support/MainSceneFixture.h"
#include "ui/FlagPictures.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using Vantor::ApplicationManager;
using Vantor::UI::FlagPictures;

// The saved index lives in the shared ApplicationManager::datas(), while the helpers below read
// the look from the popup member. Each test therefore stores the result of Open in popup and
// asserts it is not null before using them; only ConfirmShown tolerates a null popup.
class FlagPopupScene : public menutest::MainScene {
  protected:
    // Writes the saved index before opening, so the popup finds it when it first shows; half a
    // second then lets the opening play. It returns the popup without storing it in the member,
    // and the result may be null.
    SelectFlagPopup* Open(std::int32_t saved) {
        ApplicationManager::datas().selectedFederationIndex(saved);
        SelectFlagPopup* shown = ui->OpenPopup<SelectFlagPopup>();
        game.Seconds(0.5);
        return shown;
    }
    static std::int32_t Saved() { return ApplicationManager::datas().selectedFederationIndex(); }
    // Looks at the whole parent chain, so the button also counts as hidden when the popup around
    // it is inactive.
    bool ConfirmShown() const { return popup && popup->m_confirmBtn->gameObject().activeInHierarchy(); }
    float EmblemAlpha() const { return popup->m_federationInfoCanvasGr->alpha(); }
    // Uses at(), so an index past the last button throws instead of reading outside the list.
    bool Marked(std::size_t index) const { return popup->m_btns.at(index)->isSelected(); }
    engine::TextureId EmblemShown() const { return popup->m_federationImg->sprite().texture; }
    static const Vantor::FederationInfo& Federation(std::size_t index) {
        return ApplicationManager::assets().federationInfos.at(index);
    }

    SelectFlagPopup* popup = nullptr;
};

// The position in federationInfos is the identity used throughout: the same number names the
// button, is saved on a tap and looks up the emblem. A button out of order would save the wrong
// federation.
TEST_F(FlagPopupScene, HoldsOneFlagButtonPerFederationInListOrder) {
    popup = Open(-1);
    ASSERT_NE(popup, nullptr);
    const auto& federations = ApplicationManager::assets().federationInfos;
    ASSERT_EQ(popup->m_btns.size(), federations.size());
    for (std::size_t i = 0; i < federations.size(); ++i) {
        EXPECT_EQ(popup->m_btns[i]->index, static_cast<std::int32_t>(i));
        EXPECT_EQ(popup->m_btns[i]->gameObject().name(), FlagButtonName(static_cast<std::int32_t>(i)));
    }
}

TEST_F(FlagPopupScene, WithoutAChoiceTheFirstTapShowsTheEmblemAndConfirmAndSavesAtOnce) {
    popup = Open(-1);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(EmblemAlpha(), 0.0f);
    EXPECT_FALSE(ConfirmShown());
    EXPECT_TRUE(popup->m_hint->activeInHierarchy());

    ASSERT_TRUE(Tap(FlagButtonName(2)));
    EXPECT_EQ(Saved(), 2);  // saved on the tap, before any confirm
    EXPECT_FLOAT_EQ(EmblemAlpha(), 1.0f);
    EXPECT_TRUE(ConfirmShown());
    EXPECT_FALSE(popup->m_hint->activeInHierarchy());
    EXPECT_EQ(EmblemShown(), FlagPictures::Emblem(Federation(2)).texture);
    EXPECT_TRUE(Marked(2));
    // The emblem bounces and settles back on its size.
    game.Seconds(0.1);
    const engine::RectTransform& group =
        engine::RectTransform::Of(popup->m_federationInfoCanvasGr->gameObject());
    // Read 0.1 s after the tap, while the scale is still moving; the next read comes at 0.6 s,
    // when it must rest on 1 again. A much shorter or retimed bounce would need another sampling
    // moment here.
    EXPECT_NE(group.localScale().x, 1.0f);
    game.Seconds(0.5);
    EXPECT_FLOAT_EQ(group.localScale().x, 1.0f);
}

TEST_F(FlagPopupScene, ASecondTapUnmarksTheFirstAndTheSavedIndexFollowsTheLastTap) {
    popup = Open(-1);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(FlagButtonName(1)));
    ASSERT_TRUE(Tap(FlagButtonName(4)));
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(Marked(4));
    EXPECT_EQ(Saved(), 4);
    EXPECT_EQ(EmblemShown(), FlagPictures::Emblem(Federation(4)).texture);
    // Checks the whole list, since a stale mark could sit on a button that was never tapped.
    for (std::size_t i = 0; i < popup->m_btns.size(); ++i)
        if (i != 4) {
            EXPECT_FALSE(Marked(i)) << i;
        }
}

TEST_F(FlagPopupScene, ASavedChoiceShowsAtOnceWithItsButtonMarked) {
    popup = Open(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(EmblemAlpha(), 1.0f);
    EXPECT_TRUE(ConfirmShown());
    EXPECT_TRUE(Marked(3));
    EXPECT_EQ(EmblemShown(), FlagPictures::Emblem(Federation(3)).texture);
}

TEST_F(FlagPopupScene, ASavedIndexOutsideTheListCountsAsNoChoice) {
    // One value below the list and one past its end; selectedIndex() must report both as -1.
    for (std::int32_t saved : {-7, 12345}) {
        SCOPED_TRACE(saved);
        popup = Open(saved);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(EmblemAlpha(), 0.0f);
        EXPECT_FALSE(ConfirmShown());
        EXPECT_EQ(popup->selectedIndex(), -1);
        // Called directly because the confirm button is hidden in this state and cannot be tapped.
        popup->OnClickConfirm();  // nothing to confirm
        EXPECT_TRUE(popup->gameObject().activeSelf());
        popup->Close();
        game.Frames(1);
    }
}

TEST_F(FlagPopupScene, AnUnknownIndexFromAFlagButtonIsIgnored) {
    popup = Open(2);
    ASSERT_NE(popup, nullptr);
    // In place before the event fires, so that the warning falls within the capture.
    engine::LogCapture log;
    // The buttons carry only valid indices, so the shared static action is invoked by hand to
    // deliver one that no federation has.
    TerritorySelector::onClickTerritoryAction.Invoke(999);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no federation 999"));
    EXPECT_EQ(Saved(), 2);
    EXPECT_TRUE(Marked(2));
}

TEST_F(FlagPopupScene, ConfirmRunsTheHookThenCloses) {
    popup = Open(-1);
    ASSERT_NE(popup, nullptr);
    int confirmed = 0;
    bool openWhenConfirmed = false;
    popup->onConfirmed = [&] {
        ++confirmed;
        // Sampled inside the hook to prove the order: the popup is still active when the hook runs
        // and inactive once the tap returns.
        openWhenConfirmed = popup->gameObject().activeSelf();
    };
    ASSERT_TRUE(Tap(FlagButtonName(5)));
    ASSERT_TRUE(Tap(kConfirmFlag));
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(openWhenConfirmed);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Saved(), 5);
}

TEST_F(FlagPopupScene, ClosingAnotherWayKeepsTheChoice) {
    struct Case {
        const char* what;
        std::function<void(FlagPopupScene&)> close;
    };
    // An ASSERT inside a lambda leaves only that lambda. If the close button cannot be tapped, the
    // loop goes on and the activeSelf check below fails as well.
    const Case cases[] = {
        {"close button", [](FlagPopupScene& t) { ASSERT_TRUE(t.Tap(kCloseFlagPopup)); }},
        {"back key", [](FlagPopupScene& t) { t.Back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popup = Open(-1);
        ASSERT_NE(popup, nullptr);
        int confirmed = 0;
        popup->onConfirmed = [&] { ++confirmed; };
        ASSERT_TRUE(Tap(FlagButtonName(6)));
        c.close(*this);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_EQ(confirmed, 0);
        EXPECT_EQ(Saved(), 6);
        // Closing put the bounce away.
        EXPECT_FLOAT_EQ(
            engine::RectTransform::Of(popup->m_federationInfoCanvasGr->gameObject()).localScale().x, 1.0f);

        // Opened directly and not through Open, which would overwrite the saved index. The mark on
        // 6 can thus come only from the earlier tap.
        popup = ui->OpenPopup<SelectFlagPopup>();
        game.Seconds(0.3);
        EXPECT_TRUE(Marked(6));
        EXPECT_TRUE(ConfirmShown());
        popup->Close();
        game.Frames(1);
    }
}

class MarkerScene : public menutest::MainScene {
  protected:
    // Builds a marker under the UI manager's object from a nation record, without opening any
    // popup. An index past the nation list throws.
    FederationTerritory* Marker(std::size_t index, glm::vec2 position) {
        return BuildFederationTerritory(&ui->gameObject(), ApplicationManager::assets().nationInfos.at(index),
                                        position);
    }
    static float Scale(const FederationTerritory& marker) { return marker.m_content->localScale().x; }
    static float Ring(const FederationTerritory& marker) { return marker.m_selectionRing->alpha(); }
};

TEST_F(MarkerScene, StatusShowsTheFlagOrTheTickAndSettlesBack) {
    FederationTerritory* marker = Marker(0, {120.0f, -40.0f});
    EXPECT_EQ(marker->AnchoredPos(), glm::vec2(120.0f, -40.0f));
    struct Case {
        bool done, selected;
    };
    // Each case first sets the selection and waits half a second, so that the movement seen after
    // SetStatus belongs to the status change alone. With {true, true} the marker rests at 1.2 with
    // its ring at 1, shows the tick, pops, and must return to 1.2 and not to 1.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.done) + " selected " + std::to_string(c.selected));
        marker->SelectTerritory(c.selected);
        game.Seconds(0.5);
        marker->SetStatus(c.done);
        EXPECT_EQ(marker->m_flagGO->activeSelf(), !c.done);
        EXPECT_EQ(marker->m_tickGO->activeSelf(), c.done);
        game.Frames(3);
        EXPECT_NE(Scale(*marker), c.selected ? 1.2f : 1.0f);  // the "Set" pop runs
        game.Seconds(0.5);
        EXPECT_FLOAT_EQ(Scale(*marker), c.selected ? 1.2f : 1.0f);  // and ends on the resting size
        EXPECT_FLOAT_EQ(Ring(*marker), c.selected ? 1.0f : 0.0f);
    }
}

TEST_F(MarkerScene, ATickFlashesAndFadesUnlessSelected) {
    FederationTerritory* marker = Marker(1, {0.0f, 0.0f});
    marker->TickFromRandom();
    // No frame has run since the tick, so the ring must jump to full at once; only the fade takes
    // time.
    EXPECT_FLOAT_EQ(Ring(*marker), 1.0f);
    game.Seconds(0.5);
    EXPECT_FLOAT_EQ(Ring(*marker), 0.0f);
    EXPECT_FLOAT_EQ(Scale(*marker), 1.0f);
    // A tick between two selection changes leaves the selected look in place.
    marker->SelectTerritory(true);
    // Follows the selection with no frame between, so both animations overlap. The marker must
    // still end on the selected values, ring 1 and scale 1.2.
    marker->TickFromRandom();
    game.Seconds(0.5);
    EXPECT_FLOAT_EQ(Ring(*marker), 1.0f);
    EXPECT_FLOAT_EQ(Scale(*marker), 1.2f);
}

TEST_F(MarkerScene, BecomingInactiveDeselects) {
    FederationTerritory* marker = Marker(2, {0.0f, 0.0f});
    marker->SelectTerritory(true);
    game.Frames(2);  // mid-animation
    // No frame runs after this, so the reset has to happen during the deactivation itself and cut
    // the unfinished selection animation short.
    marker->gameObject().SetActive(false);
    EXPECT_FALSE(marker->isSelected());
    EXPECT_FLOAT_EQ(Scale(*marker), 1.0f);
    EXPECT_FLOAT_EQ(Ring(*marker), 0.0f);
}

class UnlockPopupScene : public menutest::MainScene {
  protected:
    // Init needs an open popup, so it runs right after opening and is skipped on null, leaving the
    // failure to the caller's assert. The half second lets the opening finish.
    UnlockTournamentPopup* Open(bool international) {
        UnlockTournamentPopup* shown = ui->OpenPopup<UnlockTournamentPopup>();
        if (shown) shown->Init(international);
        game.Seconds(0.5);
        return shown;
    }
};

TEST_F(UnlockPopupScene, InitShowsTheAnnouncementOfItsTournament) {
    // The third pass returns to the first mode, which shows that Init also hides the international
    // content again. Content 0 belongs to the national tournament, content 1 to the international
    // one.
    for (bool international : {false, true, false}) {
        SCOPED_TRACE(international);
        UnlockTournamentPopup* popup = Open(international);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->m_isInternational, international);
        EXPECT_EQ(popup->m_contentGOs[0]->activeSelf(), !international);
        EXPECT_EQ(popup->m_contentGOs[1]->activeSelf(), international);
        EXPECT_TRUE(popup->CanClick());
        EXPECT_GT(popup->m_openPS->particleCount(), 0);  // the opening burst
        popup->Close();
        game.Frames(1);
    }
}

TEST_F(UnlockPopupScene, OkWaitsForTheClosingAnimationAndAnswersOnce) {
    UnlockTournamentPopup* popup = Open(false);
    ASSERT_NE(popup, nullptr);
    int heard = 0;
    // The listener is responsible for closing the popup, so the count and the close both hang on
    // this one call.
    popup->onClosePopupAction = [&] {
        ++heard;
        popup->Close();  // what the main panel does
    };
    ASSERT_TRUE(Tap(kUnlockTournamentOk));
    EXPECT_FALSE(popup->CanClick());
    EXPECT_EQ(heard, 0);
    // A second OK, by tap (the blocker takes it) and by call.
    Tap(kUnlockTournamentOk);
    // Calling the handler skips the blocker, so this tests the popup's own guard against a second
    // OK.
    popup->OnClickOkBtn();
    game.Seconds(UnlockTournamentPopup::kCloseDuration * 0.5);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Brings the total to one and a half times kCloseDuration, safely past the end of the
    // animation; the check before it was made at half.
    game.Seconds(UnlockTournamentPopup::kCloseDuration);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Extra time in which a second answer, queued by the repeated OK, would show up.
    game.Seconds(1.0);
    EXPECT_EQ(heard, 1);
}

TEST_F(UnlockPopupScene, ReopenedItIsWholeAndClickableAgain) {
    UnlockTournamentPopup* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    // Captures the variable and not its value, so the listener closes whichever popup was opened
    // last, even after the reassignments below.
    popup->onClosePopupAction = [&] { popup->Close(); };
    ASSERT_TRUE(Tap(kUnlockTournamentOk));
    game.Seconds(1.0);
    ASSERT_FALSE(popup->gameObject().activeSelf());

    popup = Open(false);
    EXPECT_TRUE(popup->CanClick());
    EXPECT_FLOAT_EQ(popup->m_card->localScale().x, 1.0f);
    // Closed half-way through its animation (another popup opened), it comes back whole too.
    ASSERT_TRUE(Tap(kUnlockTournamentOk));
    game.Seconds(0.1);
    // Closes directly while the closing animation is under way, so the card may be left partly
    // scaled; the next opening must bring it back to 1 and accept clicks again.
    popup->Close();
    game.Frames(1);
    popup = Open(false);
    EXPECT_TRUE(popup->CanClick());
    EXPECT_FLOAT_EQ(popup->m_card->localScale().x, 1.0f);
}

TEST_F(UnlockPopupScene, WithNobodyListeningItClosesItselfAfterTheAnimation) {
    UnlockTournamentPopup* popup = Open(false);
    ASSERT_NE(popup, nullptr);
    // Clears the listener explicitly, so the result does not depend on one set elsewhere.
    popup->onClosePopupAction = nullptr;
    // Stays alive through the wait, so a warning is caught whether it is logged on the tap or when
    // the animation ends.
    engine::LogCapture log;
    ASSERT_TRUE(Tap(kUnlockTournamentOk));
    game.Seconds(1.0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nobody listens to onClosePopupAction"));
}

}  // namespace
