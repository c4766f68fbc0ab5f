#include "platform/physics/PhysicsWorld.h"

// The triggers kept beside Box2D's world (SideTriggers.h): their contacts, found as Box2D finds a
// sensor's, and their part of the queries.

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SideTriggers.h"

namespace engine {

using physics::SideTriggers;

physics::SideTriggers& PhysicsWorld::sideTriggers() {
  if (!side_) side_ = std::make_unique<SideTriggers>();
  return *side_;
}

bool PhysicsWorld::KeepsAside(const Collider2D& c, const BodyRecord* owner) {
  return owner && owner->component->keepTriggersAside() && c.isTrigger() && owner->body->GetType() == b2_staticBody;
}

void PhysicsWorld::NoteBodyMoved(const BodyRecord& r) {
  if (!side_) return;
  for (const ColliderRecord* c : r.attached) side_->Moved(*c);
}

void PhysicsWorld::DropSideTouches(const ColliderRecord& c, bool end) {
  if (!side_ || side_->touches().empty()) return;
  side_->DropTouches([&](const SideTriggers::Touch& t) { return t.trigger == &c || t.other == &c; },
                     [&](const SideTriggers::Touch& t) {
                       if (end) contacts_.EndTrigger(t.trigger, t.other);
                     });
}

// Box2D updates a sensor's contacts at the start of its step, from the current transforms; a pair
// it has yet to find (after a refilter or a change of body type, which only mark the shapes) begins
// a step later, unless something else made the step begin by looking for new pairs. The same here.
void PhysicsWorld::UpdateSideContacts() {
  if (!side_) return;
  SideTriggers& side = *side_;
  if (side.empty() && side.touches().empty()) return;
  for (SideTriggers::Touch& t : side.touches()) t.seen = false;
  // The layers that may meet a side trigger: in practice a few crates and barrels.
  uint32_t meets = 0;
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
    if (side.layers() & (1u << layer)) meets |= collides_[static_cast<size_t>(layer)];
  struct Finder {
    PhysicsWorld* world;
    SideTriggers* side;
    ColliderRecord* other;
    b2Fixture* fixture;
    int32 child;
    const b2Transform* transform;
    bool QueryCallback(int32 proxy) {
      const SideTriggers::Leaf& leaf = side->leaf(proxy);
      ColliderRecord* trigger = leaf.collider;
      if (!SideTriggers::Present(*trigger) || !world->Meet(*trigger, *other)) return true;
      if (!SideTriggers::Overlap(*leaf.shape, SideTriggers::TransformOf(*trigger), *fixture->GetShape(), child,
                                 *transform))
        return true;
      if (SideTriggers::Touch* touch = side->FindTouch(proxy, fixture, child)) {
        touch->seen = true;
        return true;
      }
      if (world->Waits(*trigger) || world->Waits(*other)) return true;
      side->AddTouch({proxy, trigger, other, fixture, child, true});
      world->contacts_.BeginTrigger(trigger, other);
      return true;
    }
  };
  if (meets != 0 && !side.empty()) {
    for (BodyRecord* r : bodies_) {
      // Box2D pairs static shapes with dynamic bodies only, and updates a contact while a body is awake.
      b2Body* body = r->body;
      if (body->GetType() != b2_dynamicBody || !body->IsAwake() || !body->IsEnabled()) continue;
      for (ColliderRecord* c : r->attached) {
        if ((meets & (1u << c->layer)) == 0) continue;
        for (b2Fixture* f : c->fixtures) {
          const b2Shape* shape = f->GetShape();
          for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, body->GetTransform(), child);
            Finder finder{this, &side, c, f, child, &body->GetTransform()};
            side.tree().Query(&finder, box);
          }
        }
      }
    }
  }
  // What was not found again ends, but a sleeping body's contacts keep their state while the pair
  // may still meet.
  side.DropTouches(
      [&](const SideTriggers::Touch& t) {
        if (t.seen) return false;
        const b2Body* body = t.other->body;
        const bool asleep = body->GetType() == b2_dynamicBody && body->IsEnabled() && !body->IsAwake();
        return !(asleep && SideTriggers::Present(*t.trigger) && Meet(*t.trigger, *t.other));
      },
      [&](const SideTriggers::Touch& t) { contacts_.EndTrigger(t.trigger, t.other); });
}

void PhysicsWorld::CastRaySide(const b2RayCastInput& input, float reach, int layerMask, std::vector<RaycastHit2D>* all,
                               RaycastHit2D* nearest) {
  if (!side_ || side_->empty() || !queriesHitTriggers_ ||
      (side_->QueryLayers() & static_cast<uint32_t>(layerMask)) == 0)
    return;
  struct Walk {
    const PhysicsWorld* world;
    const SideTriggers* side;
    int mask;
    float reach;
    std::vector<RaycastHit2D>* all;
    RaycastHit2D* nearest;
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
      const SideTriggers::Leaf& leaf = side->leaf(proxy);
      const ColliderRecord* c = leaf.collider;
      if (!SideTriggers::Present(*c) || !physics::InMask(*c, mask)) return in.maxFraction;
      b2RayCastOutput output;
      if (!leaf.shape->RayCast(&output, in, SideTriggers::TransformOf(*c), 0)) return in.maxFraction;
      const RaycastHit2D hit = physics::MakeHit(c, in, output, reach);
      if (!all) {
        // Only a nearer hit replaces the one found so far (Box2D's, or an earlier one here).
        if (!*nearest || output.fraction < nearest->fraction) *nearest = hit;
        return std::min(in.maxFraction, nearest->fraction);
      }
      physics::KeepNearestOfCollider(*all, hit);
      return in.maxFraction;
    }
  } walk{this, side_.get(), layerMask, reach, all, nearest};
  b2RayCastInput clipped = input;
  if (!all && *nearest) clipped.maxFraction = nearest->fraction;
  side_->tree().RayCast(&walk, clipped);
}

bool PhysicsWorld::QueryOverlapSide(const b2Shape* shape, const b2Transform* transform, Vector2 point,
                                    const b2AABB& box, int layerMask, OverlapSink sink, void* context) {
  if (!side_ || side_->empty() || !queriesHitTriggers_ ||
      (side_->QueryLayers() & static_cast<uint32_t>(layerMask)) == 0)
    return true;
  struct Collector {
    const SideTriggers* side;
    int mask;
    physics::OverlapVisit visit;
    bool QueryCallback(int32 proxy) {
      const SideTriggers::Leaf& leaf = side->leaf(proxy);
      const ColliderRecord* c = leaf.collider;
      if (!SideTriggers::Present(*c) || !physics::InMask(*c, mask)) return true;
      return visit.Offer(c->component, *leaf.shape, SideTriggers::TransformOf(*c));
    }
  } collector{side_.get(), layerMask, {shape, transform, physics::ToB2(point), sink, context}};
  side_->tree().Query(&collector, box);
  return collector.visit.going;
}

}  // namespace engine
