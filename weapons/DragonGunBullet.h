#pragma once
// The homing projectiles: the dragon gun's bullet, which bends toward the nearest living opponent
// once within `distance` of it, never faster than it flew at its first homing step; and the crab gun's
// crab (CrabController), which flies turned along its flight (ProjectileRotation), lands, walks along
// floors, walls and ceilings toward the nearest opponent, and explodes on touching a body (0.4 s
// after its death look starts) or when its fuse ends. Online only the master steers crabs and decides
// their touch ("ShowDeathAndExplode").
#include <array>

#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::Weapons {

class CollisionEffectsController;
class ExplosionCon;

class DragonGunBullet : public engine::Component {
 public:
  float force = 0, distance = 0;
  engine::Ref<CollisionEffectsController> colCon;
  engine::Ref<engine::Rigidbody2D> rb;
  /// The speed at its first homing step; 0 until then.
  float startMagn = 0;
  engine::Ref<Targets::Target> closestTarget;

  template <class V>
  void Fields(V& v) {
    v("force", force);
    v("distance", distance);
  }

  void Awake() override;
  /// A reused bullet homes from its own new speed.
  void OnEnable() override { startMagn = 0; }
  void FixedUpdate() override;
};

/// Turns an object's right (`hor`) or up (`vert`) axis along a body's velocity each frame.
class ProjectileRotation : public engine::Component {
 public:
  enum class Axis : int { hor = 0, vert = 1 };
  Axis axis = Axis::hor;
  engine::Ref<engine::Rigidbody2D> rb;
  bool flip = false;

  template <class V>
  void Fields(V& v) {
    v("axis", axis);
    v("rb", rb);
    v("flip", flip);
  }

  void Awake() override;
  void Update() override;
};

struct MovementRayProperties {
  float originOffsetY = 0, distanceFromCenter = 0, rayLength = 0;
  template <class V>
  void Fields(V& v) {
    v("originOffsetY", originOffsetY);
    v("distanceFromCenter", distanceFromCenter);
    v("rayLength", rayLength);
  }
};

// Online the crab is a room object: the master steers it and streams where it is, how it lies and
// moves, so the other device sees the same crab walk; both play its death look and blast through
// "ShowDeathAndExplode".
class CrabController : public engine::Component, public engine::NetworkRpcReceiver, public engine::NetworkObservable {
 public:
  /// The death look starts this long before the fuse ends, and the blast this long after a touch.
  static constexpr float kDeathLookLead = 0.35f;
  static constexpr float kTouchDelay = 0.4f;

  MovementRayProperties horizontalRayProperties, downRayProperties;
  engine::LayerMask defaultTerrainLayerMask;
  engine::Ref<engine::Rigidbody2D> rb;
  float horSpeed = 2;
  /// The death and walking looks (objects switched on and off; each may carry its own animator).
  engine::Ref<engine::GameObject> endAnim, moveAnim;
  engine::Ref<engine::Collider2D> trigger;
  engine::Ref<ExplosionCon> colCon;
  engine::Ref<engine::NetworkView> networkView;
  engine::Ref<engine::TrailRenderer> tr;
  engine::Ref<ProjectileRotation> projectileRotation;
  bool stopped = false;
  engine::Ref<Targets::Target> closestTarget;
  /// The crab has stood on a surface since it was switched on (for tests and the report).
  bool landed = false;

  template <class V>
  void Fields(V& v) {
    v("horizontalRayProperties", horizontalRayProperties);
    v("downRayProperties", downRayProperties);
    v("defaultTerrainLayerMask", defaultTerrainLayerMask);
    v("rb", rb);
    v("horSpeed", horSpeed);
    v("endAnim", endAnim);
    v("moveAnim", moveAnim);
    v("trigger", trigger);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// "ShowDeathAndExplode", from the master client.
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  /// The master writes the crab's position, rotation and velocity while it is out; the other device
  /// puts its copy there.
  void OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) override;

  /// The crab's death look, then its explosion.
  void ShowDeathAndExplode();
  /// The crab-space walking speed: toward the target's x, the sign flipped on a ceiling.
  static float WalkSpeed(float speed, float crabX, float targetX, bool upsideDown);
  /// The two down rays' and the side rays' starts and directions.
  struct Ray {
    engine::Vector2 origin, direction;
    float length;
  };
  Ray DownRay(bool right) const;
  Ray SideRay(bool right) const;

 private:
  void DeathLook();
  void Walk();
  engine::Routine TriggerOn();
  engine::Routine DeathLookBeforeFuse();
  engine::Routine ExplodeAfterTouch();
  int droppedStates_ = 0;
};

}  // namespace Brawler::Weapons

template <>
struct Brawler::EnumNames<Brawler::Weapons::ProjectileRotation::Axis> {
  static constexpr std::array<const char*, 2> names = {"hor", "vert"};
};
