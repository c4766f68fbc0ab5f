#pragma once
// Triggers the physics world keeps beside Box2D's world (inside the physics layer only).
//
// A static body may hold a crowd of trigger colliders that never move (Rigidbody2D::keepTriggersAside:
// the bots' node triggers, hundreds of boxes in some arenas). As Box2D fixtures they were most of its
// broad phase: every moved proxy's pair search walked them, every body near them kept sensor contacts
// tested each step, and rays walked past them. Here their shapes live in a tree of their own, with
// their boxes as they are (they move only when their body is moved by hand), and the world finds
// what meets them itself, as Box2D finds a sensor's contacts (PhysicsWorld::UpdateSideContacts):
// at the start of each step, from the bodies' current transforms, for the shapes of awake dynamic
// bodies the layer matrix and the ignored pairs let meet them; a sleeping body's contacts keep their
// state. The queries look in this tree beside Box2D's.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/WorldRecords.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class ShapeBuilder;

/// The shapes of one collider kept aside, in its body's coordinates, and their leaves in the tree.
struct SideShapes {
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2EdgeShape> edges;
  std::vector<int32> proxies;
  int layer = 0;  // the layer counted for the collider

  size_t size() const { return polygons.size() + circles.size() + edges.size(); }
  /// Calls `fn(const b2Shape&)` for each shape, polygons first, then circles and edges.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const b2PolygonShape& s : polygons) fn(static_cast<const b2Shape&>(s));
    for (const b2CircleShape& s : circles) fn(static_cast<const b2Shape&>(s));
    for (const b2EdgeShape& s : edges) fn(static_cast<const b2Shape&>(s));
  }
};

class SideTriggers {
 public:
  /// A leaf of the tree: one shape of one collider.
  struct Leaf {
    ColliderRecord* collider = nullptr;
    const b2Shape* shape = nullptr;
  };
  /// A touching contact of a side shape with one child of a fixture of a moving body.
  struct Touch {
    int32 proxy = -1;
    ColliderRecord* trigger = nullptr;
    ColliderRecord* other = nullptr;
    b2Fixture* fixture = nullptr;
    int32 child = 0;
    bool seen = false;  // found again in this step's pass
  };

  SideTriggers() = default;
  SideTriggers(const SideTriggers&) = delete;
  SideTriggers& operator=(const SideTriggers&) = delete;

  /// Takes the collider's shapes (its body's transform places them); sets `c.side`.
  void Add(ColliderRecord& c, ShapeBuilder& shapes);
  /// Drops the collider's shapes (its touches must be gone first); clears `c.side`.
  void Remove(ColliderRecord& c);
  /// The collider's body was moved or switched on: its leaves take their new boxes.
  void Moved(const ColliderRecord& c);
  /// The collider's layer changed (`c.layer` holds the new one).
  void Relayer(const ColliderRecord& c);

  bool empty() const { return shapes_.empty(); }
  /// The layers of the colliders kept aside, as the contact filter last saw them.
  uint32_t layers() const { return layers_; }
  /// The layers the colliders kept aside are on now, as a query reads them (or more): watched through
  /// the changes below their holders (Transform::changesBelow), one comparison per holder.
  uint32_t QueryLayers();
  const b2DynamicTree& tree() const { return tree_; }
  const Leaf& leaf(int32 proxy) const { return leaves_[static_cast<size_t>(proxy)]; }
  /// The transform of a collider's shapes, and whether it may be met now (its body is enabled).
  static const b2Transform& TransformOf(const ColliderRecord& c) { return c.body->GetTransform(); }
  static bool Present(const ColliderRecord& c) { return c.body && c.body->IsEnabled(); }
  /// b2TestOverlap(trigger, 0, other, child, ...), with polygons that clearly overlap or clearly lie
  /// apart told by their faces' separations (a few dot products instead of a distance search).
  static bool Overlap(const b2Shape& trigger, const b2Transform& triggerXf, const b2Shape& other, int32 child,
                      const b2Transform& otherXf);

  // The touching contacts, in the order they began.
  std::vector<Touch>& touches() { return touches_; }
  const std::vector<Touch>& touches() const { return touches_; }
  /// The touch of this shape and fixture child, or null.
  Touch* FindTouch(int32 proxy, const b2Fixture* fixture, int32 child);
  Touch& AddTouch(const Touch& touch);
  /// Drops the touches `drop` says so of, keeping the others' order; calls `ended(touch)` for each.
  template <class Drop, class Ended>
  void DropTouches(Drop&& drop, Ended&& ended) {
    size_t out = 0;
    bool dropped = false;
    for (size_t i = 0; i < touches_.size(); ++i) {
      if (drop(touches_[i])) {
        ended(touches_[i]);
        dropped = true;
        continue;
      }
      touches_[out++] = touches_[i];
    }
    touches_.resize(out);
    if (dropped) Reindex();
  }

 private:
  struct TouchKey {
    int32 proxy;
    int32 child;
    const b2Fixture* fixture;
    bool operator==(const TouchKey&) const = default;
  };
  struct TouchKeyHash {
    size_t operator()(const TouchKey& k) const {
      return std::hash<const void*>()(k.fixture) ^ (static_cast<size_t>(k.proxy) * 0x9E3779B97F4A7C15ull) ^
             static_cast<size_t>(k.child);
    }
  };
  static TouchKey KeyOf(const Touch& t) { return {t.proxy, t.child, t.fixture}; }
  void Reindex();
  static b2AABB BoxOf(const b2Shape& shape, const b2Transform& xf);
  void Count(int layer, int change);

  /// The kept-aside colliders of one body and the layers their objects were last found on.
  struct Holder {
    const Transform* transform = nullptr;
    unsigned long seen = 0;  // transform->changesBelow() when `layers` was read
    uint32_t layers = 0;
    std::vector<const ColliderRecord*> members;
  };
  static const Transform* HolderOf(const ColliderRecord& c);

  b2DynamicTree tree_;
  std::vector<Leaf> leaves_;  // by proxy id
  std::unordered_map<const ColliderRecord*, SideShapes> shapes_;
  std::array<int, 32> layerCounts_{};
  uint32_t layers_ = 0;
  std::vector<Holder> holders_;
  std::vector<Touch> touches_;
  std::unordered_map<TouchKey, uint32_t, TouchKeyHash> touchIndex_;
};

}  // namespace engine::physics
