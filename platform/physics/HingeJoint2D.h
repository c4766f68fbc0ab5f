#pragma once
// A hinge: the two bodies turn about the anchor point.
//
// Angle convention: jointAngle is the connected body's rotation relative to the joint's own body,
// minus the reference angle, in degrees (counter-clockwise positive). When no body is connected the
// world stands in for it, so a hinged body turning counter-clockwise has a decreasing jointAngle.
// The reference angle is the bodies' relative rotation when the joint is first built. A mirrored
// body (negative scale) measures its angles mirrored: the reference angle changes sign with it.
// The motor drives jointSpeed (degrees per second) toward motor.motorSpeed with at most
// motor.maxMotorTorque.
//
// Limits given the wrong way round (min above max) mean the range between the two angles: they are
// swapped. limits() returns them as given.
#include "platform/physics/AnchoredJoint2D.h"

class b2RevoluteJoint;

namespace engine {

struct JointAngleLimits2D {
  float min = 0.0f;    // degrees
  float max = 359.0f;  // degrees

  template <class V>
  void Fields(V& v) {
    v("min", min);
    v("max", max);
  }
};

struct JointMotor2D {
  float motorSpeed = 0.0f;          // degrees per second
  float maxMotorTorque = 10000.0f;  // newton-metres

  template <class V>
  void Fields(V& v) {
    v("motorSpeed", motorSpeed);
    v("maxMotorTorque", maxMotorTorque);
  }
};

class HingeJoint2D : public AnchoredJoint2D {
 public:
  HingeJoint2D() : AnchoredJoint2D(true) {}
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool value);
  const JointMotor2D& motor() const { return motor_; }
  void setMotor(const JointMotor2D& value);
  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool value);
  const JointAngleLimits2D& limits() const { return limits_; }
  void setLimits(const JointAngleLimits2D& value);

  /// Degrees; worked out when the joint is first built (0 before).
  float referenceAngle() const;
  float jointAngle() const;
  float jointSpeed() const;
  /// Torque the motor applied during the last physics step.
  float motorTorque() const;

  template <class V>
  void Fields(V& v) {
    AnchoredJoint2D::Fields(v);
    v("useMotor", useMotor_);
    v("motor", motor_);
    v("useLimits", useLimits_);
    v("limits", limits_);
  }

 protected:
  b2Joint* CreateNative(const Frame& frame) override;
  void ForgetConfiguredValues() override;

 private:
  b2RevoluteJoint* revolute() const;
  void ApplyLimits(b2RevoluteJoint* joint);
  void ApplyMotor(b2RevoluteJoint* joint);

  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  float referenceAngle_ = 0.0f;  // as measured on an unmirrored body
  bool referenceConfigured_ = false;
  float builtMirror_ = 1.0f;  // mirror sign of the own body when the native joint was built
  bool warnedLimits_ = false;
};

}  // namespace engine
