#pragma once
// The game's clips by name. The audio module fills it at start from a clip list under the assets
// folder (assets/audio/clips.json):
//
//   { "clips": [ <recipe>, ...,                              synthesized (AudioSynthesizer.h)
//                { "name": "door", "file": "audio/door.wav" } ] }   loaded from a WAV under assets/
//
// A faulty entry is logged and left out; the others still load.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
 public:
  /// Adds the clips of a clip list file (a path under the assets folder); false (logged) when the
  /// file itself is missing or not a clip list. Returns how many clips it added in `added`.
  bool LoadList(const std::string& assetPath, int* added = nullptr);
  /// Adds the clips of a clip list given as text; `source` names it in log lines.
  bool LoadListText(const std::string& text, const std::string& source, int* added = nullptr);
  /// Adds or replaces a clip under its name.
  void Add(std::shared_ptr<AudioClip> clip);
  /// Null when there is none of that name.
  std::shared_ptr<AudioClip> Get(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine
