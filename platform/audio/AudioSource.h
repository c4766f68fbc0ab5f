#pragma once
// A sound emitter on a game object: plays its clip (once or looping) and any number of
// overlapping one-shots, at its volume and pitch, through a mixer group. It needs the engine's
// AudioModule; without one it plays nothing and reports nothing playing.
//
// Time: playback runs on the engine's unscaled time (the game's time scale does not slow sounds)
// and is tracked by the module frame by frame, so isPlaying and time are exact in headless runs
// with or without a sound device. A sound started in a frame counts its first second from the
// start of the next frame.
//
// Disabling the source (or its object) stops it; playing a source that is not active and
// enabled does nothing.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioModule;

class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 3.0f;

  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// A different clip stops what the source's own clip was playing (one-shots go on).
  void setClip(std::shared_ptr<AudioClip> clip);
  /// 0..1. Setting it stops a fade.
  float volume() const { return volume_; }
  void setVolume(float volume);
  /// Speed and pitch together, kMinPitch..kMaxPitch (default 1).
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  bool loop() const { return loop_; }
  /// Takes effect at the end of the pass being played.
  void setLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool value) { playOnAwake_ = value; }
  bool mute() const { return mute_; }
  void setMute(bool mute);
  /// The mixer group the source plays through (default "Master"; an unknown name counts as
  /// "Master").
  const std::string& outputGroup() const { return outputGroup_; }
  void setOutputGroup(const std::string& group);

  /// Plays the clip from the start (from `time` if it was set while stopped); a paused source
  /// resumes instead.
  void Play();
  /// Stops the clip and every one-shot; time goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever plays, at volume × volumeScale (0..1).
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  /// The clip or a one-shot is playing (not paused).
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;
  /// Jumps within the clip (clamped to its length).
  void setTime(float seconds);

  /// Moves the volume to `target` over `duration` seconds of unscaled time (at once when the
  /// duration is 0 or less), then stops the source when `stopWhenDone`. Replaces a running fade.
  void FadeTo(float target, float duration, bool stopWhenDone = false);
  bool isFading() const;
  /// The volume the source is heard at: volume × its group's effective volume; 0 when muted.
  float outputVolume() const;

  /// Fades `from` out to silence and stops it while `to` fades in from silence to `volume`, both
  /// over `duration` seconds of unscaled time. `to` starts playing (from silence) unless it plays
  /// already, in which case it fades from where its volume stands. Either may be null.
  static void CrossFade(AudioSource* from, AudioSource* to, float duration, float volume);

  template <class V>
  void Fields(V& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("pitch", pitch_);
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
    v("mute", mute_);
    v("output", outputGroup_);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioModule;
  AudioModule* Module() const;
  void Changed();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  std::string outputGroup_ = "Master";
  float startTime_ = 0.0f;         // where the next Play begins
  AudioModule* module_ = nullptr;  // the module holding this source's voices and fade
};

}  // namespace engine
