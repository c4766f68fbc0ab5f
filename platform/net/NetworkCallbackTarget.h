#pragma once
// What the room service tells the game, and the small value types it hands over.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/proto/NetProtocol.h"
#include "platform/net/proto/NetValue.h"

namespace engine {

enum class ClientState {
  Disconnected,
  Connecting,         // transport handshake, then hello and welcome
  ConnectedToMaster,  // on the master server: may join the lobby, join or create a room
  JoiningRoom,
  InRoom,
  LeavingRoom,
  Disconnecting,
};

enum class DisconnectCause {
  None,
  DisconnectByClientLogic,  // Disconnect() was called
  ClientTimeout,            // the server stopped answering (or the background keep-alive ran out)
  ConnectFailed,            // no server answered the connection request
  ServerShutdown,
  KickedByServer,  // too many bad messages, or no hello in time
  ProtocolMismatch,
  ServerFull,
  InvalidAddress,
};

const char* DisconnectCauseName(DisconnectCause cause);

struct RoomOptions {
  std::uint8_t maxPlayers = 2;
  bool isOpen = true;
  bool isVisible = true;
};

// The room this client is in, as the server last described it.
struct RoomInfo {
  std::uint32_t id = 0;
  std::uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  std::int32_t masterActor = 0;
  std::vector<std::int32_t> actors;  // ascending
  std::string levelName;             // the master's last level load
  int PlayerCount() const { return static_cast<int>(actors.size()); }
};

// Who sent a remote call, stream update or event: the actor number the server stamped.
struct RpcInfo {
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
};

struct EventData {
  std::uint8_t code = 0;
  NetValues content;
  std::int32_t sender = 0;
};

// A receiver of the room service's callbacks. Register with NetworkClient::AddCallbackTarget.
class NetworkCallbackTarget {
 public:
  virtual ~NetworkCallbackTarget() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  virtual void OnJoinRandomFailed(OperationError /*code*/, const std::string& /*message*/) {}
  virtual void OnCreateRoomFailed(OperationError /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(std::int32_t /*actorNumber*/) {}
  virtual void OnPlayerLeftRoom(std::int32_t /*actorNumber*/) {}
  virtual void OnMasterClientSwitched(std::int32_t /*newMasterActor*/) {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  virtual void OnEvent(const EventData& /*event*/) {}
};

}  // namespace engine
