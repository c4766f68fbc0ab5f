// The real server under the attacks a patient attacker on one machine can mount, each
// bounded in count and time and all on 127.0.0.1. While each attack runs, an honest room
// of two players keeps exchanging calls, and the server's resident memory is sampled:
// every case checks that the attacker is stopped (refused or disconnected with the right
// reason), that the memory stays bounded, and that every honest call still arrives. The
// honest round trips are printed, not asserted (the machine may be busy); the benchmark
// measures latency.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "NetTestSupport.h"

namespace engine::nettest {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Bytes Pack(const json& j) { return json::to_msgpack(j); }

// A call the room keeps for late joiners, about 14 KB.
RpcMsg BulkyBufferedCall() {
  return RpcMsg{1, "Fill", RpcTarget::AllBuffered, {std::string(7000, 'a'), std::string(7000, 'b')}};
}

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
    return ok_ && PumpUntil({&a_.client, &b_.client}, [&] { return answered_ == static_cast<int>(sentAt_.size()); }, 10.0) &&
           inOrder_;
  }
  int Sent() const { return static_cast<int>(sentAt_.size()); }
  double WorstRoundTrip() const { return worst_; }
  bool StillConnected() const {
    return a_.client.InRoom() && b_.client.InRoom() && !a_.recorder.Has("playerLeft 2");
  }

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

// What every attack gets: the server, the honest room and the memory samples.
class Scene {
 public:
  Scene(const ServerProcess& server, HonestRoom& honest) : server_(server), honest_(honest) {
    baseKb_ = server.ResidentKb();
  }
  const ServerProcess& Server() const { return server_; }
  std::uint16_t Port() const { return server_.Port(); }
  // Keeps the honest room going and samples the server's memory.
  void Tick() {
    honest_.Tick();
    peakKb_ = std::max(peakKb_, server_.ResidentKb());
  }
  // Ticks, calling `step` each round, until `done` holds or `seconds` pass; true when it held.
  bool RunUntil(double seconds, const std::function<void()>& step, const std::function<bool()>& done) {
    const double until = Seconds() + seconds;
    while (Seconds() < until) {
      step();
      Tick();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  double GrowthMb() const { return peakKb_ > baseKb_ ? static_cast<double>(peakKb_ - baseKb_) / 1024.0 : 0.0; }

 private:
  const ServerProcess& server_;
  HonestRoom& honest_;
  std::size_t baseKb_ = 0;
  std::size_t peakKb_ = 0;
};

// Every message a peer sends before hello is refused, so attackers say hello first.
std::unique_ptr<RawPeer> Attacker(std::uint16_t port, std::uint32_t timeoutMs = 10'000) {
  auto peer = std::make_unique<RawPeer>(port);
  peer->Send(HelloMsg{"1.0", timeoutMs});
  peer->Pump([&] { return peer->CountOf<WelcomeMsg>() == 1; }, 5.0);
  return peer;
}

std::unique_ptr<RawPeer> AttackerInNewRoom(std::uint16_t port, CreateRoomMsg options, std::uint32_t timeoutMs = 10'000) {
  auto peer = Attacker(port, timeoutMs);
  peer->Send(options);
  peer->Pump([&] { return peer->CountOf<JoinedRoomMsg>() == 1; }, 5.0);
  return peer;
}

bool DisconnectedWith(const RawPeer& peer, DisconnectReason reason) {
  return peer.disconnected && peer.disconnectData == static_cast<std::uint32_t>(reason);
}

struct AttackCase {
  const char* id;  // the test's name
  const char* name;
  std::vector<std::string> serverArgs;
  bool captureLog;
  double memoryLimitMb;  // the most the server may grow while the attack runs
  std::function<void(Scene&)> attack;
};

void PrintTo(const AttackCase& c, std::ostream* out) { *out << c.name; }

std::vector<AttackCase> AttackCases() {
  return {
      {"JoinLeaveLoop", "a join and leave loop under a full room cache", {}, false, 48.0,
       [](Scene& scene) {
         // An accomplice fills a room's cache with about 1 MB of buffered calls.
         auto filler = AttackerInNewRoom(scene.Port(), CreateRoomMsg{16, true, true});
         filler->keepReceived = false;
         for (int i = 0; i < 64; ++i) filler->Send(BulkyBufferedCall());
         scene.RunUntil(1.0, [&] { filler->Pump([] { return false; }, 0); }, [] { return false; });
         // The looper joins and leaves 50 times a second and reads only now and then.
         auto looper = Attacker(scene.Port(), 120'000);
         looper->keepReceived = false;
         double nextPair = 0.0, nextRead = 0.0;
         scene.RunUntil(3.0,
                        [&] {
                          const double now = Seconds();
                          if (now >= nextPair) {
                            nextPair = now + 0.02;
                            looper->Send(JoinRandomRoomMsg{});
                            looper->Send(LeaveRoomMsg{});
                          }
                          if (now >= nextRead) {
                            nextRead = now + 0.25;
                            looper->Pump([] { return false; }, 0);
                          }
                          filler->Pump([] { return false; }, 0);
                        },
                        [] { return false; });
         // A joiner that takes none of its replay is put out of the room.
         scene.RunUntil(1.0, [&] { filler->Pump([] { return false; }, 0); }, [] { return false; });
         filler->keepReceived = true;
         filler->received.clear();
         auto stalled = Attacker(scene.Port(), 120'000);
         stalled->Send(JoinRandomRoomMsg{});
         std::int32_t stalledActor = 0;
         const bool left = scene.RunUntil(
             12.0, [&] { filler->Pump([] { return false; }, 0); },
             [&] {
               for (const NetMessage& m : filler->received) {
                 if (const auto* e = std::get_if<PlayerEnteredMsg>(&m)) stalledActor = e->actorNumber;
                 if (const auto* l = std::get_if<PlayerLeftMsg>(&m); l && l->actorNumber == stalledActor) return true;
               }
               return false;
             });
         EXPECT_NE(stalledActor, 0);
         EXPECT_TRUE(left) << "the joiner that reads nothing is still in the room";
       }},
      {"ConnectionsFromOneSocket", "many connections from one socket", {"--max-peers", "64"}, false, 32.0,
       [](Scene& scene) {
         ENetHost* host = enet_host_create(nullptr, 100, NetProtocol::ChannelCount, 0, 0);
         ASSERT_NE(host, nullptr);
         ENetAddress address{};
         enet_address_set_host_ip(&address, "127.0.0.1");
         address.port = scene.Port();
         for (int i = 0; i < 100; ++i) enet_host_connect(host, &address, NetProtocol::ChannelCount, 0);
         const Bytes hello = MessageCodec::Encode(HelloMsg{"1.0", 10'000});
         int connected = 0, refused = 0;
         scene.RunUntil(
             3.0,
             [&] {
               ENetEvent event;
               while (enet_host_service(host, &event, 0) > 0) {
                 if (event.type == ENET_EVENT_TYPE_CONNECT) {
                   ++connected;
                   enet_peer_send(event.peer, 0, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                 } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                   --connected;
                   if (event.data == static_cast<std::uint32_t>(DisconnectReason::TooManyConnections)) ++refused;
                 } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                   enet_packet_destroy(event.packet);
                 }
               }
             },
             [] { return false; });
         EXPECT_LE(connected, 2) << "connections the socket still holds";
         EXPECT_GE(refused, 1);
         // An honest player still gets in.
         TestClient late("late");
         EXPECT_TRUE(late.ConnectTo(scene.Server()));
         enet_host_destroy(host);
       }},
      {"CachesAcrossRooms", "room caches across many rooms", {}, false, 72.0,
       [](Scene& scene) {
         // Sixty rooms, each filled as fast as the byte cap allows (about 180 MB in all).
         std::vector<std::unique_ptr<RawPeer>> fillers;
         for (int i = 0; i < 60; ++i) {
           fillers.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false}));
           fillers.back()->keepReceived = false;
         }
         const Bytes call = MessageCodec::Encode(BulkyBufferedCall());
         double nextSend = 0.0;
         scene.RunUntil(4.0,
                        [&] {
                          const double now = Seconds();
                          const bool send = now >= nextSend;
                          if (send) nextSend = now + 0.025;
                          for (auto& f : fillers) {
                            if (send) f->SendBytes(call);
                            f->Pump([] { return false; }, 0);
                          }
                        },
                        [] { return false; });
       }},
      {"CostlyMalformedMessages", "costly malformed messages", {}, false, 32.0,
       [](Scene& scene) {
         // 16,000 empty values where a call's arguments go: one such message every half
         // second from each of twenty connections.
         json nils = json::array();
         for (int i = 0; i < 16000; ++i) nils.push_back(nullptr);
         const Bytes costly = Pack(json::array({1, static_cast<int>(MessageKind::Rpc), 1, "M", 0, nils}));
         ASSERT_LE(costly.size(), NetProtocol::MaxMessageBytes);
         std::vector<std::unique_ptr<RawPeer>> peers;
         for (int i = 0; i < 20; ++i) peers.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false}));
         const double cpuBefore = scene.Server().CpuSeconds();
         double nextSend = 0.0;
         const bool allOut = scene.RunUntil(
             8.0,
             [&] {
               const double now = Seconds();
               const bool send = now >= nextSend;
               if (send) nextSend = now + 0.5;
               for (auto& p : peers) {
                 if (send) p->SendBytes(costly);
                 p->Pump([] { return false; }, 0);
               }
             },
             [&] {
               return std::all_of(peers.begin(), peers.end(),
                                  [](const auto& p) { return DisconnectedWith(*p, DisconnectReason::BadMessages); });
             });
         std::printf("  server CPU while malformed messages came in: %.3f s\n", scene.Server().CpuSeconds() - cpuBefore);
         EXPECT_TRUE(allOut) << "senders of costly malformed messages are still connected";
       }},
      {"JoinRandomAgainstHiddenRooms", "join random against many hidden rooms", {}, false, 32.0,
       [](Scene& scene) {
         std::vector<std::unique_ptr<RawPeer>> hidden;
         for (int i = 0; i < 60; ++i) {
           hidden.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, true, false}));
           hidden.back()->keepReceived = false;
         }
         // Under the message rate cap, and every one refused.
         auto seeker = Attacker(scene.Port());
         seeker->keepReceived = false;
         const Bytes join = MessageCodec::Encode(JoinRandomRoomMsg{});
         double nextSend = 0.0;
         const bool out = scene.RunUntil(
             6.0,
             [&] {
               const double now = Seconds();
               if (now >= nextSend) {
                 nextSend = now + 0.004;
                 seeker->SendBytes(join);
               }
               seeker->Pump([] { return false; }, 0);
               for (auto& h : hidden) h->Pump([] { return false; }, 0);
             },
             [&] { return seeker->disconnected; });
         EXPECT_TRUE(out && DisconnectedWith(*seeker, DisconnectReason::BadMessages))
             << "a peer refused again and again is still connected";
       }},
      {"LogFlood", "a legitimate message repeated to flood the log", {}, true, 32.0,
       [](Scene& scene) {
         auto flagger = AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, true, true});
         flagger->keepReceived = false;
         const std::size_t before = scene.Server().Log().size();
         int sent = 0;
         double nextSend = 0.0;
         scene.RunUntil(2.0,
                        [&] {
                          const double now = Seconds();
                          if (now >= nextSend) {
                            nextSend = now + 0.004;
                            flagger->Send(SetRoomFlagsMsg{(sent++ % 2) == 0, std::nullopt});
                          }
                          flagger->Pump([] { return false; }, 0);
                        },
                        [] { return false; });
         const std::string log = scene.Server().Log().substr(before);
         const auto lines = std::count(log.begin(), log.end(), '\n');
         EXPECT_LE(lines, 10) << sent << " flag changes wrote " << lines << " lines";
       }},
      {"OversizeMessage", "a message one byte over the size cap", {}, true, 32.0,
       [](Scene& scene) {
         auto big = AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false});
         big->SendBytes(Bytes(NetProtocol::MaxMessageBytes + 1, 0xC0));
         EXPECT_TRUE(scene.RunUntil(
             5.0, [&] { big->Pump([] { return false; }, 0); }, [&] { return big->disconnected; }));
         EXPECT_TRUE(DisconnectedWith(*big, DisconnectReason::MessageTooLarge)) << big->disconnectData;
         EXPECT_NE(scene.Server().Log().find("bytes (the cap is"), std::string::npos);
       }},
  };
}

class ServerUnderAttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(ServerUnderAttackTest, TheAttackerIsStoppedWithMemoryBoundedAndTheHonestRoomServed) {
  const AttackCase& c = GetParam();
  ServerProcess server(c.serverArgs, c.captureLog);
  ASSERT_TRUE(server.Running());
  HonestRoom honest(server);
  ASSERT_TRUE(honest.Ok());
  Scene scene(server, honest);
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
    ASSERT_TRUE(a.client.Rpc(1, "Fill", RpcTarget::AllBuffered, {std::to_string(i), std::string(7000, 'f'), std::string(7000, 'g')}));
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
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return seen.size() == calls + 1u; }, 20.0)) << seen.size();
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
  // About 160 KB of calls while the member reads nothing for seven seconds.
  constexpr int calls = 70;
  const double until = Seconds() + 7.0;
  for (int sent = 0; Seconds() < until;) {
    if (sent < calls) a.client.Rpc(1, "Note", RpcTarget::Others, {sent++, std::string(2300, 'n')});
    PumpFor({&a.client}, 0.09);
  }
  EXPECT_TRUE(PumpUntil({&a.client}, [&] { return !a.recorder.Has("playerLeft 2"); }, 0.1));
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
