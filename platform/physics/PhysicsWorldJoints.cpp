/*
 * Keeps a record for each joint, turns it into a Box2D joint once its bodies are in the world, and
 * pushes bodies that touch a buoyant trigger. Adding or changing a joint only drops the native one
 * and queues the record; TryCreateJoint does the building. BreakJoints reads the reactions of the
 * last solved step, while ApplyEffectors adds forces for the next step to use.
 */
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

physics::JointRecord* PhysicsWorld::AddJoint(Joint2D& j) {
  // A joint added twice gets its first record back and is not queued again. The lists below keep
  // pointers to the records in this map, so the map must not move its values when others come or
  // go.
  auto [it, fresh] = jointRecords_.try_emplace(&j);
  JointRecord& r = it->second;
  if (!fresh) return &r;
  r.component = &j;
  joints_.push_back(&r);
  // Has to follow the push into `joints_`, because the list of breakable joints is rebuilt from
  // there and would miss this one.
  NoteBreakLimits(r);
  RequestJointRebuild(r);
  return &r;
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
  auto it = jointRecords_.find(&j);
  if (it == jointRecords_.end()) return;
  JointRecord& r = it->second;
  // The native joint goes first, then the record's address leaves all three lists, and only then
  // is the record itself freed.
  DestroyNativeJoint(r);
  Erase(breakable_, &r);
  Erase(joints_, &r);
  Erase(pendingJoints_, &r);
  jointRecords_.erase(it);
}

void PhysicsWorld::DestroyNativeJoint(JointRecord& j) {
  if (j.joint) world_->DestroyJoint(j.joint);
  j.joint = nullptr;
  // With the bodies cleared, RebuildJointsOf no longer matches this record until the joint is
  // built again.
  j.ownBody = j.connectedBody = nullptr;
}

void PhysicsWorld::RequestJointRebuild(JointRecord& j) {
  DestroyNativeJoint(j);
  // The flag keeps a record in the queue once, however many changes arrive before it is built.
  if (j.pending) return;
  j.pending = true;
  pendingJoints_.push_back(&j);
}

void PhysicsWorld::ConnectedBodyChanged(JointRecord& j) {
  // Lets a new connection that is wrong again log its own warning.
  j.warnedSelf = false;
  RequestJointRebuild(j);
}

void PhysicsWorld::RebuildJointsOf(const Rigidbody2D& rb) {
  // Only built joints carry these pointers. One that still waits for a body matches nothing here.
  for (JointRecord* j : joints_)
    if (j->ownBody == &rb || j->connectedBody == &rb) RequestJointRebuild(*j);
}

void PhysicsWorld::TryCreateJoint(JointRecord& j) {
  if (j.joint) return;
  Joint2D& joint = *j.component;
  Rigidbody2D* own = nullptr;
  BodyRecord* ownRecord = nullptr;
  // The last of the object's bodies in the world, looked over in place (a fighter's respawn builds
  // its dozen joints at once).
  joint.gameObject()->ForEachComponent<Rigidbody2D>([&](Rigidbody2D* rb) {
    if (BodyRecord* r = RecordOf(rb)) {
      own = rb;
      ownRecord = r;
    }
  });
  if (!own) return;  // waits for its body
  Rigidbody2D* connected = joint.connectedBody();
  if (joint.connectedBodyLost()) return;  // its connected body has gone: inactive
  BodyRecord* connectedRecord = RecordOf(connected);
  if (connected && !connectedRecord) return;  // waits for the connected body
  if (connected == own) {
    if (!j.warnedSelf) Log::Warning(Describe(joint) + ": connected to its own body; the joint does nothing");
    j.warnedSelf = true;
    return;
  }
  Joint2D::Frame frame;
  frame.world = world_.get();
  frame.bodyA = ownRecord->body;
  // No connected body, and none lost, means the joint holds its object to the world, through
  // `anchor_`.
  frame.bodyB = connectedRecord ? connectedRecord->body : anchor_;
  frame.ownTransform = own->transform();
  frame.connectedTransform = connected ? connected->transform() : nullptr;
  b2Joint* native = joint.Build(frame, physics::WorldKey{});
  // A refused build leaves the body pointers null, so the record still counts as not built.
  if (!native) return;
  native->GetUserData().pointer = reinterpret_cast<uintptr_t>(&joint);
  j.joint = native;
  j.ownBody = own;
  j.connectedBody = connected;
}

// No force exceeds an infinite limit, so one finite limit is what makes a joint breakable.
static bool CanBreak(const Joint2D& j) { return !std::isinf(j.breakForce()) || !std::isinf(j.breakTorque()); }

void PhysicsWorld::NoteBreakLimits(JointRecord& j) {
  const bool listed = std::find(breakable_.begin(), breakable_.end(), &j) != breakable_.end();
  // Only a change between breakable and unbreakable alters the list. Raising a limit from 10 to 20
  // does not, as BreakJoints reads the limits afresh each time.
  if (listed == CanBreak(*j.component)) return;
  // Made again in the order of all joints, the order the broken ones are switched off in.
  breakable_.clear();
  for (JointRecord* r : joints_)
    if (CanBreak(*r->component)) breakable_.push_back(r);
}

void PhysicsWorld::BreakJoints(float dt) {
  // Most worlds hold no joint that can break: then no joint is looked at.
  if (breakable_.empty()) return;
  // Gathered first and switched off after the loop, so `breakable_` does not change under the walk
  // if disabling a joint removes it.
  std::vector<Joint2D*> broken;
  // Box2D stores impulses and multiplies them by this to give forces: an impulse of 0.5 in a step
  // of 0.02 is a force of 25. `dt` must be the length of the step just solved, and not zero.
  const float inverse = 1.0f / dt;
  for (JointRecord* j : breakable_) {
    if (!j->joint) continue;
    const float breakForce = j->component->breakForce(), breakTorque = j->component->breakTorque();
    const float force = j->joint->GetReactionForce(inverse).Length();
    const float torque = std::abs(j->joint->GetReactionTorque(inverse));
    if (force > breakForce || torque > breakTorque) broken.push_back(j->component);
  }
  for (Joint2D* j : broken) j->setEnabled(false);
}

// ----------------------------------------------------------------------------------------------
// Effectors.

void PhysicsWorld::AddEffector(BuoyancyEffector2D& e) {
  if (std::find(effectors_.begin(), effectors_.end(), &e) == effectors_.end()) effectors_.push_back(&e);
}

void PhysicsWorld::RemoveEffector(BuoyancyEffector2D& e) { Erase(effectors_, &e); }

void PhysicsWorld::ApplyEffectors() {
  if (effectors_.empty()) return;
  const b2Vec2 g = world_->GetGravity();
  const float gravityLength = g.Length();
  // Without gravity there is no up, so the y axis is used. The lift is scaled by `gravityLength`
  // and all but vanishes then, while drag still acts.
  const b2Vec2 up = gravityLength > 1e-6f ? -(1.0f / gravityLength) * g : b2Vec2(0.0f, 1.0f);
  auto apply = [&](ColliderRecord* fluid, ColliderRecord* other) {
    if (!fluid->component->usedByEffector() || other->component->isTrigger()) return;
    BuoyancyEffector2D* effector = nullptr;
    // If the object has several usable effectors, the last in the list wins.
    for (BuoyancyEffector2D* e : effectors_)
      if (e->gameObject() == fluid->component->gameObject() && e->Usable()) effector = e;
    BodyRecord* owner = other->owner;
    if (!effector || !owner || owner->body->GetType() != b2_dynamicBody) return;
    b2Body* body = owner->body;
    // Only the height is taken, so the surface is level in the world even when the fluid's object
    // is turned.
    const float surface = effector->transform()->TransformPoint({0.0f, effector->surfaceLevel()}).y;
    float totalArea = 0.0f, wetArea = 0.0f;
    for (b2Fixture* f : other->fixtures) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      b2MassData unit;
      f->GetShape()->ComputeMass(&unit, 1.0f);  // mass at density 1 = area
      const float height = box.upperBound.y - box.lowerBound.y;
      totalArea += unit.mass;
      if (height <= 0.0f) continue;
      const float depth = std::clamp(surface - box.lowerBound.y, 0.0f, height);
      if (depth <= 0.0f) continue;
      // The area under the surface is taken as the same share as the depth in the bounding box. A
      // box 2 wide and 1 high with its bottom at 0 and the surface at 0.25 has depth 0.25 and wet
      // area 2 * 0.25 / 1 = 0.5. For round or tilted shapes this is an estimate.
      const float area = unit.mass * depth / height;
      wetArea += area;
      // The lift acts at the middle of the box's wet part, not at the centre of mass, so a body
      // dipped on one side is turned as well as raised.
      const b2Vec2 at(0.5f * (box.lowerBound.x + box.upperBound.x), box.lowerBound.y + 0.5f * depth);
      body->ApplyForce((effector->density() * area * gravityLength) * up, at, true);
    }
    if (wetArea <= 0.0f || totalArea <= 0.0f) return;
    // Drag grows with the wet share of this collider alone. It is applied once per touching pair,
    // so a body with two colliders in the fluid is slowed by both.
    const float fraction = wetArea / totalArea;
    body->ApplyForceToCenter(-(effector->linearDrag() * fraction * body->GetMass()) * body->GetLinearVelocity(), true);
    body->ApplyTorque(-effector->angularDrag() * fraction * body->GetInertia() * body->GetAngularVelocity(), true);
  };
  // Either collider of a pair may be the fluid, so both orders are tried; `apply` leaves at once
  // when the first does not use an effector.
  contacts_.ForEachTouchingTrigger([&](ColliderRecord* a, ColliderRecord* b) {
    apply(a, b);
    apply(b, a);
  });
}

}  // namespace engine
