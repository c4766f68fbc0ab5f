/*
 * Answers by matching heroes from the save with their cards in the settings.
 */
#include "progression/HeroesAPI.h"

#include "foundation/ApplicationInstaller.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"

namespace Brawler {

bool HeroesAPI::HasClosedSkins(HeroRareType rareType) {
  if (!inspector || !inspector->InstanceExist() || !settings) return false;
  SaveFile* save = SaveFile::Instance();
  save->Load();
  for (HeroType hero : save->heroSaveSettings.GetClosedSkins()) {
    const HeroCard* card = settings->heroStoreData.Find(hero);
    // A closed hero without a card is passed over, even when the question is about normal, the
    // rarity GetHeroRarety gives for such a hero.
    if (card && card->rareType == rareType) return true;
  }
  return false;
}

HeroRareType HeroesAPI::GetHeroRarety(HeroType type) const {
  const HeroCard* card = settings ? settings->heroStoreData.Find(type) : nullptr;
  return card ? card->rareType : HeroRareType::normal;
}

}  // namespace Brawler
