#pragma once
// A level's "levelBounds" outline for a scene that has none (the practice arena): the switched-off
// trigger polygon where Rick's free places are looked for, 24 wide and 17 high about the floor.
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"

namespace Brawler::Testing {

/// Makes the outline unless the scene holds one already; returns it.
inline engine::GameObject* EnsureLevelBounds() {
  if (engine::GameObject* found = engine::GameObject::FindWithTag("levelBounds")) return found;
  engine::GameObject* go = engine::GameObject::Create("LevelBounds");
  go->setTag("levelBounds");
  go->setLayer(2);
  auto* poly = go->AddComponent<engine::PolygonCollider2D>();
  poly->setIsTrigger(true);
  poly->setPoints({{-12, -1}, {12, -1}, {12, 16}, {-12, 16}});
  poly->setEnabled(false);
  return go;
}

}  // namespace Brawler::Testing
