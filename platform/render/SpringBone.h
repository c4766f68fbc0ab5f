#pragma once
// A hanging part of a figure (a tail, a braid, a strap): a chain of transforms that follows its
// parent like a string of springs. The component sits on the chain's root joint, which stays where
// its parent puts it; every later joint keeps its distance to the one before it, is pulled toward
// the place the rigid pose gives it by the stiffness force, slowed by the drag and pulled by
// gravity, and each joint's transform is turned so that the next joint lies where it swung to.
//
// The stiffness force is signed: a negative force mirrors the rest pose across the vertical axis
// of the root joint (in the root's parent frame), so a figure that turns round by mirroring its
// drawings turns its hanging parts by negating the force. It may be changed at any time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class SpringBone : public Component {
 public:
  /// Pull toward the rest pose per unit of distance (1/s²); its sign picks the side (see above).
  float stiffnessForce() const { return stiffnessForce_; }
  void setStiffnessForce(float force);
  /// Share of the speed lost per second.
  float dragForce() const { return dragForce_; }
  void setDragForce(float drag);
  Vector2 gravity() const { return gravity_; }
  void setGravity(Vector2 g) { gravity_ = g; }

  /// The swinging joints, root's child first (each the child of the one before); none set: the chain
  /// of first children below the root. Read when the component starts.
  std::vector<Ref<Transform>> bones;

  /// Number of swinging joints (0 until it has started).
  int jointCount() const { return static_cast<int>(joints_.size()); }
  /// Where a swinging joint is now, in world space.
  Vector2 JointPosition(int index) const;
  /// Puts every joint back in its rest pose and forgets the motion (after a teleport, say).
  void ResetChain();

  /// After the figure has moved, before the trails.
  int ExecutionOrder() const override { return 900; }
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("stiffnessForce", stiffnessForce_);
    v("dragForce", dragForce_);
    v("gravity", gravity_);
    v("bones", bones);
  }

 private:
  struct Joint {
    Ref<Transform> transform;
    Vector2 restLocalPosition;  // in the joint before it
    Vector2 restInFrame;        // in the root's parent frame
    float restLocalRotation = 0.0f;
    Vector2 position;  // simulated, world
    Vector2 velocity;
  };

  void CollectJoints();
  bool ChainIntact() const;
  Vector2 ToWorld(Vector2 inFrame) const;
  Vector2 FromWorld(Vector2 world) const;
  Vector2 Target(const Joint& joint) const;
  void RestorePose();
  void PlaceAtRest();
  void Simulate(float dt);
  void Pose();

  float stiffnessForce_ = 60.0f;
  float dragForce_ = 4.0f;
  Vector2 gravity_{0.0f, -9.81f};

  std::vector<Joint> joints_;
  float rootRestLocalRotation_ = 0.0f;
  Vector2 rootRestInFrame_;
  bool started_ = false;
};

}  // namespace engine
