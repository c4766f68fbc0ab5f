#include "ui/CellMaker.h"

#include <vector>

namespace Brawler {

void CellMaker::Construct(Settings* settingsIn, IScrollCreatedEventInvoker* invoker, IHeroUnlockEvent* unlockEvent) {
  settings = settingsIn;
  scrollCreated = invoker;
  heroUnlockEvent = unlockEvent;
}

// Announced when it wakes: the store panel starts hidden, and its first centring comes before a Start.
void CellMaker::Awake() {
  if (!scrollCreated) return;
  std::vector<HeroType> heroes;
  if (scrollView)
    for (const HeroCard& card : scrollView->cellData) heroes.push_back(card.hero);
  else if (settings)
    for (const HeroCard& card : settings->heroStoreData.heroes) heroes.push_back(card.hero);
  scrollCreated->InvokeScrollCreated(heroes);
}

}  // namespace Brawler
