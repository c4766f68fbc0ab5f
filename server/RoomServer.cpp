#include "server/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace Brawler::Server {

using namespace engine;

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string AddressText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(address.port);
}

void ApplyTimeout(ENetPeer* peer, std::uint32_t timeoutMs) {
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, timeoutMs, timeoutMs);
  // A silent peer is found out by unanswered pings; four per time-out are plenty, and
  // fewer pings are fewer datagrams for the whole server.
  enet_peer_ping_interval(peer, std::clamp<std::uint32_t>(timeoutMs / 4, 250, 1000));
}

}  // namespace

RoomServer::RoomServer(ServerOptions options, ServerLog& log) : options_(std::move(options)), log_(log) {}

RoomServer::~RoomServer() {
  rooms_.clear();
  if (host_ != nullptr) enet_host_destroy(host_);
}

bool RoomServer::Start(std::string* error) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, options_.address.c_str()) != 0) {
    if (error) *error = "not an IPv4 address: " + options_.address;
    return false;
  }
  address.port = options_.port;
  host_ = enet_host_create(&address, options_.maxPeers, NetProtocol::ChannelCount, 0, 0);
  if (host_ == nullptr) {
    if (error) *error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port);
    return false;
  }
  // ENet drops larger packets while reassembling them, before they take any memory.
  host_->maximumPacketSize = NetProtocol::MaxMessageBytes;
  host_->maximumWaitingData = 1024 * 1024;
  startedAt_ = SteadySeconds();
  nextStatsAt_ = options_.statsInterval;
  log_.Info("listening on " + Address() + ":" + std::to_string(Port()));
  return true;
}

std::string RoomServer::Address() const { return options_.address; }

std::uint16_t RoomServer::Port() const { return host_ ? host_->address.port : 0; }

double RoomServer::Now() const { return SteadySeconds() - startedAt_; }

void RoomServer::RunOnce(int waitMs) {
  const double sinceLast = Now() - lastRoundAt_;
  if (sinceLast < options_.roundInterval) {
    std::this_thread::sleep_for(std::chrono::duration<double>(options_.roundInterval - sinceLast));
  }
  lastRoundAt_ = Now();
  ENetEvent event;
  int result = enet_host_service(host_, &event, static_cast<enet_uint32>(waitMs));
  while (result > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnConnect(event.peer);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (Client* client = ClientOf(event.peer)) OnReceive(*client, *event.packet, event.channelID);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        OnDisconnect(event.peer);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    result = enet_host_check_events(host_, &event);
  }
  if (result < 0 && Now() - lastServiceErrorAt_ > 1.0) {
    lastServiceErrorAt_ = Now();
    log_.Error("socket error while serving");
  }
  // What the round queued leaves with the next round's first pass over the peers, at most
  // one round interval from now; a flush here would be a third pass per round.
  if (unsent_ && options_.roundInterval <= 0.0) enet_host_flush(host_);
  unsent_ = false;
  Periodic();
}

void RoomServer::Shutdown() {
  if (host_ == nullptr) return;
  for (auto& [id, client] : clients_) {
    enet_peer_disconnect(client.peer, static_cast<enet_uint32>(DisconnectReason::ServerShutdown));
  }
  const auto anyLeft = [this] {
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return true;
    }
    return false;
  };
  const double until = Now() + 0.5;
  while (anyLeft() && Now() < until) {
    ENetEvent event;
    if (enet_host_service(host_, &event, 20) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
  }
  log_.Info("stopped with " + std::to_string(clients_.size()) + " connections and " +
            std::to_string(rooms_.size()) + " rooms");
}

RoomServer::Client* RoomServer::ClientOf(ENetPeer* peer) {
  const auto id = static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(peer->data));
  const auto found = clients_.find(id);
  return found == clients_.end() ? nullptr : &found->second;
}

std::string RoomServer::Who(const Client& client) const {
  return "peer " + std::to_string(client.id) + " (" + client.address + ")";
}

void RoomServer::OnConnect(ENetPeer* peer) {
  const ClientId id = nextClientId_++;
  peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
  const auto [it, added] = clients_.try_emplace(id, id, peer, AddressText(peer->address), Now(), options_);
  ApplyTimeout(peer, HelloMsg{}.timeoutMs);
  log_.Info(Who(it->second) + " connected");
}

void RoomServer::OnDisconnect(ENetPeer* peer) {
  Client* client = ClientOf(peer);
  peer->data = nullptr;
  if (client == nullptr) return;
  LeaveRoom(*client, false);
  log_.Info(Who(*client) + " disconnected");
  clients_.erase(client->id);
}

void RoomServer::OnReceive(Client& client, const ENetPacket& packet, std::uint8_t channel) {
  if (client.kicked) return;
  const double now = Now();
  if (!client.messages.Take(1.0, now) || !client.bytes.Take(static_cast<double>(packet.dataLength), now)) {
    Violation(client, "over the rate cap");
    return;
  }
  DecodeResult decoded = MessageCodec::Decode(packet.data, packet.dataLength, NetDirection::FromClient);
  if (!decoded.Ok()) {
    if (!client.hello && decoded.error == DecodeErrorCode::WrongVersion) {
      Kick(client, DisconnectReason::ProtocolMismatch, decoded.detail);
    } else {
      Violation(client, std::string(DecodeErrorName(decoded.error)) + ": " + decoded.detail);
    }
    return;
  }
  const MessageKind kind = KindOf(*decoded.message);
  if ((channel == NetProtocol::StreamChannel) != IsStreamKind(kind)) {
    Violation(client, std::string(MessageKindName(kind)) + " on channel " + std::to_string(channel));
    return;
  }
  if (!client.hello) {
    if (kind == MessageKind::Hello) OnHello(client, std::get<HelloMsg>(*decoded.message));
    else Kick(client, DisconnectReason::HelloExpected, std::string(MessageKindName(kind)) + " before hello");
    return;
  }
  OnMessage(client, *decoded.message);
}

void RoomServer::OnHello(Client& client, const HelloMsg& hello) {
  client.hello = true;
  client.gameVersion = hello.gameVersion;
  ApplyTimeout(client.peer, hello.timeoutMs);
  log_.Info(Who(client) + " says hello, game version \"" + hello.gameVersion + "\"");
  SendTo(client, WelcomeMsg{});
  SendTo(client, CurrentStats());
}

void RoomServer::OnMessage(Client& client, const NetMessage& message) {
  const MessageKind kind = KindOf(message);
  switch (kind) {
    case MessageKind::Hello:
      Violation(client, "second hello");
      return;
    case MessageKind::SetTimeout:
      ApplyTimeout(client.peer, std::get<SetTimeoutMsg>(message).timeoutMs);
      return;
    case MessageKind::JoinLobby:
      if (client.room != nullptr) return Refuse(client, kind, OperationError::AlreadyInRoom, "in a room");
      client.inLobby = true;
      SendTo(client, JoinedLobbyMsg{});
      return;
    case MessageKind::JoinRandomRoom:
      if (client.room != nullptr) return Refuse(client, kind, OperationError::AlreadyInRoom, "in a room");
      return JoinRandom(client);
    case MessageKind::CreateRoom:
      if (client.room != nullptr) return Refuse(client, kind, OperationError::AlreadyInRoom, "in a room");
      return CreateRoom(client, std::get<CreateRoomMsg>(message));
    case MessageKind::LeaveRoom:
      if (client.room == nullptr) return Refuse(client, kind, OperationError::NotInRoom, "not in a room");
      return LeaveRoom(client, true);
    default:
      break;
  }
  // Everything else is room traffic, and only members may send it.
  const bool stream = IsStreamKind(kind);
  if (client.room == nullptr) {
    Violation(client, std::string(MessageKindName(kind)) + " outside a room");
    if (!stream) Refuse(client, kind, OperationError::NotInRoom, "not in a room");
    return;
  }
  const RoomVerdict verdict = client.room->Handle(client.id, message);
  if (verdict.accepted) return;
  if (verdict.violation) Violation(client, std::string(MessageKindName(kind)) + ": " + verdict.reason);
  else log_.Info(Who(client) + ": " + MessageKindName(kind) + " refused: " + verdict.reason);
  if (!stream) Refuse(client, kind, verdict.error, verdict.reason, verdict.subject);
}

void RoomServer::JoinRandom(Client& client) {
  for (auto& [id, room] : rooms_) {
    if (room->GameVersion() == client.gameVersion && room->IsListed()) {
      client.inLobby = false;
      client.room = room.get();
      room->Join(client.id);
      return;
    }
  }
  Refuse(client, MessageKind::JoinRandomRoom, OperationError::NoMatchFound, "no open room");
}

void RoomServer::CreateRoom(Client& client, const CreateRoomMsg& options) {
  if (rooms_.size() >= options_.maxPeers) {
    return Refuse(client, MessageKind::CreateRoom, OperationError::ServerFull, "too many rooms");
  }
  const std::uint32_t id = nextRoomId_++;
  auto room = std::make_unique<Room>(id, client.gameVersion, options, *this, log_, options_.roomLimits);
  log_.Info("room " + std::to_string(id) + " created by " + Who(client) + ": max " +
            std::to_string(options.maxPlayers) + ", " + (options.isOpen ? "open" : "closed") + ", " +
            (options.isVisible ? "visible" : "hidden") + ", game version \"" + client.gameVersion + "\"");
  client.inLobby = false;
  client.room = room.get();
  rooms_.emplace(id, std::move(room));
  client.room->Join(client.id);
}

void RoomServer::LeaveRoom(Client& client, bool told) {
  Room* room = client.room;
  if (room == nullptr) return;
  client.room = nullptr;
  room->Leave(client.id, told);
  if (room->Empty()) {
    log_.Info("room " + std::to_string(room->Id()) + " removed");
    rooms_.erase(room->Id());
  }
}

void RoomServer::Refuse(Client& client, MessageKind operation, OperationError error, const std::string& reason,
                        std::int32_t subject) {
  SendTo(client, OperationFailedMsg{static_cast<std::uint8_t>(operation), error,
                                    reason.substr(0, NetProtocol::MaxNameBytes), subject});
}

void RoomServer::Violation(Client& client, const std::string& what) {
  const double now = Now();
  client.violations = std::max(0.0, client.violations - (now - client.lastViolationAt)) + 1.0;
  client.lastViolationAt = now;
  log_.Error(Who(client) + ": dropped a message: " + what);
  if (client.violations > options_.kickThreshold) Kick(client, DisconnectReason::BadMessages, "too many bad messages");
}

void RoomServer::Kick(Client& client, DisconnectReason reason, const std::string& why) {
  if (client.kicked) return;
  client.kicked = true;
  log_.Error(Who(client) + " disconnected by the server: " + why);
  LeaveRoom(client, false);
  enet_peer_disconnect(client.peer, static_cast<enet_uint32>(reason));
}

void RoomServer::SendTo(Client& client, const NetMessage& message) {
  const Bytes bytes = MessageCodec::Encode(message);
  Send(std::span(&client.id, 1), bytes, false);
}

void RoomServer::Send(std::span<const ClientId> to, const Bytes& bytes, bool stream) {
  if (bytes.empty()) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), stream ? 0 : ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr) return;
  const std::uint8_t channel = stream ? NetProtocol::StreamChannel : NetProtocol::ReliableChannel;
  for (ClientId id : to) {
    const auto found = clients_.find(id);
    if (found != clients_.end() && !found->second.kicked) enet_peer_send(found->second.peer, channel, packet);
  }
  unsent_ = true;
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::Periodic() {
  const double now = Now();
  if (now < nextSweepAt_) return;
  nextSweepAt_ = now + 0.25;
  std::vector<ClientId> silent;
  for (auto& [id, client] : clients_) {
    if (!client.hello && !client.kicked && now - client.connectedAt > options_.helloTimeout) silent.push_back(id);
  }
  for (ClientId id : silent) Kick(clients_.at(id), DisconnectReason::HelloExpected, "no hello in time");
  if (now >= nextStatsAt_) {
    nextStatsAt_ = now + options_.statsInterval;
    SendStats();
  }
}

AppStatsMsg RoomServer::CurrentStats() const {
  AppStatsMsg stats;
  for (const auto& [id, room] : rooms_) stats.playersInRooms += static_cast<std::uint32_t>(room->MemberCount());
  std::uint32_t ready = 0;
  for (const auto& [id, client] : clients_) ready += (client.hello && !client.kicked) ? 1 : 0;
  stats.playersNotInRooms = ready > stats.playersInRooms ? ready - stats.playersInRooms : 0;
  stats.rooms = static_cast<std::uint32_t>(rooms_.size());
  return stats;
}

void RoomServer::SendStats() {
  std::vector<ClientId> ready;
  for (const auto& [id, client] : clients_) {
    if (client.hello && !client.kicked) ready.push_back(id);
  }
  if (!ready.empty()) Send(ready, MessageCodec::Encode(CurrentStats()), false);
}

}  // namespace Brawler::Server
