#pragma once
// Physics queries and world-wide settings of the running engine's PhysicsWorld. Without a world
// the queries find nothing.
//
// Every query takes a layer mask: only colliders whose object's layer is in it count. Trigger
// colliders count when queriesHitTriggers is on (the default). A ray that starts inside a collider
// does not hit that collider.
#include <limits>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, null for a static collider
  Transform* transform = nullptr;    // the collider's transform
  Vector2 point;                     // where the ray met the surface
  Vector2 normal;                    // surface normal there, facing the ray's start
  float distance = 0.0f;             // from the ray's start
  float fraction = 0.0f;             // distance / the ray's length
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

  static Vector2 gravity();
  static void setGravity(Vector2 value);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool value);

  /// The first collider along the ray (`direction` need not be normalised).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = DefaultRaycastLayers);
  /// Every collider along the ray, nearest first, one hit per collider.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = std::numeric_limits<float>::infinity(),
                                              int layerMask = DefaultRaycastLayers);

  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  /// Fills `results` with up to its size of colliders; returns how many it wrote. Allocates nothing.
  static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                   int layerMask = DefaultRaycastLayers);
  /// A box of `size` centred on `point`, turned `angle` degrees.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);

  /// Stops (or restores) contacts between two colliders.
  static void IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore = true);
  static bool GetIgnoreCollision(Collider2D* collider1, Collider2D* collider2);
  /// Stops (or restores) contacts between colliders on two layers (the layer collision matrix).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// Moves bodies to transforms that were moved by hand, now instead of at the next step.
  static void SyncTransforms();
};

}  // namespace engine
