#pragma once

#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace Brawler {

/// Keeps GlobalController.hasInet up to date while "Menu" or "Load" is the active scene, and answers
/// the explicit check every ad request makes first.
class InetChecker : public engine::Component {
 public:
  bool checking = false;
  float timer = 0;
  float toTimer = 0;
  bool check = false;
  static constexpr std::array<const char*, 3> strings = {"Menu", "Load", "CheckConnection"};

  /// Whether the device can reach a network: the machine's interfaces, or the --net option.
  static bool Reachable();
  /// Told every check's result (start-up keeps it as GlobalController.hasInet).
  static inline std::function<void(bool hasInet)> statusChanged;

  void CheckConnection();
  void Success();
  void Failure();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id subscription = 0;
};

}  // namespace Brawler
