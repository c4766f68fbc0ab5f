#pragma once
// How a bullet's flight ends: switched off at once on a contact, after a short delay so its trail
// can fade, or only by its life timer (which the launching gun's life-time delta lengthens). A
// contact with a shield never ends it. A bullet that has flown far outside every arena ends too.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Weapons {

class CollisionEffectsController;

class BulletDestroy : public engine::Component {
 public:
  enum class disableType : int { objectDisable = 0, withDelay = 1, lifeTime = 2, lifeTimeAndCollision = 3 };
  /// How far from the arena's middle a flight may go before it ends (nothing is seen out there).
  static constexpr float kOutOfSight = 60.0f;

  disableType type = disableType::objectDisable;
  float delay = 0.1f;
  float lifeTime = 2;

  template <class V>
  void Fields(V& v) {
    v("disableType", type);
    v("delay", delay);
    v("lifeTime", lifeTime);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  /// Ends the flight at the end of this frame.
  void ObjectControlDelay();
  /// The life this flight was given (its life time plus the gun's delta), in seconds.
  float FlightLife() const;

 private:
  void ObjectControl();
  engine::Routine EndOfFrameControl();
  engine::Routine DisableLater(float seconds);
  engine::Ref<engine::Collider2D> col_;
  engine::Ref<engine::Rigidbody2D> rb_;
  engine::Ref<engine::SpriteRenderer> spr_;
  engine::Ref<CollisionEffectsController> colCon_;
  bool ending_ = false;
};

}  // namespace Brawler::Weapons
