// The attacks a patient attacker on one machine can mount against the real server, each
// bounded in count and time and all on 127.0.0.1: shared by the attack test (which checks
// that each attacker is stopped and the honest players served) and the attack benchmark
// (which measures how well an honest probe of many rooms is served meanwhile).

#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "NetTestSupport.h"

namespace engine::nettest {

// Seconds on the steady clock.
double Seconds();

// What every attack gets: the server, the honest players' traffic and the memory samples.
class Scene {
 public:
  // `tickHonest` keeps the honest players going; it runs once per round.
  Scene(const ServerProcess& server, std::function<void()> tickHonest);
  const ServerProcess& Server() const { return server_; }
  std::uint16_t Port() const { return server_.Port(); }
  // Keeps the honest players going and samples the server's memory.
  void Tick();
  // Ticks, calling `step` each round, until `done` holds or `seconds` pass; true when it held.
  bool RunUntil(double seconds, const std::function<void()>& step, const std::function<bool()>& done);
  double GrowthMb() const { return peakKb_ > baseKb_ ? static_cast<double>(peakKb_ - baseKb_) / 1024.0 : 0.0; }
  double PeakMb() const { return static_cast<double>(peakKb_) / 1024.0; }

 private:
  const ServerProcess& server_;
  std::function<void()> tickHonest_;
  std::size_t baseKb_ = 0;
  std::size_t peakKb_ = 0;
};

// A raw peer that said hello (every message a peer sends before hello is refused), and one
// that then made a room of its own.
std::unique_ptr<RawPeer> Attacker(std::uint16_t port, std::uint32_t timeoutMs = 10'000);
std::unique_ptr<RawPeer> AttackerInNewRoom(std::uint16_t port, CreateRoomMsg options, std::uint32_t timeoutMs = 10'000);
bool DisconnectedWith(const RawPeer& peer, DisconnectReason reason);

// One attack. Its checks are gtest expectations, so it runs inside a gtest test.
struct AttackCase {
  const char* id;  // the test's name
  const char* name;
  std::vector<std::string> serverArgs;
  bool captureLog;
  double memoryLimitMb;  // the most the server may grow while the attack runs
  std::function<void(Scene&)> attack;
};

void PrintTo(const AttackCase& c, std::ostream* out);

std::vector<AttackCase> AttackCases();

}  // namespace engine::nettest
