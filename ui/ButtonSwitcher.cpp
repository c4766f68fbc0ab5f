/*
 * Picks the store buttons that fit a card's state and hides the rest. An unlocked card gets choose
 * or play, a locked one the buttons of its buying type; the choice is gathered first, then one
 * pass over the full button list switches each on or off. Construct has to supply the settings
 * beforehand, or nothing is switched.
 */
#include "ui/ButtonSwitcher.h"

#include <vector>

#include "foundation/GameSessionType.h"
#include "foundation/SaveFile.h"

namespace Brawler {

void ButtonSwitcher::Construct(StoreSettings* storeSettings, IActivator* activatorIn) {
  settings = storeSettings;
  activator = activatorIn;
}

void ButtonSwitcher::SwitchButtonsInStore(HeroBuyingType type, bool isUnlocked) {
  if (!settings) return;
  StoreSettings& s = *settings;
  auto object = [](auto& ref) -> engine::GameObject* { return ref ? ref->gameObject() : nullptr; };
  engine::GameObject* play = object(s.play);
  engine::GameObject* choose = object(s.Choose);
  std::vector<engine::GameObject*> shown;
  if (isUnlocked) {
    const SaveFile* save = SaveFile::Instance();
    const bool story = save && save->sessionSettings.sessionType == GameSessionType::StoryMode1;
    shown = {story ? choose : play};
  } else {
    switch (type) {
      case HeroBuyingType::Coins:
        shown = {object(s.coins)};
        break;
      case HeroBuyingType::Souls:
        shown = {object(s.souls)};
        break;
      case HeroBuyingType::CoinsAndSouls:
        shown = {object(s.coins), object(s.souls)};
        break;
      case HeroBuyingType::SoulsAndRoulette:
        shown = {object(s.souls), s.roulette.get()};
        break;
      case HeroBuyingType::Ads:
        shown = {object(s.ads)};
        break;
      case HeroBuyingType::Instagramm:
        shown = {object(s.instagramm)};
        break;
      case HeroBuyingType::Facebook:
        shown = {object(s.facebook)};
        break;
      // Nothing is added to shown, so all the listed buttons are hidden.
      case HeroBuyingType::PremiumSubscription:
        break;
      case HeroBuyingType::DailyGifts:
        shown = {s.dailyReward.get()};
        break;
      case HeroBuyingType::Roulette:
        shown = {s.roulette.get()};
        break;
      case HeroBuyingType::StoryMode1:
        shown = {s.forStoryMode.get()};
        break;
    }
  }
  // A button missing from this list is not switched, so one added to a case above must be added
  // here too. For a locked SoulsAndRoulette card, souls and roulette go on and the other eight
  // off.
  const engine::GameObject* all[] = {
      object(s.coins), object(s.souls),      object(s.ads),    object(s.instagramm), object(s.facebook), play,
      choose,          s.forStoryMode.get(), s.roulette.get(), s.dailyReward.get()};
  for (const engine::GameObject* o : all) {
    if (!o) continue;
    auto* go = const_cast<engine::GameObject*>(o);
    const bool show = std::find(shown.begin(), shown.end(), go) != shown.end();
    // The activator is called whatever the current state; without one, SetActive is called just on
    // a change.
    if (activator) {
      if (show)
        activator->Activate(go);
      else
        activator->Deactivate(go);
    } else if (go->activeSelf() != show) {
      go->SetActive(show);
    }
  }
}

}  // namespace Brawler
