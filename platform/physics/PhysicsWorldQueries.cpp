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
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/QueryTree.h"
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
// Queries.

bool PhysicsWorld::Accepts(const ColliderRecord* c, const b2Fixture* f, int layerMask) const {
  if (!c) return false;
  if (f->IsSensor() && !queriesHitTriggers_) return false;
  return LayerMask::Contains(layerMask, c->object->layer());
}

namespace {

/// Within this much of each other, two hits' fractions could come in either order depending on the
/// walk (a circle's test rounds against the ray's clipped length): a nearest hit that close to
/// another is asked of Box2D's tree, whose walk decides it as it always did.
constexpr float kNearTie = 1e-5f;

}  // namespace

void PhysicsWorld::CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask,
                           std::vector<RaycastHit2D>* all, RaycastHit2D* nearest) {
  Flush();
  if (!IsUsable(origin) || !IsUsable(direction) || std::isnan(distance) || !(distance > 0.0f)) return;
  const float length = direction.magnitude();
  if (length < 1e-6f) return;
  const float reach = std::min(distance, kMaxRayLength);
  const Vector2 end = origin + direction / length * reach;

  auto makeHit = [reach](const b2Fixture* f, const b2RayCastInput& input, const b2RayCastOutput& output) {
    const ColliderRecord* record = ColliderOf(f);
    Collider2D* c = record->component;
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = record->owner ? record->owner->component : nullptr;
    hit.transform = c->transform();
    hit.point = ToVector((1.0f - output.fraction) * input.p1 + output.fraction * input.p2);
    hit.normal = ToVector(output.normal);
    hit.fraction = output.fraction;
    hit.distance = output.fraction * reach;
    return hit;
  };
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(end);
  input.maxFraction = 1.0f;

  // The nearest hit, from the world's own tree: when it holds every trigger the ray may take, it
  // holds every fixture the ray could report, and the nearest is the one Box2D's tree gives unless
  // another hit comes within kNearTie of it (then the order of Box2D's walk decides, and the ray
  // walks Box2D's tree as below).
  physics::QueryTree& tree = queryTree();
  if (!all && tree.Walkable(colliders_) && (!queriesHitTriggers_ || tree.Covers(static_cast<uint32_t>(layerMask)))) {
    tree.Refresh(steps_, lastStep_);
    struct Nearest {
      const PhysicsWorld* world;
      const physics::QueryTree* tree;
      int mask;
      const b2Fixture* fixture = nullptr;
      b2RayCastOutput best{};
      float runnerUp = 2.0f;  // the next nearest fraction within reach of the best
      float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
        const physics::QueryTree::Leaf& leaf = tree->leaf(proxyId);
        b2Fixture* f = leaf.fixture;
        if (!f->GetBody()->IsEnabled() || !world->Accepts(ColliderOf(f), f, mask)) return in.maxFraction;
        b2RayCastOutput output;
        if (!f->RayCast(&output, in, leaf.child)) return in.maxFraction;
        if (!fixture || output.fraction < best.fraction) {
          if (fixture) runnerUp = best.fraction;
          fixture = f;
          best = output;
        } else {
          runnerUp = std::min(runnerUp, output.fraction);
        }
        // Only something near enough to the best may still matter.
        return std::min(1.0f, best.fraction + kNearTie);
      }
    } walk{this, &tree, layerMask};
    tree.tree().RayCast(&walk, input);
    if (!walk.fixture) return;
    if (walk.runnerUp - walk.best.fraction > kNearTie) {
      *nearest = makeHit(walk.fixture, input, walk.best);
      return;
    }
  }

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
    decltype(makeHit)* make;
    float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      if (!world->Accepts(ColliderOf(f), f, mask)) return in.maxFraction;
      b2RayCastOutput output;
      if (!f->RayCast(&output, in, proxy->childIndex)) return in.maxFraction;
      const RaycastHit2D hit = (*make)(f, in, output);
      if (!all) {
        *nearest = hit;
        return output.fraction;  // only something nearer may replace it
      }
      auto same =
          std::find_if(all->begin(), all->end(), [&](const RaycastHit2D& h) { return h.collider == hit.collider; });
      if (same == all->end())
        all->push_back(hit);
      else if (hit.fraction < same->fraction)
        *same = hit;
      return 1.0f;
    }
  };
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  Filtered filtered{this, &broadPhase, layerMask, all, nearest, &makeHit};
  broadPhase.RayCast(&filtered, input);
  if (all)
    std::sort(all->begin(), all->end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  // The nearest hit needs no list: a ray asks for one at every fighter's every step.
  RaycastHit2D hit{};
  CastRay(origin, direction, distance, layerMask, nullptr, &hit);
  return hit;
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  CastRay(origin, direction, distance, layerMask, &hits, nullptr);
  return hits;
}

void PhysicsWorld::QueryOverlap(const b2Shape* shape, const b2Transform* transform, Vector2 point, int layerMask,
                                OverlapSink sink, void* context) {
  Flush();
  b2AABB box;
  const b2Vec2 p = ToB2(point);
  if (shape) {
    shape->ComputeAABB(&box, *transform, 0);
  } else {
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  }
  struct Collector : b2QueryCallback {
    const PhysicsWorld* world;
    const b2Shape* shape;
    const b2Transform* transform;
    b2Vec2 point;
    int mask;
    OverlapSink sink;
    void* context;
    Collider2D* last = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      const ColliderRecord* record = ColliderOf(f);
      Collider2D* c = record ? record->component : nullptr;
      if (c == last || !world->Accepts(record, f, mask)) return true;
      const bool overlaps = shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, *transform, f->GetBody()->GetTransform())
                                  : f->TestPoint(point);
      if (!overlaps) return true;
      last = c;
      return sink(context, c);
    }
  } collector;
  collector.world = this;
  collector.shape = shape;
  collector.transform = transform;
  collector.point = p;
  collector.mask = layerMask;
  collector.sink = sink;
  collector.context = context;
  world_->QueryAABB(&collector, box);
}

namespace {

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
    for (size_t i = 0; i < s->count; ++i)
      if (s->results[i] == c) return true;
    s->results[s->count++] = c;
    return s->count < s->capacity;
  }
};

bool UsableCircle(Vector2 point, float radius) { return IsUsable(point) && IsUsable(radius) && radius >= 0.0f; }

}  // namespace

void PhysicsWorld::OverlapCircle(Vector2 point, float radius, int layerMask, size_t limit,
                                 std::vector<Collider2D*>& out) {
  out.clear();
  if (limit == 0 || !UsableCircle(point, radius)) return;
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-4f);
  b2Transform at(ToB2(point), b2Rot(0.0f));
  ListSink sink{&out, limit};
  QueryOverlap(&circle, &at, point, layerMask, &ListSink::Add, &sink);
}

int PhysicsWorld::OverlapCircleNonAlloc(Vector2 point, float radius, int layerMask, Collider2D** results,
                                        size_t capacity) {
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
  const float hx = std::max(std::abs(size.x) * 0.5f, 1e-4f), hy = std::max(std::abs(size.y) * 0.5f, 1e-4f);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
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

// ----------------------------------------------------------------------------------------------
// The tree for rays, kept in step with the fixtures.

physics::QueryTree& PhysicsWorld::queryTree() {
  if (!queryTree_) queryTree_ = std::make_unique<physics::QueryTree>();
  return *queryTree_;
}

void PhysicsWorld::NoteShapesBuilt(const ColliderRecord& c) { queryTree().Add(c); }

void PhysicsWorld::NoteShapesGoing(const ColliderRecord& c) {
  if (queryTree_) queryTree_->Remove(c);
}

void PhysicsWorld::NoteBodyMoved(const BodyRecord& r) {
  if (queryTree_)
    for (const ColliderRecord* c : r.attached) queryTree_->Moved(*c);
}

void PhysicsWorld::NoteColliderMoved(const ColliderRecord& c) {
  if (queryTree_) queryTree_->Moved(c);
}

}  // namespace engine
