/*
 * Exercises the two sound players against a simulated engine: Sounds, which plays the slide and
 * hit effects and ties the social SDK to the game clock, and UISounds, which plays the click.
 * SoundsTest drives them in a bare runtime where time moves through Seconds(), while
 * GameSoundsTest boots the whole game so that the sound settings reach the sources through the
 * mixer. Both players publish a static instance, but Sounds does so at creation and UISounds when
 * it starts, a frame later. The social SDK state is static too, so the tests that read it reset it
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ApplicationManager.h"
#include "core/Sounds.h"
#include "core/UISounds.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "services/KVSocial.h"
#include "support/GameHarness.h"
#include "support/TestFolders.h"

namespace {

// A bare runtime: no application, so the sources use no mixer.
struct SoundsTest : ::testing::Test {
    engine::Runtime runtime;
    void Seconds(double s) { runtime.RunSeconds(s); }
    // The tests run without a real audio output; one that opened it fails here.
    void TearDown() override { ASSERT_FALSE(engine::AudioOutput::isOpen()); }
};

TEST_F(SoundsTest, TheFirstCopyIsTheInstanceAndTakesItsObjectsSource) {
    Sounds* first = Sounds::CreateAuthored();
    Sounds* second = Sounds::CreateAuthored();
    EXPECT_EQ(Sounds::instance, first);
    EXPECT_EQ(first->audioSource.Get(), first->gameObject().GetComponent<engine::AudioSource>());
    EXPECT_EQ(second->audioSource.Get(), second->gameObject().GetComponent<engine::AudioSource>());
    runtime.Destroy(&first->gameObject());
    // Runs some frames so that the destruction has taken effect before the pointer is read.
    Seconds(0.1);
    EXPECT_EQ(Sounds::instance, nullptr);  // the copy does not take over
}

TEST_F(SoundsTest, CreationStartsTheSocialSdkOnceAndActivatesTheApp) {
    Kelvo::KVSocial::Reset();
    Sounds::CreateAuthored();  // initialises, then activates from the completion callback
    EXPECT_TRUE(Kelvo::KVSocial::IsInitialized());
    EXPECT_EQ(Kelvo::KVSocial::ActivationCount(), 1);
    Sounds::CreateAuthored();  // already initialised: activates again
    EXPECT_EQ(Kelvo::KVSocial::ActivationCount(), 2);

    // The game stands still while the SDK covers it.
    Kelvo::KVSocial::ReportVisibility(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Kelvo::KVSocial::ReportVisibility(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Kelvo::KVSocial::Reset();
}

// The publisher layer starts the SDK before the sound player exists: the game
// still stands still while the SDK covers it.
TEST_F(SoundsTest, StandsStillWhileHiddenWhenTheSdkWasStartedFirst) {
    Kelvo::KVSocial::Reset();
    // Both arguments are null, so whatever stops the clock below was not passed in by this call.
    Kelvo::KVSocial::Init(nullptr, nullptr);
    Sounds::CreateAuthored();
    EXPECT_EQ(Kelvo::KVSocial::ActivationCount(), 1);
    Kelvo::KVSocial::ReportVisibility(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Kelvo::KVSocial::ReportVisibility(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Kelvo::KVSocial::Reset();
}

TEST_F(SoundsTest, SlidesOverlapAndStopAudioSilencesEverything) {
    Sounds* sounds = Sounds::CreateAuthored();
    ASSERT_NE(sounds->Slide, nullptr);
    ASSERT_NE(sounds->Hit, nullptr);
    engine::AudioSource& source = *sounds->audioSource;
    sounds->SlidePlay();
    Seconds(0.1);
    // This comes 0.1 s into the first slide, so a count of 2 needs a clip longer than that and a
    // play call that does not cut the earlier one.
    sounds->SlidePlay();
    EXPECT_EQ(source.playingCount(), 2);
    sounds->StopAudio();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundsTest, EachSoundLastsItsClip) {
    Sounds* sounds = Sounds::CreateAuthored();
    sounds->HitSound();
    // Stops 0.05 s before the end of the clip; the next 0.1 s carry it 0.05 s past the end.
    Seconds(sounds->Hit->length() - 0.05);
    EXPECT_TRUE(sounds->audioSource->isPlaying());
    Seconds(0.1);
    EXPECT_FALSE(sounds->audioSource->isPlaying());
}

TEST_F(SoundsTest, AThrowCutsTheHitStillPlaying) {
    Sounds* sounds = Sounds::CreateAuthored();
    sounds->HitSound();
    Seconds(0.05);
    // What the bag does when it is thrown.
    sounds->StopAudio();
    sounds->SlidePlay();
    // One, not two: the hit is gone and the slide alone is left.
    EXPECT_EQ(sounds->audioSource->playingCount(), 1);
    Seconds(sounds->Slide->length() + 0.02);
    EXPECT_FALSE(sounds->audioSource->isPlaying());
}

TEST_F(SoundsTest, WithoutItsSourceEveryCallIsHarmless) {
    // Added by hand instead of through CreateAuthored(), so no audio source is assigned.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<Sounds>();
    EXPECT_FALSE(bare->audioSource);
    bare->SlidePlay();
    bare->HitSound();
    bare->StopAudio();
}

TEST_F(SoundsTest, ClickNeedsALiveInstanceWhichIsSetAtStart) {
    UISounds* ui = UISounds::CreateAuthored();
    UISounds::PlayClickSound();  // not started yet: no instance
    EXPECT_FALSE(ui->m_clicSound->isPlaying());
    Seconds(1.0 / 60.0);
    EXPECT_EQ(UISounds::singleton, ui);
    UISounds::PlayClickSound();
    EXPECT_TRUE(ui->m_clicSound->isPlaying());
}

TEST_F(SoundsTest, TwoClicksInQuickSuccessionRestartTheClick) {
    UISounds* ui = UISounds::CreateAuthored();
    Seconds(1.0 / 60.0);
    UISounds::PlayClickSound();
    // The click must have moved past 0 first, or a time of 0 after the second call would not prove
    // a restart.
    Seconds(2.0 / 60.0);
    ASSERT_GT(ui->m_clicSound->time(), 0.0);
    UISounds::PlayClickSound();
    EXPECT_EQ(ui->m_clicSound->playingCount(), 1);
    EXPECT_EQ(ui->m_clicSound->time(), 0.0);
}

TEST_F(SoundsTest, ASecondUISoundsRemovesItsOwnObject) {
    UISounds* first = UISounds::CreateAuthored();
    Seconds(1.0 / 60.0);
    UISounds* second = UISounds::CreateAuthored();
    // The reference turns false once the object is gone, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> secondObject = &second->gameObject();
    Seconds(2.0 / 60.0);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(UISounds::singleton, first);
    runtime.Destroy(&first->gameObject());
    Seconds(1.0 / 60.0);
    EXPECT_EQ(UISounds::singleton, nullptr);
    UISounds::PlayClickSound();  // no instance: nothing happens
}

// ---- with the running game: the sound preferences reach the sources ----------

struct GameSoundsTest : ::testing::Test {
    // Declared before the harness, which is built from its path and is destroyed first.
    testsupport::ScratchFolder folder;
    coretest::GameHarness game{folder.path()};
    void SetUp() override { game.Boot(); }
};

TEST_F(GameSoundsTest, TheSoundSwitchAndVolumesDriveTheSourcesGain) {
    ASSERT_TRUE(Vantor::ApplicationManager::isInitialized());
    Sounds* sounds = Sounds::CreateAuthored();
    UISounds* ui = UISounds::CreateAuthored();
    auto& datas = Vantor::ApplicationManager::datas();
    engine::AudioSource& match = *sounds->audioSource;
    engine::AudioSource& click = *ui->m_clicSound;

    datas.isSoundActive(true);
    datas.sfxVolume(1.0f);
    datas.musicVolume(0.0f);  // the music group does not touch effects
    EXPECT_FLOAT_EQ(match.gain(), 1.0f);
    datas.sfxVolume(0.5f);  // -40 dB
    // The gain is 10^(dB / 20), so -40 dB gives 10^-2 = 0.01.
    EXPECT_NEAR(match.gain(), 0.01f, 1e-6f);
    EXPECT_NEAR(click.gain(), 0.01f, 1e-6f);
    datas.isSoundActive(false);  // Master at -80 dB
    // By the same formula -80 dB would be 0.0001, but the bottom of the mixer's range counts as
    // full silence, hence the exact 0.
    EXPECT_EQ(match.gain(), 0.0f);
    EXPECT_EQ(click.gain(), 0.0f);
    // The effects volume goes to 0 before the switch comes back on, so the silence below comes
    // from the volume and no longer from Master.
    datas.sfxVolume(0.0f);
    datas.isSoundActive(true);
    EXPECT_EQ(match.gain(), 0.0f);
}

}  // namespace
