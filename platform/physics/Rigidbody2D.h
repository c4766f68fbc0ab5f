#pragma once
// A rigid body: puts its object under the physics simulation. Colliders on the object and on its
// children (down to the next Rigidbody2D) become the body's shapes. The body and the transform agree:
// after each physics step the body's pose is written to the transform, and a transform moved by
// hand (or by a moving parent) moves the body before the next step, keeping its velocity.
//
// Units: metres, seconds, degrees for angles and degrees per second for angular velocity; forces
// in newtons, impulses in newton-seconds, torques in newton-metres.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/MathJson.h"
#include "platform/physics/WorldRecords.h"

class b2Body;

namespace engine {

class Collider2D;
class Joint2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D {
  Force = 0,    // applied over the next physics step (newtons)
  Impulse = 1,  // changes the velocity at once (newton-seconds)
};

/// Which motions a body may not make; combine with | .
enum class RigidbodyConstraints2D {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = FreezePositionX | FreezePositionY,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  // --- Kind and switches ---
  RigidbodyType2D bodyType() const { return bodyType_; }
  /// A body made kinematic keeps its velocity (and moves on with it); one made static stops.
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  /// true: kinematic; false: dynamic.
  void setIsKinematic(bool kinematic);
  /// A body that is not simulated has no contacts, is not moved and is not found by queries.
  bool simulated() const { return simulated_; }
  void setSimulated(bool value);

  // --- Mass ---
  /// The body's mass: the set value, or the sum over its colliders (density × area) with useAutoMass.
  float mass() const;
  /// Ignored while useAutoMass is on. At least 0.0001.
  void setMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool value);
  /// Centre of mass in the body's own coordinates (position and rotation of its object; scale
  /// excluded). By default it comes from the colliders; setting it keeps it there.
  Vector2 centerOfMass() const;
  void setCenterOfMass(Vector2 localPoint);
  /// The centre of mass given with setCenterOfMass, if one was.
  const std::optional<Vector2>& customCenterOfMass() const { return customCenter_; }
  /// Forgets a set centre of mass: it comes from the colliders again.
  void ResetCenterOfMass();
  Vector2 worldCenterOfMass() const;
  /// Rotational inertia about the centre of mass (kg·m²).
  float inertia() const;

  // --- Damping and gravity ---
  float drag() const { return drag_; }
  void setDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float value);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float value);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints2D value);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void setFreezeRotation(bool value);

  // --- Motion ---
  Vector2 velocity() const;
  void setVelocity(Vector2 value);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// The body's position (its object's world position).
  Vector2 position() const;
  /// Teleports the body and its object.
  void setPosition(Vector2 value);
  /// Degrees.
  float rotation() const;
  void setRotation(float degrees);
  /// Velocity of the body's material at a world point.
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  // --- Forces ---
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Moves the body to `position` during the next physics step: it gets the velocity that reaches the
  /// point in one step, so it pushes and carries what it touches; afterwards its own velocity is back.
  void MovePosition(Vector2 position);
  /// The same for the rotation (degrees).
  void MoveRotation(float degrees);

  // --- Sleep ---
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  /// Fills `results` with the enabled colliders whose shapes are on this body; returns their count.
  int GetAttachedColliders(std::vector<Collider2D*>& results) const;

  template <class V>
  void Fields(V& v) {
    v("bodyType", bodyType_);
    v("simulated", simulated_);
    v("useAutoMass", useAutoMass_);
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("gravityScale", gravityScale_);
    v("constraints", constraints_);
    v("centerOfMass", customCenter_);
    v("continuous", continuous_);
    v("useFullKinematicContacts", fullKinematicContacts_);
  }
  /// Continuous collision: fast small bodies (bullets) sweep their motion from one step's pose to
  /// the next against static, kinematic and other moving bodies, so they do not pass through thin
  /// parts in one step. A body without it is discrete: it is moved step by step and only its pose
  /// at the end of a step meets other shapes, so a thin part it crosses within one step is missed
  /// (the sweep is costly: most bodies do without). The switch works on dynamic bodies; Box2D
  /// sweeps no kinematic body.
  bool continuous() const { return continuous_; }
  void setContinuous(bool value);
  /// Layers whose colliders this body's colliders touch without pushing: those contacts are reported
  /// (enter, stay and exit, with their points) but not solved, so they move neither side. A mask of
  /// layers; 0 (the default) solves every contact.
  int passThroughLayers() const { return passThroughLayers_; }
  void setPassThroughLayers(int layerMask) { passThroughLayers_ = layerMask; }
  /// A kinematic body that asks for every contact (a field that turns kinematic keeps reporting what
  /// enters it). The world pairs a kinematic body with dynamic bodies in any case; with static and
  /// other kinematic bodies it makes no contacts, with or without this switch.
  bool useFullKinematicContacts() const { return fullKinematicContacts_; }
  void setUseFullKinematicContacts(bool value) { fullKinematicContacts_ = value; }

  /// A static body holding a crowd of trigger colliders that stay put (the bots' node triggers): the
  /// world keeps those triggers beside Box2D's world (SideTriggers.h) and finds what meets them
  /// itself, with the same callbacks and query results, so that they cost Box2D's pair search, its
  /// sensor contacts and rays nothing. Colliders that are not triggers, and the triggers of a body
  /// that is not static, stay Box2D fixtures.
  bool keepTriggersAside() const { return keepTriggersAside_; }
  void setKeepTriggersAside(bool value);

  /// The physics world went away before this body: it is no longer simulated.
  void WorldGone(physics::WorldKey) {
    world_ = nullptr;
    record_ = nullptr;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Brings designer values read from data into range (with a log line when one was not).
  void CheckFields();
  b2Body* nativeBody() const { return record_ ? record_->body : nullptr; }
  /// Takes the body out of the world, keeping its velocity for when it comes back.
  void LeaveWorld();

  // Designer values.
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  bool useAutoMass_ = false;
  bool continuous_ = false;
  bool fullKinematicContacts_ = false;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  std::optional<Vector2> customCenter_;
  int passThroughLayers_ = 0;
  bool keepTriggersAside_ = false;

  // Values set while the body is not in the world.
  Vector2 velocity_;
  float angularVelocity_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  physics::BodyRecord* record_ = nullptr;  // the world's record while the body is in it
};

}  // namespace engine
