#pragma once
// The hit detector on a knuckle body: when the knuckle touches another fighter while its owner aims,
// the punch deals its damage, knocks the victim back, may knock its gun loose and may poison it;
// then the knuckle rests for a while. Online only the master client decides a punch: it sends the
// damage through the damage entry and the knock-back as "PunchNetwork" on the knuckle's view, which
// every device runs.
#include <random>

#include "fighters/Target.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"

namespace Brawler {

class GunPosition;
namespace Targets {
class Target;
}
namespace HealthSystem {
class IHealthDamageManager;
}

class Knuckle : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  engine::Ref<engine::Collider2D> punchCollider;
  /// Plays "PunchAnim" on each punch, when set.
  engine::Ref<engine::Animator> anim;
  /// The puncher.
  engine::Ref<Targets::Target> shootedUnit;
  /// The puncher's gun holder (on the knuckle's grandparent object).
  engine::Ref<GunPosition> gp;
  /// The poison a Poison Ivy fist gives.
  engine::PrefabRef buffEffect;
  bool cooldown = false;
  float time = 0;
  engine::Ref<HealthSystem::IHealthDamageManager> hdm;
  /// The knuckle's own networked view.
  engine::Ref<engine::NetworkView> networkView;

  template <class V>
  void Fields(V& v) {
    v("punchCollider", punchCollider);
    v("anim", anim);
    v("buffEffect", buffEffect);
  }

  /// Set-up on waking (also while switched off, as the fists start out of fist mode).
  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& col) override;

  /// The damage entry for a punch; false when nothing was dealt (no damageable, the puncher's own
  /// body, the one-more-chance offer took it).
  bool ApplyDamage(const engine::Collision2D& other);
  /// The knock-back and its side effects. `ownFighter`: the knuckle touched its own fighter, who is
  /// pushed but not poisoned.
  void Punch(GunPosition& otherGp, bool ownFighter = false);
  /// "PunchNetwork": the knock-back on the fighter whose view has this id, sent by the master client.
  void PunchNetwork(int viewID);
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void EffectSound();
  void DropGun(GunPosition& otherGp);
  void SetBuff(GunPosition& otherGp);
  bool CheckBody(const engine::GameObject* go) const;

 private:
  bool started_ = false;
  std::minstd_rand dice_;
};

}  // namespace Brawler
