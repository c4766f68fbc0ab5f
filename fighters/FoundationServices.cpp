#include "fighters/FoundationServices.h"

#include "platform/core/Log.h"

namespace Brawler {

const FightTuning& FoundationServices::Settings() {
  static const FightTuning defaults;
  return defaults;
}

void FoundationServices::Play(FighterSound /*sound*/) {}

bool FoundationServices::IsThornsPlaying() { return false; }

engine::GameObject* FoundationServices::SpawnPooled(const engine::PrefabRef& prefab, engine::Vector2 position,
                                                    float rotation, engine::Transform* parent) {
  if (prefab.empty() || !engine::Prefabs::Exists(prefab.name)) return nullptr;
  engine::GameObject* made = prefab.Instantiate(position, rotation, parent);
  if (made) made->SetActive(true);
  return made;
}

void FoundationServices::DebugLog(const std::string& /*message*/) {}

bool FoundationServices::IsDeathmatchSession() { return false; }

}  // namespace Brawler
