#include "server/RoomServer.h"

#include <arpa/inet.h>
#include <enet/protocol.h>
#include <malloc.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "server/StreamDatagram.h"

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

std::string HostText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return ip;
}

std::uint64_t SocketKey(const ENetAddress& address) {
  return (static_cast<std::uint64_t>(address.host) << 16) | address.port;
}

std::uint32_t ReadBig(const std::uint8_t* at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | at[i];
  return v;
}

// The fragments in one ENet datagram, and the largest message they announce (0 when
// none). ENet drops a fragment of a packet over its size cap without a word and the sender
// then resends it for ever, so the server looks for them itself.
template <class Fragment>
std::size_t ScanFragments(const std::uint8_t* data, std::size_t size, std::vector<Fragment>& fragments) {
  fragments.clear();
  std::size_t at = sizeof(enet_uint16);
  if (size < at) return 0;
  const std::uint32_t peerBits = ReadBig(data, 2);
  if (peerBits & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return 0;
  if (peerBits & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) at += sizeof(enet_uint16);
  std::size_t largest = 0;
  while (at + sizeof(ENetProtocolCommandHeader) <= size) {
    const std::uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
    const std::size_t commandSize = command < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(command) : 0;
    if (commandSize == 0 || at + commandSize > size) break;
    std::size_t payload = 0;
    if (command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT || command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT) {
      const std::uint8_t* c = data + at;
      payload = ReadBig(c + offsetof(ENetProtocolSendFragment, dataLength), 2);
      Fragment fragment;
      fragment.channel = c[offsetof(ENetProtocolCommandHeader, channelID)];
      fragment.reliable = command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT;
      fragment.reliableSequence =
          static_cast<std::uint16_t>(ReadBig(c + offsetof(ENetProtocolCommandHeader, reliableSequenceNumber), 2));
      fragment.startSequence =
          static_cast<std::uint16_t>(ReadBig(c + offsetof(ENetProtocolSendFragment, startSequenceNumber), 2));
      fragment.totalLength = ReadBig(c + offsetof(ENetProtocolSendFragment, totalLength), 4);
      largest = std::max<std::size_t>(largest, fragment.totalLength);
      fragments.push_back(fragment);
    } else if (command == ENET_PROTOCOL_COMMAND_SEND_RELIABLE) {
      payload = ReadBig(data + at + offsetof(ENetProtocolSendReliable, dataLength), 2);
    } else if (command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE) {
      payload = ReadBig(data + at + offsetof(ENetProtocolSendUnreliable, dataLength), 2);
    } else if (command == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED) {
      payload = ReadBig(data + at + offsetof(ENetProtocolSendUnsequenced, dataLength), 2);
    }
    at += commandSize + payload;
  }
  return largest;
}

// The fragmented messages ENet is putting together for the peer: their bytes, and in
// `oldest` (when given) which one is first, as channel, kind and sequence number (0: none).
std::size_t UnfinishedBytes(const ENetPeer* peer, std::uint32_t* oldest = nullptr) {
  std::size_t total = 0;
  if (oldest != nullptr) *oldest = 0;
  if (peer->channels == nullptr) return 0;
  for (std::size_t c = 0; c < peer->channelCount; ++c) {
    ENetChannel& channel = peer->channels[c];
    for (ENetList* list : {&channel.incomingReliableCommands, &channel.incomingUnreliableCommands}) {
      const bool reliable = list == &channel.incomingReliableCommands;
      for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
        const auto* command = reinterpret_cast<const ENetIncomingCommand*>(it);
        if (command->fragmentsRemaining == 0 || command->packet == nullptr) continue;
        total += command->packet->dataLength;
        if (oldest != nullptr && *oldest == 0) {
          *oldest = 0x1000000u | (static_cast<std::uint32_t>(c) << 17) | (reliable ? 0x10000u : 0u) |
                    (reliable ? command->reliableSequenceNumber : command->unreliableSequenceNumber);
        }
      }
    }
  }
  return total;
}

// Whether ENet is already putting together the message `fragment` belongs to.
template <class Fragment>
bool Reassembling(const ENetPeer* peer, const Fragment& fragment) {
  if (peer->channels == nullptr || fragment.channel >= peer->channelCount) return false;
  ENetChannel& channel = peer->channels[fragment.channel];
  ENetList* list = fragment.reliable ? &channel.incomingReliableCommands : &channel.incomingUnreliableCommands;
  for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
    const auto* command = reinterpret_cast<const ENetIncomingCommand*>(it);
    if (command->fragmentsRemaining == 0) continue;
    if (fragment.reliable ? command->reliableSequenceNumber == fragment.startSequence
                          : command->reliableSequenceNumber == fragment.reliableSequence &&
                                command->unreliableSequenceNumber == fragment.startSequence) {
      return true;
    }
  }
  return false;
}

std::uint32_t NetworkOf(const ENetAddress& address) { return ntohl(address.host) >> 8; }

// An ENet packet over shared bytes: no copy, and the bytes live while ENet needs them.
void ReleaseShared(ENetPacket* packet) { delete static_cast<SharedBytes*>(packet->userData); }

ENetPacket* PacketOf(const SharedBytes& bytes, bool reliable) {
  ENetPacket* packet = enet_packet_create(bytes->data(), bytes->size(),
                                          ENET_PACKET_FLAG_NO_ALLOCATE | (reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
  if (packet == nullptr) return nullptr;
  packet->userData = new SharedBytes(bytes);
  packet->freeCallback = &ReleaseShared;
  return packet;
}

void DropIfUnused(ENetPacket* packet) {
  if (packet != nullptr && packet->referenceCount == 0) enet_packet_destroy(packet);
}

// Bytes ENet still holds for the peer, queued or sent and not yet acknowledged, and how
// many messages (commands with data) they are.
std::size_t EnetQueuedBytes(ENetPeer* peer, std::size_t& commands) {
  std::size_t total = 0;
  commands = 0;
  for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands}) {
    for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
      const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
      if (command->packet == nullptr) continue;
      total += command->fragmentLength;
      ++commands;
    }
  }
  return total;
}

void ApplyTimeout(ENetPeer* peer, std::uint32_t timeoutMs) {
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, timeoutMs, timeoutMs);
  // A silent peer is found out by unanswered pings; four per time-out are plenty, and
  // fewer pings are fewer datagrams for the whole server.
  enet_peer_ping_interval(peer, std::clamp<std::uint32_t>(timeoutMs / 4, 250, 1000));
}

}  // namespace

RoomServer::HostShare::HostShare(const ServerOptions& options)
    : replayMessages(2 * options.replayMessageRate, 2.0 * static_cast<double>(options.roomLimits.maxCacheEntries)),
      replayBytes(2 * options.replayByteRate, 2.0 * static_cast<double>(options.roomLimits.maxCacheBytes)) {}

RoomServer::Client::Client(RoomServer& server, ClientId id, ENetPeer* peer, std::string address, std::string host,
                           double now, const ServerOptions& options)
    : peer(peer),
      id(id),
      heardAt(now),
      messages(options.messageRate, options.messageBurst),
      bytes(options.byteRate, options.byteBurst),
      server(server),
      address(std::move(address)),
      host(std::move(host)),
      connectedAt(now),
      replayMessages(options.replayMessageRate, static_cast<double>(options.roomLimits.maxCacheEntries)),
      replayBytes(options.replayByteRate, static_cast<double>(options.roomLimits.maxCacheBytes)) {}

RoomServer::RoomServer(ServerOptions options, ServerLog& log) : options_(std::move(options)), log_(log) {
  // A small server keeps at most a quarter of its slots in reserve.
  options_.reservedPeers = std::min(options_.reservedPeers, options_.maxPeers / 4);
}

RoomServer::~RoomServer() {
  rooms_.clear();
  if (datagrams_) {
    datagrams_->Flush();
    DatagramBatch::Detach(datagrams_.get());
  }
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
  // What a peer's complete messages may take before they are handed over (every round
  // hands all of them over); unfinished ones are bounded by OnFragments.
  host_->maximumWaitingData = 256 * 1024;
  // ENet turns away connection requests from an address past its share before they take
  // a slot; the margin lets OnConnect tell the last ones why.
  host_->duplicatePeers = std::min<std::size_t>(options_.maxPeersPerHost + 8, ENET_PROTOCOL_MAXIMUM_PEER_ID);
  host_->intercept = &RoomServer::InterceptDatagram;
  allPeers_ = host_->peers;
  allPeerCount_ = host_->peerCount;
  markedRound_.assign(allPeerCount_, 0);
  bySlot_.assign(allPeerCount_, nullptr);
  SetSocketBuffers();
  datagrams_ = std::make_unique<DatagramBatch>(host_->socket);
  // ENet ends its receiving when the socket has nothing more; the slots are hidden again
  // before ENet's walk after it (FlushMarked sends what that walk would have).
  datagrams_->SetDrainedHook([this] {
    if (serving_ == this) HidePeers();
  });
  // Streams taken from the socket make no event, so ENet would go on waiting for one: the
  // service ends instead, as it does with the events of streams it handed over.
  datagrams_->SetWaitHook([this] {
    ForgetBandwidthLimits();
    return !tookStreams_;
  });
  DatagramBatch::Attach(datagrams_.get());
  cacheBudget_.limit = options_.cacheBudgetBytes;
  cacheBudget_.entryLimit = options_.cacheBudgetEntries;
  startedAt_ = SteadySeconds();
  nextStatsAt_ = options_.statsInterval;
  log_.Info("listening on " + Address() + ":" + std::to_string(Port()));
  return true;
}

void RoomServer::SetSocketBuffers() {
  const int asked = static_cast<int>(std::min<std::size_t>(options_.socketBufferBytes, INT_MAX / 2));
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, asked);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, asked);
  // Linux reports twice what it grants (the other half is its own bookkeeping).
  const auto granted = [this](int option) {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    return getsockopt(host_->socket, SOL_SOCKET, option, &bytes, &length) == 0 ? bytes / 2 : 0;
  };
  const int receive = granted(SO_RCVBUF), send = granted(SO_SNDBUF);
  std::string line = "socket buffers: " + std::to_string(receive / 1024) + " KB to receive, " +
                     std::to_string(send / 1024) + " KB to send";
  if (receive < asked || send < asked) {
    line += " (" + std::to_string(asked / 1024) +
            " KB asked; the kernel's net.core.rmem_max and wmem_max cap them, and a busy moment may drop "
            "datagrams)";
  }
  log_.Info(line);
}

std::string RoomServer::Address() const { return options_.address; }

std::uint16_t RoomServer::Port() const { return host_ ? host_->address.port : 0; }

double RoomServer::Now() const { return SteadySeconds() - startedAt_; }

thread_local RoomServer* RoomServer::serving_ = nullptr;

void RoomServer::ShowPeers() {
  host_->peers = allPeers_;
  host_->peerCount = allPeerCount_;
}

void RoomServer::HidePeers() { host_->peerCount = 0; }

void RoomServer::NarrowPeers(ENetPeer* peer, std::size_t count) {
  host_->peers = peer;
  host_->peerCount = count;
}

int RoomServer::Service(ENetEvent& event, int waitMs, bool full) {
  RoomServer* const outer = serving_;
  serving_ = this;
  // ENet walks the slots it is shown before and after receiving; the intercept shows them
  // all for each datagram (ENet finds its peer among them), and the drained hook hides them
  // once the socket is empty. A full service keeps its walk before receiving, the one that
  // finds what time brings (resends, pings, time-outs); the walk after it would only send
  // what the datagrams received asked for (acknowledgements, handshakes), and so would
  // FlushMarked, for their peers alone. Walking 4,095 cold slots costs about a tenth of a
  // millisecond, and every relay that arrives meanwhile waits for it.
  if (!full) HidePeers();
  tookStreams_ = false;
  ForgetBandwidthLimits();
  const int result = enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(waitMs, 0)));
  ShowPeers();
  serving_ = outer;
  return result;
}

void RoomServer::ForgetBandwidthLimits() {
  // ENet marks the limits for recounting at every connection and disconnection, and the next
  // pass of its service after a second sends each connected peer a reliable command with them
  // (thousands of datagrams and their acknowledgements at once, every second that saw one
  // connection come or go). Unlimited both ways, as this host is, the command repeats what
  // every peer was told when it connected.
  if (host_->incomingBandwidth == 0 && host_->outgoingBandwidth == 0) host_->recalculateBandwidthLimits = 0;
}

void RoomServer::MarkPeer(const ENetPeer* peer) { MarkPeerIndex(static_cast<std::size_t>(peer - allPeers_)); }

void RoomServer::MarkPeerIndex(std::size_t index) {
  if (index >= allPeerCount_ || markedRound_[index] == flushRound_) return;
  markedRound_[index] = flushRound_;
  marked_.push_back(static_cast<std::uint32_t>(index));
}

void RoomServer::FlushMarked() {
  // One flush call per marked peer costs about what a walk over a sixteenth of the slots does.
  if (flushAll_ || marked_.size() > allPeerCount_ / 16) {
    enet_host_flush(host_);
  } else {
    for (std::uint32_t index : marked_) {
      ENetPeer* const peer = allPeers_ + index;
      // Nothing queued and nothing to acknowledge (most peers heard from sent a stream): the
      // flush would send nothing. A ping that falls due meanwhile leaves with the full service.
      if (enet_list_empty(&peer->acknowledgements) && enet_list_empty(&peer->outgoingCommands)) continue;
      NarrowPeers(peer);
      enet_host_flush(host_);
    }
    ShowPeers();
  }
  marked_.clear();
  flushAll_ = false;
  // Stamps wrap after four billion rounds: clear them then, so none reads as marked.
  if (++flushRound_ == 0) {
    std::fill(markedRound_.begin(), markedRound_.end(), 0);
    flushRound_ = 1;
  }
}

void RoomServer::RunOnce(int waitMs) {
  const double sinceLast = Now() - lastRoundAt_;
  if (sinceLast < options_.roundInterval) {
    std::this_thread::sleep_for(std::chrono::duration<double>(options_.roundInterval - sinceLast));
  }
  const double now = Now();
  lastRoundAt_ = now;
  const bool full = now >= nextFullServiceAt_;
  if (full) {
    nextFullServiceAt_ = now + options_.fullServiceInterval;
  } else {
    // A wait for traffic ends in time for the next full service.
    waitMs = std::min(waitMs, static_cast<int>(std::ceil((nextFullServiceAt_ - now) * 1000.0)));
  }
  ENetEvent event;
  int result = Service(event, waitMs, full);
  // ENet stops receiving at a connection's arrival or departure and hands that over at
  // once, with the rest of the socket's datagrams still waiting. The round goes on
  // receiving past those, so a flood of connections does not pace everyone's traffic.
  for (int pass = 1; result > 0; ++pass) {
    bool connections = false;
    while (result > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          connections = true;
          OnConnect(event.peer);
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          if (Client* client = ClientOf(event.peer)) OnReceive(*client, *event.packet, event.channelID);
          enet_packet_destroy(event.packet);
          KickTooSlow();
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          connections = true;
          OnDisconnect(event.peer);
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      result = enet_host_check_events(host_, &event);
    }
    if (!connections || pass >= options_.servicePasses || result < 0) break;
    result = Service(event, 0, false);  // the round's full walk is done
  }
  for (ClientId id : oversized_) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) continue;
    Client& client = found->second;
    log_.Error(Who(client) + ": dropped a message of " + std::to_string(client.oversizeBytes) + " bytes (the cap is " +
               std::to_string(NetProtocol::MaxMessageBytes) + ")");
    Kick(client, DisconnectReason::MessageTooLarge, "message too large");
  }
  oversized_.clear();
  for (auto it = draining_.begin(); it != draining_.end();) {
    const auto found = clients_.find(*it);
    if (found != clients_.end()) Drain(found->second);
    if (found == clients_.end() || found->second.waiting.empty())
      it = draining_.erase(it);
    else
      ++it;
  }
  if (result < 0 && Now() - lastServiceErrorAt_ > 1.0) {
    lastServiceErrorAt_ = Now();
    log_.Error("socket error while serving");
  }
  // What the round queued leaves now rather than with the next round's first pass over
  // the peers: a pass costs little beside the datagrams it sends, and waiting for the next
  // round would add up to a round interval to every relay.
  FlushMarked();
  FlushDatagrams();
  KickTooSlow();
  Periodic();
  SendStatsDue(Now());
  KickTooSlow();
  FlushMarked();
  FlushDatagrams();
}

void RoomServer::FlushDatagrams() {
  datagrams_->Flush();
  const DatagramBatch::Counts& now = datagrams_->Totals();
  if (now.failed != reported_.failed) {
    log_.Limited(ServerLog::Level::Error, "socket send errors",
                 "socket error while sending: " + std::string(std::strerror(now.lastError)) + " (" +
                     std::to_string(now.failed - reported_.failed) + " datagrams lost)");
  }
  if (now.oversized != reported_.oversized || now.empty != reported_.empty) {
    log_.Limited(ServerLog::Level::Info, "unusable datagrams",
                 "dropped " + std::to_string(now.oversized - reported_.oversized) + " datagrams too large and " +
                     std::to_string(now.empty - reported_.empty) + " empty ones");
  }
  reported_ = now;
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
    if (Service(event, 20, true) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
    FlushDatagrams();
  }
  log_.Info("stopped with " + std::to_string(clients_.size()) + " connections and " + std::to_string(rooms_.size()) +
            " rooms");
}

RoomServer::Client* RoomServer::ClientOf(ENetPeer* peer) { return static_cast<Client*>(peer->data); }

RoomServer::Client* RoomServer::Find(ClientId id) {
  const std::size_t slot = id & ((1u << SlotBits) - 1);
  Client* client = slot < bySlot_.size() ? bySlot_[slot] : nullptr;
  return client != nullptr && client->id == id ? client : nullptr;
}

ClientId RoomServer::NextId(std::size_t slot) {
  // The serial wraps after a million connections; a slot's clients stay apart unless one
  // outlives a million others on it, and no id is 0.
  const ClientId serial = nextSerial_++ & ((1u << (32 - SlotBits)) - 1);
  if (serial == 0) return NextId(slot);
  return (serial << SlotBits) | static_cast<ClientId>(slot);
}

int RoomServer::InterceptDatagram(ENetHost* host, ENetEvent*) {
  RoomServer* const server = serving_;
  return server != nullptr && server->host_ == host ? server->OnDatagram() : 0;
}

namespace {

void PrefetchLines(const void* at, std::size_t bytes) {
  const char* const start = static_cast<const char*>(at);
  for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(start + line, 1);
  __builtin_prefetch(start + bytes - 1, 1);  // the last line, where the range is not aligned
}

// The lines of an ENet peer a stream's relay reads, at either end: its ids, address, state,
// channels and counts at the start, its MTU and the lists and flags ENet's hand-over checks.
void PrefetchPeer(const ENetPeer& peer) {
  PrefetchLines(&peer, offsetof(ENetPeer, packetsSent) + sizeof peer.packetsSent);
  const auto* at = reinterpret_cast<const char*>(&peer);
  PrefetchLines(at + offsetof(ENetPeer, mtu), offsetof(ENetPeer, flags) + sizeof peer.flags - offsetof(ENetPeer, mtu));
}

}  // namespace

void RoomServer::PrefetchClient(const Client* client) {
  // What every message reads leads the client, up to its waiting messages.
  PrefetchLines(client, static_cast<std::size_t>(reinterpret_cast<const char*>(&client->waiting) -
                                                 reinterpret_cast<const char*>(client)));
}

void RoomServer::PrefetchAhead() {
  const auto slotOf = [this](std::span<const std::uint8_t> datagram) -> std::size_t {
    if (datagram.size() < sizeof(enet_uint16)) return allPeerCount_;
    return ReadBig(datagram.data(), 2) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  };
  const auto stream = [](const ENetPeer& peer) {
    return peer.channels != nullptr && NetProtocol::StreamChannel < peer.channelCount
               ? &peer.channels[NetProtocol::StreamChannel]
               : nullptr;
  };
  // Six ahead: the sender's peer and client.
  if (const std::size_t slot = slotOf(datagrams_->Upcoming(6)); slot < allPeerCount_) {
    PrefetchPeer(allPeers_[slot]);
    if (const Client* client = bySlot_[slot]) PrefetchClient(client);
  }
  // Four ahead: the sender's stream channel and its room.
  if (const std::size_t slot = slotOf(datagrams_->Upcoming(4)); slot < allPeerCount_) {
    if (const ENetChannel* channel = stream(allPeers_[slot])) __builtin_prefetch(channel, 1);
    if (const Client* client = bySlot_[slot]; client != nullptr && client->room != nullptr)
      client->room->PrefetchHead();
  }
  // Two ahead: the room's views and buffers, and the recipients' peers and clients.
  if (const std::size_t slot = slotOf(datagrams_->Upcoming(2)); slot < allPeerCount_) {
    if (const Client* client = bySlot_[slot]; client != nullptr && client->room != nullptr) {
      client->room->PrefetchBody(client->id, [this](ClientId member) {
        const std::size_t at = member & ((1u << SlotBits) - 1);
        if (at >= allPeerCount_) return;
        PrefetchPeer(allPeers_[at]);
        if (const Client* recipient = bySlot_[at]) PrefetchClient(recipient);
      });
    }
  }
  // One ahead: the recipients' stream channels.
  if (const std::size_t slot = slotOf(datagrams_->Upcoming(1)); slot < allPeerCount_) {
    if (const Client* client = bySlot_[slot]; client != nullptr && client->room != nullptr) {
      client->room->PrefetchBody(client->id, [this, &stream](ClientId member) {
        const std::size_t at = member & ((1u << SlotBits) - 1);
        if (at >= allPeerCount_) return;
        if (const ENetChannel* channel = stream(allPeers_[at])) __builtin_prefetch(channel, 1);
      });
    }
  }
}

int RoomServer::OnDatagram() {
  PrefetchAhead();
  // ENet looks for the datagram's peer among the slots it is shown.
  ShowPeers();
  const std::uint8_t* data = host_->receivedData;
  const std::size_t size = host_->receivedDataLength;
  if (size < sizeof(enet_uint16)) return 0;
  const std::uint32_t peerId = ReadBig(data, 2) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // A stream taken here asks for no answer (what its handling queues marks its own peers).
  if (peerId < allPeerCount_ && TakeStream(allPeers_[peerId], std::span<const std::uint8_t>(data, size))) return 1;
  // What ENet answers (acknowledgements, a connection's handshake) leaves at the round's flush.
  if (peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID) flushAll_ = true;
  MarkPeerIndex(peerId);
  const std::size_t largest = ScanFragments(data, size, fragments_);
  if (fragments_.empty() || peerId >= allPeerCount_) return 0;
  ENetPeer& peer = allPeers_[peerId];
  const bool fromPeer =
      peer.address.host == host_->receivedAddress.host && peer.address.port == host_->receivedAddress.port;
  if (!fromPeer || peer.data == nullptr) return 0;
  Client& client = *static_cast<Client*>(peer.data);
  if (largest > NetProtocol::MaxMessageBytes) {
    OnOversize(client, largest);
    return 0;  // ENet goes on and drops the fragment itself
  }
  return OnFragments(client, fragments_) ? 0 : 1;
}

bool RoomServer::TakeStream(ENetPeer& peer, std::span<const std::uint8_t> datagram) {
  Client* const client = ClientOf(&peer);
  if (client == nullptr) return false;
  const std::span<const std::uint8_t> message = StreamDatagram::Accept(
      peer, host_->receivedAddress, NetProtocol::StreamChannel, datagram, host_->maximumPacketSize);
  if (message.empty()) return false;
  // As ENet would hand it over, without its packet: OnReceive reads the bytes alone.
  ENetPacket packet{};
  packet.data = const_cast<std::uint8_t*>(message.data());
  packet.dataLength = message.size();
  OnReceive(*client, packet, NetProtocol::StreamChannel);
  KickTooSlow();
  tookStreams_ = true;
  return true;
}

bool RoomServer::OnFragments(Client& client, std::span<const Fragment> fragments) {
  if (client.kicked) return true;
  const double now = Now();
  std::size_t added = 0;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    const Fragment& f = fragments[i];
    const auto same = [&](const Fragment& o) {
      return o.channel == f.channel && o.reliable == f.reliable && o.startSequence == f.startSequence &&
             (f.reliable || o.reliableSequence == f.reliableSequence);
    };
    if (std::any_of(fragments.begin(), fragments.begin() + static_cast<std::ptrdiff_t>(i), same)) continue;
    if (!Reassembling(client.peer, f)) added += f.totalLength;
  }
  if (added == 0) return true;
  const std::size_t pending = UnfinishedBytes(client.peer);
  const std::size_t others = reassemblyTotal_ - client.reassembly;
  if (pending + added > options_.reassemblyPerPeer || others + pending + added > options_.reassemblyBudget) {
    SetReassembly(client, pending);
    log_.Limited(ServerLog::Level::Info, "held fragments from " + client.host,
                 Who(client) + ": fragments held back (" + std::to_string(pending) + " bytes of this peer and " +
                     std::to_string(reassemblyTotal_) + " in all unfinished)");
    return false;
  }
  if (client.reassembly == 0 && pending == 0) {
    client.fragmentedSince = now;
    client.oldestFragmented = 0;
  }
  SetReassembly(client, pending + added);
  return true;
}

void RoomServer::SetReassembly(Client& client, std::size_t bytes) {
  if (bytes < client.reassembly) freedSinceTrim_ += client.reassembly - bytes;
  reassemblyTotal_ = reassemblyTotal_ - client.reassembly + bytes;
  client.reassembly = bytes;
  if (bytes > 0)
    reassembling_.insert(client.id);
  else
    reassembling_.erase(client.id);
}

bool RoomServer::CountReassembly(Client& client, double now) {
  std::uint32_t oldest = 0;
  const std::size_t bytes = client.kicked ? 0 : UnfinishedBytes(client.peer, &oldest);
  SetReassembly(client, bytes);
  if (bytes == 0) return false;
  if (oldest != client.oldestFragmented) {
    client.oldestFragmented = oldest;
    client.fragmentedSince = now;
  } else if (now - client.fragmentedSince > options_.reassemblyTimeout) {
    Kick(client, DisconnectReason::MessageIncomplete,
         "left a fragmented message unfinished for " + std::to_string(static_cast<int>(options_.reassemblyTimeout)) +
             " s (" + std::to_string(bytes) + " bytes held)");
    return false;
  }
  return true;
}

void RoomServer::OnOversize(Client& client, std::size_t bytes) {
  if (client.kicked || client.oversizeBytes != 0) return;
  client.oversizeBytes = bytes;
  oversized_.push_back(client.id);
}

std::string RoomServer::Who(const Client& client) const {
  return "peer " + std::to_string(client.id) + " (" + client.address + ")";
}

bool RoomServer::Admit(ENetPeer* peer, std::string& why, DisconnectReason& reason) {
  const auto count = [](const auto& counts, auto key) -> std::size_t {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
  };
  const auto host = hosts_.find(peer->address.host);
  const std::size_t fromHost = host == hosts_.end() ? 0 : host->second.peers;
  reason = DisconnectReason::TooManyConnections;
  if (count(socketPeers_, SocketKey(peer->address)) >= options_.maxPeersPerSocket) {
    why = "that socket holds its share of connections";
  } else if (fromHost >= options_.maxPeersPerHost) {
    why = "that address holds its share of connections";
  } else if (count(networkPeers_, NetworkOf(peer->address)) >= options_.maxPeersPerNetwork) {
    why = "that address's network holds its share of connections";
  } else if (clients_.size() >= options_.maxPeers) {
    reason = DisconnectReason::ServerFull;
    why = "the server is full";
  } else if (clients_.size() + options_.reservedPeers >= options_.maxPeers && fromHost >= options_.reserveBelow) {
    reason = DisconnectReason::ServerFull;
    why = "the last slots are kept for addresses holding few connections";
  } else {
    return true;
  }
  return false;
}

void RoomServer::OnConnect(ENetPeer* peer) {
  peer->data = nullptr;
  std::string why;
  DisconnectReason reason = DisconnectReason::None;
  if (!Admit(peer, why, reason)) {
    log_.Limited(ServerLog::Level::Error, "refused connections from " + HostText(peer->address),
                 "refused a connection from " + AddressText(peer->address) + ": " + why);
    // At once: the slot is free again before the next datagram. The notice's flush walks
    // this slot alone.
    NarrowPeers(peer);
    enet_peer_disconnect_now(peer, static_cast<enet_uint32>(reason));
    ShowPeers();
    return;
  }
  ++socketPeers_[SocketKey(peer->address)];
  ++networkPeers_[NetworkOf(peer->address)];
  ++hosts_.try_emplace(peer->address.host, options_).first->second.peers;
  const std::size_t slot = static_cast<std::size_t>(peer - allPeers_);
  const ClientId id = NextId(slot);
  const auto [it, added] =
      clients_.try_emplace(id, *this, id, peer, AddressText(peer->address), HostText(peer->address), Now(), options_);
  peer->data = &it->second;
  bySlot_[slot] = &it->second;
  ApplyTimeout(peer, HelloMsg{}.timeoutMs);
  // ENet drops a share of a peer's unreliable packets whenever a round trip comes back
  // longer than the last, to ease a congested link. A stream update is small and the next
  // one follows in 50 ms, so the server passes every one on (a peer that falls behind is
  // bounded by the queue limit instead).
  peer->packetThrottleDeceleration = 0;
  log_.Limited(ServerLog::Level::Info, "connections from " + HostText(peer->address), Who(it->second) + " connected");
}

void RoomServer::OnDisconnect(ENetPeer* peer) {
  Client* client = ClientOf(peer);
  peer->data = nullptr;
  if (client == nullptr) return;
  LeaveRoom(*client, false);
  draining_.erase(client->id);
  SetReassembly(*client, 0);
  log_.Limited(ServerLog::Level::Info, "disconnects from " + HostText(peer->address), Who(*client) + " disconnected");
  const auto forget = [](auto& counts, auto key) {
    const auto found = counts.find(key);
    if (found != counts.end() && --found->second == 0) counts.erase(found);
  };
  forget(socketPeers_, SocketKey(peer->address));
  forget(networkPeers_, NetworkOf(peer->address));
  // An address keeps what it spent after its last connection left (Periodic forgets it
  // once its allowances are whole again), so reconnecting does not refill them.
  if (const auto host = hosts_.find(peer->address.host); host != hosts_.end()) --host->second.peers;
  if (client->hello && !client->kicked) --readyClients_;
  if (Find(client->id) == client) bySlot_[client->id & ((1u << SlotBits) - 1)] = nullptr;
  clients_.erase(client->id);
}

void RoomServer::OnReceive(Client& client, const ENetPacket& packet, std::uint8_t channel) {
  if (client.kicked) return;
  const double now = Now();
  client.heardAt = now;
  // ENet counts a peer as heard from only when it acknowledges something, and pings every
  // peer it has not heard from for a ping interval, so each streaming peer cost a ping and its
  // acknowledgement a second. A message it sent is as good a sign of life: a peer that goes
  // quiet is pinged (and timed out) a ping interval after its last one.
  client.peer->lastReceiveTime = host_->serviceTime;
  if (!client.messages.Take(1.0, now) || !client.bytes.Take(static_cast<double>(packet.dataLength), now)) {
    Violation(client, "over the rate cap");
    return;
  }
  // Streams, most of the traffic, are read without building their values.
  if (channel == NetProtocol::StreamChannel && client.room != nullptr &&
      MessageCodec::ScanStream(packet.data, packet.dataLength, streamEntries_)) {
    const RoomVerdict verdict = client.room->HandleStream(client.id, packet.data, streamEntries_);
    if (!verdict.accepted) Violation(client, "Stream refused", verdict.reason);
    return;
  }
  DecodeResult decoded = MessageCodec::Decode(packet.data, packet.dataLength, NetDirection::FromClient);
  if (!decoded.Ok()) {
    if (!client.hello && decoded.error == DecodeErrorCode::WrongVersion) {
      Kick(client, DisconnectReason::ProtocolMismatch, decoded.detail);
    } else {
      // A broken message is charged by its size: reading it cost the server in proportion,
      // and no client of ours ever sends one.
      const double cost = std::max(1.0, static_cast<double>(packet.dataLength) / options_.bytesPerCharge);
      Charge(client, cost, std::string("dropped a message: ") + DecodeErrorName(decoded.error), decoded.detail);
    }
    return;
  }
  const MessageKind kind = KindOf(*decoded.message);
  if ((channel == NetProtocol::StreamChannel) != IsStreamKind(kind)) {
    Violation(client, std::string(MessageKindName(kind)) + " on the wrong channel",
              "channel " + std::to_string(channel));
    return;
  }
  if (!client.hello) {
    if (kind == MessageKind::Hello)
      OnHello(client, std::get<HelloMsg>(*decoded.message));
    else
      Kick(client, DisconnectReason::HelloExpected, std::string(MessageKindName(kind)) + " before hello");
    return;
  }
  OnMessage(client, *decoded.message, std::span<const std::uint8_t>(packet.data, packet.dataLength));
}

void RoomServer::OnHello(Client& client, const HelloMsg& hello) {
  client.hello = true;
  ++readyClients_;
  client.gameVersion = hello.gameVersion;
  ApplyTimeout(client.peer, hello.timeoutMs);
  log_.Limited(ServerLog::Level::Info, "hellos from " + HostText(client.peer->address),
               Who(client) + " says hello, game version \"" + hello.gameVersion + "\"");
  SendTo(client, WelcomeMsg{});
  SendTo(client, CurrentStats());
}

void RoomServer::OnMessage(Client& client, const NetMessage& message, std::span<const std::uint8_t> raw) {
  const MessageKind kind = KindOf(message);
  switch (kind) {
    case MessageKind::Hello:
      Violation(client, "second hello");
      return;
    case MessageKind::SetTimeout:
      ApplyTimeout(client.peer, std::get<SetTimeoutMsg>(message).timeoutMs);
      return;
    case MessageKind::JoinLobby:
      if (client.room != nullptr) return RefuseCharged(client, kind, OperationError::AlreadyInRoom, "in a room");
      client.inLobby = true;
      SendTo(client, JoinedLobbyMsg{});
      return;
    case MessageKind::JoinRandomRoom:
      if (client.room != nullptr) return RefuseCharged(client, kind, OperationError::AlreadyInRoom, "in a room");
      return JoinRandom(client);
    case MessageKind::CreateRoom:
      if (client.room != nullptr) return RefuseCharged(client, kind, OperationError::AlreadyInRoom, "in a room");
      return CreateRoom(client, std::get<CreateRoomMsg>(message));
    case MessageKind::LeaveRoom:
      if (client.room == nullptr) return RefuseCharged(client, kind, OperationError::NotInRoom, "not in a room");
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
  Room& room = *client.room;
  const RoomVerdict verdict = room.Handle(client.id, message, raw);
  if (kind == MessageKind::SetRoomFlags) ListRoom(room);
  if (verdict.accepted) return;
  if (verdict.violation)
    Violation(client, std::string(MessageKindName(kind)) + " refused", verdict.reason);
  else
    Charge(client, verdict.charged ? options_.refusalCost : 0.0, std::string(MessageKindName(kind)) + " refused",
           verdict.reason);
  if (!stream && !client.kicked) Refuse(client, kind, verdict.error, verdict.reason, verdict.subject);
}

void RoomServer::JoinRandom(Client& client) {
  const auto open = listed_.find(client.gameVersion);
  if (open == listed_.end() || open->second.empty()) {
    return RefuseCharged(client, MessageKind::JoinRandomRoom, OperationError::NoMatchFound, "no open room");
  }
  Room& room = *rooms_.at(*open->second.begin());
  if (!AffordReplay(client, room)) {
    return RefuseCharged(client, MessageKind::JoinRandomRoom, OperationError::ServerFull,
                         "joining rooms faster than their caches can be sent");
  }
  client.inLobby = false;
  client.room = &room;
  ++clientsInRooms_;
  room.Join(client.id, client.host);
  ListRoom(room);
}

bool RoomServer::AffordReplay(Client& client, const Room& room) {
  const double messages = static_cast<double>(room.CacheEntries());
  const double bytes = static_cast<double>(room.CacheBytes());
  if (messages == 0.0) return true;
  const double now = Now();
  HostShare& host = hosts_.at(client.peer->address.host);
  if (!client.replayMessages.CanTake(messages, now) || !client.replayBytes.CanTake(bytes, now) ||
      !host.replayMessages.CanTake(messages, now) || !host.replayBytes.CanTake(bytes, now)) {
    return false;
  }
  client.replayMessages.Take(messages, now);
  client.replayBytes.Take(bytes, now);
  host.replayMessages.Take(messages, now);
  host.replayBytes.Take(bytes, now);
  return true;
}

void RoomServer::ListRoom(Room& room) {
  if (!room.IsListed()) return UnlistRoom(room);
  listed_[room.GameVersion()].insert(room.Id());
}

void RoomServer::UnlistRoom(Room& room) {
  const auto found = listed_.find(room.GameVersion());
  if (found == listed_.end()) return;
  found->second.erase(room.Id());
  if (found->second.empty()) listed_.erase(found);
}

void RoomServer::CreateRoom(Client& client, const CreateRoomMsg& options) {
  if (rooms_.size() >= options_.maxPeers) {
    return RefuseCharged(client, MessageKind::CreateRoom, OperationError::ServerFull, "too many rooms");
  }
  const std::uint32_t id = nextRoomId_++;
  auto room = std::make_unique<Room>(id, client.gameVersion, options, *this, log_, options_.roomLimits, &cacheBudget_);
  room->SetLogKey(client.host);
  log_.Limited(ServerLog::Level::Info, "rooms of " + client.host,
               "room " + std::to_string(id) + " created by " + Who(client) + ": max " +
                   std::to_string(options.maxPlayers) + ", " + (options.isOpen ? "open" : "closed") + ", " +
                   (options.isVisible ? "visible" : "hidden") + ", game version \"" + client.gameVersion + "\"");
  client.inLobby = false;
  client.room = room.get();
  ++clientsInRooms_;
  rooms_.emplace(id, std::move(room));
  client.room->Join(client.id, client.host);
  ListRoom(*client.room);
}

void RoomServer::LeaveRoom(Client& client, bool told) {
  Room* room = client.room;
  if (room == nullptr) return;
  client.room = nullptr;
  --clientsInRooms_;
  DropRoomMessages(client);
  room->Leave(client.id, told, client.host);
  if (room->Empty()) {
    UnlistRoom(*room);
    log_.Limited(ServerLog::Level::Info, "rooms of " + client.host, "room " + std::to_string(room->Id()) + " removed");
    freedSinceTrim_ += room->CacheBytes();
    rooms_.erase(room->Id());
  } else {
    ListRoom(*room);
  }
}

void RoomServer::Refuse(Client& client, MessageKind operation, OperationError error, const std::string& reason,
                        std::int32_t subject) {
  SendTo(client, OperationFailedMsg{static_cast<std::uint8_t>(operation), error,
                                    reason.substr(0, NetProtocol::MaxNameBytes), subject});
}

void RoomServer::RefuseCharged(Client& client, MessageKind operation, OperationError error, const std::string& reason) {
  Charge(client, options_.refusalCost, std::string(MessageKindName(operation)) + " refused", reason);
  if (!client.kicked) Refuse(client, operation, error, reason);
}

void RoomServer::Charge(Client& client, double cost, const std::string& kind, const std::string& what) {
  if (client.kicked) return;
  const double now = Now();
  client.violations = std::max(0.0, client.violations - (now - client.lastViolationAt)) + cost;
  client.lastViolationAt = now;
  // Keyed by address: a peer that comes back under a new connection keeps its key.
  log_.Limited(cost >= 1.0 ? ServerLog::Level::Error : ServerLog::Level::Info, client.host + " " + kind,
               Who(client) + ": " + kind + (what.empty() ? "" : ": " + what));
  if (client.violations > options_.kickThreshold) Kick(client, DisconnectReason::BadMessages, "too many bad messages");
}

void RoomServer::Violation(Client& client, const std::string& kind, const std::string& what) {
  Charge(client, 1.0, "dropped a message: " + kind, what);
}

void RoomServer::Kick(Client& client, DisconnectReason reason, const std::string& why) {
  if (client.kicked) return;
  client.kicked = true;
  if (client.hello) --readyClients_;
  log_.Limited(ServerLog::Level::Error, "kicks from " + HostText(client.peer->address),
               Who(client) + " disconnected by the server: " + why);
  LeaveRoom(client, false);
  client.waiting.clear();
  client.waitingOwnBytes = 0;
  // ENet drops what it was putting together for the peer as well.
  SetReassembly(client, 0);
  // ENet drops what it still holds for the peer; a peer that does not answer the notice
  // frees its slot soon.
  enet_peer_disconnect(client.peer, static_cast<enet_uint32>(reason));
  MarkPeer(client.peer);
  ApplyTimeout(client.peer, 2000);
}

void RoomServer::SendTo(Client& client, const NetMessage& message) {
  Bytes bytes = MessageCodec::Encode(message);
  if (bytes.empty()) return;
  ENetPacket* packet = nullptr;
  SendReliable(client, Client::Waiting::Kind::Server, std::make_shared<const Bytes>(std::move(bytes)), packet);
  DropIfUnused(packet);
}

void RoomServer::Send(std::span<const ClientId> to, const SharedBytes& message) {
  if (!message) return;
  // One packet for every recipient that takes it now.
  ENetPacket* packet = nullptr;
  for (ClientId id : to) {
    if (Client* client = Find(id)) SendReliable(*client, Client::Waiting::Kind::Room, message, packet);
  }
  DropIfUnused(packet);
}

void RoomServer::SendStream(std::span<const ClientId> to, std::span<const std::uint8_t> message) {
  ENetPacket* packet = nullptr;
  for (ClientId id : to) {
    Client* const found = Find(id);
    if (found == nullptr) continue;
    Client& client = *found;
    // A stream is dropped for a peer that is behind: the next one says more. What was handed to
    // ENet since the last count bounds what it holds, so ENet's lists are walked again only when
    // that bound passes the limit.
    if (client.kicked || client.tooSlow || !client.waiting.empty() ||
        (client.queued + message.size() > options_.queueLimit &&
         QueuedBytes(client, true) + message.size() > options_.queueLimit)) {
      continue;
    }
    if (SendStreamDatagram(*client.peer, message)) continue;
    if (packet == nullptr) packet = enet_packet_create(message.data(), message.size(), 0);
    if (packet != nullptr && enet_peer_send(client.peer, NetProtocol::StreamChannel, packet) == 0) {
      client.queued += message.size();
      ++client.queuedCommands;
      MarkPeer(client.peer);
    }
  }
  DropIfUnused(packet);
}

bool RoomServer::SendStreamDatagram(ENetPeer& peer, std::span<const std::uint8_t> message) {
  // A host that checksums or compresses puts more into its datagrams: those go through ENet.
  if (host_->checksum != nullptr || host_->compressor.context != nullptr) return false;
  StreamDatagram datagram;
  if (!datagram.Prepare(peer, NetProtocol::StreamChannel, message)) return false;
  std::array<ENetBuffer, 3> buffers = datagram.Buffers();
  // One the batch refused (it cannot: it fits the peer's MTU) would be lost as any unreliable one.
  const int sent = datagrams_->Send(&peer.address, buffers.data(), buffers.size());
  if (sent >= 0) StreamDatagram::Count(peer, *host_, message.size(), static_cast<std::size_t>(sent));
  return true;
}

void RoomServer::SendReliable(Client& client, Client::Waiting::Kind kind, const SharedBytes& message,
                              ENetPacket*& shared) {
  if (client.kicked || client.tooSlow) return;
  const bool sliceFull =
      QueuedBytes(client, false) >= options_.replaySlice || client.queuedCommands >= options_.sliceCommands;
  if (!client.waiting.empty() || sliceFull) {
    if (client.waiting.empty()) draining_.insert(client.id);
    client.waiting.push_back({kind, message});
    client.waitingOwnBytes += message->size();
    if (client.waitingOwnBytes + QueuedBytes(client, false) > options_.queueLimit &&
        client.waitingOwnBytes + QueuedBytes(client, true) > options_.queueLimit) {
      MarkTooSlow(client, "more than " + std::to_string(options_.queueLimit) + " bytes waiting");
    }
    return;
  }
  if (client.queued + message->size() > options_.queueLimit &&
      QueuedBytes(client, true) + message->size() > options_.queueLimit) {
    MarkTooSlow(client, "more than " + std::to_string(options_.queueLimit) + " bytes queued");
    return;
  }
  if (shared == nullptr) shared = PacketOf(message, true);
  if (shared != nullptr && enet_peer_send(client.peer, NetProtocol::ReliableChannel, shared) == 0) {
    client.queued += message->size();
    ++client.queuedCommands;
    MarkPeer(client.peer);
  }
}

void RoomServer::Replay(ClientId to, std::vector<SharedBytes> cache) {
  const auto found = clients_.find(to);
  if (found == clients_.end() || found->second.kicked) return;
  Client& client = found->second;
  for (SharedBytes& bytes : cache) client.waiting.push_back({Client::Waiting::Kind::Replay, std::move(bytes)});
  client.progressAt = Now();
  draining_.insert(client.id);
  Drain(client);
}

void RoomServer::Drain(Client& client) {
  while (!client.waiting.empty() && !client.kicked && QueuedBytes(client, false) < options_.replaySlice &&
         client.queuedCommands < options_.sliceCommands) {
    Client::Waiting next = std::move(client.waiting.front());
    client.waiting.pop_front();
    if (next.kind != Client::Waiting::Kind::Replay) client.waitingOwnBytes -= next.bytes->size();
    ENetPacket* packet = PacketOf(next.bytes, true);
    if (packet != nullptr && enet_peer_send(client.peer, NetProtocol::ReliableChannel, packet) == 0) {
      client.queued += next.bytes->size();
      ++client.queuedCommands;
      MarkPeer(client.peer);
    }
    DropIfUnused(packet);
  }
}

std::size_t RoomServer::QueuedBytes(Client& client, bool fresh) {
  // Counting walks ENet's lists, so a count a few milliseconds old (plus what was sent
  // since) serves unless a decision needs the exact figure.
  const double now = Now();
  if (fresh || now - client.queueCountedAt > 0.002) {
    client.queued = EnetQueuedBytes(client.peer, client.queuedCommands);
    client.queueCountedAt = now;
  }
  return client.queued;
}

void RoomServer::CheckBacklog(Client& client, double now) {
  if (client.kicked) return;
  const std::size_t queued = QueuedBytes(client, true);
  // Its own backlog (a replay is the room's cache, bounded below): over the limit for
  // longer than a moment, the peer is not keeping up.
  if (queued + client.waitingOwnBytes > options_.backlogLimit) {
    if (client.backlogSince < 0) client.backlogSince = now;
    if (now - client.backlogSince > options_.backlogGrace) {
      return Kick(client, DisconnectReason::TooSlow,
                  "more than " + std::to_string(options_.backlogLimit) + " bytes waiting for " +
                      std::to_string(now - client.backlogSince).substr(0, 4) + " s");
    }
  } else {
    client.backlogSince = -1.0;
  }
  if (client.waiting.empty() && queued < options_.replaySlice) {
    client.progressAt = now;
    return;
  }
  // The peer takes something when the oldest reliable command in flight changes.
  std::uint32_t oldest = 0;
  if (!enet_list_empty(&client.peer->sentReliableCommands)) {
    const auto* command =
        reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&client.peer->sentReliableCommands));
    oldest = 0x10000u | command->reliableSequenceNumber;
  }
  if (oldest != client.oldestUnacked) {
    client.oldestUnacked = oldest;
    client.progressAt = now;
    return;
  }
  // A joiner that takes none of its replay is put out. A member that merely stops reading
  // (a game paused in the background) keeps the time-out it asked for; its backlog is
  // bounded by the queue limit all the same.
  const bool replaying = std::any_of(client.waiting.begin(), client.waiting.end(),
                                     [](const Client::Waiting& w) { return w.kind == Client::Waiting::Kind::Replay; });
  if (replaying && now - client.progressAt > options_.stallTimeout) {
    Kick(client, DisconnectReason::TooSlow,
         "took nothing of its replay (" + std::to_string(queued + client.waitingOwnBytes) + " bytes waiting) for " +
             std::to_string(static_cast<int>(options_.stallTimeout)) + " s");
  }
}

void RoomServer::MarkTooSlow(Client& client, const std::string& why) {
  if (client.tooSlow) return;
  client.tooSlow = true;
  client.waiting.clear();
  client.waitingOwnBytes = 0;
  tooSlow_.emplace_back(client.id, why);
}

void RoomServer::KickTooSlow() {
  // A kick tells the room, which may find another member too slow.
  while (!tooSlow_.empty()) {
    const auto [id, why] = tooSlow_.back();
    tooSlow_.pop_back();
    const auto found = clients_.find(id);
    if (found != clients_.end()) Kick(found->second, DisconnectReason::TooSlow, why);
  }
}

void RoomServer::DropRoomMessages(Client& client) {
  std::erase_if(client.waiting, [&](const Client::Waiting& w) {
    if (w.kind == Client::Waiting::Kind::Server) return false;
    if (w.kind == Client::Waiting::Kind::Room) client.waitingOwnBytes -= w.bytes->size();
    return true;
  });
}

void RoomServer::Periodic() {
  const double now = Now();
  if (now < nextSweepAt_) return;
  nextSweepAt_ = now + 0.25;
  // One pass over the clients (thousands, each cold in the cache) finds both the silent ones
  // and those behind on what ENet holds for them.
  std::vector<ClientId> silent, behind;
  for (auto& [id, client] : clients_) {
    if (!client.hello && !client.kicked && now - client.connectedAt > options_.helloTimeout) silent.push_back(id);
    if (client.queued >= options_.replaySlice || client.backlogSince >= 0) behind.push_back(id);
  }
  for (ClientId id : silent) Kick(clients_.at(id), DisconnectReason::HelloExpected, "no hello in time");
  for (ClientId id : std::vector<ClientId>(draining_.begin(), draining_.end())) {
    if (const auto found = clients_.find(id); found != clients_.end()) CheckBacklog(found->second, now);
  }
  for (ClientId id : behind) {
    const auto found = clients_.find(id);
    if (found != clients_.end() && draining_.count(id) == 0) CheckBacklog(found->second, now);
  }
  for (ClientId id : std::vector<ClientId>(reassembling_.begin(), reassembling_.end())) {
    const auto found = clients_.find(id);
    if (found == clients_.end())
      reassembling_.erase(id);
    else
      CountReassembly(found->second, now);
  }
  PutOutIdle(now);
  std::erase_if(hosts_, [&](const auto& entry) {
    const HostShare& host = entry.second;
    return host.peers == 0 &&
           host.replayMessages.CanTake(2.0 * static_cast<double>(options_.roomLimits.maxCacheEntries), now) &&
           host.replayBytes.CanTake(2.0 * static_cast<double>(options_.roomLimits.maxCacheBytes), now);
  });
  // Memory given up in large amounts (unfinished messages, caches of rooms gone) goes
  // back to the system instead of staying with the allocator.
  if (freedSinceTrim_ > 8 * 1024 * 1024 && now - lastTrimAt_ > 1.0) {
    malloc_trim(0);
    freedSinceTrim_ = 0;
    lastTrimAt_ = now;
  }
}

void RoomServer::PutOutIdle(double now) {
  if (clients_.size() + options_.reservedPeers < options_.maxPeers) return;
  // Back under the reserve, one more slot free; idle connections from the addresses that
  // hold the most go first.
  const std::size_t excess = clients_.size() + options_.reservedPeers + 1 - options_.maxPeers;
  std::vector<std::pair<std::size_t, ClientId>> idle;
  for (const auto& [id, client] : clients_) {
    if (client.kicked || client.room != nullptr || now - client.heardAt < options_.idleTimeout) continue;
    idle.emplace_back(hosts_.at(client.peer->address.host).peers, id);
  }
  std::sort(idle.begin(), idle.end(), std::greater<>());
  if (idle.size() > excess) idle.resize(excess);
  for (const auto& [count, id] : idle) {
    Kick(clients_.at(id), DisconnectReason::IdleWhileFull, "idle while the server is short of slots");
  }
}

AppStatsMsg RoomServer::CurrentStats() const {
  AppStatsMsg stats;
  stats.playersInRooms = static_cast<std::uint32_t>(clientsInRooms_);
  stats.playersNotInRooms =
      readyClients_ > clientsInRooms_ ? static_cast<std::uint32_t>(readyClients_ - clientsInRooms_) : 0;
  stats.rooms = static_cast<std::uint32_t>(rooms_.size());
  return stats;
}

void RoomServer::SendStatsDue(double now) {
  if (now >= nextStatsAt_) {
    nextStatsAt_ = now + options_.statsInterval;
    statsCycleAt_ = now;
    statsQueue_.clear();
    statsSent_ = 0;
    for (const auto& [id, client] : clients_) {
      if (client.hello && !client.kicked) statsQueue_.push_back(id);
    }
    Bytes stats = MessageCodec::Encode(CurrentStats());
    statsBytes_ = stats.empty() ? nullptr : std::make_shared<const Bytes>(std::move(stats));
  }
  if (!statsBytes_ || statsSent_ >= statsQueue_.size()) return;
  // Spread over the first half of the interval, so the last ones leave well before the
  // next figures.
  const double spread = options_.statsInterval / 2;
  const double share = spread > 0.0 ? (now - statsCycleAt_) / spread : 1.0;
  const std::size_t due =
      std::min(statsQueue_.size(), 1 + static_cast<std::size_t>(share * static_cast<double>(statsQueue_.size())));
  if (due <= statsSent_) return;
  Send(std::span<const ClientId>(statsQueue_).subspan(statsSent_, due - statsSent_), statsBytes_);
  statsSent_ = due;
}

}  // namespace Brawler::Server
