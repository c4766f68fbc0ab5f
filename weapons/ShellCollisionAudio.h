#pragma once
// The clink of spent shells: a shell-casing particle system sounds the shell clip on its own source
// for its first `soundToPlay` bounces each time it is switched on. Its particles bounce off the
// walkable ground.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Brawler::Weapons {

class ShellCollisionAudio : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;  // the object's own source
  int soundToPlay = 1;
  int played = 0;

  template <class V>
  void Fields(V& v) {
    v("soundToPlay", soundToPlay);
  }

  void Awake() override;
  void OnEnable() override;
  /// One particle hit something: sounds while fewer than `soundToPlay` have been counted.
  void OnParticleCollision();
};

}  // namespace Brawler::Weapons
