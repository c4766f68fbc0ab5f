/*
 * Lets callers set up a fighter's animation, turn it, move its legs and change its joint limits
 * through one stateless interface, without knowing the implementing class.
 */
#pragma once
// A fighter's facing and joint limits.
#include <vector>

namespace engine {
class HingeJoint2D;
}

namespace Brawler::Interfaces {

class IAnimation {
 public:
  virtual ~IAnimation() = default;
  virtual void InitializeAnimation() = 0;
  virtual void MoveToTheLeft() = 0;
  virtual void MoveToTheRight() = 0;
  virtual void LimitsSwitcher() = 0;
  virtual void MoveLegs() = 0;
  virtual void FlipLegs() = 0;
  virtual void ChangeJointLimit(const std::vector<engine::HingeJoint2D*>& array, float min, float max) = 0;
};

}  // namespace Brawler::Interfaces
