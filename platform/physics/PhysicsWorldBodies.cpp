#include "platform/physics/PhysicsWorld.h"

// The world's bodies: making and removing them, mass, constraints, and following moved transforms.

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
// Bodies.

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  rb.world_ = this;
  rb.CheckFields();
  Transform* t = rb.transform();
  Vector2 p = t->position();
  float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) {
    Log::Warning(Describe(rb) + ": the object's position or rotation is not finite; the body starts at the origin");
    p = {};
    degrees = 0.0f;
  }
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position = ToB2(p);
  def.angle = degrees * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.continuous_;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.syncVersion_ = t->version();
  rb.syncParent_ = t->parent();
  rb.builtScale_ = t->lossyScale();
  rb.depth_ = Depth(t);
  bodies_.push_back(&rb);
  bodiesUnsorted_ = true;
  // Colliders below the body now belong to it.
  for (Collider2D* c : colliders_)
    if (c->transform()->IsChildOf(t)) MarkDirty(*c);
  MarkMassDirty(rb);
  // Joints that waited for this body.
  for (Joint2D* j : joints_)
    if (!j->joint_ && (j->gameObject() == rb.gameObject() || j->connectedBody_.get() == &rb)) RequestJointRebuild(*j);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  std::vector<ContactTable::ExitNote> exits;
  const std::vector<Collider2D*> attached = rb.attached_;
  for (Collider2D* c : attached) {
    TakeContacts(*c, exits);
    DestroyFixtures(*c);
    if (c->registered_) MarkDirty(*c);  // it finds its new home before the next step
  }
  for (Joint2D* j : joints_)
    if (j->ownBody_ == &rb || j->connectedNative_ == &rb) DestroyNativeJoint(*j);
  if (rb.constraintJoint_) {
    world_->DestroyJoint(rb.constraintJoint_);
    rb.constraintJoint_ = nullptr;
  }
  rb.velocity_ = ToVector(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.attached_.clear();
  rb.moveQueued_ = rb.rotateQueued_ = false;
  Erase(bodies_, &rb);
  Erase(massDirty_, &rb);
  DeliverExits(exits);
}

void PhysicsWorld::MarkMassDirty(Rigidbody2D& rb) {
  if (std::find(massDirty_.begin(), massDirty_.end(), &rb) == massDirty_.end()) massDirty_.push_back(&rb);
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b) return;
  const bool fixedRotation = rb.freezeRotation();
  if (b->IsFixedRotation() != fixedRotation) b->SetFixedRotation(fixedRotation);
  if (b->GetType() == b2_dynamicBody) {
    b->ResetMassData();
    b2MassData fromShapes;
    b->GetMassData(&fromShapes);
    const bool hasMass = b->GetFixtureList() != nullptr && std::any_of(rb.attached_.begin(), rb.attached_.end(), [](const Collider2D* c) {
                           return !c->isTrigger_ && c->density_ > 0.0f && !c->fixtures_.empty();
                         });
    const float shapeMass = hasMass ? fromShapes.mass : 0.0f;
    const float mass = rb.useAutoMass_ ? (shapeMass > 0.0f ? shapeMass : 1.0f) : rb.mass_;
    // Inertia about the shapes' centroid, scaled to the mass; a body without shapes gets a small one.
    float centroidInertia = hasMass ? (fromShapes.I - fromShapes.mass * b2Dot(fromShapes.center, fromShapes.center)) *
                                          (mass / fromShapes.mass)
                                    : 0.0f;
    centroidInertia = std::max(centroidInertia, mass * 1.0e-3f);
    const b2Vec2 center = rb.customCenter_ ? ToB2(*rb.customCenter_) : (hasMass ? fromShapes.center : b2Vec2_zero);
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = centroidInertia + mass * b2Dot(center, center);
    // Box2D takes the inertia about the origin and asserts that the part about the centre is positive.
    while (data.I - mass * b2Dot(center, center) <= 0.0f) data.I += centroidInertia;
    b->SetMassData(&data);
  }
  RebuildConstraint(rb);
}

void PhysicsWorld::RebuildConstraint(Rigidbody2D& rb) {
  if (rb.constraintJoint_) {
    world_->DestroyJoint(rb.constraintJoint_);
    rb.constraintJoint_ = nullptr;
  }
  if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
  const bool fx = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
  const bool fy = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!fx && !fy) return;
  const b2Vec2 center = rb.body_->GetWorldCenter();
  if (fx && fy) {
    b2RevoluteJointDef def;  // pinned at its centre, free to turn unless its rotation is frozen too
    def.Initialize(anchor_, rb.body_, center);
    rb.constraintJoint_ = world_->CreateJoint(&def);
  } else {
    b2WheelJointDef def;  // on a line through its centre, free to turn
    def.Initialize(anchor_, rb.body_, center, fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    rb.constraintJoint_ = world_->CreateJoint(&def);
  }
}

void PhysicsWorld::SetBodyType(Rigidbody2D& rb) {
  if (!rb.body_) return;
  rb.body_->SetType(ToB2(rb.bodyType_));
  UpdateMass(rb);
}

void PhysicsWorld::SetSimulated(Rigidbody2D& rb) {
  if (!rb.body_ || rb.body_->IsEnabled() == rb.simulated_) return;
  if (rb.simulated_) {
    rb.body_->SetEnabled(true);
    return;
  }
  std::vector<ContactTable::ExitNote> exits;
  for (Collider2D* c : rb.attached_) TakeContacts(*c, exits);
  rb.body_->SetEnabled(false);
  DeliverExits(exits);
}

void PhysicsWorld::Teleport(Rigidbody2D& rb, Vector2 position, float degrees) {
  Transform* t = rb.transform();
  t->setPosition(position);
  t->setRotation(degrees);
  if (!rb.body_) return;
  rb.body_->SetTransform(ToB2(position), degrees * Mathf::Deg2Rad);
  rb.body_->SetAwake(true);
  rb.syncVersion_ = t->version();
  rb.syncParent_ = t->parent();
  if (rb.constraintJoint_) RebuildConstraint(rb);
}

void PhysicsWorld::SyncBodyFromTransform(Rigidbody2D& rb) {
  Transform* t = rb.transform();
  rb.syncVersion_ = t->version();
  rb.syncParent_ = t->parent();
  const int depth = Depth(t);
  if (depth != rb.depth_) {
    rb.depth_ = depth;
    bodiesUnsorted_ = true;
  }
  const Vector2 p = t->position();
  const float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) {
    if (!rb.warnedBadPose_) Log::Warning(Describe(rb) + ": the object was moved to a position that is not finite; the body stays");
    rb.warnedBadPose_ = true;
    return;
  }
  const Vector2 scale = t->lossyScale();
  if (scale != rb.builtScale_) {
    rb.builtScale_ = scale;
    for (Collider2D* c : rb.attached_) MarkDirty(*c);
    RebuildJointsOf(rb);
  }
  b2Body* b = rb.body_;
  const float radians = degrees * Mathf::Deg2Rad;
  if (b2DistanceSquared(b->GetPosition(), ToB2(p)) > 1e-12f || std::abs(b->GetAngle() - radians) > 1e-6f) {
    b->SetTransform(ToB2(p), radians);
    b->SetAwake(true);
    if (rb.constraintJoint_) RebuildConstraint(rb);
  }
}

void PhysicsWorld::SyncFromTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    const Transform* t = rb->transform();
    if (t->version() != rb->syncVersion_ || t->parent() != rb->syncParent_) SyncBodyFromTransform(*rb);
  }
  for (Collider2D* c : colliders_) {
    if (c->dirty_) continue;
    const int layer = c->gameObject()->layer();
    if (layer != c->layer_) {
      c->layer_ = layer;
      Refilter(*c);
    }
    const Transform* t = c->transform();
    if (c->rigidbody_) {
      const Transform* bodyTransform = c->rigidbody_->transform();
      if (t != bodyTransform && t->version() - bodyTransform->version() != c->syncVersion_) MarkDirty(*c);
    } else if (t->version() != c->syncVersion_ || t->parent() != c->syncParent_) {
      MoveStatic(*c);
    }
  }
}

void PhysicsWorld::MoveStatic(Collider2D& c) {
  Transform* t = c.transform();
  c.syncVersion_ = t->version();
  if (!c.staticBody_ || t->parent() != c.syncParent_ || t->lossyScale() != c.builtScale_ || FindOwner(c)) {
    MarkDirty(c);
    return;
  }
  const Vector2 p = t->position();
  const float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) return;
  c.staticBody_->SetTransform(ToB2(p), degrees * Mathf::Deg2Rad);
}

void PhysicsWorld::SortBodies() {
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
  bodiesUnsorted_ = false;
}

void PhysicsWorld::SyncTransforms() {
  if (stepping_) return;
  SyncFromTransforms();
  Flush();
}

}  // namespace engine
