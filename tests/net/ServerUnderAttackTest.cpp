// The real server under the attacks a patient attacker on one machine can mount, each
// bounded in count and time and all on 127.0.0.1. While each attack runs, an honest room
// of two players keeps exchanging calls, and the server's resident memory is sampled:
// every case checks that the attacker is stopped (refused or disconnected with the right
// reason), that the memory stays bounded, and that every honest call still arrives. The
// honest round trips are printed, not asserted (the machine may be busy); the benchmark
// measures latency.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AttackCatalogue.h"

namespace engine::nettest {
namespace {

// Two players in a room of their own: A calls "Ping" on B every 50 ms, B answers "Pong".
class HonestRoom {
 public:
  explicit HonestRoom(const ServerProcess& server) : a_("honestA"), b_("honestB") {
    ok_ = a_.ConnectTo(server) && a_.client.CreateRoom(RoomOptions{2, true, true}) &&
          PumpUntil({&a_.client}, [&] { return a_.client.InRoom(); }) && b_.ConnectTo(server) &&
          b_.client.JoinRandomRoom() &&
          PumpUntil({&a_.client, &b_.client}, [&] { return b_.client.InRoom() && a_.recorder.Has("entered 2"); });
    if (!ok_) return;
    a_.client.Views().Register(1, 0);
    b_.client.Views().Register(1, 0);
    b_.client.Views().AddRpc(1, "Ping", [this](int n) { b_.client.Rpc(1, "Pong", RpcTarget::Others, {n}); });
    a_.client.Views().AddRpc(1, "Pong", [this](int n) {
      if (n != answered_) inOrder_ = false;
      ++answered_;
      if (n >= 0 && static_cast<std::size_t>(n) < sentAt_.size()) worst_ = std::max(worst_, Seconds() - sentAt_[n]);
    });
  }
  bool Ok() const { return ok_; }
  void Tick() {
    if (!ok_) return;
    const double now = Seconds();
    if (now >= nextPing_) {
      nextPing_ = now + 0.05;
      a_.client.Rpc(1, "Ping", RpcTarget::Others, {static_cast<int>(sentAt_.size())});
      sentAt_.push_back(now);
    }
    a_.client.Service();
    b_.client.Service();
  }
  // Waits (a few seconds at most) for the answers still on their way.
  bool AllAnswered() {
    return ok_ &&
           PumpUntil(
               {&a_.client, &b_.client}, [&] { return answered_ == static_cast<int>(sentAt_.size()); }, 10.0) &&
           inOrder_;
  }
  int Sent() const { return static_cast<int>(sentAt_.size()); }
  double WorstRoundTrip() const { return worst_; }
  bool StillConnected() const { return a_.client.InRoom() && b_.client.InRoom() && !a_.recorder.Has("playerLeft 2"); }

 private:
  TestClient a_;
  TestClient b_;
  bool ok_ = false;
  std::vector<double> sentAt_;
  int answered_ = 0;
  bool inOrder_ = true;
  double nextPing_ = 0.0;
  double worst_ = 0.0;
};

class ServerUnderAttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(ServerUnderAttackTest, TheAttackerIsStoppedWithMemoryBoundedAndTheHonestRoomServed) {
  const AttackCase& c = GetParam();
  ServerProcess server(c.serverArgs, c.captureLog);
  ASSERT_TRUE(server.Running());
  HonestRoom honest(server);
  ASSERT_TRUE(honest.Ok());
  Scene scene(server, [&] { honest.Tick(); });
  c.attack(scene);
  EXPECT_LT(scene.GrowthMb(), c.memoryLimitMb) << "the server grew too much";
  EXPECT_TRUE(honest.StillConnected());
  EXPECT_TRUE(honest.AllAnswered()) << "honest calls lost or out of order";
  std::printf("[%s] server grew %.1f MB; honest calls: %d, worst round trip %.1f ms\n", c.name, scene.GrowthMb(),
              honest.Sent(), 1000.0 * honest.WorstRoundTrip());
}

INSTANTIATE_TEST_SUITE_P(Attacks, ServerUnderAttackTest, ::testing::ValuesIn(AttackCases()),
                         [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.id); });

// The replay goes out in slices; a joiner still gets all of it, in order, before anything
// sent after it joined.
TEST(ServerReplayTest, AReplayOfManySlicesArrivesWholeAndBeforeLaterCalls) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  TestClient a("A"), b("B");
  ASSERT_TRUE(a.ConnectTo(server));
  ASSERT_TRUE(a.client.CreateRoom(RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(a.client.Views().Register(1, 0));
  a.client.Views().AddRpc(1, "Fill", [](std::string, std::string, std::string) {});
  constexpr int calls = 60;  // about 840 KB, many slices
  for (int i = 0; i < calls; ++i) {
    ASSERT_TRUE(a.client.Rpc(1, "Fill", RpcTarget::AllBuffered,
                             {std::to_string(i), std::string(7000, 'f'), std::string(7000, 'g')}));
    a.client.Service();
  }
  PumpFor({&a.client}, 0.5);

  std::vector<std::string> seen;
  ASSERT_TRUE(b.client.Views().Register(1, 0));
  b.client.Views().AddRpc(1, "Fill", [&](std::string n, std::string, std::string) { seen.push_back(n); });
  b.client.Views().AddRpc(1, "Live", [&] { seen.push_back("live"); });
  ASSERT_TRUE(b.ConnectTo(server));
  ASSERT_TRUE(b.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return a.recorder.Has("entered 2"); }));
  a.client.Rpc(1, "Live", RpcTarget::Others);
  ASSERT_TRUE(PumpUntil(
      {&a.client, &b.client}, [&] { return seen.size() == calls + 1u; }, 20.0))
      << seen.size();
  for (int i = 0; i < calls; ++i) EXPECT_EQ(seen[i], std::to_string(i));
  EXPECT_EQ(seen.back(), "live");
}

// A game paused in the background reads nothing for a while: it keeps its place in the
// room (within the time-out it asked for) and then gets everything, in order.
TEST(ServerReplayTest, AMemberThatStopsReadingForAWhileKeepsItsPlaceAndGetsEverything) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  TestClient a("A");
  ASSERT_TRUE(a.ConnectTo(server));
  ASSERT_TRUE(a.client.CreateRoom(RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(a.client.Views().Register(1, 0));
  auto paused = Attacker(server.Port(), 60'000);
  paused->Send(JoinRandomRoomMsg{});
  ASSERT_TRUE(paused->Pump([&] { return paused->CountOf<JoinedRoomMsg>() == 1; }, 5.0));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.recorder.Has("entered 2"); }));
  // About 160 KB of calls while the member reads nothing for seven seconds or more. All of
  // them are sent however slowly the loop turns (on a loaded machine a 90 ms pump takes
  // longer, and seven seconds would hold fewer calls).
  constexpr int calls = 70;
  const double until = Seconds() + 7.0;
  for (int sent = 0; sent < calls || Seconds() < until;) {
    if (sent < calls) a.client.Rpc(1, "Note", RpcTarget::Others, {sent++, std::string(2300, 'n')});
    PumpFor({&a.client}, 0.09);
  }
  EXPECT_TRUE(PumpUntil(
      {&a.client}, [&] { return !a.recorder.Has("playerLeft 2"); }, 0.1));
  ASSERT_TRUE(paused->Pump([&] { return paused->CountOf<RpcRelay>() == calls; }, 10.0)) << paused->CountOf<RpcRelay>();
  EXPECT_FALSE(paused->disconnected);
  int expected = 0;
  for (const NetMessage& m : paused->received) {
    if (const auto* call = std::get_if<RpcRelay>(&m)) {
      EXPECT_EQ(std::get<std::int32_t>(call->body.args[0]), expected++);
    }
  }
  EXPECT_FALSE(a.recorder.Has("playerLeft 2"));
}

}  // namespace
}  // namespace engine::nettest
