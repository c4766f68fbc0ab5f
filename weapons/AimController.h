#pragma once
// The aim line of a held gun: a thin line from just past the muzzle along the holder's aim, shown
// while the aim is in use (the player's aim stick moved, a bot's aim off centre).
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Weapons {

class GunController;

class AimController : public engine::Component {
 public:
  GunController* gun = nullptr;
  engine::Ref<engine::LineRenderer> line;
  bool active = false;

  void LateUpdate() override;
  /// Whether the line is shown now.
  bool Shown() const;

 private:
  void SetUpLine();
  bool shown_ = false;
};

}  // namespace Brawler::Weapons
