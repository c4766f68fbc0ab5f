#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/AudioFiles.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace Brawler {

/// The one audio front end: short sounds through one shared one-shot source (silenced by the
/// profile's sound switch), and the music on two looping sources that cross-fade when a scene with
/// another theme is loaded. Lives across scenes.
class AudioManager : public engine::Component {
 public:
  static inline AudioManager* instance = nullptr;

  std::shared_ptr<AudioFiles> audioFiles;
  std::string audioFilesAsset = AudioFiles::AssetPath;
  float effectVolume = 1;
  float shootVolume = 1;
  float UIVolume = 1;
  float BGVolume = 1;
  engine::Ref<engine::AudioSource> oneShotSource;
  std::array<engine::Ref<engine::AudioSource>, 2> bgSource;
  int activeBgSourceIndex = 0;
  float changeBgCrossfadeDur = 1;
  bool startGame = false;
  engine::Coroutine crossfade, turnMusic, muteAndPlay;
  engine::Ref<engine::AudioSource> drumSource;
  bool isThornsPlaying = false;

  void PlayOneShot(float volume, const Clip& clip);
  void PlayOneShotShootMixer(const Clip& clip) { PlayOneShot(shootVolume, clip); }
  void PlayOneShotEffectsMixer(const Clip& clip) { PlayOneShot(effectVolume, clip); }
  void PlayOneShotUiMixer(const Clip& clip) { PlayOneShot(UIVolume, clip); }
  void PlayOneShotUI(const Clip& clip) { PlayOneShotUiMixer(clip); }
  void PlayOneShotTrapEffectsMixer(const Clip& clip) { PlayOneShot(effectVolume, clip); }
  void PlayTrapOneShot(const Clip& clip) { PlayOneShotTrapEffectsMixer(clip); }
  void RandomPunch();
  void SlidePlane();
  void Select();
  void Scrolling();
  void BackButton();
  void Click();
  void NoCoins();
  void NoSouls();
  void MenuAndSettingsButtonAudio();
  /// Plays even when sound is switched off.
  void TurnSoundOn();
  void PlayOneShotTurnSound(const Clip& clip);

  void PlayEffectWithNewSourceMixer(const Clip& clip);
  void StopDrums();

  void CrossfadeBgAudio(const Clip& clip);
  void MuteBgAndPlaySound(const Clip& sound);
  void WinBG();
  /// Fades the music out (the settings screen calls it when music is switched off).
  void TurnOnMusic();
  /// Fades the music in (the settings screen calls it when music is switched on).
  void TurnOffMusic();

  engine::AudioSource* CurrentBgSource() const { return bgSource[static_cast<size_t>(activeBgSourceIndex)].get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("audioFilesAsset", audioFilesAsset);
    v("effectVolume", effectVolume);
    v("shootVolume", shootVolume);
    v("UIVolume", UIVolume);
    v("BGVolume", BGVolume);
    v("changeBgCrossfadeDur", changeBgCrossfadeDur);
  }

 private:
  static bool SoundOn();
  static bool MusicOn();
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  engine::Routine Crossfade(Clip newAudio, float duration);
  engine::Routine MuteAndPlay(Clip sound, float duration);
  engine::Routine TurnMusic(bool fadeOut, float duration);
  engine::AudioSource* MakeSource(const std::string& name, const std::string& group);

  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id sceneLoadedId = 0;
  bool musicMuted = false;  // the current theme was faded out by a scene without music
};

/// An acid pool's own looping sound.
class AudioForAcidPool : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  void Start() override;
};

}  // namespace Brawler
