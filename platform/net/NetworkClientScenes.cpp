/*
 * Starts scene loads, follows the master's, and exchanges the state of streamed views. A load by
 * the master is announced to the room before it begins here; a relayed one passes the sender check
 * and then joins the same path in BeginLevelLoad. Streams are written only for views this client
 * controls and read only from the controller of each view.
 */
#include "platform/net/NetworkClient.h"

// Scene synchronisation from the master client, and the streamed views.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/net/NetworkClientParts.h"

namespace engine {

using netclient::Prefix;

// ---- scenes ----------------------------------------------------------------------------

bool NetworkClient::LoadLevel(const std::string& sceneName) {
  if (loader_ == nullptr) {
    Log::Error(Prefix() + "no scene loader for \"" + sceneName + "\"");
    return false;
  }
  // Outside a room, or as an ordinary member, the load stays local. If the master's announcement
  // fails, nothing is loaded here either.
  if (InRoom() && IsMasterClient()) {
    if (!Send(LoadLevelMsg{sceneName})) return false;
    // The flush keeps the load ahead of whatever the new scene sends.
    FlushOutgoing();
    if (room_) room_->levelName = sceneName;
  }
  BeginLevelLoad(sceneName);
  return true;
}

// Callers must have checked loader_. Only the records are dropped, with no call to the factory or
// the view registry. The load counts as pending only in a room; otherwise LevelLoadingProgress
// returns the stored value.
void NetworkClient::BeginLevelLoad(const std::string& sceneName) {
  // The old scene's networked objects end with it, here as on the server.
  objects_.clear();
  levelLoadPending_ = InRoom();
  levelProgress_ = 0.0f;
  Log::Info(Prefix() + "loading level \"" + sceneName + "\"");
  loader_->LoadScene(sceneName);
}

void NetworkClient::OnRelayedLoadLevel(const LoadLevelRelay& m) {
  if (m.sender != room_->masterActor) {
    Log::Warning(Prefix() + "dropped a level load from actor " + std::to_string(m.sender) + ", not the master");
    return;
  }
  // The room's level is noted even when this client does not follow the master's loads.
  room_->levelName = m.body.sceneName;
  if (!autoSyncScene_) return;
  if (loader_ == nullptr) {
    Log::Error(Prefix() + "no scene loader to follow the master to \"" + m.body.sceneName + "\"");
    return;
  }
  BeginLevelLoad(m.body.sceneName);
}

float NetworkClient::LevelLoadingProgress() const {
  if (levelLoadPending_ && loader_ != nullptr) return loader_->LoadProgress();
  return levelProgress_;
}

// ---- streams ---------------------------------------------------------------------------

void NetworkClient::WriteStreams() {
  // With nobody else in the room there is no one to stream to.
  if (!room_ || room_->PlayerCount() < 2) return;
  std::vector<std::int32_t> ids = views_.ViewIds();
  std::sort(ids.begin(), ids.end());
  StreamMsg message;
  for (std::int32_t id : ids) {
    if (!views_.HasStreamWriter(id) || !IsMine(id)) continue;
    NetworkStream stream;
    views_.Write(id, stream);
    if (stream.Values().empty()) continue;
    message.entries.push_back(StreamEntry{id, stream.TakeValues()});
    // Full batches go out at once: with a limit of 10, 25 views would make messages of 10, 10 and
    // 5. With 20, the list ends empty and the last send is skipped.
    if (message.entries.size() == NetProtocol::MaxStreamViews) {
      Send(message);
      message.entries.clear();
    }
  }
  if (!message.entries.empty()) Send(message);
}

void NetworkClient::OnRelayedStream(const StreamRelay& m) {
  for (const StreamEntry& entry : m.body.entries) {
    // Checked per entry, so one view the sender does not control is skipped while the rest are
    // still read.
    if (ControllerOf(entry.viewId) != m.sender) continue;
    NetworkStream stream(entry.values);
    views_.Read(entry.viewId, stream, RpcInfo{m.sender, entry.viewId});
  }
}

}  // namespace engine
