/*
 * Stretches and turns a rectangle each frame, after the regular updates, to span two points.
 */
#include "fighters/JoystickLine.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Brawler {

void JoystickLine::LateUpdate() {
  engine::RectTransform* rect = thisRect ? thisRect.get() : dynamic_cast<engine::RectTransform*>(transform());
  if (!rect || !from || !to) return;
  const engine::Vector2 a = from->position();
  const engine::Vector2 b = to->position();
  const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  // Takes the canvas scale out of the distance: points 300 apart at scale 1.5 give a width of 200.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  rect->setSizeDelta({engine::Vector2::Distance(a, b) / scale, rect->sizeDelta().y});
  const engine::Vector2 d = b - a;
  // Coinciding points have no direction, so the last rotation stays.
  if (d.sqrMagnitude() > 0) rect->setRotation(std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg);
}

}  // namespace Brawler
