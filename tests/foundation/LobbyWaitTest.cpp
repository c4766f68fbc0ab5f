// The lobby's wait against a room that never gets going: a silent opponent fills the room and says
// nothing, so no arena ever loads. The wait goes on counting while the room is full and ends the
// search as an empty one would.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "NetTestSupport.h"
#include "fighters/FoundationServices.h"
#include "foundation/TimeManager.h"
#include "match/Launcher.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkModule.h"

namespace Brawler {
namespace {

using engine::nettest::PumpUntil;
using engine::nettest::ServerProcess;
using engine::nettest::TestClient;

class LobbyWaitTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // No start-up here, so no internet check: the lobby counts the network as reachable. A start-up
    // test run before in this process left its check behind, which then answered "no internet".
    Server::Time::TimeManager::hasInet = nullptr;
    net = engine.AddModule<engine::NetworkModule>();
  }
  engine::NetworkModule* net = nullptr;
};

TEST_F(LobbyWaitTest, ASilentOpponentInAFullRoomDoesNotStopTheWait) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  TestClient squatter("squatter");
  ASSERT_TRUE(squatter.ConnectTo(server, Matches::Launcher::GameVersion()));
  ASSERT_TRUE(squatter.client.CreateRoom(engine::RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&squatter.client}, [&] { return squatter.client.InRoom(); }));

  auto* launcher = engine::GameObject::Create("Launcher")->AddComponent<Matches::Launcher>();
  launcher->isConnecting = true;
  engine::NetworkClient& device = net->Client();
  ASSERT_TRUE(device.Connect("127.0.0.1", server.Port(), Matches::Launcher::GameVersion()));
  ASSERT_TRUE(engine::nettest::RunEngineUntil(
      engine, squatter.client, [&] { return device.InRoom() && device.CurrentRoom()->PlayerCount() == 2; }));
  // The room is full and stays so; the wait (15 s of game time) still runs out.
  const float wait = FoundationServices::Settings().timeToLoadSingle;
  ASSERT_GT(wait, 0.0f);
  EXPECT_TRUE(engine::nettest::RunEngineUntil(
      engine, squatter.client, [&] { return launcher->afterTimeOutSingle; }, 60.0))
      << "the lobby waits for ever on a silent opponent";
  EXPECT_GE(launcher->timeToLoadSingle, wait);
}

}  // namespace
}  // namespace Brawler
