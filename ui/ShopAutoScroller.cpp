/*
 * Turns the two balances into a card index and hands it to the scroll controller. The inherited
 * GetCharacter picks a hero from the save's closed skins, and that hero is then looked up in the
 * store's cards.
 */
#include "ui/ShopAutoScroller.h"

#include <vector>

#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "ui/ScrollPositionController.h"

namespace Brawler {

int ShopAutoScroller::FindIndex(int coins, int souls, const Settings& settings) {
  const SaveFile* save = SaveFile::Instance();
  if (!save) return -1;
  const std::vector<HeroType> closed = save->heroSaveSettings.GetClosedSkins();
  const HeroType hero = GetCharacter(coins, souls, settings, &closed);
  if (hero == HeroType::None) return -1;
  const auto& cards = settings.heroStoreData.heroes;
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i].hero == hero) return static_cast<int>(i);
  // A matched hero that has no card counts as no match.
  return -1;
}

bool ShopAutoScroller::ScrollPosition(ScrollPositionController* scroll, int coins, int souls,
                                      const Settings& settings) {
  const int index = FindIndex(coins, souls, settings);
  if (index < 0) return false;
  // The result reports the match, not the movement, so it is true even with a null controller.
  if (scroll) scroll->SetScrollPosition(index);
  return true;
}

}  // namespace Brawler
