/*
 * Start launches a coroutine that asks the body, once per physics step, to turn to the angle
 * QTorsion works out from its present rotation.
 */
#include "hazards/TorsionPlatform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Brawler::Level {

void TorsionPlatform::Awake() { rb = GetComponent<engine::Rigidbody2D>(); }

void TorsionPlatform::Start() { StartCoroutine(Torsion()); }

// Needs `rb`, which Torsion checks before each call. At 30 degrees per second and a 0.02 s step,
// `negative` gives the present angle minus 0.6.
float TorsionPlatform::QTorsion() const {
  const float step = torsionSpeed * engine::Time::fixedDeltaTime();
  return rb->rotation() + (torsionDirectionType == TorsionDirection::negative ? -step : step);
}

engine::Routine TorsionPlatform::Torsion() {
  while (isTorsion && rb) {
    rb->MoveRotation(QTorsion());
    co_await engine::NextFixedStep();
  }
}

}  // namespace Brawler::Level
