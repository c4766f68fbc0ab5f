/*
 * Carries an unlock raised by the hero store through to the save, the store's button and the
 * analytics. Construct must come before Initialize, which subscribes once; Dispose removes that
 * same subscription, and the flag between them makes repeated calls harmless.
 */
#include "progression/HeroUnlocker.h"

#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

namespace {
constexpr int BuyKawaiiPrincessStep = 16;  // the tutorial funnel's step for the guide hero
}

void HeroUnlocker::Construct(Settings* settingsIn, IHeroUnlockEvent* unlockEventIn, IButtonViewOnUnlock* buttonViewIn) {
  settings = settingsIn;
  unlockEvent = unlockEventIn;
  buttonView = buttonViewIn;
}

void HeroUnlocker::Initialize() {
  if (!unlockEvent || subscribed) return;
  subscription = unlockEvent->OnUnlockHeroEvent().Add([this](HeroType hero) { UnlockMethod(hero); });
  subscribed = true;
}

void HeroUnlocker::Dispose() {
  if (!unlockEvent || !subscribed) return;
  unlockEvent->OnUnlockHeroEvent().Remove(subscription);
  subscribed = false;
}

void HeroUnlocker::UnlockMethod(HeroType heroType) {
  if (!HeroSaveSettings::IsKnownHero(heroType)) return;
  SaveFile* save = SaveFile::Instance();
  save->Load();
  HeroSaveSettings& heroes = save->heroSaveSettings;
  // Leaving before the push keeps the list free of duplicates, and a repeated event neither
  // changes the selection nor logs the tutorial step again.
  if (heroes.IsUnlocked(heroType)) return;
  heroes.unlockedHeroes.push_back(heroType);
  heroes.selectedHero = heroType;
  save->Save();
  // The unlock is already saved here, so missing settings or a missing card skip just the button's
  // change.
  const HeroCard* card = settings ? settings->heroStoreData.Find(heroType) : nullptr;
  if (buttonView && card) buttonView->SetupButtonViewOnUnlock(card->buyingType);
  if (heroType == HeroType::SailorMoon && ProgressionLinks::analytics)
    ProgressionLinks::analytics->LogTutorialSteps(BuyKawaiiPrincessStep);
}

}  // namespace Brawler
