/*
 * Leaves a scene in two hops. A fade stores the wanted level in the profile, covers the screen and
 * starts SceneSwitch, which loads the scene named by multiReset; there MultiRestart starts a
 * second switch that loads the stored level. The static thisLevel, set in Start, tells the
 * coroutine which hop it is on. In an online room only the master client starts the load, while
 * both devices follow its progress in the intermediate scene.
 */
#include "foundation/FaderToLevel.h"

#include <memory>

#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"

namespace Brawler {

void FaderToLevel::Awake() {
  if (!image) return;
  sl.clear();
  // Layouts on the image object itself are left out, so index 0, which FadeToLevel treats apart,
  // is the first one found below it.
  for (engine::AnimatedLayout* element : image->GetComponentsInChildren<engine::AnimatedLayout>(true))
    if (element->gameObject() != image.get()) sl.emplace_back(element);
}

void FaderToLevel::Start() {
  if (!raycaster) return;
  raycaster->setEnabled(false);
  if (image && !notDisableImage) image->SetActive(false);
  const engine::Scene* active = engine::SceneManager::GetActiveScene();
  thisLevel = active ? active->name() : std::string();
}

void FaderToLevel::Cover() {
  fading = true;
  raycaster->setEnabled(true);
  if (image) image->SetActive(true);
}

void FaderToLevel::FadeToLevel(const std::string& level) {
  // Nothing here clears fading, so an instance makes one switch and a second request cannot
  // overwrite levelToLoad.
  if (!raycaster || fading) return;
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) profile->levelToLoad = level;
  Cover();
  // Without an element there is no tween whose end could start the switch.
  if (sl.empty()) {
    StartCoroutine(SceneSwitch());
    return;
  }
  for (size_t i = 0; i < sl.size(); ++i) {
    if (!sl[i]) continue;
    const engine::Color target =
        i == 0 ? engine::Color{0.172549f, 0.08627451f, 0.3490196f, 1} : engine::Color{1, 1, 1, 1};
    engine::Tween tween = sl[i]->ColorTo(target, fadeTime);
    // One tween alone carries the callback; otherwise every element would start a load of its own.
    if (i == 0) tween.OnComplete([this] { StartCoroutine(SceneSwitch()); });
  }
}

// Leaves levelToLoad as it is: the second hop needs the level stored before the first.
void FaderToLevel::LoadWithoutFade() {
  if (!raycaster || fading) return;
  Cover();
  StartCoroutine(SceneSwitch());
}

// The fade's callback captures this, so the tweens are cancelled when the component is disabled or
// destroyed.
void FaderToLevel::CancelAnimations() {
  for (auto& element : sl)
    if (element) element->CancelAnimations();
}

// FadeToLevel("Arena") elsewhere yields multiReset first; in that scene the stored "Arena" is
// returned.
std::string FaderToLevel::Target(bool inIntermediate) {
  if (!inIntermediate) return multiReset;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const std::string target = profile ? profile->levelToLoad : std::string();
  if (!target.empty()) return target;
  // Nothing asked for a level (a restart of the intermediate scene, a profile made afresh): the menu
  // is the way on, never a cover left up for good.
  engine::Log::Warning("FaderToLevel: no level to load after " + multiReset + "; going to " + MenuScene);
  return MenuScene;
}

engine::Routine FaderToLevel::SceneSwitch() {
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
  const bool inIntermediate = thisLevel == multiReset;
  if (fill) fill->setFillAmount(0);
  if (Online::InRoom()) {
    // The master loads for both players; the other device waits for the master's load and needs
    // no level of its own.
    engine::NetworkClient* client = Online::Client();
    if (client->IsMasterClient()) {
      const std::string target = Target(inIntermediate);
      if (target.empty()) co_return;
      client->LoadLevel(target);
    }
    if (!inIntermediate) co_return;
    while (true) {
      const float progress = client->LevelLoadingProgress();
      if (fill) fill->setFillAmount(progress);
      // Tested after the fill is set, so the bar reaches full before the loop ends.
      if (progress >= 1) break;
      co_await engine::NextFrame();
    }
    co_return;
  }
  const std::string target = Target(inIntermediate);
  if (target.empty()) co_return;
  const std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(target);
  if (!inIntermediate) co_return;
  while (!load->isDone()) {
    if (fill) fill->setFillAmount(load->progress());
    co_await engine::NextFrame();
  }
}

// The fader's own Start must have run first, since it sets thisLevel and would switch the
// raycaster off again.
void MultiRestart::Start() {
  if (fader) fader->LoadWithoutFade();
}

void MultiRestart::OnEnable() {
  if (engine::NetworkClient* client = Online::Client()) client->AddCallbackTarget(this);
}

void MultiRestart::OnDisable() {
  if (engine::NetworkClient* client = Online::Client()) client->RemoveCallbackTarget(this);
}

void MultiRestart::OnPlayerLeftRoom(std::int32_t /*actorNumber*/) {
  if (engine::NetworkClient* client = Online::Client()) client->Disconnect();
}

void MultiRestart::OnDisconnected(engine::DisconnectCause /*cause*/) {
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
  engine::SceneManager::LoadScene("Menu");
}

}  // namespace Brawler
