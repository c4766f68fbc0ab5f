#pragma once
// The controller of the lobby scene "Load". Offline it loads a bot level or the next story level
// after a short delay. Online it connects to the room service, joins a random room or opens one,
// exchanges heroes and upgrade lists with the other player and lets the room's master load a random
// arena for both; if nobody comes in time it falls back to a bot match that counts as an online one.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "foundation/GameSessionType.h"
#include "foundation/UpgradesList.h"
#include "match/AvatarManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Matches {

class Launcher : public engine::Component, public engine::NetworkCallbackTarget, public engine::NetworkRpcReceiver {
 public:
  /// The fixed id of the launcher's networked view in "Load".
  static constexpr int kViewId = 5;
  /// The largest upgrades text a peer may send.
  static constexpr size_t kMaxUpgradesJson = 64 * 1024;

  std::uint8_t MaxPlayersPerRoom = 2;
  engine::Ref<engine::NetworkView> pView;
  bool isConnecting = false;
  float timeToLoadSingle = 0;
  bool afterTimeOutSingle = false;
  bool backPressed = false;
  int upgradesReceived = 0;
  engine::Ref<AvatarManager> avatars;

  template <class V>
  void Fields(V& v) {
    v("MaxPlayersPerRoom", MaxPlayersPerRoom);
    v("avatars", avatars);
  }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void StartGame(GameSessionType type);
  void StartGame(int index);
  void Connect();
  void BackButton();

  // --- Remote calls ---
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void SetUpgradeSettings(std::string json, int id, const engine::RpcInfo& info);
  void SetReceived(const engine::RpcInfo& info);

  /// The other player's upgrades from the text it sent: bounded, parsed safely, every record
  /// checked; nothing when it does not parse.
  static std::optional<Upgrades::UpgradesList> ReadUpgrades(const std::string& json);
  /// The game version sent to the server.
  static std::string GameVersion();

  // --- Room callbacks ---
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnJoinRandomFailed(engine::OperationError code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(std::int32_t actorNumber) override;
  void OnPlayerLeftRoom(std::int32_t actorNumber) override;
  void OnDisconnected(engine::DisconnectCause cause) override;

 private:
  engine::Routine LoadSingle();
  engine::Routine LoadStoryMode1();
  engine::Routine LoadArena();
  void StartAfterTimeOut();
  void CloseRoom();
  int onPlayGame_ = 0;
  int onPlayGameSession_ = 0;
  bool subscribed_ = false;
  bool registered_ = false;
  bool arenaLoading_ = false;
  // Whose upgrade lists were answered this match: each is answered once, however often it comes.
  std::set<int> upgradesAnswered_;
  bool repeatLogged_ = false;
};

}  // namespace Brawler::Matches
