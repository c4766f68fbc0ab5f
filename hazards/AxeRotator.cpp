/*
 * Swings an axe along a curve and lowers it step by step. Start draws a phase, StartMove applies
 * it, and only then does Update run down the delay and turn `toRotate`. Update and ChangePos share
 * `changed`: ChangePos sets it and Update clears it near upright, so the axe must pass upright
 * again before the next drop.
 */
#include "hazards/AxeRotator.h"

#include <random>

#include "foundation/RandomSeed.h"
#include "hazards/HazardReport.h"
#include "hazards/HazardRules.h"
#include "match/GameplayBools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Brawler::Obstacle {

void AxeRotator::Start() {
  networkView = GetComponent<engine::NetworkView>();
  if (!toRotate) toRotate = transform();
  std::minstd_rand draw(RandomSeed());
  const int r = std::uniform_int_distribution<int>(0, 1)(draw);
  // Online the call waits for the round: a call sent before the other device has loaded the scene
  // would be lost there, and its axe would never swing.
  if (NetworkAuthority::IsNetworked(networkView.get()) && NetworkAuthority::IsMasterClient())
    pendingPhase_ = r;
  else
    Hazards::Decide(
        networkView.get(), RemoteCalls::StartMove, [this](int rnd) { StartMove(rnd); }, r);
}

void AxeRotator::StartMove(int rnd) {
  startMove = true;
  // Phase 0 starts the swing at 0.5 on the curve's input, phase 1 leaves `time` alone. With a
  // timeMod of 2, `time` becomes 0.25 and Update evaluates the curve at 0.25 * 2 = 0.5.
  if (rnd == 0 && timeMod != 0) time = 0.5f / timeMod;
}

void AxeRotator::Update() {
  if (pendingPhase_ >= 0 && (!gpBools || gpBools->startSpawn)) {
    RemoteCalls::Send(networkView.get(), RemoteCalls::StartMove, pendingPhase_);
    pendingPhase_ = -1;
  }
  if (!startMove || !toRotate) return;
  // The delay counts from StartMove, not from the scene's start.
  delayTime += engine::Time::deltaTime();
  if (delayTime < delay) return;
  time += engine::Time::deltaTime();
  rotZ = curve.Evaluate(time * timeMod) * angleMod;
  toRotate->setRotation(rotZ);
  if ((rotZ >= 90 || rotZ <= -90) && !changed) _ChangePos();
  if (rotZ >= -10 && rotZ <= 10 && changed) changed = false;
}

void AxeRotator::_ChangePos() {
  if (!NetworkAuthority::IsNetworked(networkView.get())) {
    if (Hazards::Decides()) ChangePos();
    return;
  }
  if (NetworkAuthority::IsMasterClient()) RemoteCalls::Send(networkView.get(), RemoteCalls::ChangePos);
}

void AxeRotator::ChangePos() {
  // With a deltaY of 10 and 5 moveTimes, each drop is 2 units; a moveTimes of 0 gives a step of 0
  // instead of a division by zero.
  const float step = moveTimes != 0 ? deltaY / static_cast<float>(moveTimes) : 0.0f;
  toRotate->setLocalPosition(toRotate->localPosition() + engine::Vector2{0, -step});
  changed = true;
  ++drops;
  Hazards::HazardReport::Of(*this, "AxeRotator").drops += 1;
}

void AxeRotator::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::StartMove, [this](int rnd, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::StartMove.name)) return;
    if (rnd != 0 && rnd != 1) return NetworkAuthority::Refuse(info, RemoteCalls::StartMove.name, "phase not 0 or 1");
    StartMove(rnd);
  });
  rpcs.Add(RemoteCalls::ChangePos, [this](const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::ChangePos.name)) return;
    ChangePos();
  });
}

}  // namespace Brawler::Obstacle
