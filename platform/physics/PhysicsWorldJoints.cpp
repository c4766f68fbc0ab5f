#include "platform/physics/PhysicsWorld.h"

// The world's joints and effectors.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"

namespace engine {

using physics::ColliderOf;
using physics::Depth;
using physics::Describe;
using physics::Erase;
using physics::IsUsable;
using physics::kMaxRayLength;
using physics::ToB2;
using physics::ToVector;

// ----------------------------------------------------------------------------------------------
// Joints.

void PhysicsWorld::AddJoint(Joint2D& j) {
  if (j.registered_) return;
  j.world_ = this;
  j.registered_ = true;
  joints_.push_back(&j);
  RequestJointRebuild(j);
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
  if (!j.registered_) return;
  DestroyNativeJoint(j);
  j.registered_ = false;
  j.pending_ = false;
  Erase(joints_, &j);
  Erase(pendingJoints_, &j);
}

void PhysicsWorld::DestroyNativeJoint(Joint2D& j) {
  if (j.joint_) world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
  j.ownBody_ = j.connectedNative_ = nullptr;
}

void PhysicsWorld::RequestJointRebuild(Joint2D& j) {
  DestroyNativeJoint(j);
  if (!j.registered_ || j.pending_) return;
  j.pending_ = true;
  pendingJoints_.push_back(&j);
}

void PhysicsWorld::RebuildJointsOf(Rigidbody2D& rb) {
  for (Joint2D* j : joints_)
    if (j->ownBody_ == &rb || j->connectedNative_ == &rb) RequestJointRebuild(*j);
}

void PhysicsWorld::TryCreateJoint(Joint2D& j) {
  if (!j.registered_ || j.joint_) return;
  Rigidbody2D* own = nullptr;
  for (Rigidbody2D* rb : j.GetComponents<Rigidbody2D>())
    if (rb->body_) own = rb;
  if (!own) return;  // waits for its body
  Rigidbody2D* connected = j.connectedBody_.get();
  if (j.connectedSet_ && !connected) return;   // its connected body has gone: inactive
  if (connected && !connected->body_) return;  // waits for the connected body
  if (connected == own) {
    if (!j.warnedSelf_) Log::Warning(Describe(j) + ": connected to its own body; the joint does nothing");
    j.warnedSelf_ = true;
    return;
  }
  Joint2D::Frame frame;
  frame.world = world_.get();
  frame.bodyA = own->body_;
  frame.bodyB = connected ? connected->body_ : anchor_;
  frame.ownTransform = own->transform();
  frame.connectedTransform = connected ? connected->transform() : nullptr;
  b2Joint* native = j.CreateNative(frame);
  if (!native) return;
  native->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = native;
  j.ownBody_ = own;
  j.connectedNative_ = connected;
}

void PhysicsWorld::BreakJoints(float dt) {
  std::vector<Joint2D*> broken;
  const float inverse = 1.0f / dt;
  for (Joint2D* j : joints_) {
    if (!j->joint_ || (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_))) continue;
    const float force = j->joint_->GetReactionForce(inverse).Length();
    const float torque = std::abs(j->joint_->GetReactionTorque(inverse));
    if (force > j->breakForce_ || torque > j->breakTorque_) broken.push_back(j);
  }
  for (Joint2D* j : broken) j->setEnabled(false);
}

// ----------------------------------------------------------------------------------------------
// Effectors.

void PhysicsWorld::AddEffector(BuoyancyEffector2D& e) {
  e.world_ = this;
  if (std::find(effectors_.begin(), effectors_.end(), &e) == effectors_.end()) effectors_.push_back(&e);
}

void PhysicsWorld::RemoveEffector(BuoyancyEffector2D& e) { Erase(effectors_, &e); }

void PhysicsWorld::ApplyEffectors() {
  if (effectors_.empty()) return;
  const b2Vec2 g = world_->GetGravity();
  const float gravityLength = g.Length();
  const b2Vec2 up = gravityLength > 1e-6f ? -(1.0f / gravityLength) * g : b2Vec2(0.0f, 1.0f);
  auto apply = [&](Collider2D* fluid, Collider2D* other) {
    if (!fluid->usedByEffector_ || other->isTrigger_) return;
    BuoyancyEffector2D* effector = nullptr;
    for (BuoyancyEffector2D* e : effectors_)
      if (e->gameObject() == fluid->gameObject() && e->Usable()) effector = e;
    Rigidbody2D* rb = other->rigidbody_;
    if (!effector || !rb || !rb->body_ || rb->body_->GetType() != b2_dynamicBody) return;
    b2Body* body = rb->body_;
    const float surface = effector->transform()->TransformPoint({0.0f, effector->surfaceLevel_}).y;
    float totalArea = 0.0f, wetArea = 0.0f;
    for (b2Fixture* f : other->fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      b2MassData unit;
      f->GetShape()->ComputeMass(&unit, 1.0f);  // mass at density 1 = area
      const float height = box.upperBound.y - box.lowerBound.y;
      totalArea += unit.mass;
      if (height <= 0.0f) continue;
      const float depth = std::clamp(surface - box.lowerBound.y, 0.0f, height);
      if (depth <= 0.0f) continue;
      const float area = unit.mass * depth / height;
      wetArea += area;
      const b2Vec2 at(0.5f * (box.lowerBound.x + box.upperBound.x), box.lowerBound.y + 0.5f * depth);
      body->ApplyForce((effector->density_ * area * gravityLength) * up, at, true);
    }
    if (wetArea <= 0.0f || totalArea <= 0.0f) return;
    const float fraction = wetArea / totalArea;
    body->ApplyForceToCenter(-(effector->linearDrag_ * fraction * body->GetMass()) * body->GetLinearVelocity(), true);
    body->ApplyTorque(-effector->angularDrag_ * fraction * body->GetInertia() * body->GetAngularVelocity(), true);
  };
  contacts_.ForEachTouchingTrigger([&](Collider2D* a, Collider2D* b) {
    apply(a, b);
    apply(b, a);
  });
}

}  // namespace engine
