/*
 * Creates and removes networked objects, both for this client's own requests and for those relayed
 * from other members. Either way a creation ends in SpawnRecord, which asks the factory for the
 * object and then records it; removal of a recorded object ends in DespawnObject. An object is
 * known everywhere by its first view id. Owner 0 marks a room object, which only the master may
 * create or destroy. Relayed requests are checked against the sender's rights before they change
 * anything, and handling them needs room_ to be set.
 */
#include "platform/net/NetworkClient.h"

// Networked objects: view ids, creation, the buffered spawns, destruction.

#include <algorithm>
#include <set>

#include "platform/core/Log.h"
#include "platform/net/NetworkClientParts.h"

namespace engine {

using netclient::Prefix;

// ---- networked objects -----------------------------------------------------------------

std::vector<std::int32_t> NetworkClient::AllocateViewIds(int count) const {
  std::vector<std::int32_t> ids;
  // Each actor allocates from its own block, so clients can pick ids without asking the server. If
  // blocks held 1000 ids, actor 2 would get 2001 to 2999; the multiple of the block size itself is
  // never handed out.
  const std::int32_t first = localActor_ * NetProtocol::ViewIdsPerActor + 1;
  std::set<std::int32_t> taken;
  for (const auto& [id, object] : objects_) taken.insert(object.viewIds.begin(), object.viewIds.end());
  for (std::int32_t id = first; id < first + NetProtocol::ViewIdsPerActor - 1 && static_cast<int>(ids.size()) < count;
       ++id) {
    // Both sources are checked because an id can be in a record without a registered view, or
    // still be registered after its record is gone.
    if (taken.count(id) == 0 && !views_.Contains(id)) ids.push_back(id);
  }
  // All or nothing: a partial set is emptied, and CreateObject reads an empty list as having run
  // out of ids.
  if (static_cast<int>(ids.size()) < count) ids.clear();
  return ids;
}

std::int32_t NetworkClient::CreateObject(const std::string& templateName, NetVector2 position, float rotation,
                                         bool roomObject) {
  if (!InRoom() || factory_ == nullptr) {
    Log::Warning(Prefix() + "cannot create \"" + templateName + "\" outside a room or without a factory");
    return 0;
  }
  if (roomObject && !IsMasterClient()) return 0;
  const int viewCount = factory_->ViewCount(templateName);
  if (viewCount <= 0 || viewCount > static_cast<int>(NetProtocol::MaxObjectViews)) {
    Log::Error(Prefix() + "no networked template \"" + templateName + "\"");
    return 0;
  }
  InstantiateMsg message{templateName, position, rotation, roomObject, AllocateViewIds(viewCount)};
  if (message.viewIds.empty()) {
    Log::Error(Prefix() + "no free view ids left for \"" + templateName + "\"");
    return 0;
  }
  std::string error;
  // A trial encoding whose bytes are thrown away. It catches a message that cannot be encoded
  // before the factory has built anything that would need undoing.
  if (MessageCodec::Encode(message, &error).empty()) {
    Log::Error(Prefix() + "cannot create \"" + templateName + "\": " + error);
    return 0;
  }
  // A room object takes its ids from the master's block like any other; only the owner, 0, sets it
  // apart. The last field still names the creator.
  const NetworkSpawn spawn{templateName, position, rotation, message.viewIds, roomObject ? 0 : localActor_,
                           localActor_};
  // The local spawn comes before the send, so when the factory refuses, the other members hear
  // nothing of the object.
  if (!SpawnRecord(spawn)) return 0;
  Send(message);
  return message.ObjectId();
}

std::int32_t NetworkClient::Instantiate(const std::string& templateName, NetVector2 position, float rotation) {
  return CreateObject(templateName, position, rotation, false);
}

std::int32_t NetworkClient::InstantiateRoomObject(const std::string& templateName, NetVector2 position,
                                                  float rotation) {
  return CreateObject(templateName, position, rotation, true);
}

// Calls factory_ without a check, so callers must have made sure it is set. The record is written
// only after the factory succeeds.
bool NetworkClient::SpawnRecord(const NetworkSpawn& spawn) {
  if (!factory_->Spawn(spawn)) {
    Log::Error(Prefix() + "could not create \"" + spawn.templateName + "\"");
    return false;
  }
  objects_[spawn.viewIds.front()] = ObjectRecord{spawn.templateName, spawn.owner, spawn.viewIds};
  return true;
}

void NetworkClient::OnRelayedInstantiate(const InstantiateRelay& m) {
  const InstantiateMsg& body = m.body;
  if (body.roomObject && m.sender != room_->masterActor) {
    Log::Warning(Prefix() + "dropped a room object \"" + body.templateName + "\" from actor " +
                 std::to_string(m.sender) + ", not the master");
    return;
  }
  // Every id must lie in the sender's block and be unused here. One bad id drops the whole
  // creation, so no object appears with part of its views.
  for (std::int32_t id : body.viewIds) {
    if (!NetProtocol::IsInViewBlock(m.sender, id) || views_.Contains(id)) {
      Log::Warning(Prefix() + "dropped a creation of \"" + body.templateName + "\": view id " + std::to_string(id) +
                   " is not the sender's or is taken");
      return;
    }
  }
  if (factory_ == nullptr) {
    Log::Warning(Prefix() + "dropped a creation of \"" + body.templateName + "\": no object factory");
    return;
  }
  if (factory_->ViewCount(body.templateName) != static_cast<int>(body.viewIds.size())) {
    Log::Warning(Prefix() + "dropped a creation of \"" + body.templateName + "\": unknown template or view count");
    return;
  }
  const NetworkSpawn spawn{
      body.templateName, body.position, body.rotation, body.viewIds, body.roomObject ? 0 : m.sender, m.sender};
  std::string why;
  // The game's policy is asked last, once the room's rules have passed. The new object is not
  // recorded yet, so ObjectsOwnedBy called from the policy does not count it.
  if (spawnPolicy_ != nullptr && !spawnPolicy_(*this, spawn, why)) {
    Log::Warning(Prefix() + "dropped a creation of \"" + body.templateName + "\" from actor " +
                 std::to_string(m.sender) + ": " + why);
    return;
  }
  SpawnRecord(spawn);
}

int NetworkClient::ObjectsOwnedBy(std::int32_t owner) const {
  int n = 0;
  for (const auto& [id, object] : objects_) n += object.owner == owner ? 1 : 0;
  return n;
}

bool NetworkClient::Destroy(std::int32_t objectId) {
  if (!InRoom()) return false;
  const auto found = objects_.find(objectId);
  bool allowed = false;
  // Without a record, only ids below the first actor's block are accepted, and only from the
  // master. With one, the master may remove anything and other members only what they own.
  if (found == objects_.end())
    allowed = objectId < NetProtocol::ViewIdsPerActor && IsMasterClient();
  else
    allowed = IsMasterClient() || (found->second.owner != 0 && found->second.owner == localActor_);
  if (!allowed) {
    Log::Warning(Prefix() + "may not destroy object " + std::to_string(objectId));
    return false;
  }
  Send(DestroyMsg{objectId});
  DespawnObject(objectId);
  return true;
}

void NetworkClient::OnRelayedDestroy(const DestroyRelay& m) {
  const std::int32_t id = m.body.objectId;
  const auto found = objects_.find(id);
  const bool byMaster = m.sender == room_->masterActor;
  if (found == objects_.end()) {
    // Such a low id has no record to look up, so the factory is told directly.
    if (id < NetProtocol::ViewIdsPerActor && byMaster && factory_ != nullptr) factory_->Despawn(id);
    return;
  }
  if (!byMaster && (found->second.owner == 0 || found->second.owner != m.sender)) {
    Log::Warning(Prefix() + "dropped a destroy of object " + std::to_string(id) + " by actor " +
                 std::to_string(m.sender));
    return;
  }
  DespawnObject(id);
}

void NetworkClient::DespawnObject(std::int32_t objectId) {
  const auto found = objects_.find(objectId);
  if (found == objects_.end()) return;
  // The ids are copied because the erase destroys the record holding them. Erasing before calling
  // the factory means a nested call for the same id finds nothing and returns, and it lets
  // DespawnAll's loop move on with every pass.
  const std::vector<std::int32_t> viewIds = found->second.viewIds;
  objects_.erase(found);
  if (factory_ != nullptr) factory_->Despawn(objectId);
  for (std::int32_t id : viewIds) views_.Unregister(id);
}

void NetworkClient::DespawnAll() {
  while (!objects_.empty()) DespawnObject(objects_.begin()->first);
}

}  // namespace engine
