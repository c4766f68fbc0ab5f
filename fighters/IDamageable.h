#pragma once
// Everything that takes damage, reached by every damage source without knowing its class.
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class NetworkView;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine
namespace Brawler::Targets {
class Target;
}

namespace Brawler::HealthSystem {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  /// The bodies that can be hit.
  virtual std::vector<engine::Rigidbody2D*> BodyRB() const = 0;
  /// A hit applied on this device; `col` may be none.
  virtual void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) = 0;
  /// The handler of the remote call "TakeDamageNetwork".
  virtual void TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                                 int bodyRBid) = 0;
  /// Records who deals the coming hit.
  virtual void SetDamageFrom(Targets::Target* target) = 0;
  /// The identity of this thing, or none.
  virtual Targets::Target* CurrentHealthUser() const = 0;
  virtual bool Alive() const = 0;
  /// The thing's networked view: none offline or for things without one.
  virtual engine::NetworkView* ThisNetworkView() const = 0;
  /// The last recorded dealer.
  virtual Targets::Target* DamageFrom() const = 0;
};

}  // namespace Brawler::HealthSystem
