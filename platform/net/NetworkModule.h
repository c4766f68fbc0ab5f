#pragma once
// The room service inside the engine: owns the NetworkClient, services it at the start of
// every frame, creates networked objects from object templates, and loads the scenes the
// master client loads through the scene manager.
//
//   auto* net = engine.AddModule<engine::NetworkModule>();
//   net->Client().Connect("127.0.0.1", port, version);

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkClient.h"

namespace engine {

class NetworkView;

class NetworkModule final : public EngineModule, public NetworkObjectFactory, public NetworkSceneLoader {
 public:
  NetworkModule();
  ~NetworkModule() override;

  // The module of the current engine, or null when it has none (the game is offline).
  static NetworkModule* Get();

  NetworkClient& Client() { return client_; }

  void OnFrameStart() override { client_.Service(); }
  /// In the background the connection is kept alive for the keep-alive time.
  void OnApplicationFocus(bool focused) override { client_.OnApplicationPause(!focused); }

  // NetworkObjectFactory: templates through Prefabs, views numbered in template order.
  int ViewCount(const std::string& templateName) override;
  bool Spawn(const NetworkSpawn& spawn) override;
  void Despawn(std::int32_t objectId) override;

  // NetworkSceneLoader: the scene manager's background loads.
  void LoadScene(const std::string& sceneName) override;
  bool IsLoadDone() const override;
  float LoadProgress() const override;
  std::string ActiveSceneName() const override;

  // The view with this id, or null.
  NetworkView* FindView(std::int32_t viewId) const;

  // For NetworkView: gives a waking view (and the other views of an object being created)
  // its id and owner.
  void Place(NetworkView& view);
  void Forget(NetworkView& view);
  void Remember(NetworkView& view, std::int32_t viewId);

 private:
  bool AssignPending(GameObject& root);

  NetworkClient client_;
  std::optional<NetworkSpawn> pending_;  // the object being created for the room service
  std::unordered_map<std::int32_t, NetworkView*> views_;
  std::unordered_map<std::int32_t, Ref<GameObject>> spawned_;  // created objects by object id
  std::unordered_map<std::string, int> viewCounts_;
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace engine
