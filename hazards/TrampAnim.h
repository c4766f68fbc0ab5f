#pragma once
// A trampoline: whatever lands on it plays its "Jump"; a living fighter that can bounce now leaves
// with its chest at `playerVel` along the contact normal (its sideways speed kept), anything else
// that is not a bullet leaves upward at `nonPlayerVel`. Bullets play no sound.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"

namespace Brawler::Level {

class TrampAnim : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  float nonPlayerVel = 10;
  float playerVel = 200;
  bool disableTrampoline = false;
  /// Bounces so far (the report's "presses").
  int bounces = 0;

  template <class V>
  void Fields(V& v) {
    v("nonPlayerVel", nonPlayerVel);
    v("playerVel", playerVel);
    v("disableTrampoline", disableTrampoline);
  }
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void SetNonPlayerVel(const engine::Collision2D& collision);
};

}  // namespace Brawler::Level
