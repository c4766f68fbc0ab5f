/*
 * Exercises spline edits at run time by repeatedly inserting a point and baking the collider
 * again.
 */
#include "platform/render/SpriteShapeTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void SpriteShapeTest::Start() {
  if (!controller) controller = GetComponent<SpriteShapeController>();
  if (!controller) {
    Log::Warning("SpriteShapeTest: no shape on '" + gameObject()->name() + "'");
    return;
  }
  spline = &controller->spline();
  StartCoroutine(Rounds());
}

Routine SpriteShapeTest::Rounds() {
  Vector2 offset{5, 5};
  for (int round = 0; round < kRounds; ++round) {
    co_await Seconds(kRoundTime);
    // The shape may have gone, or lost its third point, meanwhile.
    if (!controller || spline != &controller->spline() || spline->GetPointCount() < 3) {
      Log::Warning("SpriteShapeTest: the shape has no third point; the trial stops");
      co_return;
    }
    // Read before the insertion, which moves this point to index 3 and the old second point to
    // index 2, where the next round takes its start.
    pointStart = spline->GetPosition(2);
    spline->InsertPointAt(1, pointStart + offset);
    controller->BakeCollider();
    offset = offset * -1.0f;
  }
}

}  // namespace engine
