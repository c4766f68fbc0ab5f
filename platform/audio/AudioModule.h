#pragma once
// The audio module: opens the sound device (SDL2_mixer), holds the clip library and the mixer
// groups, and plays the audio sources' voices. Add it once at start:
//
//   engine.AddModule<engine::AudioModule>();   // device: none when the engine is headless
//
// Every playing sound is a voice (a source's clip, or one of its one-shots). The module tracks
// each voice's position itself on the engine's unscaled time, advancing it at the start of every
// frame, so what is playing never depends on the device: with the dummy driver, or with no device
// at all (it could not be opened, or none was asked for), sources behave exactly as with
// speakers. With a device each voice also sounds on a mixer channel of its own.
//
// Pitch is played by resampling the clip once per pitch (kept for reuse; when the kept copies pass
// kMaxBufferBytes, those not sounding are dropped).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

struct Mix_Chunk;

namespace engine {

class AudioSource;

struct AudioSettings {
  enum class Device {
    Auto,   // none when the engine is headless (nothing is mixed), else the system's; none if it fails
    Dummy,  // SDL's dummy driver: a device that plays into nothing, in real time
    None,   // no device: sounds are only tracked
  };
  Device device = Device::Auto;
  int frequency = 44100;
  /// Loaded at start when it exists (a path under the assets folder); empty: none.
  std::string clipList = "audio/clips.json";
};

class AudioModule : public EngineModule {
 public:
  static constexpr size_t kMaxBufferBytes = 64u << 20;

  explicit AudioModule(AudioSettings settings = AudioSettings());
  ~AudioModule() override;
  AudioModule(const AudioModule&) = delete;
  AudioModule& operator=(const AudioModule&) = delete;

  void OnFrameStart() override;

  bool deviceOpen() const { return deviceOpen_; }
  AudioMixer& mixer() { return mixer_; }
  AudioClipLibrary& clips() { return clips_; }
  /// The library's clip of that name, or null.
  std::shared_ptr<AudioClip> GetClip(const std::string& name) const { return clips_.Get(name); }
  /// Voices playing or paused now.
  size_t voiceCount() const { return voices_.size(); }
  /// The volume (0..128) the device's channel of the source's clip voice is set to, or -1 when it
  /// has none (no device, or nothing playing). For checks that the device follows the source.
  int DeviceVolume(const AudioSource& source) const;

 private:
  friend class AudioSource;
  struct Voice {
    AudioSource* owner = nullptr;
    std::shared_ptr<AudioClip> clip;
    bool main = false;      // the source's own clip rather than a one-shot
    float scale = 1.0f;     // a one-shot's volume scale
    double position = 0.0;  // seconds into the clip
    bool paused = false;
    // On the device:
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    bool channelLoops = false;
    float channelPitch = 1.0f;
  };
  struct Fade {
    AudioSource* source;
    float from, to, duration, elapsed;
    bool stopWhenDone;
  };
  using BufferKey = std::pair<uint64_t, int>;  // (clip id, pitch in hundredths)
  struct Draining {                            // a finished voice's channel, left to play out its last samples
    int channel;
    Mix_Chunk* chunk;
    BufferKey buffer;
    double until;
  };

  // --- Called by AudioSource ---
  void Play(AudioSource& s);
  void PlayOneShot(AudioSource& s, std::shared_ptr<AudioClip> clip, float scale);
  void Stop(AudioSource& s);
  void StopMain(AudioSource& s);
  void SetPaused(AudioSource& s, bool paused);
  bool IsPlaying(const AudioSource& s) const;
  Voice* MainVoice(const AudioSource& s);
  const Voice* MainVoice(const AudioSource& s) const;
  void Seek(AudioSource& s, double seconds);
  void SourceChanged(AudioSource& s);  // volume, mute, group or pitch
  void StartFade(AudioSource& s, float target, float duration, bool stopWhenDone);
  void CancelFade(const AudioSource& s);
  bool IsFading(const AudioSource& s) const;
  void Forget(AudioSource& s);
  void Attach(AudioSource& s);
  void Detach(AudioSource& s);
  float OutputVolume(const AudioSource& s) const;

  // --- Voices on the device ---
  void OpenDevice(const AudioSettings& settings);
  void CloseDevice();
  void StartChannel(Voice& v);
  void StopChannel(Voice& v, bool letItRingOut);
  void ApplyVolume(const Voice& v) const;
  void ApplyAllVolumes() const;
  int TakeChannel();
  const std::vector<uint8_t>& DeviceBuffer(const AudioClip& clip, float pitch);
  void TrimBuffers();
  void Advance(double dt);
  void AdvanceFades(float dt);
  void ReleaseDrained(bool all);

  Engine* engine_;
  AudioMixer mixer_;
  AudioClipLibrary clips_;
  std::vector<Voice> voices_;
  std::vector<Fade> fades_;
  std::set<AudioSource*> attached_;  // sources that know this module

  bool deviceOpen_ = false;
  bool audioInitialized_ = false;
  int deviceFrequency_ = 0;
  uint16_t deviceFormat_ = 0;
  int deviceChannels_ = 0;
  std::vector<bool> channelTaken_;
  std::vector<Draining> draining_;
  std::map<BufferKey, std::vector<uint8_t>> buffers_;
  size_t bufferBytes_ = 0;
};

}  // namespace engine
