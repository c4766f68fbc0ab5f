/*
 * Reports through statusChanged whether a network can be reached. Scene loads switch the polling
 * in Update on or off, while CheckConnection, Success and Failure report whenever they are called.
 */
#include "services/InetChecker.h"

#include <string>

#include "foundation/LevelSettings.h"
#include "platform/core/Time.h"
#include "platform/services/NetworkReachability.h"

namespace Brawler {

namespace {

// The result is only passed on, not kept here, so one reported before a listener is set is lost.
void SetHasInet(bool value) {
  if (InetChecker::statusChanged) InetChecker::statusChanged(value);
}

// Takes a pointer to the wanted member. With no active settings it gives 0, which makes an
// interval count as elapsed at once.
float Setting(float LevelSettings::*field) {
  const LevelSettings* settings = LevelSettings::Active();
  return settings ? settings->*field : 0.0f;
}

}  // namespace

bool InetChecker::Reachable() { return engine::NetworkReachability::IsReachable(); }

void InetChecker::CheckConnection() {
  if (Reachable()) {
    SetHasInet(true);
    toTimer = 0;
    checking = true;
  } else {
    SetHasInet(false);
    checking = false;
    toTimer = 0;
  }
}

void InetChecker::Success() {
  SetHasInet(true);
  checking = false;
  toTimer = 0;
}

void InetChecker::Failure() {
  SetHasInet(false);
  checking = false;
  toTimer = 0;
}

void InetChecker::Awake() {
  // The id is kept because OnDestroy needs it to remove this handler, which captures the component
  // and must not outlive it.
  subscription = engine::SceneManager::sceneLoaded.Add(
      [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void InetChecker::OnDestroy() { engine::SceneManager::sceneLoaded.Remove(subscription); }

void InetChecker::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  // Any scene with another name switches the polling off; the third entry of strings is not
  // compared.
  check = scene.name() == strings[0] || scene.name() == strings[1];
}

// Starting with a full interval makes the first timed check due immediately: with an interval of
// 5, the first frame's 5 + 0.02 already reaches it.
void InetChecker::Start() { timer = Setting(&LevelSettings::inetCheckTime); }

void InetChecker::Update() {
  if (!check) return;
  if (!Reachable()) {
    SetHasInet(false);
    return;
  }
  if (checking) {
    toTimer += engine::Time::deltaTime();
    if (toTimer >= Setting(&LevelSettings::timeOutTime)) {
      SetHasInet(false);
      checking = false;
      toTimer = 0;
    }
    timer = 0;
    CheckConnection();
    return;
  }
  timer += engine::Time::deltaTime();
  if (timer >= Setting(&LevelSettings::inetCheckTime)) {
    timer = 0;
    CheckConnection();
  }
}

}  // namespace Brawler
