#pragma once
// The physics world's own tree for rays (inside the physics layer only).
//
// Box2D's broad phase holds every fixture, also the triggers nobody casts a ray at: the bots' node
// triggers alone are hundreds of leaves in some arenas, and every ray walked past them. This tree
// holds the same fixtures' boxes, but a trigger only once a ray may take its layer, and never the
// triggers of a holder (their body's transform, or their own) that has more than kCrowd of them on
// that layer: a ray that may take those walks Box2D's tree as before. PhysicsWorld::CastRay says how
// the nearest hit stays the one Box2D's tree gives.
//
// The tree is walked only while it leaves out enough triggers to pay for its upkeep (kWorthWalking).
// Keeping in step: leaves are made when a collider's fixtures are built and go with them; the leaves
// of bodies that are not static are brought to their fixtures' boxes before the first ray after a
// step that walks the tree, and a body or static collider moved by hand has its leaves brought at
// once, with fat boxes like Box2D's own (grown by kMargin more) so that a small move costs a
// comparison. The layer of a left-out trigger is watched through the changes counted below its
// holder (Transform::changesBelow): one comparison per holder and ray.
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/WorldRecords.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class QueryTree {
 public:
  /// A leaf: one child of one fixture.
  struct Leaf {
    b2Fixture* fixture = nullptr;
    int32 child = 0;
    int32 movingIndex = -1;  // place in moving_, or -1 for the fixture of a static collider
  };

  /// More triggers than this on one layer under one holder stay out of the tree.
  static constexpr size_t kCrowd = 32;
  /// A leaf's box is its fixture's grown by this much more than Box2D's fat boxes (rays are few and
  /// moves are many: a leaf is put in again less often, for a few more boxes a ray looks at).
  static constexpr float kMargin = 0.4f;
  /// Left-out triggers from which a ray saves more on them than the tree's upkeep costs a step.
  static constexpr size_t kWorthWalking = 128;

  QueryTree() = default;
  QueryTree(const QueryTree&) = delete;
  QueryTree& operator=(const QueryTree&) = delete;

  /// After the collider's fixtures were built.
  void Add(const ColliderRecord& c);
  /// Before the collider's fixtures go.
  void Remove(const ColliderRecord& c);
  /// The collider's body was moved, switched on or given another type outside a step, or the static
  /// collider's own body was moved.
  void Moved(const ColliderRecord& c);

  /// Brings the leaves of bodies that are not static to their fixtures' boxes, once after each step
  /// (`step` counts them, `dt` their length).
  void Refresh(uint64_t step, float dt);
  /// Whether the tree holds every trigger on `layers` (as their objects stand now), holding those it
  /// may; when not, the ray walks Box2D's tree.
  bool Covers(uint32_t layers);

  /// Whether it leaves out enough triggers to pay for its upkeep (rays walk Box2D's tree otherwise).
  /// The leaves are made when it first does (in the order of `colliders`, the world's list) and
  /// dropped again when it leaves out less than half as many.
  bool Walkable(const std::vector<ColliderRecord*>& colliders);
  const b2DynamicTree& tree() const { return tree_; }
  const Leaf& leaf(int32 proxy) const { return leaves_[static_cast<size_t>(proxy)]; }

 private:
  /// The left-out triggers under one holder (the transform of their body, or their own).
  struct Watch {
    const Transform* holder = nullptr;
    unsigned long seen = 0;  // holder->changesBelow() when the layers were last read
    std::vector<const ColliderRecord*> members;
    uint32_t layers = 0;
    uint32_t crowded = 0;  // layers found with more than kCrowd members
  };
  /// What the tree keeps for a collider: its leaves, or the watch it is left out under.
  struct Entry {
    std::vector<int32> proxies;
    int32 watch = -1;
  };

  static bool LeavesOut(const ColliderRecord& c);
  static const Transform* HolderOf(const ColliderRecord& c);
  void Hold(const ColliderRecord& c, Entry& entry);
  void MoveLeaf(int32 proxy, const b2Vec2& displacement);
  static b2AABB Grown(const b2AABB& box);
  /// Reads a watch's members again after a change below its holder; a member no longer below its
  /// holder can't be watched there and is held instead.
  void Reread(int32 watch);
  /// Holds a watch's members on `layers`, unless a layer has more than kCrowd of them.
  void HoldWanted(int32 watch, uint32_t layers);
  void Unwatch(int32 watch, size_t member);
  void SumLayers();
  void DropLeaves();

  b2DynamicTree tree_;
  std::vector<Leaf> leaves_;   // by proxy id
  std::vector<int32> moving_;  // proxies of fixtures on a Rigidbody2D's body
  std::unordered_map<const ColliderRecord*, Entry> entries_;
  std::vector<Watch> watches_;  // a removed watch is left empty for the next holder
  std::unordered_map<const Transform*, int32> watchOf_;
  uint32_t leftOutLayers_ = 0;  // the layers of the left-out triggers
  uint32_t crowdedLayers_ = 0;  // the layers some holder has too many of
  bool layersStale_ = false;
  size_t leftOut_ = 0;     // how many triggers are left out
  bool walkable_ = false;  // the leaves are made
  uint64_t step_ = ~uint64_t{0};
};

}  // namespace engine::physics
