/*
 * Counts frame time up to `delay`, then advances the object once per frame. With a stop set, a
 * step first moves in the current direction and then reads the position again to decide on a turn.
 * The way back ends at the position recorded in Start, so that has to run before the first step.
 */
#include "hazards/Mover.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Brawler::Level {

void Mover::Start() { startPos = transform()->position(); }

void Mover::Update() {
  time += engine::Time::deltaTime();
  if (time < delay) return;
  Step(engine::Time::deltaTime());
}

void Mover::MoveBy(float amount) {
  const engine::Vector2 local = axis == MoveAxis::hor ? engine::Vector2{1, 0} : engine::Vector2{0, 1};
  transform()->Translate(transform()->TransformDirection(local) * amount);
}

void Mover::Step(float dt) {
  if (!stopAtPos) {
    MoveBy(Speed * dt);
    return;
  }
  const float start = Coordinate(startPos);
  const float at = Coordinate(transform()->position());
  if (!isMovingBack) {
    if ((Speed > 0 && at < stopPoint) || (Speed < 0 && at > stopPoint)) MoveBy(Speed * dt);
  } else if ((Speed > 0 && at > start) || (Speed < 0 && at < start)) {
    // `backSpeed` is applied with its own sign, so it must oppose `Speed`: with 1 and -1, a 0.02 s
    // step here moves by -0.02.
    MoveBy(backSpeed * dt);
  }
  const float now = Coordinate(transform()->position());
  if (!isMovingBack && ((Speed > 0 && now > stopPoint) || (Speed < 0 && now < stopPoint)))
    isMovingBack = true;
  else if (isMovingBack && ((Speed > 0 && now < start) || (Speed < 0 && now > start)))
    isMovingBack = false;
}

}  // namespace Brawler::Level
