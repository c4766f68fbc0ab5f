#pragma once
// Makes sound clips from small recipes, so the game has its sounds without sound files.
//
// A recipe (one entry of the "clips" list of assets/audio/clips.json):
//
//   { "name": "shot", "duration": 0.25, "volume": 0.8, "seed": 7,
//     "tones": [ { "wave": "noise", "frequency": 4000, "frequencyEnd": 300, "volume": 1,
//                  "start": 0, "length": 0.25,
//                  "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.4, "release": 0.15 } } ] }
//
// The clip is `duration` seconds long and is the sum of its tones. A tone is a waveform — "sine",
// "square", "saw", "triangle" or "noise" (sample-and-hold noise that changes value at twice the
// frequency) — sweeping from `frequency` to `frequencyEnd` (Hz, evenly in pitch; default: no
// sweep), beginning `start` seconds in and lasting `length` seconds (default: to the end), shaped
// by an attack-decay-sustain-release envelope (seconds, the sustain a level 0..1; default: full
// level throughout) and scaled by its `volume` (0..1, default 1).
// Instead of a frequency a tone may play `notes`: names such as "C4", "F#3", "Bb2" or "-" for a
// rest, separated by spaces, one every `step` seconds, each shaped by the envelope on its own.
// The sum is scaled down if it would clip, then scaled by the recipe's `volume` (0..1, default 1).
// Noise is the same on every run (`seed`, default 1).
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
  float attack = 0.0f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.0f;
  /// The level at `t` seconds into a sound of `length` seconds.
  float Level(float t, float length) const;
};

struct ToneRecipe {
  Waveform wave = Waveform::Sine;
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;  // 0: no sweep
  float start = 0.0f;
  float length = -1.0f;  // < 0: to the end of the clip
  float volume = 1.0f;
  Envelope envelope;
  std::vector<float> notes;  // frequencies, 0 for a rest; empty: one tone at `frequency`
  float step = 0.25f;
};

struct ClipRecipe {
  std::string name;
  float duration = 0.0f;
  float volume = 1.0f;
  uint32_t seed = 1;
  std::vector<ToneRecipe> tones;

  /// Reads one recipe; on a fault returns nothing and says what is wrong in `error`.
  static std::optional<ClipRecipe> Parse(const nlohmann::json& j, std::string* error);
};

class AudioSynthesizer {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr float kMaxDuration = 60.0f;

  /// A mono clip at kSampleRate of exactly round(duration × rate) samples, made on first use.
  static std::shared_ptr<AudioClip> Synthesize(const ClipRecipe& recipe);
  /// The frequency of a note name ("A4" = 440 Hz, "C#5", "Eb3"), or nothing.
  static std::optional<float> NoteFrequency(const std::string& note);

 private:
  /// Sums the recipe's tones into `out` (of the clip's length, zeroed).
  static void Render(const ClipRecipe& recipe, std::vector<float>& out);
};

}  // namespace engine
