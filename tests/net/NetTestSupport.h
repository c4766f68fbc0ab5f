#pragma once
// Test helpers for the room service: the real server as a child process on a free
// loopback port, a recorder of callbacks, and plain stand-ins for the scene loader and
// the object factory.

#include <enet/enet.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/net/NetworkClient.h"
#include "platform/net/proto/MessageCodec.h"

namespace engine {
class Engine;
}

namespace engine::nettest {

// brawler-server on 127.0.0.1 and a port it picks; stopped when this goes. `extraArgs`
// go on its command line; with `captureLog` its log goes to a file the test can read.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extraArgs = {}, bool captureLog = false);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  std::uint16_t Port() const { return port_; }
  // Resident memory in kilobytes and CPU seconds used so far (0 once it stopped).
  std::size_t ResidentKb() const;
  double CpuSeconds() const;
  // The log written so far (empty unless captured).
  std::string Log() const;
  // SIGTERM and wait; the exit status, or -1 when it had to be killed.
  int Stop();
  // SIGKILL: the server vanishes without a word.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string logPath_;
};

// A peer that speaks raw ENet, so it can send what no NetworkClient would. It reads
// only when pumped.
class RawPeer {
 public:
  // `from` is the loopback address it sends from (any of 127.0.0.0/8), for attackers with
  // many addresses.
  explicit RawPeer(std::uint16_t port, const char* from = "127.0.0.1");
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;
  bool Connected() const { return connected_ && !disconnected; }

  void SendBytes(const std::vector<std::uint8_t>& bytes, std::uint8_t channel = NetProtocol::ReliableChannel);
  void Send(const NetMessage& message);
  // Sends the first fragment only of `count` reliable messages of `totalLength` bytes each,
  // written by hand (ENet itself always finishes what it starts). Their sequence numbers
  // lie ahead of what ENet would use next, so nothing this peer sends completes them; it
  // should send no reliable message after this.
  void SendUnfinishedFragments(int count, std::uint32_t totalLength);
  // Reads what arrived until `done` holds or `seconds` pass; true when it held.
  bool Pump(const std::function<bool()>& done, double seconds);
  template <class M>
  int CountOf() const {
    int n = 0;
    for (const NetMessage& m : received) n += std::holds_alternative<M>(m) ? 1 : 0;
    return n;
  }
  template <class M>
  const M* Last() const {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
      if (const M* m = std::get_if<M>(&*it)) return m;
    }
    return nullptr;
  }

  // The ENet commands in the datagrams received, by command number (ENET_PROTOCOL_COMMAND_*).
  int CommandsReceived(int command) const { return command >= 0 && command < 16 ? commands_[command] : 0; }

  std::vector<NetMessage> received;
  bool keepReceived = true;  // false: count what arrives but keep none of it
  std::size_t receivedCount = 0;
  bool disconnected = false;
  std::uint32_t disconnectData = 0;

 private:
  static int CountCommands(ENetHost* host, ENetEvent* event);
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  int commands_[16] = {};
};

// Pumps the clients until `done` holds or `seconds` pass; true when it held.
bool PumpUntil(std::initializer_list<NetworkClient*> clients, const std::function<bool()>& done, double seconds = 5.0);
// Runs frames of 1/60 s of `engine` (whose network module pumps its own client) and pumps the
// other device's client, until `done` holds or `seconds` pass; true when it held.
bool RunEngineUntil(Engine& engine, NetworkClient& other, const std::function<bool()>& done, double seconds = 5.0);
// Pumps the clients for a while (to show that something does not happen).
void PumpFor(std::initializer_list<NetworkClient*> clients, double seconds);

// Every callback as a line of text, in order.
class Recorder : public NetworkCallbackTarget {
 public:
  explicit Recorder(std::vector<std::string>* shared = nullptr, std::string prefix = "")
      : shared_(shared), prefix_(std::move(prefix)) {}
  void OnConnectedToMaster() override { Add("connected"); }
  void OnJoinedLobby() override { Add("lobby"); }
  void OnJoinRandomFailed(OperationError, const std::string&) override { Add("joinRandomFailed"); }
  void OnCreateRoomFailed(OperationError, const std::string&) override { Add("createFailed"); }
  void OnJoinedRoom() override { Add("joined"); }
  void OnLeftRoom() override { Add("left"); }
  void OnPlayerEnteredRoom(std::int32_t actor) override { Add("entered " + std::to_string(actor)); }
  void OnPlayerLeftRoom(std::int32_t actor) override { Add("playerLeft " + std::to_string(actor)); }
  void OnMasterClientSwitched(std::int32_t actor) override { Add("master " + std::to_string(actor)); }
  void OnDisconnected(DisconnectCause cause) override {
    Add(std::string("disconnected ") + DisconnectCauseName(cause));
  }
  void OnEvent(const EventData& e) override {
    events.push_back(e);
    Add("event " + std::to_string(e.code) + " from " + std::to_string(e.sender));
  }
  bool Has(const std::string& line) const;
  int Count(const std::string& line) const;
  void Add(const std::string& line) {
    lines.push_back(line);
    if (shared_) shared_->push_back(prefix_ + line);
  }
  std::vector<std::string> lines;
  std::vector<EventData> events;

 private:
  std::vector<std::string>* shared_;
  std::string prefix_;
};

// Scenes load when the test says so; the test then makes the new scene's views.
class FakeSceneLoader : public NetworkSceneLoader {
 public:
  void LoadScene(const std::string& sceneName) override {
    requested.push_back(sceneName);
    pending_ = sceneName;
    done_ = false;
  }
  bool IsLoadDone() const override { return done_; }
  float LoadProgress() const override { return done_ ? 1.0f : 0.5f; }
  std::string ActiveSceneName() const override { return active_; }
  bool Pending() const { return !done_; }
  void Finish(const std::function<void()>& makeSceneViews = {}) {
    active_ = pending_;
    if (makeSceneViews) makeSceneViews();
    done_ = true;
  }
  std::vector<std::string> requested;

 private:
  std::string pending_;
  std::string active_ = "Load";
  bool done_ = true;
};

// Templates by name with a count of views; spawning registers them in the client.
class FakeFactory : public NetworkObjectFactory {
 public:
  explicit FakeFactory(NetworkClient& client) : client_(client) {}
  int ViewCount(const std::string& templateName) override {
    const auto found = templates.find(templateName);
    return found == templates.end() ? 0 : found->second;
  }
  bool Spawn(const NetworkSpawn& spawn) override {
    for (std::int32_t id : spawn.viewIds) {
      if (!client_.Views().Register(id, spawn.owner)) return false;
    }
    spawned.push_back(spawn);
    live[spawn.viewIds.front()] = spawn;
    if (onSpawn) onSpawn(spawn);
    return true;
  }
  void Despawn(std::int32_t objectId) override {
    despawned.push_back(objectId);
    live.erase(objectId);
    client_.Views().Unregister(objectId);
  }
  std::map<std::string, int> templates;
  std::vector<NetworkSpawn> spawned;
  std::vector<std::int32_t> despawned;
  std::map<std::int32_t, NetworkSpawn> live;
  std::function<void(const NetworkSpawn&)> onSpawn;

 private:
  NetworkClient& client_;
};

// A client connected to the master server of `server`, with a recorder attached.
struct TestClient {
  explicit TestClient(const std::string& name, std::vector<std::string>* shared = nullptr)
      : recorder(shared, name + ": "), factory(client) {
    client.AddCallbackTarget(&recorder);
    client.SetObjectFactory(&factory);
    client.SetSceneLoader(&loader);
    client.SetSendRate(100);
    client.SetSerializationRate(50);
  }
  bool ConnectTo(const ServerProcess& server, const std::string& version = "1.0");
  NetworkClient client;
  Recorder recorder;
  FakeSceneLoader loader;
  FakeFactory factory;
};

}  // namespace engine::nettest
