/*
 * Finds or builds a fighter's marker, then shows a sprite that follows the fighter or puts a
 * pooled health bar in its place. Of comes first and gives a marker to work with; SetSprite then
 * chooses by session type. Of, SetSprite and LateUpdate share the target reference, and while it
 * is empty the marker is not moved.
 */
#include "match/Mark.h"

#include "fighters/FoundationServices.h"
#include "fighters/HealthMark.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "foundation/LevelSettings.h"
#include "match/MatchSettings.h"
#include "platform/core/GameObject.h"

namespace Brawler::Matches {

Mark* Mark::Of(Targets::Target* fighter) {
  if (!fighter) return nullptr;
  if (Mark* mark = fighter->gameObject()->GetComponentInChildren<Mark>(true)) return mark;
  engine::GameObject* go = engine::GameObject::Create("Mark", fighter->transform());
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->setShape(engine::SpriteShape::Circle);
  renderer->setSize({0.22f, 0.22f});
  renderer->setColor(engine::Color{1.0f, 0.85f, 0.2f, 1.0f});
  // A marker built here stays invisible until SetSprite turns its renderer on.
  renderer->setEnabled(false);
  Mark* mark = go->AddComponent<Mark>();
  mark->target = fighter->transform();
  return mark;
}

void Mark::SetSprite(const std::string& sprite, Targets::Target* t) {
  if (t && !target) target = t->transform();
  if (MatchSettings::SessionType() != GameSessionType::PVEDeathmatch) {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
      // An empty name keeps the present look, so a marker built by Of shows as its small yellow
      // circle.
      if (!sprite.empty()) {
        renderer->setSpriteName(sprite);
        renderer->setShape(engine::SpriteShape::Image);
        transform()->setLocalScale({kSpriteScale, kSpriteScale});
      }
      renderer->setEnabled(true);
    }
    // Places the marker at once, so it does not wait at its old spot for the next late update.
    LateUpdate();
    return;
  }
  const LevelSettings& settings = FoundationServices::Settings();
  if (engine::GameObject* pooled =
          FoundationServices::SpawnPooled(settings.healthUI, transform()->position(), transform()->rotation())) {
    // The bar goes under the marker's parent, not the marker, because Hide deactivates this object
    // and its children with it.
    pooled->transform()->SetParent(transform()->parent(), true);
    if (auto* healthMark = pooled->GetComponent<HealthMark>()) healthMark->Enable(t);
  }
  Hide();
}

void Mark::Hide() { gameObject()->SetActive(false); }

void Mark::LateUpdate() {
  engine::Transform* followed = target.get();
  if (!followed) return;
  // With the default offsets the marker sits 0.3 + 0.7 = 1.0 above the target.
  transform()->setPosition(followed->position() + engine::Vector2{0, yOffset + newMarkDelta});
  transform()->setRotation(0);
}

}  // namespace Brawler::Matches
