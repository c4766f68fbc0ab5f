#pragma once
// A swinging axe: after its delay it swings along its curve, and every swing past the horizontal
// after a pass through the upright band drops it by `deltaY / moveTimes`. Online the master client
// draws its phase ("StartMove", sent once the round has started, when the other device has the scene
// too) and decides each drop ("ChangePos"); each device swings from its own clock. Calls from anyone
// else are refused.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/render/AnimationCurve.h"

namespace Brawler::Matches {
class GameplayBools;
}

namespace Brawler::Obstacle {

class AxeRotator : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  float delay = 0;
  engine::Ref<engine::Transform> toRotate;
  engine::AnimationCurve curve;
  float timeMod = 1;
  float angleMod = 1;
  float deltaY = 0;
  int moveTimes = 5;

  // --- Run time ---
  float time = 0;
  bool changed = true;
  float rotZ = 0;
  bool startMove = false;
  engine::Ref<engine::NetworkView> networkView;
  float delayTime = 0;
  /// Drops so far.
  int drops = 0;
  Matches::GameplayBools* gpBools = nullptr;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("toRotate", toRotate);
    v("curve", curve);
    v("timeMod", timeMod);
    v("angleMod", angleMod);
    v("deltaY", deltaY);
    v("moveTimes", moveTimes);
  }

  void Construct(Matches::GameplayBools* bools) { gpBools = bools; }
  void Start() override;
  void Update() override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  void StartMove(int rnd);
  /// Decides a drop (offline at once, online on the master for everyone).
  void _ChangePos();
  void ChangePos();

 private:
  /// The master's phase waiting for the round's start (-1: none).
  int pendingPhase_ = -1;
};

}  // namespace Brawler::Obstacle
