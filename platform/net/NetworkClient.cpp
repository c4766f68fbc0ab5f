/*
 * Runs the client's side of the room service over ENet as a state machine driven from the frame
 * through Service. Packets are decoded into inbox_ by PumpTransport, and DispatchInbox later
 * applies them to the room and calls the registered targets. Send encodes outgoing messages into
 * outbox_, and FlushOutgoing hands them to ENet at the send rate, or at once through SendNow.
 * Joining, creating and leaving a room move to a waiting state that the server's answer ends, so
 * Service has to keep being called after Connect.
 */
#include "platform/net/NetworkClient.h"

// The client itself: the transport and its time-outs, the frame's pump and dispatch, the lobby and
// rooms, and sending.

#include <enet/enet.h>

#include <algorithm>
#include <exception>
#include <set>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/net/LossDelayShim.h"
#include "platform/net/NetworkClientParts.h"

namespace engine {

using netclient::Prefix;

namespace {

// ENet is initialised on the first call and the result is remembered, so a failure is not retried.
bool StartEnet() {
  static const bool started = enet_initialize() == 0;
  return started;
}

DisconnectCause CauseOf(std::uint32_t reason) {
  switch (static_cast<DisconnectReason>(reason)) {
    case DisconnectReason::ProtocolMismatch:
      return DisconnectCause::ProtocolMismatch;
    case DisconnectReason::BadMessages:
    case DisconnectReason::HelloExpected:
    case DisconnectReason::MessageTooLarge:
    case DisconnectReason::MessageIncomplete:
    case DisconnectReason::TooSlow:
      return DisconnectCause::KickedByServer;
    case DisconnectReason::ServerShutdown:
      return DisconnectCause::ServerShutdown;
    case DisconnectReason::ServerFull:
    case DisconnectReason::IdleWhileFull:
    case DisconnectReason::TooManyConnections:
      return DisconnectCause::ServerFull;
    case DisconnectReason::None:
      break;
  }
  // ENet reports a connection that timed out with reason 0, so None ends up here, as does a code
  // this client does not know.
  return DisconnectCause::ClientTimeout;
}

}  // namespace

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "None";
    case DisconnectCause::DisconnectByClientLogic:
      return "DisconnectByClientLogic";
    case DisconnectCause::ClientTimeout:
      return "ClientTimeout";
    case DisconnectCause::ConnectFailed:
      return "ConnectFailed";
    case DisconnectCause::ServerShutdown:
      return "ServerShutdown";
    case DisconnectCause::KickedByServer:
      return "KickedByServer";
    case DisconnectCause::ProtocolMismatch:
      return "ProtocolMismatch";
    case DisconnectCause::ServerFull:
      return "ServerFull";
    case DisconnectCause::InvalidAddress:
      return "InvalidAddress";
  }
  return "Unknown";
}

NetworkClient::NetworkClient() { StartEnet(); }

// The shim goes first because its Detach writes to the host. The peer is told without waiting for
// an answer, and no callbacks are made.
NetworkClient::~NetworkClient() {
  if (shim_ != nullptr) shim_->Detach();
  if (peer_ != nullptr) enet_peer_disconnect_now(peer_, 0);
  if (host_ != nullptr) enet_host_destroy(host_);
}

// Seconds on the steady clock, so changes to the system time do not disturb the deadlines and
// rates.
double NetworkClient::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

template <class F>
void NetworkClient::Notify(F&& call) {
  // Callbacks may add or remove targets, so the loop runs over a copy. A target removed meanwhile
  // is skipped by the check below, and one added meanwhile waits for the next notification.
  const std::vector<NetworkCallbackTarget*> targets = targets_;
  for (NetworkCallbackTarget* target : targets) {
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) continue;
    try {
      call(*target);
    } catch (const std::exception& e) {
      // One target's exception is logged and the remaining targets are still called.
      Log::Error(Prefix() + "a callback threw: " + e.what());
    }
  }
}

// ---- connection ------------------------------------------------------------------------

bool NetworkClient::IsConnected() const {
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::JoiningRoom ||
         state_ == ClientState::InRoom || state_ == ClientState::LeavingRoom;
}

// Returning true means the attempt has begun, not that it worked. The outcome comes later through
// Service, as OnConnectedToMaster or OnDisconnected; a false return makes no callback.
bool NetworkClient::Connect(const std::string& address, std::uint16_t port, const std::string& gameVersion) {
  if (state_ != ClientState::Disconnected) return false;
  if (!StartEnet()) {
    Log::Error(Prefix() + "ENet did not start");
    return false;
  }
  ENetAddress server{};
  // A numeric address is tried first, and a host name lookup is made just when that fails.
  if (enet_address_set_host_ip(&server, address.c_str()) != 0 && enet_address_set_host(&server, address.c_str()) != 0) {
    Log::Error(Prefix() + "cannot resolve server address \"" + address + "\"");
    lastCause_ = DisconnectCause::InvalidAddress;
    return false;
  }
  server.port = port;
  // The host is kept between connections, so a later Connect reuses the same socket and attached
  // shim. It has room for one peer.
  if (host_ == nullptr) {
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    local.port = 0;
    host_ = enet_host_create(&local, 1, NetProtocol::ChannelCount, 0, 0);
    if (host_ == nullptr) {
      Log::Error(Prefix() + "cannot open a socket");
      return false;
    }
    host_->maximumPacketSize = NetProtocol::MaxMessageBytes;
    if (shim_ != nullptr) shim_->Attach(host_);
  }
  peer_ = enet_host_connect(host_, &server, NetProtocol::ChannelCount, 0);
  if (peer_ == nullptr) {
    Log::Error(Prefix() + "cannot start a connection");
    return false;
  }
  ApplyTimeout(disconnectTimeoutMs_);
  gameVersion_ = gameVersion;
  state_ = ClientState::Connecting;
  lastCause_ = DisconnectCause::None;
  // Set back here because an expired keep-alive leaves ClientTimeout in it.
  requestedCause_ = DisconnectCause::DisconnectByClientLogic;
  inbox_.clear();
  outbox_.clear();
  stats_ = {};
  Log::Info(Prefix() + "connecting to " + address + ":" + std::to_string(port) + ", game version \"" + gameVersion +
            "\"");
  return true;
}

// Begins an orderly close. The outbox is flushed first so that messages queued in this frame get a
// chance to leave. OnDisconnected follows from Service when the server confirms, or after one
// second without confirmation.
void NetworkClient::Disconnect() {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
  FlushOutgoing();
  enet_peer_disconnect(peer_, 0);
  enet_host_flush(host_);
  state_ = ClientState::Disconnecting;
  disconnectDeadline_ = Now() + 1.0;
}

// A close asked for here keeps its requested cause, whatever the server sent. While still
// connecting, reason 0 means no server answered, but a code such as ProtocolMismatch is reported
// as itself.
void NetworkClient::OnTransportDisconnect(std::uint32_t reason) {
  DisconnectCause cause;
  if (state_ == ClientState::Disconnecting)
    cause = requestedCause_;
  else if (state_ == ClientState::Connecting && reason == 0)
    cause = DisconnectCause::ConnectFailed;
  else
    cause = CauseOf(reason);
  FinishDisconnect(cause);
}

void NetworkClient::FinishDisconnect(DisconnectCause cause) {
  // When the deadline passed without an answer, ENet still holds the peer. Resetting it frees the
  // host's single slot for the next Connect.
  if (peer_ != nullptr && state_ == ClientState::Disconnecting) enet_peer_reset(peer_);
  peer_ = nullptr;
  DespawnAll();
  room_.reset();
  localActor_ = 0;
  inLobby_ = false;
  inbox_.clear();
  outbox_.clear();
  levelLoadPending_ = false;
  paused_ = false;
  // The state is settled before the targets are told, so OnDisconnected may call Connect at once.
  state_ = ClientState::Disconnected;
  lastCause_ = cause;
  Log::Info(Prefix() + "disconnected: " + DisconnectCauseName(cause));
  Notify([cause](NetworkCallbackTarget& t) { t.OnDisconnected(cause); });
}

void NetworkClient::ApplyTimeout(std::uint32_t milliseconds) {
  // With minimum and maximum equal, ENet gives up once a reliable packet has gone unacknowledged
  // for that long. Without a peer nothing happens; Connect applies the stored value.
  if (peer_ != nullptr) enet_peer_timeout(peer_, ENET_PEER_TIMEOUT_LIMIT, milliseconds, milliseconds);
}

void NetworkClient::SetDisconnectTimeout(std::uint32_t milliseconds) {
  disconnectTimeoutMs_ = std::clamp(milliseconds, NetProtocol::MinTimeoutMs, NetProtocol::MaxTimeoutMs);
  // While paused the new value is just stored, so it does not cut the longer background time
  // short. OnApplicationPause applies it on return.
  if (paused_) return;
  ApplyTimeout(disconnectTimeoutMs_);
  // Before the connection is up there is no need to send it, since the hello message carries the
  // same value.
  if (IsConnected()) SendNow(SetTimeoutMsg{disconnectTimeoutMs_});
}

// Negative times become zero, which ends the connection at the first Service call after the pause
// has begun to count.
void NetworkClient::SetKeepAliveInBackground(float seconds) { keepAliveSeconds_ = std::max(0.0f, seconds); }

void NetworkClient::OnApplicationPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pausedAt_ = Now();
  if (!IsConnected()) return;
  // A paused app may stop calling Service at once: ask the server, and ENet here, to wait
  // for the keep-alive time before giving up on the connection.
  const auto keepMs = static_cast<std::uint32_t>(keepAliveSeconds_ * 1000.0f);
  // A keep-alive of 60 s with a timeout of 10 s asks for 60000 ms, within the protocol's limits. A
  // keep-alive shorter than the normal timeout does not lower it.
  const std::uint32_t timeout =
      paused ? std::clamp(std::max(keepMs, disconnectTimeoutMs_), NetProtocol::MinTimeoutMs, NetProtocol::MaxTimeoutMs)
             : disconnectTimeoutMs_;
  ApplyTimeout(timeout);
  SendNow(SetTimeoutMsg{timeout});
}

// The shim is not owned: it must stay alive until it is replaced, cleared with null or the client
// is destroyed. Without a host yet, Connect attaches it when it makes one.
void NetworkClient::SetPacketShim(LossDelayShim* shim) {
  if (shim_ != nullptr) shim_->Detach();
  shim_ = shim;
  if (shim_ != nullptr && host_ != nullptr) shim_->Attach(host_);
}

int NetworkClient::RoundTripTime() const {
  return (peer_ != nullptr && IsConnected()) ? static_cast<int>(peer_->roundTripTime) : 0;
}

// At least 1, because Service divides by the rate.
void NetworkClient::SetSendRate(int perSecond) { sendRate_ = std::clamp(perSecond, 1, 1000); }

void NetworkClient::SetSerializationRate(int perSecond) { serializationRate_ = std::clamp(perSecond, 1, 1000); }

void NetworkClient::AddCallbackTarget(NetworkCallbackTarget* target) {
  // Null and repeated registrations are ignored, so a target gets one call per notification.
  if (target != nullptr && std::find(targets_.begin(), targets_.end(), target) == targets_.end()) {
    targets_.push_back(target);
  }
}

void NetworkClient::RemoveCallbackTarget(NetworkCallbackTarget* target) { std::erase(targets_, target); }

// ---- the frame -----------------------------------------------------------------------

void NetworkClient::Service() {
  if (host_ == nullptr) return;
  PumpTransport();
  if (state_ == ClientState::Disconnected) return;
  DispatchInbox();
  // Messages wait in the inbox while a level loads. Once it is done, or if there is no loader, the
  // second dispatch delivers them in this same frame.
  if (levelLoadPending_ && (loader_ == nullptr || loader_->IsLoadDone())) {
    levelLoadPending_ = false;
    levelProgress_ = 1.0f;
    DispatchInbox();
  }
  // Checked again because the dispatch above runs game callbacks.
  if (state_ == ClientState::Disconnected) return;
  const double now = Now();
  if (state_ == ClientState::Disconnecting && now > disconnectDeadline_) {
    // The server did not confirm within the second allowed by Disconnect, so the close is
    // completed locally.
    FinishDisconnect(requestedCause_);
    return;
  }
  if (paused_ && IsConnected() && now - pausedAt_ > keepAliveSeconds_) {
    Log::Info(Prefix() + "background keep-alive ran out");
    // Set before Disconnect so that the targets hear of a time-out, not of a close they asked for.
    requestedCause_ = DisconnectCause::ClientTimeout;
    Disconnect();
    return;
  }
  // Streams are written before the flush below so that they can go out with it. Counting from now
  // means missed turns are not made up: at a rate of 10 the next is 0.1 s after this one, however
  // late this one was.
  if (InRoom() && now >= nextSerializeAt_) {
    nextSerializeAt_ = now + 1.0 / serializationRate_;
    WriteStreams();
  }
  if (now >= nextSendAt_) {
    nextSendAt_ = now + 1.0 / sendRate_;
    FlushOutgoing();
  }
}

void NetworkClient::PumpTransport() {
  // Comes before servicing so that datagrams now due can be read in the same pass.
  if (shim_ != nullptr) shim_->Release();
  ENetEvent event;
  // A wait of 0 returns at once when nothing has arrived, so the frame is not held up.
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // The transport is up, but the state stays Connecting until the server's welcome is
        // dispatched.
        if (event.peer == peer_) SendNow(HelloMsg{gameVersion_, disconnectTimeoutMs_});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (event.peer == peer_) OnReceive(event.packet->data, event.packet->dataLength, event.channelID);
        // A received packet belongs to the receiver, so it is freed even when it came from a peer
        // no longer in use.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer == peer_) OnTransportDisconnect(event.data);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    if (state_ == ClientState::Disconnected) break;
  }
}

// Decodes and queues without touching room state, so game callbacks wait for DispatchInbox. A
// message that cannot be decoded is logged and dropped, and the connection stays up.
void NetworkClient::OnReceive(const std::uint8_t* data, std::size_t size, std::uint8_t channel) {
  if (state_ == ClientState::Disconnecting) return;
  DecodeResult decoded = MessageCodec::Decode(data, size, NetDirection::FromServer);
  if (!decoded.Ok()) {
    Log::Warning(Prefix() + "dropped a message from the server: " + DecodeErrorName(decoded.error) + ": " +
                 decoded.detail);
    return;
  }
  // Stream messages must come on the stream channel and other kinds must not; a mismatch either
  // way is dropped.
  if ((channel == NetProtocol::StreamChannel) != IsStreamKind(KindOf(*decoded.message))) {
    Log::Warning(Prefix() + "dropped " + MessageKindName(KindOf(*decoded.message)) + " on the wrong channel");
    return;
  }
  inbox_.push_back(std::move(*decoded.message));
}

void NetworkClient::DispatchInbox() {
  // The conditions are tested again for each message, since handling one may stop the queue or
  // start a level load. What remains keeps its order for a later call.
  while (!inbox_.empty() && messageQueueRunning_ && !levelLoadPending_ && state_ != ClientState::Disconnected) {
    // Taken out of the queue before it is handled, so changes to the inbox meanwhile cannot affect
    // it.
    NetMessage message = std::move(inbox_.front());
    inbox_.pop_front();
    Dispatch(message);
  }
}

void NetworkClient::Dispatch(const NetMessage& message) {
  // The order of the branches matters: kinds handled before the test of room_ work outside a room,
  // while those after it may use room_ freely. A new kind has to go on the right side of that
  // test.
  std::visit(
      [this](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, WelcomeMsg>) {
          if (state_ != ClientState::Connecting) return;
          state_ = ClientState::ConnectedToMaster;
          Log::Info(Prefix() + "connected to the master server");
          Notify([](NetworkCallbackTarget& t) { t.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, JoinedLobbyMsg>) {
          inLobby_ = true;
          Notify([](NetworkCallbackTarget& t) { t.OnJoinedLobby(); });
        } else if constexpr (std::is_same_v<M, OperationFailedMsg>) {
          OnOperationFailed(m);
        } else if constexpr (std::is_same_v<M, JoinedRoomMsg>) {
          OnJoinedRoom(m);
        } else if constexpr (std::is_same_v<M, AppStatsMsg>) {
          stats_ = m;
        } else if constexpr (std::is_same_v<M, LeftRoomMsg>) {
          OnLeftRoom();
        } else if (!room_) {
          // Room traffic after leaving (or before joining) belongs to no room of ours.
          return;
        } else if constexpr (std::is_same_v<M, PlayerEnteredMsg>) {
          auto& actors = room_->actors;
          if (std::find(actors.begin(), actors.end(), m.actorNumber) == actors.end()) {
            // Keeps the list ascending: 2 joining {1, 3} gives {1, 2, 3}. An actor already listed
            // is not added twice, though the callback is still made.
            actors.insert(std::upper_bound(actors.begin(), actors.end(), m.actorNumber), m.actorNumber);
          }
          Notify([&m](NetworkCallbackTarget& t) { t.OnPlayerEnteredRoom(m.actorNumber); });
        } else if constexpr (std::is_same_v<M, PlayerLeftMsg>) {
          OnPlayerLeft(m);
        } else if constexpr (std::is_same_v<M, RoomFlagsRelay>) {
          room_->isOpen = m.body.isOpen;
          room_->isVisible = m.body.isVisible;
        } else if constexpr (std::is_same_v<M, RpcRelay>) {
          OnRelayedRpc(m);
        } else if constexpr (std::is_same_v<M, EventRelay>) {
          const EventData event{m.body.code, m.body.content, m.sender};
          Notify([&event](NetworkCallbackTarget& t) { t.OnEvent(event); });
        } else if constexpr (std::is_same_v<M, InstantiateRelay>) {
          OnRelayedInstantiate(m);
        } else if constexpr (std::is_same_v<M, DestroyRelay>) {
          OnRelayedDestroy(m);
        } else if constexpr (std::is_same_v<M, LoadLevelRelay>) {
          OnRelayedLoadLevel(m);
        } else if constexpr (std::is_same_v<M, StreamRelay>) {
          OnRelayedStream(m);
        }
      },
      message);
}

// A refused join or create returns the client to the master state before the callback, so the
// callback may try again at once, for example creating a room when no random one was found. A
// refusal that arrives in another state is just logged.
void NetworkClient::OnOperationFailed(const OperationFailedMsg& m) {
  const auto operation = static_cast<MessageKind>(m.operation);
  Log::Warning(Prefix() + MessageKindName(operation) + " refused: " + m.message);
  if (operation == MessageKind::JoinRandomRoom && state_ == ClientState::JoiningRoom) {
    state_ = ClientState::ConnectedToMaster;
    Notify([&m](NetworkCallbackTarget& t) { t.OnJoinRandomFailed(m.error, m.message); });
  } else if (operation == MessageKind::CreateRoom && state_ == ClientState::JoiningRoom) {
    state_ = ClientState::ConnectedToMaster;
    Notify([&m](NetworkCallbackTarget& t) { t.OnCreateRoomFailed(m.error, m.message); });
  } else if (operation == MessageKind::Instantiate && m.subject != 0) {
    // The room never got the object, so it goes here too instead of living on one device.
    DespawnObject(m.subject);
  }
}

void NetworkClient::OnJoinedRoom(const JoinedRoomMsg& m) {
  if (state_ != ClientState::JoiningRoom) {
    Log::Warning(Prefix() + "dropped an unexpected room join");
    return;
  }
  // Room, actor number and state are in place before OnJoinedRoom is called, so targets can read
  // them and send from it.
  room_ = RoomInfo{m.roomId, m.maxPlayers, m.isOpen, m.isVisible, m.masterActor, m.actors, m.levelName};
  localActor_ = m.actorNumber;
  inLobby_ = false;
  state_ = ClientState::InRoom;
  Log::Info(Prefix() + "joined room " + std::to_string(m.roomId) + " as actor " + std::to_string(m.actorNumber));
  Notify([](NetworkCallbackTarget& t) { t.OnJoinedRoom(); });
  // A late joiner follows the room's scene; what the room replays waits for it.
  if (autoSyncScene_ && !m.levelName.empty() && loader_ != nullptr && state_ == ClientState::InRoom &&
      loader_->ActiveSceneName() != m.levelName) {
    // The state was tested again above because an OnJoinedRoom callback may already have asked to
    // leave.
    BeginLevelLoad(m.levelName);
  }
}

void NetworkClient::OnPlayerLeft(const PlayerLeftMsg& m) {
  std::erase(room_->actors, m.actorNumber);
  // The ids are collected first so that despawning cannot disturb the loop over objects_.
  std::vector<std::int32_t> theirs;
  for (const auto& [id, object] : objects_) {
    if (object.owner == m.actorNumber) theirs.push_back(id);
  }
  for (std::int32_t id : theirs) DespawnObject(id);
  const bool switched = room_->masterActor != m.masterActor;
  // The new master is stored before any callback, and OnMasterClientSwitched comes ahead of
  // OnPlayerLeftRoom. The leaver's objects are already despawned by then.
  room_->masterActor = m.masterActor;
  if (switched) {
    Log::Info(Prefix() + "actor " + std::to_string(m.masterActor) + " is the master client now");
    Notify([&m](NetworkCallbackTarget& t) { t.OnMasterClientSwitched(m.masterActor); });
  }
  Notify([&m](NetworkCallbackTarget& t) { t.OnPlayerLeftRoom(m.actorNumber); });
}

void NetworkClient::OnLeftRoom() {
  // A repeated notice finds no room and makes no callbacks.
  if (!room_) return;
  DespawnAll();
  room_.reset();
  localActor_ = 0;
  // Otherwise a load begun for the old room would go on holding back the inbox.
  levelLoadPending_ = false;
  state_ = ClientState::ConnectedToMaster;
  Notify([](NetworkCallbackTarget& t) { t.OnLeftRoom(); });
  // Skipped if an OnLeftRoom callback has already moved on, for instance by joining another room.
  if (state_ == ClientState::ConnectedToMaster) {
    Notify([](NetworkCallbackTarget& t) { t.OnConnectedToMaster(); });
  }
}

// ---- lobby and rooms -------------------------------------------------------------------

bool NetworkClient::JoinLobby() {
  // True means the request was queued; inLobby_ is set when the server answers.
  if (state_ != ClientState::ConnectedToMaster) return false;
  return Send(JoinLobbyMsg{});
}

bool NetworkClient::JoinRandomRoom() {
  if (state_ != ClientState::ConnectedToMaster || !Send(JoinRandomRoomMsg{})) return false;
  // Changed after the message is queued, so a failed send leaves the client free to retry. Until
  // the reply, further join and create requests are refused.
  state_ = ClientState::JoiningRoom;
  return true;
}

bool NetworkClient::CreateRoom(const RoomOptions& options) {
  if (state_ != ClientState::ConnectedToMaster) return false;
  // Zero asks for the protocol's maximum, and larger requests are lowered to it.
  const std::uint8_t maxPlayers = options.maxPlayers == 0
                                      ? NetProtocol::MaxPlayersPerRoom
                                      : std::min(options.maxPlayers, NetProtocol::MaxPlayersPerRoom);
  if (!Send(CreateRoomMsg{maxPlayers, options.isOpen, options.isVisible})) return false;
  state_ = ClientState::JoiningRoom;
  return true;
}

bool NetworkClient::LeaveRoom() {
  if (state_ != ClientState::InRoom || !Send(LeaveRoomMsg{})) return false;
  // The room stays in place until the server confirms, so its traffic is still handled meanwhile.
  state_ = ClientState::LeavingRoom;
  return true;
}

bool NetworkClient::SetRoomOpen(bool open) {
  // The flag left empty is not part of the request. The local copy changes at once, without
  // waiting for the server's relay.
  if (!InRoom() || !Send(SetRoomFlagsMsg{open, std::nullopt})) return false;
  room_->isOpen = open;
  return true;
}

bool NetworkClient::SetRoomVisible(bool visible) {
  if (!InRoom() || !Send(SetRoomFlagsMsg{std::nullopt, visible})) return false;
  room_->isVisible = visible;
  return true;
}

// ---- sending ---------------------------------------------------------------------------

bool NetworkClient::Send(const NetMessage& message) {
  if (peer_ == nullptr) return false;
  std::string error;
  std::vector<std::uint8_t> bytes = MessageCodec::Encode(message, &error);
  if (bytes.empty()) {
    Log::Error(Prefix() + "not sent: " + error);
    return false;
  }
  outbox_.push_back(Outgoing{std::move(bytes), IsStreamKind(KindOf(message))});
  return true;
}

void NetworkClient::SendNow(const NetMessage& message) {
  // The whole outbox goes, so earlier messages keep their place ahead of this one.
  if (Send(message)) FlushOutgoing();
}

void NetworkClient::FlushOutgoing() {
  if (peer_ == nullptr || outbox_.empty()) return;
  // Streams go without the reliable flag on their own channel, so a lost update is not resent and
  // does not hold up other messages. The rest arrive reliably and in order.
  for (const Outgoing& out : outbox_) {
    ENetPacket* packet =
        enet_packet_create(out.bytes.data(), out.bytes.size(), out.stream ? 0 : ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) continue;
    const std::uint8_t channel = out.stream ? NetProtocol::StreamChannel : NetProtocol::ReliableChannel;
    // ENet owns the packet after a successful send; after a failed one it still has to be freed
    // here.
    if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
  }
  outbox_.clear();
  // Puts the packets on the wire now instead of at the next service call.
  enet_host_flush(host_);
}

}  // namespace engine
