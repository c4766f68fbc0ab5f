#pragma once
// A platform that carries what lands on it: a fighter (the object tagged "Player" at or above the
// touching part), a loose object or its parent becomes the platform's child while it touches, and is
// let go when it leaves. Bullets are never carried.
#include "platform/core/Component.h"

namespace Brawler::Level {

class MovingPlatform : public engine::Component {
 public:
  template <class V>
  void Fields(V& /*v*/) {}
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
};

}  // namespace Brawler::Level
