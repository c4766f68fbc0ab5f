#include "platform/physics/PhysicsWorld.h"

// The world's bodies: making and removing them, mass, constraints, and following moved transforms.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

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

physics::BodyRecord* PhysicsWorld::AddBody(Rigidbody2D& rb) {
  auto [it, fresh] = bodyRecords_.try_emplace(&rb);
  BodyRecord& r = it->second;
  if (!fresh) return &r;
  r.component = &rb;
  Transform* t = rb.transform();
  Vector2 p = t->position();
  float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) {
    Log::Warning(Describe(rb) + ": the object's position or rotation is not finite; the body starts at the origin");
    p = {};
    degrees = 0.0f;
  }
  b2BodyDef def;
  def.type = ToB2(rb.bodyType());
  def.position = ToB2(p);
  def.angle = degrees * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(rb.velocity());
  def.angularVelocity = rb.angularVelocity() * Mathf::Deg2Rad;
  def.linearDamping = rb.drag();
  def.angularDamping = rb.angularDrag();
  def.gravityScale = rb.gravityScale();
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.continuous();
  def.enabled = rb.simulated();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  r.body = world_->CreateBody(&def);
  r.syncVersion = t->version();
  r.syncParent = t->parent();
  r.builtScale = t->lossyScale();
  r.depth = Depth(t);
  bodies_.push_back(&r);
  bodiesUnsorted_ = true;
  if (rb.continuous()) continuousBodies_.push_back(&r);
  // Colliders below the body now belong to it.
  for (ColliderRecord* c : colliders_)
    if (c->component->transform()->IsChildOf(t)) MarkDirty(*c);
  MarkMassDirty(r);
  // Joints that waited for this body.
  for (JointRecord* j : joints_)
    if (!j->joint && (j->component->gameObject() == rb.gameObject() || j->component->connectedBody() == &rb))
      RequestJointRebuild(*j);
  return &r;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  auto it = bodyRecords_.find(&rb);
  if (it == bodyRecords_.end()) return;
  BodyRecord& r = it->second;
  std::vector<ContactTable::ExitNote> exits;
  const std::vector<ColliderRecord*> attached = r.attached;
  for (ColliderRecord* c : attached) {
    TakeContacts(*c, exits);
    DestroyFixtures(*c);
    MarkDirty(*c);  // it finds its new home before the next step
  }
  for (JointRecord* j : joints_)
    if (j->ownBody == &rb || j->connectedBody == &rb) DestroyNativeJoint(*j);
  if (r.constraintJoint) world_->DestroyJoint(r.constraintJoint);
  world_->DestroyBody(r.body);
  Erase(bodies_, &r);
  Erase(massDirty_, &r);
  if (r.moveQueued || r.rotateQueued) Erase(moving_, &r);
  Erase(continuousBodies_, &r);
  bodyRecords_.erase(it);
  DeliverExits(exits);
}

physics::BodyRecord* PhysicsWorld::RecordOf(const Rigidbody2D* rb) {
  if (!rb) return nullptr;
  auto it = bodyRecords_.find(rb);
  return it == bodyRecords_.end() ? nullptr : &it->second;
}

void PhysicsWorld::MarkMassDirty(BodyRecord& r) {
  if (std::find(massDirty_.begin(), massDirty_.end(), &r) == massDirty_.end()) massDirty_.push_back(&r);
}

void PhysicsWorld::UpdateMass(BodyRecord& r) {
  const Rigidbody2D& rb = *r.component;
  b2Body* b = r.body;
  const bool fixedRotation = rb.freezeRotation();
  if (b->IsFixedRotation() != fixedRotation) b->SetFixedRotation(fixedRotation);
  if (b->GetType() == b2_dynamicBody) {
    b->ResetMassData();
    b2MassData fromShapes;
    b->GetMassData(&fromShapes);
    const bool hasMass = b->GetFixtureList() != nullptr &&
                         std::any_of(r.attached.begin(), r.attached.end(), [](const ColliderRecord* c) {
                           return !c->component->isTrigger() && c->component->density() > 0.0f && !c->fixtures.empty();
                         });
    const float shapeMass = hasMass ? fromShapes.mass : 0.0f;
    const float mass = rb.useAutoMass() ? (shapeMass > 0.0f ? shapeMass : 1.0f) : rb.mass();
    // Inertia about the shapes' centroid, scaled to the mass; a body without shapes gets a small one.
    float centroidInertia = hasMass ? (fromShapes.I - fromShapes.mass * b2Dot(fromShapes.center, fromShapes.center)) *
                                          (mass / fromShapes.mass)
                                    : 0.0f;
    centroidInertia = std::max(centroidInertia, mass * 1.0e-3f);
    const std::optional<Vector2>& custom = rb.customCenterOfMass();
    const b2Vec2 center = custom ? ToB2(*custom) : (hasMass ? fromShapes.center : b2Vec2_zero);
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = centroidInertia + mass * b2Dot(center, center);
    // Box2D takes the inertia about the origin and asserts that the part about the centre is positive.
    while (data.I - mass * b2Dot(center, center) <= 0.0f) data.I += centroidInertia;
    b->SetMassData(&data);
  }
  RebuildConstraint(r);
}

void PhysicsWorld::RebuildConstraint(BodyRecord& r) {
  if (r.constraintJoint) {
    world_->DestroyJoint(r.constraintJoint);
    r.constraintJoint = nullptr;
  }
  if (r.body->GetType() != b2_dynamicBody) return;
  const RigidbodyConstraints2D constraints = r.component->constraints();
  const bool fx = HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX);
  const bool fy = HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY);
  if (!fx && !fy) return;
  const b2Vec2 center = r.body->GetWorldCenter();
  if (fx && fy) {
    b2RevoluteJointDef def;  // pinned at its centre, free to turn unless its rotation is frozen too
    def.Initialize(anchor_, r.body, center);
    r.constraintJoint = world_->CreateJoint(&def);
  } else {
    b2WheelJointDef def;  // on a line through its centre, free to turn
    def.Initialize(anchor_, r.body, center, fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    r.constraintJoint = world_->CreateJoint(&def);
  }
}

void PhysicsWorld::SetBodyType(BodyRecord& r) {
  r.body->SetType(ToB2(r.component->bodyType()));
  staticRaysStale_ = movingRaysStale_ = true;
  for (ColliderRecord* c : r.attached) c->touchedAfterStep = steps_;
  NoteBodyMoved(r);
  // Triggers are kept aside only on a static body.
  if (r.component->keepTriggersAside()) RebuildAttached(r);
  UpdateMass(r);
}

void PhysicsWorld::RebuildAttached(BodyRecord& r) {
  for (ColliderRecord* c : r.attached)
    if (c->component->isTrigger()) MarkDirty(*c);
}

void PhysicsWorld::SetSimulated(BodyRecord& r) {
  const bool simulated = r.component->simulated();
  if (r.body->IsEnabled() == simulated) return;
  NoteStaticShapes(r.body);
  if (simulated) {
    r.body->SetEnabled(true);
    pairSearchFirst_ = true;
    NoteBodyMoved(r);
    return;
  }
  std::vector<ContactTable::ExitNote> exits;
  for (ColliderRecord* c : r.attached) TakeContacts(*c, exits);
  r.body->SetEnabled(false);
  DeliverExits(exits);
}

void PhysicsWorld::SetContinuous(BodyRecord& r) {
  const bool continuous = r.component->continuous();
  r.body->SetBullet(continuous);
  if (continuous)
    continuousBodies_.push_back(&r);
  else
    Erase(continuousBodies_, &r);
}

void PhysicsWorld::Teleport(BodyRecord& r, Vector2 position, float degrees) {
  Transform* t = r.component->transform();
  t->setPosition(position);
  t->setRotation(degrees);
  r.body->SetTransform(ToB2(position), degrees * Mathf::Deg2Rad);
  NoteStaticShapes(r.body);
  pairSearchFirst_ = true;
  NoteBodyMoved(r);
  r.body->SetAwake(true);
  r.syncVersion = t->version();
  r.syncParent = t->parent();
  if (r.constraintJoint) RebuildConstraint(r);
}

void PhysicsWorld::QueueMove(BodyRecord& r, Vector2 target) {
  if (!r.moveQueued && !r.rotateQueued) moving_.push_back(&r);
  r.moveQueued = true;
  r.moveTarget = target;
}

void PhysicsWorld::QueueRotation(BodyRecord& r, float degrees) {
  if (!r.moveQueued && !r.rotateQueued) moving_.push_back(&r);
  r.rotateQueued = true;
  r.rotateTarget = degrees;
}

void PhysicsWorld::SyncBodyFromTransform(BodyRecord& r) {
  Transform* t = r.component->transform();
  r.syncVersion = t->version();
  r.syncParent = t->parent();
  const int depth = Depth(t);
  if (depth != r.depth) {
    r.depth = depth;
    bodiesUnsorted_ = true;
  }
  const Vector2 p = t->position();
  const float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) {
    if (!r.warnedBadPose)
      Log::Warning(Describe(*r.component) + ": the object was moved to a position that is not finite; the body stays");
    r.warnedBadPose = true;
    return;
  }
  const Vector2 scale = t->lossyScale();
  if (scale != r.builtScale) {
    r.builtScale = scale;
    for (ColliderRecord* c : r.attached) MarkDirty(*c);
    RebuildJointsOf(*r.component);
  }
  b2Body* b = r.body;
  const float radians = degrees * Mathf::Deg2Rad;
  if (b2DistanceSquared(b->GetPosition(), ToB2(p)) > 1e-12f || std::abs(b->GetAngle() - radians) > 1e-6f) {
    b->SetTransform(ToB2(p), radians);
    NoteStaticShapes(b);
    pairSearchFirst_ = true;
    NoteBodyMoved(r);
    b->SetAwake(true);
    if (r.constraintJoint) RebuildConstraint(r);
  }
}

namespace {
// Asks for the cache lines of [p + begin, p + end) ahead of their use.
void PrefetchSpan(const void* p, size_t begin, size_t end) {
  const char* first = static_cast<const char*>(p) + begin;
  const char* last = static_cast<const char*>(p) + end - 1;
  for (const char* line = first; line <= last; line += 64) __builtin_prefetch(line);
  __builtin_prefetch(last);
}
}  // namespace

void PhysicsWorld::SyncFromTransforms() {
  // Each body's record, component and transform lie apart in memory, and the pass reads little of
  // each: the record four bodies on (its fields up to the built scale), and two on its component's
  // object and transform pointers (its first fields past Object's) and the fields of the transform
  // seen last time past Component's are fetched while this body is looked at. A prefetch never
  // faults, so that transform may have been replaced since.
  const size_t n = bodies_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 4 < n) PrefetchSpan(bodies_[i + 4], 0, offsetof(BodyRecord, builtScale));
    if (i + 2 < n) {
      const BodyRecord* ahead = bodies_[i + 2];
      PrefetchSpan(ahead->component, sizeof(Object), sizeof(Object) + 2 * sizeof(void*));
      if (ahead->seenTransform) PrefetchSpan(ahead->seenTransform, sizeof(Component), sizeof(Transform));
    }
    BodyRecord* r = bodies_[i];
    const Transform* t = r->component->transform();
    if (t->version() != r->syncVersion || t->parent() != r->syncParent) SyncBodyFromTransform(*r);
    // A body's colliders lie at or below its transform: when nothing there changed since the last
    // pass, none of them moved against the body or changed layer (a static holder of hundreds of
    // trigger boxes costs one comparison a step).
    r->collidersResting = t == r->seenTransform && t->changesBelow() == r->seenChangesBelow;
    // Nothing below changes the transforms, so what this pass sees is taken now.
    r->seenTransform = t;
    r->seenChangesBelow = t->changesBelow();
  }
  if (colliderRunsStale_) MakeColliderRuns();
  for (size_t i = 0; i < colliders_.size();) {
    ColliderRecord* c = colliders_[i];
    if (c->owner && c->owner->collidersResting) {
      i = colliderRunEnd_[i];  // the body's neighbouring colliders rest with it
      continue;
    }
    ++i;
    if (c->dirty) continue;
    const int layer = c->component->gameObject()->layer();
    if (layer != c->layer) {
      c->layer = layer;
      Refilter(*c);
    }
    const Transform* t = c->component->transform();
    if (c->owner) {
      const Transform* bodyTransform = c->owner->seenTransform;  // taken in this pass, above
      if (t != bodyTransform && t->version() - bodyTransform->version() != c->syncVersion) MarkDirty(*c);
    } else if (t->version() != c->syncVersion || t->parent() != c->syncParent) {
      MoveStatic(*c);
    }
  }
}

void PhysicsWorld::MakeColliderRuns() {
  // From the back: a collider's run ends where the next one's does when both are on one body.
  const size_t n = colliders_.size();
  colliderRunEnd_.resize(n);
  for (size_t i = n; i-- > 0;) {
    const bool sameBodyAsNext = i + 1 < n && colliders_[i]->owner && colliders_[i]->owner == colliders_[i + 1]->owner;
    colliderRunEnd_[i] = sameBodyAsNext ? colliderRunEnd_[i + 1] : static_cast<uint32_t>(i + 1);
  }
  colliderRunsStale_ = false;
}

void PhysicsWorld::MoveStatic(ColliderRecord& c) {
  Transform* t = c.component->transform();
  c.syncVersion = t->version();
  if (!c.staticBody || t->parent() != c.syncParent || t->lossyScale() != c.builtScale || FindOwner(*c.component)) {
    MarkDirty(c);
    return;
  }
  const Vector2 p = t->position();
  const float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) return;
  c.staticBody->SetTransform(ToB2(p), degrees * Mathf::Deg2Rad);
  NoteStaticShapes(c.staticBody);
  pairSearchFirst_ = true;
}

void PhysicsWorld::SortBodies() {
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
  bodiesUnsorted_ = false;
}

void PhysicsWorld::SyncTransforms() {
  if (stepping_) return;
  SyncFromTransforms();
  Flush();
}

}  // namespace engine
