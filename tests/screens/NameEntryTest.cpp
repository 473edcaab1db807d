// Typing the player's name in the real main scene, on the menu's player card
// and in the settings popup: taps by button name, text and keys pushed as SDL
// events and pumped to the platform events as the window does, then the name
// on the card, in the saved file and as `cornhole save show` prints it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ApplicationManager.h"
#include "data/SaveFile.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/window/PlatformEvents.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "screens/SelectFlagPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/SettingsScreens.h"
#include "screens/TournamentScreens.h"
#include "support/MainSceneFixture.h"
#include "support/RunProgram.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using Vantor::ApplicationManager;

// 👩‍👩‍👧: three people joined by zero-width joiners, one character on screen.
const std::string kFamily = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
// A quote, a backslash, the joined emoji and more than twelve characters.
const std::string kTyped = "o\"k\\ " + kFamily + " abcdefghijk";
const std::string kSaved = "O\"K\\ " + kFamily + " ABCDE";

class NameEntry : public menutest::MainScene {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        menutest::MainScene::SetUp();
    }
    void TearDown() override {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        menutest::MainScene::TearDown();
    }

    // Hands the queued SDL events to the platform events, as the window's pump does, then a frame.
    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) engine::PlatformEvents::onEvent().Invoke(event);
        game.Frames(1);
    }
    // Text as the keyboard sends it: one text event per at most 31 bytes, never
    // splitting a character's bytes.
    void Type(const std::string& utf8) {
        std::size_t at = 0;
        while (at < utf8.size()) {
            std::size_t end = std::min(utf8.size(), at + 31);
            while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::memcpy(event.text.text, utf8.data() + at, end - at);
            SDL_PushEvent(&event);
            at = end;
        }
        Pump();
    }
    void Press(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        Pump();
    }

    static std::string Saved() { return ApplicationManager::datas().playerName(); }
    engine::InputField& MenuField() const { return *panel->m_nameInputField.Get(); }
    std::string CardName() const { return panel->m_playerInfoDisplay->m_playerNameTxt->text(); }
    bool FlagChoiceOpen() const {
        auto* popup = ui->GetPopup<SelectFlagPopup>();
        return popup && popup->gameObject().activeSelf();
    }
    // The playerName of the record in the data folder, read from its bytes.
    std::string NameInFile() const {
        std::string bytes;
        if (!engine::ReadWholeFile(game.savePath(), bytes)) return "<no file>";
        const auto decoded = Vantor::SaveFile::Decode(bytes);
        if (!decoded) return "<damaged: " + decoded.error + ">";
        return nlohmann::json::parse(decoded.text).value("playerName", "<none>");
    }
    std::string NameShownByTheSaveTool() const {
        const auto shown = testsupport::RunCornhole("save show --data-dir '" + folder.path().string() + "'");
        if (shown.exitCode != 0) return "<exit " + std::to_string(shown.exitCode) + ">";
        const auto record = nlohmann::json::parse(shown.output, nullptr, false);
        return record.is_object() ? record.value("playerName", "<none>") : "<not json: " + shown.output + ">";
    }
};

// ---- the menu's player card ----

TEST_F(NameEntry, TheCardTakesTheTypedNameInCapitalsThenOpensTheFlagChoice) {
    game.Seconds(2.0);  // past the save the launch itself asks for
    ASSERT_EQ(ApplicationManager::datas().selectedFederationIndex(), -1);
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
    ASSERT_TRUE(MenuField().isFocused());
    EXPECT_EQ(MenuField().text(), "") << "the card's field starts empty";
    EXPECT_TRUE(MenuField().textComponent()->gameObject().activeInHierarchy());

    Type("o\"k\\ ");
    EXPECT_EQ(MenuField().text(), "O\"K\\ ") << "capitals while typing, the space before the next word kept";
    Type(kFamily + " abcdefghijk");
    EXPECT_EQ(MenuField().text(), "O\"K\\ " + kFamily + " ABCDE") << "typing stops at the cap";
    EXPECT_FALSE(FlagChoiceOpen());

    Press(SDLK_RETURN);
    EXPECT_FALSE(MenuField().isFocused());
    EXPECT_EQ(Saved(), kSaved);
    EXPECT_TRUE(FlagChoiceOpen());
    EXPECT_FALSE(MenuField().textComponent()->gameObject().activeInHierarchy());
    EXPECT_EQ(CardName(), kSaved);

    // The rename is written at the next save point, not only at exit.
    game.Seconds(2.0);
    EXPECT_EQ(NameInFile(), kSaved);
    EXPECT_EQ(NameShownByTheSaveTool(), kSaved);
}

TEST_F(NameEntry, EndingTheCardEditKeepsTheSavedNameWhenNothingUsableWasTyped) {
    const struct {
        const char* what;
        std::string typed;
    } cases[] = {{"nothing", ""}, {"spaces", "   "}, {"invalid bytes", "\xFF\xFE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationManager::datas().playerName("ROBIN");
        panel->RefreshNameUI();
        ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
        if (!c.typed.empty()) MenuField().FeedText(c.typed);
        Press(SDLK_KP_ENTER);
        EXPECT_EQ(Saved(), "ROBIN");
        EXPECT_EQ(CardName(), "ROBIN");
        EXPECT_EQ(MenuField().text(), "ROBIN");
        EXPECT_TRUE(FlagChoiceOpen()) << "the flag choice opens in every case";
        ASSERT_TRUE(Tap(kCloseFlagPopup));
        game.Seconds(0.5);
    }
}

TEST_F(NameEntry, ATapOnTheCardWhileTypingEndsTheEditWithoutStartingAnother) {
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
    Type("sam");
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
    EXPECT_FALSE(MenuField().isFocused());
    EXPECT_EQ(Saved(), "SAM");
    EXPECT_EQ(MenuField().text(), "SAM") << "the second tap did not clear the field again";
    EXPECT_TRUE(FlagChoiceOpen());
}

TEST_F(NameEntry, OnceAFlagIsChosenTheCardTakesNoMoreNames) {
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
    Type("lee");
    Press(SDLK_RETURN);
    ASSERT_TRUE(Tap(FlagButtonName(1)));
    ASSERT_TRUE(Tap(kConfirmFlag));
    game.Seconds(1.0);
    ASSERT_EQ(ApplicationManager::datas().selectedFederationIndex(), 1);
    EXPECT_FALSE(panel->m_inputBtn->isInteractable());
    Tap(Vantor::ButtonNames::kEditName);
    Type("other");
    EXPECT_FALSE(MenuField().isFocused());
    EXPECT_EQ(Saved(), "LEE");
}

// The edit ends while the screens are torn down, after the saved data is gone.
TEST_F(NameEntry, QuittingWhileTypingOnTheCardClosesCleanly) {
    ASSERT_TRUE(Tap(Vantor::ButtonNames::kEditName));
    Type("half a na");
    game.Quit();
    SUCCEED();
}

TEST_F(NameEntry, QuittingWhileTypingInTheSettingsClosesCleanly) {
    ASSERT_TRUE(Tap("SettingsButton"));
    game.Seconds(0.5);
    ASSERT_TRUE(Tap(SettingsNames::kName));
    Type("half a na");
    game.Quit();
    SUCCEED();
}

// ---- the settings popup ----

class SettingsNameEntry : public NameEntry {
  protected:
    SettingsPopup* OpenSettings() {
        if (!Tap("SettingsButton")) return nullptr;
        game.Seconds(0.5);
        SettingsPopup* popup = ui->GetPopup<SettingsPopup>();
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    static glm::vec4 NameColor(const SettingsPopup& popup) {
        return popup.m_inputNameField->textComponent()->color();
    }
};

TEST_F(SettingsNameEntry, RenamesEvenAfterAFlagWasChosen) {
    game.Seconds(2.0);  // past the save the launch itself asks for
    ApplicationManager::datas().selectedFederationIndex(3);
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    engine::InputField& field = *popup->m_inputNameField.Get();

    ASSERT_TRUE(Tap(SettingsNames::kName));
    ASSERT_TRUE(field.isFocused());
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(NameColor(*popup), popup->m_nameColorOnEdit);
    Type(kTyped);
    EXPECT_EQ(field.text(), kSaved) << "the field shows capitals and stops at the cap";

    Press(SDLK_RETURN);
    EXPECT_EQ(Saved(), kSaved);
    EXPECT_EQ(field.text(), kSaved);
    EXPECT_EQ(NameColor(*popup), glm::vec4(1.0f));
    EXPECT_EQ(panel->m_playerInfoDisplay->m_nameTxt->text(), kSaved) << "the menu's card follows";
    EXPECT_FALSE(FlagChoiceOpen()) << "a rename here opens no flag choice";

    game.Seconds(2.0);
    EXPECT_EQ(NameInFile(), kSaved);
    EXPECT_EQ(NameShownByTheSaveTool(), kSaved);
}

TEST_F(SettingsNameEntry, OpeningStoresAnOldLowerCaseNameInCapitals) {
    ApplicationManager::datas().playerName(
        "zo\xC3\xAB stra\xC3\x9F"
        "e");
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Saved(), "ZO\xC3\x8B STRASSE");
    EXPECT_EQ(popup->m_inputNameField->text(), "ZO\xC3\x8B STRASSE");
    EXPECT_EQ(NameColor(*popup), glm::vec4(1.0f));
}

TEST_F(SettingsNameEntry, AnEmptyEditKeepsTheSavedNameAndShowsItInWhite) {
    ApplicationManager::datas().playerName("ROBIN");
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(SettingsNames::kName));
    Type("   ");
    Press(SDLK_RETURN);
    EXPECT_EQ(Saved(), "ROBIN");
    EXPECT_EQ(popup->m_inputNameField->text(), "ROBIN");
    EXPECT_EQ(NameColor(*popup), glm::vec4(1.0f));
}

TEST_F(SettingsNameEntry, ClosingThePopupWhileTypingEndsTheEditAndKeepsTheName) {
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(SettingsNames::kName));
    Type("kim");
    ASSERT_TRUE(Tap(SettingsNames::kClose));
    game.Seconds(0.5);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->m_inputNameField->isFocused());
    EXPECT_EQ(Saved(), "KIM");
    // Keys after the edit reach no field.
    Type("zzz");
    Press(SDLK_RETURN);
    EXPECT_EQ(Saved(), "KIM");
}

}  // namespace
