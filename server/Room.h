#pragma once
// One room: its members and their actor numbers, the master client, the flags, the
// networked objects, and the cache replayed to late joiners. Every message is checked
// against the sender's rights here; the server only passes on members' messages.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/proto/MessageCodec.h"
#include "server/ServerLog.h"

namespace Brawler::Server {

using ClientId = std::uint32_t;
using Bytes = std::vector<std::uint8_t>;
// An encoded message: made once, shared by every recipient and by the room's cache.
using SharedBytes = std::shared_ptr<const Bytes>;

// Where a room's messages go; the server sends them over ENet, tests collect them.
class RoomOutbox {
 public:
  virtual ~RoomOutbox() = default;
  // A reliable message.
  virtual void Send(std::span<const ClientId> to, const SharedBytes& message) = 0;
  // A streamed view's update: unreliable, and never kept (the bytes are only lent).
  virtual void SendStream(std::span<const ClientId> to, std::span<const std::uint8_t> message) = 0;
  // The room's cache for a joiner, in order. What is sent to the joiner afterwards reaches
  // it after the whole replay; the outbox may hand the replay out in slices.
  virtual void Replay(ClientId to, std::vector<SharedBytes> cache) = 0;
};

// What all rooms' caches may take beyond each room's own reserve: bytes, and entries (each
// is a message of its own to every joiner, however small).
struct CacheBudget {
  std::size_t limit = 0;
  std::size_t used = 0;
  std::size_t entryLimit = 64 * 1024;
  std::size_t entriesUsed = 0;
};

// The answer to a member's message that the room did not pass on.
struct RoomVerdict {
  bool accepted = true;
  bool violation = false;  // a rule broken on purpose or by a broken client (counts fully to a kick)
  bool charged = true;     // any other refusal counts a little, but for an honest race
  engine::OperationError error = engine::OperationError::Invalid;
  std::string reason;
  std::int32_t subject = 0;  // the object a refused creation was for

  static RoomVerdict Accept() { return {}; }
  static RoomVerdict Refuse(engine::OperationError error, std::string reason, bool violation = true) {
    return {false, violation, true, error, std::move(reason), 0};
  }
  // What two members may both do at once, so the second is late (e.g. destroy one object).
  static RoomVerdict Late(engine::OperationError error, std::string reason) {
    return {false, false, false, error, std::move(reason), 0};
  }
  RoomVerdict About(std::int32_t objectId) && {
    subject = objectId;
    return std::move(*this);
  }
};

struct RoomLimits {
  std::size_t maxCacheEntries = 4096;
  std::size_t maxCacheBytes = 4 * 1024 * 1024;
  std::size_t maxObjects = 2048;
  // What a room may always cache; beyond it the room draws on the server's budget.
  std::size_t cacheReserveBytes = 64 * 1024;
  std::size_t cacheReserveEntries = 256;
};

class Room {
 public:
  Room(std::uint32_t id, std::string gameVersion, const engine::CreateRoomMsg& options, RoomOutbox& outbox,
       ServerLog& log, RoomLimits limits = {}, CacheBudget* budget = nullptr);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;
  Room(Room&&) = delete;

  std::uint32_t Id() const { return id_; }
  const std::string& GameVersion() const { return gameVersion_; }
  std::size_t MemberCount() const { return memberCount_; }
  bool Empty() const { return memberCount_ == 0; }
  std::int32_t MasterActor() const { return master_; }
  bool IsOpen() const { return flags_.isOpen; }
  bool IsVisible() const { return flags_.isVisible; }
  bool HasSpace() const;
  // Open, visible and with a free place: a candidate for join random.
  bool IsListed() const { return flags_.isOpen && flags_.isVisible && HasSpace(); }
  std::size_t CacheEntries() const { return cache_.size(); }
  std::size_t CacheBytes() const { return cacheBytes_; }

  // Adds the client as the next actor. The joiner receives JoinedRoom and then the cache
  // in its original order; the others receive PlayerEntered. Returns the actor number.
  // `logKey` (the client's address) keys the log line, so churn makes no new keys.
  std::int32_t Join(ClientId client, const std::string& logKey = "");
  // Removes the client: the others receive PlayerLeft (with the master after it), its
  // objects and cached messages go. `told` sends LeftRoom to the leaver.
  void Leave(ClientId client, bool told, const std::string& logKey = "");
  // What keys the room's own log lines (its creator's address); the room's name by default.
  void SetLogKey(std::string key) { logKey_ = std::move(key); }

  // A room message (flags, calls, events, objects, level loads, streams) from a member.
  // With `raw`, the bytes it was decoded from, relays pass those bytes on stamped with the
  // sender instead of encoding the message again.
  RoomVerdict Handle(ClientId client, const engine::NetMessage& message, std::span<const std::uint8_t> raw = {});
  // A member's stream read by MessageCodec::ScanStream, relayed without decoding its values.
  RoomVerdict HandleStream(ClientId client, const std::uint8_t* data, std::span<const engine::StreamEntrySpan> entries);

  // Asks the processor for what HandleStream reads, some datagrams before it comes: the room's
  // first lines, then (once those are in) its views and scratch buffers; the members but
  // `except` are handed to `member` for the caller to fetch what it keeps of them.
  void PrefetchHead() const;
  template <class F>
  void PrefetchBody(ClientId except, F&& member) const {
    PrefetchBuffers();
    for (std::size_t i = 0; i < memberCount_; ++i) {
      if (members_[i].client != except) member(members_[i].client);
    }
  }

 private:
  enum class CacheKind { Creation, Call, Event, SceneDestroy };
  struct CacheEntry {
    CacheKind kind;
    std::int32_t sender;
    std::int32_t id;    // object id of a creation or scene destroy, view id of a call
    SharedBytes bytes;  // the relayed message as sent to the members
  };
  struct Member {
    std::int32_t actor;
    ClientId client;
  };
  struct NetObject {
    std::int32_t owner;  // 0: a room object, controlled by the master
    std::int32_t creator;
    std::vector<std::int32_t> viewIds;
  };

  void PrefetchBuffers() const;
  RoomVerdict OnFlags(std::int32_t actor, const engine::SetRoomFlagsMsg& m);
  RoomVerdict OnRpc(std::int32_t actor, const engine::RpcMsg& m);
  RoomVerdict OnEvent(std::int32_t actor, const engine::RaiseEventMsg& m);
  RoomVerdict OnInstantiate(std::int32_t actor, const engine::InstantiateMsg& m);
  RoomVerdict OnDestroy(std::int32_t actor, const engine::DestroyMsg& m);
  RoomVerdict OnLoadLevel(std::int32_t actor, const engine::LoadLevelMsg& m);
  RoomVerdict OnStream(std::int32_t actor, const engine::StreamMsg& m);

  bool CacheHasRoom(std::size_t bytes) const;
  std::size_t OverReserve(std::size_t cacheBytes) const;
  std::size_t EntriesOverReserve(std::size_t entries) const;
  void SetCacheSize(std::size_t entries, std::size_t cacheBytes);
  void AddToCache(CacheKind kind, std::int32_t sender, std::int32_t id, const SharedBytes& bytes);
  template <class Pred>
  void RemoveFromCache(Pred pred);
  void RemoveObject(std::int32_t objectId);
  std::int32_t ControllerOf(std::int32_t viewId) const;  // 0 when no one may stream it
  std::span<const Member> Members() const { return {members_.data(), memberCount_}; }
  const Member* MemberOf(ClientId client) const;  // null when not a member
  // The relay of the message being handled: its own bytes stamped, or encoded anew.
  template <class R>
  SharedBytes Relay(const R& relay) const;
  // The members but one, without allocating (a room holds at most MaxPlayersPerRoom).
  std::span<const ClientId> Recipients(std::int32_t except);

  void SendTo(std::int32_t actor, const SharedBytes& bytes);
  void SendToAll(const SharedBytes& bytes, std::int32_t except = 0);
  std::string Name() const { return "room " + std::to_string(id_); }

  // Every networked object's views, sorted by view id, with the object's owner: a stream's every
  // entry looks its view up, and one small sorted array in the room answers that with a cache
  // line or two where a hash table and the object map cost a miss each.
  struct View {
    std::int32_t viewId;
    std::int32_t objectId;
    std::int32_t owner;  // 0: a room object, controlled by the master
  };
  std::vector<View>::iterator FindView(std::int32_t viewId);
  std::vector<View>::const_iterator FindView(std::int32_t viewId) const;

  // What a stream's relay reads comes first, in two or three cache lines: among thousands of
  // rooms each one is cold when its next stream comes.
  RoomOutbox& outbox_;
  std::size_t memberCount_ = 0;
  std::int32_t master_ = 0;
  std::vector<View> views_;
  std::vector<engine::StreamEntrySpan> kept_;  // scratch of HandleStream
  Bytes streamRelay_;
  // By actor number, so the lowest is first. A room holds a handful of members, and a
  // search of this array inside the room is quicker than a map's scattered nodes on the
  // path of every relayed message.
  std::array<Member, engine::NetProtocol::MaxPlayersPerRoom> members_{};
  ClientId recipients_[engine::NetProtocol::MaxPlayersPerRoom] = {};

  std::uint32_t id_;
  std::string gameVersion_;
  std::uint8_t maxPlayers_;
  engine::RoomFlags flags_;
  ServerLog& log_;
  RoomLimits limits_;
  CacheBudget* budget_;
  std::string logKey_;

  std::span<const std::uint8_t> raw_;  // the bytes of the message being handled
  std::int32_t nextActor_ = 1;
  std::string level_;

  std::vector<CacheEntry> cache_;
  std::size_t cacheBytes_ = 0;
  std::size_t cacheEntriesCounted_ = 0;        // the entries the budget was last told of
  std::map<std::int32_t, NetObject> objects_;  // by object id
};

}  // namespace Brawler::Server
