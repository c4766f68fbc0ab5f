#pragma once
// Surface values of a collider: how it rubs and how it bounces.
namespace engine {

struct PhysicsMaterial2D {
  float friction = 0.4f;    // 0 = ice; mixed with the other collider's as sqrt(f1 * f2)
  float bounciness = 0.0f;  // 0 = no bounce, 1 = full bounce; the larger of the two applies

  template <class V>
  void Fields(V& v) {
    v("friction", friction);
    v("bounciness", bounciness);
  }
};

}  // namespace engine
