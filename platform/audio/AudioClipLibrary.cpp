/*
 * Fills a map of clips from a JSON list and looks them up by name. LoadList reads the text and
 * hands it to LoadListText, which loads an entry with a "file" key as a WAV and gives the others
 * to the recipe parser and the synthesizer. Both kinds end in Add, where a later clip takes the
 * place of an earlier one of the same name.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSynthesizer.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// A WAV path must stay inside the assets folder.
bool SafeAssetPath(const std::string& path) {
  // Backslashes are refused outright, because Windows takes them as folder separators and the loop
  // below splits only at '/'.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Compares a whole path segment: "a/../b" is refused, while "a..b/c" passes.
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool AudioClipLibrary::LoadList(const std::string& assetPath, int* added) {
  auto text = Assets::ReadText(assetPath);
  if (!text) {
    Log::Error("Audio clip list '" + assetPath + "' could not be read");
    return false;
  }
  return LoadListText(*text, assetPath, added);
}

bool AudioClipLibrary::LoadListText(const std::string& text, const std::string& source, int* added) {
  int count = 0;
  // Set before parsing, so the caller reads 0 when the list is rejected.
  if (added) *added = 0;
  // With exceptions off, malformed text gives a discarded value, which the next check catches.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
    Log::Error("Audio clip list '" + source + "': expected {\"clips\": [...]}");
    return false;
  }
  const auto& list = doc["clips"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    const std::string where = "Audio clip list '" + source + "', entry " + std::to_string(i) + ": ";
    if (entry.is_object() && entry.contains("file")) {
      const auto& name = entry.find("name");
      const auto& file = entry["file"];
      // The order matters: the iterator is compared with the end before it is dereferenced.
      if (name == entry.end() || !name->is_string() || name->get<std::string>().empty() || !file.is_string() ||
          !SafeAssetPath(file.get<std::string>())) {
        Log::Error(where + "a sound file entry needs a \"name\" and a \"file\" path inside the assets folder");
        continue;
      }
      std::string error;
      auto clip = AudioClip::LoadWav(Assets::Path(file.get<std::string>()), name->get<std::string>(), &error);
      if (!clip) {
        Log::Error(where + error);
        continue;
      }
      Add(std::move(clip));
      ++count;
      continue;
    }
    std::string error;
    auto recipe = ClipRecipe::Parse(entry, &error);
    if (!recipe) {
      Log::Error(where + error);
      continue;
    }
    Add(AudioSynthesizer::Synthesize(*recipe));
    ++count;
  }
  // Two entries of one name count twice. A list whose entries all failed still returns true, with
  // a count of 0.
  if (added) *added = count;
  return true;
}

void AudioClipLibrary::Add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  const std::string name = clip->name();
  // Whoever shares the replaced clip keeps it alive and unchanged.
  clips_[name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClipLibrary::Get(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

}  // namespace engine
