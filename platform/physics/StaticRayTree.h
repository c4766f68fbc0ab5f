#pragma once
// The shapes of the static bodies in a tree of their own, for the world's rays (inside the physics
// layer only).
//
// Most rays ask for layers on which nothing moves (a fighter looking for the ground below it), yet
// Box2D's tree holds every shape, and such a ray walked past the fighters' limbs too. This tree holds
// the shapes of the enabled static bodies alone, and beside it the layers of every shape on a body
// that is not static. A ray for the nearest hit whose layers meet none of those walks here instead:
// it meets the same shapes as in Box2D's tree and tests each with Box2D's own test of the same
// segment, so the same shape is nearest at the same fraction. Only the order of the walk differs,
// which decides between shapes hit at exactly the same fraction; then (or when a hit lies at the
// ray's very start) the world asks Box2D's tree after all.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/WorldRecords.h"

namespace engine::physics {

class StaticRayTree {
 public:
  /// One child of one fixture of a static body.
  struct Leaf {
    ColliderRecord* collider = nullptr;
    b2Fixture* fixture = nullptr;
    int32 child = 0;
    uint32_t layerBit = 0;  // the collider's query layer when the tree was made
    bool sensor = false;
  };
  /// What a walk found.
  enum class Answer { Found, Missed, Unsure };

  StaticRayTree() = default;
  StaticRayTree(const StaticRayTree&) = delete;
  StaticRayTree& operator=(const StaticRayTree&) = delete;

  /// Drops every shape and forgets the moving layers.
  void Clear();
  /// Takes every child of a fixture of an enabled static body.
  void Add(ColliderRecord& c, b2Fixture& f);
  /// Counts the layer of a collider with shapes on a body that is not static.
  void AddMoving(uint32_t layerBit) { movingLayers_ |= layerBit; }
  /// Whether a ray with the mask can meet only shapes of this tree.
  bool Serves(int layerMask) const { return (movingLayers_ & static_cast<uint32_t>(layerMask)) == 0; }

  /// Finds the nearest accepted shape along `input` (p1 to p2, maxFraction 1), handing each nearer
  /// one to `makeHit(collider, input, output)`; Unsure when another shape lies at about the nearest
  /// fraction or a hit lies at the start, where only Box2D's walk can tell which it reports.
  template <class MakeHit>
  Answer Nearest(const b2RayCastInput& input, int layerMask, bool hitTriggers, const MakeHit& makeHit) const;

  /// Fractions this close (relative) count as a tie.
  static constexpr float kCloseFraction = 1.0e-5f;

 private:
  b2DynamicTree tree_;
  std::vector<Leaf> leaves_;  // by the index a proxy holds as its user data
  std::vector<int32> proxies_;
  uint32_t movingLayers_ = 0;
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
    float nearest = 1.0f;
    static bool Close(float a, float b) { return std::abs(a - b) <= kCloseFraction * std::max(a, b); }
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
      const Leaf& leaf = self->leaves_[reinterpret_cast<uintptr_t>(self->tree_.GetUserData(proxy))];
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
        unsure = true;  // Box2D's walk stops at the first hit at the start, in its own order
        return 0.0f;
      }
      return std::min(1.0f, f * (1.0f + 2.0f * kCloseFraction));
    }
  } walk{this, static_cast<uint32_t>(layerMask), hitTriggers, &makeHit};
  tree_.RayCast(&walk, input);
  if (walk.unsure) return Answer::Unsure;
  return walk.found ? Answer::Found : Answer::Missed;
}

}  // namespace engine::physics
