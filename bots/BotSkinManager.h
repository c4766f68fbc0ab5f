#pragma once
// The random heroes of bot matches: one for a single fight, three distinct ones for a deathmatch.
#include <random>

#include "foundation/HeroType.h"

namespace Brawler::ArtificialIntelligence {

class BotSkinManager {
 public:
  /// The profile's bot hero of the next single fight.
  static HeroType GetBotObject();
  /// A hero drawn uniformly among all but None; stored in the profile (and saved) with `save`.
  static HeroType SetRandomBotObject(bool save);
  /// The profile's three deathmatch heroes: distinct, none of them None or the player's selected
  /// hero. With fewer heroes to choose from, as many as there are.
  static void SetDeathMatchBots();

  /// The draws' generator (tests seed it).
  static std::mt19937& Random();
};

}  // namespace Brawler::ArtificialIntelligence
