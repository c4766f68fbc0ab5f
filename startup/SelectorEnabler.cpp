/*
 * Spreads the start scene's activation over frames in one coroutine; analyticsLoaded is set last,
 * after the ads call, so it marks the end of the whole sequence.
 */
#include "startup/SelectorEnabler.h"

#include "startup/GlobalController.h"
#include "startup/SceneSelector.h"

namespace Brawler {

void SelectorEnabler::Initialize() { StartCoroutine(Run()); }

engine::Routine SelectorEnabler::Run() {
  co_await engine::Seconds(1);
  for (auto& object : objects) {
    if (object) object->SetActive(true);
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(0.5f);
  if (GlobalController::instance) GlobalController::instance->InitializeAds();
  if (selector) selector->analyticsLoaded = true;
}

}  // namespace Brawler
