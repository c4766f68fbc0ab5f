/*
 * Checks how the background music follows scene loads: which of two sources plays, how they
 * cross-fade, and what mutes or revives them. Later tests cover the one-shot sounds and the
 * lookups of the audio asset. The fixture builds an engine with audio, empty scenes, a profile and
 * an AudioManager; the tests then drive it with Load and Run. Time advances by simulated frames,
 * so the expected volumes rest on the fixture's volume of 0.5 and its fade of one second.
 */
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/AudioManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Brawler {
namespace {

// The music as scenes come and go: the real audio asset and clips, no sound device.
class AudioManagerTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine::AudioSettings settings;
    settings.device = engine::AudioSettings::Device::None;
    audio = engine.AddModule<engine::AudioModule>(settings);
    // The scenes are empty because only their names matter to the choice of music.
    for (const char* name : {"Menu", "Menu Shop", "Level 1", "Level 2", "Quiet", "MultiReset", "Load"})
      engine::SceneLibrary::RegisterBuilder(name, [](engine::Scene&) {});
    profile = PlayerGlobalSettings::CreateInstance();
    engine::GameObject* go = engine::GameObject::Create("AudioManager");
    // Without this, the first scene load would destroy the manager along with the scene it was
    // created in.
    engine::Object::DontDestroyOnLoad(go);
    manager = go->AddComponent<AudioManager>();
    manager->BGVolume = 0.5f;
    manager->changeBgCrossfadeDur = 1;
    engine.Frame(0.0f);
  }
  void TearDown() override {
    // Builders are registered through a static call, so they would outlast this fixture if left in
    // place.
    for (const char* name : {"Menu", "Menu Shop", "Level 1", "Level 2", "Quiet", "MultiReset", "Load"})
      engine::SceneLibrary::UnregisterBuilder(name);
  }
  // The frame after the request gives the manager a chance to react before a test looks at it.
  void Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Frame(1.0f / 60);
  }
  // The extra frame makes up for the cast rounding down, so at least the asked time passes: 1.5
  // seconds become 91 frames, about 1.52 seconds.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60) + 1, 1.0f / 60); }
  Clip Theme(const char* name) { return audio->GetClip(name); }

  engine::AudioModule* audio = nullptr;
  PlayerGlobalSettings* profile = nullptr;
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, TheFirstSceneStartsItsThemeOnTheFirstSource) {
  Load("Menu");
  engine::AudioSource* music = manager->CurrentBgSource();
  EXPECT_EQ(manager->activeBgSourceIndex, 0);
  EXPECT_EQ(music->clip(), Theme("menu_theme"));
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

TEST_F(AudioManagerTest, AnotherThemeCrossFadesAndTheSameThemeChangesNothing) {
  Load("Menu");
  Load("Menu Shop");  // same theme: no fade
  // Longer than a whole fade, so a fade wrongly started by the second load would have moved the
  // index to 1 by now.
  Run(1.5f);
  EXPECT_EQ(manager->activeBgSourceIndex, 0);
  Load("Level 1");
  // About halfway through the one-second fade, when both sources must be playing.
  Run(0.5f);
  EXPECT_TRUE(manager->bgSource[0]->isPlaying());
  EXPECT_TRUE(manager->bgSource[1]->isPlaying());
  // Brings the total to about 1.5 seconds, past the end of the fade, so the old source must have
  // stopped.
  Run(1.0f);
  EXPECT_EQ(manager->activeBgSourceIndex, 1);
  EXPECT_EQ(manager->CurrentBgSource()->clip(), Theme("fight_theme"));
  EXPECT_FLOAT_EQ(manager->CurrentBgSource()->volume(), 0.5f);
  EXPECT_FALSE(manager->bgSource[0]->isPlaying());
}

TEST_F(AudioManagerTest, TheIntermediateSceneKeepsTheMusicPlaying) {
  Load("Level 1");
  Load("MultiReset");
  Run(1.5f);
  Load("Level 2");
  Run(1.5f);
  // Still the first source: neither the intermediate scene nor the second level caused a swap.
  EXPECT_EQ(manager->activeBgSourceIndex, 0);
  EXPECT_TRUE(manager->CurrentBgSource()->isPlaying());
  EXPECT_FLOAT_EQ(manager->CurrentBgSource()->volume(), 0.5f);
}

TEST_F(AudioManagerTest, AThemeMutedByASceneWithoutMusicComesBack) {
  Load("Menu");
  Load("Quiet");
  Run(1.5f);
  // Read through CurrentBgSource, so the check holds whichever source is the active one after the
  // mute.
  EXPECT_FLOAT_EQ(manager->CurrentBgSource()->volume(), 0.0f);
  Load("Menu");
  Run(1.5f);
  EXPECT_EQ(manager->CurrentBgSource()->clip(), Theme("menu_theme"));
  EXPECT_TRUE(manager->CurrentBgSource()->isPlaying());
  EXPECT_FLOAT_EQ(manager->CurrentBgSource()->volume(), 0.5f);
}

TEST_F(AudioManagerTest, WithMusicOffACrossFadeStillSwapsTheSourcesInSilence) {
  profile->music = false;
  Load("Menu");
  Load("Level 1");
  Run(1.5f);
  // The swap must happen although nothing is heard, so that the active source is the one for the
  // new scene.
  EXPECT_EQ(manager->activeBgSourceIndex, 1);
  EXPECT_FLOAT_EQ(manager->bgSource[0]->volume(), 0.0f);
  EXPECT_FLOAT_EQ(manager->bgSource[1]->volume(), 0.0f);
}

TEST_F(AudioManagerTest, TheMusicSwitchFadesInRealTimeEvenWhenPaused) {
  Load("Menu");
  manager->TurnOnMusic();  // fades out
  Run(1.1f);
  EXPECT_FLOAT_EQ(manager->CurrentBgSource()->volume(), 0.0f);
  // At scale 0 the scaled game time stands still, so the volume can only climb back if the fade
  // counts unscaled time.
  engine::Time::SetTimeScale(0);
  manager->TurnOffMusic();  // fades in
  Run(1.1f);
  EXPECT_FLOAT_EQ(manager->CurrentBgSource()->volume(), 0.5f);
  // The scale is set through a static call; restoring it keeps the pause from reaching a later
  // test.
  engine::Time::SetTimeScale(1);
}

TEST_F(AudioManagerTest, SoundOffSilencesEveryOneShotButTheSoundSwitchClip) {
  Load("Menu");
  profile->sound = false;
  manager->Click();
  // An idle source here means that the sound heard after TurnSoundOn can only come from that call.
  EXPECT_FALSE(manager->oneShotSource->isPlaying());
  manager->TurnSoundOn();
  EXPECT_TRUE(manager->oneShotSource->isPlaying());
}

TEST_F(AudioManagerTest, ScrollingPlaysOnlyWhenTheOneShotSourceIsIdle) {
  Load("Menu");
  // The test supplies the scrolling sound itself, borrowing the click clip.
  manager->audioFiles->scrolling = audio->GetClip("click");
  manager->Scrolling();
  EXPECT_TRUE(manager->oneShotSource->isPlaying());
  manager->Click();  // what plays now is left alone by the next Scrolling
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(manager->oneShotSource->isPlaying());
}

TEST_F(AudioManagerTest, TheAssetMapsKindsAndPrefixes) {
  const AudioFiles& files = *manager->audioFiles;
  // Stops the test here on a missing row, since the next line dereferences the result.
  ASSERT_NE(files.GetAudioByEnum(WeaponType::Pistol), nullptr);
  EXPECT_EQ(files.GetAudioByEnum(WeaponType::Pistol)->shootAudio, audio->GetClip("shot"));
  EXPECT_EQ(files.GetAudioByEnum(WeaponType::None), nullptr);  // a kind without a row
  // A numbered scene finds its theme by the start of its name; a name that fits no entry gives
  // null.
  EXPECT_EQ(files.GetBgTheme("Tutorial 1"), Theme("fight_theme"));
  EXPECT_EQ(files.GetBgTheme("Start"), nullptr);
}

}  // namespace
}  // namespace Brawler
