/*
 * Passes play, stop, seek and fade requests to the audio module, which holds the voices and fades,
 * while the source keeps its own settings and the start position for the next play. Calls that can
 * start something look the module up through Module(); calls that only affect what already runs
 * use module_ and skip the module while it is null. Volume, pitch, mute and group setters store
 * the value before Changed(), because SourceChanged is handed only the source.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Infinities as well as NaN give the fallback; std::clamp alone would let a NaN through.
float Clamp(float value, float lo, float hi, float fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace

AudioSource::~AudioSource() {
  // The module keeps raw pointers to its sources, so it has to be told before this one goes away.
  if (module_) module_->Detach(*this);
}

AudioModule* AudioSource::Module() const {
  if (module_) return module_;
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<AudioModule>() : nullptr;
}

void AudioSource::Changed() {
  if (module_) module_->SourceChanged(*this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (module_) module_->StopMain(*this);
  clip_ = std::move(clip);
  // A start position set for the old clip could lie past the end of the new one.
  startTime_ = 0.0f;
}

void AudioSource::setVolume(float volume) {
  // A running fade would otherwise keep moving the volume away from the value set here.
  if (module_) module_->CancelFade(*this);
  volume_ = Clamp(volume, 0.0f, 1.0f, 0.0f);
  Changed();
}

void AudioSource::setPitch(float pitch) {
  pitch = Clamp(pitch, kMinPitch, kMaxPitch, 1.0f);
  if (pitch == pitch_) return;
  pitch_ = pitch;
  Changed();
}

void AudioSource::setLoop(bool loop) { loop_ = loop; }

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  Changed();
}

void AudioSource::setOutputGroup(const std::string& group) {
  outputGroup_ = group;
  if (AudioModule* m = Module(); m && !m->mixer().HasGroup(group))
    Log::Warning("Audio: the audio source on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "' routes to the unknown mixer group '" + group + "'; it plays through Master");
  Changed();
}

void AudioSource::Play() {
  if (AudioModule* m = Module()) m->Play(*this);
}

void AudioSource::Stop() {
  if (module_) module_->Stop(*this);
  startTime_ = 0.0f;
}

void AudioSource::Pause() {
  if (module_) module_->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (module_) module_->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (AudioModule* m = Module()) m->PlayOneShot(*this, std::move(clip), volumeScale);
}

bool AudioSource::isPlaying() const { return module_ && module_->IsPlaying(*this); }

float AudioSource::time() const {
  if (module_) {
    if (const auto* main = module_->MainVoice(*this)) return static_cast<float>(main->position);
  }
  return startTime_;
}

void AudioSource::setTime(float seconds) {
  // Without a clip the upper limit is 0, so whatever time is asked for becomes 0.
  seconds = Clamp(seconds, 0.0f, clip_ ? clip_->length() : 0.0f, 0.0f);
  if (module_)
    module_->Seek(*this, seconds);
  else
    startTime_ = seconds;
}

void AudioSource::FadeTo(float target, float duration, bool stopWhenDone) {
  if (AudioModule* m = Module()) m->StartFade(*this, target, duration, stopWhenDone);
}

bool AudioSource::isFading() const { return module_ && module_->IsFading(*this); }

float AudioSource::outputVolume() const {
  if (AudioModule* m = Module()) return m->OutputVolume(*this);
  return mute_ ? 0.0f : volume_;
}

void AudioSource::CrossFade(AudioSource* from, AudioSource* to, float duration, float volume) {
  // With the same source on both sides the fade-out is skipped, and the call only fades it to the
  // new volume.
  if (from && from != to) from->FadeTo(0.0f, duration, /*stopWhenDone=*/true);
  if (!to) return;
  if (!to->isPlaying()) {
    // Silenced before Play so that no sound is heard at the old volume; setVolume also cancels a
    // fade, so FadeTo has to come last.
    to->setVolume(0.0f);
    to->Play();
  }
  to->FadeTo(volume, duration);
}

// Fields hands out the members directly, bypassing the setters' limits. A volume that is not
// finite becomes 1 here, but 0 in setVolume.
void AudioSource::Awake() {
  // Values from data are brought into range.
  volume_ = Clamp(volume_, 0.0f, 1.0f, 1.0f);
  pitch_ = Clamp(pitch_, kMinPitch, kMaxPitch, 1.0f);
  AudioModule* m = Module();
  if (!m) {
    Log::Warning("Audio: the audio source on '" + gameObject()->name() + "' has no audio module to play through");
  } else if (!m->mixer().HasGroup(outputGroup_)) {
    Log::Warning("Audio: the audio source on '" + gameObject()->name() + "' routes to the unknown mixer group '" +
                 outputGroup_ + "'; it plays through Master");
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  if (module_) module_->Forget(*this);
}

void AudioSource::OnDestroy() {
  if (module_) module_->Forget(*this);
}

}  // namespace engine
