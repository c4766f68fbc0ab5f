#pragma once
// An online test device that can hold guns: the weapons' components, the game's layer set-up and
// collision table (bullets pass their own side's bodies, each other and the guns), a pool with the
// bullets, their impact effect and bombs, a pistol spawner and a bomb rain (off until the test
// switches it on). Both the test process and the gun peer arm themselves so.
#include <string>

#include "platform/core/Math.h"
#include "tests/fighters/online/OnlineDevice.h"
#include "weapons/EndBombsSpawner.h"

namespace Brawler::Testing {

/// The scene view and place of the pistol spawner that every armed device has.
constexpr int kSpawnerView = 40;
constexpr engine::Vector2 kSpawnerAt{0, 3};
/// The scene view of the bomb rain, which throws its bombs over both fighters.
constexpr int kBombRainView = 50;

void ArmForGuns(OnlineDevice& device);
/// The kind of gun the fighter with this view holds here ("none" without one).
std::string HeldGun(OnlineDevice& device, int fighterView);
/// "shield <health> <bubbles>": that fighter's shield health here and the bubbles it wears.
std::string Shield(OnlineDevice& device, int fighterView);
/// How many guns are switched on here.
int ActiveGuns();
/// The bomb rain here.
Weapons::EndBombsSpawner* BombRain(OnlineDevice& device);
/// Switches the bomb rain on here (again), its first bomb `delay` seconds later.
void StartBombRain(OnlineDevice& device, float delay);
/// "thrown=N x=.. y=.. rot=.. force=..": how many bombs the rain threw here, and its last throw.
std::string BombRainReport(OnlineDevice& device);

/// Makes that fighter Rick on this device, in a level whose bounds give Rick his free places; false
/// without such a fighter here.
bool MakeRick(OnlineDevice& device, int fighterView);
/// "teleports <n> <x> <y>": that fighter's teleports as Rick on this device and where the last went.
std::string RickTeleports(OnlineDevice& device, int fighterView);

/// "crabs <made> out=<n> landed=<n> blasts=<n> x=<x> y=<y>": the crabs made on this device, how many
/// are out, have stood on a surface, have exploded, and where the last blast was.
std::string Crabs();

}  // namespace Brawler::Testing
