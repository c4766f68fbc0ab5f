// Malformed and hostile traffic against the real server: every message is dropped without
// harm to the room's members, a peer that keeps at it is disconnected, and a normal session
// still works afterwards. A second test runs the joiner in a process of its own.

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"

extern char** environ;

namespace engine::nettest {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

Bytes Pack(const json& j) { return json::to_msgpack(j); }

int Kind(MessageKind kind) { return static_cast<int>(kind); }

struct HostileCase {
  const char* name;
  Bytes bytes;
  std::uint8_t channel = NetProtocol::ReliableChannel;
};

// What a member of the room (actor 2, not the master) may try against actor 1's room.
std::vector<HostileCase> HostileCases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Bytes hugeString = {0x95, 0x01, static_cast<std::uint8_t>(Kind(MessageKind::Rpc)), 0xCD, 0x03, 0xE9, 0xDB, 0x7F, 0xFF,
                      0xFF, 0xFF};
  return {
      {"truncated call",
       [] {
         Bytes b = MessageCodec::Encode(RpcMsg{1, "SetAvatar", RpcTarget::AllBuffered, {1, std::string("Man")}});
         b.resize(b.size() / 2);
         return b;
       }()},
      {"junk", {0xC1, 0xC1, 0xC1}},
      {"string claiming 2 GB", hugeString},
      {"array claiming 4 billion", {0xDD, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"deep nesting", Bytes(4000, 0x91)},
      {"wrong version", Pack(json::array({99, Kind(MessageKind::Rpc), 1, "M", 0, json::array()}))},
      {"a server message", MessageCodec::Encode(JoinedRoomMsg{1, 1, 2, 2, true, true, {1, 2}, ""})},
      {"a relay claiming actor 1", MessageCodec::Encode(RpcRelay{1, RpcMsg{1, "SetAvatar", RpcTarget::All, {}}})},
      {"NaN argument", Pack(json::array({1, Kind(MessageKind::Rpc), 1, "SetAvatar", 0, json::array({nan})}))},
      {"string where an int goes", Pack(json::array({1, Kind(MessageKind::Rpc), "1", "SetAvatar", 0, json::array()}))},
      {"stream on the reliable channel", MessageCodec::Encode(StreamMsg{{{1, {1.0f}}}})},
      {"call on the stream channel", MessageCodec::Encode(RpcMsg{1, "SetAvatar", RpcTarget::All, {}}),
       NetProtocol::StreamChannel},
      {"room object from a non-master", MessageCodec::Encode(InstantiateMsg{"Bomb", {}, 0, true, {2001}})},
      {"object in the master's view block", MessageCodec::Encode(InstantiateMsg{"Man", {}, 0, false, {1001}})},
      {"level load from a non-master", MessageCodec::Encode(LoadLevelMsg{"Menu"})},
      {"destroy of the master's fighter", MessageCodec::Encode(DestroyMsg{1001})},
      {"destroy of a scene object", MessageCodec::Encode(DestroyMsg{1})},
      {"stream of the master's fighter", MessageCodec::Encode(StreamMsg{{{1001, {1.0f}}}}), NetProtocol::StreamChannel},
      {"a second room", MessageCodec::Encode(CreateRoomMsg{2, true, true})},
      {"a second hello", MessageCodec::Encode(HelloMsg{"1.0", 10'000})},
  };
}

TEST(HostileTrafficTest, MalformedAndHostileMessagesAreDroppedAndTheSessionGoesOn) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  TestClient a("A");
  a.client.SetAutomaticallySyncScene(true);
  a.factory.templates["Man"] = 1;
  ASSERT_TRUE(a.ConnectTo(server));
  ASSERT_TRUE(a.client.CreateRoom(RoomOptions{3, true, true}));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(a.client.Views().Register(1, 0));
  int avatarsOnA = 0;
  a.client.Views().AddRpc(1, "SetAvatar", [&](int, std::string) { ++avatarsOnA; });
  ASSERT_TRUE(a.client.Rpc(1, "SetAvatar", RpcTarget::AllBuffered, {1, std::string("Man")}));
  const std::int32_t fighter = a.client.Instantiate("Man", {}, 0.0f);
  ASSERT_EQ(fighter, 1001);

  // A stranger: calls before hello end its connection at once.
  {
    RawPeer stranger(server.Port());
    ASSERT_TRUE(stranger.Connected());
    stranger.Send(RpcMsg{1, "SetAvatar", RpcTarget::All, {}});
    EXPECT_TRUE(stranger.Pump([&] { return stranger.disconnected; }, 5.0));
    EXPECT_EQ(stranger.disconnectData, static_cast<std::uint32_t>(DisconnectReason::HelloExpected));
  }
  // A client of another protocol version is told so.
  {
    RawPeer old(server.Port());
    old.SendBytes(Pack(json::array({NetProtocol::Version + 1, Kind(MessageKind::Hello), "1.0", 10000})));
    EXPECT_TRUE(old.Pump([&] { return old.disconnected; }, 5.0));
    EXPECT_EQ(old.disconnectData, static_cast<std::uint32_t>(DisconnectReason::ProtocolMismatch));
  }

  RawPeer hostile(server.Port());
  ASSERT_TRUE(hostile.Connected());
  hostile.Send(HelloMsg{"1.0", 10'000});
  // Room traffic from a non-member is refused.
  hostile.Send(RpcMsg{1, "SetAvatar", RpcTarget::All, {}});
  ASSERT_TRUE(hostile.Pump([&] { return hostile.CountOf<OperationFailedMsg>() == 1; }, 5.0));
  EXPECT_EQ(hostile.Last<OperationFailedMsg>()->error, OperationError::NotInRoom);
  hostile.Send(JoinRandomRoomMsg{});
  ASSERT_TRUE(hostile.Pump([&] { return hostile.CountOf<JoinedRoomMsg>() == 1; }, 5.0));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.recorder.Has("entered 2"); }));

  // A second apart in all: the count of bad messages decays by one a second, and every
  // refusal counts a little too.
  for (const HostileCase& c : HostileCases()) {
    hostile.SendBytes(c.bytes, c.channel);
    hostile.Pump([] { return false; }, 0.05);
    a.client.Service();
  }
  // The refused requests are answered (room object, view block, level load, two destroys,
  // second room), the rest is dropped; under twenty bad messages are not yet a flood.
  EXPECT_TRUE(hostile.Pump([&] { return hostile.CountOf<OperationFailedMsg>() == 7; }, 5.0))
      << hostile.CountOf<OperationFailedMsg>();
  PumpFor({&a.client}, 0.3);
  EXPECT_TRUE(hostile.Connected());
  // Nothing reached the member: no extra call, the fighter stands, no level load.
  EXPECT_EQ(avatarsOnA, 1);
  EXPECT_EQ(a.factory.live.count(fighter), 1u);
  EXPECT_TRUE(a.loader.requested.empty());
  EXPECT_EQ(a.client.LocalActorNumber(), 1);
  EXPECT_TRUE(a.client.IsMasterClient());
  EXPECT_FALSE(a.recorder.Has("disconnected KickedByServer"));

  // Keeping at it gets the hostile peer disconnected; the room sees it leave.
  for (int i = 0; i < 40 && !hostile.disconnected; ++i) {
    hostile.SendBytes({0xC1});
    hostile.Pump([] { return false; }, 0.005);
  }
  ASSERT_TRUE(hostile.Pump([&] { return hostile.disconnected; }, 5.0));
  EXPECT_EQ(hostile.disconnectData, static_cast<std::uint32_t>(DisconnectReason::BadMessages));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.recorder.Has("playerLeft 2"); }));

  // A normal session still works: a new player joins and gets the buffered call.
  TestClient b("B");
  b.factory.templates["Man"] = 1;
  ASSERT_TRUE(b.client.Views().Register(1, 0));
  int avatarsOnB = 0;
  b.client.Views().AddRpc(1, "SetAvatar", [&](int id, std::string type, const RpcInfo& info) {
    EXPECT_EQ(id, 1);
    EXPECT_EQ(type, "Man");
    EXPECT_EQ(info.sender, 1);
    ++avatarsOnB;
  });
  ASSERT_TRUE(b.ConnectTo(server));
  ASSERT_TRUE(b.client.JoinRandomRoom());
  ASSERT_TRUE(PumpUntil({&a.client, &b.client}, [&] { return avatarsOnB == 1 && b.factory.live.count(fighter) == 1; }));
  EXPECT_EQ(b.client.LocalActorNumber(), 3);
}

TEST(HostileTrafficTest, FloodOverTheRateCapIsCutOff) {
  ServerProcess server;
  RawPeer flood(server.Port());
  ASSERT_TRUE(flood.Connected());
  flood.Send(HelloMsg{"1.0", 10'000});
  const Bytes lobby = MessageCodec::Encode(JoinLobbyMsg{});
  for (int i = 0; i < 3000 && !flood.disconnected; ++i) {
    flood.SendBytes(lobby);
    if (i % 100 == 0) flood.Pump([] { return false; }, 0.001);
  }
  ASSERT_TRUE(flood.Pump([&] { return flood.disconnected; }, 5.0));
  EXPECT_EQ(flood.disconnectData, static_cast<std::uint32_t>(DisconnectReason::BadMessages));
  // The server is still there for everyone else.
  TestClient a("A");
  EXPECT_TRUE(a.ConnectTo(server));
}

TEST(HostileTrafficTest, TheJoinerInASecondProcessSeesTheBufferedCalls) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  TestClient a("A");
  ASSERT_TRUE(a.ConnectTo(server));
  ASSERT_TRUE(a.client.CreateRoom(RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a.client}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(a.client.Views().Register(1, 0));
  std::vector<std::string> fromPeer;
  a.client.Views().AddRpc(1, "SetAvatar", [&](int id, std::string type, const RpcInfo& info) {
    if (info.sender != 1) fromPeer.push_back(std::to_string(id) + " " + type + " from " + std::to_string(info.sender));
  });
  a.client.Views().AddRpc(1, "Done", [] {});
  ASSERT_TRUE(a.client.Rpc(1, "SetAvatar", RpcTarget::AllBuffered, {1, std::string("Man")}));
  ASSERT_TRUE(a.client.Rpc(1, "SetAvatar", RpcTarget::AllBuffered, {1, std::string("Rick")}));
  PumpFor({&a.client}, 0.05);

  const std::string port = std::to_string(server.Port());
  const char* path = BRAWLER_NET_TEST_PEER_PATH;
  char* const argv[] = {const_cast<char*>(path), const_cast<char*>(port.c_str()), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, path, nullptr, nullptr, argv, environ), 0);

  // The peer echoes what it was replayed, in order, then says it is done.
  const bool echoed = PumpUntil(
      {&a.client}, [&] { return fromPeer.size() == 3; }, 10.0);
  int status = -1;
  if (echoed) {
    a.client.Rpc(1, "Done", RpcTarget::All);
    PumpUntil(
        {&a.client}, [&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10.0);
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(echoed);
  EXPECT_EQ(fromPeer, (std::vector<std::string>{"1 Man from 2", "1 Rick from 2", "2 Rick from 2"}));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(PumpUntil({&a.client}, [&] { return a.recorder.Has("playerLeft 2"); }));
}

}  // namespace
}  // namespace engine::nettest
