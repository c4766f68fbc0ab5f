#pragma once
// The random bot heroes as the match asks for them (see IBotSpawner.h for the contract).
#include <memory>

#include "foundation/HeroType.h"

namespace Brawler::Matches {

class IBotSkinManager {
 public:
  virtual ~IBotSkinManager() = default;
  virtual HeroType SetRandomBotObject(bool save) = 0;
  virtual void SetDeathMatchBots() = 0;
};

/// The installed random-hero draws: the roster's once it is installed, else the match's own.
class BotSkins {
 public:
  static IBotSkinManager& Get();
  /// Installs the roster's draws (null puts the match's own back).
  static void Install(std::shared_ptr<IBotSkinManager> skins);
};

}  // namespace Brawler::Matches
