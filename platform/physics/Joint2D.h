#pragma once
// The base of every joint. A joint sits on an object with a Rigidbody2D (its own body) and ties it
// to `connectedBody`, or to a fixed point of the world when no body is connected. The native joint
// exists while the component is enabled and both bodies are simulated; a joint whose connected body
// has gone away waits, inactive, until it is given another.
//
// A joint breaks when the force (or torque) it needs to hold exceeds breakForce (breakTorque): the
// component is then switched off (enabled = false) after the physics step.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/MathJson.h"
#include "platform/physics/WorldRecords.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Joint2D : public Component {
 public:
  Joint2D() = default;
  ~Joint2D() override;

  /// The Rigidbody2D on the joint's own object.
  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody2D* body);
  /// Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool value);
  float breakForce() const { return breakForce_; }
  void setBreakForce(float value);
  float breakTorque() const { return breakTorque_; }
  void setBreakTorque(float value);

  /// Force and torque the joint applied during the last physics step.
  Vector2 reactionForce() const;
  float reactionTorque() const;
  /// Whether the native joint exists right now (enabled, both bodies there).
  bool isActive() const { return native() != nullptr; }
  /// A body was connected and has gone since: the joint waits, inactive, until it is given another.
  bool connectedBodyLost() const { return connectedSet_ && !connectedBody_; }

  template <class V>
  void Fields(V& v) {
    v("connectedBody", connectedBody_);
    v("enableCollision", enableCollision_);
    v("breakForce", breakForce_);
    v("breakTorque", breakTorque_);
  }

  /// What a joint is built from: the two bodies (B is the world's anchor body when none is
  /// connected) and their transforms.
  struct Frame {
    b2World* world = nullptr;
    b2Body* bodyA = nullptr;  // the joint's own body
    b2Body* bodyB = nullptr;  // the connected body or the world anchor
    Transform* ownTransform = nullptr;
    Transform* connectedTransform = nullptr;  // null when tied to the world
  };

  // The world calls these.
  b2Joint* Build(const Frame& frame, physics::WorldKey) { return CreateNative(frame); }
  void PrepareStep(physics::WorldKey) { BeforeStep(); }
  void WorldGone(physics::WorldKey) {
    world_ = nullptr;
    record_ = nullptr;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Builds the native joint; null when it cannot be built (say why in the log).
  virtual b2Joint* CreateNative(const Frame& frame) = 0;
  /// Called before each physics step while the native joint exists (springs refresh their stiffness).
  virtual void BeforeStep() {}
  /// Values changed that the native joint cannot take live: build it again before the next step.
  void Rebuild();
  /// Forgets values worked out from the bodies' poses (anchors, reference angle, distance).
  virtual void ForgetConfiguredValues() {}
  b2Joint* native() const { return record_ ? record_->joint : nullptr; }
  /// Length of the last physics step (for forces from impulses).
  float lastStepLength() const;

 private:
  /// Takes the joint out of the world.
  void LeaveWorld();

  Ref<Rigidbody2D> connectedBody_;
  bool enableCollision_ = false;
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool connectedSet_ = false;  // a body was connected (it may have gone since)

  PhysicsWorld* world_ = nullptr;
  physics::JointRecord* record_ = nullptr;  // the world's record while the joint is in it
};

}  // namespace engine
