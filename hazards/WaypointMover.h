#pragma once
// Way-point movers: a platform follows a list of way points in one of five modes (loop, ping-pong,
// there and back, there and teleport, there and disable), pausing at each, armed by pressure plates,
// from a random way point and in a random direction when asked. Only the master client (offline: this
// device) moves them, once the round has started; its random draws reach the other device as
// "SetRandomWP" and "SetRandomReverse", the platform's position and the way point it heads for as the
// mover's streamed state, and a "there and disable" end as the destruction of the mover's object.
//
// `WaypointMover` moves an object (by its rigidbody when it has one, else by its transform);
// `WayPointPhysicsMover` moves a rigidbody with MovePosition. Both share `WaypointPath`.
#include <vector>

#include "foundation/EnumNames.h"
#include "match/IStopsAtGameOver.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {
class OnOffButton;
}
namespace Brawler::Matches {
class GameplayBools;
}

namespace Brawler::Level {

enum class MoveMode : int { loop = 0, pingPong = 1, thereAndBack = 2, thereAndTeleport = 3, thereAndDisable = 4 };

class WaypointPath : public engine::Component,
                     public engine::NetworkRpcReceiver,
                     public engine::NetworkObservable,
                     public Matches::IStopsAtGameOver {
 public:
  /// How close the platform must come to count as arrived.
  static constexpr float kArrival = 0.1f;

  std::vector<engine::Ref<OnOffButton>> buttons;
  bool moveWhilePressed = false;
  std::vector<engine::Ref<engine::Transform>> myWaypoints;
  float moveSpeed = 5;
  float waitAtWaypointTime = 1;
  MoveMode mode = MoveMode::loop;
  bool reverse = false;
  bool randomReverse = false;
  bool startAtRandomWP = false;

  // --- Run time ---
  engine::Ref<engine::NetworkView> networkView;
  int _myWaypointIndex = 0;
  float _moveTime = 0;
  bool _moving = true;
  bool movingBack = false;
  Matches::GameplayBools* gpBools = nullptr;
  /// Way points reached so far.
  int reached = 0;

  void Construct(Matches::GameplayBools* bools) { gpBools = bools; }
  void Start() override;
  void FixedUpdate() override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) override;

  void CheckButtons();
  void Movement();
  void SetThereAndBack();
  void SetRandomWP(int i);
  void SetRandomReverse(int i);
  /// Whether the round has started (a scene without a match counts as started).
  bool Started() const;
  /// The kind the report names.
  virtual const char* Kind() const = 0;

 protected:
  template <class V>
  void PathFields(V& v) {
    v("buttons", buttons);
    v("moveWhilePressed", moveWhilePressed);
    v("myWaypoints", myWaypoints);
    v("moveSpeed", moveSpeed);
    v("waitAtWaypointTime", waitAtWaypointTime);
    v("mode", mode);
    v("reverse", reverse);
    v("randomReverse", randomReverse);
    v("startAtRandomWP", startAtRandomWP);
  }
  /// Whether the moved thing exists, and whether the mover must hold still for `platformToDestroy`.
  virtual bool HasPlatform() const = 0;
  virtual bool Blocked() const = 0;
  virtual engine::Vector2 PlatformPosition() const = 0;
  /// One physics step towards `target`.
  virtual void StepTowards(engine::Vector2 target) = 0;
  /// Puts the platform at a point at once (a draw at start, a jump home, the streamed state).
  virtual void PlaceAt(engine::Vector2 at) = 0;
  /// Whether SetRandomWP also moves the platform.
  virtual bool PlacesAtRandomWP() const = 0;
  /// Whether "there and teleport" jumps home (the transform mover) or only heads home (the body mover).
  virtual bool TeleportsHome() const = 0;
  /// "There and disable" offline: hide the platform and stop.
  virtual void DisablePlatform() = 0;

 private:
  void EndOfPath();
  void Reached();
  /// The last platform position read from the stream was taken.
  int droppedStates_ = 0;
};

class WaypointMover : public WaypointPath {
 public:
  engine::Ref<engine::GameObject> platform;
  engine::Ref<engine::GameObject> platformToDestroy;
  engine::Ref<engine::Rigidbody2D> rb;
  bool hasRb = false;
  engine::Ref<engine::Transform> _transform;

  template <class V>
  void Fields(V& v) {
    v("platform", platform);
    v("platformToDestroy", platformToDestroy);
    PathFields(v);
  }
  void Start() override;
  const char* Kind() const override { return "WaypointMover"; }

 protected:
  bool HasPlatform() const override { return static_cast<bool>(_transform); }
  bool Blocked() const override { return platformToDestroy && platformToDestroy->activeInHierarchy(); }
  engine::Vector2 PlatformPosition() const override;
  void StepTowards(engine::Vector2 target) override;
  void PlaceAt(engine::Vector2 at) override;
  bool PlacesAtRandomWP() const override { return true; }
  bool TeleportsHome() const override { return true; }
  void DisablePlatform() override;
};

class WayPointPhysicsMover : public WaypointPath {
 public:
  engine::Ref<engine::Rigidbody2D> platform;
  engine::Ref<engine::Rigidbody2D> platformToDestroy;

  template <class V>
  void Fields(V& v) {
    v("platform", platform);
    v("platformToDestroy", platformToDestroy);
    PathFields(v);
  }
  const char* Kind() const override { return "WayPointPhysicsMover"; }

 protected:
  bool HasPlatform() const override { return static_cast<bool>(platform); }
  bool Blocked() const override { return platformToDestroy && platformToDestroy->gameObject()->activeInHierarchy(); }
  engine::Vector2 PlatformPosition() const override { return platform->position(); }
  void StepTowards(engine::Vector2 target) override;
  void PlaceAt(engine::Vector2 at) override;
  bool PlacesAtRandomWP() const override { return false; }
  bool TeleportsHome() const override { return false; }
  void DisablePlatform() override;
};

}  // namespace Brawler::Level

template <>
struct Brawler::EnumNames<Brawler::Level::MoveMode> {
  static constexpr std::array<const char*, 5> names = {"loop", "pingPong", "thereAndBack", "thereAndTeleport",
                                                       "thereAndDisable"};
};
