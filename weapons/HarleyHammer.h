#pragma once
// Harley Quinn's hammer: an object inside her fighter that her gun holder switches on when a head
// lies right below her (fighters/GunPosition). It hides the held gun, is thrown at the head after a
// short delay, deals its damage through its collision effects, shows a hit or ground effect where it
// lands, and is gone after `hammerLiveTime` seconds or 0.1 s after it hits, back in its place.
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler {
class GunPosition;
}

namespace Brawler::Weapons {

class HarleyHammer : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<GunPosition> gp;
  engine::Ref<engine::Transform> forcePoint;
  float force = 6, rotationSpeed = 0, hitDelay = 0.1f, timeToAddForce = 0.3f;
  std::vector<engine::Ref<engine::SpriteRenderer>> gunSprite;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  engine::Vector2 target{0, 0};
  engine::Ref<engine::Collider2D> col;
  engine::Ref<engine::GameObject> hitEffect;
  engine::Vector2 startPos{0, 0};
  /// Throws, and the blows among them that landed on a body (for tests and the report).
  int throws = 0;
  int hits = 0;

  template <class V>
  void Fields(V& v) {
    v("forcePoint", forcePoint);
    v("force", force);
    v("rotationSpeed", rotationSpeed);
    v("hitDelay", hitDelay);
    v("timeToAddForce", timeToAddForce);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void AddForce();
  void Disable();

 private:
  engine::Routine Throw();
  bool awake_ = false;
  std::minstd_rand random_{11u};
};

}  // namespace Brawler::Weapons
