// The second process of the two-process room-service test: joins the room on the given
// port, echoes every SetAvatar it is replayed (with its own actor number as sender stamp),
// sends its own, and leaves once the master says "Done". Exit status 0 on success.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/NetworkClient.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int port = std::atoi(argv[1]);
  engine::NetworkClient client;
  client.SetSendRate(100);
  bool done = false;
  if (!client.Connect("127.0.0.1", static_cast<std::uint16_t>(port), "1.0")) return 3;

  struct Joiner : engine::NetworkCallbackTarget {
    explicit Joiner(engine::NetworkClient& c) : client(c) {}
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    void OnJoinRandomFailed(engine::OperationError, const std::string&) override { failed = true; }
    void OnJoinedRoom() override {
      client.Views().Register(1, 0);
      client.Views().AddRpc(1, "SetAvatar", [this](int id, std::string type, const engine::RpcInfo&) {
        // The replayed calls arrive before anything this peer sends, so echo them first.
        client.Rpc(1, "SetAvatar", engine::RpcTarget::Others, {id, type});
        if (type == "Rick" && !sentOwn) {
          sentOwn = true;
          client.Rpc(1, "SetAvatar", engine::RpcTarget::Others, {client.LocalActorNumber(), std::string("Rick")});
        }
      });
      client.Views().AddRpc(1, "Done", [this] { *done = true; });
    }
    engine::NetworkClient& client;
    bool* done = nullptr;
    bool failed = false;
    bool sentOwn = false;
  } joiner(client);
  joiner.done = &done;
  client.AddCallbackTarget(&joiner);

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && !joiner.failed && std::chrono::steady_clock::now() < until) {
    client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!done) return 1;
  client.LeaveRoom();
  const auto leaveUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (client.InRoom() || client.State() == engine::ClientState::LeavingRoom) {
    if (std::chrono::steady_clock::now() > leaveUntil) break;
    client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  client.Disconnect();
  for (int i = 0; i < 100 && client.State() != engine::ClientState::Disconnected; ++i) {
    client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}
