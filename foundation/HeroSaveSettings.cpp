/*
 * Answers which heroes are owned and cleans a loaded hero section. Ownership and cleaning both
 * treat Man as the fallback, so a player has a hero to play even with an empty list.
 */
#include "foundation/HeroSaveSettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Brawler {

bool HeroSaveSettings::IsKnownHero(HeroType hero) {
  // Widened with its sign, so a negative number from a file fails the first test; with 32
  // enumerators, 1 to 31 pass.
  const auto index = static_cast<long long>(hero);
  return index > 0 && index < static_cast<long long>(EnumCount<HeroType>());
}

bool HeroSaveSettings::IsUnlocked(HeroType hero) const {
  return hero == HeroType::Man || std::find(unlockedHeroes.begin(), unlockedHeroes.end(), hero) != unlockedHeroes.end();
}

std::vector<HeroType> HeroSaveSettings::GetClosedSkins() const {
  std::vector<HeroType> closed;
  // Starts at 1 to pass over None; IsUnlocked keeps Man out.
  for (size_t i = 1; i < EnumCount<HeroType>(); ++i) {
    const auto hero = static_cast<HeroType>(i);
    if (!IsUnlocked(hero)) closed.push_back(hero);
  }
  return closed;
}

void HeroSaveSettings::DropUnknownHeroes() {
  const size_t before = unlockedHeroes.size();
  std::erase_if(unlockedHeroes, [](HeroType hero) { return !IsKnownHero(hero); });
  std::erase_if(keysAdsWathced, [](const auto& entry) { return !IsKnownHero(entry.first); });
  if (unlockedHeroes.size() != before) engine::Log::Warning("Unknown heroes in the hero save were left out");
  if (!IsKnownHero(selectedHero)) {
    engine::Log::Warning("The selected hero is unknown; the default hero is selected");
    selectedHero = HeroType::Man;
  }
}

}  // namespace Brawler
