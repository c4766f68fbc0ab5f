/*
 * Matches a balance against the store prices of the heroes still closed, scanning the cards
 * without stopping at the first match.
 */
#include "progression/CheckForCharacter.h"

#include <algorithm>

#include "foundation/Settings.h"

namespace Brawler {

HeroType CheckForCharacter::GetCharacter(int coins, int souls, const Settings& settings,
                                         const std::vector<HeroType>* closed) {
  if (!closed || closed->empty()) return HeroType::None;
  auto isClosed = [&](HeroType hero) { return std::find(closed->begin(), closed->end(), hero) != closed->end(); };
  HeroType found = HeroType::None;
  // Souls take precedence: with 50 souls and 300 coins, coin prices are not compared even when no
  // card costs 50 souls.
  if (souls > 0) {
    for (const HeroCard& card : settings.heroStoreData.heroes)
      if (card._priceSouls() == souls && isClosed(card.hero)) found = card.hero;
  } else if (coins > 0) {
    for (const HeroCard& card : settings.heroStoreData.heroes)
      if (card._priceCoins() == coins && isClosed(card.hero)) found = card.hero;
  }
  return found;
}

}  // namespace Brawler
