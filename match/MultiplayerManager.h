#pragma once
// Spawns the local player's fighter (offline on this device, online as a networked object on both),
// waits until every fighter is loaded, counts 3-2-1 in real seconds and starts the round. It also
// turns the opponent's departure into a win and this device's own into a loss.
#include <optional>
#include <string>

#include "fighters/InputSelector.h"
#include "match/GameplayBools.h"
#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Bounds.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"

namespace engine {
class NetworkClient;
struct NetworkSpawn;
}  // namespace engine

namespace Brawler::Matches {

class GameplayBools;
class ResultsHandler;

class MultiplayerManager : public engine::Component,
                           public engine::NetworkCallbackTarget,
                           public engine::NetworkRpcReceiver {
 public:
  /// The fixed id of the manager's networked view in every level scene.
  static constexpr int kViewId = 2;
  /// A round-trip time above this shows the bad-connection sign.
  static constexpr int kBadPingMs = 300;
  /// How long a "Loaded" whose fighter is not here yet is retried before the match gives up.
  static constexpr float kLoadedRetrySeconds = 10.0f;
  /// How far past the level's bounds a streamed fighter's bodies are still taken.
  static constexpr float kStreamMargin = 50.0f;

  engine::Ref<engine::Transform> left;
  engine::Ref<engine::Transform> right;
  engine::Ref<engine::GameObject> ping;
  engine::Ref<engine::GameObject> inputBlocker;
  engine::Ref<engine::GraphicRaycaster> raycaster;
  engine::Ref<engine::Text> counter;
  engine::Ref<engine::GameObject> clock;
  bool skipCounter = false;
  engine::Ref<ResultsHandler> results;
  bool p1Loaded = false;
  bool p2Loaded = false;
  InputSelector* inputSelector = nullptr;
  GameplayBools* gpBools = nullptr;

  /// Raised when the round starts.
  static inline engine::Event<> onTimerFinished;

  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("ping", ping);
    v("inputBlocker", inputBlocker);
    v("raycaster", raycaster);
    v("counter", counter);
    v("clock", clock);
    v("skipCounter", skipCounter);
    v("results", results);
  }

  void Construct(InputSelector* inputSelector, GameplayBools* gpBools);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Creates the local fighter at the point: networked with `multi`, else here only; `midGame` starts
  /// it at once (a respawn during a running round).
  engine::GameObject* SpawnLocalPlayer(engine::Vector2 point, bool midGame, bool multi);
  void SetPlayerDependencies(engine::GameObject* fighter, bool midGame);

  /// What a peer may create on this device: a fighter of its own (one at a time) and nothing
  /// else as its own object; room objects come from the master only (the client checks that).
  /// False, with the reason, for anything else.
  static bool MayPeerCreate(const engine::NetworkClient& client, const engine::NetworkSpawn& spawn, std::string& why);

  // --- Remote calls ---
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void Loaded(int actorID, int viewID, const engine::RpcInfo& info);
  void StartGame();
  void StartGameCall(const engine::RpcInfo& info);

  // --- Room callbacks ---
  void OnPlayerLeftRoom(std::int32_t actorNumber) override;
  void OnLeftRoom() override;
  void OnDisconnected(engine::DisconnectCause cause) override;

  bool RoundStarted() const { return roundStarted_; }

 private:
  engine::Routine CounterRoutine();
  engine::Routine RegisterLoaded(int viewID);
  bool countdownStarted_ = false;
  float waitingSince_ = 0.0f;  // unscaled time the online spawn began
  bool waitGivenUp_ = false;
  std::optional<engine::Bounds> levelBounds_;
  /// The level's bounds from the camera's confining shape, with the margin; none without one.
  static std::optional<engine::Bounds> LevelBounds();
  bool roundStarted_ = false;
  bool registered_ = false;
};

}  // namespace Brawler::Matches
