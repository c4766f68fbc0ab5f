#pragma once
// One device of an online match in the tests: an engine with physics, input, the interface toolkit
// and the room service, the fighters' tuning, and the test arena "OnlineArena" (the ground, the
// match ledger on a scene view, the touch controls). The test process is one device; the peer
// process (fighter_net_peer) is the other, since each device of a match is a process of its own.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "fighters/Player.h"
#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/net/NetworkModule.h"
#include "tests/fighters/TestTuning.h"
#include "tests/fighters/online/OnlineLedger.h"

namespace Brawler::Testing {

class OnlineDevice {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  /// Game seconds a device plays per real second. Two players' devices each keep to real time, and
  /// the room service and the other device count in real seconds; so both devices of a test keep to
  /// one pace (a faster one, to spare the tests' time), whatever else the machine runs. Unpaced, a
  /// loaded machine let one device play seconds more than the other in the same real time: a crab's
  /// copy burnt its fuse there while the master's crab was still walking.
  static constexpr double kPace = 2.0;
  static constexpr const char* kScene = "OnlineArena";

  OnlineDevice();
  ~OnlineDevice();
  OnlineDevice(const OnlineDevice&) = delete;
  OnlineDevice& operator=(const OnlineDevice&) = delete;

  /// One frame, once the pace allows it; fighters seen for the first time get their hits counted.
  void Frame();
  engine::NetworkClient& Client() { return net->Client(); }
  /// Connects to the room server on this loopback port (it sends and streams at every frame).
  bool Connect(std::uint16_t port);
  /// Creates this device's fighter in the room; its view id, or 0.
  int SpawnFighter(engine::Vector2 at);
  Person::Player* Fighter(int viewId);
  /// The round starts for every fighter here.
  void StartRound();
  /// Plays an input script (JSON text); false, with the reason, when it does not parse.
  bool Play(const std::string& script, std::string* error);
  OnlineLedger* Ledger();
  /// How many hits the fighter with this view has taken on this device.
  int Hits(int viewId) const;
  /// The health the master's hits left the fighter with this view: its health while it lives, else
  /// what the hit that killed it left. Hits on a dead body are each device's own (its limbs are no
  /// longer streamed), so below that the two devices' health may part.
  float DecidedHealth(int viewId);
  /// The fighter with this view as seen here, as one line of "key=value" words.
  std::string Report(int viewId);

  engine::Engine engine;
  ScopedTuning tuning;
  engine::InputModule* input = nullptr;
  engine::NetworkModule* net = nullptr;

 private:
  /// When the next frame is due; a device held back catches up at most a quarter second, as the
  /// game's own headless run does.
  std::chrono::steady_clock::time_point paceAt_{};
  std::map<int, int> hits_;
  /// The health after the last hit each fighter took alive.
  std::map<int, float> livingHealth_;
};

}  // namespace Brawler::Testing
