/*
 * Plays the game's short sounds and its music. Short sounds go through one shared source, and the
 * sound switch is checked when they start. Music uses two sources, of which activeBgSourceIndex
 * names the current one: a scene load picks a theme, Crossfade raises it on the other source and
 * then swaps the index. Fades are coroutines that move volumes frame by frame, and each kind keeps
 * its handle so that a new request stops the running one. Awake must run first, since it creates
 * the sources and makes sure audioFiles is not null.
 */
#include "foundation/AudioManager.h"

#include <algorithm>
#include <random>

#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace Brawler {

// Without a profile the sound counts as switched on; MusicOn follows the same rule.
bool AudioManager::SoundOn() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  return !p || p->sound;
}

bool AudioManager::MusicOn() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  return !p || p->music;
}

engine::AudioSource* AudioManager::MakeSource(const std::string& name, const std::string& group) {
  engine::GameObject* child = engine::GameObject::Create(name, transform());
  auto* source = child->AddComponent<engine::AudioSource>();
  // Keeps the new source silent until a clip has been chosen and Play is called.
  source->setPlayOnAwake(false);
  source->setOutputGroup(group);
  return source;
}

void AudioManager::Awake() {
  // Only the first manager stays: a later one destroys its own object and leaves before it makes
  // any sources.
  if (instance && instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  if (!audioFiles) {
    const engine::Engine* engine = engine::Engine::Current();
    // Clips are looked up in the running audio module, so without one an empty AudioFiles stands
    // in. Later methods read audioFiles without a null check and depend on this.
    audioFiles = engine && engine->GetModule<engine::AudioModule>() ? AudioFiles::LoadAsset(audioFilesAsset)
                                                                    : std::make_shared<AudioFiles>();
  }
  if (!oneShotSource) oneShotSource = MakeSource("One Shot Sound", "Effects");
  for (size_t i = 0; i < bgSource.size(); ++i)
    if (!bgSource[i]) bgSource[i] = MakeSource("Music " + std::to_string(i), "Music");
}

void AudioManager::OnDestroy() {
  // The check keeps a destroyed duplicate from clearing the pointer to the manager that remains.
  if (instance == this) instance = nullptr;
}

void AudioManager::OnEnable() {
  sceneLoadedId = engine::SceneManager::sceneLoaded.Add(
      [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void AudioManager::OnDisable() { engine::SceneManager::sceneLoaded.Remove(sceneLoadedId); }

void AudioManager::Start() {
  for (auto& source : bgSource)
    if (source) source->setVolume(MusicOn() ? BGVolume : 0);
}

void AudioManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  // A manager that is not the registered instance may still be subscribed, and must not touch the
  // music.
  if (instance != this) return;
  const Clip theme = audioFiles->GetBgTheme(scene.name());
  engine::AudioSource* current = CurrentBgSource();
  // The first scene has no music to fade from, so its theme starts at once on the current source;
  // later loads take the paths below.
  if (!startGame) {
    if (current) {
      current->setClip(theme);
      current->setVolume(MusicOn() ? BGVolume : 0);
      current->setLoop(true);
      current->Play();
    }
    startGame = true;
    return;
  }
  const engine::Scene* active = engine::SceneManager::GetActiveScene();
  const std::string activeName = active ? active->name() : scene.name();
  if (activeName == "Load") {
    CrossfadeBgAudio(audioFiles->loadSceneBG);
    return;
  }
  // This scene leaves the music that is playing as it is.
  if (activeName == "MultiReset") return;
  if (!theme) {
    MuteBgAndPlaySound(nullptr);
    return;
  }
  // A theme that a scene without music faded out comes back, even when it is the same clip.
  if (current && (theme != current->clip() || musicMuted)) CrossfadeBgAudio(theme);
}

void AudioManager::CrossfadeBgAudio(const Clip& clip) {
  if (crossfade) StopCoroutine(crossfade);
  crossfade = StartCoroutine(Crossfade(clip, changeBgCrossfadeDur));
}

engine::Routine AudioManager::Crossfade(Clip newAudio, float duration) {
  const size_t now = static_cast<size_t>(activeBgSourceIndex);
  engine::AudioSource* current = bgSource[now].get();
  engine::AudioSource* other = bgSource[1 - now].get();
  if (!current || !other) co_return;
  other->setClip(newAudio);
  other->setLoop(true);
  other->setVolume(0);
  other->Play();
  // Starts from the volume the source has now, so a fade that follows an interrupted one does not
  // jump back to full.
  const float from = current->volume();
  float p = 0;
  // Avoids a division by zero: a duration of 0 ends the fade on the first frame in which time
  // advances.
  const float step = duration > 0 ? duration : 1e-6f;
  if (newAudio) {
    do {
      co_await engine::NextFrame();
      p += engine::Time::deltaTime() / step;
      const float t = std::min(p, 1.0f);
      // The music switch is read again each frame, so turning it off during the fade silences both
      // sources at the next step.
      current->setVolume(MusicOn() ? engine::Mathf::Lerp(from, 0, t) : 0);
      other->setVolume(MusicOn() ? engine::Mathf::Lerp(0, BGVolume, t) : 0);
    } while (p < 1);
  } else {
    while (p < 1) {
      co_await engine::NextFrame();
      p += engine::Time::deltaTime() / step;
      current->setVolume(MusicOn() ? engine::Mathf::Lerp(BGVolume, 0, std::min(p, 1.0f)) : 0);
    }
  }
  current->Stop();
  crossfade = engine::Coroutine();
  // The index moves only here, so a cross-fade stopped halfway leaves the old source as the
  // current one.
  activeBgSourceIndex = static_cast<int>(1 - now);
  musicMuted = !newAudio;
}

void AudioManager::MuteBgAndPlaySound(const Clip& sound) {
  if (muteAndPlay) StopCoroutine(muteAndPlay);
  muteAndPlay = StartCoroutine(MuteAndPlay(sound, changeBgCrossfadeDur));
}

engine::Routine AudioManager::MuteAndPlay(Clip sound, float duration) {
  engine::AudioSource* current = CurrentBgSource();
  if (!current) co_return;
  // Without a sound to play, the source keeps its clip and stays at volume 0. This flag tells
  // OnSceneLoaded to bring the theme back even though the clip is unchanged.
  musicMuted = true;
  const float from = current->volume();
  const float step = duration > 0 ? duration : 1e-6f;
  for (float p = 0; p < 1;) {
    co_await engine::NextFrame();
    p += engine::Time::deltaTime() / step;
    current->setVolume(engine::Mathf::Lerp(from, 0, std::min(p, 1.0f)));
  }
  if (sound && SoundOn()) {
    current->Stop();
    current->setVolume(BGVolume);
    current->setClip(sound);
    current->setLoop(false);
    current->Play();
  }
  muteAndPlay = engine::Coroutine();
}

void AudioManager::WinBG() {
  engine::AudioSource* current = CurrentBgSource();
  if (current) current->Stop();
  const Clip win = audioFiles->winAudio;
  PlayOneShot(effectVolume, win);
  // The wait lasts as long as the win clip, also when the sound switch keeps it silent; with no
  // clip it is 0. Then the music starts again from its beginning.
  const float wait = win ? win->length() : 0.0f;
  Invoke("WinBG", wait, [this] {
    if (engine::AudioSource* source = CurrentBgSource()) {
      source->setTime(0);
      source->Play();
    }
  });
}

void AudioManager::TurnOnMusic() {
  if (turnMusic) StopCoroutine(turnMusic);
  turnMusic = StartCoroutine(TurnMusic(true, changeBgCrossfadeDur));
}

void AudioManager::TurnOffMusic() {
  if (turnMusic) StopCoroutine(turnMusic);
  turnMusic = StartCoroutine(TurnMusic(false, changeBgCrossfadeDur));
}

// With fadeOut true the volume runs from BGVolume to 0, otherwise from 0 to BGVolume. Unscaled
// time keeps the fade moving when the game's time scale is 0.
engine::Routine AudioManager::TurnMusic(bool fadeOut, float duration) {
  const float step = duration > 0 ? duration : 1e-6f;
  for (float p = 0; p < 1;) {
    co_await engine::NextFrame();
    p += engine::Time::unscaledDeltaTime() / step;
    // Fetched again each frame, so the fade follows the index if a cross-fade swaps the sources
    // meanwhile.
    if (engine::AudioSource* current = CurrentBgSource())
      current->setVolume(engine::Mathf::Lerp(fadeOut ? BGVolume : 0, fadeOut ? 0 : BGVolume, std::min(p, 1.0f)));
  }
  turnMusic = engine::Coroutine();
}

void AudioManager::PlayOneShot(float volume, const Clip& clip) {
  if (clip && SoundOn() && oneShotSource) oneShotSource->PlayOneShot(clip, volume);
}

void AudioManager::PlayOneShotTurnSound(const Clip& clip) {
  if (clip && oneShotSource) oneShotSource->PlayOneShot(clip, UIVolume);
}

void AudioManager::RandomPunch() {
  const auto& punches = audioFiles->punches;
  // Must come before the draw: size() - 1 would wrap round on an empty list. With three punches
  // the inclusive range is 0 to 2.
  if (punches.empty()) return;
  static std::minstd_rand random(RandomSeed());
  PlayOneShot(shootVolume, punches[std::uniform_int_distribution<size_t>(0, punches.size() - 1)(random)]);
}

void AudioManager::SlidePlane() { PlayOneShot(UIVolume, audioFiles->slidePlane); }
void AudioManager::Select() { PlayOneShot(UIVolume, audioFiles->selectSound); }
void AudioManager::Scrolling() {
  // Skipped while the shared source is playing, so quick repeated calls do not pile up.
  if (oneShotSource && !oneShotSource->isPlaying()) PlayOneShot(UIVolume, audioFiles->scrolling);
}
void AudioManager::BackButton() { PlayOneShot(UIVolume, audioFiles->backButton); }
void AudioManager::Click() { PlayOneShot(UIVolume, audioFiles->click); }
void AudioManager::NoCoins() { PlayOneShot(UIVolume, audioFiles->notEnoughtCoins); }
void AudioManager::NoSouls() { PlayOneShot(UIVolume, audioFiles->notEnoughSouls); }
void AudioManager::MenuAndSettingsButtonAudio() { PlayOneShot(UIVolume, audioFiles->buttonMenuAndSettingsClick); }
void AudioManager::TurnSoundOn() { PlayOneShotTurnSound(audioFiles->turnSoundOn); }

void AudioManager::PlayEffectWithNewSourceMixer(const Clip& clip) {
  if (!clip || !SoundOn()) return;
  engine::GameObject* go = engine::GameObject::Create("Drums Effect Sound");
  auto* source = go->AddComponent<engine::AudioSource>();
  source->setPlayOnAwake(false);
  source->setOutputGroup("Effects");
  source->setClip(clip);
  source->setLoop(true);
  source->setVolume(effectVolume);
  source->Play();
  // Kept so that StopDrums can end the loop, which would otherwise go on by itself.
  drumSource = source;
}

void AudioManager::StopDrums() {
  if (drumSource && drumSource->isPlaying()) {
    drumSource->setLoop(false);
    drumSource->Stop();
  }
}

void AudioForAcidPool::Start() {
  source = GetComponent<engine::AudioSource>();
  const AudioManager* audio = AudioManager::instance;
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  // The sound switch is read once, when the pool starts; as in SoundOn, a missing profile counts
  // as on.
  if (!source || !audio || !audio->audioFiles || !audio->audioFiles->acidPoolAudio || (p && !p->sound)) return;
  source->setClip(audio->audioFiles->acidPoolAudio);
  source->Play();
}

}  // namespace Brawler
