#pragma once
// An online test device with hazards: the guns' arming (tests/weapons/online/GunDevice.h), the
// hazards' components, and one hazard of each networked kind on its own scene view, built alike on
// both devices: a turret, a laser turret, an axe, a way-point mover and a barrel.
#include <string>

#include "platform/core/Math.h"
#include "tests/fighters/online/OnlineDevice.h"

namespace Brawler::Testing {

constexpr int kTurretView = 120;
constexpr int kLaserView = 121;
constexpr int kAxeView = 122;
constexpr int kMoverView = 123;
constexpr int kBarrelView = 124;

/// Builds the hazards here; the barrel stands at `barrelAt`.
void ArmForHazards(OnlineDevice& device, engine::Vector2 barrelAt);
/// "shots=N beams=N drops=N axeY=.. wp=I px=.. py=.. barrelAlive=0|1 blasts=N barrel=.."
std::string HazardReport(OnlineDevice& device);
/// Stops this device's hazards deciding anything more (the master's, before the two are compared).
void StopHazards(OnlineDevice& device);

}  // namespace Brawler::Testing
