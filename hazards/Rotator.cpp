/*
 * Scales the spin by the fixed step: 90 degrees per second at 0.02 s turns 1.8 degrees.
 */
#include "hazards/Rotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Brawler::Level {

void Rotator::FixedUpdate() { transform()->Rotate(rotSpeed * engine::Time::fixedDeltaTime()); }

}  // namespace Brawler::Level
