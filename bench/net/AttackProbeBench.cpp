// How well honest players are served while the server is under attack: every attack of the
// attack catalogue runs against the real server while an honest probe of twenty rooms keeps
// calling on a thread of its own. In each room one player calls "Ping" on the other every 50 ms over the reliable
// channel and the other answers "Pong"; a round trip is the time from a ping to its pong.
// For each attack it prints the honest calls delivered (answered at all), the round trips'
// 99th percentile and the server's peak resident memory, against the targets: at least 99%
// delivered, p99 under 100 ms, and the server under 256 MB. The attack's own checks run as
// well (it is a gtest program), so an attacker that is no longer stopped shows too.
//
// The probe's forty players each speak from a loopback address of its own network
// (127.1.N.1 and 127.2.N.1), apart from the attackers' 127.0.x.y, so the caps per network
// and the reserve see forty addresses holding one connection each; every "--max-peers" an
// attack sets is raised by the probe's players beyond the test's two, so the attacker finds
// the slots it finds in the test. Run: build/bench/net/bench_net_attacks [--gtest_filter=*Slow*]; about three minutes.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AttackCatalogue.h"

namespace engine::nettest {
namespace {

constexpr int ProbeRooms = 20;
constexpr double PingInterval = 0.05;
constexpr double TargetDelivered = 0.99;
constexpr double TargetP99Ms = 100.0;
constexpr double TargetMemoryMb = 256.0;

// A raw player of the probe: says hello, then is pumped each round.
std::unique_ptr<RawPeer> ProbePlayer(std::uint16_t port, const std::string& from) {
  auto peer = std::make_unique<RawPeer>(port, from.c_str());
  peer->Send(HelloMsg{"1.0", 30'000});
  peer->Pump([&] { return peer->CountOf<WelcomeMsg>() == 1; }, 5.0);
  return peer;
}

// The calls of the whole probe: when each ping left and when (if ever) its pong came back.
class HonestProbe {
 public:
  explicit HonestProbe(std::uint16_t port) {
    for (int i = 0; i < ProbeRooms; ++i) {
      Room room;
      room.caller = ProbePlayer(port, "127.1." + std::to_string(i + 1) + ".1");
      room.caller->Send(CreateRoomMsg{2, true, true});
      room.caller->Pump([&] { return room.caller->CountOf<JoinedRoomMsg>() == 1; }, 5.0);
      if (room.caller->CountOf<JoinedRoomMsg>() != 1) return;
      // The rooms before it are full, so the answerer lands in this one; once full, no
      // attacker's join lands in it either.
      room.answerer = ProbePlayer(port, "127.2." + std::to_string(i + 1) + ".1");
      room.answerer->Send(JoinRandomRoomMsg{});
      room.answerer->Pump([&] { return room.answerer->CountOf<JoinedRoomMsg>() == 1; }, 5.0);
      if (room.answerer->CountOf<JoinedRoomMsg>() != 1) return;
      room.caller->received.clear();
      room.answerer->received.clear();
      rooms_.push_back(std::move(room));
    }
    ok_ = true;
  }
  bool Ok() const { return ok_; }

  // Calls on a thread of its own until Stop, so that what the attack's own loop costs never
  // delays the probe.
  void Start() {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      Drain();
    });
  }
  void Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  ~HonestProbe() { Stop(); }

  // Read once stopped.
  std::size_t Sent() const { return sentAt_.size(); }
  double Delivered() const {
    if (sentAt_.empty()) return 0.0;
    const auto answered = std::count_if(answeredAt_.begin(), answeredAt_.end(), [](double at) { return at >= 0; });
    return static_cast<double>(answered) / static_cast<double>(sentAt_.size());
  }
  // The 99th percentile of the round trips in milliseconds; a lost call counts as endless.
  double P99Ms() const {
    std::vector<double> trips;
    for (std::size_t i = 0; i < sentAt_.size(); ++i) {
      trips.push_back(answeredAt_[i] >= 0 ? 1000.0 * (answeredAt_[i] - sentAt_[i]) : 1e9);
    }
    if (trips.empty()) return 0.0;
    std::sort(trips.begin(), trips.end());
    return trips[std::min(trips.size() - 1, trips.size() * 99 / 100)];
  }

 private:
  void Tick() {
    const double now = Seconds();
    for (Room& room : rooms_) {
      if (now >= room.nextPing) {
        room.nextPing = now + PingInterval;
        room.caller->Send(RpcMsg{1, "Ping", RpcTarget::Others, {static_cast<std::int32_t>(sentAt_.size())}});
        sentAt_.push_back(now);
        answeredAt_.push_back(-1.0);
      }
      room.answerer->Pump([] { return false; }, 0);
      for (const NetMessage& m : room.answerer->received) {
        const auto* relayed = std::get_if<RpcRelay>(&m);
        if (relayed != nullptr && relayed->body.method == "Ping" && !relayed->body.args.empty()) {
          room.answerer->Send(RpcMsg{1, "Pong", RpcTarget::Others, {relayed->body.args[0]}});
        }
      }
      room.answerer->received.clear();
      room.caller->Pump([] { return false; }, 0);
      for (const NetMessage& m : room.caller->received) {
        const auto* relayed = std::get_if<RpcRelay>(&m);
        if (relayed == nullptr || relayed->body.method != "Pong" || relayed->body.args.empty()) continue;
        const auto* n = std::get_if<std::int32_t>(&relayed->body.args[0]);
        if (n != nullptr && *n >= 0 && static_cast<std::size_t>(*n) < sentAt_.size() && answeredAt_[*n] < 0) {
          answeredAt_[*n] = Seconds();
        }
      }
      room.caller->received.clear();
    }
  }
  // Stops calling and waits (ten seconds at most) for the answers still on their way.
  void Drain() {
    const double until = Seconds() + 10.0;
    while (Seconds() < until && std::any_of(answeredAt_.begin(), answeredAt_.end(), [](double at) { return at < 0; })) {
      for (Room& room : rooms_) room.nextPing = until + 1.0;
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  struct Room {
    std::unique_ptr<RawPeer> caller;
    std::unique_ptr<RawPeer> answerer;
    double nextPing = 0.0;
  };
  std::vector<Room> rooms_;
  std::vector<double> sentAt_;
  std::vector<double> answeredAt_;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The attack's server options with room for the probe's players: an attack's slot counts
// reckon with the test's honest room of two.
std::vector<std::string> WithProbeSlots(std::vector<std::string> args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--max-peers") args[i + 1] = std::to_string(std::stoi(args[i + 1]) + 2 * ProbeRooms - 2);
  }
  return args;
}

struct Row {
  std::string name;
  std::size_t calls;
  double delivered;
  double p99Ms;
  double peakMb;
};
// The rows the summary prints, one per attack, in the order they ran.
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

class AttackProbeBench : public ::testing::TestWithParam<AttackCase> {};

TEST_P(AttackProbeBench, HonestProbeServed) {
  const AttackCase& c = GetParam();
  ServerProcess server(WithProbeSlots(c.serverArgs), c.captureLog);
  ASSERT_TRUE(server.Running());
  HonestProbe probe(server.Port());
  ASSERT_TRUE(probe.Ok()) << "the probe's rooms did not form";
  Scene scene(server, [] {});
  probe.Start();
  c.attack(scene);
  probe.Stop();
  Rows().push_back({c.name, probe.Sent(), probe.Delivered(), probe.P99Ms(), scene.PeakMb()});
  std::printf("[%s] honest calls %zu, delivered %.2f%%, p99 %.1f ms, server peak %.1f MB\n", c.name, probe.Sent(),
              100.0 * probe.Delivered(), probe.P99Ms(), scene.PeakMb());
}

INSTANTIATE_TEST_SUITE_P(Attacks, AttackProbeBench, ::testing::ValuesIn(AttackCases()),
                         [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.id); });

// The summary table once every attack ran.
class Summary : public ::testing::Environment {
 public:
  void TearDown() override {
    if (Rows().empty()) return;
    double load[3] = {0, 0, 0};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
      if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = 0;
      std::fclose(f);
    }
    std::printf(
        "\nhonest probe of %d rooms under each attack (targets: delivered >= %.0f%%, p99 < %.0f ms, "
        "server < %.0f MB; load average %.1f)\n",
        ProbeRooms, 100.0 * TargetDelivered, TargetP99Ms, TargetMemoryMb, load[0]);
    std::printf("%-66s %7s %10s %9s %9s  %s\n", "attack", "calls", "delivered", "p99 ms", "peak MB", "targets");
    int met = 0;
    for (const Row& r : Rows()) {
      const bool ok = r.delivered >= TargetDelivered && r.p99Ms < TargetP99Ms && r.peakMb < TargetMemoryMb;
      met += ok ? 1 : 0;
      std::printf("%-66s %7zu %9.2f%% %9.1f %9.1f  %s\n", r.name.c_str(), r.calls, 100.0 * r.delivered, r.p99Ms,
                  r.peakMb, ok ? "met" : "MISSED");
    }
    std::printf("targets met under %d of %zu attacks\n", met, Rows().size());
  }
};
const auto* const summary = ::testing::AddGlobalTestEnvironment(new Summary);

}  // namespace
}  // namespace engine::nettest
