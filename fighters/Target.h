#pragma once
// The identity of a fighter: player's or bot, its hero, and its body parts. The key of the match's
// health and damage tables.
#include "fighters/TargetType.h"
#include "foundation/HeroType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler::HealthSystem {
class Health;
}
namespace Brawler {
class GunPosition;
}

namespace Brawler::Targets {

class Target : public engine::Component {
 public:
  TargetType type = TargetType::Player;
  /// The hero this fighter shows; None means unset (the set-up then reads it from the object's name).
  HeroType heroType = HeroType::None;
  /// The player's fighter body on the same object; set only when `type` is Player.
  engine::Ref<HealthSystem::Health> player;
  /// The bot body on the same object; set only when `type` is Bot.
  engine::Ref<HealthSystem::Health> bot;
  engine::Ref<HealthSystem::Health> health;
  engine::Ref<GunPosition> gunpos;

  template <class V>
  void Fields(V& v) {
    v("targetType", type);
    v("heroType", heroType);
  }

  /// Set-up (OnValidate) and then Initialization: the parts from its object, the hero from the
  /// object's name when unset, the body that matches `type`.
  void Awake() override;
  void OnValidate();
  void Initialization();

  float TargetHealth() const;
  bool HasGun() const;
  HealthSystem::Health* GetHealth() const { return health.get(); }
  /// The target's position (its object's).
  engine::Vector2 Position() const;
};

}  // namespace Brawler::Targets
