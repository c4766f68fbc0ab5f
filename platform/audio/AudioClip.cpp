/*
 * Builds clips from finished samples, from a maker function run on the first request, or from a
 * WAV file that SDL decodes and converts to float. Each way ends with whole frames of one or two
 * channels, so the frame count and the samples agree. The JSON part writes a clip as its name and,
 * when reading, looks that name up in the current engine's audio module, which must therefore hold
 * the clip already.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {

// 64 MiB, or 67,108,864 bytes; compared with the file's size before SDL loads it into memory.
constexpr uintmax_t kMaxWavBytes = 64u << 20;

uint64_t NextClipId() {
  // Atomic, so clips made on different threads still get distinct ids.
  static std::atomic<uint64_t> next{1};
  return next++;
}

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)),
      id_(NextClipId()) {
  // Cuts an incomplete last frame: 7 stereo values become 6, which is 3 frames.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
  frameCount_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClip::AudioClip(std::string name, int frequency, int channels, size_t frameCount,
                     std::function<std::vector<float>()> make)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels == 2 ? 2 : 1),
      frameCount_(frameCount),
      make_(std::move(make)),
      id_(NextClipId()) {}

const std::vector<float>& AudioClip::samples() const {
  std::call_once(made_, [this] {
    if (!make_) return;
    samples_ = make_();
    // The frame count was promised at construction, so the maker's result is cut or filled with
    // silence to match it.
    samples_.resize(frameCount_ * static_cast<size_t>(channels_), 0.0f);
    // Frees whatever the function had captured.
    make_ = nullptr;
  });
  return samples_;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, const std::string& name, std::string* error) {
  const std::string where = "sound file '" + path + "': ";
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Fail(error, where + "cannot be read (" + ec.message() + ")");
    return nullptr;
  }
  if (size > kMaxWavBytes) {
    Fail(error, where + "is larger than " + std::to_string(kMaxWavBytes) + " bytes");
    return nullptr;
  }
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
    Fail(error, where + SDL_GetError());
    return nullptr;
  }
  const int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  // The rate is the same on both sides, so only the sample format and the channel count change
  // here.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(channels),
                        spec.freq) < 0) {
    Fail(error, where + "unsupported sample format (" + SDL_GetError() + ")");
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, and the data may grow on the way; len_mult is the factor of room it
  // needs.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  size_t bytes = length;
  if (cvt.needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      Fail(error, where + "cannot be converted (" + SDL_GetError() + ")");
      return nullptr;
    }
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  // Counts whole floats, so stray bytes at the end are dropped.
  std::vector<float> samples(bytes / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
  if (samples.empty()) {
    Fail(error, where + "holds no sound");
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, spec.freq, channels, std::move(samples));
}

void JsonField<std::shared_ptr<AudioClip>>::Write(nlohmann::ordered_json& j, const std::shared_ptr<AudioClip>& clip) {
  if (clip) j = clip->name();
}

void JsonField<std::shared_ptr<AudioClip>>::Read(const nlohmann::ordered_json& j, std::shared_ptr<AudioClip>& clip,
                                                 const std::string& path) {
  if (j.is_null()) {
    clip = nullptr;
    return;
  }
  // Each failure below throws before the assignment, leaving the field's clip as it was.
  if (!j.is_string()) throw RecordError(path, "expected the name of an audio clip");
  const std::string name = j.get<std::string>();
  Engine* engine = Engine::Current();
  AudioModule* audio = engine ? engine->GetModule<AudioModule>() : nullptr;
  if (!audio) throw RecordError(path, "no audio module to take the clip \"" + name + "\" from");
  auto found = audio->GetClip(name);
  if (!found) throw RecordError(path, "no audio clip named \"" + name + "\"");
  clip = std::move(found);
}

}  // namespace engine
