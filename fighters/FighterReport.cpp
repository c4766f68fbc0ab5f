#include "fighters/FighterReport.h"

#include "fighters/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/RunReport.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

nlohmann::ordered_json FighterReport::Describe() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  if (!engine::Engine::Current()) return list;
  for (const Person::Player* fighter : engine::FindObjectsOfType<Person::Player>(true)) {
    const engine::Rigidbody2D* chest = fighter->ChestRB();
    const engine::Vector2 at = chest ? chest->position() : fighter->transform()->position();
    nlohmann::ordered_json entry;
    entry["name"] = fighter->gameObject()->name();
    entry["position"] = {at.x, at.y};
    entry["torsoAngle"] = fighter->TiltFromUpright();
    entry["health"] = fighter->health;
    entry["alive"] = fighter->alive;
    entry["onGround"] = fighter->touchGround;
    entry["facingLeft"] = fighter->flip;
    if (describeMore) describeMore(*fighter, entry);
    list.push_back(entry);
  }
  return list;
}

void FighterReport::Register() { engine::RunReport::AddSection("fighters", Describe); }

}  // namespace Brawler
