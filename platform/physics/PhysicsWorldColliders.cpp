/*
 * Turns colliders into Box2D fixtures and takes them down again. Adding or changing a collider
 * only queues its record in dirty_; Flush later empties that queue through AttachCollider, which
 * finds the owning body, or makes a static one, and builds the shapes in that body's frame. Flush
 * then updates the masses that attaching or detaching marked, and last creates the waiting joints.
 * Paths that end contacts gather exit notes first, change the world next, and deliver the notes as
 * their final act, because callbacks may change the world again.
 */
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
#include "platform/physics/SideTriggers.h"
#include "platform/physics/StaticRayTree.h"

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

physics::ColliderRecord* PhysicsWorld::AddCollider(Collider2D& c) {
  auto [it, fresh] = colliderRecords_.try_emplace(&c);
  ColliderRecord& r = it->second;
  if (!fresh) return &r;
  r.component = &c;
  r.object = c.gameObject();
  r.queryLayerBit = physics::LayerBit(r.object->layer());
  colliders_.push_back(&r);
  colliderRunsStale_ = true;
  MarkDirty(r);
  return &r;
}

// The exit notes are taken while the fixtures still exist, and delivered after the record has left
// both lists and the map, so a callback cannot reach a half-removed collider. The reference r
// dangles once the map entry is erased.
void PhysicsWorld::RemoveCollider(Collider2D& c) {
  auto it = colliderRecords_.find(&c);
  if (it == colliderRecords_.end()) return;
  ColliderRecord& r = it->second;
  std::vector<ContactTable::ExitNote> exits;
  TakeContacts(r, exits);
  DestroyFixtures(r);
  Erase(colliders_, &r);
  colliderRunsStale_ = true;
  Erase(dirty_, &r);
  colliderRecords_.erase(it);
  DeliverExits(exits);
}

void PhysicsWorld::MarkDirty(ColliderRecord& c) {
  // The flag mirrors membership in dirty_, so repeated changes before a flush cost one rebuild.
  if (c.dirty) return;
  c.dirty = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::ColliderChanged(ColliderRecord& c) { MarkDirty(c); }

void PhysicsWorld::ColliderReset(ColliderRecord& c) {
  std::vector<ContactTable::ExitNote> exits;
  TakeContacts(c, exits);
  DestroyFixtures(c);
  MarkDirty(c);
  DeliverExits(exits);
}

void PhysicsWorld::TakeContacts(ColliderRecord& c, std::vector<ContactTable::ExitNote>& exits) {
  const GameObject* go = c.component->gameObject();
  const bool notifyOwnSide = go->activeInHierarchy() && !go->IsDestroyRequested();
  const size_t before = exits.size();
  contacts_.RemoveCollider(&c, notifyOwnSide, exits);
  // During a scene unload the table still forgets the pairs, but their notes are cut off. Only the
  // ones added here go, since callers pass one list through several colliders.
  if (!ExitsAllowed()) exits.resize(before);
  DropSideTouches(c, false);  // their pairs went with the others
}

// The nearest usable body wins, starting with the collider's own object. A disabled, dying or
// unrecorded body is skipped and the search goes on upward; null means the collider gets a static
// body of its own.
physics::BodyRecord* PhysicsWorld::FindOwner(const Collider2D& c) {
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (!rb || !rb->isActiveAndEnabled() || rb->IsDestroyRequested()) continue;
      if (BodyRecord* r = RecordOf(rb)) return r;
    }
  }
  return nullptr;
}

void PhysicsWorld::DestroyFixtures(ColliderRecord& c) {
  // As Box2D ends the contacts of a fixture it destroys (a rebuilt collider's contacts that go on
  // read as Stay).
  DropSideTouches(c, true);
  if (c.side) side_->Remove(c);
  if (c.body && !c.fixtures.empty()) {
    NoteStaticShapes(c.body);
    // The lists are edited only while current, which also guarantees that staticRays_ exists;
    // stale ones are made again anyway.
    if (c.body->GetType() != b2_staticBody && !movingRaysStale_) staticRays_->DropMoving(c);
    for (b2Fixture* f : c.fixtures) c.body->DestroyFixture(f);
  }
  c.fixtures.clear();
  if (c.staticBody) world_->DestroyBody(c.staticBody);
  c.staticBody = nullptr;
  if (c.owner) {
    // This shortens the owner's attached list, so a caller looping over that list must walk a
    // copy, as RemoveBody does.
    Erase(c.owner->attached, &c);
    MarkMassDirty(*c.owner);
    colliderRunsStale_ = true;
  }
  c.owner = nullptr;
  c.body = nullptr;
}

void PhysicsWorld::AttachCollider(ColliderRecord& c) {
  DestroyFixtures(c);
  Collider2D& collider = *c.component;
  Transform* t = collider.transform();
  c.syncParent = t->parent();
  c.builtScale = t->lossyScale();
  c.layer = collider.gameObject()->layer();
  BodyRecord* owner = FindOwner(collider);
  const Transform* ownerTransform = owner ? owner->component->transform() : nullptr;
  if (owner) {
    // Stores the lead of the collider's version over the body's. With 12 and 9 it is 3; if both
    // rise by one, 13 - 10 is still 3 and nothing is rebuilt, but a collider moving alone gives 14
    // - 10 = 4 and SyncFromTransforms marks it dirty.
    c.syncVersion = ownerTransform == t ? 0 : t->version() - ownerTransform->version();
  } else {
    c.syncVersion = t->version();
  }
  const Transform* frameTransform = owner ? ownerTransform : t;
  const Vector2 origin = frameTransform->position();
  const float degrees = frameTransform->rotation();
  if (!IsUsable(origin) || !std::isfinite(degrees)) {
    if (!c.warnedShapes) Log::Warning(Describe(collider) + ": its object's position is not finite; it has no shapes");
    c.warnedShapes = true;
    // The record stays without body or fixtures. With no static body to move, MoveStatic queues it
    // again once the sync sees a different version.
    return;
  }
  b2Body* body = nullptr;
  if (owner) {
    body = owner->body;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(origin);
    def.angle = degrees * Mathf::Deg2Rad;
    body = c.staticBody = world_->CreateBody(&def);
  }
  // The frame leaves scale out, so scale ends up in the shapes. With the body at (10, 0),
  // unrotated, and the collider at (12, 0) with scale 2, local (1, 0) is world (14, 0) and becomes
  // (4, 0) on the body.
  physics::ShapeBuilder shapes(Matrix2D::TRS(origin, degrees, Vector2::one()).Inverse() * t->localToWorldMatrix());
  collider.BuildShapes(shapes);
  if (shapes.skipped > 0 && !c.warnedShapes) {
    Log::Warning(Describe(collider) + ": " + std::to_string(shapes.skipped) +
                 " piece(s) too small or degenerate to simulate were left out");
    c.warnedShapes = true;
  }
  c.body = body;
  c.owner = owner;
  if (owner) {
    colliderRunsStale_ = true;
    owner->attached.push_back(&c);
    MarkMassDirty(*owner);
  }
  if (KeepsAside(collider, owner)) {
    sideTriggers().Add(c, shapes);
    pairSearchFirst_ = true;  // as a new fixture: its pairs are looked for as the step begins
    return;
  }
  auto nonNegative = [](float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; };
  b2FixtureDef def;
  // Sensors get zero density so they add no mass. Otherwise a negative or non-finite density
  // becomes 1, while 0 is kept.
  def.density = collider.isTrigger() ? 0.0f : nonNegative(collider.density(), 1.0f);
  def.friction = nonNegative(collider.friction(), 0.4f);
  def.restitution = nonNegative(collider.bounciness(), 0.0f);
  def.isSensor = collider.isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    // CreateFixture clones the shape, so the builder's copies may go when this method returns.
    c.fixtures.push_back(body->CreateFixture(&def));
    pairSearchFirst_ = true;
  };
  for (const auto& s : shapes.polygons) add(s);
  for (const auto& s : shapes.circles) add(s);
  for (const auto& s : shapes.edges) add(s);
  if (c.fixtures.empty()) return;
  if (body->GetType() == b2_staticBody)
    staticRaysStale_ = true;
  else if (!movingRaysStale_)
    for (b2Fixture* f : c.fixtures) staticRays_->AddMoving(c, *f);
}

void PhysicsWorld::Flush() {
  if (stepping_) return;
  if (bodiesUnsorted_) SortBodies();
  // While callbacks run, colliders that already have shapes keep them until the step, so that a
  // rebuild does not end contacts in the middle of their delivery.
  const bool keepBuilt = contacts_.dispatching();
  while (!dirty_.empty()) {
    std::vector<ColliderRecord*> batch;
    batch.swap(dirty_);
    for (ColliderRecord* c : batch) {
      if (!c->dirty) continue;
      if (keepBuilt && !c->fixtures.empty()) {
        // Still flagged dirty, it goes back in the queue for a later flush; the break after this
        // batch keeps the loop from spinning on it.
        dirty_.push_back(c);
        continue;
      }
      // Cleared before the build, so a change made during it can queue the collider again.
      c->dirty = false;
      AttachCollider(*c);
    }
    if (keepBuilt) break;
  }
  // Runs after the colliders because attaching and detaching them marks bodies here.
  if (!massDirty_.empty()) {
    std::vector<BodyRecord*> batch;
    batch.swap(massDirty_);
    for (BodyRecord* r : batch) UpdateMass(*r);
  }
  if (!pendingJoints_.empty()) {
    std::vector<JointRecord*> batch;
    batch.swap(pendingJoints_);
    for (JointRecord* j : batch) {
      j->pending = false;
      TryCreateJoint(*j);
    }
  }
}

}  // namespace engine
