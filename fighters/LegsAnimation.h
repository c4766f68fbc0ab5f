#pragma once
// The walking legs: each leg is pushed at its knee by a force that follows a repeating curve over
// time; the two legs start at different times, so they alternate.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/AnimationCurve.h"

namespace Brawler::Person::Helpers {

struct Leg {
  engine::Ref<engine::Rigidbody2D> rb;
  /// Where the force acts.
  engine::Ref<engine::Transform> knee;
  float startTime = 0;
  float animTime = 0;
};

class LegsAnimation {
 public:
  Leg rightLeg;
  Leg leftLeg;
  /// Force factor over time; it repeats after its last key.
  engine::AnimationCurve forceCurve;
  float force = 80;
  float timeMod = 3;
  bool flip = false;

  void InitializeLegs();
  /// One physics step of `dt` seconds of walking.
  void MoveLegs(float dt);
  /// The curve's factor at a leg's time, repeating.
  float FactorAt(float animTime) const;

 private:
  void MoveLeg(Leg& leg, float dt);
};

}  // namespace Brawler::Person::Helpers
