#pragma once
// A small health bar that floats over a fighter's head: taken from the pool, it follows its
// fighter, shows the health left of what the fighter had when the mark was given, and hides at 0.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler {

namespace HealthSystem {
class Health;
}
namespace Targets {
class Target;
}

class HealthMark : public engine::Component {
 public:
  float newMarkDelta = 0.7f;
  float yOffset = 3.0f;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::SpriteRenderer> _bg;
  engine::Ref<engine::SpriteRenderer> _fill;
  std::string _bgPlayer, _bgEnemy, _fillPlayer, _fillEnemy;  // sprites by side; empty keeps the template's look
  engine::Ref<HealthSystem::Health> _health;
  float _startHealth = 0;

  template <class V>
  void Fields(V& v) {
    v("newMarkDelta", newMarkDelta);
    v("yOffset", yOffset);
    v("_bg", _bg);
    v("_fill", _fill);
    v("_bgPlayer", _bgPlayer);
    v("_bgEnemy", _bgEnemy);
    v("_fillPlayer", _fillPlayer);
    v("_fillEnemy", _fillEnemy);
  }

  /// Shows the mark over `t`'s fighter.
  void Enable(Targets::Target* t);
  void UpdateHealth();
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Unsubscribe();
  engine::Event<>::Id subscription = 0;
  float fullWidth = 0;
};

}  // namespace Brawler
