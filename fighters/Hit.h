#pragma once
// One hit as a damage source hands it over: who deals it, who takes it, how much, the contact and
// the death force. Every source (fists, bullets, blasts, bombs, the sudden-death strikes, and the
// shields, traps, turrets, barrels and the ameba to come) fills one in and calls
// DamageEntry::Apply; nothing else books or applies damage.
namespace engine {
struct Collision2D;
}
namespace Brawler::Targets {
class Target;
}

namespace Brawler::HealthSystem {

class IDamageable;

struct Hit {
  /// The fighter that deals it; none for traps, bombs and other dealer-less damage.
  Targets::Target* dealer = nullptr;
  IDamageable* victim = nullptr;
  float damage = 0;
  /// The contact that carried it; none for blasts, poison and strikes.
  const engine::Collision2D* collision = nullptr;
  float deathForce = 0;
  /// The touched object is on a body layer: only those hits are booked on this device.
  bool onBody = true;
};

}  // namespace Brawler::HealthSystem
