#pragma once
// Twinkling lights: small effects driven by animation curves on game time.
//
// StarsMaterialAnimator: every frame each material i whose delay has passed becomes white with
// alpha = curve((time - delay[i]) * timeMod[i]); disabled, every material is plain white again.
// The materials are the shared materials of the listed renderers (one is made when missing).
//
// LightsRotation: a light sprite that sways by a curve while it rises along its own up axis, and
// starts again from its start point with a new size, place and delay when it passes maxY.
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Drawable.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

class StarsMaterialAnimator : public Component {
 public:
  std::vector<Ref<Drawable>> mat;
  AnimationCurve curve;
  std::vector<float> timeMod;
  std::vector<float> delay;

  void Update() override;
  void OnDisable() override;
  template <class V>
  void Fields(V& v) {
    v("mat", mat);
    v("curve", curve);
    v("timeMod", timeMod);
    v("delay", delay);
  }

 private:
  Material* MaterialAt(size_t i);
};

class LightsRotation : public Component {
 public:
  AnimationCurve rotCurve;
  float timeMod = 1.0f, curveMod = 1.0f, delay = 0.0f, horCurveMod = 1.0f, verSpeed = 1.0f, maxY = 10.0f;
  Vector2 startPoint{};
  float posX = 0.0f, startPosX = 0.0f, startDelay = 0.0f;
  Ref<SpriteRenderer> rend;

  void Start() override;
  void Update() override;
  template <class V>
  void Fields(V& v) {
    v("rotCurve", rotCurve);
    v("timeMod", timeMod);
    v("curveMod", curveMod);
    v("delay", delay);
    v("horCurveMod", horCurveMod);
    v("verSpeed", verSpeed);
    v("maxY", maxY);
  }

 private:
  float Random(float min, float max) { return std::uniform_real_distribution<float>(min, max)(random_); }
  /// A new size, place and delay (the colour stays).
  void Restart();
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace engine
