#pragma once
// What the physics world's parts share inside the physics layer (not for components or the game).
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldRecords.h"

namespace engine::physics {

inline constexpr float kMaxRayLength = 1.0e6f;

/// The record of the collider a Box2D fixture was made for.
inline ColliderRecord* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<ColliderRecord*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// A layer (0..31) as its bit in a mask.
inline uint32_t LayerBit(int layer) { return 1u << static_cast<uint32_t>(layer & 31); }

/// Whether the collider's object is on a layer of `mask` (its query layer, see RefreshQueryLayers).
inline bool InMask(const ColliderRecord& c, int mask) { return (c.queryLayerBit & static_cast<uint32_t>(mask)) != 0; }

/// A ray's hit of the collider, from Box2D's answer for one of its shapes (`reach`: the ray's length).
inline RaycastHit2D MakeHit(const ColliderRecord* record, const b2RayCastInput& input, const b2RayCastOutput& output,
                            float reach) {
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
}

/// Keeps `hit` in a ray's list of every collider it meets: a collider's first hit joins the list, a
/// nearer one replaces it.
inline void KeepNearestOfCollider(std::vector<RaycastHit2D>& all, const RaycastHit2D& hit) {
  auto same = std::find_if(all.begin(), all.end(), [&](const RaycastHit2D& h) { return h.collider == hit.collider; });
  if (same == all.end())
    all.push_back(hit);
  else if (hit.fraction < same->fraction)
    *same = hit;
}

/// One overlap query's look at the shapes its walk meets, in Box2D's tree or the side tree alike:
/// whether a shape meets the query's shape (or holds its point), and each collider met handed to the
/// sink once in a row (a collider's shapes lie side by side in a walk).
struct OverlapVisit {
  const b2Shape* shape;  // null: the query is a point
  const b2Transform* transform;
  b2Vec2 point;
  bool (*sink)(void* context, Collider2D* collider);
  void* context;
  Collider2D* last = nullptr;
  bool going = true;  // the sink wants more
  /// Offers the collider's shape `other`, placed at `xf`; false once the sink wants no more.
  bool Offer(Collider2D* collider, const b2Shape& other, const b2Transform& xf) {
    if (collider == last) return true;
    const bool overlaps = shape ? b2TestOverlap(shape, 0, &other, 0, *transform, xf) : other.TestPoint(xf, point);
    if (!overlaps) return true;
    last = collider;
    return going = sink(context, collider);
  }
};

/// Whether the body needs Box2D's continuous step now: an awake, simulated, dynamic bullet. Box2D
/// switches its continuous step for the whole world only, and with it on it sweeps every awake
/// dynamic body against static and kinematic ones (bullets against moving ones too); so the world
/// turns it on just for the steps in which some body that asks for it is about (the world and its
/// replica alike). A bullet asleep as a step begins and woken during it is not swept in that step.
inline bool NeedsSweep(const b2Body& b) {
  return b.IsBullet() && b.IsAwake() && b.IsEnabled() && b.GetType() == b2_dynamicBody;
}

/// How many parents a transform has.
inline int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

inline b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

/// "Type on 'object'", for log lines.
inline std::string Describe(const Component& c) {
  return c.TypeName() + " on '" + (c.gameObject() ? c.gameObject()->name() : std::string("?")) + "'";
}

/// Takes `item` out of one of the world's lists, which hold each item once, keeping the others'
/// order. (A scene that unloads takes its hundreds of colliders out one by one: each removal
/// stops where it finds its item instead of looking over the whole list.)
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace engine::physics
