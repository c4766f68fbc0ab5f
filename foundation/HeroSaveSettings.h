#pragma once

#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"

namespace Brawler {

/// The hero section of the main save: unlocked heroes, the hero the player plays, and the rewarded
/// videos watched toward each hero (saved with the heroes' names as keys). The default hero `Man`
/// counts as unlocked without being listed.
struct HeroSaveSettings {
  std::vector<HeroType> unlockedHeroes;
  HeroType selectedHero = HeroType::Man;
  NamedKeyMap<HeroType, int> keysAdsWathced;

  std::vector<HeroType>& UnlockedHeroes() { return unlockedHeroes; }
  NamedKeyMap<HeroType, int>& KeysAdsWathced() { return keysAdsWathced; }

  void ClearHeroesListBeforeLoad() { unlockedHeroes.clear(); }
  /// Whether the player owns the hero: listed, or the default hero.
  bool IsUnlocked(HeroType hero) const;
  /// Every hero the player does not own, in ascending order: never `None`, never the default hero.
  std::vector<HeroType> GetClosedSkins() const;
  /// Forgets heroes this game does not know (from a newer or damaged file); a selected unknown hero
  /// becomes the default one.
  void DropUnknownHeroes();

  static bool IsKnownHero(HeroType hero);

  template <class V>
  void Fields(V& v) {
    v("unlockedHeroes", unlockedHeroes);
    v("selectedHero", selectedHero);
    v("keysAdsWathced", keysAdsWathced);
  }
};

}  // namespace Brawler
