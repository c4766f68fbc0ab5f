#pragma once
// The marker over a fighter's head: the local player's fighter shows it. In a deathmatch it hands
// over to a small pooled health bar instead.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::Matches {

class Mark : public engine::Component {
 public:
  /// The marker sprite's size on a fighter.
  static constexpr float kSpriteScale = 0.45f;
  float newMarkDelta = 0.7f;
  float yOffset = 0.3f;
  engine::Ref<engine::Transform> target;

  template <class V>
  void Fields(V& v) {
    v("newMarkDelta", newMarkDelta);
    v("yOffset", yOffset);
    v("target", target);
  }

  /// The fighter's mark, made (a small marker under the fighter) when its template has none.
  static Mark* Of(Targets::Target* fighter);

  void SetSprite(const std::string& sprite, Targets::Target* t);
  void Hide();
  void LateUpdate() override;
};

}  // namespace Brawler::Matches
