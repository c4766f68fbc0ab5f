/*
 * Tracks each playing sound as a voice with a position in seconds, and mirrors it on an SDL_mixer
 * channel when a device is open. Tracking doesn't depend on the device, so voices advance, loop
 * and end the same way without one. A source has at most one main voice, started by Play, plus
 * one-shots that overlap freely. Each frame start advances voices, then fades, then frees channels
 * that have rung out. Clips are converted once per pitch into cached buffers that the playing
 * chunks point into, so a buffer must outlive its chunks.
 */
#include "platform/audio/AudioModule.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
constexpr int kMixVolumeMax = 128;  // MIX_MAX_VOLUME
// A voice whose tracked time is over keeps its channel this long for the device to finish.
constexpr double kRingOutSeconds = 0.25;
// Summed frame lengths land a hair short of a clip's exact length.
constexpr double kEndSlack = 1e-6;

// Pitch in whole hundredths: 1.25 gives 125, and 1.004 shares the key 100 with 1.0, so tiny
// changes don't make new buffers.
int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 100.0f)); }

std::string Describe(const AudioSource& s) {
  return s.gameObject() ? "'" + s.gameObject()->name() + "'" : std::string("an unattached source");
}

}  // namespace

AudioModule::AudioModule(AudioSettings settings) : engine_(&Engine::Get()) {
  mixer_.SetChangeListener([this] { ApplyAllVolumes(); });
  // The list is loaded before the device opens, and the loop at the end needs its names. A list
  // that doesn't exist is passed over without an error.
  if (!settings.clipList.empty() && Assets::Exists(settings.clipList)) {
    int added = 0;
    clips_.LoadList(settings.clipList, &added);
    Log::Info("Audio: " + std::to_string(added) + " clips from '" + settings.clipList + "'");
  }
  OpenDevice(settings);
  // Where sounds are heard, the synthesized clips are made now rather than at their first play;
  // without a device nothing reads their samples, so they are never made.
  if (deviceOpen_)
    for (const std::string& name : clips_.Names()) clips_.Get(name)->samples();
}

AudioModule::~AudioModule() {
  // Sources may outlive the module, so their pointers back to it are cleared first.
  for (AudioSource* s : attached_) s->module_ = nullptr;
  CloseDevice();
}

// ----------------------------------------------------------------------------------------------
// The device.

void AudioModule::OpenDevice(const AudioSettings& settings) {
  AudioSettings::Device device = settings.device;
  // Auto means a real device except in a headless engine, where it becomes None.
  if (device == AudioSettings::Device::Auto && engine_->headless()) device = AudioSettings::Device::None;
  if (device == AudioSettings::Device::None) {
    Log::Info("Audio: no sound device; sounds are tracked only");
    return;
  }
  // The driver hint is set just for the initialization and reset right after, whether that
  // succeeded or not, so it doesn't affect later uses of SDL audio.
  if (device == AudioSettings::Device::Dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const int initialized = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (device == AudioSettings::Device::Dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initialized != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds are tracked only");
    return;
  }
  audioInitialized_ = true;
  const int frequency = std::clamp(settings.frequency, 8000, 96000);
  if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: the sound device could not be opened (") + Mix_GetError() +
                 "); sounds are tracked only");
    // Undone here together with the flag, so that CloseDevice doesn't quit the subsystem a second
    // time.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialized_ = false;
    return;
  }
  // The device may have opened with other values than those asked for; DeviceBuffer converts to
  // what is reported here.
  Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
  deviceOpen_ = true;
  Mix_AllocateChannels(kFirstChannels);
  channelTaken_.assign(kFirstChannels, false);
  Log::Info(std::string("Audio: device open (") + SDL_GetCurrentAudioDriver() + ", " +
            std::to_string(deviceFrequency_) + " Hz, " + std::to_string(deviceChannels_) + " channels)");
}

void AudioModule::CloseDevice() {
  if (deviceOpen_) {
    // Channels are halted before their chunks are freed, and the draining ones are released while
    // the device is still open, since the mixer may be reading them until then.
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) {
      if (v.chunk) Mix_FreeChunk(v.chunk);
      v.chunk = nullptr;
      v.channel = -1;
    }
    ReleaseDrained(true);
    Mix_CloseAudio();
    deviceOpen_ = false;
  }
  if (audioInitialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioInitialized_ = false;
}

// Gives the lowest free channel, or doubles the pool when all are taken: with 32 in use it grows
// to 64 and returns 32, the first new index. At 256 it gives -1.
int AudioModule::TakeChannel() {
  for (size_t i = 0; i < channelTaken_.size(); ++i) {
    if (!channelTaken_[i]) {
      channelTaken_[i] = true;
      return static_cast<int>(i);
    }
  }
  const int have = static_cast<int>(channelTaken_.size());
  if (have >= kMaxChannels) return -1;
  const int want = std::min(kMaxChannels, have * 2);
  Mix_AllocateChannels(want);
  channelTaken_.resize(static_cast<size_t>(want), false);
  channelTaken_[static_cast<size_t>(have)] = true;
  return have;
}

// The clip in the device's format, resampled so that it plays at `pitch`.
const std::vector<uint8_t>& AudioModule::DeviceBuffer(const AudioClip& clip, float pitch) {
  const BufferKey key(clip.id(), PitchKey(pitch));
  auto found = buffers_.find(key);
  if (found != buffers_.end()) return found->second;
  // Trimmed before the new entry is made, so the entry being filled can't be dropped. The total
  // may therefore pass the limit by the newest buffer.
  if (bufferBytes_ > kMaxBufferBytes) TrimBuffers();
  std::vector<uint8_t>& out = buffers_[key];
  // Claiming a higher source rate makes the result shorter, and so faster and higher. A 44100 Hz
  // clip at pitch 1.5 is declared as 66150 Hz, and each second of it fills two thirds of a second
  // on the device.
  const int sourceRate = std::max(1, static_cast<int>(std::lround(clip.frequency() * key.second / 100.0)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), sourceRate, deviceFormat_,
                        static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0) {
    Log::Error("Audio: clip '" + clip.name() + "' cannot be converted for the device (" + SDL_GetError() + ")");
    // The empty entry stays in the cache, so the error isn't logged again at each play;
    // StartChannel finds no frames in it and plays nothing.
    return out;
  }
  const size_t bytes = clip.samples().size() * sizeof(float);
  out.resize(bytes * static_cast<size_t>(cvt.len_mult));
  if (bytes) std::memcpy(out.data(), clip.samples().data(), bytes);
  if (cvt.needed) {
    cvt.buf = out.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Error("Audio: clip '" + clip.name() + "' cannot be converted for the device (" + SDL_GetError() + ")");
      out.clear();
      return out;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    out.resize(bytes);
  }
  out.shrink_to_fit();
  // Counted only after a successful conversion; failed entries are empty, so trimming them
  // subtracts 0.
  bufferBytes_ += out.size();
  return out;
}

// Drops the converted copies that no channel is playing.
void AudioModule::TrimBuffers() {
  // Collects the keys of buffers that voices or draining channels still read; erasing one would
  // leave its chunk pointing at freed memory.
  std::set<BufferKey> sounding;
  for (const Voice& v : voices_)
    if (v.chunk) sounding.insert(BufferKey(v.clip->id(), PitchKey(v.channelPitch)));
  for (const Draining& d : draining_) sounding.insert(d.buffer);
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (sounding.count(it->first)) {
      ++it;
      continue;
    }
    bufferBytes_ -= it->second.size();
    it = buffers_.erase(it);
  }
}

// Starts the voice's channel, or restarts it, at the tracked position with the owner's current
// pitch. Play, Seek, a pitch change and a loop that began partway all come through here. Without a
// device or a free channel the voice stays tracked but unheard.
void AudioModule::StartChannel(Voice& v) {
  if (!deviceOpen_) return;
  if (v.channel < 0) {
    v.channel = TakeChannel();
    if (v.channel < 0) {
      Log::Warning("Audio: all " + std::to_string(kMaxChannels) + " channels are in use; '" + v.clip->name() +
                   "' plays unheard");
      return;
    }
  } else {
    // The channel must stop reading the old chunk before that is freed below.
    Mix_HaltChannel(v.channel);
  }
  if (v.chunk) Mix_FreeChunk(v.chunk);
  v.chunk = nullptr;
  const float pitch = v.owner->pitch();
  v.channelPitch = pitch;
  v.channelLoops = false;
  const std::vector<uint8_t>& buffer = DeviceBuffer(*v.clip, pitch);
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(deviceFormat_) / 8 * deviceChannels_);
  const size_t frames = frameBytes ? buffer.size() / frameBytes : 0;
  const double length = v.clip->length();
  // The buffer covers the whole clip at any pitch, so the share of the clip's length gives the
  // frame: 0.5 s into a 2 s clip of 96000 device frames is frame 24000.
  size_t offset = length > 0.0 ? static_cast<size_t>(v.position / length * static_cast<double>(frames)) : 0;
  // The channel stays with the voice; Advance then ends the voice or wraps it and starts the
  // channel again.
  if (offset >= frames) return;  // nothing left of this pass
  // The chunk points into the cached buffer without copying it; freeing the chunk leaves the
  // buffer alone.
  v.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(buffer.data()) + offset * frameBytes,
                              static_cast<Uint32>((frames - offset) * frameBytes));
  if (!v.chunk) return;
  // SDL_mixer repeats the chunk as given, so one that starts partway would repeat just the clip's
  // tail. It plays once instead, and Advance starts the full loop at the wrap.
  v.channelLoops = v.main && v.owner->loop() && offset == 0;
  // Set before playing, or the first samples would sound at the volume the channel's last user
  // left.
  ApplyVolume(v);
  Mix_PlayChannel(v.channel, v.chunk, v.channelLoops ? -1 : 0);
  // A seek or a pitch change on a paused voice must not make it audible.
  if (v.paused) Mix_Pause(v.channel);
}

void AudioModule::StopChannel(Voice& v, bool letItRingOut) {
  if (v.channel < 0) return;
  // Ringing out hands the channel and chunk to the draining list, and the channel stays marked as
  // taken. A looping channel would never finish by itself, so it is halted at once.
  if (letItRingOut && v.chunk && !v.channelLoops) {
    draining_.push_back(Draining{v.channel, v.chunk, BufferKey(v.clip->id(), PitchKey(v.channelPitch)),
                                 engine_->time().unscaledTime + kRingOutSeconds});
  } else {
    Mix_HaltChannel(v.channel);
    if (v.chunk) Mix_FreeChunk(v.chunk);
    channelTaken_[static_cast<size_t>(v.channel)] = false;
  }
  v.channel = -1;
  v.chunk = nullptr;
}

void AudioModule::ReleaseDrained(bool all) {
  const double now = engine_->time().unscaledTime;
  std::erase_if(draining_, [&](const Draining& d) {
    // Keeps an entry while its channel still plays and its time isn't up; closing the device
    // releases them all regardless.
    if (!all && Mix_Playing(d.channel) && now < d.until) return false;
    Mix_HaltChannel(d.channel);
    Mix_FreeChunk(d.chunk);
    channelTaken_[static_cast<size_t>(d.channel)] = false;
    return true;
  });
}

void AudioModule::ApplyVolume(const Voice& v) const {
  if (v.channel < 0) return;
  // The scale applies to one-shots only. A source heard at 0.8 with a one-shot scaled 0.5 gives
  // 0.4, which becomes 51 of 128.
  const float volume = std::clamp(OutputVolume(*v.owner) * (v.main ? 1.0f : v.scale), 0.0f, 1.0f);
  Mix_Volume(v.channel, static_cast<int>(std::lround(volume * kMixVolumeMax)));
}

void AudioModule::ApplyAllVolumes() const {
  for (const Voice& v : voices_) ApplyVolume(v);
}

int AudioModule::DeviceVolume(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.owner == &source && v.channel >= 0) return Mix_Volume(v.channel, -1);
  return -1;
}

// ----------------------------------------------------------------------------------------------
// Tracking.

void AudioModule::OnFrameStart() {
  // Unscaled time, so slowing or stopping the game's time doesn't hold up sounds or fades.
  const float dt = engine_->time().unscaledDeltaTime;
  Advance(dt);
  AdvanceFades(dt);
  if (deviceOpen_) ReleaseDrained(false);
}

void AudioModule::Advance(double dt) {
  // The index moves on only when the voice stays, because erasing shifts the next voice into its
  // place.
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (!v.paused) {
      // Position counts seconds of the clip, not of real time: at pitch 2, a 0.016 s frame moves
      // it by 0.032 s.
      v.position += dt * v.owner->pitch();
      const double length = v.clip->length();
      if (v.position >= length - kEndSlack) {
        if (v.main && v.owner->loop() && length > 0.0) {
          // The overshoot carries into the next pass: 2.03 s in a 2 s clip becomes 0.03 s. The max
          // lifts a position that is a hair short to the full length, so that it wraps to 0
          // instead of staying at the end.
          v.position = std::fmod(std::max(v.position, length), length);
          if (!v.channelLoops) StartChannel(v);  // it played a part pass; now the whole clip loops
        } else {
          // The device can lag behind the tracked time, so the tail may finish on its channel
          // though the voice is gone.
          StopChannel(v, true);
          voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
      }
    }
    ++i;
  }
}

void AudioModule::AdvanceFades(float dt) {
  for (size_t i = 0; i < fades_.size();) {
    Fade& f = fades_[i];
    f.elapsed += dt;
    const float p = f.duration > 0.0f ? std::min(1.0f, f.elapsed / f.duration) : 1.0f;
    AudioSource& s = *f.source;
    if (p >= 1.0f - 1e-6f) {
      // Copied because the erase below invalidates the fade's reference; the source isn't owned by
      // the list, so its reference stays good.
      const bool stop = f.stopWhenDone;
      // Takes the exact target rather than an interpolated value with rounding in it.
      s.volume_ = f.to;
      fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
      SourceChanged(s);
      if (stop) Stop(s);
      continue;
    }
    // Linear: from 1.0 to 0.2, halfway through gives 0.6.
    s.volume_ = f.from + (f.to - f.from) * p;
    SourceChanged(s);
    ++i;
  }
}

// ----------------------------------------------------------------------------------------------
// Sources.

void AudioModule::Play(AudioSource& s) {
  if (!s.isActiveAndEnabled()) {
    Log::Warning("Audio: cannot play the disabled audio source on " + Describe(s));
    return;
  }
  Attach(s);
  bool resumed = false;
  // Paused one-shots count too, so Play resumes everything the source had paused. A paused main
  // voice then simply continues; with only one-shots paused, a new main voice still starts below.
  for (Voice& v : voices_) resumed = resumed || (v.owner == &s && v.paused);
  if (resumed) SetPaused(s, false);
  if (Voice* main = MainVoice(s)) {
    if (resumed) return;
    // Playing again while already playing cuts the main voice and begins anew, which keeps it to
    // one per source.
    StopChannel(*main, false);
    voices_.erase(voices_.begin() + (main - voices_.data()));
  }
  if (!s.clip_ || s.clip_->frameCount() == 0) return;
  Voice v;
  v.owner = &s;
  v.clip = s.clip_;
  v.main = true;
  // A place set by Seek before playing is used for this start and then cleared, so the next Play
  // begins at 0.
  v.position = std::clamp(static_cast<double>(s.startTime_), 0.0, static_cast<double>(s.clip_->length()));
  s.startTime_ = 0.0f;
  // Adding to the list may move the voices in memory, so pointers from MainVoice must not be kept
  // across it.
  voices_.push_back(std::move(v));
  StartChannel(voices_.back());
}

void AudioModule::PlayOneShot(AudioSource& s, std::shared_ptr<AudioClip> clip, float scale) {
  if (!s.isActiveAndEnabled()) {
    Log::Warning("Audio: cannot play a one-shot on the disabled audio source on " + Describe(s));
    return;
  }
  if (!clip) {
    Log::Warning("Audio: PlayOneShot without a clip on " + Describe(s));
    return;
  }
  if (clip->frameCount() == 0) return;
  Attach(s);
  // Not marked as main, so it neither replaces another voice nor loops, and it holds its own share
  // of the clip.
  Voice v;
  v.owner = &s;
  v.clip = std::move(clip);
  v.scale = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 0.0f;
  voices_.push_back(std::move(v));
  StartChannel(voices_.back());
}

void AudioModule::Stop(AudioSource& s) {
  // Ends the one-shots as well as the main voice. A running fade is left alone; Forget cancels
  // that too.
  std::erase_if(voices_, [&](Voice& v) {
    if (v.owner != &s) return false;
    StopChannel(v, false);
    return true;
  });
  s.startTime_ = 0.0f;
}

void AudioModule::SetPaused(AudioSource& s, bool paused) {
  for (Voice& v : voices_) {
    // Voices already in the wanted state are skipped, so no needless call reaches their channels.
    if (v.owner != &s || v.paused == paused) continue;
    v.paused = paused;
    if (v.channel >= 0) (paused ? Mix_Pause : Mix_Resume)(v.channel);
  }
}

bool AudioModule::IsPlaying(const AudioSource& s) const {
  // Asks the tracked voices, not the device, so an unheard sound counts as playing while a paused
  // one doesn't.
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &s && !v.paused; });
}

AudioModule::Voice* AudioModule::MainVoice(const AudioSource& s) {
  for (Voice& v : voices_)
    if (v.owner == &s && v.main) return &v;
  return nullptr;
}

const AudioModule::Voice* AudioModule::MainVoice(const AudioSource& s) const {
  return const_cast<AudioModule*>(this)->MainVoice(s);
}

void AudioModule::StopMain(AudioSource& s) {
  if (Voice* main = MainVoice(s)) {
    // The channel is given back before the voice is erased, since the voice holds its number;
    // one-shots go on.
    StopChannel(*main, false);
    voices_.erase(voices_.begin() + (main - voices_.data()));
  }
}

void AudioModule::Seek(AudioSource& s, double seconds) {
  Voice* main = MainVoice(s);
  if (!main) {
    // With nothing to move yet, the place is kept for the next Play, which clamps it to the clip.
    s.startTime_ = static_cast<float>(seconds);
    return;
  }
  main->position = std::clamp(seconds, 0.0, static_cast<double>(main->clip->length()));
  StartChannel(*main);
}

void AudioModule::SourceChanged(AudioSource& s) {
  for (Voice& v : voices_) {
    if (v.owner != &s) continue;
    // Compared in hundredths: going from 1.0 to 1.004 changes only the volume call, while 1.0 to
    // 1.01 restarts the channel with another buffer.
    if (v.channel >= 0 && PitchKey(v.channelPitch) != PitchKey(s.pitch_))
      StartChannel(v);  // the same place in the clip, resampled to the new pitch
    else
      ApplyVolume(v);
  }
}

void AudioModule::StartFade(AudioSource& s, float target, float duration, bool stopWhenDone) {
  // A source has at most one fade; a new one replaces it and starts from the volume reached so
  // far.
  CancelFade(s);
  Attach(s);
  target = std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : 0.0f;
  // Written as a negation so that NaN, like zero and negative durations, applies the target at
  // once.
  if (!(duration > 0.0f)) {
    s.volume_ = target;
    SourceChanged(s);
    if (stopWhenDone) Stop(s);
    return;
  }
  fades_.push_back(Fade{&s, s.volume_, target, duration, 0.0f, stopWhenDone});
}

void AudioModule::CancelFade(const AudioSource& s) {
  std::erase_if(fades_, [&](const Fade& f) { return f.source == &s; });
}

bool AudioModule::IsFading(const AudioSource& s) const {
  return std::any_of(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.source == &s; });
}

void AudioModule::Forget(AudioSource& s) {
  Stop(s);
  CancelFade(s);
}

void AudioModule::Attach(AudioSource& s) {
  s.module_ = this;
  // The back pointer and this set change together, as the destructor relies on the set to find
  // each pointer it must clear.
  attached_.insert(&s);
}

void AudioModule::Detach(AudioSource& s) {
  // Voices and fades hold plain pointers to the source, so they must be gone before the module
  // lets go of it.
  Forget(s);
  attached_.erase(&s);
  s.module_ = nullptr;
}

float AudioModule::OutputVolume(const AudioSource& s) const {
  // The source's own mute comes first; otherwise a volume of 0.5 in a group heard at 0.4 gives
  // 0.2.
  return s.mute_ ? 0.0f : s.volume_ * mixer_.EffectiveVolume(s.outputGroup_);
}

}  // namespace engine
