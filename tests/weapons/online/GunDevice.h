#pragma once
// An online test device that can hold guns: the weapons' components, the game's layer set-up and
// collision table (bullets pass their own side's bodies, each other and the guns), and a pool with
// the bullets and their impact effect. Both the test process and the gun peer arm themselves so.
#include <string>

#include "platform/core/Math.h"

#include "tests/fighters/online/OnlineDevice.h"

namespace Brawler::Testing {

/// The scene view and place of the pistol spawner that every armed device has.
constexpr int kSpawnerView = 40;
constexpr engine::Vector2 kSpawnerAt{0, 3};

void ArmForGuns(OnlineDevice& device);
/// The kind of gun the fighter with this view holds here ("none" without one).
std::string HeldGun(OnlineDevice& device, int fighterView);
/// How many guns are switched on here.
int ActiveGuns();

}  // namespace Brawler::Testing
