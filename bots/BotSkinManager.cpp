/*
 * Draws the heroes that bots will play and keeps them in the player's profile, from which the
 * spawner reads them. Both kinds of draw share one generator, so each draw moves the sequence on
 * for the next.
 */
#include "bots/BotSkinManager.h"

#include <algorithm>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/SaveFile.h"
#include "platform/core/Log.h"

namespace Brawler::ArtificialIntelligence {

std::mt19937& BotSkinManager::Random() {
  static std::mt19937 rng{RandomSeed()};
  return rng;
}

HeroType BotSkinManager::GetBotObject() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile ? profile->randomBot : HeroType::Man;
}

HeroType BotSkinManager::SetRandomBotObject(bool save) {
  const int count = static_cast<int>(EnumNames<HeroType>::names.size());
  // Starting at 1 leaves out None, and relies on the hero values being consecutive from 0: with 8
  // names the draw gives 1 to 7.
  const HeroType hero = static_cast<HeroType>(std::uniform_int_distribution<int>(1, count - 1)(Random()));
  if (save) {
    if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
      profile->randomBot = hero;
      profile->SaveToDefaultPath();
    }
  }
  return hero;
}

void BotSkinManager::SetDeathMatchBots() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  const SaveFile* save = SaveFile::Find();
  const HeroType selected = save ? save->heroSaveSettings.selectedHero : HeroType::None;
  auto& bots = profile->deathmatchBots;
  bots.clear();
  // Heroes that may be drawn; with fewer than three the list takes them all instead of drawing forever.
  const int count = static_cast<int>(EnumNames<HeroType>::names.size());
  // With 8 names and a selected hero, 8 - 1 - 1 = 6 can be chosen, so three are wanted; with 4
  // names only two are.
  const int choosable = count - 1 - (selected != HeroType::None ? 1 : 0);
  const size_t wanted = static_cast<size_t>(std::clamp(choosable, 0, 3));
  if (wanted < 3) engine::Log::Warning("Only " + std::to_string(wanted) + " heroes to draw deathmatch bots from");
  while (bots.size() < wanted) {
    // Drawn without saving, so the single fight's hero stays as it was. Unfit draws are repeated,
    // which ends because no more are wanted than can be chosen.
    const HeroType hero = SetRandomBotObject(false);
    if (hero == HeroType::None || hero == selected || std::find(bots.begin(), bots.end(), hero) != bots.end()) continue;
    bots.push_back(hero);
  }
  profile->SaveToDefaultPath();
}

}  // namespace Brawler::ArtificialIntelligence
