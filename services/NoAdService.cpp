/*
 * Stands in until a real ad service is initialized: no ad is shown, but flows that an ad would
 * have interrupted go on. Buttons are disabled and handed to the real service by a coroutine once
 * AdsModel reports that it is initialized.
 */
#include "services/NoAdService.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "services/AdsModel.h"
#include "services/PlacementText.h"

namespace Brawler {

namespace {
engine::Routine HandOver(engine::Ref<engine::Button> button, std::string placement, AdCallback callbackAd,
                         AdCallback callbackFailAd, AdCallback noInet, engine::Ref<engine::Component> host) {
  co_await engine::Until([] { return AdsModel::Instance()->Initialized; });
  // The button may have been destroyed during the wait.
  if (!button) co_return;
  AdsModel::Instance()->adsService->SetupButton(button.get(), placement, std::move(callbackAd),
                                                std::move(callbackFailAd), std::move(noInet), host.get());
}
}  // namespace

void NoAdService::ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool) {
  const std::string text = ToString(placement);
  engine::Log::Info("ads: no ad service yet; " + text + " is not shown");
  // A rewarded placement's callback is the reward itself, so it is withheld; for other placements
  // it continues the game and has to run.
  if (!IsRewardedPlacement(text) && callback) callback();
}

void NoAdService::ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool) {
  engine::Log::Info("ads: no ad service yet; " + ToString(placement) + " is not shown");
  if (callback) callback();
}

// The callback is dropped, since no video means no reward.
void NoAdService::ShowVideoForReward(AdCallback, RewardedPlacement placement) {
  engine::Log::Info("ads: no ad service yet; " + ToString(placement) + " is not shown");
}

void NoAdService::SetupButton(engine::Button* button, const std::string& placement, AdCallback callbackAd,
                              AdCallback callbackFailAd, AdCallback noInet, engine::Component* host) {
  if (!button) return;
  button->gameObject()->SetActive(true);
  button->setInteractable(false);
  // Called before the callbacks are moved into the coroutine, as the moved-from function could not
  // be relied on afterwards.
  if (callbackFailAd) callbackFailAd();
  // The coroutine runs on the host if there is one, otherwise on the button, which was activated
  // above for that reason too.
  engine::Component* runner = host ? host : button;
  // An inactive runner gets no hand-over, and the button stays disabled until it is set up again.
  if (!runner->isActiveAndEnabled()) return;
  runner->StartCoroutine(HandOver(engine::Ref<engine::Button>(button), placement, std::move(callbackAd),
                                  std::move(callbackFailAd), std::move(noInet), engine::Ref<engine::Component>(host)));
}

}  // namespace Brawler
