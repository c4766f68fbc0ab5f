/*
 * Turns JSON clip recipes into mono audio clips. ClipRecipe::Parse checks the data and gives up at
 * the first error with a message; Synthesize then wraps the recipe in a clip whose samples come
 * from Render. Render adds the tones together through AddSegment, one segment for a plain tone or
 * one for each sounding note, and scales the sum down if it goes beyond full range. One noise
 * generator, seeded by the recipe, runs through all segments, so a recipe gives repeatable samples
 * but reordering its tones can change the noise.
 */
#include "platform/audio/AudioSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace engine {

namespace {

using json = nlohmann::json;

constexpr size_t kMaxTones = 32;
constexpr size_t kMaxNotes = 4096;
constexpr float kMinFrequency = 1.0f;
constexpr float kMaxFrequency = 20000.0f;

// Reads an optional number within [lo, hi]; absent keeps `out`.
bool Number(const json& j, const char* key, float lo, float hi, float* out, std::string* why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // The checks come before the write, so a rejected value leaves *out as it was.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
    std::ostringstream s;
    s << "\"" << key << "\" must be a number from " << lo << " to " << hi;
    *why = s.str();
    return false;
  }
  *out = it->get<float>();
  return true;
}

bool ReadWave(const json& j, Waveform* out, std::string* why) {
  auto it = j.find("wave");
  if (it == j.end()) return true;
  static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                            {"square", Waveform::Square},
                                                            {"saw", Waveform::Saw},
                                                            {"triangle", Waveform::Triangle},
                                                            {"noise", Waveform::Noise}};
  if (it->is_string()) {
    for (const auto& [name, wave] : kWaves) {
      if (*it == name) {
        *out = wave;
        return true;
      }
    }
  }
  *why = "\"wave\" must be \"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"";
  return false;
}

// Times are limited by the clip's duration, not the tone's length, so attack plus decay may
// outlast a short note; it then ends before reaching the sustain level.
bool ReadEnvelope(const json& j, float duration, Envelope* e, std::string* why) {
  auto it = j.find("envelope");
  if (it == j.end()) return true;
  if (!it->is_object()) {
    *why = "\"envelope\" must be an object";
    return false;
  }
  return Number(*it, "attack", 0, duration, &e->attack, why) && Number(*it, "decay", 0, duration, &e->decay, why) &&
         Number(*it, "sustain", 0, 1, &e->sustain, why) && Number(*it, "release", 0, duration, &e->release, why);
}

bool ReadNotes(const json& j, ToneRecipe* tone, float duration, std::string* why) {
  auto it = j.find("notes");
  if (it == j.end()) return true;
  if (!it->is_string()) {
    *why = "\"notes\" must be a text of note names";
    return false;
  }
  std::istringstream words(it->get<std::string>());
  std::string word;
  while (words >> word) {
    if (tone->notes.size() >= kMaxNotes) {
      *why = "more than " + std::to_string(kMaxNotes) + " notes";
      return false;
    }
    if (word == "-") {
      // Zero marks a rest: Render plays nothing for it, but it still takes up one step.
      tone->notes.push_back(0.0f);
      continue;
    }
    auto f = AudioSynthesizer::NoteFrequency(word);
    if (!f) {
      *why = "\"" + word + "\" is not a note (such as C4, F#3, Bb2, or - for a rest)";
      return false;
    }
    tone->notes.push_back(*f);
  }
  if (tone->notes.empty()) {
    *why = "\"notes\" holds no note";
    return false;
  }
  // Number accepts an absent key, so a missing step has to be caught here.
  if (j.find("step") == j.end()) {
    *why = "\"notes\" needs a \"step\"";
    return false;
  }
  return Number(j, "step", 0.01f, duration, &tone->step, why);
}

bool ReadTone(const json& j, float duration, ToneRecipe* tone, std::string* why) {
  if (!j.is_object()) {
    *why = "must be an object";
    return false;
  }
  if (!ReadWave(j, &tone->wave, why) || !Number(j, "frequency", kMinFrequency, kMaxFrequency, &tone->frequency, why) ||
      !Number(j, "frequencyEnd", kMinFrequency, kMaxFrequency, &tone->frequencyEnd, why) ||
      !Number(j, "start", 0, duration, &tone->start, why) || !Number(j, "length", 0, duration, &tone->length, why) ||
      !Number(j, "volume", 0, 1, &tone->volume, why) || !ReadEnvelope(j, duration, &tone->envelope, why) ||
      !ReadNotes(j, tone, duration, why))
    return false;
  // Number rejects negative lengths, so a negative one here was not given and means the rest of
  // the clip: with a duration of 2 and a start of 0.5 it becomes 1.5.
  if (tone->length < 0.0f) tone->length = duration - tone->start;
  // Cuts a tone that would run past the clip's end: start 1.5 and length 1 in a 2 second clip
  // leave 0.5. Start is at most the duration, so this cannot go negative.
  tone->length = std::min(tone->length, duration - tone->start);
  return true;
}

// Deterministic noise: xorshift32.
struct Noise {
  uint32_t state;
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state onto -1 to 1; 3221225472, for example, gives 1.5 - 1 = 0.5.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float Wave(Waveform wave, double phase, float noise) {
  // Only the fraction of the phase counts, one period being 0 to 1. The triangle, for instance, is
  // -1 at 0, 0 at 0.25 and 1 at 0.5.
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Waveform::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case Waveform::Triangle:
      return static_cast<float>(1.0 - 4.0 * std::fabs(p - 0.5));
    case Waveform::Noise:
      return noise;
  }
  return 0.0f;
}

// Adds one sounding segment (a whole tone, or one note) into `out`.
void AddSegment(std::vector<float>& out, const ToneRecipe& tone, float begin, float length, float f0, float f1,
                Noise& noise) {
  const int rate = AudioSynthesizer::kSampleRate;
  const size_t first = static_cast<size_t>(std::lround(begin * rate));
  const size_t count = static_cast<size_t>(std::lround(length * rate));
  double phase = 0.0;
  // Drawn whatever the waveform, so even a sine segment moves the generator on for the segments
  // after it.
  float held = noise.Next();
  // Start and length are rounded separately and may together pass the end by a sample, hence the
  // check against the buffer size.
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The glide moves by equal ratios in equal times: from 200 to 800 Hz it is at 400 halfway, not
    // 500. An end frequency of 0 or less means no glide.
    const float f = f1 > 0.0f && f1 != f0 ? f0 * std::pow(f1 / f0, t / length) : f0;
    const double before = phase;
    // Summing the phase sample by sample keeps the wave continuous while the frequency changes.
    phase += static_cast<double>(f) / rate;
    // Noise takes a new value twice per period.
    if (std::floor(phase * 2.0) != std::floor(before * 2.0)) held = noise.Next();
    out[first + i] += Wave(tone.wave, phase, held) * tone.envelope.Level(t, length) * tone.volume;
  }
}

}  // namespace

float Envelope::Level(float t, float length) const {
  float level = sustain;
  // A zero attack or decay never enters its branch, so neither division can be by zero. With
  // attack 0.1, decay 0.2 and sustain 0.5, the level at 0.2 is 1 - 0.5 * 0.5 = 0.75.
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  }
  // Release multiplies the level reached so far, so it also works when it overlaps attack or
  // decay. In a 1 second segment with release 0.2, the level at 0.9 is halved.
  if (release > 0.0f && t > length - release) level *= std::max(0.0f, (length - t) / release);
  return level;
}

std::optional<ClipRecipe> ClipRecipe::Parse(const json& j, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("a clip recipe must be an object");
  ClipRecipe r;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
    return fail("a clip recipe needs a \"name\"");
  r.name = name->get<std::string>();
  const std::string where = "clip \"" + r.name + "\": ";
  std::string why;
  if (j.find("duration") == j.end()) return fail(where + "needs a \"duration\"");
  // The duration is read before the tones because it is the upper limit for their times.
  if (!Number(j, "duration", 0.001f, AudioSynthesizer::kMaxDuration, &r.duration, &why) ||
      !Number(j, "volume", 0, 1, &r.volume, &why))
    return fail(where + why);
  if (auto seed = j.find("seed"); seed != j.end()) {
    // Negative numbers and fractions are refused, as is 5.0, which JSON reads as a float.
    if (!seed->is_number_unsigned() || seed->get<uint64_t>() > 0xFFFFFFFFu)
      return fail(where + "\"seed\" must be a whole number from 0 to 4294967295");
    r.seed = static_cast<uint32_t>(seed->get<uint64_t>());
  }
  auto tones = j.find("tones");
  if (tones == j.end() || !tones->is_array() || tones->empty() || tones->size() > kMaxTones)
    return fail(where + "\"tones\" must be a list of 1 to " + std::to_string(kMaxTones) + " tones");
  for (size_t i = 0; i < tones->size(); ++i) {
    ToneRecipe tone;
    if (!ReadTone((*tones)[i], r.duration, &tone, &why)) return fail(where + "tone " + std::to_string(i) + ": " + why);
    r.tones.push_back(std::move(tone));
  }
  return r;
}

std::optional<float> AudioSynthesizer::NoteFrequency(const std::string& note) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note.size() > 3) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one character, the octave digit, must remain after the letter and optional accidental.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return std::nullopt;
  const int octave = note[i] - '0';
  // Semitones from A4, which is 9 above C4: Bb2 gives -24 + 10 - 9 = -23, about 116.5 Hz. Cb4 has
  // semitone -1 and so correctly lands on B3.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

std::shared_ptr<AudioClip> AudioSynthesizer::Synthesize(const ClipRecipe& recipe) {
  const auto frames = static_cast<size_t>(std::lround(recipe.duration * kSampleRate));
  // The recipe is captured by value, so the function does not depend on the caller's object
  // staying alive.
  return std::make_shared<AudioClip>(recipe.name, kSampleRate, 1, frames, [recipe, frames] {
    std::vector<float> out(frames, 0.0f);
    Render(recipe, out);
    return out;
  });
}

void AudioSynthesizer::Render(const ClipRecipe& recipe, std::vector<float>& out) {
  Noise noise(recipe.seed);
  for (const ToneRecipe& tone : recipe.tones) {
    if (tone.notes.empty()) {
      AddSegment(out, tone, tone.start, tone.length, tone.frequency, tone.frequencyEnd, noise);
      continue;
    }
    for (size_t n = 0; n < tone.notes.size(); ++n) {
      const float begin = tone.start + tone.step * static_cast<float>(n);
      // With start 1, length 0.6 and step 0.25, notes begin at 1, 1.25 and 1.5. The third is cut
      // to 0.1, and a fourth at 1.75 would lie past the end, so the loop stops.
      if (begin >= tone.start + tone.length) break;
      if (tone.notes[n] <= 0.0f) continue;  // a rest
      const float length = std::min(tone.step, tone.start + tone.length - begin);
      AddSegment(out, tone, begin, length, tone.notes[n], 0.0f, noise);
    }
  }
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // Only a peak above 1 is scaled; quiet clips are not raised. Volume applies after that, so a
  // peak of 2.5 with volume 0.8 gives a scale of 0.32 and a final peak of 0.8.
  const float scale = (peak > 1.0f ? 1.0f / peak : 1.0f) * recipe.volume;
  for (float& s : out) s *= scale;
}

}  // namespace engine
