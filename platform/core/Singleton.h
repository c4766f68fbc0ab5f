#pragma once
// The game's singleton components: one static instance, found in the scene on first use (or made on
// a fresh object when none exists), and any later duplicate destroys its own object in Awake.
//
//   class AudioManager : public engine::Singleton<AudioManager> { ... };
//   void AudioManager::Awake() { if (!ClaimInstance()) return; ... }
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
class Singleton : public Component {
 public:
  /// The instance: the one already claimed, else one found in the loaded scenes, else a new one.
  static T* Instance() {
    if (instance_) return instance_;
    if (T* found = FindObjectOfType<T>(true)) {
      instance_ = found;
      return instance_;
    }
    GameObject* go = GameObject::Create("Singleton");
    T* made = go->AddComponent<T>();  // Awake claims it
    go->setName(made->TypeName());
    return made;
  }
  /// The instance if one exists, without making one.
  static T* InstanceIfExists() { return instance_; }
  static bool HasInstance() { return instance_ != nullptr; }

  void Awake() override { ClaimInstance(); }
  void OnDestroy() override {
    if (instance_ == this) instance_ = nullptr;
  }

 protected:
  /// Makes this the instance; a duplicate destroys its object and returns false.
  bool ClaimInstance() {
    if (instance_ && instance_ != this) {
      Object::Destroy(gameObject());
      return false;
    }
    instance_ = static_cast<T*>(this);
    return true;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace engine
