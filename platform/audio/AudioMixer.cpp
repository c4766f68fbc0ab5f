/*
 * Keeps a tree of named groups in a map, each entry pointing to its parent by name. Setters change
 * one group and then call the listener; they store no combined volume, because EffectiveVolume
 * multiplies its way up to the root each time it is asked.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

AudioMixer::AudioMixer() {
  groups_[kMaster] = Group{};
  // Only the parent is given; the volume stays 1 and the group unmuted.
  for (const char* name : {"Music", "Effects", "UI"}) groups_[name] = Group{kMaster};
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  // A parent must exist first and is never changed afterwards, so the chain of parents can't form
  // a loop.
  if (name.empty() || groups_.count(name) || !groups_.count(parent)) {
    Log::Error("Mixer group '" + name + "' cannot be added under '" + parent + "'");
    return false;
  }
  groups_[name] = Group{parent};
  Changed();
  return true;
}

std::vector<std::string> AudioMixer::GroupNames() const {
  std::vector<std::string> names;
  for (const auto& [name, group] : groups_) names.push_back(name);
  return names;
}

AudioMixer::Group* AudioMixer::Find(const std::string& name, const char* action) {
  auto it = groups_.find(name);
  if (it != groups_.end()) return &it->second;
  Log::Error(std::string("Cannot ") + action + " of mixer group '" + name + "': there is no such group");
  return nullptr;
}

bool AudioMixer::SetVolume(const std::string& group, float volume) {
  Group* g = Find(group, "set the volume");
  if (!g) return false;
  // NaN would pass through clamp, so a value that isn't finite becomes silence.
  g->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  Changed();
  return true;
}

float AudioMixer::GetVolume(const std::string& group) const {
  auto it = groups_.find(group);
  return it == groups_.end() ? 0.0f : it->second.volume;
}

bool AudioMixer::SetMute(const std::string& group, bool muted) {
  Group* g = Find(group, "mute");
  if (!g) return false;
  g->muted = muted;
  Changed();
  return true;
}

bool AudioMixer::IsMuted(const std::string& group) const {
  auto it = groups_.find(group);
  return it != groups_.end() && it->second.muted;
}

float AudioMixer::EffectiveVolume(const std::string& group) const {
  auto it = groups_.find(group);
  if (it == groups_.end()) it = groups_.find(kMaster);
  float volume = 1.0f;
  // Parents are always added before their children, so the chain ends at the root.
  while (it != groups_.end()) {
    if (it->second.muted) return 0.0f;
    // With Music at 0.5 and Master at 0.8, a source in Music gets 0.4.
    volume *= it->second.volume;
    if (it->second.parent.empty()) break;
    it = groups_.find(it->second.parent);
  }
  return volume;
}

}  // namespace engine
