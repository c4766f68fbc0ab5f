/*
 * Runs one room: who is in it, who is master, which objects exist, and what a late joiner must be
 * sent. Handle turns the client into its actor number and passes the message to one of the On
 * methods, which checks the actor's rights, encodes the relay once and gives the bytes to the
 * outbox. Bytes worth keeping also go into cache_, which Join replays in order. objects_, views_
 * and the cached creations describe the same objects and must change together, and each change of
 * the cache's size goes through SetCacheSize so that the shared budget stays in step.
 */
#include "server/Room.h"

#include <algorithm>
#include <type_traits>

namespace Brawler::Server {

using namespace engine;

namespace {

// Null when the message breaks a limit of the wire format.
template <class M>
SharedBytes Encode(const M& message) {
  Bytes bytes = MessageCodec::Encode(NetMessage{message});
  if (bytes.empty()) return nullptr;
  return std::make_shared<const Bytes>(std::move(bytes));
}

}  // namespace

Room::Room(std::uint32_t id, std::string gameVersion, const CreateRoomMsg& options, RoomOutbox& outbox, ServerLog& log,
           RoomLimits limits, CacheBudget* budget)
    : outbox_(outbox),
      id_(id),
      gameVersion_(std::move(gameVersion)),
      maxPlayers_(options.maxPlayers),
      flags_{options.isOpen, options.isVisible},
      log_(log),
      limits_(limits),
      budget_(budget),
      logKey_(Name()) {}

// Gives the room's share back to the budget, which therefore has to outlive the room.
Room::~Room() { SetCacheSize(0, 0); }

// Actor numbers are not reused, so a room can run out of them with places still free. Join checks
// neither this limit nor maxPlayers_; its caller has to ask here first.
bool Room::HasSpace() const {
  return memberCount_ < maxPlayers_ && memberCount_ < members_.size() && nextActor_ <= NetProtocol::MaxActorNumber;
}

const Room::Member* Room::MemberOf(ClientId client) const {
  for (const Member& member : Members()) {
    if (member.client == client) return &member;
  }
  return nullptr;
}

// Returns the new actor number, or 0 when the member array is full or the client is already in.
// The newcomer is sent the room's state first and the cached messages second, and only then do the
// others hear of it.
std::int32_t Room::Join(ClientId client, const std::string& logKey) {
  if (memberCount_ == members_.size() || MemberOf(client) != nullptr) return 0;
  // Actor numbers only grow, so appending keeps the members in their order.
  const std::int32_t actor = nextActor_++;
  members_[memberCount_++] = Member{actor, client};
  // 0 means no master, as in a room nobody is in; whoever joins then becomes it.
  if (master_ == 0) master_ = actor;

  JoinedRoomMsg joined;
  joined.roomId = id_;
  joined.actorNumber = actor;
  joined.masterActor = master_;
  joined.maxPlayers = maxPlayers_;
  joined.isOpen = flags_.isOpen;
  joined.isVisible = flags_.isVisible;
  // The newcomer is already among the members, so its own number is in the list.
  for (const Member& member : Members()) joined.actors.push_back(member.actor);
  joined.levelName = level_;
  SendTo(actor, Encode(joined));
  if (!cache_.empty()) {
    std::vector<SharedBytes> replay;
    replay.reserve(cache_.size());
    for (const CacheEntry& entry : cache_) replay.push_back(entry.bytes);
    outbox_.Replay(client, std::move(replay));
  }
  SendToAll(Encode(PlayerEnteredMsg{actor}), actor);

  log_.Limited(ServerLog::Level::Info, "joins from " + (logKey.empty() ? std::to_string(client) : logKey),
               Name() + ": actor " + std::to_string(actor) + " joined (" + std::to_string(memberCount_) + "/" +
                   std::to_string(maxPlayers_) + ")");
  return actor;
}

// Takes the member out first, so that nothing sent to the room below reaches the leaver. Its
// objects and cache entries go next, and the others are told last, together with who is master
// now.
void Room::Leave(ClientId client, bool told, const std::string& logKey) {
  const Member* found = MemberOf(client);
  if (found == nullptr) return;
  // Copied now, because the shift below overwrites the entry found points at.
  const std::int32_t actor = found->actor;
  const auto at = members_.begin() + (found - members_.data());
  // Shifting instead of swapping keeps the members in the order they joined: 3, 5, 8 without 5
  // becomes 3, 8. The choice of a new master relies on that.
  std::move(at + 1, members_.begin() + static_cast<std::ptrdiff_t>(memberCount_), at);
  --memberCount_;
  // Sent by client, since SendTo would no longer find the actor.
  if (told) outbox_.Send(std::span(&client, 1), Encode(LeftRoomMsg{}));

  // The leaver's own objects go (the members destroy their copies on PlayerLeft); room
  // objects it created stay with the room.
  std::vector<std::int32_t> owned;
  // The ids are gathered first because RemoveObject erases from objects_, which must not happen
  // while this loop walks it.
  for (const auto& [objectId, object] : objects_) {
    if (object.owner == actor) owned.push_back(objectId);
  }
  for (std::int32_t objectId : owned) RemoveObject(objectId);
  // Creations of room objects and scene destroys stay cached though the leaver sent them, as they
  // still describe the room.
  RemoveFromCache([actor](const CacheEntry& e) {
    return e.sender == actor && (e.kind == CacheKind::Call || e.kind == CacheKind::Event);
  });

  const std::int32_t oldMaster = master_;
  // The member longest in the room takes over: when master 3 leaves 5 and 8 behind, 5 is master.
  if (master_ == actor) master_ = Empty() ? 0 : members_[0].actor;
  if (!Empty()) SendToAll(Encode(PlayerLeftMsg{actor, master_}));

  std::string line = Name() + ": actor " + std::to_string(actor) + " left (" + std::to_string(memberCount_) + "/" +
                     std::to_string(maxPlayers_) + ")";
  if (master_ != oldMaster && master_ != 0) line += ", actor " + std::to_string(master_) + " is master";
  log_.Limited(ServerLog::Level::Info, "leaves from " + (logKey.empty() ? std::to_string(client) : logKey), line);
}

// With the client's own bytes at hand it stamps the sender on them instead of encoding the message
// again. This holds only while the relay's body is what the client sent; a handler that changes
// the body must use Encode. Null when no relay could be made.
template <class R>
SharedBytes Room::Relay(const R& relay) const {
  if (raw_.empty()) return Encode(relay);
  Bytes bytes = MessageCodec::StampRelay(raw_.data(), raw_.size(), relay.sender);
  if (bytes.empty()) return nullptr;
  return std::make_shared<const Bytes>(std::move(bytes));
}

// raw, when not empty, has to be the encoded form of this same message, as Relay builds on it in
// place of the decoded one.
RoomVerdict Room::Handle(ClientId client, const NetMessage& message, std::span<const std::uint8_t> raw) {
  const Member* member = MemberOf(client);
  if (member == nullptr) return RoomVerdict::Refuse(OperationError::NotInRoom, "not a member");
  const std::int32_t actor = member->actor;
  raw_ = raw;
  // Clears raw_ on every way out, so that it never points at the caller's buffer after the call.
  struct Forget {
    std::span<const std::uint8_t>& raw;
    ~Forget() { raw = {}; }
  } forget{raw_};
  return std::visit(
      [&](const auto& m) -> RoomVerdict {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, SetRoomFlagsMsg>)
          return OnFlags(actor, m);
        else if constexpr (std::is_same_v<M, RpcMsg>)
          return OnRpc(actor, m);
        else if constexpr (std::is_same_v<M, RaiseEventMsg>)
          return OnEvent(actor, m);
        else if constexpr (std::is_same_v<M, InstantiateMsg>)
          return OnInstantiate(actor, m);
        else if constexpr (std::is_same_v<M, DestroyMsg>)
          return OnDestroy(actor, m);
        else if constexpr (std::is_same_v<M, LoadLevelMsg>)
          return OnLoadLevel(actor, m);
        else if constexpr (std::is_same_v<M, StreamMsg>)
          return OnStream(actor, m);
        else
          return RoomVerdict::Refuse(OperationError::Invalid, "not a room message");
      },
      message);
}

// Every member may set the flags, and one left out of the message keeps its value. The relay
// carries both flags as they now stand and goes to the sender too, even when nothing changed; only
// a real change is logged.
RoomVerdict Room::OnFlags(std::int32_t actor, const SetRoomFlagsMsg& m) {
  const RoomFlags before = flags_;
  if (m.isOpen) flags_.isOpen = *m.isOpen;
  if (m.isVisible) flags_.isVisible = *m.isVisible;
  SendToAll(Encode(RoomFlagsRelay{actor, flags_}));
  if (flags_ != before) {
    log_.Limited(ServerLog::Level::Info, logKey_ + " flags",
                 Name() + ": actor " + std::to_string(actor) + " set " + (flags_.isOpen ? "open" : "closed") + ", " +
                     (flags_.isVisible ? "visible" : "hidden"));
  }
  return RoomVerdict::Accept();
}

// All and Others go out alike, without the sender; AllViaServer is the target that also comes back
// to it.
RoomVerdict Room::OnRpc(std::int32_t actor, const RpcMsg& m) {
  const SharedBytes bytes = Relay(RpcRelay{actor, m});
  if (!bytes) return RoomVerdict::Refuse(OperationError::Invalid, "too large to relay", false);
  switch (m.target) {
    case RpcTarget::All:
    case RpcTarget::Others:
      SendToAll(bytes, actor);
      break;
    case RpcTarget::AllBuffered:
      // Refused before anyone gets it: a call sent but not cached would reach the members present
      // and be missing for later joiners.
      if (!CacheHasRoom(bytes->size())) {
        return RoomVerdict::Refuse(OperationError::CacheFull, "room cache full", false);
      }
      AddToCache(CacheKind::Call, actor, m.viewId, bytes);
      SendToAll(bytes, actor);
      break;
    case RpcTarget::AllViaServer:
      SendToAll(bytes);
      break;
    case RpcTarget::MasterClient:
      SendTo(master_, bytes);
      break;
  }
  return RoomVerdict::Accept();
}

RoomVerdict Room::OnEvent(std::int32_t actor, const RaiseEventMsg& m) {
  const SharedBytes bytes = Relay(EventRelay{actor, m});
  if (!bytes) return RoomVerdict::Refuse(OperationError::Invalid, "too large to relay", false);
  if (m.addToCache) {
    if (!CacheHasRoom(bytes->size())) return RoomVerdict::Refuse(OperationError::CacheFull, "room cache full", false);
    // The entry's id is the event code here, not a view id, which is why RemoveObject leaves
    // events alone.
    AddToCache(CacheKind::Event, actor, m.code, bytes);
  }
  SendToAll(bytes);
  return RoomVerdict::Accept();
}

// Every check comes before the first change, so a refused message leaves objects, views and cache
// as they were.
RoomVerdict Room::OnInstantiate(std::int32_t actor, const InstantiateMsg& m) {
  const std::int32_t objectId = m.ObjectId();
  if (m.roomObject && actor != master_) {
    return RoomVerdict::Refuse(OperationError::NotAllowed, "room object from a non-master").About(objectId);
  }
  for (std::int32_t viewId : m.viewIds) {
    // Each actor creates views only in its own block, so two actors creating at the same time
    // cannot pick the same id.
    if (!NetProtocol::IsInViewBlock(actor, viewId)) {
      return RoomVerdict::Refuse(OperationError::Invalid,
                                 "view id " + std::to_string(viewId) + " outside the sender's block")
          .About(objectId);
    }
    if (const auto view = FindView(viewId); view != views_.end() && view->viewId == viewId) {
      return RoomVerdict::Refuse(OperationError::Invalid, "view id " + std::to_string(viewId) + " taken")
          .About(objectId);
    }
  }
  if (objects_.size() >= limits_.maxObjects) {
    return RoomVerdict::Refuse(OperationError::CacheFull, "too many objects", false).About(objectId);
  }
  const SharedBytes bytes = Relay(InstantiateRelay{actor, m});
  if (!bytes) {
    return RoomVerdict::Refuse(OperationError::Invalid, "too large to relay", false).About(objectId);
  }
  if (!CacheHasRoom(bytes->size())) {
    return RoomVerdict::Refuse(OperationError::CacheFull, "room cache full", false).About(objectId);
  }

  // Owner 0 marks a room object: Leave then doesn't count it as the leaver's, and ControllerOf
  // gives its views to whoever is master.
  objects_[objectId] = NetObject{m.roomObject ? 0 : actor, actor, m.viewIds};
  for (std::int32_t viewId : m.viewIds) {
    const auto at = FindView(viewId);
    // An id listed twice in one message passes the check above, which sees only views already
    // stored; this test enters it once. Inserting at the found place keeps views_ sorted.
    if (at == views_.end() || at->viewId != viewId) views_.insert(at, View{viewId, objectId, m.roomObject ? 0 : actor});
  }
  AddToCache(CacheKind::Creation, actor, objectId, bytes);
  SendToAll(bytes, actor);
  return RoomVerdict::Accept();
}

RoomVerdict Room::OnDestroy(std::int32_t actor, const DestroyMsg& m) {
  const SharedBytes bytes = Relay(DestroyRelay{actor, m});
  if (!bytes) return RoomVerdict::Refuse(OperationError::Invalid, "too large to relay", false);
  if (m.objectId < NetProtocol::ViewIdsPerActor) {
    // An object placed in the scene: the master removes it for everyone, late joiners included.
    if (actor != master_)
      return RoomVerdict::Refuse(OperationError::NotAllowed, "scene object destroy from a non-master");
    // No creation of a scene object is cached that could be dropped instead, so the destroy itself
    // is kept for the replay.
    if (CacheHasRoom(bytes->size())) AddToCache(CacheKind::SceneDestroy, actor, m.objectId, bytes);
    SendToAll(bytes, actor);
    return RoomVerdict::Accept();
  }
  const auto found = objects_.find(m.objectId);
  if (found == objects_.end()) {
    // Both may destroy the same object at once; the second is late, not hostile.
    return RoomVerdict::Late(OperationError::Invalid, "no object " + std::to_string(m.objectId));
  }
  const std::int32_t owner = found->second.owner;
  // The master may destroy any object, another actor only its own; a room object, with owner 0, is
  // left to the master.
  if (actor != master_ && (owner == 0 || owner != actor)) {
    return RoomVerdict::Refuse(OperationError::NotAllowed, "destroy of another actor's object");
  }
  // Drops the cached creation as well, so later joiners never see the object and the destroy need
  // not be cached.
  RemoveObject(m.objectId);
  SendToAll(bytes, actor);
  return RoomVerdict::Accept();
}

RoomVerdict Room::OnLoadLevel(std::int32_t actor, const LoadLevelMsg& m) {
  if (actor != master_) return RoomVerdict::Refuse(OperationError::NotAllowed, "level load from a non-master");
  // The objects and calls of the old scene end with it on every member; room events stay.
  level_ = m.sceneName;
  objects_.clear();
  views_.clear();
  // Scene destroys go too, since they name objects of the scene that has ended.
  RemoveFromCache([](const CacheEntry& e) { return e.kind != CacheKind::Event; });
  SendToAll(Relay(LoadLevelRelay{actor, m}), actor);
  log_.Limited(ServerLog::Level::Info, logKey_ + " level loads", Name() + ": master loads level \"" + level_ + "\"");
  return RoomVerdict::Accept();
}

RoomVerdict Room::OnStream(std::int32_t actor, const StreamMsg& m) {
  // Only the controller of a view may write it; other entries are dropped quietly, since
  // a view may change hands (master switch, destroy) while its stream is under way.
  StreamRelay relay{actor, {}};
  for (const StreamEntry& entry : m.entries) {
    if (ControllerOf(entry.viewId) == actor) relay.body.entries.push_back(entry);
  }
  if (relay.body.entries.empty()) return RoomVerdict::Accept();
  // Encoded afresh rather than through Relay, as the entries may be fewer than the client sent.
  const SharedBytes bytes = Encode(relay);
  if (!bytes) return RoomVerdict::Refuse(OperationError::Invalid, "stream too large");
  const std::span<const ClientId> to = Recipients(actor);
  if (!to.empty()) outbox_.SendStream(to, *bytes);
  return RoomVerdict::Accept();
}

// Does OnStream's work on entries that were only located, not decoded. kept_ and streamRelay_ are
// members so that their memory is used again from one stream to the next; their contents mean
// nothing between calls.
RoomVerdict Room::HandleStream(ClientId client, const std::uint8_t* data, std::span<const StreamEntrySpan> entries) {
  const Member* member = MemberOf(client);
  if (member == nullptr) return RoomVerdict::Refuse(OperationError::NotInRoom, "not a member");
  const std::int32_t actor = member->actor;
  // As OnStream: only the controller's entries go on, and nothing is decoded.
  kept_.clear();
  for (const StreamEntrySpan& entry : entries) {
    if (ControllerOf(entry.viewId) == actor) kept_.push_back(entry);
  }
  if (kept_.empty()) return RoomVerdict::Accept();
  if (!MessageCodec::StreamRelayOf(data, kept_, actor, streamRelay_)) {
    return RoomVerdict::Refuse(OperationError::Invalid, "stream too large");
  }
  const std::span<const ClientId> to = Recipients(actor);
  if (!to.empty()) outbox_.SendStream(to, streamRelay_);
  return RoomVerdict::Accept();
}

void Room::PrefetchHead() const {
  // The fields a stream's relay reads lead the class, up to its id.
  const char* const at = reinterpret_cast<const char*>(this);
  const char* const end = reinterpret_cast<const char*>(&id_ + 1);
  // One step for each 64-byte cache line: if id_ ended at byte 150, the lines at 0, 64 and 128
  // would be fetched.
  for (const char* line = at; line < end; line += 64) __builtin_prefetch(line);
}

// Reads the vectors' pointers from the room itself, so it pays only once the lines PrefetchHead
// asked for have arrived. The 1 asks for a line that will be written.
void Room::PrefetchBuffers() const {
  __builtin_prefetch(views_.data());
  __builtin_prefetch(kept_.data(), 1);
  __builtin_prefetch(streamRelay_.data(), 1);
}

// Ids below the first actor's block belong to the scene and so to the master, as do views of room
// objects. An unknown view gives 0, which matches no sender, so its stream entries are dropped.
std::int32_t Room::ControllerOf(std::int32_t viewId) const {
  if (viewId < NetProtocol::ViewIdsPerActor) return master_;
  const auto view = FindView(viewId);
  if (view == views_.end() || view->viewId != viewId) return 0;
  return view->owner != 0 ? view->owner : master_;
}

// The first view at or after `viewId`.
std::vector<Room::View>::iterator Room::FindView(std::int32_t viewId) {
  // With views 1001, 1002 and 2001, looking for 1003 gives 2001: callers must compare the id
  // before they take the view as found. The same place is where 1003 would be inserted. views_ has
  // to be sorted for this.
  return std::lower_bound(views_.begin(), views_.end(), viewId,
                          [](const View& view, std::int32_t id) { return view.viewId < id; });
}

std::vector<Room::View>::const_iterator Room::FindView(std::int32_t viewId) const {
  return std::lower_bound(views_.begin(), views_.end(), viewId,
                          [](const View& view, std::int32_t id) { return view.viewId < id; });
}

// To be asked before AddToCache, which checks nothing. The room's own limits come first, then the
// budget rooms share, which is charged only for growth beyond the reserve: with a reserve of 100
// bytes, going from 90 to 120 takes 20 from it.
bool Room::CacheHasRoom(std::size_t bytes) const {
  if (cache_.size() >= limits_.maxCacheEntries || cacheBytes_ + bytes > limits_.maxCacheBytes) return false;
  if (budget_ == nullptr) return true;
  const std::size_t more = OverReserve(cacheBytes_ + bytes) - OverReserve(cacheBytes_);
  const std::size_t moreEntries = EntriesOverReserve(cache_.size() + 1) - EntriesOverReserve(cache_.size());
  return budget_->used + more <= budget_->limit && budget_->entriesUsed + moreEntries <= budget_->entryLimit;
}

// Compared first because the sizes are unsigned: 90 less a reserve of 100 would wrap to a huge
// number instead of giving 0.
std::size_t Room::OverReserve(std::size_t cacheBytes) const {
  return cacheBytes > limits_.cacheReserveBytes ? cacheBytes - limits_.cacheReserveBytes : 0;
}

std::size_t Room::EntriesOverReserve(std::size_t entries) const {
  return entries > limits_.cacheReserveEntries ? entries - limits_.cacheReserveEntries : 0;
}

// `entries` is what cache_ holds (or is about to hold) once the change is made.
void Room::SetCacheSize(std::size_t entries, std::size_t cacheBytes) {
  if (budget_ != nullptr) {
    // Takes out the old share and puts in the new one. It has to run before the two fields below
    // change, as the old share is worked out from them.
    budget_->used = budget_->used - OverReserve(cacheBytes_) + OverReserve(cacheBytes);
    budget_->entriesUsed =
        budget_->entriesUsed - EntriesOverReserve(cacheEntriesCounted_) + EntriesOverReserve(entries);
  }
  cacheBytes_ = cacheBytes;
  // Kept apart from cache_.size(), which has already changed when this is called and no longer
  // tells what the budget was charged for.
  cacheEntriesCounted_ = entries;
}

void Room::AddToCache(CacheKind kind, std::int32_t sender, std::int32_t id, const SharedBytes& bytes) {
  cache_.push_back(CacheEntry{kind, sender, id, bytes});
  SetCacheSize(cache_.size(), cacheBytes_ + bytes->size());
}

// Keeps the remaining entries in their order, which is the order Join replays them in, and adds up
// the bytes removed so that the budget is settled once at the end.
template <class Pred>
void Room::RemoveFromCache(Pred pred) {
  std::size_t removed = 0;
  std::erase_if(cache_, [&](const CacheEntry& e) {
    if (!pred(e)) return false;
    removed += e.bytes->size();
    return true;
  });
  if (removed > 0 || cache_.size() != cacheEntriesCounted_) SetCacheSize(cache_.size(), cacheBytes_ - removed);
}

void Room::RemoveObject(std::int32_t objectId) {
  const auto found = objects_.find(objectId);
  if (found == objects_.end()) return;
  // A copy, because erasing the object destroys its list while the cache sweep below still needs
  // it.
  const std::vector<std::int32_t> views = found->second.viewIds;
  for (std::int32_t viewId : views) {
    const auto at = FindView(viewId);
    if (at != views_.end() && at->viewId == viewId) views_.erase(at);
  }
  objects_.erase(found);
  // Calls on the object's views go whoever sent them, since a later joiner would have no object to
  // run them on.
  RemoveFromCache([&](const CacheEntry& e) {
    if (e.kind == CacheKind::Creation) return e.id == objectId;
    if (e.kind == CacheKind::Call) return std::find(views.begin(), views.end(), e.id) != views.end();
    return false;
  });
}

// Does nothing for null bytes or for an actor who isn't in the room.
void Room::SendTo(std::int32_t actor, const SharedBytes& bytes) {
  if (!bytes) return;
  for (const Member& member : Members()) {
    if (member.actor == actor) return outbox_.Send(std::span(&member.client, 1), bytes);
  }
}

// Fills the room's one recipients_ array, so the span is good only until the next call and must be
// used before then.
std::span<const ClientId> Room::Recipients(std::int32_t except) {
  std::size_t n = 0;
  for (const Member& member : Members()) {
    if (member.actor != except && n < std::size(recipients_)) recipients_[n++] = member.client;
  }
  return std::span<const ClientId>(recipients_, n);
}

// Null bytes, from an encoding that failed, are skipped, and the outbox isn't called when nobody
// is left to receive.
void Room::SendToAll(const SharedBytes& bytes, std::int32_t except) {
  if (!bytes) return;
  const std::span<const ClientId> to = Recipients(except);
  if (!to.empty()) outbox_.Send(to, bytes);
}

}  // namespace Brawler::Server
