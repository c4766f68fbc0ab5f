#pragma once
// A fighter's movement and jumps.
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace Brawler::Interfaces {

class IMove {
 public:
  virtual ~IMove() = default;
  virtual void SideMovement() = 0;
  virtual void Jump(engine::Vector2 direction) = 0;
  virtual engine::Routine JumpTimer(engine::Vector2 direction) = 0;
};

}  // namespace Brawler::Interfaces
