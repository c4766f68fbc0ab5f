#pragma once
// The base of every collider: a shape (or a few) of its object for contacts and queries. A collider
// belongs to the nearest enabled Rigidbody2D on its object or above it; without one it is static.
// Its shapes are built from its object's transform, scale and mirroring included, relative to that
// body, and rebuilt when the object's place under the body or its scale changes.
//
// Triggers overlap instead of colliding and report OnTriggerEnter2D/Stay2D/Exit2D. Solid colliders
// report OnCollisionEnter2D/Stay2D/Exit2D. Callbacks go to the components of the collider's object
// and, when the body sits on another object, to that object's components as well; only enabled
// components on active objects hear them. All of them are collected during the physics step and
// delivered after it. See PhysicsWorld.h for what happens when a touching collider goes away.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/MathJson.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/WorldRecords.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

namespace physics {
class ShapeBuilder;
}

class Collider2D : public Component {
 public:
  Collider2D() = default;
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool value);
  /// Marks a collider that an effector on the same object uses (for example the water of a
  /// BuoyancyEffector2D).
  bool usedByEffector() const { return usedByEffector_; }
  void setUsedByEffector(bool value) { usedByEffector_ = value; }
  /// Shift of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void setOffset(Vector2 value);
  /// Mass per square metre, for bodies that compute their mass (useAutoMass).
  float density() const { return density_; }
  void setDensity(float value);
  const PhysicsMaterial2D& sharedMaterial() const { return material_; }
  void setSharedMaterial(const PhysicsMaterial2D& material);
  float friction() const { return material_.friction; }
  float bounciness() const { return material_.bounciness; }

  /// The body this collider's shapes are on, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  /// World-space box around the collider's shapes (empty at the object's position when it has none).
  Bounds bounds() const;
  /// Whether a world point is inside one of the shapes (edges contain no points).
  bool OverlapPoint(Vector2 point) const;
  /// Number of physics shapes built (degenerate pieces, such as a box of zero size, are left out).
  int shapeCount() const;

  /// Emits the shapes in the collider's own local space (offset included).
  virtual void BuildShapes(physics::ShapeBuilder& out) const = 0;

  /// The physics world went away before this collider: it has no shapes any more.
  void WorldGone(physics::WorldKey) {
    world_ = nullptr;
    record_ = nullptr;
  }

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger_);
    v("usedByEffector", usedByEffector_);
    v("offset", offset_);
    v("density", density_);
    v("material", material_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Derived setters call this after changing the geometry.
  void ShapeChanged();

 private:
  /// Builds what waits to be built before the world's state is read.
  void FlushIfDirty() const;
  /// Takes the collider out of the world.
  void LeaveWorld();

  bool isTrigger_ = false;
  bool usedByEffector_ = false;
  Vector2 offset_;
  float density_ = 1.0f;
  PhysicsMaterial2D material_;

  PhysicsWorld* world_ = nullptr;
  physics::ColliderRecord* record_ = nullptr;  // the world's record while the collider is in it
};

}  // namespace engine
