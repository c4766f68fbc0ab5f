/*
 * Swaps the hero model in the store: Initialize subscribes to the selection event, each event runs
 * OnHeroSelected, and Dispose unsubscribes with the id kept from Add. Construct has to come first,
 * because Initialize does nothing without the event.
 */
#include "ui/CharacterView.h"

#include "foundation/HeroStoreData.h"
#include "platform/core/ComponentRegistry.h"

namespace Brawler {

void CharacterView::Construct(StoreSettings* storeSettingsIn, Settings* settingsIn, IOnHeroScrollSelectedEvent* event) {
  storeSettings = storeSettingsIn;
  settings = settingsIn;
  selectedEvent = event;
}

void CharacterView::Initialize() {
  // A second subscription would overwrite the first id, which Dispose could then no longer remove.
  if (!selectedEvent || subscribed) return;
  subscription = selectedEvent->OnHeroScrollSelectedEvent().Add([this](HeroType hero) { OnHeroSelected(hero); });
  subscribed = true;
}

void CharacterView::Dispose() {
  if (subscribed && selectedEvent) selectedEvent->OnHeroScrollSelectedEvent().Remove(subscription);
  subscribed = false;
}

void CharacterView::OnHeroSelected(HeroType hero) {
  for (auto& placed : instChars)
    if (engine::GameObject* go = placed.get()) engine::Object::Destroy(go);
  // The list is emptied before the card is checked, so a hero without a store model leaves the
  // place bare.
  instChars.clear();
  const HeroCard* card = settings ? settings->heroStoreData.Find(hero) : nullptr;
  if (!card || card->storePrefab.empty() || !storeSettings || !storeSettings->heroParent) return;
  if (engine::GameObject* model = engine::Prefabs::Instantiate(card->storePrefab, storeSettings->heroParent.get()))
    instChars.push_back(model);
}

}  // namespace Brawler
