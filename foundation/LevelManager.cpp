/*
 * Each load gets its own object, whose coroutine opens the lobby scene, waits there and raises one
 * of two static events, by session type or by index. The object survives the scene change and
 * destroys itself after the event. While the load may be cancelled, the back key ends it early
 * without raising the event. A scene-loaded handler, held from waking to destruction, fills the
 * versus screen.
 */
#include "foundation/LevelManager.h"

#include "foundation/FaderToLevel.h"
#include "foundation/IAvatarLevels.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace Brawler {

LevelManager* LevelManager::Make() {
  engine::GameObject* go = engine::GameObject::Create("LevelManager");
  return go->AddComponent<LevelManager>();
}

LevelManager* LevelManager::LoadGame(GameSessionType type) {
  LevelManager* manager = Make();
  manager->gameType = type;
  manager->loading = manager->StartCoroutine(manager->Session(true, true));
  return manager;
}

LevelManager* LevelManager::LoadGame(int index) { return LoadGameWithFader(index, true); }

LevelManager* LevelManager::LoadGameWithFader(int index, bool canBackspace) {
  LevelManager* manager = Make();
  manager->id = index;
  manager->loading = manager->StartCoroutine(manager->Session(false, canBackspace));
  return manager;
}

engine::Routine LevelManager::Session(bool bySession, bool canBackspace) {
  // Set only for loads the player may leave, since Update ignores the back key while this is
  // false.
  if (canBackspace) isLoading = true;
  // Otherwise the scene change would destroy this object and end the coroutine before the event.
  engine::Object::DontDestroyOnLoad(gameObject());
  auto* fader = engine::FindObjectOfType<FaderToLevel>();
  // The fader serves only loads that cannot be cancelled; without one in the scene, they load
  // directly too.
  if (!canBackspace && fader)
    fader->FadeToLevel(scene);
  else
    engine::SceneManager::LoadScene(scene);
  // The wait counts from the moment the lobby is the active scene, however long the load took.
  co_await engine::Until([this] {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == scene;
  });
  co_await engine::Seconds(WaitInLoad);
  if (bySession)
    onPlayGameSession.Invoke(gameType);
  else
    onPlayGame.Invoke(id);
  isLoading = false;
  engine::Object::Destroy(gameObject());
}

void LevelManager::Update() {
  if (!isLoading) return;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The back key works only once the profile's customMenu has reached 4, and not without a
  // profile.
  if (engine::Input::GetBackKeyDown() && profile && profile->customMenu >= 4) Cansel(true);
}

void LevelManager::Cansel(bool useLoadScene) {
  // Stopped before anything else, so the pending wait cannot raise the session event after a
  // cancel.
  if (loading) StopCoroutine(loading);
  isLoading = false;
  if (useLoadScene) engine::SceneManager::LoadScene("Menu");
  engine::Object::Destroy(gameObject());
}

void LevelManager::Awake() {
  loadedId = engine::SceneManager::sceneLoaded.Add([this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void LevelManager::OnSceneLoaded() {
  // Loads by index leave the type at None, so they fill the slots as well.
  if (gameType == GameSessionType::PVPOneVSOne) return;
  if (IAvatarLevels* avatars = engine::FindObjectOfType<IAvatarLevels>()) avatars->SetLevelID();
}

void LevelManager::OnDestroy() {
  // The handler captures this object, so it must not outlive it.
  if (loadedId) engine::SceneManager::sceneLoaded.Remove(loadedId);
  loadedId = 0;
}

}  // namespace Brawler
