/*
 * Drives two legs with forces read from one shared curve. InitializeLegs sets each leg's clock to
 * its own start, and MoveLegs advances both equally, which keeps their offset.
 */
#include "fighters/LegsAnimation.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::Person::Helpers {

void LegsAnimation::InitializeLegs() {
  rightLeg.animTime = rightLeg.startTime;
  leftLeg.animTime = leftLeg.startTime;
}

float LegsAnimation::FactorAt(float animTime) const {
  const float period = forceCurve.duration();
  // With a period of 2, time 2.5 reads the curve at 0.5, and -0.5 reads it at 1.5.
  const float t = period > 0 ? std::fmod(animTime, period) : animTime;
  return forceCurve.Evaluate(t < 0 ? t + period : t);
}

void LegsAnimation::MoveLegs(float dt) {
  MoveLeg(rightLeg, dt);
  MoveLeg(leftLeg, dt);
}

void LegsAnimation::MoveLeg(Leg& leg, float dt) {
  leg.animTime += dt * timeMod;
  engine::Rigidbody2D* body = leg.rb.get();
  if (!body) return;
  engine::Vector2 axis = body->transform()->right();
  if (flip) axis = axis * -1.0f;
  // Without a knee the force acts at the body's position.
  const engine::Vector2 at = leg.knee ? leg.knee->position() : body->position();
  body->AddForceAtPosition(axis * (FactorAt(leg.animTime) * force), at);
}

}  // namespace Brawler::Person::Helpers
