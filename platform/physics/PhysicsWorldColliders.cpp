#include "platform/physics/PhysicsWorld.h"

// The world's colliders: their fixtures, built on the body that owns them or on a static body of their own.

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
// Colliders.

void PhysicsWorld::AddCollider(Collider2D& c) {
  if (c.registered_) return;
  c.world_ = this;
  c.registered_ = true;
  colliders_.push_back(&c);
  MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  if (!c.registered_) return;
  std::vector<ContactTable::ExitNote> exits;
  TakeContacts(c, exits);
  DestroyFixtures(c);
  c.registered_ = false;
  c.dirty_ = false;
  Erase(colliders_, &c);
  Erase(dirty_, &c);
  DeliverExits(exits);
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
  if (c.dirty_ || !c.registered_) return;
  c.dirty_ = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::ColliderChanged(Collider2D& c) { MarkDirty(c); }

void PhysicsWorld::ColliderReset(Collider2D& c) {
  if (!c.registered_) return;
  std::vector<ContactTable::ExitNote> exits;
  TakeContacts(c, exits);
  DestroyFixtures(c);
  MarkDirty(c);
  DeliverExits(exits);
}

void PhysicsWorld::TakeContacts(Collider2D& c, std::vector<ContactTable::ExitNote>& exits) {
  const GameObject* go = c.gameObject();
  const bool notifyOwnSide = go->activeInHierarchy() && !go->IsDestroyRequested();
  const size_t before = exits.size();
  contacts_.RemoveCollider(&c, notifyOwnSide, exits);
  if (!ExitsAllowed()) exits.resize(before);
}

Rigidbody2D* PhysicsWorld::FindOwner(const Collider2D& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->body_ && rb->isActiveAndEnabled() && !rb->IsDestroyRequested()) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
  if (c.body_)
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
  c.fixtures_.clear();
  if (c.staticBody_) world_->DestroyBody(c.staticBody_);
  c.staticBody_ = nullptr;
  if (c.rigidbody_) {
    Erase(c.rigidbody_->attached_, &c);
    MarkMassDirty(*c.rigidbody_);
  }
  c.rigidbody_ = nullptr;
  c.body_ = nullptr;
}

void PhysicsWorld::AttachCollider(Collider2D& c) {
  DestroyFixtures(c);
  Transform* t = c.transform();
  c.syncParent_ = t->parent();
  c.builtScale_ = t->lossyScale();
  c.layer_ = c.gameObject()->layer();
  Rigidbody2D* owner = FindOwner(c);
  if (owner) {
    c.syncVersion_ = owner->transform() == t ? 0 : t->version() - owner->transform()->version();
  } else {
    c.syncVersion_ = t->version();
  }
  const Transform* frameTransform = owner ? owner->transform() : t;
  const Vector2 origin = frameTransform->position();
  const float degrees = frameTransform->rotation();
  if (!IsUsable(origin) || !std::isfinite(degrees)) {
    if (!c.warnedShapes_) Log::Warning(Describe(c) + ": its object's position is not finite; it has no shapes");
    c.warnedShapes_ = true;
    return;
  }
  b2Body* body = nullptr;
  if (owner) {
    body = owner->body_;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(origin);
    def.angle = degrees * Mathf::Deg2Rad;
    body = c.staticBody_ = world_->CreateBody(&def);
  }
  physics::ShapeBuilder shapes(Matrix2D::TRS(origin, degrees, Vector2::one()).Inverse() * t->localToWorldMatrix());
  c.BuildShapes(shapes);
  if (shapes.skipped > 0 && !c.warnedShapes_) {
    Log::Warning(Describe(c) + ": " + std::to_string(shapes.skipped) +
                 " piece(s) too small or degenerate to simulate were left out");
    c.warnedShapes_ = true;
  }
  auto nonNegative = [](float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; };
  b2FixtureDef def;
  def.density = c.isTrigger_ ? 0.0f : nonNegative(c.density_, 1.0f);
  def.friction = nonNegative(c.material_.friction, 0.4f);
  def.restitution = nonNegative(c.material_.bounciness, 0.0f);
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    c.fixtures_.push_back(body->CreateFixture(&def));
  };
  for (const auto& s : shapes.polygons) add(s);
  for (const auto& s : shapes.circles) add(s);
  for (const auto& s : shapes.edges) add(s);
  c.body_ = body;
  c.rigidbody_ = owner;
  if (owner) {
    owner->attached_.push_back(&c);
    MarkMassDirty(*owner);
  }
}

void PhysicsWorld::Flush() {
  if (stepping_) return;
  if (bodiesUnsorted_) SortBodies();
  // While callbacks run, colliders that already have shapes keep them until the step, so that a
  // rebuild does not end contacts in the middle of their delivery.
  const bool keepBuilt = contacts_.dispatching();
  while (!dirty_.empty()) {
    std::vector<Collider2D*> batch;
    batch.swap(dirty_);
    for (Collider2D* c : batch) {
      if (!c->registered_ || !c->dirty_) continue;
      if (keepBuilt && !c->fixtures_.empty()) {
        dirty_.push_back(c);
        continue;
      }
      c->dirty_ = false;
      AttachCollider(*c);
    }
    if (keepBuilt) break;
  }
  if (!massDirty_.empty()) {
    std::vector<Rigidbody2D*> batch;
    batch.swap(massDirty_);
    for (Rigidbody2D* rb : batch) UpdateMass(*rb);
  }
  if (!pendingJoints_.empty()) {
    std::vector<Joint2D*> batch;
    batch.swap(pendingJoints_);
    for (Joint2D* j : batch) {
      j->pending_ = false;
      TryCreateJoint(*j);
    }
  }
}

}  // namespace engine
