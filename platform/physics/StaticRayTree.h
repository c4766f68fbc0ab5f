#pragma once
// The shapes for the world's rays kept beside Box2D's tree (inside the physics layer only): the
// shapes of the static bodies in a tree of their own, and the shapes of the moving bodies by layer.
//
// Most rays ask for layers on which nothing moves (a fighter looking for the ground below it), yet
// Box2D's tree holds every shape, and such a ray walked past the fighters' limbs too. This tree holds
// the shapes of the enabled static bodies alone, and beside it the shapes of every body that is not
// static, listed by layer. A ray for the nearest hit walks the tree (or, where the static shapes are
// few, tests each against its own box) and then tests the few moving
// shapes on its layers one by one (a bot looking along the ground for the player's limbs, a crate or
// a mover on the ground's layer): it meets the same shapes as in Box2D's tree and tests each with
// Box2D's own test of the same segment, so the same shape is nearest at the same fraction. Only the
// order of the walk differs, which decides between shapes hit at exactly the same fraction; then (or
// when a hit lies at the ray's very start, or the ray's layers hold many moving shapes) the world asks
// Box2D's tree after all.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/WorldRecords.h"

namespace engine::physics {

class StaticRayTree {
 public:
  /// One child of one fixture.
  struct Leaf {
    ColliderRecord* collider = nullptr;
    b2Fixture* fixture = nullptr;
    int32 child = 0;
    uint32_t layerBit = 0;  // the collider's query layer when the tree or the lists were made
    bool sensor = false;
    b2AABB box{};  // a static shape's own box widened by kBoxMargin
  };
  /// What a walk found.
  enum class Answer { Found, Missed, Unsure };

  StaticRayTree() = default;
  StaticRayTree(const StaticRayTree&) = delete;
  StaticRayTree& operator=(const StaticRayTree&) = delete;

  /// Drops every static shape.
  void Clear();
  /// Takes every child of a fixture of an enabled static body.
  void Add(ColliderRecord& c, b2Fixture& f);
  /// Drops every moving shape.
  void ClearMoving();
  /// Takes every child of a fixture of a body that is not static (switched off or not: a switched-off
  /// body's shapes are passed over by the rays, as Box2D's tree does not hold them).
  void AddMoving(ColliderRecord& c, b2Fixture& f);
  /// Drops the moving shapes of a collider.
  void DropMoving(const ColliderRecord& c);
  /// Whether a ray with the mask can meet only static shapes.
  bool Serves(int layerMask) const { return (movingLayers_ & static_cast<uint32_t>(layerMask)) == 0; }
  /// Whether a ray with the mask meets few enough moving shapes to test them one by one.
  bool ServesWithMoving(int layerMask) const;

  /// Finds the nearest accepted shape along `input` (p1 to p2, maxFraction 1), static and moving,
  /// handing each nearer one to `makeHit(collider, input, output)`; Unsure when another shape lies at
  /// about the nearest fraction or a hit lies at the start, where only Box2D's walk can tell which it
  /// reports.
  template <class MakeHit>
  Answer Nearest(const b2RayCastInput& input, int layerMask, bool hitTriggers, const MakeHit& makeHit) const;

  /// The most static shapes a ray tests one by one against their boxes; with more, it walks the
  /// tree.
  static constexpr size_t kMostStaticScanned = 24;
  /// How far the box a shape is tested against reaches beyond the shape's own: as far as Box2D's
  /// tree fattens a box, so that a ray that only grazes a shape, which Box2D's test may take for a
  /// hit by rounding, is tested as Box2D's walk tests it.
  static constexpr float kBoxMargin = b2_aabbExtension;
  /// Fractions this close (relative) count as a tie.
  static constexpr float kCloseFraction = 1.0e-5f;
  /// The most moving shapes a ray's layers may hold for the ray to test them one by one; beyond,
  /// Box2D's tree finds those the ray passes near sooner.
  static constexpr size_t kMostMovingTested = 48;

 private:
  b2DynamicTree tree_;
  std::vector<Leaf> leaves_;  // by the index a proxy holds as its user data
  std::vector<int32> proxies_;
  std::array<std::vector<Leaf>, 32> moving_;  // the moving shapes by layer
  uint32_t movingLayers_ = 0;                 // the layers with moving shapes
};

template <class MakeHit>
StaticRayTree::Answer StaticRayTree::Nearest(const b2RayCastInput& input, int layerMask, bool hitTriggers,
                                             const MakeHit& makeHit) const {
  // Box2D's walk reports every shape its test accepts at the nearest fraction so far and keeps the
  // last reported, so its answer depends on its order only between shapes at about the same fraction
  // (a circle's test may accept one a rounding step beyond). Here the walk goes on a little beyond
  // the nearest and is unsure while another shape lies that close to it.
  struct Walk {
    const StaticRayTree* self;
    uint32_t mask;
    bool hitTriggers;
    const MakeHit* makeHit;
    bool found = false;
    bool unsure = false;
    bool stopped = false;
    float nearest = 1.0f;
    static bool Close(float a, float b) { return std::abs(a - b) <= kCloseFraction * std::max(a, b); }
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
      return Offer(self->leaves_[reinterpret_cast<uintptr_t>(self->tree_.GetUserData(proxy))], in);
    }
    /// Tests one shape; returns how far the ray goes on looking (0: no farther).
    float Offer(const Leaf& leaf, const b2RayCastInput& in) {
      if ((leaf.layerBit & mask) == 0 || (leaf.sensor && !hitTriggers)) return in.maxFraction;
      b2RayCastOutput output;
      if (!leaf.fixture->RayCast(&output, in, leaf.child)) return in.maxFraction;
      const float f = output.fraction;
      if (found) {
        const bool close = Close(f, nearest);
        if (!(f < nearest)) {
          unsure = unsure || close;
          return in.maxFraction;
        }
        unsure = close;  // a clearly nearer shape leaves the earlier ones clearly behind
      }
      found = true;
      nearest = f;
      (*makeHit)(leaf.collider, in, output);
      if (f <= 0.0f) {
        unsure = stopped = true;  // Box2D's walk stops at the first hit at the start, in its own order
        return 0.0f;
      }
      return std::min(1.0f, f * (1.0f + 2.0f * kCloseFraction));
    }
  } walk{this, static_cast<uint32_t>(layerMask), hitTriggers, &makeHit};
  // Whether the part of the ray still looked at reaches the box (widened by kBoxMargin).
  auto reaches = [](const b2RayCastInput& in, const b2AABB& box) {
    const b2Vec2 end = in.p1 + in.maxFraction * (in.p2 - in.p1);
    b2AABB span;
    span.lowerBound = b2Min(in.p1, end);
    span.upperBound = b2Max(in.p1, end);
    return b2TestOverlap(span, box);
  };
  b2RayCastInput in = input;
  if (leaves_.size() <= kMostStaticScanned) {
    // A few static shapes: each against its box is sooner done than a walk down the tree.
    for (const Leaf& leaf : leaves_) {
      if ((leaf.layerBit & walk.mask) == 0 || !reaches(in, leaf.box)) continue;
      in.maxFraction = walk.Offer(leaf, in);
      if (walk.stopped) break;
    }
  } else {
    tree_.RayCast(&walk, input);
  }
  // The moving shapes on the ray's layers.
  in.maxFraction = walk.found ? std::min(1.0f, walk.nearest * (1.0f + 2.0f * kCloseFraction)) : 1.0f;
  for (uint32_t layers = movingLayers_ & walk.mask; layers != 0 && !walk.stopped; layers &= layers - 1) {
    for (const Leaf& leaf : moving_[static_cast<size_t>(__builtin_ctz(layers))]) {
      if (!leaf.fixture->GetBody()->IsEnabled() || (leaf.sensor && !hitTriggers)) continue;
      // Box2D keeps a moving shape's own box around its last sweep beside the tree's fattened one.
      b2AABB box = leaf.fixture->GetAABB(leaf.child);
      box.lowerBound -= b2Vec2(kBoxMargin, kBoxMargin);
      box.upperBound += b2Vec2(kBoxMargin, kBoxMargin);
      if (!reaches(in, box)) continue;
      in.maxFraction = walk.Offer(leaf, in);
      if (walk.stopped) break;
    }
  }
  if (walk.unsure) return Answer::Unsure;
  return walk.found ? Answer::Found : Answer::Missed;
}

}  // namespace engine::physics
