/*
 * Checks playback, fading and mixing by stepping the engine in frames of 0.1 s, so sound lengths
 * are counted in frames and not in real time. The parameterised fixture runs its tests with the
 * dummy driver and again with no device, and skips only the device volume checks when none is
 * open. The plain tests after it build their own engine or mixer to cover refused groups, a
 * failing driver, the headless default and sources made from prefab data.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// The clip is mono at 1000 samples a second, so its length is easy to read from the count: 0.5 s
// gives 500 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  const int rate = 1000;
  return std::make_shared<AudioClip>(name, rate, 1, std::vector<float>(static_cast<size_t>(seconds * rate), 0.5f));
}

// Every behaviour holds the same with the dummy driver and with no device at all.
class AudioSourceTest : public ::testing::TestWithParam<AudioSettings::Device> {
 protected:
  AudioSourceTest() {
    engine.setHeadless(true);
    AudioSettings settings;
    // Asked for by name, because a headless engine with the default settings opens no device.
    settings.device = GetParam();
    settings.clipList = "";
    audio = engine.AddModule<AudioModule>(settings);
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void Frames(int n) { engine.RunFrames(n, 0.1f); }

  Engine engine;
  AudioModule* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, TheDeviceIsOpenOnlyWhenAsked) {
  EXPECT_EQ(audio->deviceOpen(), GetParam() == AudioSettings::Device::Dummy);
}

TEST_P(AudioSourceTest, OneShotPlaysForItsLengthInEngineTime) {
  source->PlayOneShot(Tone("hit", 0.5f), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  Frames(4);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_P(AudioSourceTest, OneShotsOverlapAndTheSourceIsPlayingUntilTheLastEnds) {
  source->PlayOneShot(Tone("long", 0.5f));
  Frames(2);
  // Starts at 0.2 s and lasts 0.4 s, so it ends at 0.6 s, one frame after the first sound's 0.5 s.
  source->PlayOneShot(Tone("short", 0.4f));
  EXPECT_EQ(audio->voiceCount(), 2u);
  Frames(3);  // the first has ended, the second has 0.1 s left
  EXPECT_EQ(audio->voiceCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, ClipPlaysOnceAndTracksItsTime) {
  source->setClip(Tone("theme", 0.5f));
  source->Play();
  Frames(2);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_P(AudioSourceTest, LoopKeepsPlayingAndWraps) {
  source->setClip(Tone("loop", 0.3f));
  source->setLoop(true);
  source->Play();
  Frames(20);  // two seconds: six and two-thirds passes
  EXPECT_TRUE(source->isPlaying());
  // Six passes take 1.8 s, which leaves 0.2 s into the seventh. The wider tolerance leaves room
  // for rounding that adds up over twenty steps.
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
  source->setLoop(false);  // ends at the end of the pass
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PlaybackRunsOnUnscaledTime) {
  // A time scale of 0 stops scaled time, so the sound can only reach its end on unscaled time.
  Time::SetTimeScale(0.0f);
  source->PlayOneShot(Tone("pause", 0.3f));
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PitchChangesHowLongAClipPlays) {
  source->setClip(Tone("fast", 0.5f));
  source->setPitch(2.0f);
  source->Play();
  // Two frames at double pitch cover 2 x 0.1 x 2 = 0.4 s of the clip. A frame at half pitch then
  // adds 0.05 s, giving 0.45 s, and the next reaches the end at 0.5 s.
  Frames(2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
  source->setPitch(0.5f);  // slower from here on
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.45f, 1e-4f);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  source->setPitch(100.0f);
  EXPECT_FLOAT_EQ(source->pitch(), AudioSource::kMaxPitch);
}

TEST_P(AudioSourceTest, PauseHoldsThePlaceAndPlayResumes) {
  source->setClip(Tone("talk", 0.5f));
  source->Play();
  Frames(2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Ten frames are twice the clip's length, so a clip that still ran would have ended by now.
  Frames(10);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->Play();  // resumes, like UnPause
  EXPECT_TRUE(source->isPlaying());
  Frames(2);
  EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
  source->Play();  // while playing: from the start
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_P(AudioSourceTest, SetTimeJumpsAndStopRewinds) {
  source->setClip(Tone("seek", 1.0f));
  source->setTime(0.7f);  // before playing: where Play begins
  source->Play();
  EXPECT_NEAR(source->time(), 0.7f, 1e-4f);
  Frames(2);
  source->setTime(0.1f);
  Frames(1);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->PlayOneShot(Tone("extra", 1.0f));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->voiceCount(), 0u);
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_P(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
  source->setClip(Tone("bg", 1.0f));
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("cannot play the disabled audio source on 'Speaker'"));
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  GameObject* go = GameObject::Create("Ambience");
  // Inactive before the component is added, so that the clip is in place when the source is
  // enabled. Nothing here turns play on awake on: it is the default.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->setClip(Tone("wind", 1.0f));
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_P(AudioSourceTest, CrossFadeEndsWithTheVolumesSwapped) {
  auto* other = GameObject::Create("Music 2")->AddComponent<AudioSource>();
  // Both clips are shorter than the 1 s fade (0.7 s and 0.9 s), so they must loop to last through
  // it.
  for (AudioSource* s : {source, other}) {
    s->setLoop(true);
    s->setOutputGroup("Music");
  }
  source->setClip(Tone("menu", 0.7f));
  other->setClip(Tone("fight", 0.9f));
  source->setVolume(0.8f);
  source->Play();
  Frames(3);
  Time::SetTimeScale(0.0f);  // a paused game still fades its music
  AudioSource::CrossFade(source, other, 1.0f, 0.8f);
  EXPECT_TRUE(other->isPlaying());
  EXPECT_FLOAT_EQ(other->volume(), 0.0f);
  // Halfway, both volumes stand at 0.4: one has come down from 0.8, the other up from 0 towards
  // the target of 0.8. At the end the outgoing source is stopped, not just silent.
  Frames(5);
  EXPECT_NEAR(source->volume(), 0.4f, 1e-3f);
  EXPECT_NEAR(other->volume(), 0.4f, 1e-3f);
  EXPECT_TRUE(source->isFading());
  Frames(5);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  EXPECT_FLOAT_EQ(other->volume(), 0.8f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  EXPECT_FALSE(source->isFading());
  EXPECT_FALSE(other->isFading());

  // And back, halfway through which the caller takes the volume over.
  AudioSource::CrossFade(other, source, 1.0f, 0.5f);
  Frames(5);
  // Setting a volume by hand ends the fade of that source alone. Its 0.3 stays through the
  // remaining frames, while the other source goes on fading out and is stopped.
  source->setVolume(0.3f);
  EXPECT_FALSE(source->isFading());
  Frames(10);
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
  EXPECT_FALSE(other->isPlaying());
}

TEST_P(AudioSourceTest, GroupVolumeAndMuteApplyAtOnce) {
  source->setClip(Tone("song", 2.0f));
  source->setOutputGroup("Music");
  source->setVolume(0.8f);
  source->Play();
  auto* effect = GameObject::Create("Effect")->AddComponent<AudioSource>();
  effect->setOutputGroup("Effects");
  effect->setClip(Tone("boom", 2.0f));
  effect->Play();
  const bool device = audio->deviceOpen();
  if (device) {
    EXPECT_EQ(audio->DeviceVolume(*source), 102);  // 0.8 of 128
  }

  audio->mixer().SetVolume("Music", 0.5f);
  // Output volume is the source's volume times that of its group: 0.8 x 0.5 = 0.4. On the device
  // scale that is 0.4 x 128 = 51.2, which becomes 51.
  EXPECT_FLOAT_EQ(source->outputVolume(), 0.4f);
  EXPECT_FLOAT_EQ(effect->outputVolume(), 1.0f);
  if (device) {
    EXPECT_EQ(audio->DeviceVolume(*source), 51);
  }

  audio->mixer().SetVolume("Master", 0.5f);
  EXPECT_FLOAT_EQ(source->outputVolume(), 0.2f);
  EXPECT_FLOAT_EQ(effect->outputVolume(), 0.5f);

  audio->mixer().SetMute("Music", true);
  EXPECT_FLOAT_EQ(source->outputVolume(), 0.0f);
  if (device) {
    EXPECT_EQ(audio->DeviceVolume(*source), 0);
  }
  EXPECT_TRUE(source->isPlaying());  // muted, not stopped
  audio->mixer().SetMute("Music", false);
  source->setMute(true);
  EXPECT_FLOAT_EQ(source->outputVolume(), 0.0f);
  source->setMute(false);

  // A group of the game's own, under Effects.
  ASSERT_TRUE(audio->mixer().AddGroup("Shots", "Effects"));
  audio->mixer().SetVolume("Effects", 0.5f);
  effect->setOutputGroup("Shots");
  audio->mixer().SetVolume("Shots", 0.5f);
  // Each level on the way up counts: Shots 0.5 x Effects 0.5 x Master 0.5, still set from above,
  // makes 0.125, or 16 of 128.
  EXPECT_FLOAT_EQ(effect->outputVolume(), 0.125f);
  if (device) {
    EXPECT_EQ(audio->DeviceVolume(*effect), 16);
  }
}

// The lambda puts the device into the test names; without it googletest would number the cases.
INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest,
                         ::testing::Values(AudioSettings::Device::Dummy, AudioSettings::Device::None),
                         [](const auto& info) {
                           return info.param == AudioSettings::Device::Dummy ? "Dummy" : "None";
                         });

// A new mixer already has Music, so adding it again is refused, as is a group with an unknown
// parent. EffectiveVolume falls back to Master's volume for an unknown name, and SetVolume clamps
// 7 to 1.
TEST(AudioMixerTest, UnknownGroupsAreRefusedAndCountAsMaster) {
  AudioMixer mixer;
  LogCapture log;
  EXPECT_FALSE(mixer.SetVolume("Nope", 0.5f));
  EXPECT_TRUE(log.Contains("no such group"));
  EXPECT_FALSE(mixer.AddGroup("Music"));
  EXPECT_FALSE(mixer.AddGroup("Orphan", "Nowhere"));
  mixer.SetVolume("Master", 0.25f);
  EXPECT_FLOAT_EQ(mixer.EffectiveVolume("Nope"), 0.25f);
  mixer.SetVolume("UI", 7.0f);
  EXPECT_FLOAT_EQ(mixer.GetVolume("UI"), 1.0f);
}

TEST(AudioModuleTest, WithoutASoundCardTheModuleStillWorks) {
  // Any driver that cannot open leaves a module that only tracks sounds.
  Engine engine;
  LogCapture log;
  // The hint has to be set before AddModule, which opens the device. It is reset right after,
  // because hints are process-wide and would reach later tests.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  AudioSettings settings;
  settings.device = AudioSettings::Device::Auto;
  settings.clipList = "";
  auto* audio = engine.AddModule<AudioModule>(settings);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_FALSE(audio->deviceOpen());
  EXPECT_TRUE(log.Contains("sounds are tracked only"));
  auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
  s->PlayOneShot(Tone("t", 0.2f));
  engine.RunFrames(1, 0.1f);
  EXPECT_TRUE(s->isPlaying());
  engine.RunFrames(1, 0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioModuleTest, AHeadlessEngineOpensNoDeviceUnlessAsked) {
  Engine engine;
  engine.setHeadless(true);
  AudioSettings settings;
  settings.clipList = "";
  auto* audio = engine.AddModule<AudioModule>(settings);
  EXPECT_FALSE(audio->deviceOpen());  // nothing is mixed; sounds are still tracked (the tests above)
}

TEST(AudioModuleTest, SourcesFromDataTakeClipsByName) {
  Engine engine;
  engine.setHeadless(true);
  AudioSettings settings;
  settings.clipList = "";
  auto* audio = engine.AddModule<AudioModule>(settings);
  // Speaker.json names this clip, so the library must hold it before the prefab is instantiated.
  audio->clips().Add(Tone("rain", 1.0f));
  RegisterAudioComponents();
  // One folder per process: another run of the suite on this machine writes its own.
  auto folder = std::filesystem::temp_directory_path() / ("audio_prefabs_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before Instantiate reads them. The pitch of 9 lies above the limit and must come out clamped.
  std::ofstream(folder / "Speaker.json") << R"({"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "rain", "volume": 0.5, "loop": true, "output": "Music", "pitch": 9}]})";
  std::ofstream(folder / "Broken.json") << R"({"name": "Broken", "components": [
      {"type": "AudioSource", "clip": "thunder"}]})";
  Prefabs::SetFolder(folder.string());
  Prefabs::ClearCache();
  GameObject* go = Prefabs::Instantiate("Speaker");
  ASSERT_TRUE(go);
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->clip(), audio->GetClip("rain"));
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_TRUE(s->loop());
  EXPECT_EQ(s->outputGroup(), "Music");
  EXPECT_FLOAT_EQ(s->pitch(), AudioSource::kMaxPitch);
  EXPECT_TRUE(s->isPlaying());  // play on awake

  LogCapture log;
  // An unknown clip name does not stop the prefab: the object and its source are made, without a
  // clip, and the name is logged.
  GameObject* broken = Prefabs::Instantiate("Broken");
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->GetComponent<AudioSource>()->clip());
  EXPECT_TRUE(log.Contains("no audio clip named \"thunder\"")) << log.text();
  // The prefab folder and cache are static and outlive this test, so both are reset before the
  // files are removed.
  Prefabs::SetFolder("");
  Prefabs::ClearCache();
  std::filesystem::remove_all(folder);
}

}  // namespace
