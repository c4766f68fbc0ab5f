#pragma once

#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"

namespace Brawler {

/// The hero section of the main save: unlocked heroes, the hero the player plays, and the rewarded
/// videos watched toward each hero (saved with the heroes' names as keys).
struct HeroSaveSettings {
  std::vector<HeroType> unlockedHeroes;
  HeroType selectedHero = HeroType::Man;
  NamedKeyMap<HeroType, int> keysAdsWathced;

  void ClearHeroesListBeforeLoad() { unlockedHeroes.clear(); }

  template <class V>
  void Fields(V& v) {
    v("unlockedHeroes", unlockedHeroes);
    v("selectedHero", selectedHero);
    v("keysAdsWathced", keysAdsWathced);
  }
};

}  // namespace Brawler
