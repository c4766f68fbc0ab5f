#pragma once
// The room server: accepts ENet connections, checks every message (size, rate, type,
// sender), keeps the lobby and the rooms, and relays members' messages stamped with
// their actor numbers.

#include <enet/enet.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/DatagramBatch.h"
#include "server/Room.h"
#include "server/ServerLog.h"
#include "server/TokenBucket.h"

namespace Brawler::Server {

struct ServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = engine::NetProtocol::DefaultPort;  // 0: any free port
  std::size_t maxPeers = 4000;
  std::size_t maxPeersPerHost = 128;     // connections from one IP address
  std::size_t maxPeersPerNetwork = 256;  // connections from one IPv4 /24
  std::size_t maxPeersPerSocket = 2;     // connections from one IP address and port (a client has one)
  // The last slots are kept for addresses holding fewer than reserveBelow connections, so
  // many addresses each under their share cannot shut an honest player out. Once the
  // slots run short, connections outside a room that sent nothing for idleTimeout seconds
  // are put out, from the addresses holding the most first.
  std::size_t reservedPeers = 200;
  std::size_t reserveBelow = 4;
  double idleTimeout = 10.0;
  double statsInterval = 2.0;  // seconds between app statistics
  double helloTimeout = 6.0;   // seconds a new connection has to say hello
  double messageRate = 400.0;  // messages per second and peer
  double messageBurst = 800.0;
  double byteRate = 512.0 * 1024;  // bytes per second and peer
  double byteBurst = 1024.0 * 1024;
  double kickThreshold = 20.0;   // dropped messages (decaying by one per second) before a kick
  double refusalCost = 0.5;      // what a refused request (no room to join, cache full...) adds to that
  double bytesPerCharge = 2048;  // a malformed message adds one per this many bytes (at least one)
  // Shortest time between two rounds of service. ENet walks every peer slot on each round,
  // so under load a short pause that gathers many datagrams per round costs far less than
  // waking for each one (it adds at most this much to a relay).
  double roundInterval = 0.0005;
  RoomLimits roomLimits;
  std::size_t cacheBudgetBytes = 32 * 1024 * 1024;  // all room caches beyond their reserves
  std::size_t cacheBudgetEntries = 64 * 1024;
  // Outgoing data per peer: a replay is handed to ENet while less than replaySlice waits
  // there; a peer with more than queueLimit of its own waiting, or that takes nothing of
  // its replay for stallTimeout seconds, is disconnected as too slow.
  // Every reliable message, not only a replay, waits with the server while ENet holds a
  // replay slice (or sliceCommands messages) for the peer: ENet walks a peer's whole queue
  // on every round, so a slow reader's backlog would slow every room. A peer whose backlog
  // stays over backlogLimit for backlogGrace seconds is put out as too slow.
  std::size_t replaySlice = 64 * 1024;
  std::size_t sliceCommands = 256;
  std::size_t queueLimit = 1024 * 1024;
  std::size_t backlogLimit = 256 * 1024;
  double backlogGrace = 2.0;
  double stallTimeout = 5.0;
  // A joiner's replay is work the server does for it: the messages and bytes of a replay
  // are taken from the joiner's replay allowance and from its address's (these rates, with
  // bursts of one full cache and of two).
  double replayMessageRate = 1024.0;
  double replayByteRate = 1024.0 * 1024;
  // Fragments of reliable messages being put together: at most this much per peer and in
  // all, and a message that stays unfinished for reassemblyTimeout seconds ends its peer.
  std::size_t reassemblyPerPeer = 2 * engine::NetProtocol::MaxMessageBytes;
  std::size_t reassemblyBudget = 16 * 1024 * 1024;
  double reassemblyTimeout = 5.0;
  // ENet visits every peer slot (4,095 at most) each time it serves or flushes the host, two
  // or three times a service. Between full services, one this often, a round lets ENet receive without
  // those visits and then sends for the peers it heard from or queued for alone; the full
  // service finds what only time brings (resends, pings, time-outs). Its walk over 3,000
  // connections costs some 5% of a core at one each 5 ms, and every relay arriving meanwhile
  // waits for it; an app serving its host once a frame visits its peers less often still.
  double fullServiceInterval = 0.010;
  // Bursts of at most this many events are handled in one round before it paces itself
  // again; connection events end ENet's receiving early, and the round goes on past them.
  int servicePasses = 64;
  // What the socket holds each way (the kernel caps it at net.core.rmem_max / wmem_max). ENet
  // asks for 256 KB, a few milliseconds of a busy server's traffic: while the server is kept
  // from its socket a moment longer (a busy machine, a long round) the kernel would drop the
  // rest of every client's datagrams.
  std::size_t socketBufferBytes = 4 * 1024 * 1024;
};

class RoomServer final : public RoomOutbox {
 public:
  RoomServer(ServerOptions options, ServerLog& log);
  ~RoomServer() override;
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Binds the socket; false (with the reason) when it cannot.
  bool Start(std::string* error);
  std::string Address() const;
  std::uint16_t Port() const;

  // One round: waits up to `waitMs` for traffic, handles all of it, sends the answers.
  void RunOnce(int waitMs);
  // Tells every peer the server is going away and gives the notices a moment to leave.
  void Shutdown();

  void Send(std::span<const ClientId> to, const SharedBytes& message) override;
  void SendStream(std::span<const ClientId> to, std::span<const std::uint8_t> message) override;
  void Replay(ClientId to, std::vector<SharedBytes> cache) override;

  // What the server holds of unfinished fragmented messages, in all.
  std::size_t ReassemblyBytes() const { return reassemblyTotal_; }

 private:
  // A connection; its ENet peer's data points here.
  // What one IP address holds and may still ask for.
  struct HostShare {
    explicit HostShare(const ServerOptions& options);
    std::size_t peers = 0;
    TokenBucket replayMessages;
    TokenBucket replayBytes;
  };
  struct Client {
    Client(RoomServer& server, ClientId id, ENetPeer* peer, std::string address, std::string host, double now,
           const ServerOptions& options);
    // What every message from or to the client reads comes first, in two or three cache lines:
    // among thousands of clients each one is cold when its next message comes.
    ENetPeer* peer = nullptr;
    Room* room = nullptr;
    std::size_t queued = 0;          // bytes handed to ENet and maybe not yet taken (at most this)
    std::size_t queuedCommands = 0;  // and the messages among them
    ClientId id = 0;
    bool hello = false;
    bool inLobby = false;
    bool kicked = false;
    bool tooSlow = false;  // to be disconnected once the message being handled is done
    double heardAt = 0.0;  // the last message received
    double queueCountedAt = -1.0;
    // Reliable messages held back behind a replay, in order.
    struct Waiting {
      enum class Kind { Replay, Room, Server } kind;
      SharedBytes bytes;
    };
    std::deque<Waiting> waiting;
    TokenBucket messages;
    TokenBucket bytes;
    RoomServer& server;
    std::string address;
    std::string host;  // the IP address alone, which keys its log lines
    double connectedAt = 0.0;
    std::string gameVersion;
    TokenBucket replayMessages;
    TokenBucket replayBytes;
    double violations = 0.0;
    double lastViolationAt = 0.0;
    std::size_t oversizeBytes = 0;    // a message over the size cap is on its way
    std::size_t waitingOwnBytes = 0;  // of the waiting messages, the bytes that are not the room's cache
    double backlogSince = -1.0;       // since when the backlog is over the limit (-1: it is not)
    // Unfinished fragmented messages: their bytes, the oldest one and since when it waits.
    std::size_t reassembly = 0;
    std::uint32_t oldestFragmented = 0;
    double fragmentedSince = 0.0;
    std::uint32_t oldestUnacked = 0;  // the oldest reliable command in flight at the last look
    double progressAt = 0.0;          // when the peer last took something of its backlog
  };

  static int InterceptDatagram(ENetHost* host, ENetEvent* event);
  // The server whose host is being served on this thread (the intercept has only the host).
  static thread_local RoomServer* serving_;
  int OnDatagram();
  // Asks the processor for what relaying the datagrams a few places ahead in the socket batch
  // will read (their peers, clients, rooms and recipients, each cold among thousands), in
  // steps: each step reads what an earlier one fetched, so none waits on memory.
  void PrefetchAhead();
  static void PrefetchClient(const Client* client);
  // Handles a client's stream datagram of the one shape ENet would hand over at once
  // (StreamDatagram::Accept) without ENet's packet, command and event; false leaves it to ENet.
  bool TakeStream(ENetPeer& peer, std::span<const std::uint8_t> datagram);
  // One enet_host_service; unless `full`, ENet walks no peer slots around its receiving.
  int Service(ENetEvent& event, int waitMs, bool full);
  // Keeps ENet from telling every peer the host's bandwidth limits when it has none.
  void ForgetBandwidthLimits();
  // ENet's walks go over host_->peers[0, peerCount): these show it all its slots, none, or one.
  void ShowPeers();
  void HidePeers();
  void NarrowPeers(ENetPeer* peer, std::size_t count = 1);
  // The peer needs ENet's attention at this round's flush (something queued or received).
  void MarkPeer(const ENetPeer* peer);
  void MarkPeerIndex(std::size_t index);
  // Sends what ENet holds for the marked peers (for every peer after a connection request).
  void FlushMarked();
  void OnOversize(Client& client, std::size_t bytes);
  // Fragments of the datagram being received; false drops the datagram (the peer sends it
  // again), when starting the messages they belong to would pass the reassembly bounds.
  struct Fragment {
    std::uint8_t channel = 0;
    bool reliable = true;
    std::uint16_t reliableSequence = 0;  // of the command header
    std::uint16_t startSequence = 0;
    std::uint32_t totalLength = 0;
  };
  bool OnFragments(Client& client, std::span<const Fragment> fragments);
  // Counts the client's unfinished messages again; false when none is left.
  bool CountReassembly(Client& client, double now);
  void SetReassembly(Client& client, std::size_t bytes);
  // Whether a new connection from `peer` may take a slot, and if not why.
  bool Admit(ENetPeer* peer, std::string& why, engine::DisconnectReason& reason);
  // Asks for the socket buffers of the options and logs what the kernel granted.
  void SetSocketBuffers();
  void PutOutIdle(double now);

  void OnConnect(ENetPeer* peer);
  void OnReceive(Client& client, const ENetPacket& packet, std::uint8_t channel);
  void OnDisconnect(ENetPeer* peer);
  void OnMessage(Client& client, const engine::NetMessage& message, std::span<const std::uint8_t> raw);
  void OnHello(Client& client, const engine::HelloMsg& hello);
  void JoinRandom(Client& client);
  void CreateRoom(Client& client, const engine::CreateRoomMsg& options);
  void LeaveRoom(Client& client, bool told);
  void Refuse(Client& client, engine::MessageKind operation, engine::OperationError error, const std::string& reason,
              std::int32_t subject = 0);
  // A refused request that counts toward a kick, as every refusal does.
  void RefuseCharged(Client& client, engine::MessageKind operation, engine::OperationError error,
                     const std::string& reason);
  // Takes the replay of `room` from the client's and its address's allowances; false
  // (nothing taken) when either cannot afford it now.
  bool AffordReplay(Client& client, const Room& room);
  // Adds `cost` to the client's bad-message count (it decays by one a second) and kicks
  // it past the threshold; the log line is limited per client and `kind`.
  void Charge(Client& client, double cost, const std::string& kind, const std::string& what);
  void Violation(Client& client, const std::string& kind, const std::string& what = "");
  void ListRoom(Room& room);
  void UnlistRoom(Room& room);
  void Kick(Client& client, engine::DisconnectReason reason, const std::string& why);
  void SendTo(Client& client, const engine::NetMessage& message);
  // Puts a stream for the peer straight into the socket batch as ENet would send it
  // (StreamDatagram); false when it must go through ENet.
  bool SendStreamDatagram(ENetPeer& peer, std::span<const std::uint8_t> message);
  void SendReliable(Client& client, Client::Waiting::Kind kind, const SharedBytes& message, ENetPacket*& shared);
  // Hands waiting messages to ENet while the peer's queue is under the replay slice.
  void Drain(Client& client);
  // What ENet holds for the peer; counted again when `fresh` or the count is stale.
  std::size_t QueuedBytes(Client& client, bool fresh);
  void CheckBacklog(Client& client, double now);
  void DropRoomMessages(Client& client);
  // Sending happens inside a room's handling, so a peer found too slow there is put out
  // afterwards.
  void MarkTooSlow(Client& client, const std::string& why);
  void KickTooSlow();
  void Periodic();
  // The app statistics reach every ready client once per interval, spread over its first
  // half: all at once they would be thousands of datagrams in one round, and every room's
  // relay would wait behind them.
  void SendStatsDue(double now);
  engine::AppStatsMsg CurrentStats() const;
  // Sends what the socket batch holds and logs what it lost or dropped since the last look.
  void FlushDatagrams();
  double Now() const;
  Client* ClientOf(ENetPeer* peer);
  // A client's id holds its ENet slot in the low bits, so finding it takes no hash table.
  static constexpr unsigned SlotBits = 12;
  static_assert(ENET_PROTOCOL_MAXIMUM_PEER_ID < (1u << SlotBits));
  Client* Find(ClientId id);
  ClientId NextId(std::size_t slot);
  std::string Who(const Client& client) const;

  ServerOptions options_;
  ServerLog& log_;
  ENetHost* host_ = nullptr;
  std::unique_ptr<DatagramBatch> datagrams_;  // the socket's batched sends and receives
  DatagramBatch::Counts reported_;            // the batch's counts at the last look
  std::unordered_map<ClientId, Client> clients_;
  std::vector<Client*> bySlot_;  // the client on each ENet slot
  std::unordered_map<std::uint32_t, std::unique_ptr<Room>> rooms_;
  // Rooms open for join random, by game version, oldest (lowest id) first.
  std::unordered_map<std::string, std::set<std::uint32_t>> listed_;
  std::unordered_map<std::uint64_t, std::size_t> socketPeers_;   // connections by address and port
  std::unordered_map<std::uint32_t, HostShare> hosts_;           // by address
  std::unordered_map<std::uint32_t, std::size_t> networkPeers_;  // connections by IPv4 /24
  std::vector<ClientId> oversized_;  // clients whose datagrams carried a message over the cap
  std::set<ClientId> draining_;      // clients with waiting messages
  std::vector<std::pair<ClientId, std::string>> tooSlow_;
  std::vector<engine::StreamEntrySpan> streamEntries_;  // scratch of the stream path
  std::vector<Fragment> fragments_;                     // scratch of InterceptDatagram
  std::set<ClientId> reassembling_;                     // clients with unfinished messages
  std::size_t reassemblyTotal_ = 0;
  std::size_t freedSinceTrim_ = 0;  // memory given up since the allocator was last trimmed
  double lastTrimAt_ = 0.0;
  CacheBudget cacheBudget_;
  ClientId nextSerial_ = 1;  // what tells apart the clients one slot has held
  std::uint32_t nextRoomId_ = 1;
  double startedAt_ = 0.0;
  double nextStatsAt_ = 0.0;
  double statsCycleAt_ = 0.0;
  // Kept as they change, for the statistics every hello is told: counting them there cost a walk
  // over every client and room per connection.
  std::size_t readyClients_ = 0;      // said hello and not put out
  std::size_t clientsInRooms_ = 0;    // members of a room
  std::vector<ClientId> statsQueue_;  // this interval's recipients of statsBytes_
  std::size_t statsSent_ = 0;
  SharedBytes statsBytes_;
  double lastServiceErrorAt_ = -1.0;
  double lastRoundAt_ = 0.0;
  double nextSweepAt_ = 0.0;
  ENetPeer* allPeers_ = nullptr;  // the host's slots, as ENet made them
  std::size_t allPeerCount_ = 0;
  bool tookStreams_ = false;  // the service under way took streams from the socket (TakeStream)
  double nextFullServiceAt_ = 0.0;
  std::vector<std::uint32_t> marked_;       // peer slots to flush this round
  std::vector<std::uint32_t> markedRound_;  // by slot: the flush round that marked it
  std::uint32_t flushRound_ = 1;
  bool flushAll_ = false;  // a connection request came: its new slot is not known yet
};

}  // namespace Brawler::Server
