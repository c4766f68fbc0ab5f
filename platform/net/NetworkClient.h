#pragma once
// The game's connection to the room service: connect with a game version, the lobby,
// random rooms, the master client, remote calls, room events, networked objects, scene
// synchronisation and streamed views. It runs on the game's thread only: the game calls
// Service() once per frame, which receives, delivers callbacks and sends at the set rates.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkObjectFactory.h"
#include "platform/net/ViewRegistry.h"
#include "platform/net/proto/MessageCodec.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

class LossDelayShim;

class NetworkClient {
 public:
  NetworkClient();
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // ---- connection ----
  // Starts connecting to the server at an IPv4 address (or host name). False when already
  // connected or the address is unusable; otherwise the outcome arrives as
  // OnConnectedToMaster or OnDisconnected.
  bool Connect(const std::string& address, std::uint16_t port, const std::string& gameVersion);
  void Disconnect();
  ClientState State() const { return state_; }
  // Connected to the service (on the master server or in a room).
  bool IsConnected() const;
  bool InLobby() const { return inLobby_; }
  bool InRoom() const { return state_ == ClientState::InRoom; }
  const std::string& GameVersion() const { return gameVersion_; }
  DisconnectCause LastDisconnectCause() const { return lastCause_; }

  // ---- lobby and rooms ----
  bool JoinLobby();
  bool JoinRandomRoom();
  bool CreateRoom(const RoomOptions& options);
  bool LeaveRoom();
  bool SetRoomOpen(bool open);
  bool SetRoomVisible(bool visible);
  const RoomInfo* CurrentRoom() const { return room_ ? &*room_ : nullptr; }
  std::int32_t LocalActorNumber() const { return localActor_; }
  std::int32_t MasterClientActorNumber() const { return room_ ? room_->masterActor : 0; }
  bool IsMasterClient() const { return room_ && localActor_ != 0 && room_->masterActor == localActor_; }
  // App-wide statistics the server reports every few seconds.
  std::uint32_t CountOfPlayersInRooms() const { return stats_.playersInRooms; }
  std::uint32_t CountOfPlayersOnMaster() const { return stats_.playersNotInRooms; }
  std::uint32_t CountOfRooms() const { return stats_.rooms; }

  void AddCallbackTarget(NetworkCallbackTarget* target);
  void RemoveCallbackTarget(NetworkCallbackTarget* target);

  // ---- the frame ----
  void Service();

  // ---- timing ----
  int RoundTripTime() const;  // milliseconds, 0 when not connected
  void SetSendRate(int perSecond);
  int SendRate() const { return sendRate_; }
  void SetSerializationRate(int perSecond);
  int SerializationRate() const { return serializationRate_; }
  // How long the server may hear nothing before it drops this client, and this client the server.
  void SetDisconnectTimeout(std::uint32_t milliseconds);
  std::uint32_t DisconnectTimeout() const { return disconnectTimeoutMs_; }
  // While the app is paused the connection is kept for this long, then dropped.
  void SetKeepAliveInBackground(float seconds);
  float KeepAliveInBackground() const { return keepAliveSeconds_; }
  void OnApplicationPause(bool paused);
  // While false, received messages wait (in order) instead of being delivered.
  void SetMessageQueueRunning(bool running) { messageQueueRunning_ = running; }
  bool IsMessageQueueRunning() const { return messageQueueRunning_; }

  // ---- views and remote calls ----
  ViewRegistry& Views() { return views_; }
  const ViewRegistry& Views() const { return views_; }
  // Whether this client controls the view: its owner, or the master for scene views and room objects.
  bool IsMine(std::int32_t viewId) const;
  // Sends a remote call on a view; All and AllBuffered run here at once, MasterClient too
  // when this client is the master. False when not in a room, the view is unknown or the
  // arguments do not fit the wire limits.
  bool Rpc(std::int32_t viewId, const std::string& method, RpcTarget target, NetValues args = {});
  // A room event to every member, this client included (delivered when the server echoes it).
  bool RaiseEvent(std::uint8_t code, NetValues content, bool addToCache);

  // ---- networked objects ----
  void SetObjectFactory(NetworkObjectFactory* factory) { factory_ = factory; }
  // What peers may create here, beyond the room's own rules (views in the sender's block,
  // room objects from the master): the game's say. A refused creation is dropped with a
  // log line giving `why`. None set: everything the room's rules allow.
  using SpawnPolicy = bool (*)(const NetworkClient& client, const NetworkSpawn& spawn, std::string& why);
  void SetSpawnPolicy(SpawnPolicy policy) { spawnPolicy_ = policy; }
  // Live networked objects belonging to `owner` (0: room objects).
  int ObjectsOwnedBy(std::int32_t owner) const;
  // Creates the template here and on every member, owned by this client; returns the
  // object id (its first view id) or 0.
  std::int32_t Instantiate(const std::string& templateName, NetVector2 position, float rotation);
  // The same as a room object; only the master may, others get 0.
  std::int32_t InstantiateRoomObject(const std::string& templateName, NetVector2 position, float rotation);
  // Removes an object here and on every member: its owner or the master may.
  bool Destroy(std::int32_t objectId);
  bool HasObject(std::int32_t objectId) const { return objects_.count(objectId) != 0; }

  // ---- scenes ----
  void SetSceneLoader(NetworkSceneLoader* loader) { loader_ = loader; }
  void SetAutomaticallySyncScene(bool on) { autoSyncScene_ = on; }
  bool AutomaticallySyncScene() const { return autoSyncScene_; }
  // Loads a scene here; in a room the master's load is followed by every member.
  bool LoadLevel(const std::string& sceneName);
  bool IsLevelLoading() const { return levelLoadPending_; }
  float LevelLoadingProgress() const;

  // ---- tests ----
  // Shapes what this client receives (attached at each connect); null removes it.
  void SetPacketShim(LossDelayShim* shim);

 private:
  struct Outgoing {
    std::vector<std::uint8_t> bytes;
    bool stream;
  };
  struct ObjectRecord {
    std::string templateName;
    std::int32_t owner;
    std::vector<std::int32_t> viewIds;
  };

  double Now() const;
  void PumpTransport();
  void OnReceive(const std::uint8_t* data, std::size_t size, std::uint8_t channel);
  void OnTransportDisconnect(std::uint32_t reason);
  void FinishDisconnect(DisconnectCause cause);
  void DispatchInbox();
  void Dispatch(const NetMessage& message);
  void OnJoinedRoom(const JoinedRoomMsg& m);
  void OnPlayerLeft(const PlayerLeftMsg& m);
  void OnLeftRoom();
  void OnOperationFailed(const OperationFailedMsg& m);
  void OnRelayedRpc(const RpcRelay& m);
  void OnRelayedInstantiate(const InstantiateRelay& m);
  void OnRelayedDestroy(const DestroyRelay& m);
  void OnRelayedLoadLevel(const LoadLevelRelay& m);
  void OnRelayedStream(const StreamRelay& m);
  void BeginLevelLoad(const std::string& sceneName);
  void RunRpcHere(std::int32_t viewId, const std::string& method, const NetValues& args);
  std::int32_t CreateObject(const std::string& templateName, NetVector2 position, float rotation, bool roomObject);
  bool SpawnRecord(const NetworkSpawn& spawn);
  void DespawnObject(std::int32_t objectId);
  void DespawnAll();
  std::vector<std::int32_t> AllocateViewIds(int count) const;
  std::int32_t ControllerOf(std::int32_t viewId) const;
  void WriteStreams();
  bool Send(const NetMessage& message);
  void SendNow(const NetMessage& message);
  void FlushOutgoing();
  void ApplyTimeout(std::uint32_t milliseconds);
  template <class F>
  void Notify(F&& call);

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  LossDelayShim* shim_ = nullptr;
  ClientState state_ = ClientState::Disconnected;
  DisconnectCause lastCause_ = DisconnectCause::None;
  DisconnectCause requestedCause_ = DisconnectCause::DisconnectByClientLogic;
  double disconnectDeadline_ = 0.0;
  std::string gameVersion_;
  bool inLobby_ = false;

  std::optional<RoomInfo> room_;
  std::int32_t localActor_ = 0;
  AppStatsMsg stats_;

  std::vector<NetworkCallbackTarget*> targets_;
  std::deque<NetMessage> inbox_;
  std::vector<Outgoing> outbox_;
  bool messageQueueRunning_ = true;

  int sendRate_ = 30;
  int serializationRate_ = 10;
  double nextSendAt_ = 0.0;
  double nextSerializeAt_ = 0.0;
  std::uint32_t disconnectTimeoutMs_ = 10'000;
  float keepAliveSeconds_ = 60.0f;
  bool paused_ = false;
  double pausedAt_ = 0.0;

  ViewRegistry views_;
  NetworkObjectFactory* factory_ = nullptr;
  std::map<std::int32_t, ObjectRecord> objects_;
  SpawnPolicy spawnPolicy_ = nullptr;

  NetworkSceneLoader* loader_ = nullptr;
  bool autoSyncScene_ = false;
  bool levelLoadPending_ = false;
  float levelProgress_ = 0.0f;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace engine
