/*
 * Moves the souls button and the roulette marker to fixed spots for the given buying type, using
 * the settings passed in through Construct.
 */
#include "ui/ButtonPositionController.h"

#include "platform/ui/RectTransform.h"

namespace Brawler {

namespace {
// The position is set through a RectTransform, so objects with another transform stay put.
void Place(engine::GameObject* object, engine::Vector2 position) {
  if (!object) return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(object->transform())) rt->setAnchoredPosition(position);
}
}  // namespace

void ButtonPositionController::ChangePosition(HeroBuyingType type) {
  if (!settings) return;
  engine::GameObject* souls = settings->souls ? settings->souls->gameObject() : nullptr;
  switch (type) {
    case HeroBuyingType::Souls:
      Place(souls, {0, -400});
      break;
    case HeroBuyingType::SoulsAndRoulette:
      Place(souls, {0, -400});
      Place(settings->roulette.get(), {0, -220});
      break;
    case HeroBuyingType::Roulette:
      Place(settings->roulette.get(), {0, -325});
      break;
    // Positions from an earlier call stay in force.
    default:
      break;
  }
}

}  // namespace Brawler
