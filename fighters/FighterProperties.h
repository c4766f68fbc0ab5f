#pragma once
// The property bundles of a jointed fighter: facing and joint limits, balance, movement.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpringBone.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Person {

/// Facing: what is mirrored, and the elbow and knee limits (degrees) for each facing.
struct IAnimationProperties {
  /// Mirrored on facing; the first tells the current facing.
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesToFlip;
  /// Their x scale becomes -1 facing left and 1 facing right.
  std::vector<engine::Ref<engine::Transform>> transformToFlip;
  /// The spring-bone chains of hanging parts; their stiffness force is negated on each facing change.
  std::vector<engine::Ref<engine::SpringBone>> springManager;
  std::vector<engine::Ref<engine::HingeJoint2D>> elbowJoints;
  std::vector<engine::Ref<engine::HingeJoint2D>> kneeJoints;
  float elbowNormalMin = 0, elbownNormalMax = 0, elbowFlipMin = 0, elbowFlipMax = 0;
  float kneeNormalMin = 0, kneeNormalMax = 0, kneeFlipMin = 0, kneeFlipMax = 0;
};

/// Balance: every force acts on the chest.
struct IBalanceProperties {
  engine::Ref<engine::Rigidbody2D> chestRb;
  float desiredHeight = 1;
  float pullUpForce = 10;
  float leadTime = 0.3f;
  bool isGroundHit = false;
  bool maintainHeight = true;
  bool checkGround = true;
  bool keepUpRight = true;
  float uprightForce = 10;
  float uprightOffset = 1.45f;
  float additionalUpwardForce = 10;
  float dampenAngularForce = 0;
  float midAirUpRightForce = 0, downUpRightForce = 0, standUpRightForce = 0;
  float midAirSpringFreq = 0, downSpringFreq = 0;
};

/// Movement.
struct IMoveProperties {
  std::vector<engine::Ref<engine::SpringJoint2D>> legsSJ;
  float stopVel = 0.3f;
  float horSpeed = 60;
  float maxVelX = 10;
  float jumpForce = 80;
  float sideJumpVel = 45;
  engine::Vector2 directionNull;
};

}  // namespace Brawler::Person
