/*
 * Answers rays and overlap tests over Box2D's shapes and the side triggers together, filtered by
 * layer and by whether queries hit triggers. The public queries go through CastRay or
 * QueryOverlap, which flush the world and refresh the layer bits before anything is filtered. A
 * ray for the nearest hit tries a separate ray tree first and falls back on Box2D's broad phase.
 * Overlaps hand each collider to a sink, which drops duplicates and says when it has enough.
 */
#include "platform/physics/PhysicsWorld.h"

// The world's queries: rays and overlaps with layer masks.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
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
// Queries.

bool PhysicsWorld::Accepts(const ColliderRecord* c, const b2Fixture* f, int layerMask) const {
  // A fixture without a collider record is never reported.
  if (!c) return false;
  if (f->IsSensor() && !queriesHitTriggers_) return false;
  return physics::InMask(*c, layerMask);
}

void PhysicsWorld::RefreshQueryLayers() {
  // Layers change seldom (a fighter's body joining a side, a corpse): the filter of every shape a
  // query meets then reads the record it holds already instead of going on to the object.
  const Engine* engine = Engine::Current();
  const unsigned long changes = engine ? engine->layerChanges() : 0;
  // An unchanged count means the stored bits still hold. Otherwise both parts of the ray tree are
  // marked for rebuilding along with the bits.
  if (changes == layerChangesSeen_) return;
  layerChangesSeen_ = changes;
  staticRaysStale_ = movingRaysStale_ = true;
  for (ColliderRecord* c : colliders_) c->queryLayerBit = physics::LayerBit(c->object->layer());
}

void PhysicsWorld::CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>* all, RaycastHit2D* nearest) {
  Flush();
  RefreshQueryLayers();
  // Unusable input counts as a miss and leaves the results as the caller set them. An infinite
  // distance passes, and is cut to `kMaxRayLength` below.
  if (!IsUsable(origin) || !IsUsable(direction) || std::isnan(distance) || !(distance > 0.0f)) return;
  const float length = direction.magnitude();
  if (length < 1e-6f) return;
  const float reach = std::min(distance, kMaxRayLength);
  // The direction's length does not matter: with (3, 4) and a distance of 10 the ray ends at
  // origin + (6, 8).
  const Vector2 end = origin + direction / length * reach;

  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(end);
  // Fractions run from 0 at `p1` to 1 at `p2`, so a hit at 0.25 of a ray 10 long is at distance
  // 2.5.
  input.maxFraction = 1.0f;

  // Box2D's tree. b2World::RayCast tests a fixture's shape before the callback sees it; the ray
  // instead asks the broad phase itself and tests a shape only when its layer and kind are wanted,
  // so a fighter's ray through its own limbs costs no exact tests. Fixtures are reported exactly
  // as Box2D would.
  struct Filtered {
    const PhysicsWorld* world;
    const b2BroadPhase* broadPhase;
    int mask;
    std::vector<RaycastHit2D>* all;
    RaycastHit2D* nearest;
    float reach;
    float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      // Giving back the current limit tells Box2D's walk to go on with the ray unshortened, as if
      // the shape were not there.
      if (!world->Accepts(ColliderOf(f), f, mask)) return in.maxFraction;
      b2RayCastOutput output;
      if (!f->RayCast(&output, in, proxy->childIndex)) return in.maxFraction;
      const RaycastHit2D hit = physics::MakeHit(ColliderOf(f), in, output, reach);
      if (!all) {
        *nearest = hit;
        return output.fraction;  // only something nearer may replace it
      }
      physics::KeepNearestOfCollider(*all, hit);
      // The ray keeps its full length, so colliders behind this one are still found.
      return 1.0f;
    }
  };
  // False means the ray tree could not decide. It has not written to `nearest` then, so the full
  // walk below starts clean.
  if (!all && CastRayStatic(input, reach, layerMask, nearest)) {
    CastRaySide(input, reach, layerMask, all, nearest);
    return;
  }
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  Filtered filtered{this, &broadPhase, layerMask, all, nearest, reach};
  broadPhase.RayCast(&filtered, input);
  // Comes after Box2D's walk, so that a nearest-hit ray looks at side triggers only up to the hit
  // it already has.
  CastRaySide(input, reach, layerMask, all, nearest);
  if (all)
    std::sort(all->begin(), all->end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

// To be told of a body whose shapes change; a null body is allowed, and one that is not static
// leaves the static part as it is.
void PhysicsWorld::NoteStaticShapes(const b2Body* body) {
  if (body && body->GetType() == b2_staticBody) staticRaysStale_ = true;
}

// Rebuilds lazily, at the first ray after a change, and only the part that is stale. Several
// changes between two rays cost one rebuild.
physics::StaticRayTree& PhysicsWorld::StaticRays() {
  if (!staticRays_) staticRays_ = std::make_unique<physics::StaticRayTree>();
  physics::StaticRayTree& tree = *staticRays_;
  if (!staticRaysStale_ && !movingRaysStale_) return tree;
  const bool statics = staticRaysStale_, moving = movingRaysStale_;
  staticRaysStale_ = movingRaysStale_ = false;
  if (statics) tree.Clear();
  if (moving) tree.ClearMoving();
  for (ColliderRecord* c : colliders_) {
    // A collider without fixtures has nothing to add, and its body is not looked at.
    if (c->fixtures.empty()) continue;
    const b2Body* body = c->body;
    // Kinematic bodies count as moving here, together with dynamic ones.
    if (body->GetType() != b2_staticBody) {
      if (moving)
        for (b2Fixture* f : c->fixtures) tree.AddMoving(*c, *f);
    } else if (statics && body->IsEnabled()) {
      for (b2Fixture* f : c->fixtures) tree.Add(*c, *f);
    }
  }
  return tree;
}

// True means the answer is final, a miss included. False sends the caller to Box2D's broad phase.
bool PhysicsWorld::CastRayStatic(const b2RayCastInput& input, float reach, int layerMask, RaycastHit2D* nearest) {
  physics::StaticRayTree& statics = StaticRays();
  if (!statics.Serves(layerMask) && !statics.ServesWithMoving(layerMask)) return false;
  // Kept local so that an unsure answer, even after `make` has run, leaves `nearest` untouched.
  RaycastHit2D hit{};
  auto make = [&](const ColliderRecord* c, const b2RayCastInput& in, const b2RayCastOutput& output) {
    hit = physics::MakeHit(c, in, output, reach);
  };
  switch (statics.Nearest(input, layerMask, queriesHitTriggers_, make)) {
    case physics::StaticRayTree::Answer::Unsure:
      return false;
    case physics::StaticRayTree::Answer::Found:
      *nearest = hit;
      return true;
    // `nearest` stays empty, and CastRay can still fill it from the side triggers.
    case physics::StaticRayTree::Answer::Missed:
      return true;
  }
  return false;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  // The nearest hit needs no list: a ray asks for one at every fighter's every step.
  RaycastHit2D hit{};
  // A miss gives back the empty hit.
  CastRay(origin, direction, distance, layerMask, nullptr, &hit);
  return hit;
}

// Gives each collider once, at its nearest hit, sorted from the origin outwards.
std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  CastRay(origin, direction, distance, layerMask, &hits, nullptr);
  return hits;
}

// A null `shape` asks about `point` alone, and `transform` may then be null too. The bounding box
// picks candidates from the tree, and the exact test follows in OverlapVisit.
void PhysicsWorld::QueryOverlap(const b2Shape* shape, const b2Transform* transform, Vector2 point, int layerMask,
                                OverlapSink sink, void* context) {
  Flush();
  RefreshQueryLayers();
  b2AABB box;
  const b2Vec2 p = ToB2(point);
  if (shape) {
    // Child 0 is the whole shape for the circles and boxes passed in here.
    shape->ComputeAABB(&box, *transform, 0);
  } else {
    // Gives the point a small box for the tree search; the exact test still uses the point itself.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  }
  struct Collector : b2QueryCallback {
    Collector(const PhysicsWorld* w, int m, const physics::OverlapVisit& v) : world(w), mask(m), visit(v) {}
    const PhysicsWorld* world;
    int mask;
    physics::OverlapVisit visit;
    bool ReportFixture(b2Fixture* f) override {
      const ColliderRecord* record = ColliderOf(f);
      if (!world->Accepts(record, f, mask)) return true;
      return visit.Offer(record->component, *f->GetShape(), f->GetBody()->GetTransform());
    }
  } collector(this, layerMask, {shape, transform, p, sink, context});
  world_->QueryAABB(&collector, box);
  // Skipped once the sink is full: a further call would put one more collider in than was asked
  // for.
  if (collector.visit.going) QueryOverlapSide(shape, transform, point, box, layerMask, sink, context);
}

namespace {

// Adds before it compares with `limit`, so the limit must be at least 1; the callers turn 0 away.
// The search for duplicates is needed because a collider's shapes may not follow each other in the
// walk.
struct ListSink {
  std::vector<Collider2D*>* out;
  size_t limit;
  static bool Add(void* self, Collider2D* c) {
    auto* s = static_cast<ListSink*>(self);
    if (std::find(s->out->begin(), s->out->end(), c) == s->out->end()) s->out->push_back(c);
    return s->out->size() < s->limit;
  }
};

struct ArraySink {
  Collider2D** results;
  size_t capacity;
  size_t count = 0;
  static bool Add(void* self, Collider2D* c) {
    auto* s = static_cast<ArraySink*>(self);
    // A duplicate does not use up a slot, so the count is of distinct colliders.
    for (size_t i = 0; i < s->count; ++i)
      if (s->results[i] == c) return true;
    // Writes without a check of its own. It relies on a capacity of at least 1 and on the walk
    // ending once false is returned.
    s->results[s->count++] = c;
    return s->count < s->capacity;
  }
};

bool UsableCircle(Vector2 point, float radius) { return IsUsable(point) && IsUsable(radius) && radius >= 0.0f; }

}  // namespace

void PhysicsWorld::OverlapCircle(Vector2 point, float radius, int layerMask, size_t limit,
                                 std::vector<Collider2D*>& out) {
  // Cleared before the checks, so refused input gives an empty list and not the last query's
  // colliders.
  out.clear();
  if (limit == 0 || !UsableCircle(point, radius)) return;
  b2CircleShape circle;
  // A radius of 0 is allowed and becomes a tiny circle.
  circle.m_radius = std::max(radius, 1e-4f);
  b2Transform at(ToB2(point), b2Rot(0.0f));
  ListSink sink{&out, limit};
  QueryOverlap(&circle, &at, point, layerMask, &ListSink::Add, &sink);
}

int PhysicsWorld::OverlapCircleNonAlloc(Vector2 point, float radius, int layerMask, Collider2D** results,
                                        size_t capacity) {
  // Refused input returns 0 and leaves the array as it was; otherwise only the first slots, up to
  // the returned count, are written.
  if (capacity == 0 || !results || !UsableCircle(point, radius)) return 0;
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-4f);
  b2Transform at(ToB2(point), b2Rot(0.0f));
  ArraySink sink{results, capacity};
  QueryOverlap(&circle, &at, point, layerMask, &ArraySink::Add, &sink);
  return static_cast<int>(sink.count);
}

void PhysicsWorld::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask, size_t limit,
                              std::vector<Collider2D*>& out) {
  out.clear();
  if (limit == 0 || !IsUsable(point) || !IsUsable(size) || !std::isfinite(angle)) return;
  // The sign of a size is ignored and a flat box gets a little thickness: a size of (-2, 0) gives
  // half extents of 1 and 0.0001.
  const float hx = std::max(std::abs(size.x) * 0.5f, 1e-4f), hy = std::max(std::abs(size.y) * 0.5f, 1e-4f);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  // `angle` is in degrees, while Box2D wants radians.
  b2Transform at(ToB2(point), b2Rot(angle * Mathf::Deg2Rad));
  ListSink sink{&out, limit};
  QueryOverlap(&box, &at, point, layerMask, &ListSink::Add, &sink);
}

void PhysicsWorld::OverlapPoint(Vector2 point, int layerMask, size_t limit, std::vector<Collider2D*>& out) {
  out.clear();
  if (limit == 0 || !IsUsable(point)) return;
  ListSink sink{&out, limit};
  QueryOverlap(nullptr, nullptr, point, layerMask, &ListSink::Add, &sink);
}

}  // namespace engine
