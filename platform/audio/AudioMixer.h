#pragma once
// Mixer groups: named volumes that sources route to. Each group has a parent ("Master" is the
// root); what a source in a group is heard at is its own volume times its group's volume times
// every parent's, and nothing while the group or a parent is muted. Volumes are linear, 0 to 1.
// Changes apply to the sources at once.
//
// The groups at start: "Master", and under it "Music", "Effects" and "UI".
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class AudioMixer {
 public:
  static constexpr const char* kMaster = "Master";

  AudioMixer();

  /// Adds a group under `parent`; false (logged) when the name is taken or the parent unknown.
  bool AddGroup(const std::string& name, const std::string& parent = kMaster);
  bool HasGroup(const std::string& name) const { return groups_.count(name) != 0; }
  std::vector<std::string> GroupNames() const;

  /// Clamped to 0..1; false (logged) for an unknown group.
  bool SetVolume(const std::string& group, float volume);
  /// The group's own volume (0 for an unknown group).
  float GetVolume(const std::string& group) const;
  bool SetMute(const std::string& group, bool muted);
  bool IsMuted(const std::string& group) const;
  /// Own volume times the parents', 0 when it or a parent is muted. An unknown group counts as
  /// "Master".
  float EffectiveVolume(const std::string& group) const;

  /// Called after every change (the audio module applies the new volumes at once).
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  struct Group {
    std::string parent;  // empty for the root
    float volume = 1.0f;
    bool muted = false;
  };
  Group* Find(const std::string& name, const char* action);
  void Changed() {
    if (listener_) listener_();
  }

  std::map<std::string, Group> groups_;
  std::function<void()> listener_;
};

}  // namespace engine
