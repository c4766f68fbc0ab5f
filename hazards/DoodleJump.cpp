/*
 * Matches a collider entering the trigger against the ledger's targets and hands the fighter found
 * to that fighter's own teleport coroutine. Awake prepares the layer, the box and the ledger;
 * without a ledger, entering does nothing.
 */
#include "hazards/DoodleJump.h"

#include "fighters/Player.h"
#include "fighters/Target.h"
#include "hazards/HazardReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"

namespace Brawler {

void DoodleJump::Awake() {
  const int teleport = engine::LayerMask::NameToLayer("Teleport");
  if (teleport >= 0 && gameObject()->layer() != teleport) gameObject()->setLayer(teleport);
  if (!teleportBox) teleportBox = GetComponent<engine::BoxCollider2D>();
  if (!hdm) hdm = engine::FindObjectOfType<Managers::HealthDamageManager>();
}

void DoodleJump::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !hdm) return;
  for (Targets::Target* target : hdm->Targets()) {
    // The match is by game object, so a collider on a child object of the target does not count.
    if (!target || target->TargetHealth() <= 0 || target->gameObject() != other->gameObject()) continue;
    auto* fighter = target->GetComponent<Person::Player>();
    if (target->type == Targets::TargetType::Player) InTeleport.Invoke();
    EnterPlayerInTeleport(fighter);
    return;
  }
}

void DoodleJump::EnterPlayerInTeleport(Person::Player* player) {
  if (!player || player->isTeleporting || !player->Alive() || !destinationPoint) return;
  Hazards::HazardReport::Of(*this, "DoodleJump").teleports += 1;
  // The coroutine is started on the player, not on this component, and the step count loses its
  // fraction: 30.9 becomes 30.
  player->StartCoroutine(player->DoodleJump(teleportBox.get(), destinationPoint->position(), forceAmount,
                                            VectorDirection(), static_cast<int>(suckSteps)));
}

engine::Vector2 DoodleJump::VectorDirection() const {
  return enteringDirectionType == JumpDirection::Left ? engine::Vector2{-1, 0} : engine::Vector2{1, 0};
}

}  // namespace Brawler
