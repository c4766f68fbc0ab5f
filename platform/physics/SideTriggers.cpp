/*
 * Keeps trigger shapes in a separate dynamic tree, with the bookkeeping to find them by proxy, by
 * layer and by touch. Adding a collider moves its built shapes into a map entry, and the tree's
 * leaves point into that entry until removal. Two layer masks are kept: one counted from the
 * records' layers, the other read from the objects when a query asks. Touches live in an ordered
 * list with a hash index beside it, and the two must change together.
 */
#include "platform/physics/SideTriggers.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"

namespace engine::physics {

// Child 0 is enough: polygons, circles and two-point edges have a single child each.
b2AABB SideTriggers::BoxOf(const b2Shape& shape, const b2Transform& xf) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  return box;
}

// A layer's bit stays set while at least one collider is counted on it: of two on layer 5,
// removing the first keeps the bit and removing the second clears it. The layer must be 0 to 31.
void SideTriggers::Count(int layer, int change) {
  int& count = layerCounts_[static_cast<size_t>(layer)];
  count += change;
  if (count > 0)
    layers_ |= 1u << layer;
  else
    layers_ &= ~(1u << layer);
}

void SideTriggers::Add(ColliderRecord& c, ShapeBuilder& built) {
  // References to elements of an unordered_map survive rehashing, so `c.side` and the shape
  // pointers in the leaves hold until this entry is erased. The shapes must be in place before
  // leaves are made.
  SideShapes& s = shapes_[&c];
  s.polygons = std::move(built.polygons);
  s.circles = std::move(built.circles);
  s.edges = std::move(built.edges);
  s.layer = c.layer;
  Count(s.layer, 1);
  c.side = &s;
  const Transform* holder = HolderOf(c);
  auto it = std::find_if(holders_.begin(), holders_.end(), [&](const Holder& h) { return h.transform == holder; });
  if (it == holders_.end()) it = holders_.insert(holders_.end(), Holder{holder, holder->changesBelow() - 1, 0, {}});
  it->members.push_back(&c);
  // One less than the current count can't equal it, which forces the reading.
  it->seen = holder->changesBelow() - 1;  // read again at the next query
  const b2Transform& xf = TransformOf(c);
  s.ForEach([&](const b2Shape& shape) {
    const int32 proxy = tree_.CreateProxy(BoxOf(shape, xf), nullptr);
    // Proxy ids index this list directly. The tree hands out freed ids again, so it grows only for
    // a new highest id.
    if (leaves_.size() <= static_cast<size_t>(proxy)) leaves_.resize(static_cast<size_t>(proxy) + 1);
    leaves_[static_cast<size_t>(proxy)] = Leaf{&c, &shape};
    s.proxies.push_back(proxy);
  });
}

// Does nothing for a collider that was never added. The leaves are cleared before the entry goes,
// because they point at its shapes.
void SideTriggers::Remove(ColliderRecord& c) {
  auto it = shapes_.find(&c);
  if (it == shapes_.end()) return;
  for (int32 proxy : it->second.proxies) {
    leaves_[static_cast<size_t>(proxy)] = Leaf{};
    tree_.DestroyProxy(proxy);
  }
  Count(it->second.layer, -1);
  shapes_.erase(it);
  // The holder is found by membership, not through the collider's owner. Erasing an emptied holder
  // invalidates the iterator, so the loop must end right there.
  for (auto h = holders_.begin(); h != holders_.end(); ++h) {
    auto member = std::find(h->members.begin(), h->members.end(), &c);
    if (member == h->members.end()) continue;
    h->members.erase(member);
    h->seen = h->transform->changesBelow() - 1;
    if (h->members.empty()) holders_.erase(h);
    break;
  }
  c.side = nullptr;
}

void SideTriggers::Moved(const ColliderRecord& c) {
  if (!c.side) return;
  const b2Transform& xf = TransformOf(c);
  // Add stored the proxies in ForEach order, so counting along pairs each shape with its own leaf.
  size_t i = 0;
  c.side->ForEach([&](const b2Shape& shape) {
    const int32 proxy = c.side->proxies[i++];
    tree_.MoveProxy(proxy, BoxOf(shape, xf), b2Vec2_zero);  // kept when the padded box still holds it
  });
}

const Transform* SideTriggers::HolderOf(const ColliderRecord& c) { return c.owner->component->transform(); }

// Rereads the members' layers only where the change count below a holder differs from the one last
// seen; other holders answer with their stored mask.
uint32_t SideTriggers::QueryLayers() {
  uint32_t layers = 0;
  for (Holder& h : holders_) {
    if (h.transform->changesBelow() != h.seen) {
      h.seen = h.transform->changesBelow();
      h.layers = 0;
      for (const ColliderRecord* c : h.members) {
        const Transform* t = c->component->transform();
        // One that left its holder (it is built again at the next step) can't be watched there.
        if (t != h.transform && !t->IsChildOf(h.transform)) {
          h.seen = h.transform->changesBelow() - 1;
          // Claims every layer, so no query passes over the collider, and leaves the count stale
          // so that the next query looks again.
          h.layers = ~0u;
          break;
        }
        h.layers |= 1u << c->object->layer();
      }
    }
    layers |= h.layers;
  }
  return layers;
}

// The side entry remembers which layer was counted, so the old count is lowered correctly even
// though the record already has the new layer.
void SideTriggers::Relayer(const ColliderRecord& c) {
  if (!c.side || c.side->layer == c.layer) return;
  Count(c.side->layer, -1);
  c.side->layer = c.layer;
  Count(c.side->layer, 1);
}

namespace {

/// The largest separation of `b` from a face of `a` (negative when every face has `b` behind it),
/// or at least `enough` as soon as one face keeps `b` that far.
float FaceSeparation(const b2PolygonShape& a, const b2Transform& xa, const b2PolygonShape& b, const b2Transform& xb,
                     float enough) {
  // With b's corners brought into a's space once, a's stored normals and vertices serve unchanged.
  const b2Transform bInA = b2MulT(xa, xb);
  b2Vec2 points[b2_maxPolygonVertices];
  for (int32 j = 0; j < b.m_count; ++j) points[j] = b2Mul(bInA, b.m_vertices[j]);
  float best = -b2_maxFloat;
  for (int32 i = 0; i < a.m_count; ++i) {
    const b2Vec2 n = a.m_normals[i];
    const float offset = b2Dot(n, a.m_vertices[i]);
    // The corner of b deepest behind this face decides how far the face keeps b away.
    float least = b2_maxFloat;
    for (int32 j = 0; j < b.m_count; ++j) least = std::min(least, b2Dot(n, points[j]));
    best = std::max(best, least - offset);
    if (best > enough) break;
  }
  return best;
}

}  // namespace

bool SideTriggers::Overlap(const b2Shape& trigger, const b2Transform& triggerXf, const b2Shape& other, int32 child,
                           const b2Transform& otherXf) {
  if (trigger.GetType() == b2Shape::e_polygon && other.GetType() == b2Shape::e_polygon) {
    // The cores' distance is at least the largest face separation, and zero when that is negative;
    // b2TestOverlap says they overlap when it is below the radii (plus a hair). Only a case within
    // kClear of either edge needs the distance search.
    constexpr float kClear = 1e-3f;
    const auto& a = static_cast<const b2PolygonShape&>(trigger);
    const auto& b = static_cast<const b2PolygonShape&>(other);
    // With radii of 0.01 each this is 0.021: a separation of 0.03 means apart, -0.002 means
    // overlapping, and 0.01 goes on to the distance search.
    const float apart = a.m_radius + b.m_radius + kClear;
    float separation = FaceSeparation(a, triggerXf, b, otherXf, apart);
    // The second polygon's faces are tried only if the first's did not settle it, as either may
    // hold the separating one.
    if (separation <= apart) separation = std::max(separation, FaceSeparation(b, otherXf, a, triggerXf, apart));
    if (separation > apart) return false;
    if (separation < -kClear) return true;
  }
  return b2TestOverlap(&trigger, 0, &other, child, triggerXf, otherXf);
}

// The pointer leads into the touch list, so adding or dropping touches can invalidate it.
SideTriggers::Touch* SideTriggers::FindTouch(int32 proxy, const b2Fixture* fixture, int32 child) {
  auto it = touchIndex_.find(TouchKey{proxy, child, fixture});
  return it == touchIndex_.end() ? nullptr : &touches_[it->second];
}

SideTriggers::Touch& SideTriggers::AddTouch(const Touch& touch) {
  // The size before the append is the new touch's position. An existing key would keep its old
  // position, so look with FindTouch first.
  touchIndex_.emplace(KeyOf(touch), static_cast<uint32_t>(touches_.size()));
  return touches_.emplace_back(touch);
}

// Dropping touches shifts the later ones down, which makes their stored positions wrong; all are
// rebuilt from the list.
void SideTriggers::Reindex() {
  touchIndex_.clear();
  for (size_t i = 0; i < touches_.size(); ++i) touchIndex_.emplace(KeyOf(touches_[i]), static_cast<uint32_t>(i));
}

}  // namespace engine::physics
