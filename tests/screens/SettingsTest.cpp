// The settings popup's switches, the stand-alone vibration button and the
// two-state settings button in the real main scene: taps by button name, the
// mixer, the haptics record, the preferences file and the next launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/feedback/Haptics.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/SelectFlagPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/SettingsScreens.h"
#include "screens/TournamentScreens.h"
#include "screens/VibrateButton.h"
#include "support/FindShown.h"
#include "support/GameHarness.h"
#include "support/MainSceneFixture.h"
#include "support/TestFolders.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "ui/UISettingsButton.h"
#include "ui/UiKit.h"

namespace {

using namespace Vantor::Scene::MainScene::UI;
using engine::HapticPreset;
using engine::Haptics;
using Vantor::ApplicationManager;
using Vantor::GameDatas;

// Haptics is one switch for the whole program: every test leaves it on and empty.
class HapticsReset {
  public:
    // Resetting at the start frees a test from whatever ran before it; resetting in the destructor
    // also covers a test that an ASSERT ends early.
    HapticsReset() { Reset(); }
    ~HapticsReset() { Reset(); }

  private:
    static void Reset() {
        Haptics::SetHapticsActive(true);
        Haptics::ClearPlayed();
    }
};

// An empty optional never equals a plain number, so comparing the result with a level also demands
// that the mixer has a value at all.
std::optional<float> Master() {
    return ApplicationManager::assets().audioMixer.GetFloat("Master");
}

// A tap on the centre of the named shown object, then a frame.
bool Tap(coretest::GameHarness& game, std::string_view name) {
    // False means that the tap did not happen, and then no frame is run either.
    if (!testsupport::TapShown(game.runtime(), name)) return false;
    game.Frames(1);
    return true;
}

// Gives null when the button could not be tapped, when there is no scene UI or popup, or when the
// popup exists but is not active. Callers therefore need only one check.
SettingsPopup* OpenSettings(coretest::GameHarness& game) {
    if (!Tap(game, "SettingsButton")) return nullptr;
    game.Seconds(0.5);
    auto* ui = coretest::MainSceneUINow();
    SettingsPopup* popup = ui ? ui->GetPopup<SettingsPopup>() : nullptr;
    return popup && popup->gameObject().activeSelf() ? popup : nullptr;
}

TEST(SettingsSwitches, SoundAndVibrationOffReachTheMixerAndHapticsAndTheNextLaunch) {
    // Declared before both games, so it is destroyed after them and has the last word on the
    // shared haptics state.
    HapticsReset haptics;
    testsupport::ScratchFolder folder;
    {
        // The block ends the first launch before the second begins. The folder lives outside it,
        // so the preferences file is carried over.
        coretest::GameHarness game{folder.path()};
        game.Boot();
        game.Seconds(2.0);  // past the save the launch itself asks for
        SettingsPopup* popup = OpenSettings(game);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->m_soundText->text(), "SOUND : ON");
        EXPECT_EQ(popup->m_vibrationText->text(), "VIBRATION : ON");
        EXPECT_EQ(popup->m_soundImg->sprite().texture, popup->m_soundON.texture);
        EXPECT_EQ(popup->m_vibrationImg->sprite().texture, popup->m_vibrationON.texture);
        // 0 is the level with sound on; kSilentDb is the level with sound off.
        EXPECT_EQ(Master(), 0.0f);

        ASSERT_TRUE(Tap(game, SettingsNames::kSound));
        EXPECT_EQ(popup->m_soundText->text(), "SOUND : OFF");
        EXPECT_EQ(popup->m_soundImg->sprite().texture, popup->m_soundOFF.texture);
        EXPECT_FALSE(ApplicationManager::datas().isSoundActive());
        EXPECT_EQ(Master(), engine::AudioMixer::kSilentDb) << "silent at once";

        ASSERT_TRUE(Tap(game, SettingsNames::kVibration));
        EXPECT_EQ(popup->m_vibrationText->text(), "VIBRATION : OFF");
        EXPECT_EQ(popup->m_vibrationImg->sprite().texture, popup->m_vibrationOFF.texture);
        EXPECT_FALSE(ApplicationManager::datas().isVibrationActive());
        // The switch has to change both the stored choice and the live Haptics state; the first
        // alone would only take effect at the next launch.
        EXPECT_FALSE(Haptics::hapticsActive());

        // Nothing vibrates any more: button taps, or a won level's pulse.
        Haptics::ClearPlayed();
        // The record is cleared first, so feedback from the earlier taps does not count. Play is
        // then called directly to show that Haptics itself drops the request, whoever makes it.
        ASSERT_TRUE(Tap(game, SettingsNames::kPrivacy));
        Haptics::Play(HapticPreset::Success);
        EXPECT_TRUE(Haptics::Played().empty());

        // Written at the next save point, not left for the exit.
        game.Seconds(2.0);
        // A second reader opened on the file while the game still runs, so the values come from
        // the disk and not from the game's memory. The default of -1 tells a missing key from a
        // stored 0.
        const engine::Preferences onDisk(folder.path() / "prefs.json");
        EXPECT_EQ(onDisk.GetInt(GameDatas::PlayerPrefKey::SoundActive, -1), 0);
        EXPECT_EQ(onDisk.GetInt(GameDatas::PlayerPrefKey::VibrationActive, -1), 0);
    }
    // Without this the off state left by the first game would satisfy the haptics check below even
    // if the launch applied nothing.
    Haptics::SetHapticsActive(true);  // what a fresh process starts with
    {
        coretest::GameHarness next{folder.path()};
        next.Boot();
        EXPECT_FALSE(ApplicationManager::datas().isSoundActive());
        EXPECT_FALSE(ApplicationManager::datas().isVibrationActive());
        // Checked before the popup is opened: the launch itself must apply the saved choices.
        EXPECT_EQ(Master(), engine::AudioMixer::kSilentDb);
        EXPECT_FALSE(Haptics::hapticsActive());
        SettingsPopup* popup = OpenSettings(next);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->m_soundText->text(), "SOUND : OFF");
        EXPECT_EQ(popup->m_vibrationText->text(), "VIBRATION : OFF");

        // And back on.
        ASSERT_TRUE(Tap(next, SettingsNames::kSound));
        ASSERT_TRUE(Tap(next, SettingsNames::kVibration));
        EXPECT_EQ(popup->m_soundText->text(), "SOUND : ON");
        EXPECT_EQ(popup->m_vibrationText->text(), "VIBRATION : ON");
        EXPECT_EQ(Master(), 0.0f);
        EXPECT_TRUE(Haptics::hapticsActive());
    }
}

// The fixture's own Tap takes only a name and hides the free function above, so the tests here do
// not pass the game along.
class SettingsPopupScene : public menutest::MainScene {
  protected:
    SettingsPopup* Open() {
        if (!Tap("SettingsButton")) return nullptr;
        game.Seconds(0.5);
        SettingsPopup* popup = ui->GetPopup<SettingsPopup>();
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    HapticsReset haptics;
};

TEST_F(SettingsPopupScene, TheFlagSlotIsInvisibleUntilAFlagIsChosenInTheFlagPopup) {
    // With -1 no flag is chosen. It is set before the popup opens, so the opening already finds
    // it.
    ApplicationManager::datas().selectedFederationIndex(-1);
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Alpha 0 hides the slot without deactivating it; once a flag is chosen the colour is all
    // ones, which shows the picture untinted and opaque.
    EXPECT_EQ(popup->m_miniFlagImg->color(), glm::vec4(0.0f));

    // The flag popup takes the settings popup's place.
    ASSERT_TRUE(Tap(SettingsNames::kFlag));
    game.Seconds(0.5);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    auto* flags = ui->GetPopup<SelectFlagPopup>();
    ASSERT_TRUE(flags && flags->gameObject().activeSelf());
    // Choosing takes two taps, one to pick the flag and one to confirm it.
    ASSERT_TRUE(Tap(FlagButtonName(2)));
    ASSERT_TRUE(Tap(kConfirmFlag));
    game.Seconds(0.5);

    // The same popup object comes back, so the slot has to be refreshed on opening and not just
    // when the popup is built.
    ASSERT_EQ(Open(), popup);
    const auto& federation = ApplicationManager::assets().federationInfos.at(2);
    EXPECT_EQ(popup->m_miniFlagImg->color(), glm::vec4(1.0f));
    EXPECT_EQ(popup->m_miniFlagImg->sprite().texture, Vantor::UI::FlagPictures::MiniFlag(federation).texture);
}

TEST_F(SettingsPopupScene, TheConsentButtonAndTheCloseButton) {
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Copies taken before the tap, to show that the consent button changes neither the name nor
    // the sound setting.
    const std::string name = ApplicationManager::datas().playerName();
    const bool sound = ApplicationManager::datas().isSoundActive();
    ASSERT_TRUE(Tap(SettingsNames::kPrivacy));
    game.Seconds(0.3);
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "the consent button opens nothing";
    EXPECT_EQ(ApplicationManager::datas().playerName(), name);
    EXPECT_EQ(ApplicationManager::datas().isSoundActive(), sound);
    ASSERT_TRUE(Tap(SettingsNames::kClose));
    game.Seconds(0.5);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Closing must leave no other popup active in its place.
    EXPECT_EQ(ui->activePopup(), nullptr);
}

TEST_F(SettingsPopupScene, TheStandAloneButtonPulsesOnceWhenSwitchedOnAndStaysStillWhenOff) {
    VibrateButton* button = BuildVibrateButton(&ui->gameObject(), Vantor::UI::Kit::Anchor::BottomLeft,
                                               {Vantor::UI::Kit::Layout::MarginSide, 300.0f});
    game.Frames(2);
    // Reads the image anew on each call, so it can be compared after every tap.
    const auto shown = [button] { return button->m_image->sprite().texture; };
    EXPECT_EQ(shown(), button->m_vibration.texture);

    // Vibration is on at first, so the first tap switches it off. The last step ends on off again,
    // which is the state the settings popup must show afterwards.
    const struct {
        bool active;
        int mediumPulses;
    } steps[] = {{false, 0}, {true, 1}, {false, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.active ? "switched on" : "switched off");
        Haptics::ClearPlayed();
        ASSERT_TRUE(Tap(SettingsNames::kVibrateButton));
        EXPECT_EQ(ApplicationManager::datas().isVibrationActive(), step.active);
        EXPECT_EQ(Haptics::hapticsActive(), step.active);
        EXPECT_EQ(shown(), step.active ? button->m_vibration.texture : button->m_noVibration.texture);
        const auto& played = Haptics::Played();
        // Only the medium pulse is counted, so other feedback from the tap does not disturb the
        // result while vibration is on. Once it is off, the whole record must be empty.
        EXPECT_EQ(std::count(played.begin(), played.end(), HapticPreset::MediumImpact), step.mediumPulses);
        if (!step.active) {
            EXPECT_TRUE(played.empty()) << "no feedback of any kind once off";
        }
    }

    // The settings popup shows what the stand-alone button chose.
    SettingsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_vibrationText->text(), "VIBRATION : OFF");
}

TEST_F(SettingsPopupScene, ASettingsButtonShowsTheLookOfItsState) {
    Vantor::UI::PushButton* push = Vantor::UI::Kit::MakeButton(&ui->gameObject(), "TwoStateButton", "",
                                                               Vantor::UI::Kit::Anchor::Center, {0.0f, 0.0f});
    auto* look = push->gameObject().AddComponent<UISettingsButton>();
    // Both looks are filled in before the first SetState, which picks one of them for the button's
    // text and icon.
    look->m_enabledImage = SettingsIcons::SoundOn();
    look->m_disableImage = SettingsIcons::SoundOff();
    look->m_enableTooltip = "MUSIC ON";
    look->m_disableTooltip = "MUSIC OFF";
    // The component finds the PushButton on its own object; nothing here hands it over.
    ASSERT_EQ(look->button(), push);
    // Going off, on and off again reaches the off look once from the untouched button and once
    // from the on look.
    for (bool enabled : {false, true, false}) {
        look->SetState(enabled);
        EXPECT_EQ(push->text(), enabled ? "MUSIC ON" : "MUSIC OFF");
        EXPECT_EQ(push->icon().texture,
                  enabled ? look->m_enabledImage.texture : look->m_disableImage.texture);
        EXPECT_TRUE(push->m_icons[0]->gameObject().activeSelf());
    }

    // Without a button it says so and leaves everything alone.
    engine::LogCapture log;
    engine::GameObject* bare =
        Vantor::UI::Kit::MakeRect(&ui->gameObject(), "Bare", {0.5f, 0.5f}, {}, {10, 10});
    auto* lonely = bare->AddComponent<UISettingsButton>();
    lonely->SetState(false);
    EXPECT_EQ(lonely->button(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no PushButton on Bare"));
}

TEST(SettingsIconsTest, EveryStateHasItsOwnPicture) {
    const engine::Sprite sprites[] = {SettingsIcons::SoundOn(), SettingsIcons::SoundOff(),
                                      SettingsIcons::VibrationOn(), SettingsIcons::VibrationOff(),
                                      SettingsIcons::Pencil()};
    // Each picture is compared only with those before it, so every pair is met once: 0 + 1 + 2 + 3
    // + 4 = 10 comparisons for the five sprites.
    for (std::size_t i = 0; i < std::size(sprites); ++i) {
        EXPECT_FALSE(sprites[i].empty()) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(sprites[i].texture, sprites[j].texture) << i << " " << j;
    }
    EXPECT_EQ(SettingsIcons::SoundOn().texture, sprites[0].texture) << "painted once, then cached";
}

}  // namespace
