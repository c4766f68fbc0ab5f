#pragma once
// The scripts that skip or win a lesson level and those of the gun lesson ("Tutorial 2"): the skip
// button and skip zone, the enemies whose deaths move the lesson on, the gun that reports its
// taking, the zone that opens the way, the sinking wall and the invisible wall at the view's edge.
#include <string>
#include <vector>

#include "fighters/Health.h"
#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "weapons/GunController.h"

namespace Brawler::Tutorial {

class TrampTutor;
class TutorialWallAnim;

/// The skip button: shown `timeToWait` real seconds after the start. "Tutorial 2" (or `toMenu`) skips
/// to the menu with the first tutorial booked and 520 coins; the others load `nextLevelName` at once.
class SkipButton : public engine::Component {
 public:
  static constexpr int kSkipCoins = 520;
  bool toMenu = false;
  engine::Ref<engine::GameObject> button;
  float timeToWait = 5.0f;
  std::string nextLevelName;

  template <class V>
  void Fields(V& v) {
    v("toMenu", toMenu);
    v("button", button);
    v("timeToWait", timeToWait);
    v("nextLevelName", nextLevelName);
  }
  void Start() override;
  void LoadScene();
  void ToMenu();

 private:
  engine::Routine ShowLater();
};

/// The skip zone: once `health`'s fighter is dead, an enemy body resting in it for `fixedTimeToSkip`
/// seconds wins the level (once).
class SkipTrigger : public engine::Component {
 public:
  engine::Ref<HealthSystem::Health> health;
  engine::Ref<engine::BoxCollider2D> colToEnable;
  float fixedTimeToSkip = 1.0f;
  float time = 0;
  bool skip = false;
  engine::Ref<Matches::ResultsHandler> results;

  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("colToEnable", colToEnable);
    v("fixedTimeToSkip", fixedTimeToSkip);
  }
  void Construct(Matches::ResultsHandler* resultsHandler);
  void Start() override;
  void Update() override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
};

/// On the last enemy of "Tutorial_3.2" (and of "Tutorial 1"): its death wins the level.
class TutorialEnd : public engine::Component {
 public:
  engine::Ref<HealthSystem::Health> health;
  bool end = false;
  engine::Ref<Matches::ResultsHandler> results;

  template <class V>
  void Fields(V&) {}
  void Construct(Matches::ResultsHandler* resultsHandler);
  void Start() override;
  void Update() override;
};

/// The first enemy of "Tutorial 2": its death switches the cameras and arrows and sinks the wall.
class HealthTutor : public engine::Component {
 public:
  engine::Ref<engine::GameObject> thisArrow, nextArrow;
  engine::Ref<engine::VirtualCamera> followCam, deathCam;
  engine::Ref<TutorialWallAnim> wall;
  engine::Ref<HealthSystem::Health> player;
  bool dead = false;

  template <class V>
  void Fields(V& v) {
    v("thisArrow", thisArrow);
    v("nextArrow", nextArrow);
    v("followCam", followCam);
    v("deathCam", deathCam);
    v("wall", wall);
  }
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SwitchViews();
};

/// The second enemy of "Tutorial 2": its death loosens its body, switches to `cam` and wins the level
/// 2 real seconds later.
class HealthTutor2 : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> systems;
  engine::Ref<HealthSystem::Health> player;
  engine::Ref<engine::VirtualCamera> cam;
  bool dead = false;
  engine::Ref<Matches::ResultsHandler> results;

  template <class V>
  void Fields(V& v) {
    v("systems", systems);
    v("cam", cam);
  }
  void Construct(Matches::ResultsHandler* resultsHandler);
  void Start() override;
  void Update() override;

 private:
  engine::Routine WinLater();
};

/// Gravity 5, mass 2, angular drag and drag 2 on every body under `root` (a dead fighter going limp).
void LoosenBodies(engine::GameObject& root);

/// On the lesson's gun: "Tutorial 2" reports its start and every taking of the gun.
class TutorTakeGun : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<Weapons::GunController> gun_;
  unsigned long listener_ = 0;
};

/// A zone that opens the way: the first object on layer 31 entering it switches to `cam`, moves the
/// arrows on and sinks the wall.
class GunPickUpTutor2 : public engine::Component {
 public:
  static constexpr int kOpeningLayer = 31;
  engine::Ref<engine::VirtualCamera> cam;
  engine::Ref<engine::GameObject> thisArrow, nextArrow;
  engine::Ref<TutorialWallAnim> wallAnim;
  bool triggered = false;

  template <class V>
  void Fields(V& v) {
    v("cam", cam);
    v("thisArrow", thisArrow);
    v("nextArrow", nextArrow);
    v("wallAnim", wallAnim);
  }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// A wall that sinks at `speed` once `move` is set, down to the world height `endPos`.
class TutorialWallAnim : public engine::Component {
 public:
  float speed = 2.0f;
  bool move = false;
  float endPos = -3.0f;

  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("move", move);
    v("endPos", endPos);
  }
  void Update() override;
};

/// The invisible wall at the view's left edge: placed once from the virtual camera, or (`forTwo`)
/// each frame from the plain camera until `health`'s fighter dies.
class TutorColliderSetter : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> cam;
  bool forTwo = false;
  engine::Ref<engine::Camera> cam2;
  engine::Ref<HealthSystem::Health> health;

  template <class V>
  void Fields(V& v) {
    v("cam", cam);
    v("forTwo", forTwo);
    v("cam2", cam2);
    v("health", health);
  }
  void Start() override;
  void Update() override;
  /// The x of the view's left edge for a camera at `x` of that orthographic size.
  static float LeftEdge(float x, float orthographicSize);
};

/// The tutorial start button: loads "Tutorial 1" at once.
class TutorialStart : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
  void Tutorial();
};

}  // namespace Brawler::Tutorial
