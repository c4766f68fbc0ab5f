#pragma once

#include "foundation/HeroStoreData.h"

namespace Brawler {

class ISettingsInstanceInspector;
struct Settings;

/// Rarity questions about the roster, for the roulette.
class HeroesAPI {
 public:
  HeroesAPI(ISettingsInstanceInspector* inspector, const Settings* settings)
      : inspector(inspector), settings(settings) {}

  /// Whether some hero the player does not own has that rarity; false without a main save.
  bool HasClosedSkins(HeroRareType rareType);
  /// The rarity on the hero's card; normal for a hero without a card.
  HeroRareType GetHeroRarety(HeroType type) const;

 private:
  ISettingsInstanceInspector* inspector;
  const Settings* settings;
};

}  // namespace Brawler
