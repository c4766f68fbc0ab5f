/*
 * Draws random heroes for bots and hands out whichever drawer is in use. Get prefers the one put
 * in by Install and otherwise falls back to a built-in one, so callers need no null check. The
 * built-in drawer stores its results in the player's profile and takes its numbers from one
 * generator, seeded at first use.
 */
#include "match/BotSkins.h"

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/SaveFile.h"

namespace Brawler::Matches {

namespace {

std::mt19937& Rng() {
  static std::mt19937 rng{RandomSeed()};
  return rng;
}

/// The draws as the roster makes them, so that a match is playable before the roster exists.
class OwnBotSkins final : public IBotSkinManager {
 public:
  HeroType SetRandomBotObject(bool save) override {
    const int count = static_cast<int>(EnumNames<HeroType>::names.size());
    // Both ends are included and index 0 is left out: with 5 names the draw gives 1 to 4. The cast
    // relies on hero values running without gaps from 0.
    const HeroType hero = static_cast<HeroType>(std::uniform_int_distribution<int>(1, count - 1)(Rng()));
    if (save)
      if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) profile->randomBot = hero;
    return hero;
  }
  void SetDeathMatchBots() override {
    PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
    if (!profile) return;
    const HeroType selected = SaveFile::Instance()->heroSaveSettings.selectedHero;
    profile->deathmatchBots.clear();
    while (profile->deathmatchBots.size() < 3) {
      // Passing false keeps these draws from overwriting profile->randomBot.
      const HeroType hero = SetRandomBotObject(false);
      auto& bots = profile->deathmatchBots;
      if (hero == HeroType::None || hero == selected || std::find(bots.begin(), bots.end(), hero) != bots.end())
        continue;
      bots.push_back(hero);
    }
  }
};

std::shared_ptr<IBotSkinManager>& Installed() {
  static std::shared_ptr<IBotSkinManager> installed;
  return installed;
}

}  // namespace

IBotSkinManager& BotSkins::Get() {
  static OwnBotSkins own;
  if (Installed()) return *Installed();
  return own;
}

void BotSkins::Install(std::shared_ptr<IBotSkinManager> skins) { Installed() = std::move(skins); }

}  // namespace Brawler::Matches
