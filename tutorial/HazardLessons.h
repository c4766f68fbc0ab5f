#pragma once
// The hazard lessons of "Tutorial_3.2": thorns and a launcher that throw the fighter by script (in
// slow motion for the launcher), a bomb that waits, the pressure plate and the teleporter that
// report their first use, and the saw over the water that ends the level.
#include <vector>

#include "hazards/DoodleJump.h"
#include "hazards/OnOffButton.h"
#include "hazards/RotateTextureSheet.h"
#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "weapons/Bomb.h"

namespace engine {
struct Collision2D;
}

namespace Brawler::Person {
class Player;
}

namespace Brawler::Tutorial {

/// The fighter's chest above a touching body, when the body belongs to a player fighter.
Person::Player* PlayerAbove(engine::GameObject* touching);
/// Whether a touching object counts for a thrower: a player body the first time only (`once`
/// becomes set), an enemy body every time.
bool Throws(engine::GameObject* touching, bool& once, bool markOnce = true);

/// A scripted launcher: throws the fighter along `forceDir` and slows time to `endTimeScale` over
/// `changeTime` seconds.
class TrampTutor : public engine::Component {
 public:
  engine::Vector2 forceDir{0, 1};
  float velocity = 10;
  float endTimeScale = 0.3f;
  float changeTime = 1;
  bool multipleCollision = false;
  engine::Ref<engine::GameObject> toDisable;
  bool collided = false;

  template <class V>
  void Fields(V& v) {
    v("forceDir", forceDir);
    v("velocity", velocity);
    v("endTimeScale", endTimeScale);
    v("changeTime", changeTime);
    v("multipleCollision", multipleCollision);
    v("toDisable", toDisable);
  }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  /// The slow motion alone (what a throw starts).
  void StartSlowMotion();

 private:
  engine::Routine SlowDown();
};

/// Thorns that throw the fighter (they deal no damage) and leave a blood effect where they touched.
class ThornsTutor : public engine::Component {
 public:
  engine::PrefabRef blood;
  engine::Vector2 forceDir{-1, 1};
  float velocity = 10;
  engine::Ref<engine::GameObject> effect;
  engine::Ref<RotateTextureSheet> rotTex;
  bool collided = false;

  template <class V>
  void Fields(V& v) {
    v("blood", blood);
    v("forceDir", forceDir);
    v("velocity", velocity);
  }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

/// A bomb that waits: frozen and unarmed until `delay` seconds after the start.
class TutorBomb : public engine::Component {
 public:
  float delay = 2;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<Weapons::Bomb> bomb;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
  }
  void Start() override;
  void Enable();
};

/// On a pressure plate: its first press passes step 9 on.
class TutorButtonPressed : public engine::Component {
 public:
  bool pressed = false;
  template <class V>
  void Fields(V&) {}
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<OnOffButton> plate_;
  unsigned long listener_ = 0;
};

/// On a teleporter: the player's first teleport in "Tutorial_3.2" reports `Teleport`.
class TeleportAnalityc : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
  void Start() override;
  void OnDestroy() override;

 private:
  void Stop();
  engine::Ref<DoodleJump> teleporter_;
  unsigned long listener_ = 0;
};

/// The saw over the water: the first fighter it touches goes limp and breakable, the water takes
/// it, the colours fade and time slows down before the level is won.
class TutorialSawEnd : public engine::Component {
 public:
  engine::Ref<engine::BuoyancyEffector2D> effector;
  engine::Ref<engine::SpriteRenderer> waterSprite;
  engine::Color waterEndColor{0.5f, 0.1f, 0.1f, 0.8f};
  std::vector<engine::Ref<engine::SpriteRenderer>> sawSprites;
  engine::Color sawEndColor{0.6f, 0.1f, 0.1f, 1};
  float changeColorTime = 1;
  float breakForce = 300, breakTorque = 300;
  engine::Ref<engine::VirtualCamera> endCam;
  float endTimeScale = 0.3f;
  float changeTime = 1;
  float fullTimescaleWaitTime = 0.2f;
  bool applied = false;
  engine::Ref<Matches::ResultsHandler> results;

  template <class V>
  void Fields(V& v) {
    v("effector", effector);
    v("waterSprite", waterSprite);
    v("waterEndColor", waterEndColor);
    v("sawSprites", sawSprites);
    v("sawEndColor", sawEndColor);
    v("changeColorTime", changeColorTime);
    v("breakForce", breakForce);
    v("breakTorque", breakTorque);
    v("endCam", endCam);
    v("endTimeScale", endTimeScale);
    v("changeTime", changeTime);
    v("fullTimescaleWaitTime", fullTimescaleWaitTime);
  }
  void Construct(Matches::ResultsHandler* resultsHandler) { results = resultsHandler; }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Routine FadeColours();
  engine::Routine SlowDown();
  engine::Routine EndMessage();
};

}  // namespace Brawler::Tutorial
