/*
 * Start caches the fighter that Update polls each frame; without one, or once `end` is set, Update
 * returns before touching a joint.
 */
#include "fighters/DissectOnDeath.h"

#include "fighters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joint2D.h"

namespace Brawler {

void DissectOnDeath::Start() { health = GetComponent<Person::Player>(); }

void DissectOnDeath::Update() {
  if (end || !health || health->health > 0) return;
  end = true;
  for (engine::Joint2D* joint : GetComponentsInChildren<engine::Joint2D>(true)) joint->setEnabled(false);
}

}  // namespace Brawler
