/*
 * Frames a group of fighters with one orthographic camera. Start and Follow fill the list, Goal
 * turns the box around the living fighters' chests into a centre and a size, and Apply writes both
 * to the camera. Snap applies the goal at once, while LateUpdate covers part of the way each
 * frame.
 */
#include "fighters/MidpointCamera.h"

#include <algorithm>
#include <cmath>

#include "fighters/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

void MidpointCamera::Start() {
  for (Person::Player* fighter : engine::FindObjectsOfType<Person::Player>()) Follow(fighter);
  if (!cam) cam = GetComponent<engine::Camera>();
  // Taken before Snap, because Goal uses it as the closest zoom.
  if (cam) startSize = cam->orthographicSize();
  Snap();
}

bool MidpointCamera::Goal(engine::Vector2& centre, float& size) const {
  bool any = false;
  float left = 0, right = 0, low = 0, high = 0;
  for (const engine::Ref<Person::Player>& followed : fighters) {
    Person::Player* fighter = followed.get();
    if (!fighter || !fighter->alive || !fighter->gameObject()->activeInHierarchy()) continue;
    engine::Rigidbody2D* chest = fighter->ChestRB();
    const engine::Vector2 at = chest ? chest->position() : fighter->transform()->position();
    // One NaN or infinite position would spoil the whole box.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
    if (!any) {
      left = right = at.x;
      low = high = at.y;
      any = true;
    }
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    low = std::min(low, at.y);
    high = std::max(high, at.y);
  }
  if (!any || !cam) return false;
  const float aspect = std::max(cam->aspect(), 0.1f);
  const float halfWidth = (right - left) * 0.5f + margin;
  const float halfHeight = (high - low) * 0.5f + margin;
  // Orthographic size is half the picture's height, so the half width is divided by the aspect:
  // chests 10 apart with margin 1.5 and aspect 2 need 6.5 / 2 = 3.25. The upper bound is kept at
  // or above startSize, as std::clamp requires.
  size = std::clamp(std::max(halfWidth / aspect, halfHeight), startSize, std::max(startSize, maxSize));
  centre = {(left + right) * 0.5f, (low + high) * 0.5f + heightOffset};
  if (rightEdge > leftEdge) {
    const float seen = size * aspect;
    const float lo = leftEdge + seen - margin, hi = rightEdge - seen + margin;
    // When the picture is too wide for the arena, lo passes hi and the view is centred between the
    // edges.
    centre.x = lo <= hi ? std::clamp(centre.x, lo, hi) : (leftEdge + rightEdge) * 0.5f;
  }
  centre.y = std::max(centre.y, floorY + size);
  return true;
}

void MidpointCamera::Apply(engine::Vector2 centre, float size) {
  if (!cam) return;
  cam->transform()->setPosition(centre);
  cam->setOrthographicSize(size);
}

void MidpointCamera::Snap() {
  engine::Vector2 centre;
  float size = 0;
  if (Goal(centre, size)) Apply(centre, size);
}

void MidpointCamera::Follow(Person::Player* fighter) {
  if (!fighter) return;
  // Fighters gone from the scene leave their places.
  std::erase_if(fighters, [](const engine::Ref<Person::Player>& f) { return !f; });
  if (std::find(fighters.begin(), fighters.end(), fighter) == fighters.end()) fighters.emplace_back(fighter);
}

void MidpointCamera::LateUpdate() {
  engine::Vector2 centre;
  float size = 0;
  if (!cam || !Goal(centre, size)) return;
  // Exponential closing does not depend on the frame rate: at rate 6 one frame of 1/30 s covers
  // about 18%, the same as two of 1/60 s at 9.5% each.
  const float k = 1.0f - std::exp(-followRate * engine::Time::deltaTime());
  const engine::Vector2 from = cam->transform()->position();
  const float fromSize = cam->orthographicSize();
  Apply(from + (centre - from) * k, fromSize + (size - fromSize) * k);
}

}  // namespace Brawler
