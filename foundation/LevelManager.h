#pragma once

#include <string>

#include "foundation/GameSessionType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace Brawler {

/// Starts a session: loads the lobby scene "Load", waits 3 s there and raises the event that the
/// lobby controller handles. Made on an object of its own for one load.
class LevelManager : public engine::Component {
 public:
  static constexpr const char* LoadSceneName = "Load";
  static constexpr float WaitInLoad = 3.0f;

  static inline engine::Event<int> onPlayGame;
  static inline engine::Event<GameSessionType> onPlayGameSession;

  int id = 0;
  GameSessionType gameType = GameSessionType::None;
  std::string scene = LoadSceneName;
  bool isLoading = false;

  static LevelManager* LoadGame(GameSessionType type);
  static LevelManager* LoadGame(int index);
  static LevelManager* LoadGameWithFader(int index, bool canBackspace);

  /// Stops the load, loads "Menu" at once when asked, and goes.
  void Cansel(bool useLoadScene);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static LevelManager* Make();
  engine::Routine Session(bool bySession, bool canBackspace);
  /// A scene has loaded: the versus screen, when there is one, fills its slots for an offline session.
  void OnSceneLoaded();
  engine::Coroutine loading;
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id loadedId = 0;
};

}  // namespace Brawler
