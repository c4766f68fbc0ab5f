#pragma once
// What the physics world keeps for each component it simulates. The world owns these records and is
// the only one that writes them; while a component is in the world it holds a pointer to its own
// record and reads its native body, shapes or joint through it. A record goes away when its
// component leaves the world.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace engine {

class Collider2D;
class GameObject;
class Joint2D;
class PhysicsWorld;
class Rigidbody2D;
class Transform;

namespace physics {

/// Opens the few component methods through which the world calls a component (joint building, the
/// world going away first); only the world can make one.
class WorldKey {
  friend class engine::PhysicsWorld;
  WorldKey() = default;
};

struct ColliderRecord;
struct SideShapes;

/// A Rigidbody2D in the world.
struct BodyRecord {
  Rigidbody2D* component = nullptr;
  b2Body* body = nullptr;
  b2Joint* constraintJoint = nullptr;     // holds frozen position axes
  std::vector<ColliderRecord*> attached;  // colliders whose shapes are on this body
  unsigned long syncVersion = 0;          // transform version the body last agreed with
  const Transform* syncParent = nullptr;
  // The body's transform and its count of changes below (Transform::changesBelow) when its colliders
  // were last looked over: while both stay, nothing under the body moved or changed layer.
  const Transform* seenTransform = nullptr;
  unsigned long seenChangesBelow = 0;
  bool collidersResting = false;   // this pass of the sync skips the colliders on the body
  Vector2 builtScale{1.0f, 1.0f};  // transform scale the shapes were built with
  int depth = 0;                   // depth in the hierarchy: parents are written first
  bool moveQueued = false;         // MovePosition / MoveRotation waiting for the next step
  Vector2 moveTarget;
  bool rotateQueued = false;
  float rotateTarget = 0.0f;
  Vector2 savedVelocity;  // the body's own velocity during a queued move
  float savedAngularVelocity = 0.0f;
  bool warnedBadPose = false;
};

/// A Collider2D in the world (enabled on an active object).
struct ColliderRecord {
  Collider2D* component = nullptr;
  const GameObject* object = nullptr;  // the component's object
  // Its object's layer now, as a bit: the queries' filter reads it here instead of from the object
  // (PhysicsWorld::RefreshQueryLayers keeps it after layer changes).
  uint32_t queryLayerBit = 1u;
  bool dirty = false;            // shapes wait to be (re)built
  BodyRecord* owner = nullptr;   // the body the fixtures are on, null for a static collider
  b2Body* body = nullptr;        // the native body the fixtures are on
  b2Body* staticBody = nullptr;  // own body of a static collider
  std::vector<b2Fixture*> fixtures;
  SideShapes* side = nullptr;  // the shapes kept beside Box2D's world instead of fixtures (SideTriggers.h)
  // Refiltered or its body given another type after this many steps: Box2D looks for its new pairs
  // only at the end of the next step, unless something makes it look at the start (see
  // PhysicsWorld::UpdateSideContacts).
  unsigned long long touchedAfterStep = ~0ull;
  int layer = 0;                  // layer the contact filter last saw
  unsigned long syncVersion = 0;  // transform version relative to the body's
  const Transform* syncParent = nullptr;
  Vector2 builtScale{1.0f, 1.0f};
  bool warnedShapes = false;
};

/// A Joint2D in the world.
struct JointRecord {
  Joint2D* component = nullptr;
  b2Joint* joint = nullptr;
  Rigidbody2D* ownBody = nullptr;  // bodies the native joint was built between
  Rigidbody2D* connectedBody = nullptr;
  bool pending = false;  // waits in the list of joints to build
  bool warnedSelf = false;
};

}  // namespace physics
}  // namespace engine
