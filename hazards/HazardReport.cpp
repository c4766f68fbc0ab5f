/*
 * Collects what the hazards did in one shared state: the scene's name and a map of entries keyed
 * by object path. Hazards write through Of, SceneStarted empties the map when the name changes,
 * and Describe turns it into JSON when the run report asks.
 */
#include "hazards/HazardReport.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Transform.h"

namespace Brawler::Hazards {

HazardReport::State& HazardReport::S() {
  static State state;
  return state;
}

std::string HazardReport::KeyOf(const engine::Component& hazard) {
  std::string key;
  // Walks from the object up to the root, putting each name in front: Axe under Trap under Level
  // gives "Level/Trap/Axe". Objects with the same path share one entry.
  for (const engine::Transform* t = hazard.transform(); t; t = t->parent())
    key = key.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + key;
  return key;
}

HazardReport::Entry& HazardReport::Of(const engine::Component& hazard, const char* kind) {
  // The reference stays valid while other entries are added, but not after the map is cleared.
  Entry& entry = S().entries[KeyOf(hazard)];
  if (entry.kind.empty()) entry.kind = kind;
  return entry;
}

const HazardReport::Entry* HazardReport::Find(const std::string& key) {
  const auto it = S().entries.find(key);
  return it == S().entries.end() ? nullptr : &it->second;
}

void HazardReport::SceneStarted(const std::string& scene) {
  if (scene == S().scene) return;
  S().scene = scene;
  S().entries.clear();
}

void HazardReport::Clear() { S() = {}; }

nlohmann::ordered_json HazardReport::Describe() {
  nlohmann::ordered_json objects = nlohmann::ordered_json::object();
  for (const auto& [key, e] : S().entries) {
    nlohmann::ordered_json j{{"kind", e.kind}};
    const std::pair<const char*, int> counts[] = {
        {"shots", e.shots},     {"beams", e.beams},         {"breaks", e.breaks}, {"blasts", e.blasts},
        {"presses", e.presses}, {"teleports", e.teleports}, {"drops", e.drops},   {"reached", e.reached}};
    for (const auto& [name, n] : counts)
      if (n != 0) j[name] = n;
    // Tested against -1 and not 0, because 0 is a waypoint worth reporting, while counts of 0 are
    // left out.
    if (e.waypoint >= 0) j["waypoint"] = e.waypoint;
    objects[key] = std::move(j);
  }
  return {{"scene", S().scene}, {"objects", std::move(objects)}};
}

void HazardReport::Register() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::RunReport::AddSection("hazards", [] { return Describe(); });
}

}  // namespace Brawler::Hazards
