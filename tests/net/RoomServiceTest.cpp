// The room service end to end: the real brawler-server on a free loopback port and
// clients of the game's network layer, pumped like game frames with bounded waits.

#include <enet/protocol.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/net/LossDelayShim.h"

namespace engine::nettest {
namespace {

constexpr std::int32_t VersusView = 1;  // scene views of the lobby, equal on every device
constexpr std::int32_t LauncherView = 2;

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The lobby scene's two views with the handlers of the session start: the avatars, the
// upgrade lists, and the receipts that let the master start the arena load at its second.
struct LobbyScene {
  LobbyScene(TestClient& c, std::vector<std::string>& log, std::string name) : test(c) {
    NetworkClient& client = c.client;
    EXPECT_TRUE(client.Views().Register(VersusView, 0));
    EXPECT_TRUE(client.Views().Register(LauncherView, 0));
    client.Views().AddRpc(VersusView, "SetAvatar", [&log, name](int id, std::string type, const RpcInfo& info) {
      log.push_back(name + ": SetAvatar " + std::to_string(id) + " " + type + " from " + std::to_string(info.sender));
    });
    client.Views().AddRpc(LauncherView, "SetUpgradeSettings",
                          [this, &log, name, &client](std::string json, int id, const RpcInfo& info) {
                            log.push_back(name + ": SetUpgradeSettings " + json + " " + std::to_string(id) + " from " +
                                          std::to_string(info.sender));
                            client.Rpc(LauncherView, "SetReceived", RpcTarget::AllBuffered);
                          });
    client.Views().AddRpc(LauncherView, "SetReceived", [this, &client] {
      if (received++ == 1 && client.IsMasterClient()) ++arenaLoads;
    });
  }
  void OnJoined() {
    NetworkClient& client = test.client;
    const int actor = client.LocalActorNumber();
    client.Rpc(VersusView, "SetAvatar", RpcTarget::AllBuffered, {actor, std::string(actor == 1 ? "Man" : "Rick")});
    if (client.CurrentRoom()->PlayerCount() == 2) {
      client.SetRoomOpen(false);
      client.SetRoomVisible(false);
    }
    client.Rpc(LauncherView, "SetUpgradeSettings", RpcTarget::AllBuffered,
               {std::string("{\"hp\":" + std::to_string(actor) + "}"), actor});
  }
  TestClient& test;
  int received = 0;
  int arenaLoads = 0;
};

void RunLobbySequence(const ServerProcess& server, TestClient& a, TestClient& b, std::vector<std::string>& log,
                      double wait) {
  ASSERT_TRUE(a.ConnectTo(server));
  ASSERT_TRUE(a.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil(
      {&a.client}, [&] { return a.recorder.Has("joinRandomFailed"); }, wait));
  ASSERT_TRUE(a.client.CreateRoom(RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil(
      {&a.client}, [&] { return a.client.InRoom(); }, wait));
  EXPECT_EQ(a.client.LocalActorNumber(), 1);
  EXPECT_TRUE(a.client.IsMasterClient());

  LobbyScene sceneA(a, log, "A");
  LobbyScene sceneB(b, log, "B");
  const std::size_t before = log.size();
  sceneA.OnJoined();
  // All and AllBuffered run on the sender at once.
  ASSERT_GE(log.size(), before + 2);
  EXPECT_EQ(log[before], "A: SetAvatar 1 Man from 1");

  ASSERT_TRUE(b.ConnectTo(server));
  ASSERT_TRUE(b.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil(
      {&a.client, &b.client}, [&] { return b.client.InRoom(); }, wait));
  EXPECT_EQ(b.client.LocalActorNumber(), 2);
  EXPECT_FALSE(b.client.IsMasterClient());
  sceneB.OnJoined();
  ASSERT_TRUE(PumpUntil(
      {&a.client, &b.client}, [&] { return sceneA.received == 4 && sceneB.received == 4; }, wait))
      << "A " << sceneA.received << ", B " << sceneB.received << "\n"
      << Join(log);

  // The late joiner saw its join first, then A's buffered calls in the order A sent them.
  std::vector<std::string> seenByB;
  for (const std::string& line : log) {
    if (line.rfind("B: ", 0) == 0 && line.find("from 1") != std::string::npos) seenByB.push_back(line);
  }
  ASSERT_GE(seenByB.size(), 2u);
  EXPECT_EQ(seenByB[0], "B: SetAvatar 1 Man from 1");
  EXPECT_EQ(seenByB[1], "B: SetUpgradeSettings {\"hp\":1} 1 from 1");
  const auto joinedAt = std::find(log.begin(), log.end(), "B: joined");
  const auto firstCallAt = std::find(log.begin(), log.end(), "B: SetAvatar 1 Man from 1");
  EXPECT_LT(joinedAt - log.begin(), firstCallAt - log.begin());
  EXPECT_NE(std::find(log.begin(), log.end(), "A: SetAvatar 2 Rick from 2"), log.end()) << Join(log);
  EXPECT_TRUE(a.recorder.Has("entered 2"));
  // Exactly one arena load, on the master.
  EXPECT_EQ(sceneA.arenaLoads, 1);
  EXPECT_EQ(sceneB.arenaLoads, 0);

  // The room was closed and hidden at two players: the next searcher finds nothing.
  ASSERT_TRUE(PumpUntil(
      {&a.client, &b.client}, [&] { return !a.client.CurrentRoom()->isOpen; }, wait));
  a.client.Views().Unregister(VersusView);
  a.client.Views().Unregister(LauncherView);
  b.client.Views().Unregister(VersusView);
  b.client.Views().Unregister(LauncherView);
}

struct TwoInRoom : public ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(a.ConnectTo(server));
    ASSERT_TRUE(a.client.CreateRoom(RoomOptions{3, true, true}));
    ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.client.InRoom(); }));
    ASSERT_TRUE(b.ConnectTo(server));
    ASSERT_TRUE(b.client.JoinRandomRoom());
    ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return b.client.InRoom() && a.recorder.Has("entered 2"); }));
  }
  ServerProcess server;
  TestClient a{"A"};
  TestClient b{"B"};
};

TEST(RoomServiceTest, LobbySequence) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  std::vector<std::string> log;
  TestClient a("A", &log);
  TestClient b("B", &log);
  RunLobbySequence(server, a, b, log, 5.0);

  TestClient c("C", &log);
  ASSERT_TRUE(c.ConnectTo(server));
  ASSERT_TRUE(c.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil({&a.client, &b.client, &c.client}, [&] { return c.recorder.Has("joinRandomFailed"); }));
  // The app-wide statistics count both players in rooms and the third one outside.
  EXPECT_TRUE(PumpUntil({&a.client, &b.client, &c.client}, [&] {
    return c.client.CountOfPlayersInRooms() == 2 && c.client.CountOfPlayersOnMaster() == 1;
  }));
}

TEST(RoomServiceTest, LobbySequenceCompletesOverALossyDelayingNetwork) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  std::vector<std::string> log;
  TestClient a("A", &log);
  TestClient b("B", &log);
  LossDelayShim shimA(LossDelaySettings{7, 0.2, 5.0, 60.0});
  LossDelayShim shimB(LossDelaySettings{8, 0.2, 5.0, 60.0});
  a.client.SetPacketShim(&shimA);
  b.client.SetPacketShim(&shimB);
  RunLobbySequence(server, a, b, log, 20.0);
  EXPECT_GT(shimA.Dropped() + shimB.Dropped(), 0u);
  EXPECT_GT(shimA.Delayed() + shimB.Delayed(), 0u);
}

// Every client gets the app statistics once per interval with the figures of the time,
// and the server spreads the sending over the interval instead of sending to all at once.
TEST(RoomServiceTest, EveryClientGetsTheAppStatisticsEachIntervalSpreadOverIt) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  constexpr int Count = 24;
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (int i = 0; i < Count; ++i) {
    peers.push_back(std::make_unique<RawPeer>(server.Port()));
    ASSERT_TRUE(peers.back()->Connected());
    peers.back()->Send(HelloMsg{"1.0"});
  }
  peers[0]->Send(CreateRoomMsg{2, true, true});
  // Past the first interval (2 s of the server's clock) and well into the second.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::vector<double> periodicAt(Count, -1.0);
  while (Clock::now() - start < std::chrono::milliseconds(4300)) {
    for (int i = 0; i < Count; ++i) {
      peers[i]->Pump([] { return true; }, 0.0);
      // The first one answers the hello.
      if (periodicAt[i] < 0 && peers[i]->CountOf<AppStatsMsg>() >= 2) {
        periodicAt[i] = std::chrono::duration<double>(Clock::now() - start).count();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < Count; ++i) {
    SCOPED_TRACE("client " + std::to_string(i));
    EXPECT_GE(periodicAt[i], 0.0);
    EXPECT_LE(peers[i]->CountOf<AppStatsMsg>(), 3);
    const AppStatsMsg* last = peers[i]->Last<AppStatsMsg>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rooms, 1u);
    EXPECT_EQ(last->playersInRooms, 1u);
    EXPECT_EQ(last->playersNotInRooms, static_cast<std::uint32_t>(Count - 1));
  }
  const auto [first, last] = std::minmax_element(periodicAt.begin(), periodicAt.end());
  EXPECT_GT(*last - *first, 0.25) << "the statistics went to every client in one burst";
}

// ENet tells every connected peer the host's bandwidth limits again in the second after any
// connection comes or goes; the server has none, and thousands of peers would each get a
// reliable command (and send its acknowledgement) whenever one player joined or left.
TEST(RoomServiceTest, ConnectionsComingAndGoingSendTheOthersNothing) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  RawPeer watcher(server.Port());
  ASSERT_TRUE(watcher.Connected());
  watcher.Send(HelloMsg{"1.0", 10'000});
  ASSERT_TRUE(watcher.Pump([&] { return watcher.CountOf<WelcomeMsg>() == 1; }, 5.0));
  for (int i = 0; i < 4; ++i) {
    RawPeer passing(server.Port());
    EXPECT_TRUE(passing.Connected());
  }
  // Past ENet's next second of bandwidth accounting; the server pings a quiet peer meanwhile.
  watcher.Pump([] { return false; }, 3.0);
  EXPECT_EQ(watcher.CommandsReceived(ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT), 0);
  EXPECT_GE(watcher.CommandsReceived(ENET_PROTOCOL_COMMAND_PING), 1) << "the count sees the server's commands";
  EXPECT_TRUE(watcher.Connected());
}

TEST(RoomServiceTest, OnlyEqualGameVersionsAreMatched) {
  ServerProcess server;
  TestClient a("A");
  TestClient b("B");
  ASSERT_TRUE(a.ConnectTo(server, "1.0"));
  ASSERT_TRUE(a.client.CreateRoom(RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(b.ConnectTo(server, "1.1"));
  ASSERT_TRUE(b.client.JoinRandomRoom());
  EXPECT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return b.recorder.Has("joinRandomFailed"); }));
  EXPECT_FALSE(b.client.InRoom());
}

TEST_F(TwoInRoom, MasterLevelLoadIsFollowedAndHeldMessagesArriveAfterTheLoad) {
  a.client.SetAutomaticallySyncScene(true);
  b.client.SetAutomaticallySyncScene(true);
  int loadedOnA = 0;
  int senderOnA = 0;
  const std::int32_t managerView = 5;  // the new scene's multiplayer manager

  ASSERT_TRUE(a.client.LoadLevel("Arena_1"));
  EXPECT_EQ(a.loader.requested, std::vector<std::string>{"Arena_1"});
  EXPECT_TRUE(a.client.IsLevelLoading());
  EXPECT_FLOAT_EQ(a.client.LevelLoadingProgress(), 0.5f);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return !b.loader.requested.empty(); }));
  EXPECT_EQ(b.loader.requested, std::vector<std::string>{"Arena_1"});

  // The other device is faster: its scene is up and it reports its fighter loaded...
  b.loader.Finish([&] { b.client.Views().Register(managerView, 0); });
  PumpUntil({&b.client}, [&] { return !b.client.IsLevelLoading(); });
  b.client.Views().AddRpc(managerView, "Loaded", [](int, int) {});
  ASSERT_TRUE(b.client.Rpc(managerView, "Loaded", RpcTarget::All, {2, 2001}));
  // ...while the master is still loading: the call waits instead of being lost.
  PumpFor({&a.client, &b.client}, 0.3);
  EXPECT_EQ(loadedOnA, 0);
  a.loader.Finish([&] {
    a.client.Views().Register(managerView, 0);
    a.client.Views().AddRpc(managerView, "Loaded", [&](int actor, int view, const RpcInfo& info) {
      EXPECT_EQ(actor, 2);
      EXPECT_EQ(view, 2001);
      senderOnA = info.sender;
      ++loadedOnA;
    });
  });
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return loadedOnA == 1; }));
  EXPECT_EQ(senderOnA, 2);
  EXPECT_FLOAT_EQ(a.client.LevelLoadingProgress(), 1.0f);

  // A level load of a non-master stays on its own device.
  ASSERT_TRUE(b.client.LoadLevel("Menu"));
  b.loader.Finish();
  PumpFor({&a.client, &b.client}, 0.3);
  EXPECT_EQ(a.loader.requested, std::vector<std::string>{"Arena_1"});

  // A late joiner loads the room's level before it gets anything else.
  TestClient c("C");
  c.client.SetAutomaticallySyncScene(true);
  ASSERT_TRUE(c.ConnectTo(server));
  ASSERT_TRUE(c.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil({&a.client, &b.client, &c.client}, [&] { return c.client.InRoom(); }));
  EXPECT_EQ(c.loader.requested, std::vector<std::string>{"Arena_1"});
}

// The game says what a peer may create beyond the room's rules; here one object per owner. A
// refused creation is dropped with a log line, and what is allowed still comes.
bool OneObjectPerOwner(const NetworkClient& client, const NetworkSpawn& spawn, std::string& why) {
  if (spawn.owner != 0 && client.ObjectsOwnedBy(spawn.owner) > 0) {
    why = "one object per owner";
    return false;
  }
  return true;
}

TEST_F(TwoInRoom, CreationsTheGameRefusesAreDroppedWithALogLine) {
  a.factory.templates["Man"] = 1;
  b.factory.templates["Man"] = 1;
  b.client.SetSpawnPolicy(&OneObjectPerOwner);
  LogCapture log;
  const std::int32_t first = a.client.Instantiate("Man", {}, 0.0f);
  const std::int32_t second = a.client.Instantiate("Man", {}, 0.0f);
  ASSERT_NE(second, 0);
  const std::int32_t theirs = b.client.Instantiate("Man", {}, 0.0f);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return log.Contains("one object per owner"); })) << log.text();
  PumpFor({&a.client, &b.client}, 0.2);
  EXPECT_EQ(b.factory.live.count(first), 1u);
  EXPECT_EQ(b.factory.live.count(second), 0u);
  EXPECT_EQ(b.factory.live.count(theirs), 1u);
  EXPECT_EQ(b.client.ObjectsOwnedBy(1), 1);
}

TEST_F(TwoInRoom, StreamedViewsArriveFromTheirOwnerOnly) {
  Vector2 aim{0.3f, 0.4f};
  Vector2 seenOnB;
  int readsOnA = 0;
  int senderOnB = 0;
  for (TestClient* t : {&a, &b}) t->factory.templates["Man"] = 2;
  a.factory.onSpawn = [&](const NetworkSpawn& spawn) {
    a.client.Views().SetStream(
        spawn.viewIds[1], [&](NetworkStream& s) { s.SendNext(aim); },
        [&](NetworkStream&, const RpcInfo&) { ++readsOnA; });
  };
  b.factory.onSpawn = [&](const NetworkSpawn& spawn) {
    b.client.Views().SetStream(
        spawn.viewIds[1],
        [&](NetworkStream& s) {
          s.SendNext(Vector2{9, 9});
        },
        [&](NetworkStream& s, const RpcInfo& info) {
          seenOnB = s.ReceiveNext<Vector2>();
          senderOnB = info.sender;
        });
  };
  const std::int32_t fighter = a.client.Instantiate("Man", {1.0f, 2.0f}, 0.0f);
  ASSERT_EQ(fighter, 1001);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return b.factory.live.count(fighter) == 1; }));
  const NetworkSpawn& copy = b.factory.live.at(fighter);
  EXPECT_EQ(copy.owner, 1);
  EXPECT_EQ(copy.viewIds, (std::vector<std::int32_t>{1001, 1002}));
  EXPECT_EQ(copy.position, (NetVector2{1.0f, 2.0f}));
  EXPECT_TRUE(a.client.IsMine(1002));
  EXPECT_FALSE(b.client.IsMine(1002));

  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return seenOnB == aim; }));
  EXPECT_EQ(senderOnB, 1);
  aim = {-0.8f, 0.6f};
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return seenOnB == aim; }));
  EXPECT_EQ(readsOnA, 0);  // the copy on B never writes

  // Only the owner (or the master) destroys it; room objects are the master's.
  EXPECT_FALSE(b.client.Destroy(fighter));
  EXPECT_EQ(b.client.InstantiateRoomObject("Man", {}, 0.0f), 0);
  ASSERT_TRUE(a.client.Destroy(fighter));
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return b.factory.live.empty(); }));
}

// A stream that fits one datagram leaves the server straight through its socket batch, a larger
// one through ENet's fragments: both kinds arrive, in the order they were sent, on one sequence.
TEST_F(TwoInRoom, StreamsArriveInOrderWhetherOrNotTheyFitOneDatagram) {
  std::int32_t sent = 0;
  bool large = false;
  std::vector<std::int32_t> seen;
  std::size_t largestSeen = 0;
  for (TestClient* t : {&a, &b}) t->factory.templates["Man"] = 2;
  a.factory.onSpawn = [&](const NetworkSpawn& spawn) {
    a.client.Views().SetStream(
        spawn.viewIds[1],
        [&](NetworkStream& s) {
          s.SendNext(++sent);
          s.SendNext(std::string(large ? 2500 : 10, 'x'));
        },
        [](NetworkStream&, const RpcInfo&) {});
  };
  b.factory.onSpawn = [&](const NetworkSpawn& spawn) {
    b.client.Views().SetStream(
        spawn.viewIds[1], [](NetworkStream&) {},
        [&](NetworkStream& s, const RpcInfo&) {
          seen.push_back(s.ReceiveNext<std::int32_t>());
          largestSeen = std::max(largestSeen, s.ReceiveNext<std::string>().size());
        });
  };
  ASSERT_NE(a.client.Instantiate("Man", {}, 0.0f), 0);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return seen.size() >= 10; }));
  large = true;
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return largestSeen == 2500; }));
  large = false;
  const std::size_t before = seen.size();
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return seen.size() >= before + 10; }));
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end(), std::greater_equal<>()), seen.end());
}

TEST_F(TwoInRoom, AllViaServerRunsOnTheSenderOnlyWhenTheServerEchoesIt) {
  int onA = 0;
  int onB = 0;
  for (TestClient* t : {&a, &b}) ASSERT_TRUE(t->client.Views().Register(7, 0));
  a.client.Views().AddRpc(7, "StartGame", [&] { ++onA; });
  b.client.Views().AddRpc(7, "StartGame", [&] { ++onB; });
  ASSERT_TRUE(a.client.Rpc(7, "StartGame", RpcTarget::AllViaServer));
  EXPECT_EQ(onA, 0);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return onA == 1 && onB == 1; }));

  // Others and MasterClient.
  ASSERT_TRUE(a.client.Rpc(7, "StartGame", RpcTarget::Others));
  ASSERT_TRUE(b.client.Rpc(7, "StartGame", RpcTarget::MasterClient));
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return onA == 2 && onB == 2; }));
  PumpFor({&a.client, &b.client}, 0.2);
  EXPECT_EQ(onA, 2);
  EXPECT_EQ(onB, 2);
}

TEST_F(TwoInRoom, OneSendersCallsArriveInOrderAcrossViews) {
  std::vector<int> order;
  for (std::int32_t view : {11, 12}) {
    ASSERT_TRUE(a.client.Views().Register(view, 0));
    ASSERT_TRUE(b.client.Views().Register(view, 0));
    a.client.Views().AddRpc(view, "Step", [](int) {});
    b.client.Views().AddRpc(view, "Step", [&order](int i) { order.push_back(i); });
  }
  std::vector<int> expected;
  for (int i = 0; i < 40; ++i) {
    a.client.Rpc(i % 2 == 0 ? 11 : 12, "Step", RpcTarget::All, {i});
    expected.push_back(i);
    if (i % 7 == 0) a.client.Service();
  }
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return order.size() == expected.size(); }));
  EXPECT_EQ(order, expected);
}

TEST_F(TwoInRoom, RoomEventsReachEveryoneAndCachedOnesReachLateJoiners) {
  ASSERT_TRUE(a.client.RaiseEvent(0, {1, -1}, true));
  ASSERT_TRUE(b.client.RaiseEvent(3, {}, false));
  ASSERT_TRUE(PumpUntil({&a.client, &b.client},
                        [&] { return a.recorder.events.size() == 2 && b.recorder.events.size() == 2; }));
  // Two senders' events may cross; each carries its own sender.
  const auto& first = b.recorder.events[0].code == 0 ? b.recorder.events[0] : b.recorder.events[1];
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.content, (NetValues{1, -1}));
  EXPECT_EQ(first.sender, 1);
  TestClient c("C");
  ASSERT_TRUE(c.ConnectTo(server));
  ASSERT_TRUE(c.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil({&a.client, &b.client, &c.client}, [&] { return c.recorder.events.size() == 1; }));
  EXPECT_EQ(c.recorder.events[0].code, 0);
  EXPECT_EQ(c.recorder.events[0].sender, 1);
  EXPECT_EQ(c.client.LocalActorNumber(), 3);
}

TEST_F(TwoInRoom, WhenTheMasterLeavesTheOtherBecomesMaster) {
  for (TestClient* t : {&a, &b}) t->factory.templates["Man"] = 1;
  const std::int32_t fighter = a.client.Instantiate("Man", {}, 0.0f);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return b.factory.live.count(fighter) == 1; }));

  ASSERT_TRUE(a.client.LeaveRoom());
  ASSERT_TRUE(
      PumpUntil({&a.client, &b.client}, [&] { return a.recorder.Has("left") && b.recorder.Has("playerLeft 1"); }));
  // Back on the master server: "left", then "connected" again.
  EXPECT_EQ(a.recorder.lines.back(), "connected");
  EXPECT_EQ(a.recorder.Count("connected"), 2);
  EXPECT_TRUE(b.recorder.Has("master 2"));
  EXPECT_TRUE(b.client.IsMasterClient());
  EXPECT_TRUE(b.factory.live.empty());  // the leaver's objects went with it
  EXPECT_TRUE(a.factory.live.empty());

  // The returning player gets a new actor number; 1 is never given out again.
  ASSERT_TRUE(a.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return a.client.InRoom(); }));
  EXPECT_EQ(a.client.LocalActorNumber(), 3);
  EXPECT_EQ(a.client.MasterClientActorNumber(), 2);
}

TEST_F(TwoInRoom, ClientTimeOutWhenTheServerDies) {
  a.client.SetDisconnectTimeout(1000);
  b.client.SetDisconnectTimeout(1000);
  PumpFor({&a.client, &b.client}, 0.1);
  server.Kill();
  ASSERT_TRUE(PumpUntil(
      {&a.client, &b.client},
      [&] { return a.recorder.Has("disconnected ClientTimeout") && b.recorder.Has("disconnected ClientTimeout"); },
      10.0));
  EXPECT_EQ(a.client.LastDisconnectCause(), DisconnectCause::ClientTimeout);
  EXPECT_FALSE(a.client.InRoom());
}

TEST_F(TwoInRoom, AClientThatStopsServicingTimesOut) {
  a.client.SetDisconnectTimeout(1000);
  PumpFor({&a.client, &b.client}, 0.1);
  // A's game loop stalls: the server drops it and B sees it leave...
  ASSERT_TRUE(PumpUntil(
      {&b.client}, [&] { return b.recorder.Has("playerLeft 1"); }, 10.0));
  EXPECT_TRUE(b.client.IsMasterClient());
  // ...and A, when it runs again, finds its connection gone.
  ASSERT_TRUE(PumpUntil(
      {&a.client}, [&] { return a.recorder.Has("disconnected ClientTimeout"); }, 10.0));
}

TEST_F(TwoInRoom, BackgroundKeepAliveRunsOut) {
  a.client.SetKeepAliveInBackground(0.3f);
  a.client.OnApplicationPause(true);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return a.recorder.Has("disconnected ClientTimeout"); }));
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return b.recorder.Has("playerLeft 1"); }));
}

TEST_F(TwoInRoom, ServerStopsCleanlyOnSigterm) {
  EXPECT_EQ(server.Stop(), 0);
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] {
    return a.recorder.Has("disconnected ServerShutdown") && b.recorder.Has("disconnected ServerShutdown");
  }));
}

}  // namespace
}  // namespace engine::nettest
