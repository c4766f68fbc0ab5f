#pragma once
// A sound: floating-point samples (-1 .. 1) at a sample rate, one or two interleaved channels.
// Clips are made by the synthesizer from recipes (AudioSynthesizer.h) or loaded from WAV files,
// and shared between the sources that play them.
//
// In data (component fields, assets) a clip is written as its name in the audio module's clip
// library: `"clip": "click"`.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/JsonField.h"

namespace engine {

class AudioClip {
 public:
  /// `samples` holds frames of `channels` (1 or 2) values each.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
  /// A clip of `frameCount` frames whose samples `make` gives on first use (a synthesized clip
  /// costs nothing until it is heard). `make` runs once, whichever thread asks first.
  AudioClip(std::string name, int frequency, int channels, size_t frameCount, std::function<std::vector<float>()> make);

  /// Reads a WAV file (PCM or float, any rate, mono or stereo; more channels are mixed to two).
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name, std::string* error);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  size_t frameCount() const { return frameCount_; }
  /// Seconds.
  float length() const { return static_cast<float>(static_cast<double>(frameCount()) / frequency_); }
  const std::vector<float>& samples() const;
  /// Different for every clip ever made in this process (for caches keyed by clip).
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int frequency_;
  int channels_;
  size_t frameCount_;
  // Filled at construction, or by make_ on the first samples() (then make_ is dropped).
  mutable std::once_flag made_;
  mutable std::function<std::vector<float>()> make_;
  mutable std::vector<float> samples_;
  uint64_t id_;
};

/// A clip field in data is the clip's name in the current audio module's library; an unknown name
/// is a data error (logged by the loader, the field stays empty).
template <>
struct JsonField<std::shared_ptr<AudioClip>> {
  static constexpr bool nullable = true;
  static void Write(nlohmann::ordered_json& j, const std::shared_ptr<AudioClip>& clip);
  static void Read(const nlohmann::ordered_json& j, std::shared_ptr<AudioClip>& clip, const std::string& path);
};

}  // namespace engine
