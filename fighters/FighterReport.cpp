/*
 * Builds the run report's list of fighters. Register passes Describe on as the section's source;
 * each call looks up the fighters afresh, writes one entry for each, and lets `describeMore` add
 * to it.
 */
#include "fighters/FighterReport.h"

#include <cmath>

#include "fighters/GunPosition.h"
#include "fighters/IHeldGun.h"
#include "fighters/Player.h"
#include "foundation/EnumNames.h"
#include "platform/core/Engine.h"
#include "platform/core/RunReport.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace Brawler {

nlohmann::ordered_json FighterReport::Describe() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // Without a running engine the section is an empty array, not null.
  if (!engine::Engine::Current()) return list;
  for (const Person::Player* fighter : engine::FindObjectsOfType<Person::Player>(true)) {
    const engine::Rigidbody2D* chest = fighter->ChestRB();
    // The chest stands for the fighter; without one the transform gives the position and the
    // velocity below is zero.
    const engine::Vector2 at = chest ? chest->position() : fighter->transform()->position();
    nlohmann::ordered_json entry;
    entry["name"] = fighter->gameObject()->name();
    entry["position"] = {at.x, at.y};
    entry["torsoAngle"] = fighter->TiltFromUpright();
    entry["health"] = fighter->health;
    entry["alive"] = fighter->alive;
    entry["onGround"] = fighter->touchGround;
    entry["facingLeft"] = fighter->flip;
    const engine::Vector2 velocity = chest ? chest->velocity() : engine::Vector2{};
    entry["velocity"] = {velocity.x, velocity.y};
    // Whether the chest is inside the main camera's picture.
    if (const engine::Camera* cam = engine::Camera::main()) {
      // With orthographic size 5 and aspect 2 the picture reaches 10 sideways and 5 up, so an
      // offset of (9, 4) is in view and (9, 5) is not.
      const engine::Vector2 off = at - cam->transform()->position();
      entry["inView"] =
          std::abs(off.x) < cam->orthographicSize() * cam->aspect() && std::abs(off.y) < cam->orthographicSize();
    }
    const GunPosition* holder = fighter->GetComponent<GunPosition>();
    const IHeldGun* gun = holder && holder->hasGun ? holder->gunCon.get() : nullptr;
    entry["gun"] = gun ? nlohmann::ordered_json(EnumName(gun->Kind())) : nlohmann::ordered_json();
    // Runs after the entry's own keys are written, so the hook can also replace them. It is tested
    // first because calling an empty std::function throws.
    if (describeMore) describeMore(*fighter, entry);
    list.push_back(entry);
  }
  return list;
}

void FighterReport::Register() { engine::RunReport::AddSection("fighters", Describe); }

}  // namespace Brawler
