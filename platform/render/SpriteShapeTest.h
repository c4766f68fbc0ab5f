#pragma once
// A trial of a live shape: when it starts it takes its object's shape and runs five rounds half a
// second apart; each inserts a point before the second one, offset from where the third one stands
// (by (5, 5), then the other way, and so on), and bakes the shape's collider again.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/SpriteShapeController.h"

namespace engine {

class SpriteShapeTest : public Component {
 public:
  static constexpr int kRounds = 5;
  static constexpr float kRoundTime = 0.5f;

  Ref<SpriteShapeController> controller;
  Spline* spline = nullptr;
  AnimationCurve curve;   // not read
  float curveMod = 0.0f;  // not read
  Vector2 pointStart{};

  void Start() override;
  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("curve", curve);
    v("curveMod", curveMod);
  }

 private:
  Routine Rounds();
};

}  // namespace engine
