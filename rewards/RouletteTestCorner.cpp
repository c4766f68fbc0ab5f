/*
 * Drives a roulette without the menu. Opening raises the roulette's banner flag, starts the table
 * run and then the spin; when the roulette reports its slide plane gone, the flag falls and the
 * spin button is offered again a second later. The flag is the shared guard: while it is up, Open
 * returns at once and the button is not brought back.
 */
#include "rewards/RouletteTestCorner.h"

#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/di/DiContainer.h"
#include "services/AdsModel.h"
#include "services/ServiceContext.h"

namespace Brawler::Roulette {

void RouletteTestCorner::Start() {
  AdsModel::Instance()->Initialize();
  if (spinButton) spinButton->onClick.SetListener([this] { Open(); });
  if (openOnStart)
    Open();
  else if (spinButton)
    spinButton->gameObject()->SetActive(true);
}

void RouletteTestCorner::Open() {
  if (!roulette || roulette->isBannerActive) return;
  ++opened_;
  // The gift corner asks whether the internet is there each time it opens the roulette.
  ServiceContext::CheckConnection();
  if (spinButton) spinButton->gameObject()->SetActive(false);
  if (panel) panel->SetActive(true);
  roulette->isBannerActive = true;
  roulette->table.AwakeTable(*this);
  StartCoroutine(SpinTwoFramesLater());
}

engine::Routine RouletteTestCorner::SpinTwoFramesLater() {
  // Open starts the table run just before this, and its work is spread over frames, so the spin
  // must not follow in the same frame.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  if (roulette) roulette->Spine();
}

void RouletteTestCorner::ActivateSlidePlane(bool on) {
  if (roulette) roulette->isBannerActive = on;
  if (!on) StartCoroutine(OfferAgain());
}

engine::Routine RouletteTestCorner::OfferAgain() {
  co_await engine::Seconds(1);
  // The flag is asked again after the wait because Open may have run during that second.
  if (spinButton && roulette && !roulette->isBannerActive) spinButton->gameObject()->SetActive(true);
}

void RouletteTestInstaller::InstallBindings(engine::DiContainer& container) {
  if (container.HasBinding<Settings>()) return;
  settings_ = Settings::LoadAsset();
  container.Bind<Settings>().FromInstance(settings_.get()).AsSingle();
}

}  // namespace Brawler::Roulette
