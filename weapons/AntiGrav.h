#pragma once
// The anti-gravity pickup: a solid box until a fighter's body touches it; then it turns into an
// invisible kinematic field for the tuning's time plus the toucher side's upgrade, in which bodies
// float (their gravity scale becomes the tuning's, their mass the field's) and fighters steer in both
// axes. Every body still inside gets its gravity and mass back when the field ends, then the field
// goes back to its pool. Each device runs its field by itself.
#include <string>
#include <vector>

#include "foundation/BoostData.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/Boost.h"

namespace Brawler::Boosts {

class AntiGrav : public engine::Component {
 public:
  float radius = 15;
  /// The designer record (read as it is, never the stored copy).
  std::string data = BoostData::AssetPath;
  float mass = 50;
  float impulseForce = 50;
  engine::Ref<engine::CircleCollider2D> trigger;
  engine::Ref<engine::BoxCollider2D> col;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::SpriteRenderer> sRenderer;
  engine::Ref<engine::ParticleSystem> effect;
  bool isWorking = false;
  struct Held {
    engine::Ref<engine::Rigidbody2D> body;
    Pair<float, float> former;
  };
  std::vector<Held> gravityHash;
  /// Seconds of work left (for the report).
  float timeLeft = 0;

  template <class V>
  void Fields(V& v) {
    v("radius", radius);
    v("data", data);
    v("mass", mass);
    v("impulseForce", impulseForce);
  }

  ~AntiGrav() override;
  void Awake() override;
  void OnEnable() override { Reset(); }
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  bool Holds(const engine::Rigidbody2D* body) const;

 private:
  /// The record of another working field that holds `body` (overlapping fields), or none.
  const Held* HeldElsewhere(const engine::Rigidbody2D* body) const;
  /// Sets isWorking and keeps the list of working fields that HeldElsewhere looks through.
  void SetWorking(bool working);
  /// The pickup's look: visible, solid, dynamic, no field.
  void Reset();
  engine::Routine Field(engine::Ref<engine::GameObject> toucher);
  void Restore(Held& held);
  void RestoreAll();
  const BoostData& Tuning() const;
  std::shared_ptr<const BoostData> tuning_;
};

}  // namespace Brawler::Boosts
