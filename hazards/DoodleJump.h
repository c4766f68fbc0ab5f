/*
 * Declares the teleporter's settings and entry points, and the names of its direction enum. Both
 * the trigger and outside callers end in EnterPlayerInTeleport, which does the checks before a
 * teleport starts.
 */
#pragma once
// A teleporter: a living fighter entering it is pulled in and thrown out at `destinationPoint`
// (the fighter's own teleport routine); a player's fighter entering raises `InTeleport`.
#include "foundation/EnumNames.h"
#include "match/HealthDamageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"

namespace Brawler::Person {
class Player;
}

namespace Brawler {

class DoodleJump : public engine::Component {
 public:
  enum class JumpDirection : int { Left = 0, Right = 1 };
  JumpDirection enteringDirectionType = JumpDirection::Right;
  engine::Ref<engine::BoxCollider2D> teleportBox;
  engine::Ref<engine::Transform> destinationPoint;
  float suckSteps = 30;
  float forceAmount = 10000;
  engine::Event<> InTeleport;
  // The ledger whose targets are searched on entry. It is not among the Fields: Construct hands it
  // in, or Awake looks for one in the scene when it is still unset.
  engine::Ref<Managers::HealthDamageManager> hdm;

  template <class V>
  void Fields(V& v) {
    v("enteringDirectionType", enteringDirectionType);
    v("teleportBox", teleportBox);
    v("destinationPoint", destinationPoint);
    v("suckSteps", suckSteps);
    v("forceAmount", forceAmount);
  }
  void Costruct(Managers::HealthDamageManager* ledger) { hdm = ledger; }
  void Construct(Managers::HealthDamageManager* ledger) { Costruct(ledger); }
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void EnterPlayerInTeleport(Person::Player* player);
  // Bots take the same path as players; calling this directly does not raise `InTeleport`.
  void EnterEnemyInTeleport(Person::Player* bot) { EnterPlayerInTeleport(bot); }
  engine::Vector2 VectorDirection() const;
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::DoodleJump::JumpDirection> {
  // Listed in the order of the enum's values, Left = 0 and Right = 1; keep both in step.
  static constexpr std::array<const char*, 2> names = {"Left", "Right"};
};
