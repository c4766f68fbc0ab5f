#pragma once
// Water: bodies whose colliders overlap this object's trigger colliders marked usedByEffector are
// lifted by the fluid they push away and slowed while they are in it.
//
// The surface is the horizontal line at `surfaceLevel` (the object's local y) in world space. Each
// collider's part below the surface is estimated from its bounding box: the lift is
// density × submerged area × gravity, upward, at the middle of the submerged part; the drag is
// linearDrag (angularDrag) × submerged fraction × mass (inertia) × velocity (angular velocity).
#include <cmath>

#include "platform/core/Component.h"
#include "platform/physics/WorldRecords.h"

namespace engine {

class PhysicsWorld;

class BuoyancyEffector2D : public Component {
 public:
  ~BuoyancyEffector2D() override;
  float surfaceLevel() const { return surfaceLevel_; }
  void setSurfaceLevel(float value) { Set(surfaceLevel_, value); }
  float density() const { return density_; }
  void setDensity(float value) { Set(density_, value); }
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float value) { Set(linearDrag_, value); }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float value) { Set(angularDrag_, value); }

  /// Whether every value is usable (data may hold anything).
  bool Usable() const;
  /// The physics world went away before this effector.
  void WorldGone(physics::WorldKey) { world_ = nullptr; }

  template <class V>
  void Fields(V& v) {
    v("surfaceLevel", surfaceLevel_);
    v("density", density_);
    v("linearDrag", linearDrag_);
    v("angularDrag", angularDrag_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Set(float& field, float value) {
    if (std::isfinite(value) && std::abs(value) < 1.0e9f) field = value;
  }
  float surfaceLevel_ = 0.0f;
  float density_ = 2.0f;
  float linearDrag_ = 1.0f;
  float angularDrag_ = 1.0f;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
